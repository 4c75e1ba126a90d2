/*
 * Tests CustomerListModel on its own, with no view or database. Added rows stay hidden until
 * flush. Each row shows five text columns and a key role of "N" plus the id. Indexes and flags
 * exist only for flushed cells. Sorting is case-blind and stable, and persistent indexes follow
 * their rows. Each model runs under QAbstractItemModelTester in Fatal mode, so any broken signal
 * or index rule stops the test at once.
 */
#include "customers/core/CustomerListModel.h"
#include "common/ui/clsSystemUI.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

namespace {

// The number is derived from the id, so id 5 gives custno "35" and workphone "555-5", which the
// first test checks.
CustomerListModel::Row row(qint32 id, const QString& name, const QString& company = QString(),
                           const QString& city = QString())
{
    CustomerListModel::Row r;
    r.id = id;
    r.name = name;
    r.company = company;
    r.custno = QString::number(id * 7);
    r.workphone = QStringLiteral("555-%1").arg(id);
    r.city = city;
    return r;
}

// Reads the display text of column c for every row the model currently shows.
QStringList column(const CustomerListModel& model, int c)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.index(r, c).data().toString());
    return out;
}

} // namespace

TEST(CustomerListModelTest, ShowsEveryTextAsAddedOnceFlushed)
{
    CustomerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // 300 'x' characters plus a non-Latin-1 letter, to check that long text with accents comes
    // back unchanged.
    const QString longCity = QString(300, QChar(u'x')) + QStringLiteral("é");
    model.add(row(5, QStringLiteral("Zoë Ærø"), QStringLiteral("Café € Œuvre"), longCity));
    // A row with every text empty must still count as a row and show empty cells.
    model.add(row(9, QString(), QString(), QString()));
    EXPECT_EQ(model.rowCount(), 0); // not flushed yet
    model.flush();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Zoë Ærø"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Café € Œuvre"));
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("35"));
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("555-5"));
    EXPECT_EQ(model.index(0, 4).data().toString(), longCity);
    EXPECT_EQ(model.index(1, 0).data().toString(), QString());
    // The key role is "N" followed by the id, the form the list's selection helpers look rows up
    // by.
    EXPECT_EQ(model.index(0, 0).data(clsSystemUI::kKeyRole).toString(), QStringLiteral("N5"));
    EXPECT_EQ(model.index(1, 0).data(clsSystemUI::kKeyRole).toString(), QStringLiteral("N9"));
    EXPECT_EQ(model.rowId(1), 9);
    // After clear, a new add and flush show only the new row, with nothing left over from before.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    model.add(row(3, QStringLiteral("Again")));
    model.flush();
    EXPECT_EQ(column(model, 0), QStringList{QStringLiteral("Again")});
}

// The view asks for indexes and flags at each row it lays out: rows not yet
// shown, columns past the five and a parent give none, and a row is
// selectable but never has children.
TEST(CustomerListModelTest, IndexesCoverTheShownCellsOnly)
{
    CustomerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.add(row(1, QStringLiteral("One")));
    model.add(row(2, QStringLiteral("Two")));
    model.flush();
    model.add(row(3, QStringLiteral("Three"))); // not shown yet
    // Row 2 was added but not flushed, so it has no index. Column 5 is one past the five columns.
    const struct {
        int row, column;
        bool valid;
    } cases[] = {{0, 0, true}, {1, 4, true}, {2, 0, false}, {-1, 0, false}, {0, 5, false}, {0, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(model.index(c.row, c.column).isValid(), c.valid) << c.row << "," << c.column;
    // The list is flat, so any index under a parent is invalid.
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());
    EXPECT_EQ(model.flags(model.index(1, 2)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    CustomerListModel other;
    other.add(row(1, QStringLiteral("Else")));
    other.flush();
    // An index from another model gets no flags, even though the same row and column are valid
    // here.
    EXPECT_EQ(model.flags(other.index(0, 0)), Qt::NoItemFlags);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
}

// The order a case-blind comparison of the texts gives, ties kept in the
// order added: the order the list had when it held its texts as QStrings.
TEST(CustomerListModelTest, SortsIgnoringCaseKeepingTiesAndTheSelection)
{
    // Names differ only in case or accent, for example "baker" at 0 and "Baker" at 3, so ties must
    // keep their added order. The empty name must sort first.
    const QStringList names = {QStringLiteral("baker"), QStringLiteral("Élan"), QStringLiteral("ames"),
                               QStringLiteral("Baker"), QStringLiteral("élan"), QStringLiteral("Zed"),
                               QStringLiteral("ÄBC"),   QStringLiteral("Ames"), QStringLiteral("œil"),
                               QStringLiteral("Œil"),   QStringLiteral(""),     QStringLiteral("b")};
    CustomerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < names.size(); ++i)
        model.add(row(100 + i, names[i], QStringLiteral("co%1").arg(names.size() - i)));
    model.flush();
    // A persistent index on a non-name column, to check that sorting moves it along with its row,
    // id 103.
    const QPersistentModelIndex selected = model.index(3, 1); // "Baker", id 103

    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        QList<int> expected(names.size());
        std::iota(expected.begin(), expected.end(), 0);
        // Expected order is a stable sort with the same case-blind compare. In descending order
        // the comparator still keeps ties in added order, so "baker" stays before "Baker" and
        // descending is not just ascending reversed.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int c = QString::compare(names[a], names[b], Qt::CaseInsensitive);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        QStringList expectedNames;
        for (const int i : expected)
            expectedNames.append(names[i]);
        model.sort(0, order);
        EXPECT_EQ(column(model, 0), expectedNames) << "order " << int(order);
        // The selection index must stay valid across both sorts and end on the "Baker" row, still
        // in column 1.
        ASSERT_TRUE(selected.isValid());
        EXPECT_EQ(model.rowId(selected.row()), 103);
        EXPECT_EQ(selected.column(), 1);
        EXPECT_EQ(model.index(selected.row(), 0).data().toString(), QStringLiteral("Baker"));
    }
    // Rows added after a sort follow the sorted rows until the next sort.
    model.add(row(500, QStringLiteral("Aaron")));
    model.flush();
    EXPECT_EQ(column(model, 0).last(), QStringLiteral("Aaron"));
    model.sort(0, Qt::AscendingOrder);
    // The empty name sorts first, so "Aaron" lands at row 1 with its id 500.
    EXPECT_EQ(column(model, 0).at(1), QStringLiteral("Aaron")); // after the empty name
    EXPECT_EQ(model.rowId(1), 500);
}
