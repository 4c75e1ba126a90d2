/*
 * Tests the save of a row edited in a window after another user saved the same row in the
 * meantime. SaveEditedRecord compares three states: the row as the window read it
 * (EditedRow::asRead), the collection the window saves, and the row as stored now. Fields only the
 * other user changed are kept and listed in kept. A field both users changed to different values
 * is put to the administrator as a question through the prompt service. Bob runs in a forked child
 * with his own session and a fixed clock, so his saves are real writes by another process. Each
 * test reads first, lets bob save, then saves as the administrator and checks the stored fields,
 * the _lastedit stamp, kept and the recorded prompts.
 */
#include "DataFixture.h"

#include "common/Clock.h"
#include "data/EditedRow.h"

#include <QLocale>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace bmtest {
namespace {

// Title every conflict question must carry; compared against the prompt that m_prompts recorded.
const QString kTitle = QStringLiteral("Record Changed by Another User");

// Two users on one folder: the administrator in this process, another user
// in a process of his own.
class EditedSaveTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // When the fixture skipped the test there is no session, so creating bob would fail.
        if (IsSkipped())
            return;
        // The question quotes bob's save time as a long date and a 12-hour time, so the default
        // locale is pinned to make the expected text match exactly.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Bob's user id is the row id saveNew returns; his sessions start with it, and it is what
        // lastmodby holds after one of his saves.
        m_bob = saveNew(
            m_db.UserTable(), QStringLiteral("_userinfo"),
            {{QStringLiteral("login"), QStringLiteral("bob")}, {QStringLiteral("useractive"), QStringLiteral("T")}});
        // New row ids here start at 1000, so a smaller value means the save did not produce a row.
        ASSERT_GE(m_bob, 1000);
    }
    void TearDown() override
    {
        // m_locale was default-constructed with the fixture, before SetUp changed the default, so
        // it holds the earlier default; restoring it keeps US English from leaking into later
        // tests.
        QLocale::setDefault(m_locale);
        DataTest::TearDown();
    }

    // Runs `body` in another process with a session of its own on the folder
    // as bob, at 2:07:30 PM; true when the body returned true there.
    bool asBob(const std::function<bool(clsDB&)>& body)
    {
        // Folder and user id are taken into locals before the fork so the child's body uses plain
        // values.
        const QString folder = m_folder.path();
        const qint32 bob = m_bob;
        const pid_t pid = fork();
        // In the child, clsDB::instance() is the child's own copy of the singleton, and a fresh
        // session is started on it as bob, separate from the administrator's in the parent.
        if (pid == 0) {
            clsDB& db = clsDB::instance();
            // Fixing the child's clock gives bob's save the exact moment that the expected
            // question text quotes.
            Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 7, 30)));
            // The body runs only when the session started, because && short-circuits; either
            // failure makes the exit code 1.
            const bool ok = db.startSession(folder, bob, QStringLiteral("bob")) && body(db);
            // The session is ended explicitly because _exit runs no destructors and no atexit
            // handlers.
            db.endSession();
            // _exit keeps the child from running the parent's static destructors and gtest's own
            // exit handling; the exit code is the only result passed back.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        // False when fork failed (pid -1), when the wait did not reap this child, or when the
        // child was killed by a signal; only a normal exit with 0 counts as success.
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The row as the administrator's window reads it before he edits it.
    EditedRow readForEdit(const QString& path, int id, const QString& rectype)
    {
        // Only asRead is filled; kept and conflicts stay empty for SaveEditedRecord to fill.
        EditedRow edit;
        edit.asRead = read(path, id, rectype);
        return edit;
    }

    // The collection a window saves: the row as read with `changes` made.
    static RecColl changed(const RecColl& asRead, const QList<std::pair<QString, QString>>& changes)
    {
        // Works on a copy so that edit.asRead stays the unchanged baseline that the save compares
        // against.
        RecColl coll = asRead;
        for (const auto& [field, value] : changes)
            coll.set(field, value);
        return coll;
    }

    // Re-reads the customer through the administrator's session each time, so it sees what the
    // last save of either process left.
    QString stored(int id, const char* field)
    {
        return read(m_db.CustomerTable(), id, QStringLiteral("_customer")).text(QLatin1String(field));
    }

    // A customer with known values in the four fields the tests check; returns the new row id.
    int customer()
    {
        return saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                       {{QStringLiteral("company"), QStringLiteral("Acme Tools")},
                        {QStringLiteral("workphone"), QStringLiteral("(979) 555-1000")},
                        {QStringLiteral("mobilphone"), QStringLiteral("(979) 555-7520")},
                        {QStringLiteral("city"), QStringLiteral("Bryan")}});
    }

    // Bob edits the customer as his window would: read, change, save.
    bool bobChanges(int id, const QList<std::pair<QString, QString>>& changes)
    {
        // Capturing by reference is sound because asBob waits for the child before returning.
        return asBob([&](clsDB& db) {
            RecColl coll(db.CustomerTable(), id, QStringLiteral("_customer"));
            // A failed read ends the child with 1, so bobChanges returns false.
            if (!db.ReadRecord(coll, false))
                return false;
            for (const auto& [field, value] : changes)
                coll.set(field, value);
            // The plain SaveRecord writes the whole collection without comparing, so bob's save
            // overwrites whatever the administrator's process stored.
            return db.SaveRecord(coll, false);
        });
    }

    // Holds the default locale from when the fixture was constructed, before SetUp changed it.
    QLocale m_locale;
    // Stays -1 until SetUp creates bob.
    qint32 m_bob = -1;
};

