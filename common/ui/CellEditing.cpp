#include "common/ui/CellEditing.h"

#include <QAbstractItemDelegate>
#include <QWidget>

void commitCellEdits(const QWidget* window)
{
    if (!window)
        return;
    const QList<QAbstractItemView*> views = window->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* view : views) {
        // An editor opens on the current item; the view keeps it as the
        // widget of that item until it closes.
        const QModelIndex current = view->currentIndex();
        QWidget* editor = current.isValid() ? view->indexWidget(current) : nullptr;
        QAbstractItemDelegate* delegate = editor ? view->itemDelegateForIndex(current) : nullptr;
        if (!delegate)
            continue;
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
