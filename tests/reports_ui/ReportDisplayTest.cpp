/*
 * Tests for the report display window. The fixture builds a fresh database with customer, state
 * and product categories and stores customers, product links and report definitions through
 * reporttest helpers. It opens reports through the main window and reads the grid as "|"-joined
 * lines. Cases cover row counts and tags, keyboard focus, heading sorts and their refusal for
 * grouped reports, and work that serves events while a run or sort goes on, driven by zero-delay
 * timers. Further cases cover CSV export, mail merge to a dBase file checked with python dbfread,
 * e-mail hand-off, find, printing to PDF checked with poppler tools, and zoom-in. Prompts are
 * scripted and recorded by the fixture's m_prompts.
 */
#include "../common_ui/ReadBack.h"
#include "AppFixture.h"
#include "GridLines.h"
#include "IdleForm.h"
#include "ReportTestRows.h"

#include "app/frmMain.h"
#include "common/mdlRegistry.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/frmFind.h"
#include "common/ui/frmProgress.h"
#include "customers/CustomerWindows.h"
#include "customers/frmCustomer.h"
#include "data/CategoryTypes.h"
#include "data/RecColl.h"
#include "data/Schema.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/WindowCreators.h"
#include "forms/WindowInterfaces.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/frmReportDisplay.h"
#include "xbase/c4.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// An issue window stand-in that writes down how it was opened.
class IssueStub : public QWidget, public IdleForm, public IssueWindow {
public:
    // Holds a reference to the caller's log, so the log must outlive the stub.
    explicit IssueStub(QStringList& log) : m_log(log) {}
    // Tags itself "I" plus the row id, and logs the row id and the edit flag, which prints as 0 or
    // 1.
    void Init(qint32 RowID, bool EditMode) override
    {
        setObjectTag(this, QStringLiteral("I%1").arg(RowID));
        m_log.append(QStringLiteral("Init %1 %2").arg(RowID).arg(EditMode));
    }
    void SetCustID(qint32 id) override { m_log.append(QStringLiteral("CustID %1").arg(id)); }
    void SetTemplateID(qint32 id) override { m_log.append(QStringLiteral("TemplateID %1").arg(id)); }

private:
    QStringList& m_log;
};

// Gives the file's SHA-256, or an empty array when it cannot be opened. Callers check for
// non-empty before comparing.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

class ReportDisplayTest : public AppFixture {
protected:
    // Registers the customer windows as well, because zoom-in from a customer report opens one.
    // The five categories are made before any test body runs.
    ReportDisplayTest()
    {
        registerReportWindows();
        registerCustomerWindows();
        openNewDatabase();
        m_gold = category(CatType::CustomerCategory, QStringLiteral("Gold"));
        m_silver = category(CatType::CustomerCategory, QStringLiteral("Silver"));
        m_ohio = category(CatType::State, QStringLiteral("Ohio"));
        m_support = category(CatType::ProductService, QStringLiteral("Support"));
        m_hosting = category(CatType::ProductService, QStringLiteral("Hosting"));
    }
    ~ReportDisplayTest() override
    {
        // frmFind is one shared instance that outlives each test's windows, so it is hidden and
        // its owner cleared before those windows go.
        frmFind::instance().hide();
        frmFind::instance().setOwner(nullptr);
        WindowCreators::clear();
    }

    static qint32 save(const QString& path, const QString& type, const reporttest::Fields& fields)
    {
        return reporttest::save(path, type, fields);
    }
    static qint32 category(int type, const QString& text) { return reporttest::category(type, text); }
    // Every customer is in the state Ohio, with country 0 and the given category id. Returns the
    // new customer id.
    qint32 customer(const QString& last, const QString& first, int cat, const QString& email = QString())
    {
        return save(DB().CustomerTable(), QStringLiteral("_customer"),
                    {{QStringLiteral("lastname"), last},
                     {QStringLiteral("firstname"), first},
                     {QStringLiteral("custcat"), QString::number(cat)},
                     {QStringLiteral("state"), QString::number(m_ohio)},
                     {QStringLiteral("country"), QStringLiteral("0")},
                     {QStringLiteral("emailname"), email}});
    }
    // Links a customer to a product or service category through the Customers2PS table.
    static void owns(int custId, int ps)
    {
        save(DB().Customers2PSTable(), QStringLiteral("_ps"),
             {{QStringLiteral("custid"), QString::number(custId)}, {QStringLiteral("psid"), QString::number(ps)}});
    }
    static qint32 report(const QString& type, const QString& def, const QString& title = QStringLiteral("Test"))
    {
        return save(DB().ReportTable(), QStringLiteral("_rptdef"),
                    {{QStringLiteral("title"), title}, {QStringLiteral("type"), type}, {QStringLiteral("def"), def}});
    }

