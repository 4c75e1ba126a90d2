/*
 * Tests the issue window: each test opens one through the fixture's openIssue, drives it by
 * clicks, key presses or direct calls, and then checks its widgets, the prompts recorded in
 * m_prompts and the rows read back from the database. Stored issues come from addStoredIssue, and
 * single fields are altered with pokeField. Answers must be queued in m_prompts or m_logins before
 * the click that asks for them. Several tests take the database folder or its files away, or hold
 * a row lock through another holder. They check that the failed Apply or Delete keeps edit mode,
 * the under-edit mark and the data, and that the next attempt succeeds.
 */
#include "DataFixture.h"
#include "IssueFixture.h"

#include "common/mdlRegistry.h"
#include "common/ui/AttachmentsCtl.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmRichEdit.h"
#include "customers/frmCustomer.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/RecordFrame.h"
#include "forms/StatisticCtl.h"
#include "issues/IssueActionsCtl.h"
#include "issues/IssueControls.h"

#include "issues/frmIssueAction.h"
#include "xbase/IndexC4.h"
#include "xbase/Table.h"
#include "xbase/c4.h"

#include <filesystem>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// The exact text the window shows when Edit finds the issue's customer row deleted;
// CustomerDeletedMeanwhile compares it whole.
const QString kNoCustomer = QStringLiteral(
    "The Customer record to which this Issue record belongs no longer exists or is inaccessible.");
// The exact text shown when a record can't be read: a template deleted before use, or a stored
// issue's row during the index failure.
const QString kRecordGone = QStringLiteral(
    "Record cannot be accessed or no longer exists. It may have been deleted by another user.");

// Shared helpers for every test below; each test runs on the IssueFixture state, with the customer
// m_cust and the product/service m_hardware.
class IssueTest : public IssueFixture {
protected:
    // The rows of the issues table as bmtool dumps them.
    QList<QStringList> dumpedIssues() { return dumpedRows(DB().IssuesTable()); }

    // A new issue filled so that it passes validation.
    frmIssue* newValidIssue()
    {
        // Row ID -1 asks for a new issue of the fixture's customer. The tests pair a true third
        // argument with a window that starts in edit mode.
        frmIssue* w = openIssue(-1, m_cust, true);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void; on failure nullptr is returned.
        EXPECT_NE(w, nullptr);
        if (w) {
            // A product/service and a non-blank short description are the two required fields that
            // the validation test names. Filling both lets a later Apply get past validation.
            SysUI().cboSelectAtID(w->cboPS, m_hardware);
            w->txtShortDesc->setText(QStringLiteral("Printer jams"));
        }
        return w;
    }

    // Leaves the window by Cancel, discarding, and lets it go.
    void discard(frmIssue* w)
    {
        // Cancel in edit mode asks whether to discard, so the Yes answer is queued first; without
        // it the question would get whatever default the prompt recorder gives.
        m_prompts.button(MsgAnswer::Yes);
        w->CancelButton->click();
        // Processes pending deleteLater requests, so a window the Cancel scheduled for deletion is
        // really gone before the test continues.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The shortcut is sent to a child widget, not the window; the tests expect it to reach the
    // window and switch it into edit mode.
    static void pressCtrlE(QWidget* w) { QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier); }

    // The database folder's path without a trailing slash.
    static QString databaseFolder()
    {
        // Trailing slashes are chopped because callers append ".away" to make a sibling folder.
        // For example, "db/" would become "db/.away", a path inside the folder rather than beside
        // it.
        QString folder = DB().DBPath();
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        return folder;
    }
};

TEST_F(IssueTest, NewIssueStartsWithTheDefaults)
{
    frmIssue* w = openIssue(-1, m_cust, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(objectTag(w), QStringLiteral("I-1"));
    EXPECT_EQ(w->lblCustomer->text(), QStringLiteral("Acme"));
    // The submit date defaults to the date the fixture runs under, the same day that appears in
    // the stamp test.
    EXPECT_EQ(w->txtDateSubmit->text(), QStringLiteral("3/15/2024"));
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPriority), 451);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboStatus), 400);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboAssignedTo), DB().LoginID());
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    EXPECT_EQ(w->cboIssueCategory->itemText(0), QString());
    EXPECT_EQ(w->lblIssueNumber->text(), QString());
    // Tabs 1 and 4 stay disabled until the issue is saved, matching the lblNewIssue hint about the
    // Actions and Attachments tabs.
    EXPECT_FALSE(w->TabCtl->isTabEnabled(1));
    EXPECT_FALSE(w->TabCtl->isTabEnabled(4));
    EXPECT_TRUE(w->lblNewIssue->isVisibleTo(w));
    EXPECT_EQ(w->lblNewIssue->text(),
              QStringLiteral("Press Apply button to save this issue and to access Actions and Attachments tabs"));
    EXPECT_FALSE(w->lblEdit->isVisibleTo(w));
    EXPECT_FALSE(w->cmdRefresh->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    // Expects a caption of the form "Issue: New @h:mm:ss AM/PM", with a one- or two-digit hour,
    // because the new window has no description to show yet.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Issue: New @\\d{1,2}:\\d\\d:\\d\\d (AM|PM)$"))
                    .match(w->windowTitle())
                    .hasMatch())
        << w->windowTitle().toStdString();

    // A new issue is already in edit mode, so Ctrl+E must leave it there without asking anything.
    pressCtrlE(w->txtShortDesc);
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    discard(w);
}

