/*
 * Gives report tests a shared fixture on top of DataTest. SetUp adds two customer categories, two
 * states and two product/service categories to the test database. Helpers add customers, product
 * links, issues and report definitions, and each expects a positive record id back. run loads a
 * stored definition into m_run, displays it and flattens its grid into '|'-joined lines, headings
 * first, so a test can compare a whole table at once. rowData reads each shown row's data from
 * that same grid, so it is meaningful only after run.
 */
#include "ReportFixture.h"

#include "data/CategoryTypes.h"

namespace bmtest {

void ReportTest::SetUp()
{
    DataTest::SetUp();
    // When the base fixture skipped the test, no categories are added.
    if (IsSkipped())
        return;
    m_gold = category(CatType::CustomerCategory, QStringLiteral("Gold"));
    m_silver = category(CatType::CustomerCategory, QStringLiteral("Silver"));
    m_ohio = category(CatType::State, QStringLiteral("Ohio"));
    m_texas = category(CatType::State, QStringLiteral("Texas"));
    m_support = category(CatType::ProductService, QStringLiteral("Support"));
    m_hosting = category(CatType::ProductService, QStringLiteral("Hosting"));
}

int ReportTest::category(int type, const QString& text)
{
    DATA4* cats = m_db.OpenTable(m_db.CategoryTable());
    // The id is -1 when the category table cannot be opened, so the EXPECT_GT below flags it; the
    // table is closed only if it was opened.
    const int id = cats ? m_db.AddCategory(text, type, cats) : -1;
    if (cats)
        d4close(cats);
    EXPECT_GT(id, 0);
    return id;
}

int ReportTest::customer(const QString& last, const QString& first, int custcat, int state)
{
    // Country is always "0", so fixture customers carry only name, category and state.
    const int id = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                           {{QStringLiteral("lastname"), last},
                            {QStringLiteral("firstname"), first},
                            {QStringLiteral("custcat"), QString::number(custcat)},
                            {QStringLiteral("state"), QString::number(state)},
                            {QStringLiteral("country"), QStringLiteral("0")}});
    EXPECT_GT(id, 0);
    return id;
}

void ReportTest::owns(int custId, int psCategory)
{
    // A link row joins a customer to a product/service category; the same pair may be saved more
    // than once.
    EXPECT_GT(saveNew(m_db.Customers2PSTable(), QStringLiteral("_ps"),
                      {{QStringLiteral("custid"), QString::number(custId)},
                       {QStringLiteral("psid"), QString::number(psCategory)}}),
              0);
}

int ReportTest::issue(int custId, int status, const QString& submitted, const QString& text)
{
    // Every issue is assigned to user 1000.
    const int id = saveNew(m_db.IssuesTable(), QStringLiteral("_issue"),
                           {{QStringLiteral("custid"), QString::number(custId)},
                            {QStringLiteral("status"), QString::number(status)},
                            {QStringLiteral("assignedto"), QStringLiteral("1000")},
                            {QStringLiteral("submitdt"), submitted},
                            {QStringLiteral("shortdesc"), text}});
    EXPECT_GT(id, 0);
    return id;
}

int ReportTest::report(const QString& type, const QString& def, const QString& title)
{
    const int id = saveNew(
        m_db.ReportTable(), QStringLiteral("_rptdef"),
        {{QStringLiteral("title"), title}, {QStringLiteral("type"), type}, {QStringLiteral("def"), def}});
    EXPECT_GT(id, 0);
    return id;
}

QStringList ReportTest::run(int reportId, Progress* progress)
{
    // Used when the caller passes no progress, so DisplayReportData always receives one.
    NoProgress none;
    // A failed load yields a single marker line, which no real table can equal.
    if (!m_run.LoadData(reportId))
        return {QStringLiteral("<not loaded>")};
    m_run.DisplayReportData(progress ? *progress : none);
    const ReportGrid& grid = m_run.grid();
    QStringList lines;
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells.append(grid.column(c).heading);
    // The first line holds the column headings; a grid with no columns gives one empty line.
    lines.append(cells.join(QLatin1Char('|')));
    for (int r = 0; r < grid.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < grid.columnCount(); ++c)
            cells.append(grid.text(r, c));
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines;
}

// Reads the grid m_run kept from the last run, in shown order.
QList<int> ReportTest::rowData() const
{
    QList<int> ids;
    for (int r = 0; r < m_run.grid().rowCount(); ++r)
        ids.append(m_run.grid().rowData(r));
    return ids;
}

} // namespace bmtest
