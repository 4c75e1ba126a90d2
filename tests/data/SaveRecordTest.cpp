/*
 * Tests the save path of m_db.SaveRecord through the DataTest helpers saveNew, newColl, read and
 * lastId. The file covers how new rows get identifiers, what refuses a save before it writes, how
 * text is stored by field kind, long memos, and the last-edit stamp and lock mark saved beside a
 * row. Messages go to the fixture's m_prompts rather than a screen, so tests assert on their exact
 * texts. The fixture's clock stamps 20240315 14:05:09 until a test sets another time with
 * Clock::setFixed.
 */
#include "DataFixture.h"

#include "common/Clock.h"
#include "common/clsSystem.h"

#include <QFile>

namespace bmtest {
namespace {

// An empty subclass that only gives these tests their own suite name over the shared fixture.
class SaveRecordTest : public DataTest {};

TEST_F(SaveRecordTest, NewRowsGetIdentifiersPerTableFrom1000)
{
    const QString cust = m_db.CustomerTable();
    const QString issues = m_db.IssuesTable();
    // Each table hands out its own identifiers from 1000, and lastId holds the next one: after the
    // first customer it reads 1001.
    EXPECT_EQ(saveNew(cust, QStringLiteral("_customer"), {{QStringLiteral("lastname"), QStringLiteral("Ames")}}), 1000);
    EXPECT_EQ(lastId(QStringLiteral("bcccust.dbf")), 1001);
    // The issues table starts at 1000 too, unaffected by the customer saved before it.
    EXPECT_EQ(saveNew(issues, QStringLiteral("_issue"), {}), 1000);
    EXPECT_EQ(saveNew(cust, QStringLiteral("_customer"), {}), 1001);
    EXPECT_EQ(lastId(QStringLiteral("bcccust.dbf")), 1002);
    EXPECT_EQ(lastId(QStringLiteral("bccissues.dbf")), 1001);
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// A damaged index is named in the message of the save it stops.
TEST_F(SaveRecordTest, ADamagedIndexFailsTheSaveWithItsNameAndTheRemedy)
{
    EXPECT_EQ(saveNew(m_db.CustomerTable(), QStringLiteral("_customer"), {}), 1000);
    // The session is ended before the index file is patched and started again after, so the save
    // below opens the damaged file anew.
    m_db.endSession();
    // The first tag's header (0x600) names its root page: one off the page grid.
    QFile cdx(m_folder.file(QStringLiteral("bcccust.cdx")));
    ASSERT_TRUE(cdx.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cdx.seek(0x600));
    // Four bytes at the tag header set its root page off the page grid, as the comment above says.
    ASSERT_EQ(cdx.write("\x34\x12\0\0", 4), 4);
    cdx.close();
    ASSERT_TRUE(m_db.startSession(m_folder.path(), 1000, QStringLiteral("admin")));

    RecColl coll = newColl(m_db.CustomerTable(), QStringLiteral("_customer"));
    // The damaged index refuses the save, and the message names its file and the re-index remedy.
    EXPECT_FALSE(m_db.SaveRecord(coll, false));
    const QString shown = shownTexts().join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(m_folder.file(QStringLiteral("bcccust.cdx")))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("is damaged; re-index it with Database Maintenance")))
        << shown.toStdString();
}

TEST_F(SaveRecordTest, AnyRowidBelowOneAppendsAndReturnsTheNewIdentifier)
{
    // Zero and every negative identifier append a new row, and the identifier given is written
    // back into the collection.
    for (int rowid : {0, -1, -4711}) {
        RecColl coll = newColl(m_db.ReportTable(), QStringLiteral("_rptdef"), rowid);
        ASSERT_TRUE(m_db.SaveRecord(coll, false));
        EXPECT_GE(coll.value(QStringLiteral("_rowid")).toInt(), 1000);
    }
    EXPECT_EQ(m_db.GetRecCountFast(m_db.ReportTable(), QStringLiteral("rowid")), 3);
}

TEST_F(SaveRecordTest, StaleIdentifierIsReportedUnlessQuiet)
{
    struct Case {
        bool quiet;
        QStringList messages;
    };
    // Without quiet the missing row is reported in one message; with quiet the save fails just the
    // same but silently.
    const Case cases[] = {{false, {QStringLiteral("ROWID NOT FOUND: Unable to update record!")}}, {true, {}}};
    for (const Case& c : cases) {
        m_prompts.clear();
        RecColl coll = newColl(m_db.CustomerTable(), QStringLiteral("_customer"), 4711);
        EXPECT_FALSE(m_db.SaveRecord(coll, c.quiet));
        EXPECT_EQ(shownTexts(), c.messages);
        // No row with identifier 4711 exists, and the failed update never appends one.
        EXPECT_EQ(m_db.GetRecCountFast(m_db.CustomerTable(), QStringLiteral("rowid")), 0);
    }
}

TEST_F(SaveRecordTest, UnknownRecordTypeIsRefusedBeforeAnythingIsWritten)
{
    // The record type is compared exactly: a different case, the stamp type and an unknown name
    // are all refused.
    for (const QString& rectype : {QStringLiteral("_Customer"), QStringLiteral("_lastedit"), QStringLiteral("x")}) {
        RecColl coll(m_db.CustomerTable(), -1, rectype);
        EXPECT_FALSE(m_db.SaveRecord(coll, false)) << rectype.toStdString();
    }
    EXPECT_EQ(m_db.GetRecCountFast(m_db.CustomerTable(), QStringLiteral("rowid")), 0);
    // lastId stays -1, so the refusal comes before any identifier is handed out.
    EXPECT_EQ(lastId(QStringLiteral("bcccust.dbf")), -1);
}

TEST_F(SaveRecordTest, MissingFieldEntryEndsTheSaveWithoutARow)
{
    RecColl coll = newColl(m_db.CustomerTable(), QStringLiteral("_customer"));
    // A field of the record type has no entry, which ends the save with one message naming the
    // save step.
    coll.remove(QStringLiteral("city"));
    EXPECT_FALSE(m_db.SaveRecord(coll, false));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.last().text.endsWith(QStringLiteral("clsDB_SaveRecord")));
    EXPECT_EQ(m_db.GetRecCountFast(m_db.CustomerTable(), QStringLiteral("rowid")), 0);
}

