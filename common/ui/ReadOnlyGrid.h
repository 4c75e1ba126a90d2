#pragma once

#include <QAbstractItemView>

// Makes `view` a grid that is only read: no cell can be edited, the arrow
// keys go from cell to cell, and Tab goes on to the next control. Cell by
// cell, Tab would take a key press for every cell to leave the grid.
inline void makeReadOnlyGrid(QAbstractItemView* view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
}
