/*
 * Drives the My Issues window through the main window's menu entry and checks several things: what
 * it lists, how its two filter combos, caption, count label and colours respond, how its refresh
 * timer and stored settings behave, and how it copes with a damaged index, a cancelled fill and
 * requests made while a fill runs. The fixture class opens the form and finds it by its tag. Its
 * helpers imitate user choices and pin the clock, so each test stores issues first, then opens the
 * window, then acts. Several tests use IssueListsFixture hooks such as duringFill, which run code
 * while the list is being filled.
 */
#include "IssueListsFixture.h"

#include "common/Clock.h"
#include "common/mdlRegistry.h"
#include "common/ui/HelpContext.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/clsDB.h"
#include "issues/core/IssueListModel.h"
#include "issues/frmMyIssues.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

class MyIssuesTest : public IssueListsFixture {
protected:
    // Opens the window the way the main window does, then fetches it by its form tag. It returns
    // null if no form has that tag or the form is not a frmMyIssues, which each test guards with
    // ASSERT_TRUE.
    frmMyIssues* open()
    {
        m_main.MyIssues();
        QWidget* window = nullptr;
        SysUI().GetFormWithTag(QStringLiteral("MYISSUES"), window);
        return dynamic_cast<frmMyIssues*>(window);
    }
    // Chooses the entry with that item data as a user would; the list
    // follows once the combo box is done with the choice.
    static void choose(QComboBox* cbo, qint32 id)
    {
        const int index = cbo->findData(id);
        ASSERT_GE(index, 0) << id;
        cbo->setCurrentIndex(index);
        // setCurrentIndex alone emits only currentIndexChanged, and Qt raises activated just for
        // user choices, so it is emitted by hand to reach the form's handler as a click would.
        emit cbo->activated(index);
        // Lets any work the handler queued run before the caller checks the list.
        QCoreApplication::processEvents();
    }
    static QColor back(const QComboBox* cbo) { return cbo->palette().color(QPalette::Base); }
    // Pins the clock at the given time so the timer's minute check and the time in the caption are
    // predictable; the day is the same for every call.
    void setTime(int hour, int minute) { Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(hour, minute))); }
};

// Expected Base palette colours of a combo: white at its default choice, light red away from it.
const QColor kWhite(255, 255, 255);
const QColor kLightRed(255, 192, 192);

TEST_F(MyIssuesTest, ListsTheIssuesOfTheChosenAssigneeNarrowedByStatus)
{
    seed(30, 400);
    // Assignee -1 leaves this issue unassigned, so it is absent from the first list and is the
    // only row once Un-Assigned is chosen.
    const qint32 unassigned = makeIssue(QStringLiteral("Nobody's"), -1, 400, QStringLiteral("3/1/2024"));
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(HelpContext::of(w), 1230);
    const QSet<qint32> mine = idsWhere([](const StoredIssue& i) { return i.assignedTo == 1000; });
    ASSERT_GT(mine.size(), 50);
    // Comparing as sets and then the row count also catches an issue listed twice.
    EXPECT_EQ(listedIdSet(w->model()), mine);
    EXPECT_EQ(w->model()->rowCount(), mine.size());
    EXPECT_EQ(w->lblCust->text(), QString::number(mine.size()) + QStringLiteral(" Issue(s)"));
    // Every row names its customer as a lookup of that one customer does,
    // also once the fill has met enough customers to read them all at once.
    QHash<qint32, qint32> customerOf;
    for (const StoredIssue& issue : storedIssues())
        customerOf.insert(issue.id, issue.custId);
    const QList<qint32> listed = listedIds(w->model());
    for (int row = 0; row < listed.size(); ++row)
        EXPECT_EQ(w->model()->index(row, 3).data().toString(), DB().GetCustomername(customerOf.value(listed.at(row))))
            << "issue " << listed.at(row);
    // The caption names the chosen assignee and status and ends with the load time, 10:30:00 AM
    // under the fixture's clock.
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("My Issues (Assigned to: ") + w->cboAssignedTo->currentText()
                  + QStringLiteral(", Status ='All') @10:30:00 AM"));

    // Status 405 is the entry the caption shows as Closed; the list narrows to those issues of the
    // same assignee.
    choose(w->cboStatus, 405);
    const QSet<qint32> closed = idsWhere([](const StoredIssue& i) { return i.assignedTo == 1000 && i.status == 405; });
    ASSERT_FALSE(closed.isEmpty());
    EXPECT_EQ(listedIdSet(w->model()), closed);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(", Status ='Closed') @")));

    // Status goes back to All first, so choosing Un-Assigned afterwards lists every unassigned
    // issue, here just the one made above.
    choose(w->cboStatus, -1);
    choose(w->cboAssignedTo, -1);
    EXPECT_EQ(listedIds(w->model()), QList<qint32>{unassigned});
    EXPECT_EQ(w->lblCust->text(), QStringLiteral("1 Issue(s)"));
}

