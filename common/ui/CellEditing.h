#pragma once

#include <QAbstractItemView>
#include <QString>

class QWidget;

// An item view of kind `View` (QTableWidget, ...) that opens the editor of
// the item made current, where what is typed never reaches another item
// than the one the user chose. A key that opens no editor would go to the
// view's keyboard search, which makes the first item of the column that
// starts with it current: its editor would open and the rest of the word
// replace its text. Here such a key goes nowhere; a view that only moves
// among its items keeps its search.
template <class View>
class TypeAheadGuard : public View {
public:
    using View::View;

    void keyboardSearch(const QString& search) override
    {
        if (!(this->editTriggers() & QAbstractItemView::CurrentChanged))
            View::keyboardSearch(search);
    }
};

// Ends the edit of the item open in any item view inside `window`, keeping
// what was typed in its model, as leaving the editor would. A save reads the
// views after this, however it was started: a button pressed by an
// assistive tool moves no focus, so no editor would close by itself.
void commitCellEdits(const QWidget* window);
