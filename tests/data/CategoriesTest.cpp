/*
 * Checks how the database object lists, looks up, adds and renames categories, and how it builds a
 * new customer collection, on top of a logged-in fixture. SetUp opens one handle to the category
 * table, and TearDown closes it. Most lookups run twice, once with that handle and once with
 * nullptr, so that both ways of reaching the table are shown to agree.
 */
#include "LoginFixture.h"

#include "data/CategoryTypes.h"

namespace bmtest {
namespace {

class CategoriesTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // A skipped login returns before the table is opened, so m_cat stays null and TearDown has
        // nothing to close.
        if (IsSkipped())
            return;
        m_cat = m_db.OpenTable(m_db.CategoryTable());
        ASSERT_NE(m_cat, nullptr);
    }
    void TearDown() override
    {
        // The check is needed because ListRowsNeedAnOpenDatabaseAndTable closes the handle itself
        // and sets it to null.
        if (m_cat)
            d4close(m_cat);
        LoginTest::TearDown();
    }
    // Adds through the fixture's handle and returns the new identifier, or -1 when the add is
    // refused.
    qint32 add(const QString& text, qint32 type) { return m_db.AddCategory(text, type, m_cat); }

    DATA4* m_cat = nullptr;
};

const QString kRowid = QStringLiteral("rowid");
const QString kDesc = QStringLiteral("desc");
const QString kType = QStringLiteral("type");

TEST_F(CategoriesTest, ListRowsComeInTextOrderFilteredByType)
{
    // The expected order follows the text, not the identifier: 405 "Closed" comes before 401 "In
    // Progress".
    const DbListRows statuses{{405, QStringLiteral("Closed")},   {401, QStringLiteral("In Progress")},
                              {402, QStringLiteral("On Hold")},  {400, QStringLiteral("Open")},
                              {404, QStringLiteral("Resolved")}, {403, QStringLiteral("Waiting for Customer")}};
    const auto typed = m_db.listRows(m_db.CategoryTable(), kRowid, kDesc, CatType::IssueStatus);
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed, statuses);
    // Types 0 and -1 both mean no filter, so all ten seeded rows come back: six statuses plus four
    // priorities.
    for (qint32 every : {0, -1}) {
        const auto all = m_db.listRows(m_db.CategoryTable(), kRowid, kDesc, every);
        ASSERT_TRUE(all);
        EXPECT_EQ(all->size(), 10);
    }
    // comboRows is given the name of the type field and filters on it, and it keeps the same text
    // order.
    const auto combo = m_db.comboRows(m_db.CategoryTable(), kRowid, kDesc, kType, CatType::IssuePriority);
    ASSERT_TRUE(combo);
    const DbListRows priorities{{452, QStringLiteral("High")},
                                {450, QStringLiteral("Low")},
                                {451, QStringLiteral("Normal")},
                                {453, QStringLiteral("Urgent")}};
    EXPECT_EQ(*combo, priorities);
}

TEST_F(CategoriesTest, ListRowsNeedAnOpenDatabaseAndTable)
{
    // A missing file fails with exactly one prompt. After CloseDB, even the real category table
    // cannot be listed.
    EXPECT_FALSE(m_db.listRows(m_folder.file(QStringLiteral("none.dbf")), kRowid, kDesc, 0));
    EXPECT_EQ(m_prompts.shown().size(), 1); // "Unable to open: "
    // The handle is closed and set to null before CloseDB, so TearDown does not close it a second
    // time.
    d4close(m_cat);
    m_cat = nullptr;
    m_db.CloseDB();
    EXPECT_FALSE(m_db.listRows(m_db.CategoryTable(), kRowid, kDesc, 0));
}

TEST_F(CategoriesTest, DescriptionsByIdentifier)
{
    EXPECT_EQ(m_db.GetCategoryDesc(451, m_cat), QStringLiteral("Normal"));
    // With nullptr the method reaches the table on its own. An identifier of 0 or an unknown one
    // gives an empty string, not a failure.
    EXPECT_EQ(m_db.GetCategoryDesc(451, nullptr), QStringLiteral("Normal"));
    EXPECT_EQ(m_db.GetCategoryDesc(0, m_cat), QString());
    EXPECT_EQ(m_db.GetCategoryDesc(999, nullptr), QString());
    // The caller's table is still open and usable.
    EXPECT_EQ(d4top(m_cat), 0);
}

TEST_F(CategoriesTest, CategoryExistsMatchesTheWholeTextOfItsType)
{
    // The same word is added under different types, and once as the start of a longer text, to
    // show that a match needs the whole text in the same type, in any case.
    const qint32 ohio = add(QStringLiteral("Ohio"), CatType::State);
    const qint32 ohioCountry = add(QStringLiteral("OHIO"), CatType::Country);
    add(QStringLiteral("Ohio Valley"), CatType::CustomerCategory);
    const qint32 wholesale = add(QStringLiteral("Großhandel"), CatType::CustomerCategory);
    const qint32 micron = add(QStringLiteral("µm-Teile"), CatType::ProductService);
    struct Case {
        QString text;
        qint32 type;
        qint32 expected;
    };
    // "Oh" and the CustomerCategory lookup of "ohio" give -1 because a prefix is not a match.
    // "Open" exists only as a status, so the priority lookup gives -1 as well.
    const Case cases[] = {{QStringLiteral("ohio"), CatType::State, ohio},
                          {QStringLiteral("ohio"), CatType::Country, ohioCountry},
                          {QStringLiteral("ohio"), CatType::CustomerCategory, -1}, // only "Ohio Valley" there
                          {QStringLiteral("Oh"), CatType::State, -1},
                          {QStringLiteral("open"), CatType::IssueStatus, 400},
                          {QStringLiteral("Open"), CatType::IssuePriority, -1},
                          // Letters beyond ASCII, in any case the code page has.
                          {QStringLiteral("Großhandel"), CatType::CustomerCategory, wholesale},
                          {QStringLiteral("GROßHANDEL"), CatType::CustomerCategory, wholesale},
                          {QStringLiteral("µM-TEILE"), CatType::ProductService, micron}};
    for (const Case& c : cases) {
        // Each case is checked with the caller's handle and again with nullptr, and both must give
        // the same identifier.
        EXPECT_EQ(m_db.CategoryExists(c.text, c.type, m_cat), c.expected) << c.text.toStdString() << " " << c.type;
        EXPECT_EQ(m_db.CategoryExists(c.text, c.type, nullptr), c.expected) << c.text.toStdString();
    }
}