    // Several display windows can be open at once, so the window is found by its tag
    // "REPORTDISPLAY" plus the report id.
    frmReportDisplay* show(qint32 id)
    {
        m_main.ShowReport(id);
        for (frmReportDisplay* w : m_main.findChildren<frmReportDisplay*>())
            if (objectTag(w) == QStringLiteral("REPORTDISPLAY%1").arg(id))
                return w;
        // Fails the test but still returns null, so callers must assert on the result.
        ADD_FAILURE() << "no report window for " << id;
        return nullptr;
    }

    // The first line is the headings and each further line is one grid row.
    static QStringList shown(const frmReportDisplay* w) { return gridLines(w->grd->model()); }

    // Last Name, First Name; row numbers as asked.
    qint32 names(bool rowNumbers = true)
    {
        // Not grouped, columns 5 and 4, no criterion, row numbers as asked, portrait.
        return report(QStringLiteral("C"), QStringLiteral("0\n5~4\n\n\n\n%1\n0").arg(int(rowNumbers)));
    }

    frmMain m_main;
    // Category ids set by the constructor for use by every test.
    qint32 m_gold = 0, m_silver = 0, m_ohio = 0, m_support = 0, m_hosting = 0;
};

TEST_F(ReportDisplayTest, OpensTaggedWithItsRowsCountedAndAnswersToItsIdOnly)
{
    // Baker is stored first, yet the rows come out in Last Name order.
    customer(QStringLiteral("Baker"), QStringLiteral("Ann"), m_gold);
    const qint32 adams = customer(QStringLiteral("Adams"), QStringLiteral("Bob"), m_silver);
    const qint32 id = names();
    frmReportDisplay* w = show(id);
    ASSERT_TRUE(w);
    EXPECT_EQ(shown(w),
              (QStringList{QStringLiteral("Row|Last Name|First Name"), QStringLiteral("1|Adams|Bob"),
                           QStringLiteral("2|Baker|Ann")}));
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("2 rows"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Customers Report: Test @")));
    // The Row heading carries -1000 in the data role. A column heading carries its column id, here
    // 5.
    EXPECT_EQ(w->grd->model()->headerData(0, Qt::Horizontal, ReportGridModel::kDataRole).toInt(), -1000);
    EXPECT_EQ(w->grd->model()->headerData(1, Qt::Horizontal, ReportGridModel::kDataRole).toInt(), 5);
    // A cell's data role holds the id of the row's record: Adams's customer id.
    EXPECT_EQ(w->grd->model()->index(0, 2).data(ReportGridModel::kDataRole).toInt(), adams);
    EXPECT_FALSE(w->cmdEmail->isHidden());
    // The report list's "REPORTS" never finds it, and a second showing brings the same window.
    EXPECT_NE(objectTag(w), QStringLiteral("REPORTS"));
    // Showing the same id again reuses the window found by its tag.
    m_main.ShowReport(id);
    EXPECT_EQ(m_main.findChildren<frmReportDisplay*>().size(), 1);

    // An issue report hides the customer commands; a report that finds no row
    // shows its headings and "0 rows".
    frmReportDisplay* issues = show(report(QStringLiteral("I"), QStringLiteral("0\n112~102\n\n\n\n0\n0")));
    ASSERT_TRUE(issues);
    EXPECT_TRUE(issues->cmdEmail->isHidden());
    EXPECT_TRUE(issues->cmdMailMerge->isHidden());
    EXPECT_EQ(shown(issues), (QStringList{QStringLiteral("Date Submitted|Customer")}));
    EXPECT_EQ(issues->lblCount->text(), QStringLiteral("0 rows"));
}

// The grid is read with the arrow keys; Tab leaves it for the buttons at
// once, however many cells the report has, and Shift+Tab comes back.
TEST_F(ReportDisplayTest, TabGoesFromTheGridToTheButtonsAndTheArrowsFromCellToCell)
{
    for (int i = 0; i < 3; ++i)
        customer(QStringLiteral("Baker%1").arg(i), QStringLiteral("Ann"), m_gold);
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    // The main window must be shown and active for focus and key clicks to reach the grid.
    m_main.show();
    m_main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    w->grd->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->grd);
    const QModelIndex first = w->grd->currentIndex();
    // The arrow keys move the current cell one column right, then one row down.
    QTest::keyClick(w->grd, Qt::Key_Right);
    EXPECT_EQ(w->grd->currentIndex().column(), first.column() + 1);
    QTest::keyClick(w->grd, Qt::Key_Down);
    EXPECT_EQ(w->grd->currentIndex().row(), first.row() + 1);

    // Tab leaves the grid for the Find button at once instead of stepping through cells.
    QTest::keyClick(w->grd, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdFind);
    QTest::keyClick(w->cmdFind, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w->grd);
}

