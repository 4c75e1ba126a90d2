/*
 * Tests the record window of one issue template: which ids open a window, view and edit modes, and
 * saving through Apply and OK. It also covers saves refused by a lock or a deleted row, the
 * assignee and lookup lists, the text export and email, delete confirmation, Ctrl+E, and the date
 * stamps. Windows are found by the form tag "T<id>". Closing goes through deferred deletion, so
 * tests flush posted DeferredDelete events before asking whether the form is loaded. templateMark
 * reads "1000|testbox" while the window is in edit mode and "0|" otherwise.
 */
#include "DataFixture.h"
#include "IssueFixture.h"

#include "common/mdlRegistry.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "forms/EditModeCtl.h"
#include "forms/RecordFrame.h"
#include "forms/StatisticCtl.h"
#include "issues/frmIssueTemplate.h"
#include "xbase/c4.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// The record window of one issue template.

namespace {

// The message shown both when opening and when saving a template whose row no longer exists.
const QString kRecordGone = QStringLiteral(
    "Record cannot be accessed or no longer exists. It may have been deleted by another user.");

class TemplateWindowTest : public IssueFixture {
protected:
    // Returns null when no window carries the tag; the lookup's result is ignored and `found`
    // stays nullptr.
    frmIssueTemplate* openTemplate(qint32 id, bool editMode)
    {
        m_main.ShowIssueTemplate(id, editMode);
        QWidget* found = nullptr;
        SysUI().GetFormWithTag(QStringLiteral("T%1").arg(id), found);
        return dynamic_cast<frmIssueTemplate*>(found);
    }

    // The template's row as bmtool dumps it.
    static QStringList dumped(qint32 id)
    {
        // Scans the whole dump for the row whose ROWID matches, and returns an empty list if none
        // does.
        for (const QStringList& row : dumpedRows(DB().IssuesTemplatesTable())) {
            if (field(row, QStringLiteral("ROWID")) == QString::number(id))
                return row;
        }
        return {};
    }

    void discard(frmIssueTemplate* w)
    {
        // Yes answers the discard question that Cancel asks in edit mode; flushing deferred
        // deletes makes the close take effect before the test goes on.
        m_prompts.button(MsgAnswer::Yes);
        w->CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(TemplateWindowTest, OpensOnlyForAStoredTemplateInViewModeWithItsValues)
{
    const qint32 id = addNamedTemplate(QStringLiteral("Printer jam"),
                                       {{"psid", m_hardware},
                                        {"shortdesc", QStringLiteral("Paper stuck")},
                                        {"assignedto", 1000},
                                        {"priority", 452},
                                        {"status", 401},
                                        {"custom2", QStringLiteral("Blue")},
                                        {"resolution", QStringLiteral("Open the tray.")}});
    // Ids -1 and 0 name no stored template, so neither call opens a window.
    m_main.ShowIssueTemplate(-1, true);
    m_main.ShowIssueTemplate(0, true);
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T-1")));
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T0")));

    frmIssueTemplate* w = openTemplate(id, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(HelpContext::of(w), 1335);
    // The title joins the template's name with its stamp time, for example "Printer jam" and
    // 10:30:00 AM.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Issue Template: Printer jam @10:30:00 AM"));
    ASSERT_EQ(w->TabCtl->count(), 4);
    const char* tabs[] = {"&Issue", "&Description", "&Resolution", "&Last Edi&t"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->TabCtl->tabText(i), QString::fromLatin1(tabs[i]));
    EXPECT_FALSE(w->EM->InEditMode());
    // View mode shows the edit label as "Edi&t Data", keeps fields read-only, allows Refresh and
    // disables Delete and OK.
    EXPECT_EQ(w->lblEdit->text(), QStringLiteral("Edi&t Data"));
    EXPECT_TRUE(w->txtShortDesc->isReadOnly());
    EXPECT_TRUE(w->cmdRefresh->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->OKButton->isEnabled());
    EXPECT_EQ(w->cboPS->currentText(), QStringLiteral("Hardware"));
    EXPECT_EQ(w->txtShortDesc->text(), QStringLiteral("Paper stuck"));
    EXPECT_EQ(SysUI().cboGetItemID(w->cboAssignedTo), 1000);
    EXPECT_EQ(w->cboPriority->currentText(), QStringLiteral("High"));
    EXPECT_EQ(w->cboStatus->currentText(), QStringLiteral("In Progress"));
    // With no category stored, the list shows its blank first item at index 0 rather than no
    // selection.
    EXPECT_EQ(w->cboIssueCategory->currentIndex(), 0);
    EXPECT_EQ(w->cboIssueCategory->currentText(), QString());
    EXPECT_EQ(w->txtCust2->currentText(), QStringLiteral("Blue"));
    EXPECT_EQ(w->txtResolution->toPlainText(), QStringLiteral("Open the tray."));
    EXPECT_EQ(templateMark(id), QStringLiteral("0|"));
    // Tab follows the layout: down the fields, then into the button bar.
    const QList<QWidget*> chain = {
        w->TabCtl->tabBar(), w->cboPS,          w->cmdCatPS,    w->txtShortDesc,     w->cboAssignedTo,
        w->cboPriority,      w->cmdCatPriority, w->cboStatus,   w->cmdCatStatus,     w->txtCust1,
        w->cmdCust1Cat,      w->txtCust2,       w->cmdCust2Cat, w->cboIssueCategory, w->cmdCatIssueCategory,
        w->lblEdit,          w->cmdPrint};
    // Each widget's successor among the chain must be the next one in the list; the last entry is
    // only a target.
    for (int i = 0; i + 1 < chain.size(); ++i)
        EXPECT_EQ(nextAmong(chain, chain.at(i)), chain.at(i + 1)) << chain.at(i)->objectName().toStdString();
    // Brought forward, not opened twice.
    m_main.ShowIssueTemplate(id, false);
    EXPECT_EQ(openTemplate(id, false), w);
    w->CancelButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deferred delete, no form carries the tag.
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(id)));

    // A template deleted meanwhile opens nothing.
    ASSERT_TRUE(DB().DeleteRecord(id, DB().IssuesTemplatesTable()));
    // Cleared so windowTexts lists only the message from this attempt to open.
    m_prompts.clear();
    m_main.ShowIssueTemplate(id, true);
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(id)));
    EXPECT_EQ(windowTexts(), QStringList{kRecordGone});
}

