/*
 * Exercises the issue-actions list control, the action dialog and the template reader against a
 * stored issue the fixture creates for each test. Records are made through fixture helpers such as
 * addAction, addCategory and addStoredIssue. Widgets are driven directly, or through a ModalScript
 * whose queued callbacks act on the next modal dialog, while m_prompts scripts the answers to
 * message boxes and records what was shown. storedDuration reads the actions table itself, so a
 * save is checked apart from the dialog's own reading. The expected dates, users and category
 * names come from the state IssueFixture provides.
 */
#include "IssueFixture.h"
#include "ModalScript.h"

#include "common/Module1.h"
#include "common/ui/clsSystemUI.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/RecordFrame.h"
#include "issues/IssueActionsCtl.h"
#include "issues/core/clsIssueTemplate.h"
#include "issues/frmIssueAction.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The text shown when a record being saved or read has been deleted; the action dialog and the
// template reader both show it.
const QString kRecordGone = QStringLiteral(
    "Record cannot be accessed or no longer exists. It may have been deleted by another user.");

// Every test starts with one stored issue, "Noisy fan", whose id is kept in m_issue.
class ActionsTest : public IssueFixture {
protected:
    ActionsTest() { m_issue = addStoredIssue(QStringLiteral("Noisy fan")); }

    // The stored duration and issue of an action; -1 when it is gone.
    double storedDuration(qint32 action)
    {
        // The table is opened afresh on each call and closed before returning, so each reading
        // sees what the code under test last wrote.
        DATA4* table = DB().OpenTable(DB().IssuesActionsTable());
        d4tagSelect(table, d4tag(table, "rowid"));
        // A seek result of 0 is taken as an exact hit on the action's rowid; any other result
        // yields -1, which the delete tests read as the record being gone.
        const double value = d4seekDouble(table, action) == 0 ? f4double(d4field(table, "duration")) : -1;
        d4close(table);
        return value;
    }

    // A dynamic_cast to a reference throws std::bad_cast if the modal dialog is not a
    // frmIssueAction, so a wrong dialog fails the test at once.
    static frmIssueAction& dialogOf(QDialog& d) { return dynamic_cast<frmIssueAction&>(d); }

    qint32 m_issue = -1;
};