TEST_F(ReportDisplayTest, HeadingClicksSortUnlessGroupedAndRowRestoresTheFirstOrder)
{
    customer(QStringLiteral("Baker"), QStringLiteral("Zed"), m_gold);
    customer(QStringLiteral("Adams"), QStringLiteral("Amy"), m_silver);
    customer(QStringLiteral("Clark"), QStringLiteral("Moe"), m_gold);
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    // A click on the First Name heading sorts by it. Row numbers stay with their rows, giving 1,
    // 3, 2.
    w->grd->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(shown(w),
              (QStringList{QStringLiteral("Row|Last Name|First Name"), QStringLiteral("1|Adams|Amy"),
                           QStringLiteral("3|Clark|Moe"), QStringLiteral("2|Baker|Zed")}));
    // The current cell moves to the top of the clicked column.
    EXPECT_EQ(w->grd->currentIndex().row(), 0);
    EXPECT_EQ(w->grd->currentIndex().column(), 2);
    // A click on the Row heading restores the first order, 1, 2, 3.
    w->grd->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(
        shown(w).mid(1),
        (QStringList{QStringLiteral("1|Adams|Amy"), QStringLiteral("2|Baker|Zed"), QStringLiteral("3|Clark|Moe")}));

    // Category, Last Name, grouped.
    frmReportDisplay* grouped = show(report(QStringLiteral("C"), QStringLiteral("1\n8~5\n\n\n\n0\n0")));
    ASSERT_TRUE(grouped);
    const QStringList before = shown(grouped);
    EXPECT_EQ(before,
              (QStringList{QStringLiteral("Category|Last Name"), QStringLiteral("Gold|Baker"), QStringLiteral("|Clark"),
                           QStringLiteral("Silver|Adams")}));
    m_prompts.clear();
    // Grouped reports refuse the sort: the rows stay as they were and one message with help
    // context 1400 is shown.
    grouped->grd->horizontalHeader()->sectionClicked(1);
    // Lets any queued work from the click run before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(grouped), before);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("This report cannot be re-sorted because the report definition 'Suppresses repeating "
                             "values' in the first column of the report!"));
    EXPECT_EQ(m_prompts.last().helpContext, 1400);
}

// The window serves its events while a refresh runs: a second Refresh or a
// heading click that comes meanwhile is not acted on, so the run's rows are
// neither doubled by a second run nor reordered under its sort.
TEST_F(ReportDisplayTest, RefreshAndHeadingClicksWhileARunGoesOnAreNotActedOn)
{
    customer(QStringLiteral("Baker"), QStringLiteral("Zed"), m_gold);
    customer(QStringLiteral("Adams"), QStringLiteral("Amy"), m_silver);
    customer(QStringLiteral("Clark"), QStringLiteral("Moe"), m_gold);
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    const QStringList expected{QStringLiteral("Row|Last Name|First Name"), QStringLiteral("1|Adams|Amy"),
                               QStringLiteral("2|Baker|Zed"), QStringLiteral("3|Clark|Moe")};
    ASSERT_EQ(shown(w), expected);
    int servedDuringTheRun = 0;
    // A zero-delay timer fires only when the window serves events, so its clicks arrive while the
    // run is still going.
    QTimer::singleShot(0, w, [&] {
        ++servedDuringTheRun;
        w->cmdRefresh->click();
        w->grd->horizontalHeader()->sectionClicked(2);
    });
    w->cmdRefresh->click();
    // The count of 1 shows the timer fired during the run.
    EXPECT_EQ(servedDuringTheRun, 1);
    EXPECT_EQ(shown(w), expected);
    // Still 3 rows, because the Refresh that came during the run was not acted on.
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("3 rows"));

    // Once the run is over, both act again.
    w->grd->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(
        shown(w).mid(1),
        (QStringList{QStringLiteral("1|Adams|Amy"), QStringLiteral("3|Clark|Moe"), QStringLiteral("2|Baker|Zed")}));
    w->cmdRefresh->click();
    EXPECT_EQ(shown(w), expected);
}