TEST_F(IssueTest, TabGoesFromTheTabsDownTheFieldsToTheButtonBar)
{
    frmIssue* w = openIssue(-1, m_cust, true);
    ASSERT_NE(w, nullptr);
    const QList<QWidget*> chain = {w->TabCtl->tabBar(),    w->cboPS,        w->cmdCatPS,        w->txtShortDesc,
                                   w->txtDateSubmit,       w->cmdCalendar0, w->txtDateResponse, w->cmdCalendar1,
                                   w->txtDateResolution,   w->cmdCalendar2, w->cboAssignedTo,   w->cboPriority,
                                   w->cmdCatPriority,      w->cboStatus,    w->cmdCatStatus,    w->cboIssueCategory,
                                   w->cmdCatIssueCategory, w->txtCust1,     w->cmdCust1Cat,     w->txtCust2,
                                   w->cmdCust2Cat,         w->lblEdit,      w->cmdPrint};
    // Checks each widget's successor within the chain. The loop stops one short of the end, so
    // cmdPrint, the last widget, has no successor expected.
    for (int i = 0; i + 1 < chain.size(); ++i)
        EXPECT_EQ(nextAmong(chain, chain.at(i)), chain.at(i + 1)) << chain.at(i)->objectName().toStdString();
    discard(w);
}

TEST_F(IssueTest, ApplyStoresTheIssueAndTheCustomerWindowListsIt)
{
    frmCustomer* customer = open(m_cust);
    ASSERT_NE(customer, nullptr);
    frmIssue* w = newValidIssue();
    w->txtShortDesc->setText(QStringLiteral("A printer that jams"));
    // Apply on a valid new issue writes the row and leaves edit mode; an empty windowTexts means
    // no message box was shown.
    w->cmdApply->click();
    EXPECT_TRUE(windowTexts().isEmpty());
    // New row IDs are expected to be 1000 or above, so the -1 of an unsaved window can't pass this
    // check.
    ASSERT_GE(w->RowID, 1000);
    const qint32 id = w->RowID;

    const QList<QStringList> rows = dumpedIssues();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(field(rows[0], QStringLiteral("ROWID")), QString::number(id));
    // 1000 is the login ID the tests run under, the same value expected for assignedto and used in
    // the under-edit mark "1000|testbox".
    EXPECT_EQ(field(rows[0], QStringLiteral("LASTMODBY")), QStringLiteral("1000"));
    // Both under-edit fields are empty after a save: Apply clears the mark it set on entering edit
    // mode.
    EXPECT_EQ(field(rows[0], QStringLiteral("UNDEREDIT")), QString());
    EXPECT_EQ(field(rows[0], QStringLiteral("EDTSTATION")), QString());
    // The date shown as 3/15/2024 is stored as yyyymmdd, giving 20240315.
    EXPECT_EQ(field(rows[0], QStringLiteral("SUBMITDT")), QStringLiteral("20240315"));

    EXPECT_EQ(objectTag(w), QStringLiteral("I%1").arg(id));
    EXPECT_EQ(w->lblIssueNumber->text(), QStringLiteral("Issue ID: %1").arg(id));
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_TRUE(w->TabCtl->isTabEnabled(1));
    EXPECT_TRUE(w->TabCtl->isTabEnabled(4));
    EXPECT_FALSE(w->lblNewIssue->isVisibleTo(w));
    EXPECT_TRUE(w->lblEdit->isVisibleTo(w));
    EXPECT_EQ(w->IACtl->IssueID(), id);
    EXPECT_EQ(w->ACtl->Folder(), DB().GetAttachmentSubDir(id, QStringLiteral("_i")));
    // The short description is cut in the caption: "A printer that jams" shows as "A printer that
    // ...", after the product/service name and before the time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Issue: Hardware - A printer that \\.\\.\\. @10:30:00 AM$"))
                    .match(w->windowTitle())
                    .hasMatch())
        << w->windowTitle().toStdString();

    ASSERT_EQ(customer->lvIssues->topLevelItemCount(), 1);
    // The customer window's issue list keys its rows "N" plus the issue ID, and the new issue ends
    // up selected there.
    EXPECT_EQ(SysUI().LvGetSelectedItemKey(customer->lvIssues), QStringLiteral("N%1").arg(id));

    RecColl coll = readIssue(id);
    EXPECT_EQ(coll.value(QStringLiteral("custid")).toInt(), m_cust);
    EXPECT_EQ(coll.value(QStringLiteral("psid")).toInt(), m_hardware);
    EXPECT_EQ(coll.value(QStringLiteral("priority")).toInt(), 451);
    EXPECT_EQ(coll.value(QStringLiteral("status")).toInt(), 400);
    // An issue category left unselected is stored as -1.
    EXPECT_EQ(coll.value(QStringLiteral("issuecat")).toInt(), -1);
    EXPECT_EQ(coll.value(QStringLiteral("assignedto")).toInt(), 1000);
}