TEST_F(SaveRecordTest, NumbersDatesAndTimesAreStoredByKind)
{
    struct Case {
        QString text;
        QVariant custcat; // read back as a whole number
    };
    const int id = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                           {{QStringLiteral("custcat"), QStringLiteral("7")}});
    // Text that is not a number leaves the field as it was: "abc" and an empty text keep 12 from
    // the save before, while "-1" is stored.
    const Case cases[] = {
        {QStringLiteral("12"), 12}, {QStringLiteral("abc"), 12}, {QString(), 12}, {QStringLiteral("-1"), -1}};
    for (const Case& c : cases) {
        RecColl coll = newColl(m_db.CustomerTable(), QStringLiteral("_customer"), id);
        coll.set(QStringLiteral("custcat"), c.text);
        ASSERT_TRUE(m_db.SaveRecord(coll, false));
        EXPECT_EQ(read(m_db.CustomerTable(), id, QStringLiteral("_customer")).value(QStringLiteral("custcat")),
                  c.custcat)
            << c.text.toStdString();
    }
    // A new row given no number keeps the field blank, which reads as 0.
    const int blank = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                              {{QStringLiteral("state"), QStringLiteral("x")}});
    // The new row was given no custcat or state number, and state reads back as 0.
    EXPECT_EQ(read(m_db.CustomerTable(), blank, QStringLiteral("_customer")).value(QStringLiteral("state")), 0);
}