// An empty list shows no rows, a zero total and notes of a single CRLF. With three actions on this
// issue and one on another, only the three are listed. Their total is 1.5 + 2.25 + 1234.5 =
// 1238.25, shown grouped as "1,238.25".
TEST_F(ActionsTest, ListShowsTheActionsAndTheirTotal)
{
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    EXPECT_EQ(ctl.lv->topLevelItemCount(), 0);
    EXPECT_EQ(ctl.lblTotalDuration->text(), QStringLiteral("Total Duration = 0.00"));
    EXPECT_EQ(ctl.NotesContent(), QStringLiteral("\r\n"));

    addUser(QStringLiteral("olaf"), QString(30, QLatin1Char('1')));
    const qint32 first = addAction(m_issue, QStringLiteral("1.5"), 1000, QStringLiteral("Called.\r\n"));
    const qint32 second = addAction(m_issue, QStringLiteral("2.25"), DB().GetLoginID(QStringLiteral("olaf")));
    // The performer -1 and the fifth argument, 99999, give the row whose performer and category
    // cells must stay empty.
    const qint32 gone = addAction(m_issue, QStringLiteral("1234.5"), -1, QString(), 99999);
    addAction(addStoredIssue(QStringLiteral("other")), QStringLiteral("7"));
    ctl.LoadLV();
    ASSERT_EQ(ctl.lv->topLevelItemCount(), 3);
    EXPECT_EQ(ctl.lblTotalDuration->text(), QStringLiteral("Total Duration = 1,238.25"));
    const QTreeWidgetItem* row = ctl.lv->topLevelItem(0);
    // Row keys are "N" followed by the action id; the first row is the first action added.
    EXPECT_EQ(SysUI().lvItemKey(row), QStringLiteral("N%1").arg(first));
    EXPECT_EQ(row->text(0), QStringLiteral("3/10/2024"));
    EXPECT_EQ(row->text(1), QStringLiteral("Phone call"));
    // Performer 1000 is shown by its login name, admin.
    EXPECT_EQ(row->text(2), QStringLiteral("admin"));
    EXPECT_EQ(row->text(3), QStringLiteral("Called back"));
    EXPECT_EQ(row->text(4), QStringLiteral("1.50"));
    EXPECT_EQ(ctl.lv->topLevelItem(1)->text(2), QStringLiteral("olaf"));
    // A performer below 1 and a category that is gone show empty cells.
    EXPECT_EQ(ctl.lv->topLevelItem(2)->text(1), QString());
    EXPECT_EQ(ctl.lv->topLevelItem(2)->text(2), QString());
    EXPECT_EQ(ctl.lv->topLevelItem(2)->text(4), QStringLiteral("1,234.50"));
    // After a load with no earlier selection, the first row is selected.
    EXPECT_EQ(SysUI().LvGetSelectedItemKey(ctl.lv), QStringLiteral("N%1").arg(first));

    // The selection survives a reload.
    SysUI().LvSelectItem(ctl.lv, QStringLiteral("N%1").arg(gone));
    ctl.LoadLV();
    EXPECT_EQ(SysUI().LvGetSelectedItemKey(ctl.lv), QStringLiteral("N%1").arg(gone));
    (void)second;

    // Each action adds a "=== date ===" header and its notes, separated by CRLF pairs, after a
    // leading CRLF.
    EXPECT_EQ(ctl.NotesContent(),
              QStringLiteral("\r\n\r\n=== 3/10/2024 ===\r\nCalled.\r\n\r\n=== 3/10/2024 ===\r\n\r\n\r\n"
                             "=== 3/10/2024 ===\r\n\r\n"));
    // content() puts the total line before the notes block, so the grouped total is followed by a
    // blank line and then the first header.
    EXPECT_TRUE(ctl.content(ctl.NotesContent()).contains(QStringLiteral("\r\nTotal Duration = 1,238.25\r\n\r\n=== ")));
}

// The zero-delay timer fires while Init's fill yields to the event loop. A second LoadLV and an
// Add click made then must both be refused: the list holds 3 rows, not 6, the total is 1 + 2 + 3 =
// 6.00, and no dialog caption is recorded. The timer is given ctl as its context, so it is dropped
// if ctl is destroyed first.
TEST_F(ActionsTest, AFillRefusesASecondFillAndTheDialogWhileItYields)
{
    for (const char* d : {"1", "2", "3"})
        addAction(m_issue, QString::fromLatin1(d));
    IssueActionsCtl ctl;
    ctl.SetEditEnabled(true);
    ModalScript script;
    int reentered = 0;
    QTimer::singleShot(0, &ctl, [&] {
        ++reentered;
        ctl.LoadLV();
        ctl.cmdAdd_Click();
    });
    ctl.Init(m_issue);
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(ctl.lv->topLevelItemCount(), 3);
    EXPECT_EQ(ctl.lblTotalDuration->text(), QStringLiteral("Total Duration = 6.00"));
    EXPECT_TRUE(script.captions.isEmpty());
}

TEST_F(ActionsTest, TwoDurationsAddUp)
{
    addAction(m_issue, QStringLiteral("1.5"));
    addAction(m_issue, QStringLiteral("2.25"));
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    EXPECT_EQ(ctl.lblTotalDuration->text(), QStringLiteral("Total Duration = 3.75"));
}

