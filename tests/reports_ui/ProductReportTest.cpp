/*
 * Drives the product/service report window through its public members and widgets, checking the
 * grid it builds from the customer-to-product table against expected text. The fixture opens a
 * fresh database and seeds two products, a contract type, a duration and two customers; the
 * products are made in the reverse of their name order. Each test then adds rows with ps() and
 * opens a window with report(), which runs Init with the filters. Helpers read the grid model back
 * as joined lines or as single columns, and column 13, the short description, tells rows apart.
 * Later tests sort, find, save, print and close, some of them from timers that fire while a run or
 * a sort yields to the event loop. A derived fixture covers the filter dialog and the report list
 * that opens reports from it.
 */
#include "../common_ui/ReadBack.h"
#include "AppFixture.h"
#include "GridLines.h"
#include "ReportTestRows.h"

#include "app/frmMain.h"
#include "common/Clock.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmFind.h"
#include "customers/CustomerWindows.h"
#include "customers/frmPS.h"
#include "data/CategoryTypes.h"
#include "data/RecColl.h"
#include "data/Schema.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/ModalWindows.h"
#include "forms/WindowCreators.h"
#include "reports/PSReportRun.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/frmPSFilterDlg.h"
#include "reports/ui/frmProductReportDisplay.h"
#include "reports/ui/frmReportList.h"
#include "xbase/c4.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using reporttest::Fields;

// The heading row as the grid shows it with '|' between cells: fourteen columns, from 0 "Row" to
// 13 "Short Description". Tests index into it (6 Date Terminated, 7 Custom 1, 10 Tracking Number:)
// to swap in custom labels.
const QString kBuiltInHeadings = QStringLiteral(
    "Row|Product/Service|Cust Id|Customer|Is Active?|Date Initiated|Date Terminated|Custom 1|Custom 2|"
    "Contract or Part Number|Tracking Number:|Contract Type|Contract Duration|Short Description");

// Owns the main window m_main, in whose children psWindow looks, and the ids of the seeded
// records. Every test starts from a newly opened database.
class ProductReportTest : public AppFixture {
protected:
    ProductReportTest()
    {
        // Fixing US English makes dates and times read as 1/5/2024 and 10:30:00 AM in the expected
        // strings; the destructor puts the system locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Registered before any window is built so that zoom-in and the report list can open
        // windows; the destructor clears the creators again.
        registerReportWindows();
        registerCustomerWindows();
        openNewDatabase();
        // Made in this order so that the PSID order differs from the names'.
        m_zeta = category(CatType::ProductService, QStringLiteral("Zeta Hosting"));
        m_alpha = category(CatType::ProductService, QStringLiteral("alpha Support"));
        m_annual = category(CatType::ContractType, QStringLiteral("Annual"));
        m_year = category(CatType::ContractDuration, QStringLiteral("12 Months"));
        m_adams = customer(QStringLiteral("Adams"), QStringLiteral("Ann"));
        m_baker = customer(QStringLiteral("Baker"), QStringLiteral("Bob"));
    }
    ~ProductReportTest() override
    {
        // frmFind is one shared instance; hiding it and dropping its owner stops a report from
        // this test staying its owner in the next.
        frmFind::instance().hide();
        frmFind::instance().setOwner(nullptr);
        WindowCreators::clear();
        QLocale::setDefault(QLocale::system());
    }

    // Returns the id of the new record, which tests keep to match grid rows later.
    static qint32 save(const QString& path, const QString& type, const reporttest::Fields& fields)
    {
        return reporttest::save(path, type, fields);
    }
    // Adds a category of the given CatType and returns its id, which rows store in psid, conttype
    // or contdur.
    static qint32 category(int type, const QString& text) { return reporttest::category(type, text); }
    static qint32 customer(const QString& last, const QString& first)
    {
        // The report shows a customer as "Last, First", e.g. "Adams, Ann".
        return save(DB().CustomerTable(), QStringLiteral("_customer"),
                    {{QStringLiteral("lastname"), last}, {QStringLiteral("firstname"), first}});
    }
    // A product/service row; `desc` is its short description, which the
    // tests use to tell rows apart. Dates are given as the window shows them.
    static qint32 ps(qint32 custId, qint32 psId, const QString& desc, const Fields& more = {})
    {
        // Customer, product and description come first and `more` is appended after them, so
        // dates, custom texts or contract fields add to these three.
        Fields fields{{QStringLiteral("custid"), QString::number(custId)},
                      {QStringLiteral("psid"), QString::number(psId)},
                      {QStringLiteral("shortdesc"), desc}};
        fields.append(more);
        // The returned id is what the grid keeps under kDataRole for the row.
        return save(DB().Customers2PSTable(), QStringLiteral("_ps"), fields);
    }
    static void setLabel(const char* field, const QString& label)
    {
        // The label is stored as a database parameter named from the CustPs data file and the
        // field. An empty label, as at 287, brings the built-in heading back.
        ASSERT_TRUE(DB().SetParamValue(
            DB().MakeCustomFieldParamName(Schema::dataFileName(Schema::Table::CustPs), QLatin1String(field)), label));
    }