TEST_F(TemplateWindowTest, ApplyWithNothingChosenStoresBlanksAndANewStamp)
{
    const qint32 id = addNamedTemplate(QStringLiteral("Untitled 1"));
    frmIssueTemplate* w = openTemplate(id, true);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->EM->InEditMode());
    // Opening straight into edit mode switches the label to "Cancel Edi&t" and sets the mark to
    // user 1000 and "testbox".
    EXPECT_EQ(w->lblEdit->text(), QStringLiteral("Cancel Edi&t"));
    EXPECT_EQ(templateMark(id), QStringLiteral("1000|testbox"));
    EXPECT_FALSE(w->cmdRefresh->isEnabled());
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    // Nothing chosen shows as index -1 in the product/service and assignee lists.
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    EXPECT_EQ(w->cboAssignedTo->currentIndex(), -1);
    // ModifiedBy is empty until the first save writes a stamp.
    EXPECT_EQ(w->LE->ModifiedBy(), QString());

    // Apply saves, leaves edit mode and keeps the window open.
    w->cmdApply->click();
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_TRUE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(id)));
    EXPECT_EQ(w->LE->ModifiedBy(), QStringLiteral("admin"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    const QStringList row = dumped(id);
    // Each list with no choice is stored as -1 and each text as empty.
    for (const char* name : {"PSID", "ASSIGNEDTO", "PRIORITY", "STATUS", "ISSUECAT"})
        EXPECT_EQ(field(row, QString::fromLatin1(name)), QStringLiteral("-1")) << name;
    for (const char* name : {"SHORTDESC", "CUSTOM1", "CUSTOM2", "DESC", "RESOLUTION"})
        EXPECT_EQ(field(row, QString::fromLatin1(name)), QString()) << name;
    EXPECT_EQ(field(row, QStringLiteral("NAME")), QStringLiteral("Untitled 1"));
    EXPECT_EQ(field(row, QStringLiteral("LASTMODBY")), QStringLiteral("1000"));
    // The stamp date is the fixture clock's date in the stored form YYYYMMDD.
    EXPECT_EQ(field(row, QStringLiteral("LASTMODDT")), QStringLiteral("20240315"));
    EXPECT_EQ(templateMark(id), QStringLiteral("0|"));
}

TEST_F(TemplateWindowTest, OKSavesTheChosenValuesAndClosesWithoutTouchingTheName)
{
    const qint32 billing = addCategory(QStringLiteral("Billing"), 105);
    const qint32 id = addNamedTemplate(QStringLiteral("Renewal"));
    frmIssueTemplate* w = openTemplate(id, true);
    ASSERT_NE(w, nullptr);
    SysUI().cboSelectAtID(w->cboPS, m_hardware);
    SysUI().cboSelectAtID(w->cboPriority, 453);
    SysUI().cboSelectAtID(w->cboStatus, 402);
    SysUI().cboSelectAtID(w->cboIssueCategory, billing);
    SysUI().cboSelectAtID(w->cboAssignedTo, 1000);
    w->txtShortDesc->setText(QStringLiteral("Licence renewal"));
    w->txtCust1->setEditText(QStringLiteral("C one"));
    w->txtDesc->setPlainText(QStringLiteral("Line one\nLine two"));
    // OK saves and closes; the flush lets the close complete before the check.
    w->OKButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(id)));
    const QStringList row = dumped(id);
    EXPECT_EQ(field(row, QStringLiteral("PSID")), QString::number(m_hardware));
    EXPECT_EQ(field(row, QStringLiteral("PRIORITY")), QStringLiteral("453"));
    EXPECT_EQ(field(row, QStringLiteral("STATUS")), QStringLiteral("402"));
    EXPECT_EQ(field(row, QStringLiteral("ISSUECAT")), QString::number(billing));
    EXPECT_EQ(field(row, QStringLiteral("ASSIGNEDTO")), QStringLiteral("1000"));
    EXPECT_EQ(field(row, QStringLiteral("SHORTDESC")), QStringLiteral("Licence renewal"));
    EXPECT_EQ(field(row, QStringLiteral("CUSTOM1")), QStringLiteral("C one"));
    // The name is not a field of the window, so the save leaves it as added.
    EXPECT_EQ(field(row, QStringLiteral("NAME")), QStringLiteral("Renewal"));
    EXPECT_EQ(templateMark(id), QStringLiteral("0|"));

    // A new issue from it takes what was stored.
    frmIssue* issue = openIssue(-1, m_cust, true, id);
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(SysUI().cboGetItemID(issue->cboIssueCategory), billing);
    EXPECT_EQ(issue->txtDesc->toPlainText(), QStringLiteral("Line one\nLine two"));
    // Yes answers the discard question so the new issue closes unsaved.
    m_prompts.button(MsgAnswer::Yes);
    issue->CancelButton->click();
}

