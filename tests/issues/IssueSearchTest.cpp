/*
 * Tests the issue search: result windows filled for given words, match type, searched fields and
 * product/service; the word matcher on its own; sorting and refresh; a seeded database; cancelling
 * during a fill; and the search dialog driven through the main window. The IssueSearchTest
 * constructor adds four issues and a Software category, and the case tables name issues by their
 * position in creation order. SearchDialogTest answers the modal dialog from a zero-delay timer
 * queued before the main window shows it. The dialog's choices are then checked both in the result
 * window and in the stored preferences.
 */
#include "IssueListsFixture.h"

#include "common/mdlRegistry.h"
#include "common/ui/HelpContext.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "issues/core/IssueListModel.h"
#include "issues/core/IssueSearchCore.h"
#include "issues/frmIssueList.h"
#include "issues/frmSearchIssues.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {

class IssueSearchTest : public IssueListsFixture {
protected:
    IssueSearchTest()
    {
        // Only m_network mentions router, power and fuse, while network also appears in the
        // description of m_printer, so cases can tell a match in one field from words spread over
        // fields or over issues.
        m_network = makeIssue(QStringLiteral("Network down"), 1000, 400, QStringLiteral("3/1/2024"),
                              QStringLiteral("The router lost power"), QStringLiteral("Replaced the fuse"));
        m_printer = makeIssue(QStringLiteral("printer jams"), 1000, 401, QStringLiteral("3/2/2024"),
                              QStringLiteral("Paper feed worn; network card fine"));
        // 39,990 x characters plus a blank and flicker make a description of 39,998 characters,
        // with the only real word at its very end.
        m_long = makeIssue(QStringLiteral("Slow screen"), 1000, 400, QStringLiteral("3/3/2024"),
                           QString(39990, QLatin1Char('x')) + QStringLiteral(" flicker"));
        // The category is made before m_other so that issue can be filed under it; the other three
        // stay under m_hardware.
        m_software = addCategory(QStringLiteral("Software"), 2);
        m_other = makeIssue(QStringLiteral("Licence"), 1000, 400, QStringLiteral("3/4/2024"), QString(), QString(),
                            m_software);
    }

    // A result window opened the way the main window opens one.
    frmIssueList* search(const QString& words, int type, bool shortDesc, bool desc, bool resolution, qint32 psid = -1)
    {
        auto* list = new frmIssueList;
        // The fields are set before Init so the fill uses them; callers read the model as soon as
        // search returns.
        list->SetSearchFields(shortDesc, desc, resolution);
        list->Init(words, type, psid);
        // The main window takes the result window as an MDI child, so tests close windows but
        // never delete them.
        m_main.addMdiChild(list);
        return list;
    }

    qint32 m_network = 0;
    qint32 m_printer = 0;
    qint32 m_long = 0;
    qint32 m_software = 0;
    qint32 m_other = 0;
};

TEST_F(IssueSearchTest, WordsAreFoundAsTheSearchAsks)
{
    // none holds position 0 of ids so that positions 1 to 4 in expected match the four issues in
    // creation order; for example, {1, 2} means m_network and m_printer.
    const qint32 none = 0;
    const struct {
        const char* words;
        int type;
        bool shortDesc, desc, resolution;
        QList<qint32> expected; // ids, by the fixture's names below
        const char* what;
    } cases[] = {
        {"net", 1, true, false, false, {1}, "a word inside a longer word, any case"},
        {"NETWORK jams", 1, true, false, false, {1, 2}, "any of the words"},
        {"network jams", 2, true, false, false, {}, "all words: never split over two issues"},
        {"network power", 2, true, true, false, {}, "all words: never split over two fields"},
        {"router power", 2, true, true, false, {1}, "all words in one field"},
        {"router", 1, true, false, false, {}, "the description only when ticked"},
        {"router", 1, false, true, false, {1}, "the description when ticked"},
        {"fuse", 1, true, true, false, {}, "the resolution only when ticked"},
        {"fuse", 1, false, false, true, {1}, "the resolution when ticked"},
        {"network", 1, true, true, false, {1, 2}, "short description or description"},
        {"flicker", 1, false, true, false, {3}, "a description of 40,000 characters"},
        {"net  jams", 1, true, false, false, {1, 2}, "two blanks between words list no more"},
        {"  ", 1, true, false, false, {1, 2, 3, 4}, "no words: everything"},
        {"zzz", 3, true, false, false, {1, 2, 3, 4}, "an unknown type lists everything"},
    };
    const QList<qint32> ids{none, m_network, m_printer, m_long, m_other};
    // Type 1 asks for any of the words and type 2 for all of them; type 3 is neither and, like
    // blank words, lists every issue.
    for (const auto& c : cases) {
        frmIssueList* list = search(QLatin1String(c.words), c.type, c.shortDesc, c.desc, c.resolution);
        QSet<qint32> expected;
        for (const qint32 n : c.expected)
            expected.insert(ids.at(n));
        EXPECT_EQ(listedIdSet(list->model()), expected) << c.what;
        // The label counts the listed issues, so three matches would read 3 Issue(s).
        EXPECT_EQ(list->lblCust->text(), QString::number(expected.size()) + QStringLiteral(" Issue(s)")) << c.what;
        // Each window is closed before the next case so result windows do not pile up on the main
        // window.
        list->close();
    }
}

