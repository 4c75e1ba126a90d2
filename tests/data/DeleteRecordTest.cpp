/*
 * Exercises deleting a single row and all rows with one key, the check of whether an item is still
 * in use, and taking a first identifier, including when another process holds a lock. After each
 * operation the tests also check that the engine's lock-attempt setting reads -1 again.
 */
#include "DataFixture.h"

namespace bmtest {
namespace {

class DeleteRecordTest : public DataTest {
protected:
    // Tests expect -1 here after every operation, meaning each one puts back the engine's standing
    // setting when it is done.
    int attempts() { return code4lockAttempts(m_db.CBEngine(), -1); }
};

TEST_F(DeleteRecordTest, MissingRowCountsAsDeleted)
{
    // Deleting an identifier that has no row counts as success and shows no prompt.
    EXPECT_TRUE(m_db.DeleteRecord(4711, m_db.IssuesTable()));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_EQ(attempts(), -1);
}

TEST_F(DeleteRecordTest, CallersHandleStaysOpen)
{
    const int id = saveNew(m_db.IssuesTable(), QStringLiteral("_issue"), {});
    DATA4* handle = m_db.OpenTable(m_db.IssuesTable());
    // The delete uses the caller's handle and leaves it open, so the single open table is that
    // handle.
    ASSERT_TRUE(m_db.DeleteRecord(id, m_db.IssuesTable(), handle));
    EXPECT_EQ(m_db.CBEngine()->openCount(), 1u);
    d4close(handle);
    EXPECT_EQ(m_db.GetRecCount(m_db.IssuesTable(), QStringLiteral("rowid")), 0);
}

TEST_F(DeleteRecordTest, RowLockedElsewhereRefusesSaveAndDelete)
{
    const QString path = m_db.IssuesTable();
    saveNew(path, QStringLiteral("_issue"), {});
    const int id = saveNew(path, QStringLiteral("_issue"), {{QStringLiteral("shortdesc"), QStringLiteral("old")}});
    // The first save took identifier 1000, so record 2 is the row with id 1001, which the refused
    // delete message names.
    LockHolder other(path, 2);
    ASSERT_TRUE(other.holding());

    RecColl coll = newColl(path, QStringLiteral("_issue"), id);
    coll.set(QStringLiteral("shortdesc"), QStringLiteral("new"));
    EXPECT_FALSE(m_db.SaveRecord(coll, true));
    EXPECT_EQ(attempts(), -1);
    EXPECT_FALSE(m_db.DeleteRecord(id, path));
    EXPECT_EQ(attempts(), -1);
    EXPECT_EQ(
        shownTexts(),
        (QStringList{QStringLiteral("RECORD LOCKED: Unable to update record!"),
                     QStringLiteral("RECORD LOCKED: Unable to Delete from ") + path + QStringLiteral("(id=1001) !")}));
    EXPECT_EQ(read(path, id, QStringLiteral("_issue")).text(QStringLiteral("shortdesc")), QStringLiteral("old"));
    // After both refusals no table is left open, and the stored text is still "old".
    EXPECT_EQ(m_db.CBEngine()->openCount(), 0u);
}

TEST_F(DeleteRecordTest, DeleteAllRemovesEveryActionOfAnIssue)
{
    const QString path = m_db.IssuesActionsTable();
    for (const char* issue : {"5", "7", "7", "7", "9"})
        saveNew(path, QStringLiteral("_issueaction"), {{QStringLiteral("issueid"), QLatin1String(issue)}});
    // Three of the five actions belong to issue 7. Deleting issue 8, which has none, still
    // succeeds, so two rows remain.
    EXPECT_TRUE(m_db.DeleteAllRecords(7, path, QStringLiteral("issueid")));
    EXPECT_TRUE(m_db.DeleteAllRecords(8, path, QStringLiteral("issueid")));
    EXPECT_EQ(m_db.GetRecCount(path, QStringLiteral("issueid")), 2);
    EXPECT_EQ(attempts(), -1);
}

TEST_F(DeleteRecordTest, DeleteAllStopsOnceAtARowThatStaysLocked)
{
    const QString path = m_db.IssuesActionsTable();
    for (int i = 0; i < 3; ++i)
        saveNew(path, QStringLiteral("_issueaction"), {{QStringLiteral("issueid"), QStringLiteral("7")}});
    LockHolder other(path, 2);
    ASSERT_TRUE(other.holding());
    // With record 2 held, only one of the three rows is deleted. The run then stops with a single
    // message that names the key, not a row identifier.
    EXPECT_FALSE(m_db.DeleteAllRecords(7, path, QStringLiteral("issueid")));
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("RECORD LOCKED: Unable to Delete from ") + path + QStringLiteral("(id=7) !")});
    EXPECT_EQ(attempts(), -1);
    EXPECT_EQ(m_db.GetRecCount(path, QStringLiteral("issueid")), 2);
}

TEST_F(DeleteRecordTest, CanDeleteItemByTagOrByScan)
{
    // An empty table path leaves nothing to check, so the item counts as deletable.
    EXPECT_TRUE(m_db.CanDeleteItem(400, QString(), QStringLiteral("status")));
    saveNew(m_db.IssuesTable(), QStringLiteral("_issue"), {{QStringLiteral("status"), QStringLiteral("400")}});
    EXPECT_FALSE(m_db.CanDeleteItem(400, m_db.IssuesTable(), QStringLiteral("status")));
    EXPECT_TRUE(m_db.CanDeleteItem(401, m_db.IssuesTable(), QStringLiteral("status")));

    // bcciactions has no tag named action: a scan that skips deleted rows.
    const QString actions = m_db.IssuesActionsTable();
    const int a = saveNew(actions, QStringLiteral("_issueaction"),
                          {{QStringLiteral("action"), QStringLiteral("1010")}});
    EXPECT_FALSE(m_db.CanDeleteItem(1010, actions, QStringLiteral("action")));
    ASSERT_TRUE(m_db.DeleteRecord(a, actions));
    EXPECT_TRUE(m_db.CanDeleteItem(1010, actions, QStringLiteral("action")));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(DeleteRecordTest, FirstIdentifierWaitsForTheAppendLock)
{
    // Holding record lock 0 of the last-id table blocks the first identifier for the report table.
    // The save gives -1, shows one prompt and adds no row.
    LockHolder other(m_db.LastIDTable(), 0);
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(saveNew(m_db.ReportTable(), QStringLiteral("_rptdef"), {}), -1);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!")});
    EXPECT_EQ(m_db.GetRecCountFast(m_db.ReportTable(), QStringLiteral("rowid")), 0);
}

} // namespace
} // namespace bmtest