TEST_F(MyIssuesTest, ADamagedIndexIsToldAndNoCaptionIsSet)
{
    makeIssue(QStringLiteral("Mine"), 1000, 400, QStringLiteral("3/1/2024"));
    // Damages the index tags of the issues table and keeps the index file name that the error text
    // must mention.
    const QString cdx = bmtest::damageIndexTags(DB().IssuesTable());
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    // The message box must name the damaged index and the loading routine, and the caption must
    // not take its loaded form.
    EXPECT_TRUE(bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx,
                                         QStringLiteral("frmMyIssues_LoadIssues")));
    EXPECT_FALSE(w->windowTitle().startsWith(QStringLiteral("My Issues (Assigned to: ")));
}

TEST_F(MyIssuesTest, ARowShowsItsTextsAndOpensItsIssue)
{
    const qint32 id = makeIssue(QStringLiteral("  Printer jams  "), 1000, 401, QStringLiteral("12/31/2009"));
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->model()->rowCount(), 1);
    // Fields are joined with |, the summary is trimmed of its outer spaces, and the last field
    // holds the submit date as year, month and day digits, which sort correctly as text.
    EXPECT_EQ(rowText(w->model(), 0),
              QStringLiteral("High|In Progress|12/31/2009|Acme|Printer jams|Hardware|20091231"));
    // That digit column is the hidden column 6, headed Date Sorting.
    EXPECT_TRUE(w->lv->isColumnHidden(6));
    EXPECT_EQ(w->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Date Sorting"));
    // The first row is selected on load, keyed N plus the issue number, which enables Properties.
    EXPECT_EQ(selectedKey(w->lv), QStringLiteral("N%1").arg(id));
    EXPECT_TRUE(w->cmdProperties->isEnabled());
    QTest::keyClick(w->lv, Qt::Key_Return);
    EXPECT_TRUE(SysUI().IsFormLoaded(QStringLiteral("I%1").arg(id)));
}

TEST_F(MyIssuesTest, CombosAreWhiteAtTheirDefaultsAndLightRedAwayFromThem)
{
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboAssignedTo->currentData().toInt(), 1000);
    EXPECT_EQ(w->cboAssignedTo->itemText(0), QStringLiteral("Un-Assigned"));
    EXPECT_EQ(w->cboStatus->itemText(0), QStringLiteral("All"));
    EXPECT_EQ(back(w->cboAssignedTo), kWhite);
    EXPECT_EQ(back(w->cboStatus), kWhite);
    EXPECT_FALSE(w->cmdProperties->isEnabled()); // nothing listed

    // A non-default status turns only the status combo light red, because each combo is judged
    // against its own default.
    choose(w->cboStatus, 400);
    EXPECT_EQ(back(w->cboStatus), kLightRed);
    EXPECT_EQ(back(w->cboAssignedTo), kWhite);
    choose(w->cboAssignedTo, -1);
    EXPECT_EQ(back(w->cboAssignedTo), kLightRed);
    // Back at both defaults, assignee 1000 and status All, both combos are white again.
    choose(w->cboAssignedTo, 1000);
    choose(w->cboStatus, -1);
    EXPECT_EQ(back(w->cboAssignedTo), kWhite);
    EXPECT_EQ(back(w->cboStatus), kWhite);
}