    // Builds the window and runs it at once through Init. A psId or active of -1 and empty custom
    // texts filter nothing; the case {0, 7} at 201 shows that 0 and 7 filter nothing either.
    std::unique_ptr<frmProductReportDisplay>
    report(qint32 psId = -1, qint32 active = -1, const QString& custom1 = QString(), const QString& custom2 = QString())
    {
        auto w = std::make_unique<frmProductReportDisplay>();
        w->Init(psId, active, custom1, custom2);
        return w;
    }
    // The heading line comes first, then one line per data row, as the expected lists show.
    static QStringList shown(const frmProductReportDisplay& w) { return gridLines(w.grd->model()); }
    // One column of the data rows.
    static QStringList column(const frmProductReportDisplay& w, int c)
    {
        // Reads display text, so it gets what the user sees, such as "Yes"/"NO" in column 4 or
        // "Baker, Bob" in column 3.
        QStringList cells;
        const QAbstractItemModel* model = w.grd->model();
        for (int r = 0; r < model->rowCount(); ++r)
            cells.append(model->index(r, c).data().toString());
        return cells;
    }
    static QSet<QString> descriptions(const frmProductReportDisplay& w)
    {
        // As a set, so order doesn't matter; equal descriptions would merge, so the filter tests
        // give each row its own.
        const QStringList cells = column(w, 13);
        return QSet<QString>(cells.cbegin(), cells.cend());
    }
    // Emits the header's sectionClicked signal as a real click would, so the window needn't be
    // shown.
    static void clickHeading(const frmProductReportDisplay& w, int c) { w.grd->horizontalHeader()->sectionClicked(c); }
    frmPS* psWindow(qint32 id) const
    {
        // A window opened by zoom-in is tagged "P" plus the row id, e.g. "P7"; returns null when
        // none is open for that id.
        for (frmPS* p : m_main.findChildren<frmPS*>())
            if (objectTag(p) == QStringLiteral("P%1").arg(id))
                return p;
        return nullptr;
    }

    // Parent of the MDI children; tests that close windows add them here so that closing can
    // delete them.
    frmMain m_main;
    qint32 m_zeta = 0, m_alpha = 0, m_annual = 0, m_year = 0, m_adams = 0, m_baker = 0;
};

TEST_F(ProductReportTest, WithoutFiltersListsEveryRowByProductNameNumberedWithItsCells)
{
    // This row fills every column. custom1 "  red " is expected back as "red", so the cell is
    // trimmed, and the conttype and contdur ids show as category names.
    const qint32 first = ps(m_adams, m_zeta, QStringLiteral("Rack"),
                            {{QStringLiteral("dateinit"), QStringLiteral("1/5/2024")},
                             {QStringLiteral("dateterm"), QStringLiteral("1/5/2025")},
                             {QStringLiteral("custom1"), QStringLiteral("  red ")},
                             {QStringLiteral("custom2"), QStringLiteral("blue")},
                             {QStringLiteral("contno"), QStringLiteral("C-7")},
                             {QStringLiteral("trackno"), QStringLiteral("T-9")},
                             {QStringLiteral("conttype"), QString::number(m_annual)},
                             {QStringLiteral("contdur"), QString::number(m_year)}});
    const qint32 second = ps(m_baker, m_alpha, QStringLiteral("Desk"));
    // 4711 matches no product, so its Product/Service cell is blank and it sorts first. Rows go by
    // product name, "alpha" before "Zeta", not by PSID and not by plain character codes, which
    // would put 'Z' before 'a'.
    const qint32 third = ps(m_baker, 4711, QStringLiteral("Orphan"));
    const auto w = report();

    // No label is set yet, so the headings are the built-in ones. Every row reads Yes because none
    // has a termination date before today.
    EXPECT_EQ(shown(*w),
              (QStringList{kBuiltInHeadings, QStringLiteral("1||%1|Baker, Bob|Yes|||||||||Orphan").arg(m_baker),
                           QStringLiteral("2|alpha Support|%1|Baker, Bob|Yes|||||||||Desk").arg(m_baker),
                           QStringLiteral("3|Zeta Hosting|%1|Adams, Ann|Yes|1/5/2024|1/5/2025|red|blue|"
                                          "C-7|T-9|Annual|12 Months|Rack")
                               .arg(m_adams)}))
        << shown(*w).join(QLatin1Char('\n')).toStdString();
    const QAbstractItemModel* model = w->grd->model();
    // Any cell of a row carries the row's record id under kDataRole; checked here at columns 5, 0
    // and 13.
    EXPECT_EQ(model->index(0, 5).data(ReportGridModel::kDataRole).toInt(), third);
    EXPECT_EQ(model->index(1, 0).data(ReportGridModel::kDataRole).toInt(), second);
    EXPECT_EQ(model->index(2, 13).data(ReportGridModel::kDataRole).toInt(), first);

    // Title and tag both hold the time of Init, the tag only the time.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("[Product/Service Report] @ 10:30:00 AM"));
    EXPECT_EQ(w->title(), w->windowTitle());
    EXPECT_EQ(objectTag(w.get()), QStringLiteral("10:30:00 AM"));
    EXPECT_EQ(HelpContext::of(w.get()), 1410);
    EXPECT_TRUE(w->lblCount->text().isEmpty());
    // The current cell starts on the first data row's Product/Service column, not on the Row
    // column.
    EXPECT_EQ(w->grd->currentIndex(), model->index(0, 1));
    // Column kinds: "I" for the customer id, "D" for both dates, empty for plain text. The sort
    // test at 301 relies on these kinds.
    EXPECT_EQ(w->GetColumnDataType(2), QStringLiteral("I"));
    EXPECT_EQ(w->GetColumnDataType(5), QStringLiteral("D"));
    EXPECT_EQ(w->GetColumnDataType(6), QStringLiteral("D"));
    EXPECT_EQ(w->GetColumnDataType(3), QString());
}