// A search of all issues and one of a product/service's issues both read
// through the issue index: a damaged one is told, and no caption says the
// search was done.
TEST_F(IssueSearchTest, ADamagedIndexIsToldAndNoCaptionIsSet)
{
    // damageIndexTags returns the damaged index file's path, which the message must name.
    const QString cdx = bmtest::damageIndexTags(DB().IssuesTable());
    // -1 searches all issues and m_software searches one product/service; both paths must report
    // the damage.
    for (const qint32 psid : {-1, m_software}) {
        // Cleared each round so the second check sees only its own message.
        m_prompts.clear();
        frmIssueList* list = search(QString(), 1, true, false, false, psid);
        EXPECT_TRUE(bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx,
                                             QStringLiteral("frmIssueList_LoadIssues")))
            << psid;
        // The caption beginning Issues (Search =' is set only when a search completes, so a failed
        // one must leave it unset.
        EXPECT_FALSE(list->windowTitle().startsWith(QStringLiteral("Issues (Search ='"))) << psid;
        // The window must not be left in its filling state after the error.
        EXPECT_FALSE(list->filling());
    }
}

TEST_F(IssueSearchTest, MatcherAgreesWithTheEngineUpperCase)
{
    const struct {
        const char* words;
        int type;
        const char* text;
        bool matched;
    } cases[] = {
        {"straße", 1, "STRAßE 5", true},                     // ß stays ß
        {"\xc3\xa9t\xc3\xa9", 1, "\xc3\x89T\xc3\x89", true}, // été finds ÉTÉ
        {"a  b", 2, "a", false},                             // the empty word is dropped, b is missing
        {"a  b", 1, "", false},
        {"\xe2\x82\xac", 1, "costs \xe2\x82\xac 5", true}, // the euro sign is a Windows-1252 character
        {"\xe4\xb8\xad", 1, "?", false},                   // a character no stored text can hold
    };
    for (const auto& c : cases) {
        // The matcher is built directly from words and type, with no window or database;
        // QString::fromUtf8 makes the byte literals independent of the source file's encoding.
        const IssueSearchCore::WordMatcher matcher(QString::fromUtf8(c.words), c.type);
        EXPECT_EQ(matcher.Matched(QString::fromUtf8(c.text)), c.matched) << c.words << " in " << c.text;
    }
}

TEST_F(IssueSearchTest, ResultWindowShowsCaptionCountAndRowsOfOneProductService)
{
    // The words are trimmed and upper-cased for the caption, so blank-padded licence shows as
    // LICENCE.
    frmIssueList* list = search(QStringLiteral("  licence "), 1, false, false, false, m_software);
    // The result window shares its help context with the search dialog checked further down.
    EXPECT_EQ(HelpContext::of(list), 1220);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Issues (Search ='LICENCE') @10:30:00 AM"));
    EXPECT_TRUE(list->SearchShortDesc); // nothing ticked: the short description
    ASSERT_EQ(list->model()->rowCount(), 1);
    // The row text joins the column values in view order, one value per column.
    EXPECT_EQ(rowText(list->model(), 0), QStringLiteral("Licence|Software|Open|Acme"));
    EXPECT_EQ(list->lblCust->text(), QStringLiteral("1 Issue(s)"));

    // A fresh category has no issues, so the search under it lists none even with blank words, and
    // the caption shows the empty words.
    frmIssueList* empty = search(QString(), 1, true, false, false, addCategory(QStringLiteral("Unused"), 2));
    EXPECT_EQ(empty->model()->rowCount(), 0);
    EXPECT_EQ(empty->lblCust->text(), QStringLiteral("0 Issue(s)"));
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("Issues (Search ='') @10:30:00 AM"));
    // Properties stays off when there is no row to open.
    EXPECT_FALSE(empty->cmdProperties->isEnabled());
}