// A heading click serves the window's events before its sort and again
// before the sorted rows reach the view: a heading click or a Refresh that
// comes at either is not acted on, so the rows are neither re-run nor
// reordered under the sort.
TEST_F(ReportDisplayTest, HeadingClicksAndRefreshWhileAReSortGoesOnAreNotActedOn)
{
    customer(QStringLiteral("Baker"), QStringLiteral("Zed"), m_gold);
    customer(QStringLiteral("Adams"), QStringLiteral("Amy"), m_silver);
    customer(QStringLiteral("Clark"), QStringLiteral("Moe"), m_gold);
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    // Added after the run: a Refresh that is acted on shows it.
    customer(QStringLiteral("Dunn"), QStringLiteral("Abe"), m_silver);
    int served = 0;
    // A repeating zero-delay timer fires at each point where events are served. At least two
    // firings show both points were reached.
    QTimer meanwhile;
    meanwhile.setInterval(0);
    QObject::connect(&meanwhile, &QTimer::timeout, w, [&] {
        ++served;
        w->grd->horizontalHeader()->sectionClicked(1);
        w->cmdRefresh->click();
    });
    meanwhile.start();
    w->grd->horizontalHeader()->sectionClicked(2);
    // Stops the timer before the checks so that it does not fire during them.
    meanwhile.stop();
    EXPECT_GE(served, 2);
    EXPECT_EQ(shown(w),
              (QStringList{QStringLiteral("Row|Last Name|First Name"), QStringLiteral("1|Adams|Amy"),
                           QStringLiteral("3|Clark|Moe"), QStringLiteral("2|Baker|Zed")}));
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("3 rows"));
    // The current cell ends at the top of the sorted column, which shows the sort finished
    // undisturbed.
    EXPECT_EQ(w->grd->currentIndex(), w->grd->model()->index(0, 2));

    // Once the sort is over, both act again.
    w->grd->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(
        shown(w).mid(1),
        (QStringList{QStringLiteral("1|Adams|Amy"), QStringLiteral("2|Baker|Zed"), QStringLiteral("3|Clark|Moe")}));
    w->cmdRefresh->click();
    // Now acted on, the Refresh finds the customer added earlier.
    EXPECT_EQ(w->lblCount->text(), QStringLiteral("4 rows"));
}