TEST_F(MyIssuesTest, TimerReloadsQuietlyOnlyInMinutesEndingInFiveOrZero)
{
    SavePrefString(QStringLiteral("AutoRefreshMyIssues"), QStringLiteral("Y"));
    makeIssue(QStringLiteral("One"), 1000, 400, QStringLiteral("3/1/2024"));
    const qint32 two = makeIssue(QStringLiteral("Two"), 1000, 400, QStringLiteral("3/2/2024"));
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ckAutoRefresh->isChecked());
    EXPECT_TRUE(w->tmRefresh->isActive());
    // 40000 ms is under a minute, so every minute gets at least one tick.
    EXPECT_EQ(w->tmRefresh->interval(), 40000);
    // Selecting issue two first checks that a timer reload keeps the selection.
    selectIssue(w->lv, two);
    // Issue three is stored after the load, so only a reload can list it.
    makeIssue(QStringLiteral("Three"), 1000, 400, QStringLiteral("3/3/2024"));
    // Counts the wait dialogs shown so far; the timer reloads must not add any.
    const int waits = waitDialogsShown();

    // Minute 4 is not a multiple of five, so the tick does nothing: the list keeps two rows and
    // the caption keeps the open time.
    setTime(10, 4);
    w->tmRefresh_Timer();
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("@10:30:00 AM")));

    // Minute 5 qualifies, so the tick reloads quietly, the caption takes the new time and the
    // label counts all three issues.
    setTime(10, 5);
    w->tmRefresh_Timer();
    EXPECT_EQ(w->model()->rowCount(), 3);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("@10:05:00 AM")));
    EXPECT_EQ(w->lblCust->text(), QStringLiteral("3 Issue(s)"));
    EXPECT_EQ(waitDialogsShown(), waits);
    EXPECT_EQ(selectedKey(w->lv), QStringLiteral("N%1").arg(two));

    // A reload by hand shows the wait dialog.
    w->cmdRefresh->click();
    EXPECT_EQ(waitDialogsShown(), waits + 1);

    // Unticked, the timer stops and its ticks do nothing.
    w->ckAutoRefresh->click();
    EXPECT_FALSE(w->tmRefresh->isActive());
    // Issue four is stored before a tick at minute 10, which would qualify, so the unchanged count
    // shows the tick is ignored.
    makeIssue(QStringLiteral("Four"), 1000, 400, QStringLiteral("3/4/2024"));
    setTime(10, 10);
    w->tmRefresh_Timer();
    EXPECT_EQ(w->model()->rowCount(), 3);
}

TEST_F(MyIssuesTest, SettingsAreReadAsStoredAndWrittenAtClose)
{
    // Only the exact text Y turns auto refresh on; lower case, 1, empty and Yes all leave it off.
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"Y", true}, {"y", false}, {"1", false}, {"", false}, {"Yes", false}};
    for (const auto& c : cases) {
        SavePrefString(QStringLiteral("AutoRefreshMyIssues"), QLatin1String(c.stored));
        frmMyIssues* w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ckAutoRefresh->isChecked(), c.on) << c.stored;
        EXPECT_EQ(w->tmRefresh->isActive(), c.on) << c.stored;
        w->CancelButton->click();
        // Runs pending deferred deletes so the closed form is gone before the stored value is read
        // and before the next open looks up its tag.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing writes Y when the box is ticked and an empty string otherwise, whatever text was
        // stored before.
        EXPECT_EQ(GetPrefString(QStringLiteral("AutoRefreshMyIssues")), c.on ? QStringLiteral("Y") : QString())
            << c.stored;
    }

    // A status chosen last time is chosen again; a deleted one leaves "All".
    const qint32 waiting = addCategory(QStringLiteral("Parked"), 101);
    // Stores the new category's id as the last status chosen, so the next open selects it.
    SavePrefLong(QStringLiteral("LastIssueSearchStatusID"), waiting);
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboStatus->currentText(), QStringLiteral("Parked"));
    // Choosing another status and then closing stores that choice in its place.
    choose(w->cboStatus, 403);
    w->CancelButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetPrefLong(QStringLiteral("LastIssueSearchStatusID")), 403);

    // With the category deleted, the stored id matches no combo entry, so the status falls back to
    // All.
    ASSERT_TRUE(DB().DeleteRecord(waiting, DB().CategoryTable()));
    SavePrefLong(QStringLiteral("LastIssueSearchStatusID"), waiting);
    w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboStatus->currentText(), QStringLiteral("All"));
}

