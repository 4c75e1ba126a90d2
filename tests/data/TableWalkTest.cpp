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
        EXPECT_EQ(walk.check(0), c.error ? TableWalk::kEnded : 0);
    }
    // The failures were taken from the engine: the next walk starts clean.
    TableWalk after(table.get());
    after.selectTag("lastname");
    after.eachRow([] { return false; });
    EXPECT_TRUE(after.ok());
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
