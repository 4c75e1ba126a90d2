/*
 * Drives the Purge Old Issues wizard through its steps: an advice page, a criteria page with a
 * submit date and a status, and a preview that lists matching issues and turns Next into Purge
 * Now. Tests store issues with actions and attachment folders, open the wizard through the main
 * window and step to the preview with the fixture's helpers. They then check the listing order,
 * the input checks, what a confirmed purge removes, how rows locked by another user are kept and
 * reported, and how a cancelled fill, a close during the walk or a close during Print's printer
 * choice end. Scripted prompts in m_prompts answer message boxes and record what was shown.
 */
#include "DataFixture.h"
#include "IssueListsFixture.h"

#include "common/ui/HelpContext.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/clsDB.h"
#include "issues/core/IssueListModel.h"
#include "issues/frmPurgeIssues.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

namespace {

class PurgeIssuesTest : public IssueListsFixture {
protected:
    // Opens the wizard from the main window and finds it by its form tag; returns null if no such
    // form exists or it is not a frmPurgeIssues.
    frmPurgeIssues* open()
    {
        m_main.PurgeOldIssues();
        QWidget* window = nullptr;
        SysUI().GetFormWithTag(QStringLiteral("PURGEISSUES"), window);
        return dynamic_cast<frmPurgeIssues*>(window);
    }
    // Steps an open wizard to the preview with the criteria.
    static void stepToPreview(frmPurgeIssues* w, const QString& date, qint32 status)
    {
        // The first Next leaves the advice page for the criteria page; the second, with date and
        // status set, builds the preview.
        w->cmdNext->click();
        w->txtDateSubmit->setText(date);
        // findData gives -1 for an unknown status, which leaves the combo with no choice.
        w->cboStatus->setCurrentIndex(w->cboStatus->findData(status));
        w->cmdNext->click();
    }
    // Opens and steps in one call; returns null without stepping when the wizard did not open.
    frmPurgeIssues* preview(const QString& date, qint32 status)
    {
        frmPurgeIssues* w = open();
        if (w)
            stepToPreview(w, date, status);
        return w;
    }
    // The preview lists its issues in text order of their numbers.
    static void expectInTextOrder(const IssueListModel* model)
    {
        // Turns each listed id into decimal text and checks the list equals its own string sort,
        // so 10000 must come before 9999.
        QStringList numbers;
        for (const qint32 id : listedIds(model))
            numbers.append(QString::number(id));
        QStringList sorted = numbers;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(numbers, sorted);
    }
    // An attachment folder with one file for the issue.
    void attach(qint32 id)
    {
        // The folder comes from the database's attachment path for the issue with the _i suffix,
        // the same path hasFolder checks.
        const QString folder = DB().GetAttachmentSubDir(id, QStringLiteral("_i"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("note.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file makes the folder non-empty, so a purge has to remove a folder with content.
        file.write("kept");
    }
    static bool hasFolder(qint32 id) { return QDir(DB().GetAttachmentSubDir(id, QStringLiteral("_i"))).exists(); }
    // Finds the record number of the row whose rowid tag holds id. It selects that tag, seeks the
    // number, and takes d4recNo when the seek returns 0, else -1. The table is closed before
    // returning.
    static long recordOf(qint32 id, const QString& table)
    {
        DATA4* t = DB().OpenTable(table);
        d4tagSelect(t, d4tag(t, "rowid"));
        const long recno = d4seekDouble(t, id) == 0 ? d4recNo(t) : -1;
        d4close(t);
        return recno;
    }
    static QSet<qint32> remaining()
    {
        // Every stored issue id, whatever its fields.
        return idsWhere([](const StoredIssue&) { return true; });
    }
    // Purge Now, answered Yes, while another user holds the row of `table`
    // with the identifier `id`; the message boxes shown.
    QStringList purgeWhileHeld(frmPurgeIssues* w, const QString& table, qint32 id)
    {
        // The holder keeps the found record locked as another user would for the whole purge;
        // holding() confirms the lock was taken.
        bmtest::LockHolder holder(table, recordOf(id, table));
        EXPECT_TRUE(holder.holding());
        // Clearing first makes boxTexts return only the boxes of this purge.
        m_prompts.clear();
        m_prompts.button(MsgAnswer::Yes);
        // At step 2, Next is Purge Now.
        w->cmdNext->click();
        return boxTexts();
    }
};

TEST_F(PurgeIssuesTest, PreviewListsTheIssuesOfTheStatusOnOrBeforeTheDateInTextOrder)
{
    // This issue's date equals the cut-off, which checks the on-or-before rule.
    const qint32 onDay = makeIssue(QStringLiteral("On the day"), 1000, 405, QStringLiteral("12/31/2020"));
    // A date past the cut-off and, below, an open status: both must be left out of the preview.
    const qint32 after = makeIssue(QStringLiteral("Day after"), 1000, 405, QStringLiteral("1/1/2021"));
    // An empty submit date is still listed, as row 2 shows with an empty date field.
    const qint32 undated = makeIssue(QStringLiteral("No date"), 1000, 405, QString());
    const qint32 open = makeIssue(QStringLiteral("Still open"), 1000, 400, QStringLiteral("1/1/2019"));
    const qint32 high = makeIssue(QStringLiteral("Ten thousand"), 1000, 405, QStringLiteral("5/5/2019"));
    const qint32 low = makeIssue(QStringLiteral("Nine nine"), 1000, 405, QStringLiteral("5/6/2019"));
    // Renumbering two issues to 10000 and 9999 makes text order differ from number order.
    pokeField(DB().IssuesTable(), high, "rowid", 10000);
    pokeField(DB().IssuesTable(), low, "rowid", 9999);
    (void)after;
    (void)open;

    frmPurgeIssues* w = preview(QStringLiteral("12/31/2020"), 405);
    ASSERT_TRUE(w);
    EXPECT_EQ(HelpContext::of(w), 1510);
    // Step 2 is the preview; its Next reads Purge Now and the criteria label repeats the date and
    // the status name.
    EXPECT_EQ(w->step(), 2);
    EXPECT_EQ(w->cmdNext->text(), QStringLiteral("Purge Now"));
    EXPECT_EQ(w->lblCriteria->text(),
              QStringLiteral("Issues submitted on or before 12/31/2020 with an issue status of 'Closed'"));
    // In text order of the numbers: 1000, 10000, 1002, 9999.
    EXPECT_EQ(listedIds(w->model()), (QList<qint32>{onDay, 10000, undated, 9999}));
    // Row text is the number, submit date, status name and summary, joined with |.
    EXPECT_EQ(rowText(w->model(), 0), QStringLiteral("%1|12/31/2020|Closed|On the day").arg(onDay));
    EXPECT_EQ(rowText(w->model(), 2), QStringLiteral("%1||Closed|No date").arg(undated));
    EXPECT_EQ(w->lblNumIssues->text(), QStringLiteral("4 issue(s)"));
}

TEST_F(PurgeIssuesTest, ALongPreviewReachesItsViewOnceInItsSortedOrder)
{
    // More rows than a fill's first batch: the view lays out the preview's
    // rows once, sorted, not at each batch and again for the sort.
    QSet<qint32> made;
    // 260 issues are more than a fill's first batch.
    for (int i = 0; i < 260; ++i)
        made.insert(makeIssue(QStringLiteral("Old %1").arg(i), 1000, 405, QStringLiteral("1/1/2020")));
    frmPurgeIssues* w = open();
    ASSERT_TRUE(w);
    // The spies attach after open and before the preview, so they count only the preview's model
    // signals.
    QSignalSpy inserted(w->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reordered(w->model(), &QAbstractItemModel::layoutChanged);
    stepToPreview(w, QStringLiteral("12/31/2020"), 405);
    ASSERT_EQ(w->step(), 2);
    // One rowsInserted and no layoutChanged mean the rows reached the view once, already sorted.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reordered.count(), 0);
    EXPECT_EQ(listedIdSet(w->model()), made);
    expectInTextOrder(w->model());
    EXPECT_EQ(w->lblNumIssues->text(), QStringLiteral("260 issue(s)"));
}

TEST_F(PurgeIssuesTest, ADamagedIndexIsToldAndThePreviewShowsNoCount)
{
    makeIssue(QStringLiteral("Old"), 1000, 405, QStringLiteral("1/1/2019"));
    // Damages the index tags and keeps the index file name that the message must name.
    const QString cdx = bmtest::damageIndexTags(DB().IssuesTable());
    frmPurgeIssues* w = preview(QStringLiteral("12/31/2020"), 405);
    ASSERT_TRUE(w);
    EXPECT_TRUE(bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx,
                                         QStringLiteral("frmPurgeIssues_LoadIssues")));
    // The count label stays empty when the load fails.
    EXPECT_EQ(w->lblNumIssues->text(), QString());
}

TEST_F(PurgeIssuesTest, SeededPreviewMatchesTheTable)
{
    seed(30, 400, 80);
    frmPurgeIssues* w = preview(QStringLiteral("6/30/2023"), 405);
    ASSERT_TRUE(w);
    // Stored submit dates are year, month and day digits, so a text compare of at most the cut-off
    // digits means on or before that date.
    const QSet<qint32> expected = idsWhere(
        [](const StoredIssue& i) { return i.status == 405 && i.submitdt.compare(QStringLiteral("20230630")) <= 0; });
    // More than 100 matches keeps the check from passing on a nearly empty preview.
    ASSERT_GT(expected.size(), 100);
    EXPECT_EQ(listedIdSet(w->model()), expected);
    expectInTextOrder(w->model());
}

TEST_F(PurgeIssuesTest, StepsCheckTheCriteriaAndPreviousNeverGoesBelowTheFirst)
{
    frmPurgeIssues* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purge (Delete) Old Issues Wizard"));
    EXPECT_EQ(w->step(), 0);
    EXPECT_FALSE(w->cmdPrevious->isEnabled());
    // Page 0 shows first, with backup advice; Previous is disabled there, and calling its handler
    // directly still leaves step 0.
    EXPECT_FALSE(w->frm[0]->isHidden());
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("lblAdvice"))
                    ->text()
                    .contains(QStringLiteral("backup your Brindlemark database now")));
    w->cmdPrevious_Click();
    EXPECT_EQ(w->step(), 0);
    w->cmdNext->click();
    EXPECT_EQ(w->step(), 1);
    EXPECT_FALSE(w->frm[1]->isHidden());
    EXPECT_TRUE(w->frm[0]->isHidden());
    // The status combo starts with no choice.
    EXPECT_EQ(w->cboStatus->currentIndex(), -1);

    // Each failing Next must show one window text: this header, then one line per fault, date
    // before status.
    const QString header = QStringLiteral("Please correct the following errors before proceeding:\r\n\r\n");
    // Each case sets a date text and either the first status or none; blank, spaces-only,
    // impossible and time-only dates each give their own fault.
    const struct {
        const char* date;
        bool status;
        QString faults;
    } cases[] = {
        {"", false,
         QStringLiteral("  - Issue Submit Date must be entered.\r\n  - Issue Status Criteria must be selected.\r\n")},
        {"  ", true, QStringLiteral("  - Issue Submit Date must be entered.\r\n")},
        {"31/31/2020", false,
         QStringLiteral(
             "  - Issue Submit Date is not a valid date.\r\n  - Issue Status Criteria must be selected.\r\n")},
        {"12/31/2020", false, QStringLiteral("  - Issue Status Criteria must be selected.\r\n")},
        {"10:30", true, QStringLiteral("  - Issue Submit Date is not a valid date.\r\n")}, // a time, no date
    };
    for (const auto& c : cases) {
        m_prompts.clear();
        w->txtDateSubmit->setText(QLatin1String(c.date));
        // Index 0 is a real status; -1 means none chosen.
        w->cboStatus->setCurrentIndex(c.status ? 0 : -1);
        w->cmdNext->click();
        // A failed check keeps the wizard on the criteria page.
        EXPECT_EQ(w->step(), 1) << c.date;
        EXPECT_EQ(windowTexts(), QStringList{header + c.faults}) << c.date;
        EXPECT_EQ(m_prompts.last().style, 3);
    }
    w->txtDateSubmit->setText(QStringLiteral("12/31/2020"));
    w->cboStatus->setCurrentIndex(0);
    // Valid input reaches the preview; no issues exist in this test, so it lists none.
    w->cmdNext->click();
    EXPECT_EQ(w->step(), 2);
    EXPECT_EQ(w->lblNumIssues->text(), QStringLiteral("0 issue(s)"));
    m_prompts.clear();
    w->cmdNext->click(); // Purge Now with nothing listed
    // Purge Now with nothing listed only says so and stays on the preview.
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("Currently, there are no issues to purge/delete that meet your criteria.")});
    EXPECT_EQ(w->step(), 2);
    // Three Previous clicks from step 2 stop at step 0 rather than going below it.
    w->cmdPrevious->click();
    w->cmdPrevious->click();
    w->cmdPrevious->click();
    EXPECT_EQ(w->step(), 0);
}