// The actions list, its notes and the action dialog read through the index
// of the actions table: a damaged one is told under each one's label, and
// no total is shown for a list cut short.
TEST_F(ActionsTest, ADamagedIndexIsToldAndShowsNoTotal)
{
    // The damaged index is reported separately by the list load, the notes and the dialog's read.
    // Each is labelled with its own name, and m_prompts is cleared between them so each check sees
    // only its own message.
    const qint32 first = addAction(m_issue, QStringLiteral("1.5"));
    addAction(m_issue, QStringLiteral("2.25"));
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    ASSERT_EQ(ctl.lblTotalDuration->text(), QStringLiteral("Total Duration = 3.75"));
    // damageIndexTags returns the index file's name, which the damage message must name.
    const QString cdx = bmtest::damageIndexTags(DB().IssuesActionsTable());

    ctl.LoadLV();
    EXPECT_TRUE(bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx,
                                         QStringLiteral("IssueActionsCtl_LoadLV")));
    EXPECT_EQ(ctl.lv->topLevelItemCount(), 0);
    // With the list cut short, the label loses its number and reads "Total Duration:".
    EXPECT_EQ(ctl.lblTotalDuration->text(), QStringLiteral("Total Duration:"));

    m_prompts.clear();
    EXPECT_EQ(ctl.NotesContent(), QString());
    EXPECT_TRUE(bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx,
                                         QStringLiteral("IssueActionsCtl_NotesContent")));

    m_prompts.clear();
    frmIssueAction dialog;
    dialog.Init(first, m_issue, frmIssueAction::ViewMode);
    EXPECT_TRUE(bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx,
                                         QStringLiteral("frmIssueAction_ReadData")));
}

TEST_F(ActionsTest, ButtonsFollowTheModeAndTheSelection)
{
    // Right after Init, editing is off, so Add, Edit/View and Delete are all disabled.
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    EXPECT_FALSE(ctl.cmdAdd->isEnabled());
    EXPECT_FALSE(ctl.cmdEditView->isEnabled());
    EXPECT_FALSE(ctl.cmdDel->isEnabled());
    ctl.SetEditEnabled(true);
    EXPECT_TRUE(ctl.cmdAdd->isEnabled());
    EXPECT_EQ(ctl.cmdEditView->text(), QStringLiteral("Edit"));
    // With editing on but no rows, only Add is enabled, and the middle button is captioned Edit.
    EXPECT_FALSE(ctl.cmdDel->isEnabled());

    addAction(m_issue, QStringLiteral("1"));
    // The re-Init loads the new row and selects it, which enables Edit and Delete.
    ctl.Init(m_issue);
    EXPECT_TRUE(ctl.cmdEditView->isEnabled());
    EXPECT_TRUE(ctl.cmdDel->isEnabled());
    // Turning editing off recaptions the middle button View, and it stays enabled for viewing; Add
    // and Delete are disabled.
    ctl.SetEditEnabled(false);
    EXPECT_EQ(ctl.cmdEditView->text(), QStringLiteral("View"));
    EXPECT_TRUE(ctl.cmdEditView->isEnabled());
    EXPECT_FALSE(ctl.cmdDel->isEnabled());
    EXPECT_FALSE(ctl.cmdAdd->isEnabled());
}

TEST_F(ActionsTest, NewActionDefaultsAndValidation)
{
    frmIssueAction dialog;
    dialog.Init(-1, m_issue, frmIssueAction::AddMode);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Issue Action"));
    // A new action defaults to today's date, a zero duration, no action kind and assignee 1000.
    EXPECT_EQ(dialog.txtDate->text(), QStringLiteral("3/15/2024"));
    EXPECT_EQ(dialog.txtDuration->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog.cboAction->currentIndex(), -1);
    EXPECT_EQ(SysUI().cboGetItemID(dialog.cboAssignedTo), 1000);
    EXPECT_TRUE(dialog.OKButton->isDefault());
    // OK is the default button only while the first tab is shown.
    dialog.SSTab1->setCurrentIndex(1);
    EXPECT_FALSE(dialog.OKButton->isDefault());
    dialog.SSTab1->setCurrentIndex(0);
    EXPECT_TRUE(dialog.OKButton->isDefault());

    struct Case {
        QString date, duration;
        bool action;
        QString faults;
    };
    // Faults are listed in the order date, action, duration, each followed by a blank line. A date
    // of one blank counts as not entered. The last case trips all three checks at once.
    const Case cases[] = {
        {QStringLiteral("3/15/2024"), QStringLiteral("0.00"), false,
         QStringLiteral("  - ACTION must be selected.\r\n\r\n")},
        {QStringLiteral(" "), QStringLiteral("1"), true, QStringLiteral("  - DATE must be entered.\r\n\r\n")},
        {QStringLiteral("31/31/2020"), QStringLiteral("abc"), false,
         QStringLiteral("  - DATE entered is not a valid date.\r\n\r\n  - ACTION must be selected.\r\n\r\n"
                        "  - DURATION must be numeric.\r\n\r\n")},
    };
    // The same dialog is reused, so each refused click leaves it open and Saved false. The date is
    // streamed into any failure message to name the case.
    for (const Case& c : cases) {
        m_prompts.clear();
        dialog.txtDate->setText(c.date);
        dialog.txtDuration->setText(c.duration);
        dialog.cboAction->setCurrentIndex(c.action ? 0 : -1);
        dialog.OKButton->click();
        EXPECT_FALSE(dialog.Saved);
        EXPECT_EQ(windowTexts(),
                  QStringList{QStringLiteral("Please correct the following data entry fields:\r\n\r\n") + c.faults})
            << c.date.toStdString();
    }
    // None of the refused clicks wrote an action.
    EXPECT_EQ(actionCount(m_issue), 0);
}