TEST_F(ProductReportTest, EachFilterNarrowsTheRowsAndTheyCombine)
{
    ps(m_adams, m_zeta, QStringLiteral("z-live-abc"), {{QStringLiteral("custom1"), QStringLiteral("xABCy")}});
    ps(m_adams, m_zeta, QStringLiteral("z-ended"),
       {{QStringLiteral("dateterm"), QStringLiteral("1/1/2024")}, {QStringLiteral("custom2"), QStringLiteral("Gold")}});
    ps(m_baker, m_alpha, QStringLiteral("a-live"),
       {{QStringLiteral("custom1"), QStringLiteral("ab c")}, {QStringLiteral("custom2"), QStringLiteral("old")}});
    ps(m_baker, m_alpha, QStringLiteral("a-ended-abc"),
       {{QStringLiteral("dateterm"), QStringLiteral("6/30/2023")}, {QStringLiteral("custom1"), QStringLiteral("ABC")}});
    ps(m_baker, m_alpha, QStringLiteral("a-empty"));

    struct Case {
        qint32 psId;
        qint32 active;
        QString custom1, custom2;
        QStringList expected;
    };
    // The five rows are made so that each filter below keeps a different subset.
    const QStringList all{QStringLiteral("z-live-abc"), QStringLiteral("z-ended"), QStringLiteral("a-live"),
                          QStringLiteral("a-ended-abc"), QStringLiteral("a-empty")};
    // active 1 keeps rows with no past termination date and 0 keeps the ended ones. "abc" in
    // custom1 matches "xABCy" and "ABC" but not "ab c", so the match is a substring match that
    // ignores case. "OLD" in custom2 likewise matches "Gold" and "old". Filters combine: alpha,
    // ended and "abc" leave one row; Zeta, live and "old" leave none.
    const QList<Case> cases{
        {-1, -1, {}, {}, all},
        {0, 7, {}, {}, all},
        {m_zeta, -1, {}, {}, {QStringLiteral("z-live-abc"), QStringLiteral("z-ended")}},
        {-1, 1, {}, {}, {QStringLiteral("z-live-abc"), QStringLiteral("a-live"), QStringLiteral("a-empty")}},
        {-1, 0, {}, {}, {QStringLiteral("z-ended"), QStringLiteral("a-ended-abc")}},
        {-1, -1, QStringLiteral("abc"), {}, {QStringLiteral("z-live-abc"), QStringLiteral("a-ended-abc")}},
        {-1, -1, {}, QStringLiteral("OLD"), {QStringLiteral("z-ended"), QStringLiteral("a-live")}},
        {m_alpha, 0, QStringLiteral("abc"), {}, {QStringLiteral("a-ended-abc")}},
        {m_zeta, 1, {}, QStringLiteral("old"), {}},
    };
    // Each case builds its own window, so no filter carries over from the one before.
    for (const Case& c : cases) {
        const auto w = report(c.psId, c.active, c.custom1, c.custom2);
        EXPECT_EQ(descriptions(*w), QSet<QString>(c.expected.cbegin(), c.expected.cend()))
            << c.psId << " " << c.active << " " << c.custom1.toStdString() << " " << c.custom2.toStdString();
    }
}

TEST_F(ProductReportTest, CustomerNamesAgreeWhetherTheRunReadsThemAllOrSeeksEach)
{
    // A run of every row over at least half as many rows as customers reads
    // all names at once; a filtered run, or one over few rows, seeks each.
    const qint32 gone = customer(QStringLiteral("Gone"), QStringLiteral("Gus"));
    // All four rows carry custom1 "k", so the run filtered on "K" returns the same rows while it
    // takes the seek-each path.
    ps(m_adams, m_zeta, QStringLiteral("adams"), {{QStringLiteral("custom1"), QStringLiteral("k")}});
    ps(m_baker, m_alpha, QStringLiteral("baker"), {{QStringLiteral("custom1"), QStringLiteral("k")}});
    ps(gone, m_alpha, QStringLiteral("gone"), {{QStringLiteral("custom1"), QStringLiteral("k")}});
    // 4711 never had a customer and "gone" loses its customer just below; both rows must still
    // show, with an empty name.
    ps(4711, m_zeta, QStringLiteral("nobody"), {{QStringLiteral("custom1"), QStringLiteral("k")}});
    ASSERT_TRUE(DB().DeleteRecord(gone, DB().CustomerTable()));
    const auto namesByRow = [](const frmProductReportDisplay& w) {
        QMap<QString, QString> names;
        const QStringList descs = column(w, 13);
        const QStringList customers = column(w, 3);
        for (qsizetype i = 0; i < descs.size(); ++i)
            names.insert(descs.at(i), customers.at(i));
        return names;
    };
    const QMap<QString, QString> expected{{QStringLiteral("adams"), QStringLiteral("Adams, Ann")},
                                          {QStringLiteral("baker"), QStringLiteral("Baker, Bob")},
                                          {QStringLiteral("gone"), QString()},
                                          {QStringLiteral("nobody"), QString()}};
    // Four rows over at most three customers is over half, so this unfiltered run reads all names
    // at once.
    EXPECT_EQ(namesByRow(*report()), expected);
    EXPECT_EQ(namesByRow(*report(-1, -1, QStringLiteral("K"))), expected);
    // Eight more customers make ten or more, half of which exceeds four rows, so the next
    // unfiltered run seeks each name instead.
    for (int i = 0; i < 8; ++i)
        customer(QStringLiteral("Extra"), QString::number(i));
    EXPECT_EQ(namesByRow(*report()), expected);
}