TEST_F(PurgeIssuesTest, PurgeNowDeletesTheRowsTheirActionsAndFoldersAfterYes)
{
    const qint32 a = makeIssue(QStringLiteral("A"), 1000, 405, QStringLiteral("1/1/2020"));
    const qint32 b = makeIssue(QStringLiteral("B"), 1000, 405, QStringLiteral("1/2/2020"));
    // Status 404 keeps this issue out of the preview, so its actions and folder must survive.
    const qint32 kept = makeIssue(QStringLiteral("Kept"), 1000, 404, QStringLiteral("1/2/2020"));
    // Each issue gets two actions and an attachment folder.
    for (const qint32 id : {a, b, kept}) {
        addAction(id, QStringLiteral("10"));
        addAction(id, QStringLiteral("20"));
        attach(id);
    }
    frmPurgeIssues* w = preview(QStringLiteral("12/31/2020"), 405);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->model()->rowCount(), 2);

    // Anything but Yes keeps everything.
    m_prompts.clear();
    // No is scripted first: one confirmation shows, defaulting to its second button, and all three
    // issues remain.
    m_prompts.button(MsgAnswer::No);
    w->cmdNext->click();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Are you sure you want to PERMANENTLY DELETE the displayed issues?"));
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(m_prompts.last().style, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2);
    EXPECT_EQ(remaining().size(), 3);

    m_prompts.clear();
    // Yes confirms, and Ok answers the summary box that follows.
    m_prompts.button(MsgAnswer::Yes).button(MsgAnswer::Ok);
    w->cmdNext->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("2 issues have been deleted!"));
    EXPECT_EQ(remaining(), QSet<qint32>{kept});
    for (const qint32 id : {a, b}) {
        EXPECT_EQ(actionCount(id), 0);
        EXPECT_FALSE(hasFolder(id));
    }
    EXPECT_EQ(actionCount(kept), 2);
    EXPECT_TRUE(hasFolder(kept));
    // After the purge the list is empty, Next and Previous are disabled and the wizard offers only
    // Finish.
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_EQ(w->CancelButton->text(), QStringLiteral("Finish"));
    EXPECT_FALSE(w->cmdNext->isEnabled());
    EXPECT_FALSE(w->cmdPrevious->isEnabled());
    EXPECT_TRUE(w->lblPurgeNow->isHidden());
}