TEST_F(TemplateWindowTest, ARefusedSaveStaysInEditModeWithTheMark)
{
    const qint32 id = addNamedTemplate(QStringLiteral("Alpha"), {{"shortdesc", QStringLiteral("Before")}});
    frmIssueTemplate* w = openTemplate(id, true);
    ASSERT_NE(w, nullptr);
    w->txtShortDesc->setText(QStringLiteral("After"));
    // The engine's lock delay is set before another holder takes the lock, so the saves below fail
    // on it.
    code4lockDelay(DB().CBEngine(), 5);
    {
        // The lock is held only for this block; both Apply and OK are tried while it is held.
        bmtest::LockHolder other(DB().IssuesTemplatesTable(), 1);
        ASSERT_TRUE(other.holding());
        w->cmdApply->click();
        w->OKButton->click();
    }
    // Both refused saves leave the window open in edit mode with the typed text and the mark, and
    // the stored row unchanged.
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_TRUE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(id)));
    EXPECT_EQ(w->txtShortDesc->text(), QStringLiteral("After"));
    EXPECT_EQ(templateMark(id), QStringLiteral("1000|testbox"));
    EXPECT_EQ(field(dumped(id), QStringLiteral("SHORTDESC")), QStringLiteral("Before"));
    EXPECT_TRUE(boxTexts().contains(QStringLiteral("RECORD LOCKED: Unable to update record!")));

    // A row deleted meanwhile: the save says so and stays in edit mode.
    ASSERT_TRUE(DB().DeleteRecord(id, DB().IssuesTemplatesTable()));
    // Cleared so the check below sees only the message from this save.
    m_prompts.clear();
    w->cmdApply->click();
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(windowTexts(), QStringList{kRecordGone});
    discard(w);
}

