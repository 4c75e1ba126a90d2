/*
 * Tests the parameter table through SetParamValue and GetParamValue on the LoginTest fixture's
 * open database. Keys match in any case, values are read back trimmed, and two switch functions
 * read their parameters. Custom field labels use keys made of table and field, and a lock held by
 * a LockHolder makes writes fail with a record-locked message. rows() counts the parameter table's
 * rows through its sid tag, showing whether a write updated a row or added one.
 */
#include "LoginFixture.h"

#include "data/ParamFlags.h"

namespace bmtest {
namespace {

class ParametersTest : public LoginTest {
protected:
    qint32 rows() { return m_db.GetRecCount(m_db.ParamTable(), QStringLiteral("sid")); }
};

TEST_F(ParametersTest, KeysMatchInAnyCaseAndValuesReadTrimmed)
{
    EXPECT_TRUE(m_db.SetParamValue(QStringLiteral("enable_issue_templates"), QStringLiteral("1")));
    EXPECT_EQ(m_db.GetParamValue(QStringLiteral("ENABLE_ISSUE_TEMPLATES")), QStringLiteral("1"));
    EXPECT_TRUE(IsIssueTemplatesEnabled());
    // A differently cased key with a padded value updates the same row: one row remains, and
    // reading gives the trimmed value.
    EXPECT_TRUE(m_db.SetParamValue(QStringLiteral("Enable_Issue_Templates"), QStringLiteral(" 1 ")));
    EXPECT_EQ(m_db.GetParamValue(QStringLiteral("enable_issue_templates")), QStringLiteral("1"));
    EXPECT_EQ(rows(), 1);
    // An unknown key gives an empty QString, not an error.
    EXPECT_EQ(m_db.GetParamValue(QStringLiteral("NO_SUCH_KEY")), QString());
}

TEST_F(ParametersTest, OnlyExactlyOneTurnsTheSwitchesOn)
{
    EXPECT_FALSE(IsIssueTemplatesEnabled()); // no row
    EXPECT_EQ(CustomerNameDisplayFlag(), 0);
    // The value is trimmed before the check, so "  1" turns a switch on while "11" and "yes" do
    // not; an empty value turns it off.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("1"), true},   {QStringLiteral("0"), false},   {QString(), false},
        {QStringLiteral("11"), false}, {QStringLiteral("yes"), false}, {QStringLiteral("  1"), true}};
    for (const auto& [value, on] : cases) {
        ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("CUSTOMERNAME_DISPLAY"), value));
        ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("ENABLE_ISSUE_TEMPLATES"), value));
        EXPECT_EQ(CustomerNameDisplayFlag(), on ? 1 : 0) << value.toStdString();
        EXPECT_EQ(IsIssueTemplatesEnabled(), on) << value.toStdString();
    }
    // Six writes to each key still leave one row per key.
    EXPECT_EQ(rows(), 2);
}

TEST_F(ParametersTest, LabelOfAFieldNeverTouchesALongerKey)
{
    const QString first = m_db.MakeCustomFieldParamName(QStringLiteral("bcccust.dbf"), QStringLiteral("emailname"));
    const QString second = m_db.MakeCustomFieldParamName(QStringLiteral("bcccust.dbf"), QStringLiteral("emailname2"));
    EXPECT_EQ(first, QStringLiteral("bcccust.dbf_emailname"));
    // The longer key is written first, so a lookup that matched by prefix would find it under the
    // shorter key.
    ASSERT_TRUE(m_db.SetParamValue(second, QStringLiteral("Other E-mail")));
    EXPECT_EQ(m_db.GetParamValue(first), QString());
    ASSERT_TRUE(m_db.SetParamValue(first, QStringLiteral("E-mail")));
    EXPECT_EQ(m_db.GetParamValue(first), QStringLiteral("E-mail"));
    EXPECT_EQ(m_db.GetParamValue(second), QStringLiteral("Other E-mail"));
    // An empty value keeps the row, with rows() still 2, and reads back as an empty string.
    ASSERT_TRUE(m_db.SetParamValue(first, QString())); // back to the built-in label
    EXPECT_EQ(m_db.GetParamValue(first), QString());
    EXPECT_EQ(m_db.GetParamValue(second), QStringLiteral("Other E-mail"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(m_db.MakeCustomFieldParamName(QStringLiteral("bccissues.dbf"), QStringLiteral("issuecat")),
              QStringLiteral("bccissues.dbf_issuecat"));
}

TEST_F(ParametersTest, ValuesOfAnyLengthAreStoredUnchanged)
{
    // 40004 characters, written under LONG and read back under long.
    const QString longValue = QString(40000, QLatin1Char('x')) + QStringLiteral(" end");
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("LONG"), longValue));
    EXPECT_EQ(m_db.GetParamValue(QStringLiteral("long")), longValue);
}

TEST_F(ParametersTest, ANewKeyWaitsForAnotherUsersAppend)
{
    {
        // While the holder lives, a key that needs a new row can't be added: the write fails with
        // one record-locked prompt and adds no row. After the holder goes, the same write
        // succeeds.
        LockHolder holder(m_db.ParamTable(), 0);
        ASSERT_TRUE(holder.holding());
        EXPECT_FALSE(m_db.SetParamValue(QStringLiteral("NEWKEY"), QStringLiteral("v")));
        ASSERT_EQ(m_prompts.shown().size(), 1);
        EXPECT_EQ(m_prompts.last().text, QStringLiteral("RECORD LOCKED: Unable to update record!"));
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(m_db.SetParamValue(QStringLiteral("NEWKEY"), QStringLiteral("v")));
    EXPECT_EQ(rows(), 1);
}

TEST_F(ParametersTest, ALockedRowKeepsItsOldValue)
{
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("KEY"), QStringLiteral("old")));
    {
        // With the existing row held, the update fails and the old value is kept.
        LockHolder holder(m_db.ParamTable(), 1);
        ASSERT_TRUE(holder.holding());
        EXPECT_FALSE(m_db.SetParamValue(QStringLiteral("KEY"), QStringLiteral("new")));
        EXPECT_EQ(m_prompts.last().text, QStringLiteral("RECORD LOCKED: Unable to update record!"));
    }
    EXPECT_EQ(m_db.GetParamValue(QStringLiteral("KEY")), QStringLiteral("old"));
}

} // namespace
} // namespace bmtest