TEST_F(PurgeIssuesTest, AnIssueLockedByAnotherUserKeepsItsRowActionsAndFolderAndIsNamed)
{
    const qint32 a = makeIssue(QStringLiteral("A"), 1000, 405, QStringLiteral("1/1/2020"));
    const qint32 locked = makeIssue(QStringLiteral("Locked"), 1000, 405, QStringLiteral("1/2/2020"));
    const qint32 c = makeIssue(QStringLiteral("C"), 1000, 405, QStringLiteral("1/3/2020"));
    for (const qint32 id : {a, locked, c}) {
        addAction(id, QStringLiteral("10"));
        attach(id);
    }
    frmPurgeIssues* w = preview(QStringLiteral("12/31/2020"), 405);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->model()->rowCount(), 3);
    // Another user holds the row of the middle issue during the purge.
    const QStringList boxes = purgeWhileHeld(w, DB().IssuesTable(), locked);
    ASSERT_GE(boxes.size(), 2);
    // The second-last box tells of the lock; the last counts the other two issues as deleted and
    // names the held one.
    EXPECT_TRUE(boxes.at(boxes.size() - 2).startsWith(QStringLiteral("RECORD LOCKED: Unable to Delete from ")));
    EXPECT_EQ(
        boxes.last(),
        QStringLiteral("2 issues have been deleted!\r\n\r\nNot deleted (locked by another user): %1").arg(locked));
    EXPECT_EQ(remaining(), QSet<qint32>{locked});
    // The held issue keeps its action and folder, while the others lose theirs.
    EXPECT_EQ(actionCount(locked), 1);
    EXPECT_TRUE(hasFolder(locked));
    EXPECT_EQ(actionCount(a), 0);
    EXPECT_FALSE(hasFolder(c));
}

