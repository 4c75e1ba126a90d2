#include "reports/ui/ReportGridModel.h"
#include "reports/ReportGrid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A grid of one whole-number column, its rows numbered 1..rows backwards.
void fill(ReportGrid& grid, int rows)
{
    grid.reset({{QStringLiteral("Number"), 1, QStringLiteral("I")}});
    for (int r = 0; r < rows; ++r) {
        grid.addRow(r);
        grid.addWholeCell(rows - r);
    }
}

TEST(ReportGridModelTest, AGrownGridReachesTheViewInBatchesAndOneOfTheSameRowsAtOnce)
{
    // A view keeps an item for each row it knows: the rows new to it come
    // a batch at a time, while a sort or a run of no more rows than it
    // knew changes no row count and comes at once.
    ReportGrid grid;
    ReportGridModel model(grid);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    fill(grid, 25);
    model.reload(10);
    EXPECT_EQ(model.rowCount(), 10);
    QList<int> batches;
    for (int shown = model.rowCount(); model.showMore(10); shown = model.rowCount())
        batches.append(model.rowCount() - shown);
    EXPECT_EQ(batches, (QList<int>{10, 5}));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(model.index(24, 0).data().toString(), QStringLiteral("1"));

    grid.sortBy(0);
    model.reload(10);
    EXPECT_EQ(model.rowCount(), 25);
    EXPECT_FALSE(model.showMore(10));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("1"));

    fill(grid, 3);
    model.reload(10);
    EXPECT_EQ(model.rowCount(), 3);
    fill(grid, 40);
    model.reload();
    EXPECT_EQ(model.rowCount(), 40);
}

} // namespace
