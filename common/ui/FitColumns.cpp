/*
 * Sizes the first columns to fractions of the viewport width, raising each to its heading's size
 * hint and paying the excess back from the columns with the most slack.
 */
#include "common/ui/FitColumns.h"

#include <QTreeView>

#include <algorithm>
#include <numeric>
#include <vector>

void shareColumns(QTreeView* view, const QList<double>& parts, int lastLess)
{
    const int width = view->viewport()->width();
    const int n = int(parts.size());
    std::vector<int> sizes(n), needs(n);
    int missing = 0;
    for (int c = 0; c < n; ++c) {
        sizes[c] = std::max(0, int(parts[c] * width) - (c == n - 1 ? lastLess : 0));
        needs[c] = view->header()->sectionSizeHint(c);
        missing += std::max(0, needs[c] - sizes[c]);
        sizes[c] = std::max(sizes[c], needs[c]);
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Example: parts 0.5,0.5 of 200 give 100 each; hints 130 and 40 make 130,100 with 30 missing,
    // taken from the second's 60 spare, ending at 130,70.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] - needs[a] > sizes[b] - needs[b]; });
    for (int c : order) {
        const int taken = std::min(missing, sizes[c] - needs[c]);
        sizes[c] -= taken;
        missing -= taken;
    }
    for (int c = 0; c < n; ++c)
        view->setColumnWidth(c, sizes[c]);
}