TEST_F(PurgeIssuesTest, AnIssueWithAnActionLockedByAnotherUserStaysWholeAndIsNamed)
{
    const qint32 a = makeIssue(QStringLiteral("A"), 1000, 405, QStringLiteral("1/1/2020"));
    const qint32 held = makeIssue(QStringLiteral("Held"), 1000, 405, QStringLiteral("1/2/2020"));
    // Actions are stored in order, indexes 0 to 2 for a and 3 to 5 for held, so index 4 is held's
    // middle action.
    QList<qint32> heldActions;
    for (const qint32 id : {a, held}) {
        for (const char* duration : {"10", "20", "30"})
            heldActions.append(addAction(id, QLatin1String(duration)));
        attach(id);
    }
    frmPurgeIssues* w = preview(QStringLiteral("12/31/2020"), 405);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->model()->rowCount(), 2);
    // Another user holds the middle action of the second issue.
    const QStringList boxes = purgeWhileHeld(w, DB().IssuesActionsTable(), heldActions.at(4));
    ASSERT_GE(boxes.size(), 2);
    // The lock box names the actions table and the issue's number, not the action's.
    EXPECT_EQ(boxes.at(boxes.size() - 2),
              QStringLiteral("RECORD LOCKED: Unable to Delete from ") + DB().IssuesActionsTable()
                  + QStringLiteral("(id=%1) !").arg(held));
    EXPECT_EQ(boxes.last(),
              QStringLiteral("1 issues have been deleted!\r\n\r\nNot deleted (locked by another user): %1").arg(held));
    // Held keeps all three actions, not only the locked one, along with its row and folder, so
    // only a is counted.
    EXPECT_EQ(remaining(), QSet<qint32>{held});
    EXPECT_EQ(actionCount(held), 3);
    EXPECT_TRUE(hasFolder(held));
    EXPECT_EQ(actionCount(a), 0);
    EXPECT_FALSE(hasFolder(a));
}