TEST_F(IssueSearchTest, HeadingClicksFlipTheOrderWhicheverColumnAndRefreshKeepsTheSelection)
{
    frmIssueList* list = search(QString(), 1, true, false, false);
    const auto firstColumn = [list] {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts.append(list->model()->index(row, 0).data().toString());
        return texts;
    };
    // The signal is emitted directly, as a click on the first heading would emit it.
    emit list->lv->header()->sectionClicked(0);
    // The first click gives descending order, compared without case: lowercase printer jams falls
    // between Slow screen and Network down.
    EXPECT_EQ(firstColumn(),
              (QStringList{QStringLiteral("Slow screen"), QStringLiteral("printer jams"),
                           QStringLiteral("Network down"), QStringLiteral("Licence")}));
    emit list->lv->header()->sectionClicked(0);
    EXPECT_EQ(firstColumn().first(), QStringLiteral("Licence"));
    // The selection is made before the refresh so the test can see it survive the reload that
    // brings in the fifth issue added below.
    selectIssue(list->lv, m_printer);
    makeIssue(QStringLiteral("Another"), 1000, 400, QStringLiteral("3/5/2024"));
    list->cmdRefresh->click();
    EXPECT_EQ(list->model()->rowCount(), 5);
    EXPECT_EQ(selectedKey(list->lv), QStringLiteral("N%1").arg(m_printer));
}

TEST_F(IssueSearchTest, SeededIssuesOfAllOrOneProductService)
{
    // Seeds 30 customers and 300 issues, then compares the result with the table read directly
    // rather than with fixed ids.
    seed(30, 300);
    frmIssueList* all = search(QString(), 1, true, false, false);
    EXPECT_EQ(listedIdSet(all->model()), idsWhere([](const StoredIssue&) { return true; }));
    // The last stored issue's product/service is chosen so at least that issue should be listed;
    // the assertion keeps the comparison from passing on two empty sets.
    const qint32 psid = storedIssues().last().psid;
    frmIssueList* one = search(QString(), 2, true, false, false, psid);
    const QSet<qint32> expected = idsWhere([psid](const StoredIssue& i) { return i.psid == psid; });
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(listedIdSet(one->model()), expected);
}

TEST_F(IssueSearchTest, ClosingAResultWindowFromInsideItsFillIsSafe)
{
    // 250 issues give the fill enough rows for the step to find it still filling after 100 rows.
    for (int i = 0; i < 250; ++i)
        makeIssue(QStringLiteral("Many %1").arg(i), 1000, 400, QStringLiteral("3/1/2024"));
    auto* list = new frmIssueList;
    QMdiSubWindow* sub = m_main.addMdiChild(list);
    QPointer<frmIssueList> watched(list);
    bool closed = false;
    // The step waits until the window is filling and holds at least 100 rows, then cancels it from
    // inside the fill; the QPointer becomes null once the window is destroyed.
    duringFill([&] {
        if (!watched || !watched->filling() || watched->model()->rowCount() < 100)
            return false;
        closed = true;
        watched->CancelButton->click();
        return true;
    });
    // Init starts the fill, and the timer queued by duringFill runs the step whenever the fill
    // yields to the event loop.
    list->Init(QStringLiteral("many"), 1, -1);
    // closed shows that the cancel happened during the fill, not after it.
    ASSERT_TRUE(closed);
    // Runs the pending deleteLater calls so the closed window is actually destroyed before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    (void)sub;
}

class SearchDialogTest : public IssueSearchTest {
protected:
    // The dialog as the main window shows it, answered by `act` once shown.
    void runSearch(const std::function<void(frmSearchIssues*)>& act)
    {
        // Queued before SearchIssues, which shows the dialog modally. The timer fires inside the
        // dialog's event loop, finds the visible frmSearchIssues among the top-level widgets and
        // hands it to act.
        QTimer::singleShot(0, [act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<frmSearchIssues*>(w); dialog && dialog->isVisible()) {
                    act(dialog);
                    return;
                }
            }
        });
        m_main.SearchIssues();
    }
    // Finds result windows at any depth under the main window, including those inside MDI
    // sub-windows.
    QList<frmIssueList*> lists() const { return m_main.findChildren<frmIssueList*>(); }
};

