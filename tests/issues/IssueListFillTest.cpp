#include "issues/IssueListFill.h"
#include "issues/core/IssueListModel.h"

#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(IssueListFillTest, RowsLeftUnseenReachTheViewInBatchesWithTheEventLoopServedAfterEach)
{
    // All the rows of a walk that sorts them at its end, as the purge
    // preview's does: the view lays out every row it has at each batch, so
    // each batch must get a turn of the event loop of its own, the last one
    // before the fill ends.
    IssueListModel model({IssueListModel::Source::RowId});
    QTreeView lv;
    lv.setModel(&model);
    IssueListFill fill(&lv, &model);
    QList<int> batches;
    bool served = true; // the event loop turned since the last batch
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        EXPECT_TRUE(served) << "batch " << batches.size() + 1 << " came before the event loop was served";
        batches.append(last - first + 1);
        served = false;
        QTimer::singleShot(0, &model, [&served] { served = true; });
    });
    const int rows = 2 * IssueListModel::kBatchRows + 10;
    const bool ran = fill.run(QString(), true, QString(), [&](const WalkYield&) {
        model.holdRowsForSort();
        for (qint32 id = rows; id >= 1; --id)
            model.addRow(id, {});
        model.sort(0, Qt::AscendingOrder);
        return RunError{};
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(served);
    EXPECT_EQ(batches, (QList<int>{IssueListModel::kBatchRows, IssueListModel::kBatchRows, 10}));
    ASSERT_EQ(model.rowCount(), rows);
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("10")); // in their sorted order
    EXPECT_EQ(model.index(rows - 1, 0).data().toString(), QStringLiteral("99999"));
}

} // namespace