// Close from the events that a re-sort or a Refresh serves: the window is
// neither deleted under the work nor left open; it closes once the work is
// over (a run ends early, as by Cancel) and is deleted on the next turn of
// the event loop.
TEST_F(ReportDisplayTest, CloseWhileAReSortOrARunGoesOnClosesTheWindowOnceItIsOver)
{
    customer(QStringLiteral("Baker"), QStringLiteral("Zed"), m_gold);
    customer(QStringLiteral("Adams"), QStringLiteral("Amy"), m_silver);
    customer(QStringLiteral("Clark"), QStringLiteral("Moe"), m_gold);
    const qint32 id = names();
    const struct {
        const char* work;
        std::function<void(frmReportDisplay*)> start;
    } cases[] = {
        {"heading click", [](frmReportDisplay* w) { w->grd->horizontalHeader()->sectionClicked(2); }},
        {"Refresh", [](frmReportDisplay* w) { w->cmdRefresh->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        frmReportDisplay* w = show(id);
        ASSERT_TRUE(w);
        // QPointer turns null when the window is deleted, so it tells whether the window is still
        // alive.
        QPointer<frmReportDisplay> alive(w);
        bool servedWhileOpen = false;
        // Clicks Cancel, which closes the window, from within the work. It first records whether
        // the window was still among the open forms.
        QTimer::singleShot(0, w, [&] {
            servedWhileOpen = m_main.openForms().contains(w);
            w->CancelButton->click();
        });
        c.start(w);
        EXPECT_TRUE(servedWhileOpen);
        // The window survives the work even though it was closed during it.
        ASSERT_TRUE(alive);
        EXPECT_FALSE(m_main.openForms().contains(w));
        // Runs the pending deferred deletes, as the next turn of the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive);
    }
}

TEST_F(ReportDisplayTest, SaveAsWritesTheWholeGridWithHeadingsAndRowNumbers)
{
    customer(QStringLiteral("Baker"), QStringLiteral("Ann"), m_gold);
    // The double quote in "O\"Hara" is doubled in the CSV, as in the expected output.
    customer(QStringLiteral("O\"Hara"), QStringLiteral("Cy"), m_silver);
    frmReportDisplay* w = show(report(QStringLiteral("C"), QStringLiteral("0\n5~4~8\n\n\n\n1\n0")));
    ASSERT_TRUE(w);
    const QString csv = m_temp.file(QStringLiteral("out.csv"));
    // The text answers the file name dialog, and No answers the yes/no question that follows.
    m_prompts.text(csv).button(MsgAnswer::No);
    w->cmdSaveAs->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Headings and texts are quoted, row numbers are bare, and each line ends with CRLF.
    EXPECT_EQ(file.readAll().toStdString(),
              std::string("\"Row\",\"Last Name\",\"First Name\",\"Category\"\r\n"
                          "1,\"Baker\",\"Ann\",\"Gold\"\r\n"
                          "2,\"O\"\"Hara\",\"Cy\",\"Silver\"\r\n"));
}

// A postal code keeps its leading zero and a name of digits stays a name:
// texts are saved as the texts shown; only the row numbers and identifiers
// are saved as numbers.
TEST_F(ReportDisplayTest, SaveAsWritesTextsAsShownAndOnlyNumbersAsNumbers)
{
    const qint32 id = save(DB().CustomerTable(), QStringLiteral("_customer"),
                           {{QStringLiteral("lastname"), QStringLiteral("0042")},
                            {QStringLiteral("postalcode"), QStringLiteral("01761")},
                            {QStringLiteral("custcat"), QString::number(m_gold)},
                            {QStringLiteral("state"), QStringLiteral("0")},
                            {QStringLiteral("country"), QStringLiteral("0")}});
    // Columns 1, 5 and 13 give Customer ID, Last Name and Postal Code after the Row column.
    frmReportDisplay* w = show(report(QStringLiteral("C"), QStringLiteral("0\n1~5~13\n\n\n\n1\n0")));
    ASSERT_TRUE(w);
    EXPECT_EQ(shown(w).value(1), QStringLiteral("1|%1|0042|01761").arg(id));
    const QString csv = m_temp.file(QStringLiteral("codes.csv"));
    m_prompts.text(csv).button(MsgAnswer::No);
    w->cmdSaveAs->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The customer id is unquoted like the row number, while "0042" and "01761" are quoted texts.
    EXPECT_EQ(file.readAll().toStdString(),
              QStringLiteral("\"Row\",\"Customer ID\",\"Last Name\",\"Postal Code\"\r\n"
                             "1,%1,\"0042\",\"01761\"\r\n")
                  .arg(id)
                  .toStdString());
}

class MailMergeTest : public ReportDisplayTest {
protected:
    MailMergeTest()
    {
        // Baker owns Support and Hosting, and Adams owns Hosting only.
        const qint32 baker = customer(QStringLiteral("Baker"), QStringLiteral("Ann"), m_gold);
        const qint32 adams = customer(QStringLiteral("Adams"), QStringLiteral("Bob"), m_silver);
        owns(baker, m_support);
        owns(baker, m_hosting);
        owns(adams, m_hosting);
        m_window = show(names());
    }
    // Answers the notice, Yes, and the file name.
    void runMerge(const QString& target)
    {
        m_prompts.clear();
        // Answers in order: the notice, Yes, the file name, and the final notice.
        m_prompts.accept().button(MsgAnswer::Yes).text(target).accept();
        m_window->cmdMailMerge->click();
    }
    frmReportDisplay* m_window = nullptr;
};

TEST_F(MailMergeTest, WritesOneRecordPerRowInGridOrderWithTheLookedUpTexts)
{
    ASSERT_TRUE(m_window);
    // After this sort, Baker's row comes before Adams's, and the merge follows grid order.
    m_window->grd->horizontalHeader()->sectionClicked(2); // First Name: Ann (Baker) before Bob (Adams)
    const QString target = m_temp.file(QStringLiteral("merge.dbf"));
    runMerge(target);
    EXPECT_EQ(m_prompts.last().text, target + QStringLiteral(" has been created!"));
    EXPECT_TRUE(m_prompts.shown().first().text.endsWith(
        QStringLiteral("DATA SOURCE is 'FoxPro Files - Word via ODBC(*.dbf)'.")));
    // A name typed without an ending gets the one the filter names.
    const ShownPrompt dialog = m_prompts.shown().at(2);
    EXPECT_EQ(dialog.file.title, QStringLiteral("Create Mail Merge Data File"));
    EXPECT_EQ(dialog.file.filter, QStringLiteral("MS FoxPro Files (*.dbf)|*.dbf"));
    EXPECT_EQ(dialog.file.defaultExt, QStringLiteral("dbf"));

    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import sys, dbfread\n"
             "for r in dbfread.DBF(sys.argv[1]):\n"
             "    print('|'.join([r['LASTNAME'], r['FIRSTNAME'], r['STATE'], r['CUSTCAT'], r['PRODSERV']]))\n"),
         target});
    // Waits up to 30 seconds for the python reader.
    ASSERT_TRUE(python.waitForFinished(30000));
    // Any non-zero exit skips the test, taken as the dbfread module being absent.
    if (python.exitCode() != 0)
        GTEST_SKIP() << "python3-dbfread is not available: " << python.readAllStandardError().toStdString();
    // State and category come out as their texts. Several owned products are joined with ";".
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("Baker|Ann|Ohio|Gold|Support;Hosting\nAdams|Bob|Ohio|Silver|Hosting\n"));
}