TEST_F(SearchDialogTest, SearchOpensAResultWindowAndTheDialogComesBackAsLeft)
{
    runSearch([this](frmSearchIssues* d) {
        EXPECT_EQ(HelpContext::of(d), 1220);
        // A first search starts with any-word matching and all products/services.
        EXPECT_EQ(d->cboType->currentText(), QStringLiteral("ANY of these Words"));
        EXPECT_EQ(d->cboPS->currentText(), QStringLiteral("All Products/Services"));
        d->txtSearch->setText(QStringLiteral("router  Power"));
        // findData picks entries by the value they carry: type 2 (all words) and m_hardware's id.
        d->cboType->setCurrentIndex(d->cboType->findData(2));
        // Box 1 is the description; box 0, the short description, stays unticked, as the stored
        // preferences below confirm.
        d->ckSearchWhat[1]->setChecked(true);
        d->cboPS->setCurrentIndex(d->cboPS->findData(m_hardware));
        d->OKButton->click();
    });
    ASSERT_EQ(lists().size(), 1);
    frmIssueList* list = lists().first();
    // router and Power both appear in m_network's description, so all-words matching lists it
    // alone.
    EXPECT_EQ(listedIds(list->model()), QList<qint32>{m_network});
    // The caption keeps the double blank between the words while upper-casing them.
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Issues (Search ='ROUTER  POWER') @10:30:00 AM"));

    const QStringList names{QStringLiteral("LastIssueSearchStr"),  QStringLiteral("LastIssueSearchType"),
                            QStringLiteral("LastIssueSearchPSID"), QStringLiteral("LastIssueSearchShortDesc"),
                            QStringLiteral("LastIssueSearchDesc"), QStringLiteral("LastIssueSearchResolution")};
    QStringList stored;
    for (const QString& name : names)
        stored.append(GetPrefString(name));
    // The words are stored exactly as typed, and the boxes as 0 or 1 in short description,
    // description, resolution order.
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("router  Power"), QStringLiteral("2"), QString::number(m_hardware),
                           QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));

    // The next search starts as this one was left; Reset and Clear empty it.
    runSearch([this](frmSearchIssues* d) {
        EXPECT_EQ(d->txtSearch->text(), QStringLiteral("router  Power"));
        EXPECT_EQ(d->cboType->currentData().toInt(), 2);
        EXPECT_EQ(d->cboPS->currentData().toInt(), m_hardware);
        EXPECT_FALSE(d->ckSearchWhat[0]->isChecked());
        EXPECT_TRUE(d->ckSearchWhat[1]->isChecked());
        EXPECT_FALSE(d->ckSearchWhat[2]->isChecked());
        // Reset returns every choice to its first-use state; Clear only empties the words.
        d->cmdReset->click();
        EXPECT_EQ(d->txtSearch->text(), QString());
        EXPECT_EQ(d->cboType->currentData().toInt(), 1);
        EXPECT_EQ(d->cboPS->currentData().toInt(), -1);
        EXPECT_FALSE(d->ckSearchWhat[1]->isChecked());
        d->txtSearch->setText(QStringLiteral("x"));
        d->cmdClear->click();
        EXPECT_EQ(d->txtSearch->text(), QString());
        // Cancel opens no result window, so the count stays at the one from the first search.
        d->CancelButton->click();
    });
    EXPECT_EQ(lists().size(), 1);
}

TEST_F(SearchDialogTest, WordsWithoutABoxTickedWarnAndStoreNothing)
{
    runSearch([](frmSearchIssues* d) {
        d->txtSearch->setText(QStringLiteral("router"));
        d->OKButton->click();
        // The warning leaves the dialog open for another try.
        EXPECT_TRUE(d->isVisible());
        d->CancelButton->click();
    });
    EXPECT_EQ(windowTexts(), QStringList{QStringLiteral("Please check at least one item next to 'Search what'.")});
    EXPECT_EQ(m_prompts.last().style, 2);
    // The failed check writes no preference.
    EXPECT_EQ(GetPrefString(QStringLiteral("LastIssueSearchStr")), QString());
    EXPECT_TRUE(lists().isEmpty());
}

TEST_F(SearchDialogTest, DeletedProductServiceAndUnknownTypeFallBack)
{
    const qint32 gone = addCategory(QStringLiteral("Gone"), 2);
    // The stored choices point at a category that is deleted just after and at type 7, which the
    // type list does not hold.
    SavePrefLong(QStringLiteral("LastIssueSearchPSID"), gone);
    SavePrefLong(QStringLiteral("LastIssueSearchType"), 7);
    ASSERT_TRUE(DB().DeleteRecord(gone, DB().CategoryTable()));
    runSearch([](frmSearchIssues* d) {
        EXPECT_EQ(d->cboPS->currentText(), QStringLiteral("All Products/Services"));
        EXPECT_EQ(d->cboType->currentText(), QStringLiteral("ANY of these Words"));
        d->OKButton->click(); // blank words, no box: everything
    });
    ASSERT_EQ(lists().size(), 1);
    // All four fixture issues are listed, since blank words with no box ticked list everything
    // rather than warn.
    EXPECT_EQ(lists().first()->model()->rowCount(), 4);
}

} // namespace
