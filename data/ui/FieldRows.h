#pragma once

#include "data/Schema.h"

#include <initializer_list>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

// A form's rows of a label and its field, made and placed from a table of
// them by one loop: each label is the buddy of its field, each field a
// control that changes only in edit mode, and a text box takes the width
// of the stored field it shows.
namespace FieldRows {

// Where a row's new field is kept: a text box or a list. Made from the
// member itself, so that a table row simply names it.
class Slot {
public:
    Slot(QLineEdit*& box) : m_box(&box) {}
    Slot(QComboBox*& list) : m_list(&list) {}
    // Makes the field on `parent` and keeps it in the member.
    QWidget* make(QWidget* parent) const;
    QLineEdit* box() const { return m_box ? *m_box : nullptr; }

private:
    QLineEdit** m_box = nullptr;
    QComboBox** m_list = nullptr;
};

// Where a row stands in a grid: the label at (row, column), the field right
// of it across `span` columns; a span of 0 leaves the field for the window
// to place.
struct Place {
    int row;
    int column = 0;
    int span = 1;
};

// One row of the table: the label, its field and where they stand.
struct Row {
    QLabel** label;        // where the label is kept; null: nowhere
    const char* labelName; // null: none
    const char* caption;
    const char* tag; // the field whose custom label renames it; null: none
    Slot field;
    const char* fieldName;
    Place place;
    QWidget* side = nullptr;      // a button on the field's right
    const char* stored = nullptr; // the stored field a text box is fitted to
    int cap = 0;                  // a box kept narrower than its stored field
};

// A field with its button on the right.
QHBoxLayout* besideField(QWidget* field, QWidget* button);

// Places a label and its field (with `side` on its right when given).
void place(QGridLayout* grid, QLabel* label, QWidget* field, QWidget* side, Place at);

// Makes the rows on `parent` and places them in `grid`; text boxes are
// fitted to the fields of `table`.
void build(QWidget* parent, QGridLayout* grid, Schema::Table table, std::initializer_list<Row> rows);

} // namespace FieldRows
