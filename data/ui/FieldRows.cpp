/*
 * Builds a form's label and field rows. For each Row, build makes a label and a field and stores
 * them through the row's pointers. It fits a text box to its stored field through FieldBox, makes
 * the label the field's buddy and places both in the grid. Slot::make writes the new control back
 * into the member that the row names, so build also sets the window's pointers.
 */
#include "data/ui/FieldRows.h"

#include "common/ui/ObjectTag.h"
#include "data/ui/FieldBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace FieldRows {

QWidget* Slot::make(QWidget* parent) const
{
    // A slot made from a line-edit member makes a QLineEdit; any other slot makes a QComboBox.
    if (m_box)
        return *m_box = new QLineEdit(parent);
    return *m_list = new QComboBox(parent);
}

QHBoxLayout* besideField(QWidget* field, QWidget* button)
{
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the field the spare room, while the button keeps its own size.
    box->addWidget(field, 1);
    box->addWidget(button);
    return box;
}

void place(QGridLayout* grid, QLabel* label, QWidget* field, QWidget* side, Place at)
{
    grid->addWidget(label, at.row, at.column);
    // A span of 0 places only the label; the window places the field itself.
    if (at.span == 0)
        return;
    // With a side button, field and button share one layout over the same columns the field alone
    // would take.
    if (side)
        grid->addLayout(besideField(field, side), at.row, at.column + 1, 1, at.span);
    else
        grid->addWidget(field, at.row, at.column + 1, 1, at.span);
}

void build(QWidget* parent, QGridLayout* grid, Schema::Table table, std::initializer_list<Row> rows)
{
    for (const Row& row : rows) {
        auto* label = new QLabel(QLatin1String(row.caption), parent);
        if (row.labelName)
            label->setObjectName(QLatin1String(row.labelName));
        if (row.tag)
            setObjectTag(label, QLatin1String(row.tag));
        if (row.label)
            *row.label = label;
        QWidget* field = editable(row.field.make(parent), row.fieldName);
        // Only line-edit rows that name a stored field are fitted; a combo row is not, even when
        // `stored` is set.
        if (row.stored && row.field.box())
            FieldBox::fit(row.field.box(), table, row.stored, row.cap);
        // As the buddy, the field takes the focus from the label's shortcut.
        label->setBuddy(field);
        place(grid, label, field, row.side, row.place);
    }
}

} // namespace FieldRows
