/*
 * Hooks that run a list's open action on Enter or on a double-click. The double-click hooks defer
 * the action through whenEventIsDone to the next turn of the event loop, with the list as context,
 * so the call is dropped when the list is deleted first.
 */
#include "common/ui/EnterInList.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPersistentModelIndex>

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* parent, std::function<void()> open) : QObject(parent), m_open(std::move(open)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_open();
                // Returning true consumes the key, so the list itself never handles Enter or
                // Return.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_open;
};

} // namespace

void onEnterInList(QAbstractItemView* list, std::function<void()> open)
{
    // The filter is created as a child of the list, so it is deleted along with it.
    list->installEventFilter(new EnterKeyFilter(list, std::move(open)));
}

void whenEventIsDone(QObject* context, std::function<void()> work)
{
    // A queued call with a context is dropped when the context is deleted
    // before it runs.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

void onDoubleClickInList(QAbstractItemView* list, std::function<void()> open)
{
    QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                     [list, open = std::move(open)](const QModelIndex& index) {
                         // A double-click outside any row gives an invalid index and opens
                         // nothing.
                         if (index.isValid())
                             whenEventIsDone(list, open);
                     });
}

void onDoubleClickInList(QAbstractItemView* list, std::function<void(const QModelIndex&)> open)
{
    QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                     [list, open = std::move(open)](const QModelIndex& index) {
                         if (!index.isValid())
                             return;
                         // A persistent index follows its row as rows move and turns invalid if
                         // the row is removed before the deferred call runs.
                         whenEventIsDone(list, [open, row = QPersistentModelIndex(index)] {
                             if (row.isValid())
                                 open(row);
                         });
                     });
}