TEST_F(TemplateWindowTest, AssigneeListHoldsInactiveUsersAndMissingValuesShowNoSelection)
{
    addUser(QStringLiteral("olaf"), QString(30, QLatin1Char('1')));
    const qint32 olaf = DB().GetLoginID(QStringLiteral("olaf"));
    // The user is marked inactive by writing the field directly.
    pokeField(DB().UserTable(), olaf, "useractive", QStringLiteral("F"));
    const qint32 gone = addCategory(QStringLiteral("Old category"), 105);
    const qint32 id = addNamedTemplate(QStringLiteral("Alpha"), {{"issuecat", gone}, {"psid", 4242}});
    // The template keeps pointing at the deleted category, and its psid 4242 names no
    // product/service.
    ASSERT_TRUE(DB().DeleteRecord(gone, DB().CategoryTable()));
    frmIssueTemplate* w = openTemplate(id, true);
    ASSERT_NE(w, nullptr);
    // The assignee list holds inactive users as well as active ones.
    EXPECT_GE(w->cboAssignedTo->findData(olaf), 0);
    EXPECT_GE(w->cboAssignedTo->findData(1000), 0);
    // A missing category falls back to the blank item (index 0), while a missing product/service
    // shows no selection (index -1).
    EXPECT_EQ(w->cboIssueCategory->currentIndex(), 0);
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    SysUI().cboSelectAtID(w->cboAssignedTo, olaf);
    w->cmdApply->click();
    const QStringList row = dumped(id);
    EXPECT_EQ(field(row, QStringLiteral("ASSIGNEDTO")), QString::number(olaf));
    // Missing lookups are stored back as -1, not as their old ids.
    EXPECT_EQ(field(row, QStringLiteral("ISSUECAT")), QStringLiteral("-1"));
    EXPECT_EQ(field(row, QStringLiteral("PSID")), QStringLiteral("-1"));
}

TEST_F(TemplateWindowTest, FormContentIsTheTemplateAsText)
{
    const qint32 billing = addCategory(QStringLiteral("Billing"), 105);
    const qint32 id = addNamedTemplate(QStringLiteral("Printer jam"),
                                       {{"psid", m_hardware},
                                        {"shortdesc", QStringLiteral("Paper stuck")},
                                        {"assignedto", 1000},
                                        {"priority", 452},
                                        {"status", 401},
                                        {"issuecat", billing},
                                        {"custom1", QStringLiteral("Blue")},
                                        {"desc", QStringLiteral("Line one\r\nLine two")},
                                        {"resolution", QStringLiteral("Open the tray.")}});
    frmIssueTemplate* w = openTemplate(id, true);
    ASSERT_NE(w, nullptr);
    w->cmdApply->click();
    // Each section of the text export is separated by a rule of 80 dashes.
    const QString rule(80, QLatin1Char('-'));
    const QString expected = QStringLiteral("ISSUE TEMPLATE: Printer jam\r\n\r\n"
                                            "Short Description:  Paper stuck\r\n"
                                            "Product/Service:    Hardware\r\n\r\n"
                                            "Status:             In Progress\r\n"
                                            "Priority:           High\r\n"
                                            "Assigned To::       Administrator (admin)\r\n\r\n"
                                            "Custom 1:           Blue\r\n"
                                            "Custom 2:           \r\n\r\n"
                                            "Category:           Billing\r\n\r\n")
        + rule + QStringLiteral("\r\nDescription:\r\nLine one\r\nLine two\r\n\r\n") + rule
        + QStringLiteral("\r\n\r\nResolution:\r\nOpen the tray.\r\n\r\n") + rule
        + QStringLiteral("\r\n\r\n"
                         "Last Modified By:   admin\r\n"
                         "Last Modified On:   Friday, March 15, 2024\r\n"
                         "Last Modified At:   10:30:00 AM\r\n\r\n");
    // FormContent builds the export from the saved values, with CRLF line ends and the stamp as
    // day name, month, day and year.
    EXPECT_EQ(w->FormContent(), expected);

    // Custom labels of the issue table: a long one is cut to 20 characters.
    ASSERT_TRUE(
        DB().SetParamValue(QStringLiteral("BCCISSUES.DBF_CUSTOM1"), QStringLiteral("A label of 25 characters:")));
    // Refresh rereads the labels. The 25-character label is cut to 20 ("A label of 25 charac") and
    // runs straight into the value with no padding.
    w->cmdRefresh->click();
    EXPECT_TRUE(w->FormContent().contains(QStringLiteral("\r\nA label of 25 characBlue\r\n")))
        << w->FormContent().toStdString();

    // Email hands the text on with no address; Preview shows it.
    QStringList mailed;
    // The sender is swapped for one that records its arguments, then restored right after the
    // click so later tests use the usual sender.
    auto saved = RecordFrame::mailSender();
    RecordFrame::mailSender() = [&mailed](const QString& to, const QString& subject, const QString& body) {
        mailed = {to, subject, body};
        return true;
    };
    w->cmdEmail->click();
    RecordFrame::mailSender() = saved;
    // No address, a placeholder subject and the FormContent text as the body.
    EXPECT_EQ(mailed,
              (QStringList{QString(), QStringLiteral("<<Verify Email Address and Enter Subject>>"), w->FormContent()}));
}