// The administrator changes the work phone while bob changes the mobile
// phone and saves first: the later save keeps bob's mobile phone.
TEST_F(EditedSaveTest, ALaterSaveKeepsWhatAnotherUserChangedInOtherFields)
{
    const int id = customer();
    EditedRow edit = readForEdit(m_db.CustomerTable(), id, QStringLiteral("_customer"));
    // Bob saves between the administrator's read and his save, so the stored row differs from
    // asRead in mobilphone only.
    ASSERT_TRUE(bobChanges(id, {{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")}}));

    RecColl coll = changed(edit.asRead, {{QStringLiteral("workphone"), QStringLiteral("(979) 555-2000")}});
    // The two users changed disjoint fields, so the save goes through without a question.
    EXPECT_EQ(m_db.SaveEditedRecord(coll, edit), clsDB::EditSave::Saved);

    EXPECT_EQ(stored(id, "mobilphone"), QStringLiteral("0171 2223334"));
    EXPECT_EQ(stored(id, "workphone"), QStringLiteral("(979) 555-2000"));
    EXPECT_EQ(stored(id, "city"), QStringLiteral("Bryan"));
    // kept names each field whose value came from the other user's save; here only bob's mobile
    // phone.
    EXPECT_EQ(edit.kept, QStringList{QStringLiteral("mobilphone")});
    EXPECT_TRUE(edit.conflicts.isEmpty());
    const RecColl stamp = read(m_db.CustomerTable(), id, QStringLiteral("_lastedit"));
    // The stamp names the last writer; the administrator's session is user 1000, and his save came
    // after bob's.
    EXPECT_EQ(stamp.value(QStringLiteral("lastmodby")).toInt(), 1000);
    // On failure, the texts of any questions shown are printed.
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Every record type that a window edits: bob changes one field, the
// administrator another; both changes are stored.
TEST_F(EditedSaveTest, EveryEditedRecordTypeKeepsBothUsersChanges)
{
    // path and rectype pick the table; initial is the first write; bobs and mine are the single
    // field each user changes.
    struct Case {
        QString path;
        QString rectype;
        QList<std::pair<QString, QString>> initial;
        std::pair<QString, QString> bobs;
        std::pair<QString, QString> mine;
    };
    auto p = [](const char* field, const char* value) {
        return std::pair<QString, QString>(QLatin1String(field), QLatin1String(value));
    };
    // In every case bob and the administrator change different fields. The customer case puts a CR
    // LF into a memo, and the report case changes the title that initial also set.
    const Case cases[] = {
        {m_db.CustomerTable(),
         QStringLiteral("_customer"),
         {p("lastname", "Ames"), p("notes", "first")},
         p("notes", "first\r\nbob was here"),
         p("custcat", "1004")},
        {m_db.Customers2PSTable(),
         QStringLiteral("_ps"),
         {p("custid", "1000"), p("dateinit", "03/01/2024")},
         p("dateterm", "03/31/2024"),
         p("shortdesc", "Backup drive")},
        {m_db.IssuesTable(),
         QStringLiteral("_issue"),
         {p("custid", "1000"), p("status", "400")},
         p("status", "401"),
         p("resolution", "Replaced the drive.")},
        {m_db.IssuesActionsTable(),
         QStringLiteral("_issueaction"),
         {p("issueid", "1000"), p("duration", "1.5")},
         p("duration", "2.25"),
         p("desc", "Called back")},
        {m_db.IssuesTemplatesTable(),
         QStringLiteral("_issuetemplate"),
         {p("shortdesc", "Drive"), p("priority", "0")},
         p("priority", "451"),
         p("desc", "Ask for the serial number.")},
        {m_db.UserTable(),
         QStringLiteral("_userinfo"),
         {p("login", "carol"), p("useractive", "T")},
         p("dept", "Sales"),
         p("lastname", "Miller")},
        {m_db.ReportTable(),
         QStringLiteral("_rptdef"),
         {p("title", "Monthly"), p("type", "C")},
         p("notes", "for the meeting"),
         p("title", "Monthly calls")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rectype.toStdString());
        // Each case writes its own new row, so the cases do not affect one another.
        const int id = saveNew(c.path, c.rectype, c.initial);
        ASSERT_GE(id, 1000);
        // Issue actions have no reader: their window reads the row itself.
        EditedRow edit;
        // The issue-action baseline is built by hand with every field blank, then issueid and a
        // duration of "1.50" are set; the duration matches the stored value with its two decimals,
        // not the "1.5" that was typed.
        if (c.rectype == QLatin1String("_issueaction")) {
            edit.asRead = RecColl(c.path, id, c.rectype);
            for (const char* field : {"issueid", "date", "action", "perfby", "desc", "duration", "notes"})
                edit.asRead.add(QLatin1String(field), QString());
            edit.asRead.set(QStringLiteral("issueid"), 1000);
            edit.asRead.set(QStringLiteral("duration"), QStringLiteral("1.50"));
        } else {
            edit.asRead = read(c.path, id, c.rectype);
        }
        // What the window saves: the row as first written, with its change.
        RecColl mine = blankRow(c.path, c.rectype, id);
        for (const auto& [field, value] : c.initial)
            mine.set(field, value);
        // Bob's copy is taken before the administrator's change, so his save writes back the
        // original value in the administrator's field.
        RecColl bobs = mine;
        bobs.set(c.bobs.first, c.bobs.second);
        mine.set(c.mine.first, c.mine.second);
        // Bob's whole-row save lands after edit.asRead was taken.
        ASSERT_TRUE(asBob([&bobs](clsDB& db) { return db.SaveRecord(bobs, false); }));

        // The administrator's value in bob's field equals the baseline, so the save has to take
        // bob's value rather than write its own.
        EXPECT_EQ(m_db.SaveEditedRecord(mine, edit), clsDB::EditSave::Saved);
        EXPECT_EQ(edit.kept, QStringList{c.bobs.first});

        // Checks the raw bytes through a separate table handle, seeking by the rowid tag, rather
        // than through read().
        DATA4* table = m_db.OpenTable(c.path);
        ASSERT_NE(table, nullptr);
        d4tagSelect(table, d4tag(table, "rowid"));
        // The seek returns 0 only on an exact key match.
        ASSERT_EQ(d4seekDouble(table, id), 0);
        auto text = [table](const QString& field) {
            FIELD4* f = d4field(table, field.toLatin1().constData());
            // Memo fields are read from their memo buffer with their memo length, the others from
            // their fixed-width bytes; trimming drops the padding.
            const char* memo = f->isMemo() ? f4memoPtr(f) : nullptr;
            return (memo ? QString::fromLatin1(memo, int(f4memoLenVB(f))) : QString::fromLatin1(f4ptr(f), f4len_v(f)))
                .trimmed();
        };
        // The raw date field holds eight digits, year first, so bob's typed month/day/year value
        // is compared in that form.
        const QString bobsValue = c.bobs.first == QLatin1String("dateterm") ? QStringLiteral("20240331")
                                                                            : c.bobs.second;
        EXPECT_EQ(text(c.bobs.first), bobsValue);
        EXPECT_EQ(text(c.mine.first), c.mine.second);
        // Closes the handle opened for this case before the next case opens another.
        d4close(table);
    }
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// A field both users changed, to different values: nothing is written until
// the administrator chooses; the question names bob, the time of his save and
// the field.
TEST_F(EditedSaveTest, AFieldBothChangedIsAskedAboutAndOnlyOverwriteWritesIt)
{
    const QString question = QStringLiteral(
        "User 'bob' saved this record on Friday, March 15, 2024 at 2:07:30 PM after you opened it for editing. "
        "You both changed:\r\n\r\n    Mobile Phone\r\n\r\n"
        "Overwrite saves your values in place of theirs; their other changes stay.\r\n"
        "Reload shows the record as it is stored now; your changes are lost.\r\n"
        "Keep Editing goes back to your changes without saving.");
    // Each answer maps to its outcome and to the phones stored afterwards: Keep Editing and Reload
    // leave bob's mobile and the original work phone, and only Overwrite writes both of the
    // administrator's values.
    const struct {
        MsgAnswer answer;
        clsDB::EditSave outcome;
        const char* mobile;
        const char* work;
    } cases[] = {
        {MsgAnswer::Cancel, clsDB::EditSave::KeepEditing, "0171 2223334", "(979) 555-1000"},
        {MsgAnswer::No, clsDB::EditSave::Reload, "0171 2223334", "(979) 555-1000"},
        {MsgAnswer::Yes, clsDB::EditSave::Saved, "0160 9998887", "(979) 555-2000"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the size check counts only this case's question.
        m_prompts.clear();
        const int id = customer();
        EditedRow edit = readForEdit(m_db.CustomerTable(), id, QStringLiteral("_customer"));
        // Bob changes mobilphone and city; the administrator changes mobilphone to another value
        // and workphone, so mobilphone alone is in conflict.
        ASSERT_TRUE(bobChanges(id,
                               {{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")},
                                {QStringLiteral("city"), QStringLiteral("College Station")}}));
        RecColl coll = changed(edit.asRead,
                               {{QStringLiteral("mobilphone"), QStringLiteral("0160 9998887")},
                                {QStringLiteral("workphone"), QStringLiteral("(979) 555-2000")}});
        // Queues the answer m_prompts gives to the next question.
        m_prompts.button(c.answer);
        EXPECT_EQ(m_db.SaveEditedRecord(coll, edit), c.outcome);

        ASSERT_EQ(m_prompts.shown().size(), 1);
        const ShownPrompt& shown = m_prompts.shown().first();
        EXPECT_EQ(shown.title, kTitle);
        EXPECT_EQ(shown.text, question);
        // A Yes/No/Cancel box with an exclamation icon whose third button, Keep Editing, is the
        // default, so a plain Enter does not overwrite.
        EXPECT_EQ(shown.style, MsgStyle::YesNoCancel + MsgStyle::Exclamation + MsgStyle::DefaultButton3);
        EXPECT_EQ(
            shown.buttons,
            (QStringList{QStringLiteral("&Overwrite"), QStringLiteral("&Reload"), QStringLiteral("&Keep Editing")}));
        EXPECT_EQ(stored(id, "mobilphone"), QLatin1String(c.mobile));
        EXPECT_EQ(stored(id, "workphone"), QLatin1String(c.work));
        // Bob's city survives every outcome, Overwrite included, because only the field in
        // conflict is taken from the administrator.
        EXPECT_EQ(stored(id, "city"), QStringLiteral("College Station"));
        const int by =
            read(m_db.CustomerTable(), id, QStringLiteral("_lastedit")).value(QStringLiteral("lastmodby")).toInt();
        // The stamp changes to the administrator only when his save wrote; otherwise it still
        // names bob.
        EXPECT_EQ(by, c.outcome == clsDB::EditSave::Saved ? 1000 : m_bob);
    }
}

// Both set the same value, or the administrator changed nothing: no
// question; a save that changes nothing writes nothing, not even its stamp.
TEST_F(EditedSaveTest, TheSameValueIsNoConflictAndNoChangeWritesNothing)
{
    const int id = customer();
    EditedRow edit = readForEdit(m_db.CustomerTable(), id, QStringLiteral("_customer"));
    ASSERT_TRUE(bobChanges(id, {{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")}}));
    // Bob and the administrator set the same mobile phone, which is no conflict.
    RecColl same = changed(edit.asRead, {{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")}});
    EXPECT_EQ(m_db.SaveEditedRecord(same, edit), clsDB::EditSave::Saved);
    // The administrator's row still differs from what he read, so it is written and the stamp
    // becomes his.
    EXPECT_EQ(read(m_db.CustomerTable(), id, QStringLiteral("_lastedit")).value(QStringLiteral("lastmodby")).toInt(),
              1000);

    // A fresh baseline that already holds bob's mobile phone.
    edit = readForEdit(m_db.CustomerTable(), id, QStringLiteral("_customer"));
    ASSERT_TRUE(bobChanges(id, {{QStringLiteral("city"), QStringLiteral("Waco")}}));
    // Saving exactly what was read is no change from the administrator.
    RecColl unchanged = edit.asRead;
    EXPECT_EQ(m_db.SaveEditedRecord(unchanged, edit), clsDB::EditSave::Saved);
    EXPECT_EQ(stored(id, "city"), QStringLiteral("Waco"));
    // The stamp still names bob, which shows the unchanged save wrote nothing at all.
    EXPECT_EQ(read(m_db.CustomerTable(), id, QStringLiteral("_lastedit")).value(QStringLiteral("lastmodby")).toInt(),
              m_bob);
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Numbers compare by their value and a blank number as 0: a duration that
// the window holds in another form than the file ("1.5" for 1.50, "" for 0)
// is no change of the administrator's, so bob's new duration is kept and
// nothing is asked.
TEST_F(EditedSaveTest, NumbersCompareByValueAndABlankAsZero)
{
    // first is the duration written at creation, asRead is the text the window holds as its
    // baseline, and saved is the text the window saves.
    const struct {
        const char* first; // stored as 1.50 or 0.00
        const char* asRead;
        const char* saved;
    } cases[] = {
        {"1.5", "1.5", "1.5"},
        {"0", "", "0"},
        {"0", "0", "0"},
    };
    for (const auto& c : cases) {
        // Names the case in any failure from this iteration.
        SCOPED_TRACE(std::string("read as \"") + c.asRead + "\", saved as \"" + c.saved + '"');
        m_prompts.clear();
        const QString path = m_db.IssuesActionsTable();
        const QString rectype = QStringLiteral("_issueaction");
        const int id = saveNew(path, rectype,
                               {{QStringLiteral("issueid"), QStringLiteral("1000")},
                                {QStringLiteral("duration"), QLatin1String(c.first)}});
        ASSERT_GE(id, 1000);
        // Issue actions have no reader: their window reads the row itself.
        EditedRow edit;
        edit.asRead = RecColl(path, id, rectype);
        // Duration is left out here and added below with the case's baseline text.
        for (const char* field : {"issueid", "date", "action", "perfby", "desc", "notes"})
            edit.asRead.add(QLatin1String(field), QString());
        edit.asRead.set(QStringLiteral("issueid"), 1000);
        edit.asRead.add(QStringLiteral("duration"), QLatin1String(c.asRead));
        // Bob's row carries a new duration, 2.25, so the only conflict possible is in duration.
        RecColl bobs = blankRow(path, rectype, id);
        bobs.set(QStringLiteral("issueid"), QStringLiteral("1000"));
        bobs.set(QStringLiteral("duration"), QStringLiteral("2.25"));
        ASSERT_TRUE(asBob([&bobs](clsDB& db) { return db.SaveRecord(bobs, false); }));

        RecColl mine = blankRow(path, rectype, id);
        mine.set(QStringLiteral("issueid"), QStringLiteral("1000"));
        mine.set(QStringLiteral("duration"), QLatin1String(c.saved));
        mine.set(QStringLiteral("desc"), QStringLiteral("Called back"));
        // Case "0","","0": the blank baseline counts as 0, the same as the 0 saved, so the
        // administrator did not change the duration, and bob's 2.25 is kept without a question.
        EXPECT_EQ(m_db.SaveEditedRecord(mine, edit), clsDB::EditSave::Saved);
        EXPECT_EQ(edit.kept, QStringList{QStringLiteral("duration")});
        EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
        DATA4* table = m_db.OpenTable(path);
        ASSERT_NE(table, nullptr);
        d4tagSelect(table, d4tag(table, "rowid"));
        ASSERT_EQ(d4seekDouble(table, id), 0);
        auto text = [table](const char* field) {
            FIELD4* f = d4field(table, field);
            return QString::fromLatin1(f4ptr(f), f4len_v(f)).trimmed();
        };
        // Bob's duration and the administrator's description both survive.
        EXPECT_EQ(text("duration"), QStringLiteral("2.25"));
        EXPECT_EQ(text("desc"), QStringLiteral("Called back"));
        d4close(table);
    }
}

// Neither the under-edit mark nor a password change is a change of the
// row's content: a save after them writes the row as before, and a user's
// save never writes his password.
TEST_F(EditedSaveTest, MarksAndPasswordChangesDoNotCountAsChanges)
{
    const int id = customer();
    EditedRow edit = readForEdit(m_db.CustomerTable(), id, QStringLiteral("_customer"));
    // Bob's session sets the under-edit mark on the customer row, which writes to it after the
    // administrator's read.
    ASSERT_TRUE(asBob(
        [id](clsDB& db) { return db.SetEditInfo(db.CustomerTable(), QStringLiteral("bcccust.dbf"), id, false); }));
    RecColl coll = changed(edit.asRead, {{QStringLiteral("city"), QStringLiteral("Austin")}});
    EXPECT_EQ(m_db.SaveEditedRecord(coll, edit), clsDB::EditSave::Saved);
    // The mark is not counted as a change by bob, so there is nothing to keep from him.
    EXPECT_TRUE(edit.kept.isEmpty());
    EXPECT_EQ(stored(id, "city"), QStringLiteral("Austin"));

    EditedRow user = readForEdit(m_db.UserTable(), m_bob, QStringLiteral("_userinfo"));
    // Bob changes his own password after the administrator read his user row.
    ASSERT_TRUE(asBob([this](clsDB& db) { return db.SetPassword(m_bob, QStringLiteral("secret")); }));
    RecColl bob = changed(user.asRead, {{QStringLiteral("dept"), QStringLiteral("Support")}});
    EXPECT_EQ(m_db.SaveEditedRecord(bob, user), clsDB::EditSave::Saved);
    // The password change is not listed as kept either.
    EXPECT_TRUE(user.kept.isEmpty());
    const RecColl stored = read(m_db.UserTable(), m_bob, QStringLiteral("_userinfo"));
    EXPECT_EQ(stored.text(QStringLiteral("dept")), QStringLiteral("Support"));
    // The stored password is still the value SetPassword wrote; the administrator's save did not
    // put back the one in his baseline.
    EXPECT_EQ(stored.text(QStringLiteral("password")), QStringLiteral("736563726574")); // "secret"
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Overwrite covers the value the question showed, not one saved after it:
// a save in between is asked about again, naming what is stored then.
class AnswerAfterAnotherSave final : public PromptService {
public:
    // Installs itself as the prompt service for its lifetime and remembers the service it
    // replaced.
    explicit AnswerAfterAnotherSave(std::function<void()> between) : m_between(std::move(between))
    {
        m_previous = setPrompts(this);
    }
    // Restores the earlier service, so the replacement ends with the object's scope.
    ~AnswerAfterAnotherSave() override { setPrompts(m_previous); }

    // Records each question. The first one runs m_between, another save made while the question is
    // open, and answers Yes (Overwrite); any later question is answered Cancel (Keep Editing).
    MsgAnswer messageBox(const MsgBoxRequest& request) override
    {
        texts.append(request.text);
        if (texts.size() > 1)
            return MsgAnswer::Cancel;
        m_between();
        return MsgAnswer::Yes;
    }
    // The save under test asks only message boxes; the other prompts return empty or false.
    void messageWindow(const QString&, int, int) override {}
    std::optional<QString> inputBox(const QString&, const QString&, const QString&, int) override { return {}; }
    std::optional<QString> fileDialog(const FileDialogRequest&) override { return {}; }
    QString folderDialog(const QString&, const QString&, bool, FolderUse) override { return {}; }
    bool printerDialog(QPrinter*, const QString&) override { return false; }
    std::optional<PrinterChoice> printerSelection(const QString&) override { return {}; }
    bool execDialog(QObject*) override { return false; }
    void mailHandOff(const MailMessage&, bool, MailDone) override {}
    void setWaitCursor(bool) override {}

    // Every question text in the order asked; the test checks its size.
    QStringList texts;

private:
    // Work done between showing the first question and answering it.
    std::function<void()> m_between;
    // Service that was active before this one; the destructor puts it back.
    PromptService* m_previous = nullptr;
};

TEST_F(EditedSaveTest, OverwriteNeverCoversASaveMadeWhileTheQuestionWasOpen)
{
    const int id = customer();
    EditedRow edit = readForEdit(m_db.CustomerTable(), id, QStringLiteral("_customer"));
    // Bob's first save sets up the conflict on mobilphone.
    ASSERT_TRUE(bobChanges(id, {{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")}}));
    bool bobSavedAgain = false;
    // Declared before the save so that it answers the save's questions; the lambda's second save
    // by bob changes mobilphone once more.
    AnswerAfterAnotherSave prompts([&] {
        bobSavedAgain = bobChanges(id, {{QStringLiteral("mobilphone"), QStringLiteral("0171 5556667")}});
    });
    RecColl coll = changed(edit.asRead, {{QStringLiteral("mobilphone"), QStringLiteral("0160 9998887")}});
    // Yes to the first question does not overwrite, because the stored value is no longer the one
    // that question showed; a second question follows, and its Cancel gives KeepEditing.
    EXPECT_EQ(m_db.SaveEditedRecord(coll, edit), clsDB::EditSave::KeepEditing);
    EXPECT_TRUE(bobSavedAgain);
    EXPECT_EQ(prompts.texts.size(), 2);
    // Bob's second value stays stored.
    EXPECT_EQ(stored(id, "mobilphone"), QStringLiteral("0171 5556667"));
}

// Two programs edit one customer over and over, each its own field: each
// finds its last save still stored when it reads the row again, which holds
// only when the comparison and the write happen under the one record lock.
TEST_F(EditedSaveTest, TwoProgramsEditingDifferentFieldsLoseNoSave)
{
    // Number of rounds each child runs; each round stores its number in that child's field.
    constexpr int kSaves = 150;
    const int id = customer();
    const QString folder = m_folder.path();
    // The children start sessions of their own on the folder, and the parent restarts its session
    // only after both exit.
    m_db.endSession(); // each program has its own
    // Parent side returns the child's pid; the child never returns, it leaves through _exit.
    auto program = [&](qint32 user, const char* field) {
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        clsDB& db = clsDB::instance();
        int lost = 0;
        // Exit code 100 for a session that failed keeps it apart from lost counts, which are
        // capped at 99.
        if (!db.startSession(folder, user, QStringLiteral("writer")))
            _exit(100);
        for (int i = 1; i <= kSaves; ++i) {
            bool saved = false;
            // Up to 20 attempts per round; a failed read or a result other than Saved starts over
            // with a fresh read.
            for (int attempt = 0; attempt < 20 && !saved; ++attempt) {
                EditedRow edit;
                edit.asRead = RecColl(db.CustomerTable(), id, QStringLiteral("_customer"));
                if (!db.ReadRecord(edit.asRead, true))
                    continue;
                // The other program's save never took back this one's last.
                if (i > 1 && attempt == 0 && edit.asRead.text(QLatin1String(field)) != QString::number(i - 1))
                    ++lost;
                RecColl coll = edit.asRead;
                coll.set(QLatin1String(field), QString::number(i));
                // The two children change different fields, so a Saved result needs no question.
                saved = db.SaveEditedRecord(coll, edit) == clsDB::EditSave::Saved;
            }
            // A round where all 20 attempts failed counts as one lost save.
            lost += saved ? 0 : 1;
        }
        db.endSession();
        // Capped so that the exit code stays within 0 to 99, apart from the 100 used for a failed
        // session.
        _exit(lost > 99 ? 99 : lost);
    };
    // User 1000 writes workphone and bob writes homephone, so each field has exactly one writer.
    const pid_t first = program(1000, "workphone");
    const pid_t second = program(m_bob, "homephone");
    for (pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves lost or failed in one program";
    }
    ASSERT_TRUE(m_db.startSession(folder, 1000, QStringLiteral("admin")));
    // Both fields end at the last round's number only if no save of either child was lost.
    EXPECT_EQ(stored(id, "workphone"), QString::number(kSaves));
    EXPECT_EQ(stored(id, "homephone"), QString::number(kSaves));
}

} // namespace
} // namespace bmtest