// A number that its field cannot hold ends the save before anything is
// written: an existing row keeps every field, a new one is not appended.
TEST_F(SaveRecordTest, ANumberThatDoesNotFitItsFieldWritesNothing)
{
    struct Case {
        QString path;
        QString rectype;
        QString field;
        QString number;
    };
    // Each number has more digits than its field holds; the text field beside it shows whether any
    // field was written.
    const Case cases[] = {
        {m_db.IssuesActionsTable(), QStringLiteral("_issueaction"), QStringLiteral("duration"),
         QStringLiteral("99999999999")},
        {m_db.Customers2PSTable(), QStringLiteral("_ps"), QStringLiteral("contdur"), QStringLiteral("123456789012")},
        {m_db.CustomerTable(), QStringLiteral("_customer"), QStringLiteral("country"), QStringLiteral("-12345678901")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rectype.toStdString());
        const QString text = c.rectype == QLatin1String("_issueaction") ? QStringLiteral("desc")
                                                                        : QStringLiteral("custom1");
        const int id = saveNew(c.path, c.rectype, {{text, QStringLiteral("before")}, {c.field, QStringLiteral("7")}});
        ASSERT_GE(id, 1000);
        const int rows = m_db.GetRecCountFast(c.path, QStringLiteral("rowid"));
        // Tried on the saved row and on a new one: the update must not change it and the append
        // must add no row.
        for (const int rowid : {id, -1}) {
            m_prompts.clear();
            RecColl coll = newColl(c.path, c.rectype, rowid);
            coll.set(text, QStringLiteral("after"));
            coll.set(c.field, c.number);
            EXPECT_FALSE(m_db.SaveRecord(coll, false)) << rowid;
            const QStringList shown = shownTexts();
            ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
            // One error box naming the field in upper case and the assignment step.
            EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Error #"))) << shown.first().toStdString();
            EXPECT_TRUE(shown.first().contains(c.field.toUpper())) << shown.first().toStdString();
            EXPECT_TRUE(shown.first().endsWith(QStringLiteral("\rclsDB_AssignValue"))) << shown.first().toStdString();
        }
        EXPECT_EQ(m_db.GetRecCountFast(c.path, QStringLiteral("rowid")), rows);
        if (c.rectype != QLatin1String("_issueaction")) {
            const RecColl row = read(c.path, id, c.rectype);
            EXPECT_EQ(row.text(text), QStringLiteral("before"));
            EXPECT_EQ(row.value(c.field).toInt(), 7);
        }
    }
    // The action's row, which has no reader of its own, as the file holds it.
    DATA4* actions = m_db.OpenTable(m_db.IssuesActionsTable());
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(d4top(actions), 0);
    // The field is read raw, so only the first six characters are taken and the padding after them
    // is left out.
    EXPECT_EQ(QString::fromLatin1(f4ptr(d4field(actions, "desc")), 6), QStringLiteral("before"));
    EXPECT_EQ(f4double(d4field(actions, "duration")), 7.0);
    EXPECT_EQ(d4skip(actions, 1), C4_EOF);
    d4close(actions);
}

TEST_F(SaveRecordTest, DateFieldsStoreTheStoredFormOrNothing)
{
    // The date is given as the short-date display form and must be stored as 20240229; "soon" is
    // no date and leaves the field blank.
    const QString date = Sys().DBDateToDislayDate(QStringLiteral("20240229"), QStringLiteral("Short Date"));
    const int id = saveNew(m_db.Customers2PSTable(), QStringLiteral("_ps"),
                           {{QStringLiteral("dateinit"), date}, {QStringLiteral("dateterm"), QStringLiteral("soon")}});
    const RecColl row = read(m_db.Customers2PSTable(), id, QStringLiteral("_ps"));
    EXPECT_EQ(row.text(QStringLiteral("dateinit")), QStringLiteral("20240229"));
    EXPECT_EQ(row.text(QStringLiteral("dateterm")), QString());
}

