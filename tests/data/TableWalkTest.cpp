#include "data/TableWalk.h"
#include "DataFixture.h"
#include "data/HeldTable.h"

namespace {

using TableWalkTest = bmtest::DataTest;

// A walk that fails stops as if it had run out of rows: it visits no row,
// answers no row to later calls, and tells the failure only when asked
// after its loop.
TEST_F(TableWalkTest, AFailedWalkVisitsNoRowAndTellsWhyAfterItsLoop)
{
    for (const char* name : {"Adams", "Baker"})
        ASSERT_GT(saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                          {{QStringLiteral("lastname"), QLatin1String(name)}}),
                  0);
    HeldTable table(m_db.CustomerTable());
    ASSERT_TRUE(table);
    struct Case {
        const char* tag;
        const char* field;
        long error;
    };
    const Case cases[] = {{"lastname", "lastname", 0},
                          {"nosuchtag", "lastname", C4_ERR_TAG},
                          {"lastname", "nosuchfield", C4_ERR_ARGUMENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.field);
        TableWalk walk(table.get());
        walk.selectTag(c.tag);
        FIELD4* field = walk.field(c.field);
        QStringList seen;
        walk.eachRow([&] {
            seen.append(QString::fromLatin1(f4ptr(field), f4len_v(field)).trimmed());
            return true;
        });
        EXPECT_EQ(walk.status().number, c.error);
        EXPECT_EQ(walk.ok(), c.error == 0);
        const QStringList expected = c.error ? QStringList()
                                             : QStringList{QStringLiteral("Adams"), QStringLiteral("Baker")};
        EXPECT_EQ(seen, expected);
        walk.top();
        EXPECT_EQ(walk.valid(), c.error == 0);
    }
    // The failures were taken from the engine: the next walk starts clean.
    TableWalk after(table.get());
    after.selectTag("lastname");
    after.eachRow([] { return false; });
    EXPECT_TRUE(after.ok());
}

// The pace of a walk is asked after a record, before the walk moves on: a
// tick after every so many records, a pause whenever its pace falls due
// (at once when told). A false answer of either stops the walk there, which
// is no failure.
TEST_F(TableWalkTest, ItsPaceIsAskedBetweenRecordsAndAFalseAnswerStopsIt)
{
    for (const char* name : {"Adams", "Baker", "Clark", "Davis", "Evans"})
        ASSERT_GT(saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                          {{QStringLiteral("lastname"), QLatin1String(name)}}),
                  0);
    HeldTable table(m_db.CustomerTable());
    ASSERT_TRUE(table);

    struct CountedProgress final : Progress {
        int reports = 0;
        int stopAt = 0; // the report that answers false; 0: none
        bool report(int) override { return ++reports != stopAt; }
        void setMessage(const QString&) override {}
    };
    struct Case {
        const char* what;
        long tickRows;
        int tickStopsAt; // the tick that answers false; 0: none
        bool pauseEach;  // the pause told to report after every record
        int reportStopsAt;
        int visited;
        int ticks;
        int reports;
        bool stopped;
    };
    const Case cases[] = {
        {"unpaced", 0, 0, false, 0, 5, 0, 0, false},
        {"ticked every 2", 2, 0, false, 0, 5, 2, 0, false},
        {"tick stops at the 2nd", 2, 2, false, 0, 4, 2, 0, true},
        {"paused at each record", 0, 0, true, 0, 5, 0, 5, false},
        {"pause stops at the 3rd", 0, 0, true, 3, 3, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableWalk walk(table.get());
        walk.selectTag("lastname");
        int ticks = 0;
        if (c.tickRows > 0)
            walk.tick(c.tickRows, [&] { return ++ticks != c.tickStopsAt; });
        CountedProgress progress;
        progress.stopAt = c.reportStopsAt;
        ProgressPace pace;
        if (c.pauseEach)
            walk.pause(progress, pace);
        int visited = 0;
        for (walk.top(); walk.valid(); walk.next()) {
            ++visited;
            if (c.pauseEach)
                walk.pauseNow();
        }
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(progress.reports, c.reports);
        EXPECT_EQ(walk.stopped(), c.stopped);
        EXPECT_TRUE(walk.ok());
    }

    // A text key: the records whose key begins with it, in the tag's order.
    TableWalk walk(table.get());
    walk.selectTag("lastname");
    FIELD4* name = walk.field("lastname");
    QStringList seen;
    walk.eachKey("DA", [&] {
        seen.append(QString::fromLatin1(f4ptr(name), f4len_v(name)).trimmed());
        return true;
    });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Davis")});
    EXPECT_TRUE(walk.ok());
}

// eachTextRow hands its failure back rather than throwing it.
TEST_F(TableWalkTest, TextRowsOfATableWithoutTheTagAnswerTheError)
{
    HeldTable table(m_db.CustomerTable());
    ASSERT_TRUE(table);
    constexpr const char* kFields[] = {"lastname"};
    int rows = 0;
    const RunError error = eachTextRow(table.get(), "nosuchtag", kFields, [&](qint32, const QStringList&) { ++rows; });
    EXPECT_EQ(error.number, C4_ERR_TAG);
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(eachTextRow(table.get(), "lastname", kFields, [&](qint32, const QStringList&) { ++rows; }).number == 0);
}

} // namespace