TEST_F(PurgeIssuesTest, APreviewCancelledPartWayPurgesExactlyItsRows)
{
    for (int i = 0; i < 260; ++i)
        makeIssue(QStringLiteral("Old %1").arg(i), 1000, 405, QStringLiteral("1/1/2020"));
    bool cancelled = false;
    duringFill([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<frmProgress*>(top);
            if (wait && wait->isVisible() && !wait->cmdCancel->isHidden()) {
                // The wait dialog of the preview must show this text before Cancel is clicked.
                EXPECT_EQ(wait->lblMsg->text(),
                          QStringLiteral("Displaying issues that meet the criteria. Please wait..."));
                wait->cmdCancel->click();
                cancelled = true;
                return true;
            }
        }
        return false;
    });
    frmPurgeIssues* w = preview(QStringLiteral("12/31/2020"), 405);
    ASSERT_TRUE(w);
    ASSERT_TRUE(cancelled);
    const QList<qint32> listed = listedIds(w->model());
    ASSERT_GT(listed.size(), 0);
    // A count above 0 and below 260 shows the cancel landed part way.
    ASSERT_LT(listed.size(), 260);
    // The count label follows the rows actually listed.
    EXPECT_EQ(w->lblNumIssues->text(), QString::number(listed.size()) + QStringLiteral(" issue(s)"));
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    // Purge Now must delete exactly the listed rows and leave the other 260 minus that count.
    w->cmdNext->click();
    EXPECT_EQ(boxTexts().last(), QString::number(listed.size()) + QStringLiteral(" issues have been deleted!"));
    const QSet<qint32> left = remaining();
    EXPECT_EQ(left.size(), 260 - listed.size());
    for (const qint32 id : listed)
        EXPECT_FALSE(left.contains(id)) << id;
}

