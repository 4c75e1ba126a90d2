#pragma once

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QObject;

// Runs `open` whenever Enter or Return is pressed in the list (a filter the
// list owns).
void onEnterInList(QAbstractItemView* list, std::function<void()> open);

// Runs `work` at the next turn of the event loop, once the event being
// handled is done, unless `context` is gone by then. A handler that opens a
// window, a box or a dialog from a signal that a control emits in the
// middle of its own event handling (a double-click, a link, a committed
// edit) goes through it: the prompt's event loop may close the window that
// holds the control, and the control would go on with itself, freed, once
// the signal returns.
void whenEventIsDone(QObject* context, std::function<void()> work);

// Runs `open` for a double-click on a row of the list, once the list is done
// with the click (see whenEventIsDone); not when the list is gone by then.
void onDoubleClickInList(QAbstractItemView* list, std::function<void()> open);
// The same with the row's index, which is still valid when `open` runs (a
// row the list lost meanwhile opens nothing).
void onDoubleClickInList(QAbstractItemView* list, std::function<void(const QModelIndex&)> open);
