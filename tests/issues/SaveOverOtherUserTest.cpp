/*
 * Tests that the issue, issue template and issue action windows keep another program's save when
 * it lands between entering edit mode and saving. otherProgramSaves writes the row at a fixed
 * 11:15:42, so the stored stamp shows whose save came last; the window's own saves stamp 10:30:00.
 * Each test edits in a window, lets another program save the same row, then saves and reads the
 * stored row back fresh. It checks that both programs' values survive, and it uses m_prompts to
 * check whether a conflict question was shown.
 */
#include "IssueFixture.h"

#include "common/Clock.h"
#include "common/ui/clsSystemUI.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "issues/frmIssueAction.h"
#include "issues/frmIssueTemplate.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The issue, issue template and issue action windows while another program
// saves the same row.
class SaveOverOtherUserTest : public IssueFixture {
protected:
    // Another program saves `coll` at 11:15:42 AM.
    static void otherProgramSaves(RecColl coll)
    {
        const QDateTime now = Clock::now();
        // The time differs from the clock every window save uses, so storedTime can tell the other
        // program's save from the window's by its stamp alone.
        Clock::setFixed(QDateTime(now.date(), QTime(11, 15, 42)));
        EXPECT_TRUE(DB().SaveRecord(coll, false));
        // Restored at once so the window's later save stamps with the usual time again (10:30:00
        // in the checks below).
        Clock::setFixed(now);
    }

    // Another program reads the row, sets the field and saves it.
    static void otherProgramChanges(const QString& path, qint32 id, const QString& rectype, const QString& field,
                                    const QString& value)
    {
        RecColl coll(path, id, rectype);
        // Reading the stored row first means only `field` changes; every other column is saved
        // back with its current value.
        ASSERT_TRUE(DB().ReadRecord(coll, false));
        coll.set(field, value);
        otherProgramSaves(coll);
    }

    // Reads the row anew and returns one field as text, so each check sees what is stored, not
    // what a window holds.
    static QString stored(const QString& path, qint32 id, const QString& rectype, const char* field)
    {
        RecColl coll(path, id, rectype);
        EXPECT_TRUE(DB().ReadRecord(coll, true));
        return coll.text(QLatin1String(field));
    }

    static QString storedTime(const QString& path, qint32 id)
    {
        // The last-edit stamp is read as its own record type; only its time is returned, for
        // example "11:15:42" after otherProgramSaves.
        return stored(path, id, QStringLiteral("_lastedit"), "lastmodtm");
    }

    // An action's field as stored, trimmed.
    static QString storedAction(qint32 id, const char* field)
    {
        // Reads the actions table directly through the xbase layer by its rowid tag. An id with no
        // row yields an empty string, and the table is closed on every path before returning.
        DATA4* table = DB().OpenTable(DB().IssuesActionsTable());
        d4tagSelect(table, d4tag(table, "rowid"));
        QString value;
        if (d4seekDouble(table, id) == 0) {
            FIELD4* f = d4field(table, field);
            value = QString::fromLatin1(f4ptr(f), f4len_v(f)).trimmed();
        }
        d4close(table);
        return value;
    }

    // An action as the actions list's dialog saves one, with `desc` and
    // `duration`.
    RecColl actionRow(qint32 action, qint32 issue, const QString& desc, const QString& duration) const
    {
        // Every column of the action row is set, because the other program saves the whole row,
        // not just the changed fields.
        RecColl coll(DB().IssuesActionsTable(), action, QStringLiteral("_issueaction"));
        coll.add(QStringLiteral("issueid"), issue);
        coll.add(QStringLiteral("date"), QStringLiteral("3/10/2024"));
        coll.add(QStringLiteral("action"), m_actionKind);
        coll.add(QStringLiteral("perfby"), 1000);
        coll.add(QStringLiteral("desc"), desc);
        coll.add(QStringLiteral("duration"), duration);
        coll.add(QStringLiteral("notes"), QString());
        return coll;
    }
};