// The wizard closed while the printer choice of its preview's Print is open:
// nothing is printed, nothing said, and the gone list is left alone.
TEST_F(PurgeIssuesTest, PrintStopsQuietlyWhenTheWizardIsClosedDuringThePrinterChoice)
{
    makeIssue(QStringLiteral("Old"), 1000, 405, QStringLiteral("1/1/2020"));
    frmPurgeIssues* w = preview(QStringLiteral("12/31/2020"), 405);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->model()->rowCount(), 1);
    QPointer<frmPurgeIssues> watched(w);
    const QString pdf = m_temp.file(QStringLiteral("purge.pdf"));
    m_prompts.clear();
    // The meanwhile step runs while the printer choice is open. It closes the wizard and flushes
    // deferred deletes, so the form is destroyed before the choice returns. The printer script
    // names a PDF file that must never appear.
    m_prompts
        .meanwhile([w] {
            w->CancelButton->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        })
        .printer({QString(), pdf, 1});
    w->cmdPrintLV->click();
    // The form is gone, no PDF exists, only the printer prompt was shown and no prompt went
    // unscripted.
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::PrinterSelection);
    EXPECT_EQ(m_prompts.unscripted(), 0);
}

TEST_F(PurgeIssuesTest, CancelDuringThePreviewClosesTheWizardAfterTheWalk)
{
    for (int i = 0; i < 260; ++i)
        makeIssue(QStringLiteral("Old %1").arg(i), 1000, 405, QStringLiteral("1/1/2020"));
    frmPurgeIssues* w = open();
    ASSERT_TRUE(w);
    // A QPointer lets the hook and the later check see when the form is deleted.
    QPointer<frmPurgeIssues> watched(w);
    w->cmdNext->click();
    w->txtDateSubmit->setText(QStringLiteral("12/31/2020"));
    w->cboStatus->setCurrentIndex(w->cboStatus->findData(405));
    bool closed = false;
    // While busy() is true, the hook clicks Cancel, closing the wizard during the preview's walk.
    duringFill([&] {
        if (!watched || !watched->busy())
            return false;
        watched->CancelButton->click();
        closed = true;
        return true;
    });
    w->cmdNext->click();
    ASSERT_TRUE(closed);
    // After the flush the wizard is gone, and nothing was purged, so all 260 issues remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(remaining().size(), 260);
}

} // namespace