TEST_F(ProductReportTest, ATerminationDateBeforeTodayIsInactiveAndAnythingElseActive)
{
    // The clock stands at 15 March 2024.
    const struct {
        QString dateterm;
        bool active;
    } cases[] = {
        {QStringLiteral("20240314"), false}, {QStringLiteral("19991231"), false},
        {QStringLiteral("20240315"), true},  {QString(), true},
        {QStringLiteral("2024XX01"), true},  {QStringLiteral("20240231"), true},
        {QStringLiteral("20350101"), true},
    };
    // The day before and a date long past are inactive; today, a blank date, "2024XX01", the
    // impossible "20240231" and a future date all count as active.
    for (const auto& c : cases) {
        // The description is the dateterm text itself, so each row can be found again below.
        const qint32 id = ps(m_adams, m_zeta, c.dateterm);
        // Writes the stored YYYYMMDD form straight into the field, past the display format that
        // ps() takes; a blank date is stored as eight spaces.
        pokeField(DB().Customers2PSTable(), id, "dateterm",
                  c.dateterm.isEmpty() ? QStringLiteral("        ") : c.dateterm);
        // IsActive is checked on its own with 15 March 2024 as today, and through the window
        // below.
        EXPECT_EQ(PSReportRun::IsActive(c.dateterm, QDate(2024, 3, 15)), c.active) << c.dateterm.toStdString();
    }
    const auto w = report();
    const QStringList names = column(*w, 13), states = column(*w, 4);
    ASSERT_EQ(names.size(), int(std::size(cases)));
    for (const auto& c : cases) {
        const int row = int(names.indexOf(c.dateterm));
        ASSERT_GE(row, 0) << c.dateterm.toStdString();
        // Inactive shows as "NO" in capitals, active as "Yes".
        EXPECT_EQ(states[row], c.active ? QStringLiteral("Yes") : QStringLiteral("NO")) << c.dateterm.toStdString();
    }
}

TEST_F(ProductReportTest, HeadingsFollowTheCustomLabelsAndRefreshShowsAChangedOne)
{
    ps(m_adams, m_zeta, QStringLiteral("Rack"));
    setLabel("custom1", QStringLiteral("Serial No"));
    setLabel("trackno", QStringLiteral("Parcel"));
    const auto w = report();
    QStringList headings = kBuiltInHeadings.split(QLatin1Char('|'));
    headings[7] = QStringLiteral("Serial No");
    headings[10] = QStringLiteral("Parcel");
    EXPECT_EQ(shown(*w).first(), headings.join(QLatin1Char('|')));

    // Clearing the custom1 label brings back "Custom 1", while a label for dateterm renames column
    // 6.
    setLabel("custom1", QString());
    setLabel("dateterm", QStringLiteral("Ends On"));
    // Added after the first run, so only the Refresh below can show it.
    ps(m_baker, m_alpha, QStringLiteral("Desk"));
    // With the clock at 14:05:09 the refreshed tag reads "2:05:09 PM".
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)));
    w->cmdRefresh->click();
    headings[7] = QStringLiteral("Custom 1");
    headings[6] = QStringLiteral("Ends On");
    EXPECT_EQ(shown(*w).first(), headings.join(QLatin1Char('|')));
    // Desk (alpha) now sorts before Rack (Zeta).
    EXPECT_EQ(column(*w, 13), (QStringList{QStringLiteral("Desk"), QStringLiteral("Rack")}));
    // Only the tag follows the run; the title keeps the time of Init.
    EXPECT_EQ(objectTag(w.get()), QStringLiteral("2:05:09 PM"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("[Product/Service Report] @ 10:30:00 AM"));
}