TEST_F(IssueTest, ValidationListsEveryFaultInOneMessageAndWritesNothing)
{
    frmIssue* w = openIssue(-1, m_cust, true);
    ASSERT_NE(w, nullptr);
    // A description of only spaces counts as not entered, so trimming happens before the check.
    w->txtShortDesc->setText(QStringLiteral("   "));
    // Month 31 makes this an invalid date. The message lists every fault in field order, each
    // followed by a blank CRLF line.
    w->txtDateResponse->setText(QStringLiteral("31/31/2020"));
    w->cmdApply->click();
    EXPECT_EQ(windowTexts(),
              QStringList{QStringLiteral("Please correct the following data entry fields:\r\n\r\n"
                                         "  - PRODUCT/SERVICE must be selected.\r\n\r\n"
                                         "  - SHORT DESCRIPTION must be entered.\r\n\r\n"
                                         "  - RESPONSE DATE is not a valid date.\r\n\r\n")});
    EXPECT_TRUE(w->EM->InEditMode());
    // A failed validation writes nothing: the row ID stays -1 and the table stays empty.
    EXPECT_EQ(w->RowID, -1);
    EXPECT_TRUE(dumpedIssues().isEmpty());

    // Empty dates pass; bad submit and resolution dates are named too.
    m_prompts.clear();
    // A non-date word and a day that doesn't exist (February 30) are both rejected, while the
    // now-empty response date passes.
    w->txtDateSubmit->setText(QStringLiteral("soon"));
    w->txtDateResponse->clear();
    w->txtDateResolution->setText(QStringLiteral("2/30/2024"));
    SysUI().cboSelectAtID(w->cboPS, m_hardware);
    w->txtShortDesc->setText(QStringLiteral("x"));
    w->cmdApply->click();
    EXPECT_EQ(windowTexts(),
              QStringList{QStringLiteral("Please correct the following data entry fields:\r\n\r\n"
                                         "  - SUBMIT DATE is not a valid date.\r\n\r\n"
                                         "  - RESOLUTION DATE is not a valid date.\r\n\r\n")});
    m_prompts.clear();
    w->txtDateSubmit->clear();
    w->txtDateResolution->clear();
    w->cmdApply->click();
    EXPECT_TRUE(windowTexts().isEmpty());
    ASSERT_GE(w->RowID, 1000);
    // With the submit date cleared, the stored field is blank rather than defaulting to today.
    EXPECT_EQ(readIssue(w->RowID).text(QStringLiteral("submitdt")).trimmed(), QString());
}

TEST_F(IssueTest, TemplateFillsANewIssue)
{
    const qint32 software = addCategory(QStringLiteral("Software"), 2);
    const qint32 billing = addCategory(QStringLiteral("Billing"), 105);
    addUser(QStringLiteral("maria"), QString(30, QLatin1Char('1')));
    const qint32 maria = DB().GetLoginID(QStringLiteral("maria"));
    // A template that sets every field it can, including the two memo texts, so each can be
    // checked after loading.
    const qint32 full = addTemplate({{QStringLiteral("psid"), software},
                                     {QStringLiteral("shortdesc"), QStringLiteral("Licence renewal")},
                                     {QStringLiteral("assignedto"), maria},
                                     {QStringLiteral("priority"), 453},
                                     {QStringLiteral("status"), 402},
                                     {QStringLiteral("issuecat"), billing},
                                     {QStringLiteral("custom1"), QStringLiteral("C one")},
                                     {QStringLiteral("custom2"), QStringLiteral("C two")},
                                     {QStringLiteral("desc"), QStringLiteral("Renew the licence")},
                                     {QStringLiteral("resolution"), QStringLiteral("Renewed")}});
    // The fourth argument names a template whose values replace the defaults of the new issue.
    frmIssue* w = openIssue(-1, m_cust, true, full);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPS), software);
    EXPECT_EQ(w->txtShortDesc->text(), QStringLiteral("Licence renewal"));
    EXPECT_EQ(SysUI().cboGetItemID(w->cboAssignedTo), maria);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPriority), 453);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboStatus), 402);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboIssueCategory), billing);
    EXPECT_EQ(w->txtCust1->currentText(), QStringLiteral("C one"));
    EXPECT_EQ(w->txtCust2->currentText(), QStringLiteral("C two"));
    EXPECT_EQ(w->txtDesc->toPlainText(), QStringLiteral("Renew the licence"));
    EXPECT_EQ(w->txtResolution->toPlainText(), QStringLiteral("Renewed"));
    // The submit date is not taken from the template and stays today's date.
    EXPECT_EQ(w->txtDateSubmit->text(), QStringLiteral("3/15/2024"));
    discard(w);

    // Values that match no entry keep the defaults.
    const qint32 partial = addTemplate({{QStringLiteral("priority"), 9999}, {QStringLiteral("assignedto"), 4242}});
    w = openIssue(-1, m_cust, true, partial);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPriority), 451);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboStatus), 400);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboAssignedTo), 1000);
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    discard(w);

    // A template deleted meanwhile: the missing-record message, then the defaults.
    ASSERT_TRUE(DB().DeleteRecord(full, DB().IssuesTemplatesTable()));
    m_prompts.clear();
    w = openIssue(-1, m_cust, true, full);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(windowTexts(), QStringList{kRecordGone});
    EXPECT_EQ(w->txtShortDesc->text(), QString());
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPriority), 451);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboStatus), 400);
    discard(w);
}

TEST_F(IssueTest, StoredIssueLoadsInViewMode)
{
    const qint32 id = addStoredIssue(QStringLiteral("Screen flickers"));
    // An unparsable stored date is shown as an empty field rather than as a garbled date.
    pokeField(DB().IssuesTable(), id, "resolvedt", QStringLiteral("2024XX01"));
    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    // With -1 passed as customer, the customer is taken from the stored row.
    EXPECT_EQ(w->CustID(), m_cust);
    EXPECT_EQ(w->lblCustomer->text(), QStringLiteral("Acme"));
    EXPECT_EQ(w->cboPS->currentText(), QStringLiteral("Hardware"));
    EXPECT_EQ(w->cboPriority->currentText(), QStringLiteral("High"));
    EXPECT_EQ(w->cboStatus->currentText(), QStringLiteral("In Progress"));
    EXPECT_EQ(w->txtDateSubmit->text(), QStringLiteral("3/1/2024"));
    EXPECT_EQ(w->txtDateResolution->text(), QString());
    EXPECT_EQ(w->lblIssueNumber->text(), QStringLiteral("Issue ID: %1").arg(id));
    // View mode makes the fields read-only and disables Delete, while Refresh stays available.
    EXPECT_TRUE(w->txtShortDesc->isReadOnly());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->cmdRefresh->isEnabled());
    EXPECT_FALSE(w->IACtl->Enabled());
    EXPECT_EQ(w->LE->ModifiedBy(), QStringLiteral("admin"));

    // Ctrl+E enters edit mode from view mode.
    pressCtrlE(w->txtShortDesc);
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_TRUE(w->IACtl->Enabled());
    // issueMark reads the under-edit value and the station joined by "|". Entering edit mode
    // writes the login 1000 and the station "testbox"; a clear mark reads "0|".
    EXPECT_EQ(issueMark(id), QStringLiteral("1000|testbox"));
    // The same issue is brought forward, not opened twice.
    m_main.ShowIssue(id, m_cust, false, -1);
    EXPECT_EQ(openIssue(id, -1, false), w);
    m_prompts.button(MsgAnswer::Yes);
    w->CancelButton->click();
    EXPECT_EQ(issueMark(id), QStringLiteral("0|"));
}