// The duration is checked against its stored field (12 characters, 2
// decimals) before the save: a number the field cannot hold as typed is
// named, nothing is written and the dialog stays; the largest and smallest
// numbers it holds are stored as typed.
TEST_F(ActionsTest, ADurationTheFieldCannotHoldIsRefusedBeforeTheSave)
{
    // The action is stored with 2. Each case opens a fresh edit dialog on it, so a refused case
    // must leave 2 stored. This holds only because every refused case comes before the first
    // accepted one.
    const qint32 action = addAction(m_issue, QStringLiteral("2"));
    struct Case {
        QString duration;
        QString fault; // empty: saved
        double stored;
    };
    // Twelve characters with 2 decimals give 999,999,999.99 as the top (9 digits, point, 2
    // decimals) and -99,999,999.99 as the bottom (a sign takes one digit's place).
    const QString range = QStringLiteral("  - DURATION must be between -99,999,999.99 and 999,999,999.99.");
    // Each of 1000000000 and -100000000 is one step past a bound. 999999999.995 is refused for its
    // range rather than for its third decimal. The grouped "999,999,999.99" is accepted, so
    // thousands separators are allowed.
    const Case cases[] = {
        {QStringLiteral("99999999999"), range, 2},
        {QStringLiteral("1000000000"), range, 2},
        {QStringLiteral("-100000000"), range, 2},
        {QStringLiteral("999999999.995"), range, 2},
        {QStringLiteral("1.234"), QStringLiteral("  - DURATION must have no more than 2 decimal places."), 2},
        {QStringLiteral("1e3x"), QStringLiteral("  - DURATION must be numeric."), 2},
        {QStringLiteral("999,999,999.99"), QString(), 999999999.99},
        {QStringLiteral("-99999999.99"), QString(), -99999999.99},
        {QStringLiteral("0.5"), QString(), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration.toStdString());
        m_prompts.clear();
        frmIssueAction dialog;
        dialog.Init(action, m_issue, frmIssueAction::EditMode);
        dialog.txtDuration->setText(c.duration);
        dialog.txtDesc->setPlainText(QStringLiteral("typed"));
        dialog.OKButton->click();
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(dialog.Saved);
            EXPECT_TRUE(windowTexts().isEmpty());
        } else {
            EXPECT_FALSE(dialog.Saved);
            EXPECT_EQ(windowTexts(),
                      QStringList{QStringLiteral("Please correct the following data entry fields:\r\n\r\n") + c.fault
                                  + QStringLiteral("\r\n\r\n")});
        }
        EXPECT_DOUBLE_EQ(storedDuration(action), c.stored);
    }
    frmIssueAction dialog;
    dialog.Init(action, m_issue, frmIssueAction::ViewMode);
    // The last accepted save stored 0.5, and the dialog shows it back with 2 decimals.
    EXPECT_EQ(dialog.txtDuration->text(), QStringLiteral("0.50"));
}