// Changed or not, the issue window's save keeps the resolution another
// program saved; unchanged, it writes nothing at all (its stamp stays the
// other program's), so every field it shows reads back as stored.
TEST_F(SaveOverOtherUserTest, TheIssueWindowKeepsAnotherProgramsSave)
{
    const QString path = DB().IssuesTable();
    // Runs once with a change in the window and once without, since an unchanged save must write
    // nothing at all.
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change);
        const qint32 issue = addStoredIssue(QStringLiteral("Noisy fan"));
        frmIssue* w = openIssue(issue, m_cust, false);
        ASSERT_NE(w, nullptr);
        // Edit mode starts before the other program saves, so the window's snapshot of the row
        // predates that save.
        w->DoEditModeBtn();
        ASSERT_TRUE(w->EM->InEditMode());
        if (change)
            w->txtShortDesc->setText(QStringLiteral("Loud fan"));
        otherProgramChanges(path, issue, QStringLiteral("_issue"), QStringLiteral("resolution"),
                            QStringLiteral("Replaced the fan."));

        // The Apply button saves and leaves edit mode, and the window stays open.
        w->cmdApply->click();
        EXPECT_FALSE(w->EM->InEditMode());
        EXPECT_EQ(stored(path, issue, QStringLiteral("_issue"), "resolution"), QStringLiteral("Replaced the fan."));
        EXPECT_EQ(stored(path, issue, QStringLiteral("_issue"), "shortdesc"),
                  change ? QStringLiteral("Loud fan") : QStringLiteral("Noisy fan"));
        // Changed: the window's own save stamps 10:30:00. Unchanged: no write happens, so the
        // stamp is still the other program's 11:15:42.
        EXPECT_EQ(storedTime(path, issue), change ? QStringLiteral("10:30:00") : QStringLiteral("11:15:42"));
        EXPECT_EQ(w->txtResolution->toPlainText(), QStringLiteral("Replaced the fan."));
        // After the save the issue's mark reads "0|" again, as it does outside edit mode.
        EXPECT_EQ(issueMark(issue), QStringLiteral("0|"));
        w->CloseWindow();
    }
    // No question appears in either pass because the two saves never touch the same field.
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SaveOverOtherUserTest, TheTemplateWindowKeepsAnotherProgramsSave)
{
    const QString path = DB().IssuesTemplatesTable();
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change);
        const qint32 id = addNamedTemplate(
            QStringLiteral("Drive"),
            {{"psid", m_hardware}, {"shortdesc", QStringLiteral("Drive fails")}, {"priority", 452}, {"status", 401}});
        // The window is found by its form tag "T<id>".
        m_main.ShowIssueTemplate(id, false);
        QWidget* found = nullptr;
        ASSERT_TRUE(SysUI().GetFormWithTag(QStringLiteral("T%1").arg(id), found));
        auto* w = dynamic_cast<frmIssueTemplate*>(found);
        ASSERT_NE(w, nullptr);
        w->DoEditModeBtn();
        ASSERT_TRUE(w->EM->InEditMode());
        if (change)
            w->txtDesc->setPlainText(QStringLiteral("Ask for the serial number."));
        otherProgramChanges(path, id, QStringLiteral("_issuetemplate"), QStringLiteral("resolution"),
                            QStringLiteral("Send a new drive."));

        w->OKButton->click();
        EXPECT_EQ(stored(path, id, QStringLiteral("_issuetemplate"), "resolution"),
                  QStringLiteral("Send a new drive."));
        EXPECT_EQ(stored(path, id, QStringLiteral("_issuetemplate"), "desc"),
                  change ? QStringLiteral("Ask for the serial number.") : QString());
        EXPECT_EQ(storedTime(path, id), change ? QStringLiteral("10:30:00") : QStringLiteral("11:15:42"));
        EXPECT_EQ(templateMark(id), QStringLiteral("0|"));
    }
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Issue actions carry no last-edit stamp: the comparison of their content
// alone finds another program's save. Its duration stays beside the
// dialog's description.
TEST_F(SaveOverOtherUserTest, TheActionDialogKeepsAnotherProgramsSave)
{
    const qint32 issue = addStoredIssue(QStringLiteral("Noisy fan"));
    const qint32 action = addAction(issue, QStringLiteral("1.5"));
    frmIssueAction dialog;
    dialog.Init(action, issue, frmIssueAction::EditMode);
    dialog.txtDesc->setPlainText(QStringLiteral("Called back twice"));
    // The other program stores duration 2.25. The dialog's later save must keep that value while
    // writing its own description, with no question.
    otherProgramSaves(actionRow(action, issue, QStringLiteral("Called back"), QStringLiteral("2.25")));

    dialog.OKButton->click();
    EXPECT_TRUE(dialog.Saved);
    EXPECT_EQ(storedAction(action, "desc"), QStringLiteral("Called back twice"));
    EXPECT_EQ(storedAction(action, "duration"), QStringLiteral("2.25"));
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Both changed the description: the question names no user or time (the
// row has no stamp); Reload shows the stored action and keeps the dialog
// open, and its next OK saves without a question.
TEST_F(SaveOverOtherUserTest, TheActionDialogReloadsOnRequest)
{
    const qint32 issue = addStoredIssue(QStringLiteral("Noisy fan"));
    const qint32 action = addAction(issue, QStringLiteral("1.5"));
    frmIssueAction dialog;
    dialog.Init(action, issue, frmIssueAction::EditMode);
    dialog.txtDesc->setPlainText(QStringLiteral("Called back twice"));
    otherProgramSaves(actionRow(action, issue, QStringLiteral("Left a message"), QStringLiteral("1.5")));

    // No is the answer that acts as Reload here: the checks below find nothing saved and the
    // stored description shown again.
    m_prompts.button(MsgAnswer::No);
    dialog.OKButton->click();
    EXPECT_FALSE(dialog.Saved);
    // Exactly one question, with the text checked below; it names only the fields both sides
    // changed.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Another user saved this record after you opened it for editing. You both changed:"
                             "\r\n\r\n    Description\r\n\r\n"
                             "Overwrite saves your values in place of theirs; their other changes stay.\r\n"
                             "Reload shows the record as it is stored now; your changes are lost.\r\n"
                             "Keep Editing goes back to your changes without saving."));
    EXPECT_EQ(dialog.txtDesc->toPlainText(), QStringLiteral("Left a message"));
    // The title still reads as editing, so the dialog stayed open after reloading.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Issue Action"));
    EXPECT_EQ(storedAction(action, "desc"), QStringLiteral("Left a message"));

    // Only the duration changes now. After the reload the dialog's snapshot matches the stored
    // row, so this OK saves without asking.
    dialog.txtDuration->setText(QStringLiteral("2"));
    dialog.OKButton->click();
    EXPECT_TRUE(dialog.Saved);
    EXPECT_EQ(storedAction(action, "desc"), QStringLiteral("Left a message"));
    // The typed "2" is stored with two decimals, as "2.00".
    EXPECT_EQ(storedAction(action, "duration"), QStringLiteral("2.00"));
    // The count is still 1, so the second OK asked nothing.
    EXPECT_EQ(m_prompts.shown().size(), 1);
}

} // namespace
