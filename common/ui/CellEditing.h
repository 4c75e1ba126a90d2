#pragma once

#include <QAbstractItemView>
#include <QString>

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