TEST_F(ActionsTest, AddThroughTheListSavesAGroupedDurationAndSelectsTheNewRow)
{
    addAction(m_issue, QStringLiteral("1"));
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    ctl.SetEditEnabled(true);
    ModalScript script;
    // The callback runs on the add dialog once the Add click opens it modally. It picks the
    // fixture's action kind and types a grouped duration.
    script.then([this](QDialog& d) {
        frmIssueAction& dialog = dialogOf(d);
        SysUI().cboSelectAtID(dialog.cboAction, m_actionKind);
        dialog.txtDuration->setText(QStringLiteral("1,234.50"));
        dialog.txtDesc->setPlainText(QStringLiteral("On site"));
        dialog.OKButton->click();
    });
    ctl.cmdAdd->click();
    EXPECT_TRUE(windowTexts().isEmpty());
    ASSERT_EQ(ctl.lv->topLevelItemCount(), 2);
    const QString key = SysUI().LvGetSelectedItemKey(ctl.lv);
    // The selected key is "N" plus the new id; mid(1) drops the letter.
    const qint32 added = key.mid(1).toInt();
    EXPECT_GT(added, 0);
    EXPECT_DOUBLE_EQ(storedDuration(added), 1234.5);
    // The total is 1 + 1234.5 = 1235.5, shown as "1,235.50".
    EXPECT_EQ(ctl.lblTotalDuration->text(), QStringLiteral("Total Duration = 1,235.50"));

    frmIssueAction dialog;
    // With issue -1 the dialog takes the issue id from the stored action, which the next check
    // proves.
    dialog.Init(added, -1, frmIssueAction::EditMode);
    EXPECT_EQ(dialog.IssueID(), m_issue);
    EXPECT_EQ(dialog.txtDuration->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(dialog.txtDesc->toPlainText(), QStringLiteral("On site"));
    EXPECT_EQ(SysUI().cboGetItemID(dialog.cboAction), m_actionKind);

    // A cleared duration is stored as 0.
    dialog.txtDuration->clear();
    dialog.OKButton->click();
    EXPECT_TRUE(dialog.Saved);
    EXPECT_DOUBLE_EQ(storedDuration(added), 0.0);
}

// Edit and Delete follow the selection whatever made it: the row of a new
// action selected after the add, a key, a cleared selection.
TEST_F(ActionsTest, EditAndDeleteFollowTheSelectionHoweverItWasMade)
{
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    ctl.SetEditEnabled(true);
    // The lambda checks that Edit and Delete are always in the same state, and returns whether
    // both are on.
    const auto buttonsOn = [&ctl] {
        EXPECT_EQ(ctl.cmdEditView->isEnabled(), ctl.cmdDel->isEnabled());
        return ctl.cmdEditView->isEnabled() && ctl.cmdDel->isEnabled();
    };
    EXPECT_FALSE(buttonsOn());

    ModalScript script;
    // The lambda queues a script that fills in and confirms the add dialog, then clicks Add to
    // open it.
    const auto addOne = [&](const char* duration) {
        script.then([this, duration](QDialog& d) {
            frmIssueAction& dialog = dialogOf(d);
            SysUI().cboSelectAtID(dialog.cboAction, m_actionKind);
            dialog.txtDuration->setText(QLatin1String(duration));
            dialog.OKButton->click();
        });
        ctl.cmdAdd->click();
    };
    addOne("1");
    ASSERT_EQ(ctl.lv->topLevelItemCount(), 1);
    // The row of a newly added action is selected at once, which enables both buttons.
    EXPECT_FALSE(SysUI().LvGetSelectedItemKey(ctl.lv).isEmpty());
    EXPECT_TRUE(buttonsOn());
    addOne("2");
    ASSERT_EQ(ctl.lv->topLevelItemCount(), 2);

    ctl.lv->clearSelection();
    EXPECT_FALSE(buttonsOn());
    ctl.lv->setFocus();
    // NoUpdate moves the current item without selecting it. The Down key then selects the second
    // row, showing that a keyboard selection also enables the buttons.
    ctl.lv->setCurrentItem(ctl.lv->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    QTest::keyClick(ctl.lv, Qt::Key_Down);
    EXPECT_EQ(ctl.lv->currentItem(), ctl.lv->topLevelItem(1));
    EXPECT_TRUE(buttonsOn());
}

// The text box shows line breaks as LF, but the limit counts each as the stored CR LF. So 5 × 22 +
// 4 × 2 = 118, and "ab" reaches 120.
TEST_F(ActionsTest, ADescriptionTypedToItsLimitIsStoredWholeWithItsLineBreaks)
{
    // Five lines of 22 and four line breaks are 118 characters as stored
    // (CR LF each); two more fit, a third does not.
    const QStringList lines{QStringLiteral("Replaced the fan unit."), QStringLiteral("Cleaned the air filter"),
                            QStringLiteral("Checked the PSU volts."), QStringLiteral("Ran the burn-in test.."),
                            QStringLiteral("Customer signed off ok")};
    frmIssueAction dialog;
    dialog.Init(-1, m_issue, frmIssueAction::AddMode);
    SysUI().cboSelectAtID(dialog.cboAction, m_actionKind);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(dialog.txtDesc, Qt::Key_Return);
        QTest::keyClicks(dialog.txtDesc, lines.at(i));
    }
    // Only "ab" of "abc" fits, and the Return after it would add two more stored characters, so
    // the Return is dropped as well.
    QTest::keyClicks(dialog.txtDesc, QStringLiteral("abc"));
    QTest::keyClick(dialog.txtDesc, Qt::Key_Return);
    const QString shown = lines.join(QLatin1Char('\n')) + QStringLiteral("ab");
    EXPECT_EQ(dialog.txtDesc->toPlainText(), shown);
    // Typing alone saves nothing; Saved stays false until OK.
    EXPECT_FALSE(dialog.Saved);

    dialog.OKButton->click();
    ASSERT_TRUE(dialog.Saved);
    DATA4* table = DB().OpenTable(DB().IssuesActionsTable());
    ASSERT_NE(table, nullptr);
    d4tagSelect(table, d4tag(table, "rowid"));
    ASSERT_EQ(d4seekDouble(table, dialog.ActionID()), 0);
    const QString stored = Module1::FieldStr(d4field(table, "desc"));
    d4close(table);
    // The stored text uses CRLF, while the dialog shows LF both before the save and on reopening.
    EXPECT_EQ(stored, lines.join(QStringLiteral("\r\n")) + QStringLiteral("ab"));
    EXPECT_EQ(stored.size(), 120);

    frmIssueAction again;
    again.Init(dialog.ActionID(), m_issue, frmIssueAction::EditMode);
    EXPECT_EQ(again.txtDesc->toPlainText(), shown);
    EXPECT_TRUE(windowTexts().isEmpty());
}

TEST_F(ActionsTest, CalendarListButtonAndStampOfTheDialog)
{
    const qint32 visit = addCategory(QStringLiteral("Visit"), 106);
    QString answer = QStringLiteral("3/20/2024");
    // The calendar and list-editor hooks are swapped through the references RecordFrame returns,
    // and restored at the end of the test.
    auto oldCalendar = std::exchange(RecordFrame::calendar(), [&](const QString&) { return answer; });
    QList<qint32> edited;
    auto oldEditor = std::exchange(RecordFrame::listEditor(), [&](qint32 type) { edited.append(type); });

    frmIssueAction dialog;
    dialog.Init(-1, m_issue, frmIssueAction::AddMode);
    dialog.cmdCalendar->click();
    EXPECT_EQ(dialog.txtDate->text(), QStringLiteral("3/20/2024"));
    // When the calendar returns an empty answer, the date already typed is kept.
    answer.clear();
    dialog.cmdCalendar->click();
    EXPECT_EQ(dialog.txtDate->text(), QStringLiteral("3/20/2024"));

    SysUI().cboSelectAtID(dialog.cboAction, visit);
    // The list button opens the list editor for the type of the chosen category, 106. The choice
    // survives the editor, and the combo holds the fixture's kind plus Visit.
    dialog.cmdCatStatus->click();
    EXPECT_EQ(edited, QList<qint32>{106});
    EXPECT_EQ(SysUI().cboGetItemID(dialog.cboAction), visit);
    EXPECT_EQ(dialog.cboAction->count(), 2);

    dialog.txtNote->setPlainText(QStringLiteral("Note: "));
    dialog.txtNote->moveCursor(QTextCursor::End);
    // The stamp "date @ time by user" is inserted at the cursor, here after the text already
    // typed.
    dialog.cmdDTStamp_Desc->click();
    EXPECT_EQ(dialog.txtNote->toPlainText(), QStringLiteral("Note: 3/15/2024 @ 10:30:00 AM by admin"));

    RecordFrame::calendar() = oldCalendar;
    RecordFrame::listEditor() = oldEditor;
}

TEST_F(ActionsTest, ViewModeOnlyCloses)
{
    const qint32 action = addAction(m_issue, QStringLiteral("2"));
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    ModalScript script;
    int mode = 0;
    // The callback checks the view-only look of the dialog. It then changes the read-only duration
    // in code and closes with Escape, which must not save.
    script.then([&](QDialog& d) {
        frmIssueAction& dialog = dialogOf(d);
        mode = dialog.mode();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Issue Action"));
        EXPECT_EQ(dialog.OKButton->text(), QStringLiteral("Close"));
        EXPECT_FALSE(dialog.CancelButton->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.txtDuration->isReadOnly());
        EXPECT_FALSE(dialog.cmdCalendar->isEnabled());
        dialog.txtDuration->setText(QStringLiteral("9"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.Saved);
    });
    ctl.cmdEditView->click();
    EXPECT_EQ(mode, int(frmIssueAction::ViewMode));
    // The stored duration is still the 2 it was created with.
    EXPECT_DOUBLE_EQ(storedDuration(action), 2.0);

    frmIssueAction dialog;
    dialog.Init(action, m_issue, frmIssueAction::ViewMode);
    // In view mode, OK is the Close button and saves nothing.
    dialog.OKButton->click();
    EXPECT_FALSE(dialog.Saved);
}

TEST_F(ActionsTest, DeleteAsksWithNoAsDefault)
{
    const qint32 action = addAction(m_issue, QStringLiteral("2"));
    IssueActionsCtl ctl;
    ctl.Init(m_issue);
    ctl.SetEditEnabled(true);
    ModalScript script;
    // Delete opens the dialog in its delete form. The confirmation is answered No, so nothing is
    // deleted and the dialog reports no save.
    script.then([&](QDialog& d) {
        frmIssueAction& dialog = dialogOf(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Delete Issue Action"));
        EXPECT_EQ(dialog.OKButton->text(), QStringLiteral("DELETE"));
        m_prompts.button(MsgAnswer::No);
        dialog.OKButton->click();
        EXPECT_FALSE(dialog.Saved);
    });
    ctl.cmdDel->click();
    EXPECT_DOUBLE_EQ(storedDuration(action), 2.0);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.shown().at(0).text, QStringLiteral("Are you sure you want to delete this Issue Action?"));
    // The style flags give a Yes/No/Cancel question whose second button, No, is the default.
    EXPECT_EQ(m_prompts.shown().at(0).style, MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton2);

    m_prompts.clear();
    script.then([&](QDialog& d) { dialogOf(d).OKButton->click(); });
    // Answers are used in the order queued: Yes for the confirmation, then Ok for the notice that
    // the action was deleted.
    m_prompts.button(MsgAnswer::Yes).button(MsgAnswer::Ok);
    ctl.cmdDel->click();
    // A negative reading means the rowid seek no longer finds the action.
    EXPECT_LT(storedDuration(action), 0);
    EXPECT_EQ(ctl.lv->topLevelItemCount(), 0);
    // With the only row gone, nothing is selected and Delete turns off.
    EXPECT_FALSE(ctl.cmdDel->isEnabled());
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown().at(1).text, QStringLiteral("Issue Action has been deleted!"));
    EXPECT_EQ(m_prompts.shown().at(1).title, QStringLiteral("Brindlemark"));
}

TEST_F(ActionsTest, SavesRefusedWhenTheIssueOrTheActionIsGone)
{
    const qint32 action = addAction(m_issue, QStringLiteral("2"));
    frmIssueAction dialog;
    dialog.Init(action, m_issue, frmIssueAction::EditMode);
    dialog.txtDuration->setText(QStringLiteral("5"));
    // The action is deleted after the dialog has read it. The save must then fail with the
    // record-gone text, without writing the action back.
    ASSERT_TRUE(DB().DeleteRecord(action, DB().IssuesActionsTable()));
    dialog.OKButton->click();
    EXPECT_FALSE(dialog.Saved);
    EXPECT_EQ(windowTexts(), QStringList{kRecordGone});
    EXPECT_EQ(actionCount(m_issue), 0);

    m_prompts.clear();
    frmIssueAction added;
    added.Init(-1, m_issue, frmIssueAction::AddMode);
    added.cboAction->setCurrentIndex(0);
    // Deleting the parent issue makes an otherwise valid add fail with its own message, and no
    // action is written.
    ASSERT_TRUE(DB().DeleteRecord(m_issue, DB().IssuesTable()));
    added.OKButton->click();
    EXPECT_FALSE(added.Saved);
    EXPECT_EQ(windowTexts(),
              QStringList{QStringLiteral("The Issue record to which this Action record belongs to no "
                                         "longer exists or is inaccessible.")});
    EXPECT_EQ(actionCount(m_issue), 0);
}

TEST_F(ActionsTest, IssueWindowHostsTheActions)
{
    addAction(m_issue, QStringLiteral("1.5"));
    frmIssue* w = openIssue(m_issue, -1, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IACtl->lv->topLevelItemCount(), 1);
    // The issue window opens with editing off, so its hosted actions list has Add disabled until
    // DoEditModeBtn turns editing on.
    EXPECT_FALSE(w->IACtl->cmdAdd->isEnabled());
    w->DoEditModeBtn();
    EXPECT_TRUE(w->IACtl->cmdAdd->isEnabled());
    // A Yes is queued for any question the window asks when it is closed while editing.
    m_prompts.button(MsgAnswer::Yes);
    w->close();
}

TEST_F(ActionsTest, TemplateReader)
{
    clsIssueTemplate reader;
    // Ids -1 and 0 fail quietly, with no prompt, unlike a stored id whose record has since been
    // deleted.
    EXPECT_FALSE(reader.Init(-1));
    EXPECT_FALSE(reader.Init(0));
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    const qint32 id = addTemplate({{QStringLiteral("psid"), m_hardware},
                                   {QStringLiteral("shortdesc"), QStringLiteral("Short")},
                                   {QStringLiteral("assignedto"), 1000},
                                   {QStringLiteral("priority"), 452},
                                   {QStringLiteral("status"), 401},
                                   {QStringLiteral("issuecat"), 77},
                                   {QStringLiteral("custom1"), QStringLiteral("one")},
                                   {QStringLiteral("custom2"), QStringLiteral("two")},
                                   {QStringLiteral("desc"), QStringLiteral("Long text")},
                                   {QStringLiteral("resolution"), QStringLiteral("Fixed")}});
    // Each accessor returns the matching stored field of the template.
    ASSERT_TRUE(reader.Init(id));
    EXPECT_EQ(reader.PSId(), m_hardware);
    EXPECT_EQ(reader.ShortDesc(), QStringLiteral("Short"));
    EXPECT_EQ(reader.AssignedTo(), 1000);
    EXPECT_EQ(reader.Priority(), 452);
    EXPECT_EQ(reader.STATUS(), 401);
    EXPECT_EQ(reader.Category(), 77);
    EXPECT_EQ(reader.custom1(), QStringLiteral("one"));
    EXPECT_EQ(reader.custom2(), QStringLiteral("two"));
    EXPECT_EQ(reader.Desc(), QStringLiteral("Long text"));
    EXPECT_EQ(reader.Resolution(), QStringLiteral("Fixed"));

    // Once the record is deleted, Init on its id fails and shows the record-gone text.
    ASSERT_TRUE(DB().DeleteRecord(id, DB().IssuesTemplatesTable()));
    EXPECT_FALSE(reader.Init(id));
    EXPECT_EQ(windowTexts(), QStringList{kRecordGone});
}

} // namespace