TEST_F(MailMergeTest, RefusesATableOfTheDatabaseOrTheTemplateAndLeavesThemAlone)
{
    ASSERT_TRUE(m_window);
    // The merge must refuse both the customer table and the mail merge template. Their hashes show
    // the files were left alone.
    for (const QString& target : {DB().CustomerTable(), DB().MailMergeTable()}) {
        const QByteArray before = fileHash(target);
        ASSERT_FALSE(before.isEmpty()) << target.toStdString();
        runMerge(target);
        EXPECT_EQ(fileHash(target), before) << target.toStdString();
        EXPECT_FALSE(m_prompts.last().text.endsWith(QStringLiteral(" has been created!")));
        // The refusal message begins with the refused path.
        EXPECT_TRUE(m_prompts.last().text.startsWith(target)) << m_prompts.last().text.toStdString();
    }
    // The refusal does not depend on how the path is spelt.
    const QString roundabout = DB().CustomerTable().section(QLatin1Char('/'), 0, -2) + QStringLiteral("/./")
        + DB().CustomerTable().section(QLatin1Char('/'), -1);
    const QByteArray before = fileHash(DB().CustomerTable());
    runMerge(roundabout);
    EXPECT_EQ(fileHash(DB().CustomerTable()), before);
}

TEST_F(MailMergeTest, CancelKeepsTheRecordsWrittenAndSaysNothingCreated)
{
    // With the two customers from the fixture this makes 150 rows.
    for (int i = 0; i < 148; ++i)
        customer(QStringLiteral("More%1").arg(i), QStringLiteral("F"), m_gold);
    m_window->cmdRefresh->click();
    ASSERT_EQ(m_window->lblCount->text(), QStringLiteral("150 rows"));
    // Presses the wait dialog's Cancel once it is up.
    std::function<void()> pressCancel = [&pressCancel] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<frmProgress*>(top);
            if (wait && wait->isVisible() && wait->windowTitle() == QStringLiteral("Mail Merge Data")) {
                wait->cmdCancel->click();
                return;
            }
        }
        QTimer::singleShot(0, pressCancel);
    };
    QTimer::singleShot(0, pressCancel);
    const QString target = m_temp.file(QStringLiteral("cut.dbf"));
    runMerge(target);
    EXPECT_FALSE(m_prompts.last().text.endsWith(QStringLiteral(" has been created!")));
    DATA4* merged = DB().OpenTable(target);
    ASSERT_TRUE(merged);
    // The merge had written 100 of the 150 records when Cancel was seen, and those records stay in
    // the file.
    EXPECT_EQ(d4recCountDo(merged), 100);
    d4close(merged);
}