TEST_F(ProductReportTest, HeadingClicksSortByTheColumnsKindAndRowRestoresTheFirstOrder)
{
    // Customer ids 40000, 2 and 10 belong to no customer and serve only as numbers for the sort.
    // In product order the two alpha rows come first, c then b, then Zeta's a.
    ps(40000, m_alpha, QStringLiteral("c"), {{QStringLiteral("dateinit"), QStringLiteral("1/2/2024")}});
    ps(2, m_zeta, QStringLiteral("a"), {{QStringLiteral("dateinit"), QStringLiteral("12/15/2023")}});
    ps(10, m_alpha, QStringLiteral("b"));
    const auto w = report();
    EXPECT_EQ(column(*w, 13), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));

    // Column 2 is of kind "I", so it sorts by number (2, 10, 40000) where text order would give
    // 10, 2, 40000. The current cell moves to row 0 of the clicked column.
    clickHeading(*w, 2);
    EXPECT_EQ(column(*w, 2), (QStringList{QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("40000")}));
    EXPECT_EQ(w->grd->currentIndex(), w->grd->model()->index(0, 2));
    // Kind "D" sorts by date: the blank first, then 12/15/2023 before 1/2/2024, which text order
    // would reverse.
    clickHeading(*w, 5);
    EXPECT_EQ(column(*w, 5), (QStringList{QString(), QStringLiteral("12/15/2023"), QStringLiteral("1/2/2024")}));
    // Sorting on Row brings back the order of the run, c b a.
    clickHeading(*w, 0);
    EXPECT_EQ(column(*w, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(column(*w, 13), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    // Every click sorts ascending again.
    clickHeading(*w, 0);
    EXPECT_EQ(column(*w, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(ProductReportTest, AnEmptyResultShowsOnlyTheHeadings)
{
    ps(m_adams, m_zeta, QStringLiteral("Rack"));
    // Two empty results: no row has product alpha, and with psId -1 and active 0 Rack is still
    // active, having no termination date.
    for (const qint32 psId : {m_alpha, -1}) {
        const auto w = report(psId, psId > 0 ? -1 : 0);
        EXPECT_EQ(shown(*w), QStringList{kBuiltInHeadings});
        // Sorting an empty grid leaves it empty and sets no current cell.
        clickHeading(*w, 2);
        EXPECT_EQ(w->grd->model()->rowCount(), 0);
        EXPECT_FALSE(w->grd->currentIndex().isValid());
    }
}

TEST_F(ProductReportTest, ATableThatCannotBeOpenedIsNamedAndLeavesOnlyTheHeadings)
{
    ps(m_adams, m_zeta, QStringLiteral("Rack"));
    const QString path = DB().Customers2PSTable();
    // With the table file moved away the run can't open it.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".away")));
    m_prompts.clear();
    const auto w = report();
    EXPECT_EQ(shown(*w), QStringList{kBuiltInHeadings});
    ASSERT_FALSE(m_prompts.shown().isEmpty());
    // The prompt starts with "Unable to open: " and the table's path.
    EXPECT_TRUE(m_prompts.shown().first().text.startsWith(QStringLiteral("Unable to open: ") + path))
        << m_prompts.shown().first().text.toStdString();

    // Once the file is back, Refresh reads it.
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".away"), path));
    // Refresh opens the table again, so the row shows once the file is back.
    w->cmdRefresh->click();
    EXPECT_EQ(column(*w, 13), QStringList{QStringLiteral("Rack")});
}

TEST_F(ProductReportTest, ZoomInOpensTheRowsProductServiceInViewModeOrAsksForARow)
{
    const qint32 rack = ps(m_adams, m_zeta, QStringLiteral("Rack"));
    const qint32 desk = ps(m_baker, m_alpha, QStringLiteral("Desk"));
    const auto w = report();
    // Shown and exposed so that the mouse events below reach the header and the grid.
    w->resize(900, 400);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    // With no current cell, Zoom In only prompts for a row.
    w->grd->setCurrentIndex(QModelIndex());
    m_prompts.clear();
    w->cmdZoomIn->click();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text, QStringLiteral("Please select a row first!"));
    EXPECT_EQ(m_prompts.last().style, MsgStyle::Exclamation);

    // Row 1 is Rack, since Zeta sorts after alpha's Desk; column 4 shows any column of the row
    // will do.
    w->grd->setCurrentIndex(w->grd->model()->index(1, 4));
    w->cmdZoomIn->click();
    frmPS* opened = psWindow(rack);
    ASSERT_TRUE(opened);
    // The product/service window opens in view mode, not edit mode.
    EXPECT_FALSE(opened->EM->InEditMode());
    EXPECT_EQ(m_prompts.shown().size(), 1);

    // A double-click on the heading row sorts (here by customer) and opens
    // nothing; on a data row it opens that row.
    QHeaderView* header = w->grd->horizontalHeader();
    // Five pixels into the Customer section, halfway down the header.
    const QPoint onCustomer(header->sectionViewportPosition(3) + 5, header->height() / 2);
    // A double-click is a click and then the double-click event; what it
    // opens comes once the grid is done with it.
    const auto doubleClick = [](QWidget* target, const QPoint& at) {
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents(); // the row opens once the click is done
    };
    doubleClick(header->viewport(), onCustomer);
    // Sorting by customer puts Adams' Rack before Baker's Desk, and no window opens for Desk.
    EXPECT_EQ(column(*w, 13), (QStringList{QStringLiteral("Rack"), QStringLiteral("Desk")}));
    EXPECT_FALSE(psWindow(desk));
    // After that sort Desk is on row 1.
    const QModelIndex deskCell = w->grd->model()->index(1, 3);
    doubleClick(w->grd->viewport(), w->grd->visualRect(deskCell).center());
    frmPS* second = psWindow(desk);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->EM->InEditMode());
}

// Searching from the top after Yes covers data row 1 whatever the current
// column, also the "Row" column.
TEST_F(ProductReportTest, FindFromALaterRowOffersTheTopAndYesFindsRowOne)
{
    ps(m_adams, m_alpha, QStringLiteral("Unique"));
    ps(m_adams, m_zeta, QStringLiteral("b"));
    ps(m_baker, m_zeta, QStringLiteral("c"));
    const auto w = report();
    bool up = true;
    // Row 2 is the last row, so each start column, Row included, runs to the end and gets the
    // offer to search from the top.
    for (const int startColumn : {0, 1, 5}) {
        w->grd->setCurrentIndex(w->grd->model()->index(2, startColumn));
        m_prompts.clear();
        m_prompts.button(MsgAnswer::Yes);
        w->Find(QStringLiteral("uniq"), false, false, up);
        ASSERT_EQ(m_prompts.shown().size(), 1) << startColumn;
        EXPECT_EQ(m_prompts.last().text,
                  QStringLiteral("No more occurences of 'uniq' found! Would you like to "
                                 "search from the top of this view?"));
        // Yes lands on row 0, column 13, where "Unique" is.
        EXPECT_EQ(w->grd->currentIndex(), w->grd->model()->index(0, 13)) << startColumn;
    }

    // No, and a search that starts at data row 1, end with the plain answers.
    w->grd->setCurrentIndex(w->grd->model()->index(2, 0));
    m_prompts.clear();
    m_prompts.button(MsgAnswer::No);
    // No leaves the current cell where it was, with just the one prompt.
    w->Find(QStringLiteral("uniq"), false, false, up);
    EXPECT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(w->grd->currentIndex(), w->grd->model()->index(2, 0));
    // A search that starts at data row 1 gets the plain not-found message and no offer.
    w->grd->setCurrentIndex(w->grd->model()->index(0, 0));
    m_prompts.clear();
    w->Find(QStringLiteral("nowhere"), false, false, up);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text, QStringLiteral("No occurences of 'nowhere' found!"));

    // The Find button makes this report the owner of the shared find dialog and names it in the
    // dialog's title.
    w->cmdFind->click();
    EXPECT_EQ(frmFind::instance().owner(), w.get());
    EXPECT_EQ(frmFind::instance().windowTitle(), QStringLiteral("Find in [Product/Service Report] @ 10:30:00 AM"));
}