TEST_F(CategoriesTest, AddCategoryNeedsATextAndAnOpenTable)
{
    // An empty text and a missing table handle each give -1. A real add gets an identifier from
    // 1000 upward, and a lookup in upper case then finds it.
    EXPECT_EQ(add(QString(), CatType::State), -1);
    EXPECT_EQ(m_db.AddCategory(QStringLiteral("Utah"), CatType::State, nullptr), -1);
    const qint32 utah = add(QStringLiteral("Utah"), CatType::State);
    EXPECT_GE(utah, 1000);
    EXPECT_EQ(m_db.GetCategoryDesc(utah, nullptr), QStringLiteral("Utah"));
    EXPECT_EQ(m_db.CategoryExists(QStringLiteral("UTAH"), CatType::State, nullptr), utah);
}

TEST_F(CategoriesTest, AddCategoryWhoseAppendFailsGivesNoIdentifier)
{
    const qint32 before = m_db.GetRecCountFast(m_db.CategoryTable(), kRowid);
    {
        // Record lock 0 stands for another user's append lock. While it is held, the add gives -1,
        // and afterwards the count is unchanged and the text is not found.
        LockHolder holder(m_db.CategoryTable(), 0); // another user's append lock
        ASSERT_TRUE(holder.holding());
        EXPECT_EQ(add(QStringLiteral("Texas"), CatType::State), -1);
    }
    EXPECT_EQ(m_db.GetRecCountFast(m_db.CategoryTable(), kRowid), before);
    EXPECT_EQ(m_db.CategoryExists(QStringLiteral("TEXAS"), CatType::State, nullptr), -1);
}

TEST_F(CategoriesTest, NewCustomerCollectionHoldsEveryFieldBlankAndSaves)
{
    RecColl coll;
    // The new collection holds four underscore bookkeeping keys followed by 23 customer fields.
    // Numeric fields start at 0 and text fields start empty, and saving it assigns the _rowid used
    // for the lookup.
    ASSERT_TRUE(m_db.NewCustomerRecColl(coll));
    const QStringList keys = coll.keys();
    EXPECT_EQ(keys.mid(0, 4),
              (QStringList{QStringLiteral("_tablepath"), QStringLiteral("_tablename"), QStringLiteral("_rowid"),
                           QStringLiteral("_rectype")}));
    EXPECT_EQ(keys.size(), 4 + 23);
    EXPECT_EQ(keys.mid(4, 2), (QStringList{QStringLiteral("custno"), QStringLiteral("firstname")}));
    EXPECT_EQ(keys.last(), QStringLiteral("contacts"));
    EXPECT_EQ(coll.value(QStringLiteral("state")), QVariant(0));
    EXPECT_EQ(coll.value(QStringLiteral("company")), QVariant(QString()));
    EXPECT_EQ(coll.text(QStringLiteral("_tablename")), QStringLiteral("bcccust.dbf"));
    coll.set(QStringLiteral("company"), QStringLiteral("Imported Ltd"));
    ASSERT_TRUE(m_db.SaveRecord(coll, false));
    EXPECT_EQ(m_db.GetCustomername(coll.value(QStringLiteral("_rowid")).toInt()), QStringLiteral("Imported Ltd"));
}

TEST_F(CategoriesTest, ItemTextIsWrittenUnderItsRowLockAndNothingElseIsShown)
{
    const qint32 id = add(QStringLiteral("Old"), CatType::CustomerCustom1);
    RunError error;
    // UpdateItemText reports one of three outcomes: Written, NotFound for an unknown identifier
    // such as 4711, or Locked.
    EXPECT_EQ(m_db.UpdateItemText(m_cat, kRowid, kDesc, id, QStringLiteral("New"), error), clsDB::ItemWrite::Written);
    EXPECT_EQ(m_db.GetCategoryDesc(id, m_cat), QStringLiteral("New"));
    EXPECT_EQ(m_db.UpdateItemText(m_cat, kRowid, kDesc, 4711, QStringLiteral("Gone"), error),
              clsDB::ItemWrite::NotFound);

    // The row found last is the one another user holds.
    ASSERT_EQ(m_db.GetCategoryDesc(id, m_cat), QStringLiteral("New"));
    // GetCategoryDesc has just left m_cat on the row of id, so d4recNo names the record for the
    // other process to lock.
    LockHolder other(m_db.CategoryTable(), d4recNo(m_cat));
    ASSERT_TRUE(other.holding());
    // The database's standing setting retries without end; the rename gives
    // up after the few attempts every write takes.
    EXPECT_EQ(m_db.UpdateItemText(m_cat, kRowid, kDesc, id, QStringLiteral("Newer"), error), clsDB::ItemWrite::Locked);
    // A Locked result leaves the text unchanged, sets no error and shows no prompt. The caller
    // decides what to tell the user.
    EXPECT_EQ(m_db.GetCategoryDesc(id, m_cat), QStringLiteral("New"));
    EXPECT_FALSE(error.isError());
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

} // namespace
} // namespace bmtest
