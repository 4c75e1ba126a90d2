/*
 * Builds the OK, Cancel and Apply buttons of a settings dialog and wires them up. OK and Apply
 * commit any open cell edit and run the caller's save, and OK then accepts the dialog. Cancel
 * rejects the dialog, and the returned row right-aligns all three.
 */
#include "forms/SaveButtons.h"

#include "common/ui/CellEditing.h"
#include "common/ui/NamedControls.h"

#include <QDialog>
#include <QHBoxLayout>

SaveButtons makeSaveButtons(QDialog* dialog, std::function<void()> save)
{
    SaveButtons b;
    b.ok = namedButton(dialog, QStringLiteral("OKButton"), QStringLiteral("OK"));
    b.ok->setDefault(true);
    b.cancel = namedButton(dialog, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
    b.apply = namedButton(dialog, QStringLiteral("cmdApply"), QStringLiteral("Apply"));
    // A cell still being edited is saved too, however the button was pressed.
    QObject::connect(b.ok, &QPushButton::clicked, dialog, [dialog, save] {
        commitCellEdits(dialog);
        save();
        dialog->accept();
    });
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(b.apply, &QPushButton::clicked, dialog, [dialog, save] {
        commitCellEdits(dialog);
        save();
    });
    // The layout has no parent; the caller adds it to the dialog's layout, which then owns it.
    b.row = new QHBoxLayout;
    b.row->addStretch();
    for (QPushButton* button : {b.ok, b.cancel, b.apply})
        b.row->addWidget(button);
    return b;
}