TEST_F(ProductReportTest, SaveAsWritesTheWholeGridAsTheGoldenFile)
{
    // The quotes in the description exercise how the saved file quotes a cell.
    ps(m_adams, m_zeta, QStringLiteral("Rack \"19\""),
       {{QStringLiteral("dateinit"), QStringLiteral("1/5/2024")},
        {QStringLiteral("dateterm"), QStringLiteral("2/1/2024")},
        {QStringLiteral("custom1"), QStringLiteral("red")},
        {QStringLiteral("contno"), QStringLiteral("C-7")},
        {QStringLiteral("conttype"), QString::number(m_annual)},
        {QStringLiteral("contdur"), QString::number(m_year)}});
    ps(m_baker, m_alpha, QStringLiteral("Desk"), {{QStringLiteral("trackno"), QStringLiteral("1Z99")}});
    const auto w = report();
    const QString csv = m_temp.file(QStringLiteral("ps.csv"));
    m_prompts.text(csv).button(MsgAnswer::No);
    w->cmdSaveAs->click();
    QFile saved(csv), golden(QStringLiteral(BM_REPORTS_UI_GOLDEN_DIR "/product_report.csv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    // The golden file holds placeholders for the customer ids, which are swapped for this
    // database's ids before comparing.
    expected.replace("@ADAMS@", QByteArray::number(m_adams)).replace("@BAKER@", QByteArray::number(m_baker));
    EXPECT_EQ(saved.readAll().toStdString(), expected.toStdString());
}

TEST_F(ProductReportTest, PrintIsLandscapeWithTheTitleOnEveryPage)
{
    // pdftotext and pdfinfo read the printed file back; without them the test skips.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")) || !QFile::exists(QStringLiteral("/usr/bin/pdfinfo")))
        GTEST_SKIP() << "poppler-utils are not installed";
    // Eighty rows, Item000 to Item079, fill at least two pages, and the last page must hold
    // Item079.
    for (int i = 0; i < 80; ++i)
        ps(m_adams, m_zeta, QStringLiteral("Item%1").arg(i, 3, 10, QLatin1Char('0')));
    const auto w = report();
    const QString pdf = m_temp.file(QStringLiteral("ps.pdf"));
    m_prompts.printer({QString(), pdf, 1});
    w->cmdPrint->click();
    const QStringList pages = readback::pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("[Product/Service Report] @ 10:30:00 AM"))) << "page " << i;
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Item079")));
    const QString info = readback::run(QStringLiteral("pdfinfo"), {pdf});
    const QStringList size = info.section(QStringLiteral("Page size:"), 1).simplified().split(u' ');
    ASSERT_GE(size.size(), 3) << info.toStdString();
    // pdfinfo gives the size as "W x H pts", so size[0] is the width and size[2] the height; a
    // larger width means landscape.
    EXPECT_GT(size[0].toDouble(), size[2].toDouble()) << info.toStdString();
}