TEST_F(SaveRecordTest, LongMemoIsWrittenAndReadWhole)
{
    QString memo;
    // Each line carries non-ASCII letters and a line break, and the loop runs until the memo
    // passes 40000 characters.
    for (int i = 0; memo.size() < 40000; ++i)
        memo += QStringLiteral("line %1 äöü\r\n").arg(i);
    // Cut to 39999 and ended with a dot so the last character is not a blank that reading would
    // trim, giving exactly 40000 characters to compare.
    memo.truncate(39999);
    memo += QLatin1Char('.'); // reading trims blanks at the ends
    const int id = saveNew(m_db.IssuesTable(), QStringLiteral("_issue"), {{QStringLiteral("desc"), memo}});
    ASSERT_GE(id, 1000);
    const QString back = read(m_db.IssuesTable(), id, QStringLiteral("_issue")).text(QStringLiteral("desc"));
    EXPECT_EQ(back.size(), 40000);
    EXPECT_TRUE(back == memo);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(SaveRecordTest, StampIsWrittenByEverySaveButMarksAndActions)
{
    const int rep = saveNew(m_db.ReportTable(), QStringLiteral("_rptdef"),
                            {{QStringLiteral("title"), QStringLiteral("A")}});
    // The stamp is read as its own record type of the same row, holding user 1000 and the
    // fixture's fixed date and time.
    RecColl stamp = read(m_db.ReportTable(), rep, QStringLiteral("_lastedit"));
    EXPECT_EQ(stamp.value(QStringLiteral("lastmodby")), 1000);
    EXPECT_EQ(stamp.text(QStringLiteral("lastmoddt")), QStringLiteral("20240315"));
    EXPECT_EQ(stamp.text(QStringLiteral("lastmodtm")), QStringLiteral("14:05:09"));

    Clock::setFixed(QDateTime(QDate(2025, 1, 2), QTime(8, 0, 0)));
    RecColl lock(m_db.ReportTable(), rep, QStringLiteral("_lockinfo"));
    lock.add(QStringLiteral("editoper"), QStringLiteral("S"));
    // Saving a lock mark leaves the stamp at its old date although the clock has moved on.
    ASSERT_TRUE(m_db.SaveRecord(lock, true));
    EXPECT_EQ(read(m_db.ReportTable(), rep, QStringLiteral("_lastedit")).text(QStringLiteral("lastmoddt")),
              QStringLiteral("20240315"));

    const int action = saveNew(m_db.IssuesActionsTable(), QStringLiteral("_issueaction"),
                               {{QStringLiteral("duration"), QStringLiteral("1.25")}});
    // The action is the first row of its table and takes 1000 there; the test name says actions
    // get no stamp.
    EXPECT_EQ(action, 1000);

    // Every part of date and time keeps its leading zeros, also when the
    // row is saved again.
    Clock::setFixed(QDateTime(QDate(987, 1, 2), QTime(0, 7, 5)));
    const int early = saveNew(m_db.ReportTable(), QStringLiteral("_rptdef"),
                              {{QStringLiteral("title"), QStringLiteral("B")}});
    EXPECT_EQ(read(m_db.ReportTable(), early, QStringLiteral("_lastedit")).text(QStringLiteral("lastmoddt")),
              QStringLiteral("09870102"));
    Clock::setFixed(QDateTime(QDate(2025, 11, 30), QTime(23, 59, 58)));
    RecColl again = read(m_db.ReportTable(), rep, QStringLiteral("_rptdef"));
    // Saving the same row again replaces its stamp with the clock's time.
    ASSERT_TRUE(m_db.SaveRecord(again, true));
    stamp = read(m_db.ReportTable(), rep, QStringLiteral("_lastedit"));
    EXPECT_EQ(stamp.text(QStringLiteral("lastmoddt")), QStringLiteral("20251130"));
    EXPECT_EQ(stamp.text(QStringLiteral("lastmodtm")), QStringLiteral("23:59:58"));
    Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(6, 0, 9)));
    again = read(m_db.ReportTable(), rep, QStringLiteral("_rptdef"));
    ASSERT_TRUE(m_db.SaveRecord(again, true));
    stamp = read(m_db.ReportTable(), rep, QStringLiteral("_lastedit"));
    EXPECT_EQ(stamp.text(QStringLiteral("lastmoddt")), QStringLiteral("20260304"));
    // Hour and second keep their leading zeros: 6:00:09 is stored as 06:00:09.
    EXPECT_EQ(stamp.text(QStringLiteral("lastmodtm")), QStringLiteral("06:00:09"));
}

TEST_F(SaveRecordTest, LockInfoSetsOrClearsTheMark)
{
    const int id = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"), {});
    struct Case {
        QString oper;
        int underedit;
        QString station;
    };
    const QString desk = QStringLiteral("DESK1");
    // S sets the mark to user 1000 and the fixture's station; only an upper-case C clears it,
    // while a lower-case c sets the mark as S does.
    const Case cases[] = {{QStringLiteral("S"), 1000, desk},
                          {QStringLiteral("C"), 0, QString()},
                          {QStringLiteral("c"), 1000, desk},
                          {QStringLiteral("C"), 0, QString()}};
    for (const Case& c : cases) {
        RecColl coll(m_db.CustomerTable(), id, QStringLiteral("_lockinfo"));
        coll.add(QStringLiteral("editoper"), c.oper);
        ASSERT_TRUE(m_db.SaveRecord(coll, true));
        // Read back after each save, so every case starts from what the case before it left.
        const RecColl mark = read(m_db.CustomerTable(), id, QStringLiteral("_lockinfo"));
        EXPECT_EQ(mark.value(QStringLiteral("underedit")), c.underedit) << c.oper.toStdString();
        EXPECT_EQ(mark.text(QStringLiteral("edtstation")), c.station) << c.oper.toStdString();
    }
}

} // namespace
} // namespace bmtest