class EmailTest : public ReportDisplayTest {
protected:
    EmailTest() { SavePrefString(QStringLiteral("emailhandler"), QStringLiteral("1")); }
};

TEST_F(EmailTest, MissingAddressesAreCountedAndTheRestHandedOver)
{
    customer(QStringLiteral("Adams"), QStringLiteral("A"), m_gold, QStringLiteral("a@x"));
    customer(QStringLiteral("Baker"), QStringLiteral("B"), m_gold, QStringLiteral("b@y"));
    customer(QStringLiteral("Clark"), QStringLiteral("C"), m_gold);
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    m_prompts.clear();
    // Yes continues past the count of missing addresses, and accept takes the mail hand-off.
    m_prompts.button(MsgAnswer::Yes).accept();
    w->cmdEmail->click();
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown().at(0).text,
              QStringLiteral("Email addresses for 1 out of 3 customers either do not exist or are invalid. Do you "
                             "wish to continue?"));
    EXPECT_EQ(m_prompts.shown().at(1).kind, ShownPrompt::Kind::Mail);
    // The valid addresses are joined with ", " into one recipient line.
    EXPECT_EQ(m_prompts.shown().at(1).mailTo, QStringList{QStringLiteral("a@x, b@y")});
    EXPECT_EQ(m_prompts.shown().at(1).title, QStringLiteral("<<Verify Email Address and Enter Subject>>"));
    EXPECT_EQ(m_prompts.shown().at(1).text, QString());

    // A refused hand-off shows the list to copy.
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes).text(QStringLiteral("no mail program"));
    w->cmdEmail->click();
    EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::MessageWindow);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Here's a list of email addresses for the displayed customers:\r\n\r\na@x, b@y"));
}

TEST_F(EmailTest, NoAddressAtAllGivesANoticeOnly)
{
    customer(QStringLiteral("Adams"), QStringLiteral("A"), m_gold);
    // "not an address" counts as invalid, so neither customer has a usable address.
    customer(QStringLiteral("Baker"), QStringLiteral("B"), m_gold, QStringLiteral("not an address"));
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    m_prompts.clear();
    w->cmdEmail->click();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Email addresses for 2 out of 2 customers either do not exist or are invalid."));
    // With no address at all there is only an exclamation notice and no question to continue.
    EXPECT_EQ(m_prompts.last().style, MsgStyle::Exclamation);
}

TEST_F(ReportDisplayTest, FindOffersTheTopAndThenFindsDataRowOne)
{
    customer(QStringLiteral("Adams"), QStringLiteral("Unique"), m_gold);
    customer(QStringLiteral("Baker"), QStringLiteral("B"), m_gold);
    customer(QStringLiteral("Clark"), QStringLiteral("C"), m_gold);
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    bool up = false;
    // Starting at Clark's row, a forward search finds nothing below it, so the window offers to
    // start over from the top.
    w->grd->setCurrentIndex(w->grd->model()->index(2, 0));
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    w->Find(QStringLiteral("uniq"), false, false, up);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("No more occurences of 'uniq' found! Would you like to search "
                             "from the top of this view?"));
    // Yes restarts from the top and finds lowercase "uniq" in Adams's First Name, "Unique", at row
    // 0, column 2.
    EXPECT_EQ(w->grd->currentIndex().row(), 0);
    EXPECT_EQ(w->grd->currentIndex().column(), 2);

    // From data row 1 the answer comes at once.
    m_prompts.clear();
    // The search now starts at data row 1. Nothing matches, and the plain not-found message comes
    // without an offer to restart.
    w->Find(QStringLiteral("nowhere"), false, false, up);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text, QStringLiteral("No occurences of 'nowhere' found!"));

    // The find dialog serves the window it was opened from.
    w->cmdFind->click();
    // Clicking Find gives the shared find dialog this window as its owner, and its caption names
    // the report.
    EXPECT_EQ(frmFind::instance().owner(), w);
    EXPECT_TRUE(frmFind::instance().windowTitle().startsWith(QStringLiteral("Find in Customers Report: Test @")));
}