TEST_F(IssueTest, AnotherUsersMarkAndARefusedSave)
{
    const qint32 id = addStoredIssue(QStringLiteral("Screen flickers"));
    // These two pokes make the row look marked by another station, "DESK7", before the window
    // opens.
    pokeField(DB().IssuesTable(), id, "underedit", 1);
    pokeField(DB().IssuesTable(), id, "edtstation", QStringLiteral("DESK7"));
    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    // Edit on a row marked elsewhere asks m_logins. By default the answer refuses, so the window
    // stays in view mode and the foreign mark is left as it was.
    w->lblEdit->click();
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_EQ(m_logins.underEditAsked, QStringList{QStringLiteral("@DESK7")});
    EXPECT_EQ(issueMark(id), QStringLiteral("1|DESK7"));

    // With editAnyway set, the same click takes over the row and the mark becomes this login and
    // station.
    m_logins.editAnyway = true;
    w->lblEdit->click();
    ASSERT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(issueMark(id), QStringLiteral("1000|testbox"));

    // Another process holds the row: the save is refused, edit mode and
    // the mark stay.
    w->txtShortDesc->setText(QStringLiteral("Screen goes dark"));
    // Lowers the engine's lock delay before another holder takes the row, so the refused Apply
    // doesn't wait long on it.
    code4lockDelay(DB().CBEngine(), 5);
    m_prompts.clear();
    {
        // Record 1 is the issue just added, the table's first row. The lock lasts only for this
        // block, so the Apply below runs while it is held.
        bmtest::LockHolder other(DB().IssuesTable(), 1);
        ASSERT_TRUE(other.holding());
        w->cmdApply->click();
    }
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(w->txtShortDesc->text(), QStringLiteral("Screen goes dark"));
    EXPECT_EQ(issueMark(id), QStringLiteral("1000|testbox"));
    EXPECT_EQ(readIssue(id).text(QStringLiteral("shortdesc")).trimmed(), QStringLiteral("Screen flickers"));
    // Some message must report the refused save; its exact text is not checked here.
    EXPECT_FALSE(m_prompts.shown().isEmpty());

    // Cancel, No keeps everything; Cancel, Yes closes and clears the mark.
    m_prompts.button(MsgAnswer::No);
    w->CancelButton->click();
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(w->txtShortDesc->text(), QStringLiteral("Screen goes dark"));
    m_prompts.button(MsgAnswer::Yes);
    w->CancelButton->click();
    EXPECT_EQ(issueMark(id), QStringLiteral("0|"));
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("I%1").arg(id)));
}

TEST_F(IssueTest, InactiveAssigneeAndPerformerSurviveASave)
{
    addUser(QStringLiteral("olaf"), QString(30, QLatin1Char('1')));
    const qint32 olaf = DB().GetLoginID(QStringLiteral("olaf"));
    // "F" in useractive makes the user inactive, yet the combos must still show them as the stored
    // assignee and performer.
    pokeField(DB().UserTable(), olaf, "useractive", QStringLiteral("F"));
    const qint32 id = addStoredIssue(QStringLiteral("Old case"), olaf);
    const qint32 action = addAction(id, QStringLiteral("1"), olaf);
    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboAssignedTo), olaf);
    // Enters edit mode directly rather than through the Edit label or Ctrl+E.
    w->DoEditModeBtn();
    ASSERT_TRUE(w->EM->InEditMode());
    // Apply with nothing changed must keep the inactive assignee instead of replacing it with a
    // default.
    w->cmdApply->click();
    EXPECT_TRUE(windowTexts().isEmpty());
    EXPECT_EQ(readIssue(id).value(QStringLiteral("assignedto")).toInt(), olaf);

    // The action dialog keeps its performer as well.
    frmIssueAction dialog;
    dialog.Init(action, id, frmIssueAction::EditMode);
    EXPECT_EQ(SysUI().cboGetItemID(dialog.cboAssignedTo), olaf);
    dialog.OKButton->click();
    ASSERT_TRUE(dialog.Saved);
    // The action row is read straight from the table: the rowid tag is selected, and d4seekDouble
    // returns 0 on an exact match.
    DATA4* table = DB().OpenTable(DB().IssuesActionsTable());
    d4tagSelect(table, d4tag(table, "rowid"));
    ASSERT_EQ(d4seekDouble(table, action), 0);
    EXPECT_EQ(f4long(d4field(table, "perfby")), olaf);
    // The table handle opened here is closed before the test ends.
    d4close(table);
}

TEST_F(IssueTest, CustomerDeletedMeanwhile)
{
    const qint32 id = addStoredIssue(QStringLiteral("Orphan"));
    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    // The customer is deleted after the window loaded it, so only the Edit click can notice.
    ASSERT_TRUE(DB().DeleteRecord(m_cust, DB().CustomerTable()));
    w->lblEdit->click();
    // Edit checks the customer first: it shows kNoCustomer, stays in view mode and leaves no mark.
    EXPECT_EQ(windowTexts(), QStringList{kNoCustomer});
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_EQ(issueMark(id), QStringLiteral("0|"));
}