TEST_F(TemplateWindowTest, DeleteAsksWithTheWholeCaptionAndYesRemovesTheRow)
{
    const qint32 id = addNamedTemplate(QStringLiteral("Printer jam"));
    frmIssueTemplate* w = openTemplate(id, true);
    ASSERT_NE(w, nullptr);
    // Cancel answers the delete question and keeps the window open.
    m_prompts.button(MsgAnswer::Cancel);
    w->cmdDelete->click();
    EXPECT_TRUE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(id)));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Are you sure you want to *DELETE*  'Issue Template: Printer jam @10:30:00 AM'?"));
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("DELETE Confirmation"));
    // The third button is the default, so Enter does not delete.
    EXPECT_EQ(m_prompts.last().style, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3);

    m_prompts.button(MsgAnswer::Yes);
    w->cmdDelete->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(id)));
    // Yes removes the row and closes the window.
    EXPECT_FALSE(DB().CheckIfRecExists(DB().IssuesTemplatesTable(), QStringLiteral("bccitempl.dbf"), id, true));
}

TEST_F(TemplateWindowTest, CtrlEEntersEditModeOnlyAndTheEditLabelLeavesIt)
{
    const qint32 id = addNamedTemplate(QStringLiteral("Alpha"));
    frmIssueTemplate* w = openTemplate(id, false);
    ASSERT_NE(w, nullptr);
    // Ctrl+E from any field enters edit mode and sets the mark.
    QTest::keyClick(w->txtShortDesc, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(templateMark(id), QStringLiteral("1000|testbox"));
    // A second Ctrl+E does not leave edit mode and asks nothing.
    QTest::keyClick(w->txtShortDesc, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    // Leaving asks first: No stays, Yes goes back to view mode.
    w->txtShortDesc->setText(QStringLiteral("Typed"));
    m_prompts.button(MsgAnswer::No);
    // Clicking the edit label in edit mode asks before leaving; No keeps the changes and edit
    // mode.
    w->lblEdit->click();
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(m_prompts.last().text, QStringLiteral("Do you wish to discard your changes (if any)?"));
    m_prompts.button(MsgAnswer::Yes);
    w->lblEdit->click();
    EXPECT_FALSE(w->EM->InEditMode());
    // Yes leaves edit mode, shows the stored, empty short description and clears the mark.
    EXPECT_EQ(w->txtShortDesc->text(), QString());
    EXPECT_EQ(templateMark(id), QStringLiteral("0|"));
}

TEST_F(TemplateWindowTest, StampsGoIntoTheTextsAtTheCaret)
{
    const qint32 id = addNamedTemplate(QStringLiteral("Alpha"));
    frmIssueTemplate* w = openTemplate(id, true);
    ASSERT_NE(w, nullptr);
    w->txtDesc->setPlainText(QStringLiteral("Seen: "));
    w->txtDesc->moveCursor(QTextCursor::End);
    // The stamp is inserted at the caret, after the existing text, in the form M/D/YYYY @ time by
    // user.
    w->cmdDTStamp_Desc->click();
    EXPECT_EQ(w->txtDesc->toPlainText(), QStringLiteral("Seen: 3/15/2024 @ 10:30:00 AM by admin"));
    // The resolution was empty, so the stamp makes up its whole text.
    w->cmdDTStamp_Resolution->click();
    EXPECT_EQ(w->txtResolution->toPlainText(), QStringLiteral("3/15/2024 @ 10:30:00 AM by admin"));
    // Discarding closes the window without saving either stamp.
    discard(w);
}

} // namespace