TEST_F(ProductReportTest, CloseDuringTheRunEndsItAndThenClosesTheWindow)
{
    for (int i = 0; i < 300; ++i)
        ps(m_adams, m_zeta, QStringLiteral("Item%1").arg(i));
    // Made on the heap and added to the MDI main window so that closing can delete it; the
    // QPointer turns null once it is gone.
    auto* w = new frmProductReportDisplay;
    m_main.addMdiChild(w);
    QPointer<frmProductReportDisplay> alive(w);
    bool refusedRefresh = false;
    // At the walk's first yield: Refresh waits, Close ends the run.
    QTimer::singleShot(0, w, [w, &refusedRefresh] {
        refusedRefresh = w->running() && !w->cmdRefresh->isEnabled();
        w->cmdRefresh->click();
        w->CancelButton->click();
    });
    // Init returns only once the run has stopped.
    w->Init(-1, -1, QString(), QString());
    EXPECT_TRUE(refusedRefresh);
    ASSERT_TRUE(alive);
    // Fewer than 300 rows means Close cut the run short.
    EXPECT_LT(w->grd->model()->rowCount(), 300);
    EXPECT_TRUE(w->isHidden());
    // Runs the deferred deletion that Close asked for, after which the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// A heading click yields before its sort and again before the sorted rows
// reach the view: the commands wait meanwhile, and a heading click or a
// Refresh that comes is not acted on.
TEST_F(ProductReportTest, HeadingClicksAndRefreshWhileASortGoesOnAreNotActedOn)
{
    ps(m_baker, m_alpha, QStringLiteral("b"));
    ps(m_adams, m_zeta, QStringLiteral("c"));
    ps(m_adams, m_alpha, QStringLiteral("a"));
    const auto w = report();
    // The run's order: alpha's b and a, then Zeta's c.
    ASSERT_EQ(column(*w, 13), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    // Added after the run: a Refresh that is acted on shows it.
    ps(m_baker, m_zeta, QStringLiteral("d"));
    int served = 0;
    bool commandsWaited = true;
    QTimer meanwhile;
    meanwhile.setInterval(0);
    // A zero-interval timer fires at each yield of the sort, so it is served at least twice,
    // before the sort and before the view gets the rows.
    QObject::connect(&meanwhile, &QTimer::timeout, w.get(), [&] {
        ++served;
        commandsWaited = commandsWaited && w->running() && !w->cmdRefresh->isEnabled() && !w->cmdPrint->isEnabled();
        clickHeading(*w, 0);
        w->cmdRefresh->click();
    });
    meanwhile.start();
    clickHeading(*w, 13);
    meanwhile.stop();
    EXPECT_GE(served, 2);
    EXPECT_TRUE(commandsWaited);
    // Sorted by description, while the Row column keeps the numbers of the run: a was 2, b 1, c 3.
    EXPECT_EQ(column(*w, 13), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(column(*w, 0), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    // The current cell moves to row 0 of the sorted column.
    EXPECT_EQ(w->grd->currentIndex(), w->grd->model()->index(0, 13));
    EXPECT_FALSE(w->running());
    EXPECT_TRUE(w->cmdRefresh->isEnabled());

    // Once the sort is over, both act again.
    clickHeading(*w, 0);
    EXPECT_EQ(column(*w, 13), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    w->cmdRefresh->click();
    // Refresh now picks up d, making four rows.
    EXPECT_EQ(w->grd->model()->rowCount(), 4);
}

TEST_F(ProductReportTest, CloseDuringASortLetsItFinishAndThenClosesTheWindow)
{
    ps(m_baker, m_alpha, QStringLiteral("b"));
    ps(m_adams, m_alpha, QStringLiteral("a"));
    auto* w = new frmProductReportDisplay;
    m_main.addMdiChild(w);
    w->Init(-1, -1, QString(), QString());
    QPointer<frmProductReportDisplay> alive(w);
    bool servedWhileOpen = false;
    // Fires during the sort's first yield, while the window is still among the open forms.
    QTimer::singleShot(0, w, [&] {
        servedWhileOpen = m_main.openForms().contains(w);
        w->CancelButton->click();
    });
    clickHeading(*w, 13);
    EXPECT_TRUE(servedWhileOpen);
    ASSERT_TRUE(alive);
    // The sort still completes before the window closes.
    EXPECT_EQ(column(*w, 13), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(m_main.openForms().contains(w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(ProductReportTest, ADatabaseClosedDuringTheRunEndsIt)
{
    for (int i = 0; i < 50; ++i)
        ps(m_adams, m_zeta, QStringLiteral("Item%1").arg(i));
    frmProductReportDisplay w;
    // The run yields once before it opens the tables and again after the
    // first row: the database goes at the second.
    QTimer::singleShot(0, &w, [&w] { QTimer::singleShot(0, &w, [] { DB().CloseDB(); }); });
    w.Init(-1, -1, QString(), QString());
    EXPECT_FALSE(DB().IsOpen());
    // Only the row read before the database closed is shown.
    EXPECT_EQ(w.grd->model()->rowCount(), 1);
    EXPECT_FALSE(w.running());
}

class PSFilterDlgTest : public ProductReportTest {
protected:
    // Shows the dialog as the report list does, `fill` acting as the user.
    void runList(const std::function<void(frmPSFilterDlg&)>& fill)
    {
        // Instead of showing the dialog modally, the runner hands it to `fill`; the runner in
        // place before is put back afterwards.
        const ModalWindows::Runner previous = ModalWindows::setRunner([&fill](QDialog& d) {
            auto* dialog = dynamic_cast<frmPSFilterDlg*>(&d);
            ASSERT_TRUE(dialog);
            fill(*dialog);
        });
        // The report list's button shows the filter dialog through that runner.
        m_list.cmdNewProductReport->click();
        ModalWindows::setRunner(previous);
    }
    QList<frmProductReportDisplay*> reports() const { return m_main.findChildren<frmProductReportDisplay*>(); }

    frmReportList m_list;
};

TEST_F(PSFilterDlgTest, ShowsTheProductsInNameOrderAndTheCurrentLabelsWithNothingChosen)
{
    setLabel("custom2", QStringLiteral("Colour"));
    frmPSFilterDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Product/Service Report Filter"));
    ASSERT_EQ(dialog.cboPS->count(), 2);
    // Products are listed by name, alpha before Zeta, each with its id as item data.
    EXPECT_EQ(dialog.cboPS->itemText(0), QStringLiteral("alpha Support"));
    EXPECT_EQ(dialog.cboPS->itemData(0).toInt(), m_alpha);
    EXPECT_EQ(dialog.cboPS->itemText(1), QStringLiteral("Zeta Hosting"));
    // Nothing is chosen at first, so both combo boxes sit at index -1.
    EXPECT_EQ(dialog.cboPS->currentIndex(), -1);
    ASSERT_EQ(dialog.ComboIsActive->count(), 2);
    EXPECT_EQ(dialog.ComboIsActive->itemText(0), QStringLiteral("NO"));
    EXPECT_EQ(dialog.ComboIsActive->itemData(0).toInt(), 0);
    EXPECT_EQ(dialog.ComboIsActive->itemText(1), QStringLiteral("Yes"));
    EXPECT_EQ(dialog.ComboIsActive->itemData(1).toInt(), 1);
    EXPECT_EQ(dialog.ComboIsActive->currentIndex(), -1);
    // A label shows the custom field's label, or the built-in name when none is set, with ':'
    // added, e.g. "Colour:".
    EXPECT_EQ(dialog.LabelCustom1->text(), QStringLiteral("Custom 1:"));
    EXPECT_EQ(dialog.LabelCustom2->text(), QStringLiteral("Colour:"));
    EXPECT_EQ(dialog.LabelCustom2->buddy(), dialog.TextCustom2);
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Tip: Leave all fields blank to view all Products/Services"));
    EXPECT_TRUE(dialog.OKButton->isDefault());
}

TEST_F(PSFilterDlgTest, ALabelWithAnAmpersandShowsItAsTypedAndTakesNoAltKey)
{
    setLabel("custom1", QStringLiteral("R&D Code"));
    frmPSFilterDlg dialog;
    // The ampersand is doubled, so Qt shows it as typed and takes no Alt key from it.
    EXPECT_EQ(dialog.LabelCustom1->text(), QStringLiteral("R&&D Code:"));
    EXPECT_TRUE(QKeySequence::mnemonic(dialog.LabelCustom1->text()).isEmpty());
}

TEST_F(PSFilterDlgTest, OkTakesOnlyWhatWasChosenAndCancelNothing)
{
    struct Case {
        int psIndex, activeIndex;
        QString text1, text2;
        qint32 psId, active;
        QString custom1, custom2;
    };
    // Index -1 leaves PSID and Active at -1. Text is trimmed and whitespace alone becomes empty,
    // but inner spaces stay, as in "x y". Index 1 is Zeta, since the list is in name order.
    const QList<Case> cases{
        {-1, -1, {}, {}, -1, -1, {}, {}},
        {1, 0, QStringLiteral("  abc "), QStringLiteral("   "), m_zeta, 0, QStringLiteral("abc"), {}},
        {0, 1, {}, QStringLiteral("x y"), m_alpha, 1, {}, QStringLiteral("x y")},
    };
    for (const Case& c : cases) {
        frmPSFilterDlg dialog;
        dialog.cboPS->setCurrentIndex(c.psIndex);
        dialog.ComboIsActive->setCurrentIndex(c.activeIndex);
        dialog.TextCustom1->setText(c.text1);
        dialog.TextCustom2->setText(c.text2);
        dialog.OKButton->click();
        EXPECT_TRUE(dialog.Accepted);
        EXPECT_EQ(dialog.PSID, c.psId);
        EXPECT_EQ(dialog.Active, c.active);
        EXPECT_EQ(dialog.Custom1, c.custom1);
        EXPECT_EQ(dialog.Custom2, c.custom2);
        EXPECT_FALSE(dialog.isVisible());
    }
    frmPSFilterDlg dialog;
    dialog.TextCustom1->setText(QStringLiteral("abc"));
    dialog.show();
    // Escape cancels: Accepted stays false and Custom1 stays empty even though text was typed.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Custom1, QString());
}

TEST_F(PSFilterDlgTest, TheReportListOpensANewReportAfterOkAndNoneAfterCancel)
{
    ps(m_adams, m_zeta, QStringLiteral("Rack"), {{QStringLiteral("custom1"), QStringLiteral("red")}});
    ps(m_baker, m_alpha, QStringLiteral("Desk"));
    // After Cancel the list opens no report.
    runList([](frmPSFilterDlg& d) { d.CancelButton->click(); });
    EXPECT_TRUE(reports().isEmpty());

    runList([](frmPSFilterDlg& d) { d.OKButton->click(); });
    runList([](frmPSFilterDlg& d) {
        // " RE " is trimmed to "RE" and matches Rack's "red" without regard to case, so that
        // report has one row.
        d.TextCustom1->setText(QStringLiteral(" RE "));
        d.OKButton->click();
    });
    const QList<frmProductReportDisplay*> opened = reports();
    ASSERT_EQ(opened.size(), 2);
    // Both from the same second, so with the same tag, and both stay.
    EXPECT_EQ(objectTag(opened[0]), objectTag(opened[1]));
    EXPECT_FALSE(opened[0]->isHidden());
    EXPECT_FALSE(opened[1]->isHidden());
    // The order of findChildren isn't relied on, so the row counts are sorted before comparing.
    QList<int> rows{opened[0]->grd->model()->rowCount(), opened[1]->grd->model()->rowCount()};
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{1, 2}));
    for (frmProductReportDisplay* w : opened) {
        if (w->grd->model()->rowCount() == 1) {
            EXPECT_EQ(w->filters().Custom1, QStringLiteral("RE"));
        }
    }

    // The find dialog serves the report it was opened from; Esc closes it.
    opened[0]->cmdFind->click();
    EXPECT_EQ(frmFind::instance().owner(), opened[0]);
    QPointer<frmProductReportDisplay> first(opened[0]);
    // Escape in the grid closes the report; once the deferred deletion runs it is gone and one
    // report is left.
    QTest::keyClick(opened[0]->grd, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(reports().size(), 1);
}

} // namespace