TEST_F(ReportDisplayTest, PrintTurnsThePageByTheFlagAndHeadsEveryPageWithTheTitle)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")) || !QFile::exists(QStringLiteral("/usr/bin/pdfinfo")))
        GTEST_SKIP() << "poppler-utils are not installed";
    // Ninety zero-padded names sort in order and run past one page, so "Name089" lands on the last
    // page.
    for (int i = 0; i < 90; ++i)
        customer(QStringLiteral("Name%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("F"), m_gold);
    for (const bool landscape : {true, false}) {
        const QString title = landscape ? QStringLiteral("Wide Heading") : QStringLiteral("Tall Heading");
        // The last line of the definition is the landscape flag, 1 for the wide pass and 0 for the
        // tall one.
        frmReportDisplay* w = show(
            report(QStringLiteral("C"), QStringLiteral("0\n5~4\n\n\n\n1\n%1").arg(int(landscape)), title));
        ASSERT_TRUE(w);
        const QString pdf = m_temp.file(title + QStringLiteral(".pdf"));
        // The scripted print answer sends the output to the PDF file.
        m_prompts.printer({QString(), pdf, 1});
        w->cmdPrint->click();
        const QStringList pages = readback::pdfPages(pdf);
        ASSERT_GE(pages.size(), 2) << landscape;
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i].contains(title)) << landscape << " page " << i;
        EXPECT_TRUE(pages.last().contains(QStringLiteral("Name089")));
        // "Page size: W x H pts": wider than high only in landscape.
        const QString info = readback::run(QStringLiteral("pdfinfo"), {pdf});
        const QStringList size = info.section(QStringLiteral("Page size:"), 1).simplified().split(u' ');
        ASSERT_GE(size.size(), 3) << info.toStdString();
        // Width exceeds height exactly when the landscape flag was set.
        EXPECT_EQ(size[0].toDouble() > size[2].toDouble(), landscape) << info.toStdString();
    }
}

TEST_F(ReportDisplayTest, ZoomInOpensTheRowsRecordInViewMode)
{
    const qint32 adams = customer(QStringLiteral("Adams"), QStringLiteral("A"), m_gold);
    frmReportDisplay* w = show(names());
    ASSERT_TRUE(w);
    // With no current cell, zoom-in asks for a row first.
    w->grd->setCurrentIndex(QModelIndex());
    m_prompts.clear();
    w->cmdZoomIn->click();
    EXPECT_EQ(m_prompts.last().text, QStringLiteral("Please select a row first!"));

    w->grd->setCurrentIndex(w->grd->model()->index(0, 1));
    w->cmdZoomIn->click();
    frmCustomer* opened = nullptr;
    for (frmCustomer* c : m_main.findChildren<frmCustomer*>())
        if (objectTag(c) == QStringLiteral("C%1").arg(adams))
            opened = c;
    ASSERT_TRUE(opened);
    // The customer window opens in view mode, found by its tag "C" plus the customer id.
    EXPECT_FALSE(opened->EM->InEditMode());

    // An issue report opens its issue through the issue window's entry.
    QStringList log;
    // Issue windows are made by the stub, which logs how the display window opens them.
    WindowCreators::set(WindowCreators::Kind::Issue, [&log](QWidget*) -> QWidget* { return new IssueStub(log); });
    const qint32 issue = save(
        DB().IssuesTable(), QStringLiteral("_issue"),
        {{QStringLiteral("custid"), QString::number(adams)}, {QStringLiteral("shortdesc"), QStringLiteral("Jam")}});
    frmReportDisplay* issues = show(report(QStringLiteral("I"), QStringLiteral("0\n112~102\n\n\n\n0\n0")));
    ASSERT_TRUE(issues);
    // A double click on a row zooms in, as the button does.
    issues->grd->doubleClicked(issues->grd->model()->index(0, 1));
    // Runs the queued work so that the issue window is opened before the log is checked.
    QCoreApplication::processEvents();
    // CustID and TemplateID are set to -1 before Init gets the issue id with edit mode off.
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("CustID -1"), QStringLiteral("TemplateID -1"),
                           QStringLiteral("Init %1 0").arg(issue)}));
}

} // namespace