TEST_F(MyIssuesTest, SubmitSortsByTheStoredDateAndEachReloadStartsAscendingAgain)
{
    makeIssue(QStringLiteral("b"), 1000, 400, QStringLiteral("1/1/2010"));
    makeIssue(QStringLiteral("a"), 1000, 400, QStringLiteral("12/31/2009"));
    makeIssue(QStringLiteral("c"), 1000, 400, QStringLiteral("2/1/2010"));
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    // Reads the shown texts of one column, top to bottom.
    const auto column = [w](int c) {
        QStringList texts;
        for (int row = 0; row < w->model()->rowCount(); ++row)
            texts.append(w->model()->index(row, c).data().toString());
        return texts;
    };
    // Clicking the date header sorts by the hidden stored date, not the shown text. As text, these
    // three dates would order differently, because the month comes first and is not padded.
    w->lv->header()->sectionClicked(2);
    EXPECT_EQ(column(2),
              (QStringList{QStringLiteral("12/31/2009"), QStringLiteral("1/1/2010"), QStringLiteral("2/1/2010")}));
    // A second click on the same header reverses the order.
    w->lv->header()->sectionClicked(2);
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    // A newly clicked column starts ascending.
    w->lv->header()->sectionClicked(4);
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    w->lv->header()->sectionClicked(4);
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    // After Refresh, the next click on column 4 sorts ascending even though its last sort was
    // descending.
    w->cmdRefresh->click();
    w->lv->header()->sectionClicked(4);
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(MyIssuesTest, AFillCancelledPartWayStillNamesTheCustomersOfItsRows)
{
    // Names are looked up once the walk ends, for every customer the rows
    // named: here enough customers for them all to be read in one pass.
    seed(40, 1500);
    QHash<qint32, qint32> customerOf;
    for (const StoredIssue& issue : storedIssues())
        customerOf.insert(issue.id, issue.custId);
    const QSet<qint32> mine = idsWhere([](const StoredIssue& i) { return i.assignedTo == 1000; });
    // At least 200 issues of this assignee, so a cancel can land part way through the fill.
    ASSERT_GT(mine.size(), 200);
    bool cancelled = false;
    // The hook looks for a visible wait dialog whose Cancel button shows, and clicks it.
    duringFill([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<frmProgress*>(top);
            if (wait && wait->isVisible() && !wait->cmdCancel->isHidden()) {
                wait->cmdCancel->click();
                cancelled = true;
                return true;
            }
        }
        return false;
    });
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(cancelled);
    const QList<qint32> listed = listedIds(w->model());
    ASSERT_GT(listed.size(), 0);
    // Some but not all of the assignee's issues listed shows the cancel landed mid-fill.
    ASSERT_LT(listed.size(), mine.size());
    QSet<qint32> customers;
    for (int row = 0; row < listed.size(); ++row) {
        const qint32 customer = customerOf.value(listed.at(row));
        customers.insert(customer);
        EXPECT_EQ(w->model()->index(row, 3).data().toString(), DB().GetCustomername(customer))
            << "issue " << listed.at(row);
    }
    EXPECT_GE(customers.size(), 16);
}

TEST_F(MyIssuesTest, RequestsDuringAFillWaitForItAndCloseEndsItSafely)
{
    // Odd i gives status 400 and even i gives 405, so there are 125 of each; choosing 405 later
    // must list exactly 125.
    for (int i = 0; i < 250; ++i)
        makeIssue(QStringLiteral("Mine %1").arg(i), 1000, i % 2 ? 400 : 405, QStringLiteral("3/1/2024"));
    frmMyIssues* w = open();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->model()->rowCount(), 250);

    // A status chosen while the fill yields is listed once the fill ends;
    // a Refresh meanwhile is refused.
    bool changed = false;
    // Only while filling() is true, the hook clicks Refresh, which must be refused, then chooses
    // Closed as a user would.
    duringFill([&] {
        if (!w->filling())
            return false;
        changed = true;
        w->cmdRefresh->click();
        const int index = w->cboStatus->findData(405);
        w->cboStatus->setCurrentIndex(index);
        emit w->cboStatus->activated(index);
        return true;
    });
    // This Refresh starts the fill the hook acts in; processEvents lets the status chosen
    // meanwhile be listed after the fill ends.
    w->cmdRefresh->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(changed);
    EXPECT_EQ(w->model()->rowCount(), 125);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Status ='Closed'")));

    // Close from inside the fill: the fill stops, then the window goes.
    QPointer<frmMyIssues> watched(w);
    bool closed = false;
    duringFill([&] {
        if (!watched || !watched->filling())
            return false;
        closed = true;
        // Cancel is clicked from inside the fill; the fill must stop before the window goes.
        watched->CancelButton->click();
        return true;
    });
    w->cmdRefresh->click();
    ASSERT_TRUE(closed);
    // After the flush, the form must be deleted and no longer registered under its tag.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("MYISSUES")));
}

} // namespace
