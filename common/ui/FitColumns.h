#pragma once

#include <QHeaderView>
#include <QList>
#include <QTableView>

// Fits every column of `grid` to the texts of the rows in view (and its
// heading), not to the first thousand rows: a grid of many rows then fits
// at once, and rows that a model reads only when shown stay unread.
inline void fitColumnsToRowsInView(QTableView* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    const int precision = header->resizeContentsPrecision();
    header->setResizeContentsPrecision(0);
    grid->resizeColumnsToContents();
    header->setResizeContentsPrecision(precision);
}

class QTreeView;

// Gives the first columns of `view` their parts of its inner width (one
// fraction a column; the last one `lastLess` pixels less), each at least as
// wide as its heading: what a heading needs beyond its part comes from the
// columns that have the most to spare beyond theirs.
void shareColumns(QTreeView* view, const QList<double>& parts, int lastLess = 0);
