/*
 * Tests ReadRecord and the row counting and lookup functions of the DataTest fixture's database. A
 * RecColl built from a table, a row id and a record type holds four entries before it is read.
 * ReadRecord appends the fields for that type, so count() shows whether anything was read and
 * what. saveNew from the fixture adds rows and returns their id; in these tests a table's first
 * row gets 1000. RecordExists searches by a tag and returns a row id or -1, while
 * RecordExistsNoTag gives only true or false.
 */
#include "DataFixture.h"

#include "data/Schema.h"

namespace bmtest {
namespace {

class ReadRecordTest : public DataTest {};

TEST_F(ReadRecordTest, MissingRowIsReportedUnlessQuiet)
{
    // Row ids 4711, 0 and -1 are all absent. Each fails the same way, shows the message only when
    // quiet is false, and leaves the collection at its four entries.
    for (int rowid : {4711, 0, -1}) {
        for (bool quiet : {false, true}) {
            m_prompts.clear();
            RecColl coll(m_db.CustomerTable(), rowid, QStringLiteral("_customer"));
            EXPECT_FALSE(m_db.ReadRecord(coll, quiet));
            EXPECT_EQ(coll.count(), 4);
            const QStringList expected = quiet
                ? QStringList()
                : QStringList{QStringLiteral("Unable to read row_id %1 from table ").arg(rowid) + m_db.CustomerTable()};
            EXPECT_EQ(shownTexts(), expected);
        }
    }
}

TEST_F(ReadRecordTest, CustomerReadsNumbersAndTrimmedTextsInOrder)
{
    const int id = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                           {{QStringLiteral("lastname"), QStringLiteral("  Ames ")},
                            {QStringLiteral("custcat"), QStringLiteral("1004")},
                            {QStringLiteral("notes"), QStringLiteral(" one\r\ntwo ")}});
    RecColl coll(m_db.CustomerTable(), id, QStringLiteral("_customer"));
    ASSERT_TRUE(m_db.ReadRecord(coll, false));
    // Four entries from the constructor plus the customer reader's 23 fields, in the reader's
    // order, with notes at 21 and contacts last among them.
    ASSERT_EQ(coll.count(), 4 + 23);
    const QStringList keys = coll.keys().mid(4);
    EXPECT_EQ(keys.last(), QStringLiteral("contacts"));
    EXPECT_EQ(keys.at(21), QStringLiteral("notes"));
    // custcat is read as an int; state, never set, reads as 0.
    EXPECT_EQ(coll.value(QStringLiteral("custcat")).typeId(), QMetaType::Int);
    EXPECT_EQ(coll.value(QStringLiteral("custcat")), 1004);
    EXPECT_EQ(coll.value(QStringLiteral("state")), 0);
    // Texts are trimmed at both ends only; the CRLF inside the notes is kept.
    EXPECT_EQ(coll.text(QStringLiteral("lastname")), QStringLiteral("Ames"));
    EXPECT_EQ(coll.text(QStringLiteral("notes")), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(coll.text(QStringLiteral("contacts")), QString());
}

TEST_F(ReadRecordTest, TypesWithoutReaderFindTheRowButAddNothing)
{
    const int id = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"), {});
    // Record types match with case: "_Customer" finds no reader, like the other three. ReadRecord
    // returns false without a prompt and adds nothing, even though the row exists.
    for (const QString& rectype : {QStringLiteral("_Customer"), QStringLiteral("_newcustomer"),
                                   QStringLiteral("_setpwd"), QStringLiteral("_issueaction")}) {
        RecColl coll(m_db.CustomerTable(), id, rectype);
        EXPECT_FALSE(m_db.ReadRecord(coll, false)) << rectype.toStdString();
        EXPECT_EQ(coll.count(), 4);
    }
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(ReadRecordTest, SecondReadIntoTheSameCollectionFailsAndKeepsTheFirst)
{
    const int id = saveNew(m_db.ReportTable(), QStringLiteral("_rptdef"),
                           {{QStringLiteral("title"), QStringLiteral("Monthly")}});
    RecColl coll(m_db.ReportTable(), id, QStringLiteral("_rptdef"));
    ASSERT_TRUE(m_db.ReadRecord(coll, false));
    // A collection already read is refused with an Error prompt whose text ends in the function's
    // name. Its eight entries, four plus the report's four fields, stay as first read.
    EXPECT_FALSE(m_db.ReadRecord(coll, false));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(m_prompts.last().text.endsWith(QStringLiteral("clsDB_ReadRecord")));
    EXPECT_EQ(coll.count(), 8);
    EXPECT_EQ(coll.text(QStringLiteral("title")), QStringLiteral("Monthly"));
}

TEST_F(ReadRecordTest, CountsAndExistence)
{
    const QString path = m_db.IssuesTable();
    EXPECT_EQ(m_db.GetRecCount(path, QStringLiteral("rowid")), 0);
    for (int i = 0; i < 3; ++i)
        saveNew(path, QStringLiteral("_issue"), {{QStringLiteral("status"), QStringLiteral("400")}});
    EXPECT_EQ(m_db.GetRecCount(path, QStringLiteral("rowid")), 3);
    // RecordExists finds the row by the given tag and returns its rowid: 1001 by rowid, -1 for
    // 1005, and by status 1000, the first row with status 400.
    EXPECT_EQ(m_db.RecordExists(2, 1001, path, QStringLiteral("rowid"), QStringLiteral("rowid")), 1001);
    EXPECT_EQ(m_db.RecordExists(2, 1005, path, QStringLiteral("rowid"), QStringLiteral("rowid")), -1);
    EXPECT_EQ(m_db.RecordExists(2, 400, path, QStringLiteral("status"), QStringLiteral("rowid")), 1000);
    EXPECT_TRUE(m_db.RecordExistsNoTag(2, 400, QStringLiteral("status"), path));
    EXPECT_FALSE(m_db.RecordExistsNoTag(2, 401, QStringLiteral("status"), path));
    EXPECT_EQ(m_db.IssuesOutstanding(), 1);
    // A table file that doesn't exist counts as -1.
    EXPECT_EQ(m_db.GetRecCount(m_folder.file(QStringLiteral("none.dbf")), QStringLiteral("rowid")), -1);
}

TEST_F(ReadRecordTest, DeletedRowIsGoneFromTagsButStillCountedFast)
{
    const QString path = m_db.IssuesTable();
    const int keep = saveNew(path, QStringLiteral("_issue"), {{QStringLiteral("status"), QStringLiteral("401")}});
    const int gone = saveNew(path, QStringLiteral("_issue"), {{QStringLiteral("status"), QStringLiteral("400")}});
    // The deleted row can't be read, and both searches skip it. GetRecCount leaves it out while
    // GetRecCountFast still counts it, giving 1 against 2.
    ASSERT_TRUE(m_db.DeleteRecord(gone, path));
    EXPECT_TRUE(read(path, gone, QStringLiteral("_issue")).isEmpty());
    // 18 is the four constructor entries plus the issue reader's fields.
    EXPECT_EQ(read(path, keep, QStringLiteral("_issue")).count(), 18);
    EXPECT_EQ(m_db.RecordExists(2, gone, path, QStringLiteral("rowid"), QStringLiteral("rowid")), -1);
    EXPECT_FALSE(m_db.RecordExistsNoTag(2, 400, QStringLiteral("status"), path));
    EXPECT_EQ(m_db.GetRecCount(path, QStringLiteral("rowid")), 1);
    EXPECT_EQ(m_db.GetRecCountFast(path, QStringLiteral("rowid")), 2);
}

TEST_F(ReadRecordTest, CallersHandleStaysOpenAndUnchanged)
{
    const QString path = m_db.IssuesTable();
    const int id = saveNew(path, QStringLiteral("_issue"), {});
    DATA4* handle = m_db.OpenTable(path);
    ASSERT_NE(handle, nullptr);
    // Given the caller's handle, RecordExists uses it instead of opening the table. The handle
    // stays open on the found row, the first record, and the engine still counts one open table.
    EXPECT_EQ(m_db.RecordExists(2, id, path, QStringLiteral("rowid"), QStringLiteral("rowid"), handle), id);
    EXPECT_EQ(d4recNo(handle), 1); // still open, on the row found
    EXPECT_TRUE(m_db.RecordExistsNoTag(2, id, QStringLiteral("rowid"), path, handle));
    EXPECT_EQ(m_db.CBEngine()->openCount(), 1u);
    d4close(handle);
    // Without a handle, the call opens the table itself and closes it again, leaving no table
    // open.
    EXPECT_EQ(m_db.RecordExists(2, id, path, QStringLiteral("rowid"), QStringLiteral("rowid")), id);
    EXPECT_EQ(m_db.CBEngine()->openCount(), 0u);
}

} // namespace
} // namespace bmtest