TEST_F(IssueTest, DeleteRemovesActionsRowAndFiles)
{
    const qint32 id = addStoredIssue(QStringLiteral("To go"));
    const qint32 other = addStoredIssue(QStringLiteral("To stay"));
    addAction(id, QStringLiteral("1"));
    addAction(id, QStringLiteral("2"));
    addAction(other, QStringLiteral("3"));
    const QString folder = DB().GetAttachmentSubDir(id, QStringLiteral("_i"));
    // A nested subfolder with a file checks that the issue's attachment folder is removed with
    // everything in it.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    QFile f(folder + QStringLiteral("/sub/log.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmCustomer* customer = open(m_cust);
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(customer->lvIssues->topLevelItemCount(), 2);

    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    w->DoEditModeBtn();
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    const QString caption = w->windowTitle();
    // No and Cancel change nothing.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        m_prompts.clear();
        m_prompts.button(answer);
        w->cmdDelete->click();
        EXPECT_EQ(actionCount(id), 2);
    }
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.shown().at(0).text,
              QStringLiteral("Are you sure you want to *DELETE*  '") + caption
                  + QStringLiteral("' and all of its attachments (if any)?"));
    EXPECT_EQ(m_prompts.shown().at(0).title, QStringLiteral("DELETE Confirmation"));
    // The confirmation offers Yes, No and Cancel, with the third button, Cancel, as the default.
    EXPECT_EQ(m_prompts.shown().at(0).style, MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton3);

    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    w->cmdDelete->click();
    // Only the confirmation was shown: deleting from edit mode doesn't also ask whether to discard
    // changes.
    EXPECT_EQ(m_prompts.shown().size(), 1); // no discard question
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("I%1").arg(id)));
    EXPECT_FALSE(DB().CheckIfRecExists(DB().IssuesTable(), QStringLiteral("bccissues.dbf"), id, true));
    EXPECT_EQ(actionCount(id), 0);
    // Deletion picks actions by issue ID, so the other issue's action stays.
    EXPECT_EQ(actionCount(other), 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The open customer window's issue list drops the deleted issue, going from 2 rows to 1.
    EXPECT_EQ(customer->lvIssues->topLevelItemCount(), 1);
}

// A row that another user keeps locked, the issue's own or one of its
// actions', keeps the whole issue: its row, every action and its files; the
// window stays in edit mode. Once the row is free, all of it goes.
TEST_F(IssueTest, DeleteWithALockedIssueOrActionRowKeepsTheIssueWhole)
{
    struct Case {
        QString table;
        long record; // the issue's row, or its second action's
    };
    // Record numbers follow the order rows were added. The first pass adds its issue as record 1
    // and its actions as records 1 and 2; the second adds actions 3 and 4, so record 4 is that
    // issue's second action.
    const Case cases[] = {{DB().IssuesTable(), 1}, {DB().IssuesActionsTable(), 4}};
    code4lockDelay(DB().CBEngine(), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        const qint32 id = addStoredIssue(QStringLiteral("Stays whole"));
        addAction(id, QStringLiteral("1"));
        addAction(id, QStringLiteral("2"));
        const QString folder = DB().GetAttachmentSubDir(id, QStringLiteral("_i"));
        ASSERT_TRUE(QDir().mkpath(folder));
        frmIssue* w = openIssue(id, -1, false);
        ASSERT_NE(w, nullptr);
        w->DoEditModeBtn();
        {
            bmtest::LockHolder other(c.table, c.record);
            ASSERT_TRUE(other.holding());
            m_prompts.clear();
            m_prompts.button(MsgAnswer::Yes);
            w->cmdDelete->click();
        }
        // Two prompts: the Yes-answered confirmation, then the lock message naming the table and
        // the issue ID.
        ASSERT_EQ(m_prompts.shown().size(), 2);
        EXPECT_EQ(m_prompts.shown().at(1).text,
                  QStringLiteral("RECORD LOCKED: Unable to Delete from ") + c.table + QStringLiteral("(id=")
                      + QString::number(id) + QStringLiteral(") !"));
        EXPECT_TRUE(w->EM->InEditMode());
        EXPECT_TRUE(DB().CheckIfRecExists(DB().IssuesTable(), QStringLiteral("bccissues.dbf"), id, true));
        EXPECT_EQ(actionCount(id), 2);
        EXPECT_TRUE(QFileInfo::exists(folder));

        m_prompts.clear();
        m_prompts.button(MsgAnswer::Yes);
        w->cmdDelete->click();
        // With the lock released at the end of the block, the retry shows only the confirmation
        // and removes row, actions and folder.
        EXPECT_EQ(m_prompts.shown().size(), 1);
        EXPECT_FALSE(DB().CheckIfRecExists(DB().IssuesTable(), QStringLiteral("bccissues.dbf"), id, true));
        EXPECT_EQ(actionCount(id), 0);
        EXPECT_FALSE(QFileInfo::exists(folder));
        // Destroys the closed window before the next pass opens a window for a new issue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A database folder that is briefly out of reach (a network share that
// drops: the folder gone, or its mount point left empty, or files of it
// missing, or it comes back as a copy with new files) fails the Apply made
// meanwhile and leaves nothing behind that fails the next: that one saves.
// The share may also drop in the middle of the Apply: while the row is
// written, or after it was written and before the window's under-edit mark
// is cleared; the window then stays in edit mode with its mark, and the
// next Apply writes the row again and clears the mark.
TEST_F(IssueTest, AnApplyAfterTheFolderWasBrieflyUnreachableSaves)
{
    const QString folder = databaseFolder();
    // A sibling name beside the database folder, used to make the folder vanish by renaming it.
    const QString away = folder + QStringLiteral(".away");
    struct Case {
        const char* name;
        std::function<bool()> drop;
        std::function<bool()> back;
    };
    // Makes a drop or restore step that renames one path to another and reports whether the rename
    // succeeded.
    const auto moved = [](const QString& from, const QString& to) { return [=] { return QDir().rename(from, to); }; };
    // Takes the folder away as the Apply opens the issues table for the
    // n-th time (1: the check that the row is there, 2: the save, 3: the
    // mark's clearing).
    auto opensLeft = std::make_shared<int>(0);
    // The hook compares against this path to react only to opens of the issues table.
    const std::string issuesFile = DB().IssuesTable().toStdString();
    // The hook acts only while the counter is armed and the issues table is opened. It renames the
    // folder away when the count reaches zero and always returns ok, leaving the rename as its
    // only effect.
    DB().CBEngine()->addOpenHook([=](xbase::Table& t) {
        if (*opensLeft > 0 && t.path() == issuesFile && --*opensLeft == 0)
            (void)QDir().rename(folder, away);
        return xbase::Status::ok();
    });
    // Arms the counter for the n-th open. The drop itself returns true because the folder is taken
    // away later, during the Apply.
    const auto droppedAtOpen = [=](int n) {
        return [=] {
            *opensLeft = n;
            return true;
        };
    };
    // Disarms the counter and moves the folder back only if the Apply actually reached the n-th
    // open; if it didn't, the folder never moved and there is nothing to restore.
    const auto backIfAway = [=] {
        *opensLeft = 0;
        return !QFileInfo::exists(away) || QDir().rename(away, folder);
    };
    const QString issues = DB().IssuesTable();
    const QString index = DB().IssuesTableIndex();
    // The memo file shares the table's name with a different extension. chopped(4) drops ".dbf",
    // so "bccissues.dbf" gives "bccissues.fpt".
    const QString memo = issues.chopped(4) + QStringLiteral(".fpt");
    // Each case pairs a drop, done before the first Apply, with a restore, done after it. The
    // folder-empty case leaves an empty folder at the original path, and the copied-back case
    // returns every file as a fresh copy.
    const Case cases[] = {
        {"folder gone", moved(folder, away), moved(away, folder)},
        {"folder empty", [=] { return QDir().rename(folder, away) && QDir().mkdir(folder); },
         [=] { return QDir().rmdir(folder) && QDir().rename(away, folder); }},
        {"table gone", moved(issues, issues + QStringLiteral(".x")), moved(issues + QStringLiteral(".x"), issues)},
        {"index gone", moved(index, index + QStringLiteral(".x")), moved(index + QStringLiteral(".x"), index)},
        {"memo gone", moved(memo, memo + QStringLiteral(".x")), moved(memo + QStringLiteral(".x"), memo)},
        {"folder copied back", moved(folder, away),
         [=] {
             std::error_code ec;
             std::filesystem::copy(away.toStdString(), folder.toStdString(), std::filesystem::copy_options::recursive,
                                   ec);
             return !ec && QDir(away).removeRecursively();
         }},
        {"folder gone while the row is written", droppedAtOpen(2), backIfAway},
        {"folder gone before the mark is cleared", droppedAtOpen(3), backIfAway},
    };
    // Numbering the typed text makes each case's expected description distinct, so a row written
    // by an earlier case can't satisfy a later one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 id = addStoredIssue(QStringLiteral("Screen flickers"));
        frmIssue* w = openIssue(id, -1, false);
        ASSERT_NE(w, nullptr);
        w->DoEditModeBtn();
        ASSERT_TRUE(w->EM->InEditMode());
        const QString typed = QStringLiteral("Screen goes dark %1").arg(++n);
        w->txtShortDesc->setText(typed);

        m_prompts.clear();
        ASSERT_TRUE(c.drop());
        w->cmdApply->click();
        // The folder is restored before the checks, so a failed expectation still leaves the
        // database in place for the second Apply.
        ASSERT_TRUE(c.back());
        EXPECT_FALSE(m_prompts.shown().isEmpty());
        EXPECT_TRUE(w->EM->InEditMode());

        m_prompts.clear();
        w->cmdApply->click();
        // Any prompt during the second Apply is a failure, and its text is reported.
        for (const auto& shown : m_prompts.shown())
            ADD_FAILURE() << shown.text.toStdString();
        EXPECT_FALSE(w->EM->InEditMode());
        EXPECT_EQ(readIssue(id).text(QStringLiteral("shortdesc")).trimmed(), typed);
        // The second Apply must also clear this station's under-edit mark.
        EXPECT_EQ(issueMark(id), QStringLiteral("0|"));
        // Not in edit mode any more, so Cancel closes without a discard question.
        w->CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The share comes back in steps: the Apply made while the folder is gone
// fails, and so does the next while the issues' index file still cannot be
// looked at (here a name the file system cannot resolve, as a share that
// reconnects answers with EIO). That one names the index file and the
// system's reason, and writes nothing: no row without its keys, which every
// later Apply would then miss. Once the file is back, the next Apply saves.
TEST_F(IssueTest, AnApplyWhileTheIndexCannotBeReachedNamesItAndTheNextSaves)
{
    const QString folder = databaseFolder();
    const QString away = folder + QStringLiteral(".away");
    const QString index = DB().IssuesTableIndex();
    const QString aside = index + QStringLiteral(".aside");
    // The system reason is the one an open gets from the self-referencing link made below.
    const QString unreachable = QStringLiteral("Unable to open: ") + index
        + QStringLiteral("\r\n\r\nThe system reports: Too many levels of symbolic links.");
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "a stored issue" : "a new issue");
        // A new issue has no ID yet; -1 stands for it until its Apply succeeds, and w->RowID is
        // read afterwards.
        const qint32 id = stored ? addStoredIssue(QStringLiteral("Screen flickers")) : -1;
        frmIssue* w = stored ? openIssue(id, -1, false) : newValidIssue();
        ASSERT_NE(w, nullptr);
        if (stored)
            w->DoEditModeBtn();
        ASSERT_TRUE(w->EM->InEditMode());
        const QString typed = stored ? QStringLiteral("Screen goes dark") : QStringLiteral("Printer jams");
        w->txtShortDesc->setText(typed);
        // The row count before the failures, checked to show that neither failed Apply added a
        // row.
        const int rows = dumpedIssues().size();

        ASSERT_TRUE(QDir().rename(folder, away));
        m_prompts.clear();
        w->cmdApply->click();
        ASSERT_TRUE(QDir().rename(away, folder));
        EXPECT_FALSE(m_prompts.shown().isEmpty());

        ASSERT_TRUE(QFile::rename(index, aside));
        // The link is named like the index and points to its own file name, so every attempt to
        // open the index fails.
        ASSERT_TRUE(QFile::link(QFileInfo(index).fileName(), index));
        m_prompts.clear();
        w->cmdApply->click();
        // QFile::remove deletes the link, not a target, before the real index is moved back.
        ASSERT_TRUE(QFile::remove(index));
        ASSERT_TRUE(QFile::rename(aside, index));
        // A stored issue gets kRecordGone after the index message as well; a new issue only gets
        // the index message.
        const QStringList expected = stored ? QStringList{unreachable, kRecordGone} : QStringList{unreachable};
        EXPECT_EQ(shownTexts(), expected) << shownTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(w->EM->InEditMode());
        EXPECT_EQ(dumpedIssues().size(), rows);

        m_prompts.clear();
        w->cmdApply->click();
        EXPECT_EQ(shownTexts(), QStringList()) << shownTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w->EM->InEditMode());
        // A stored issue is rewritten in place; a new one adds exactly one row.
        EXPECT_EQ(dumpedIssues().size(), stored ? rows : rows + 1);
        EXPECT_EQ(readIssue(w->RowID).text(QStringLiteral("shortdesc")).trimmed(), typed);
        EXPECT_EQ(issueMark(w->RowID), QStringLiteral("0|"));
        w->CancelButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(IssueTest, StampGoesInAtTheCaretOrReplacesTheSelection)
{
    frmIssue* w = newValidIssue();
    // The stamp is the date, "@", the time and "by" plus the login name, inserted with no added
    // spaces.
    const QString stamp = QStringLiteral("3/15/2024 @ 10:30:00 AM by admin");
    w->txtDesc->setPlainText(QStringLiteral("Before after"));
    QTextCursor cursor = w->txtDesc->textCursor();
    // Position 7 is just after "Before ", so the stamp lands between that text and "after".
    cursor.setPosition(7);
    w->txtDesc->setTextCursor(cursor);
    w->cmdDTStamp_Desc->click();
    EXPECT_EQ(w->txtDesc->toPlainText(), QStringLiteral("Before ") + stamp + QStringLiteral("after"));

    w->txtResolution->setPlainText(QStringLiteral("keep DROP keep"));
    cursor = w->txtResolution->textCursor();
    // Positions 5 to 9 select "DROP", which the stamp replaces, keeping the spaces around it.
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    w->txtResolution->setTextCursor(cursor);
    w->cmdDTStamp_Resolution->click();
    EXPECT_EQ(w->txtResolution->toPlainText(), QStringLiteral("keep ") + stamp + QStringLiteral(" keep"));
    discard(w);
}

TEST_F(IssueTest, CalendarAndListButtonsKeepWhatWasThere)
{
    QStringList asked;
    QString answer = QStringLiteral("4/2/2024");
    // Swaps RecordFrame's calendar hook for one that records the start date it is given and
    // returns answer. Since answer is captured by reference, clearing it later changes what the
    // next call returns.
    auto oldCalendar = std::exchange(RecordFrame::calendar(), [&](const QString& start) {
        asked.append(start);
        return answer;
    });
    QList<qint32> edited;
    // The list editor hook records the list type each button asks to edit.
    auto oldEditor = std::exchange(RecordFrame::listEditor(), [&](qint32 type) { edited.append(type); });

    const qint32 billing = addCategory(QStringLiteral("Billing"), 105);
    frmIssue* w = newValidIssue();
    // The response date is empty, so the calendar is asked with an empty start and its answer
    // fills the field.
    w->cmdCalendar1->click();
    EXPECT_EQ(w->txtDateResponse->text(), QStringLiteral("4/2/2024"));
    // An empty answer stands for a cancelled calendar: the submit date keeps its value.
    answer.clear();
    w->cmdCalendar0->click();
    EXPECT_EQ(w->txtDateSubmit->text(), QStringLiteral("3/15/2024"));
    EXPECT_EQ(asked, (QStringList{QString(), QStringLiteral("3/15/2024")}));

    SysUI().cboSelectAtID(w->cboIssueCategory, billing);
    w->cmdCatIssueCategory->click();
    EXPECT_EQ(w->cboIssueCategory->itemText(0), QString());
    EXPECT_EQ(SysUI().cboGetItemID(w->cboIssueCategory), billing);
    w->cmdCatStatus->click();
    EXPECT_EQ(SysUI().cboGetItemID(w->cboStatus), 400);
    w->cmdCatPS->click();
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPS), m_hardware);
    w->txtCust1->setEditText(QStringLiteral("typed"));
    w->cmdCust1Cat->click();
    EXPECT_EQ(w->txtCust1->currentText(), QStringLiteral("typed"));
    w->cmdCust2Cat->click();
    // The types in click order: issue category, status, product/service, then the two custom
    // lists. Each combo keeps its selection or typed text after the editor returns.
    EXPECT_EQ(edited, (QList<qint32>{105, 101, 2, 202, 203}));

    RecordFrame::calendar() = oldCalendar;
    RecordFrame::listEditor() = oldEditor;
    discard(w);
}

TEST_F(IssueTest, UnsavedIssueTextAndLongCustomLabels)
{
    // Sets the custom1 label to a 25-character text, to check how the text export handles a label
    // that long.
    ASSERT_TRUE(
        DB().SetParamValue(QStringLiteral("BCCISSUES.DBF_CUSTOM1"), QStringLiteral("A label of 25 characters:")));
    frmIssue* w = newValidIssue();
    const QString text = w->FormContent();
    // An unsaved issue has no number, so the heading's parentheses are empty.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ISSUE DETAILS ()\r\n\r\nCustomer Name:      Acme\r\n")))
        << text.toStdString();
    // The label is cut to 20 characters: "A label of 25 charac".
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nA label of 25 charac\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nAssigned To::      ")));
    discard(w);
}

TEST_F(IssueTest, FormContentMatchesTheGoldenText)
{
    const qint32 id = addStoredIssue(QStringLiteral("Screen flickers"));
    pokeField(DB().IssuesTable(), id, "custom2", QStringLiteral("Blue"));
    addAction(id, QStringLiteral("1.5"), 1000, QStringLiteral("First call."));
    addAction(id, QStringLiteral("1234.5"), 1000, QStringLiteral("Visit."));
    {
        // Opened in edit mode so the memo texts can be filled; OK saves them and closes the
        // window.
        frmIssue* edit = openIssue(id, -1, true);
        ASSERT_NE(edit, nullptr);
        edit->txtDesc->setPlainText(QStringLiteral("It flickers.\nOften."));
        edit->txtResolution->setPlainText(QStringLiteral("New cable."));
        edit->OKButton->click();
        ASSERT_FALSE(SysUI().IsFormLoaded(QStringLiteral("I%1").arg(id)));
    }
    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    // The window is shown at a fixed size, and events are processed before the text is read, so
    // each run reads it from the same laid-out window.
    w->resize(800, 600);
    w->show();
    QCoreApplication::processEvents();
    QString text = w->FormContent();
    const QString goldenPath = QStringLiteral(BM_ISSUES_GOLDEN_DIR "/issue_content.txt");
    QFile golden(goldenPath);
    // With BM_UPDATE_GOLDEN set, the test rewrites the golden file, replacing the issue ID with
    // <ID>, and ends without comparing.
    if (qEnvironmentVariableIsSet("BM_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(text.replace(QString::number(id), QStringLiteral("<ID>")).toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << goldenPath.toStdString();
    // The stored text is compared after <ID> is turned back into this run's issue ID.
    EXPECT_EQ(text, QString::fromUtf8(golden.readAll()).replace(QStringLiteral("<ID>"), QString::number(id)));
}

TEST_F(IssueTest, EmailHandsTheTextToTheMailProgram)
{
    const qint32 id = addStoredIssue(QStringLiteral("Screen flickers"));
    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    // Sets the emailhandler preference that this test pairs with a recorded mail prompt instead of
    // a real mail program.
    SavePrefString(QStringLiteral("emailhandler"), QStringLiteral("1"));
    m_prompts.accept();
    w->cmdEmail->click();
    ASSERT_FALSE(m_prompts.shown().isEmpty());
    // The last prompt is the mail; its recipient comes from the customer, and its body is the same
    // text FormContent returns.
    const ShownPrompt mail = m_prompts.last();
    EXPECT_EQ(mail.kind, ShownPrompt::Kind::Mail);
    EXPECT_EQ(mail.mailTo, QStringList{QStringLiteral("info@acme.test")});
    EXPECT_EQ(mail.title, QStringLiteral("<<Verify Email Address and Enter Subject>>"));
    EXPECT_EQ(mail.text, w->FormContent());
}

TEST_F(IssueTest, LookupByIssueNumberOpensTheIssue)
{
    const qint32 id = addStoredIssue(QStringLiteral("Found"));
    // Queues the issue number as the answer to the lookup's input prompt.
    m_prompts.text(QString::number(id));
    m_main.LookupByIssueNumber();
    QWidget* window = nullptr;
    // The lookup opens the window under the tag "I" plus the ID, found here without going through
    // openIssue.
    ASSERT_TRUE(SysUI().GetFormWithTag(QStringLiteral("I%1").arg(id), window));
    auto* w = dynamic_cast<frmIssue*>(window);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_EQ(w->txtShortDesc->text(), QStringLiteral("Found"));
}

} // namespace

namespace {

TEST_F(IssueTest, PreviewShowsTheTextAndTheCustomerLinkOpensTheCustomer)
{
    const qint32 id = addStoredIssue(QStringLiteral("Screen flickers"));
    frmIssue* w = openIssue(id, -1, false);
    ASSERT_NE(w, nullptr);
    w->cmdPrint->click();
    frmRichEdit* preview = nullptr;
    // The preview isn't returned by the click, so it is looked up among visible top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* p = dynamic_cast<frmRichEdit*>(top); p && p->isVisible())
            preview = p;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), w->windowTitle());
    // Unlike the unsaved issue's "()", the heading of a stored issue carries "Issue ID:" and its
    // number.
    EXPECT_TRUE(preview->RTB->toPlainText().startsWith(QStringLiteral("ISSUE DETAILS (Issue ID: %1)").arg(id)));
    preview->close();
    // The preview is deleted here after closing, so it doesn't stay among the top-level windows
    // that later tests search.
    delete preview;

    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("C%1").arg(m_cust)));
    // Clicking the customer label opens the customer's window, tagged "C" plus the customer ID,
    // which wasn't loaded before.
    QTest::mouseClick(w->lblCustomer, Qt::LeftButton);
    EXPECT_TRUE(SysUI().IsFormLoaded(QStringLiteral("C%1").arg(m_cust)));
}

} // namespace
