/*
 * Runs stored report definitions against a small customer and issue database and checks the
 * flattened output, the index tag the walk used, how many records it visited, cancellation and the
 * messages shown. It also drives ReportGrid directly: sorting by column type, stability across
 * long sorts, joined and over-long cells, growth past storage blocks, and rows added after a sort.
 * A definition is newline-separated: a grouping flag, '~'-joined column ids, then criterion ids,
 * operators and values, each '~'-joined, a row-number flag and a last flag. Each TEST_F starts
 * from the five customers made in SetUp plus ReportTest's categories; ReportGrid tests build grids
 * by hand with reset, addRow and addCell.
 */
#include "ReportFixture.h"

#include "data/Schema.h"
#include "xbase/Engine.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace bmtest {
namespace {

// Adds five customers across Gold/Silver and Ohio/Texas, saved out of name order (Baker before
// Adams), so sorting by last name shows in the output.
class ReportRunTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        if (IsSkipped())
            return;
        m_baker = customer(QStringLiteral("Baker"), QStringLiteral("Ann"), m_gold, m_ohio);
        m_adams = customer(QStringLiteral("Adams"), QStringLiteral("Bob"), m_silver, m_texas);
        m_clark = customer(QStringLiteral("Clark"), QStringLiteral("Cy"), m_gold, m_texas);
        m_dunn = customer(QStringLiteral("Dunn"), QStringLiteral("Di"), m_silver, m_ohio);
        m_evans = customer(QStringLiteral("Evans"), QStringLiteral("Ed"), m_gold, m_ohio);
    }

    // A customer report: row numbers on, columns Last Name and First Name,
    // and the given criteria lines.
    int names(const QString& ids, const QString& opers, const QString& values)
    {
        // With ids, opers and values all empty, the criteria lines are blank and every customer
        // passes.
        return report(QStringLiteral("C"),
                      QStringLiteral("0\n5~4\n") + ids + QLatin1Char('\n') + opers + QLatin1Char('\n') + values
                          + QStringLiteral("\n1\n1"));
    }
    QString id(int value) const { return QString::number(value); }

    int m_baker = 0, m_adams = 0, m_clark = 0, m_dunn = 0, m_evans = 0;
};

// Headings of every names() report: the row column, then columns 5 and 4.
const QString kHeadings = QStringLiteral("Row|Last Name|First Name");

TEST_F(ReportRunTest, CriteriaPickTheRowsAndAnEqualCategoryIsSought)
{
    // Each case gives the criterion ids, operators and values, the expected lines, the tag the
    // walk should use, and how many records it should visit.
    struct Case {
        const char* what;
        QString ids, opers, values;
        QStringList rows;
        const char* tag;
        int visited;
    };
    // clang-format off
    const Case cases[] = {
        {"no criteria", QString(), QString(), QString(),
         {kHeadings, QStringLiteral("1|Adams|Bob"), QStringLiteral("2|Baker|Ann"), QStringLiteral("3|Clark|Cy"),
          QStringLiteral("4|Dunn|Di"), QStringLiteral("5|Evans|Ed")},
         "lastname", 5},
        {"category is", QStringLiteral("51"), QStringLiteral("="), id(m_gold),
         {kHeadings, QStringLiteral("1|Baker|Ann"), QStringLiteral("2|Clark|Cy"), QStringLiteral("3|Evans|Ed")},
         "custcat", 3},
        {"category is not", QStringLiteral("51"), QStringLiteral("#"), id(m_gold),
         {kHeadings, QStringLiteral("1|Adams|Bob"), QStringLiteral("2|Dunn|Di")}, "lastname", 5},
        {"category and state: the first is sought", QStringLiteral("51~52"), QStringLiteral("=~="),
         id(m_gold) + QLatin1Char('~') + id(m_ohio),
         {kHeadings, QStringLiteral("1|Baker|Ann"), QStringLiteral("2|Evans|Ed")}, "custcat", 3},
        {"state and category: the first is sought", QStringLiteral("52~51"), QStringLiteral("=~="),
         id(m_ohio) + QLatin1Char('~') + id(m_gold),
         {kHeadings, QStringLiteral("1|Baker|Ann"), QStringLiteral("2|Evans|Ed")}, "state", 3},
        {"a not before an is", QStringLiteral("52~51"), QStringLiteral("#~="),
         id(m_ohio) + QLatin1Char('~') + id(m_gold), {kHeadings, QStringLiteral("1|Clark|Cy")}, "custcat", 3},
        {"a value that is no number is no criterion", QStringLiteral("51"), QStringLiteral("="),
         QStringLiteral("gold"),
         {kHeadings, QStringLiteral("1|Adams|Bob"), QStringLiteral("2|Baker|Ann"), QStringLiteral("3|Clark|Cy"),
          QStringLiteral("4|Dunn|Di"), QStringLiteral("5|Evans|Ed")},
         "lastname", 5},
        {"no row passes", QStringLiteral("51"), QStringLiteral("="), QStringLiteral("4711"), {kHeadings}, "custcat",
         0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each run stores a new definition; the rows that pass are sorted by last name and then
        // numbered from 1.
        EXPECT_EQ(run(names(c.ids, c.opers, c.values)), c.rows) << c.what;
        // An '=' on a category or state is sought through its tag and visits only the 3 matching
        // records; '#', no criterion or a value that is no number walks lastname and visits all 5.
        EXPECT_EQ(m_run.walkedTag(), QLatin1String(c.tag)) << c.what;
        EXPECT_EQ(m_run.visitedCount(), c.visited) << c.what;
        // No run in these cases is cancelled, so every customer that passes is in its output.
        EXPECT_FALSE(m_run.cancelled()) << c.what;
    }
    // No case shows a message, not even the value 'gold'.
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_F(ReportRunTest, ProductCriteriaAskWhetherTheCustomerOwnsIt)
{
    // Baker owns Support; Dunn owns Support and then Hosting, in that order.
    owns(m_baker, m_support);
    owns(m_dunn, m_support);
    owns(m_dunn, m_hosting);
    // Columns Last Name and Products/Services (23), one criterion 54 '=' Support, no row column.
    const int owning = report(QStringLiteral("C"),
                              QStringLiteral("0\n5~23\n54\n=\n") + id(m_support) + QStringLiteral("\n0\n1"));
    EXPECT_EQ(run(owning),
              (QStringList{QStringLiteral("Last Name|Products/Services"), QStringLiteral("Baker|Support"),
                           QStringLiteral("Dunn|Support;Hosting")}));
    // A product criterion is not sought through a customer tag, so the whole lastname index is
    // walked.
    EXPECT_EQ(m_run.walkedTag(), QStringLiteral("lastname"));
    // '#' keeps the three customers who own no Support.
    const int notOwning = names(QStringLiteral("54"), QStringLiteral("#"), id(m_support));
    EXPECT_EQ(run(notOwning),
              (QStringList{kHeadings, QStringLiteral("1|Adams|Bob"), QStringLiteral("2|Clark|Cy"),
                           QStringLiteral("3|Evans|Ed")}));
}

TEST_F(ReportRunTest, ProductTextsAgreeWhetherTheWalkSeeksOrReadsThemAll)
{
    owns(m_dunn, m_support);
    owns(m_dunn, 99999); // no such category: an empty piece
    owns(m_dunn, m_hosting);
    owns(m_adams, m_hosting);
    // No criteria: every customer is read in one walk, and customers without links show an empty
    // cell.
    const int all = report(QStringLiteral("C"), QStringLiteral("0\n5~23\n\n\n\n0\n1"));
    EXPECT_EQ(run(all),
              (QStringList{QStringLiteral("Last Name|Products/Services"), QStringLiteral("Adams|Hosting"),
                           QStringLiteral("Baker|"), QStringLiteral("Clark|"), QStringLiteral("Dunn|Support;;Hosting"),
                           QStringLiteral("Evans|")}));
    // The Silver criterion seeks custcat, so Adams and Dunn are found one at a time; their product
    // texts must match the full read.
    const int silver = report(QStringLiteral("C"),
                              QStringLiteral("0\n5~23\n51\n=\n") + id(m_silver) + QStringLiteral("\n0\n1"));
    EXPECT_EQ(run(silver),
              (QStringList{QStringLiteral("Last Name|Products/Services"), QStringLiteral("Adams|Hosting"),
                           QStringLiteral("Dunn|Support;;Hosting")}));
    EXPECT_EQ(m_run.walkedTag(), QStringLiteral("custcat"));
}

// Links saved in turns for different customers, and deleted ones among
// them: each customer shows its own, in the order they were saved, and no
// deleted one, whether the walk seeks them or reads them all.
TEST_F(ReportRunTest, ProductTextsLeaveDeletedLinksOutAndKeepTheirOrder)
{
    // The saved id lets DeleteRecord below remove exactly this link while Dunn's later Hosting
    // link stays.
    const int hostingOfDunn = saveNew(
        m_db.Customers2PSTable(), QStringLiteral("_ps"),
        {{QStringLiteral("custid"), QString::number(m_dunn)}, {QStringLiteral("psid"), QString::number(m_hosting)}});
    owns(m_adams, m_support);
    owns(m_dunn, m_support);
    owns(m_adams, m_hosting);
    const int supportOfEvans = saveNew(
        m_db.Customers2PSTable(), QStringLiteral("_ps"),
        {{QStringLiteral("custid"), QString::number(m_evans)}, {QStringLiteral("psid"), QString::number(m_support)}});
    owns(m_dunn, m_hosting);
    // Both deletes come after all six links are saved, so deleted links sit between live ones for
    // Dunn and Adams.
    ASSERT_TRUE(m_db.DeleteRecord(hostingOfDunn, m_db.Customers2PSTable()));
    ASSERT_TRUE(m_db.DeleteRecord(supportOfEvans, m_db.Customers2PSTable()));
    const QStringList expected{QStringLiteral("Last Name|Products/Services"),
                               QStringLiteral("Adams|Support;Hosting"),
                               QStringLiteral("Baker|"),
                               QStringLiteral("Clark|"),
                               QStringLiteral("Dunn|Support;Hosting"),
                               QStringLiteral("Evans|")};
    const int all = report(QStringLiteral("C"), QStringLiteral("0\n5~23\n\n\n\n0\n1"));
    // Adams shows Support then Hosting as saved, Dunn only his later pair, and Evans nothing.
    EXPECT_EQ(run(all), expected);
    // With no criteria the customers are read whole by lastname.
    EXPECT_EQ(m_run.walkedTag(), QStringLiteral("lastname"));
    // Sought one customer at a time: the rows of the category's customers.
    const int silver = report(QStringLiteral("C"),
                              QStringLiteral("0\n5~23\n51\n=\n") + id(m_silver) + QStringLiteral("\n0\n1"));
    // Seeking customer by customer gives the same texts as the full read.
    EXPECT_EQ(run(silver),
              (QStringList{QStringLiteral("Last Name|Products/Services"), QStringLiteral("Adams|Support;Hosting"),
                           QStringLiteral("Dunn|Support;Hosting")}));
    EXPECT_EQ(m_run.walkedTag(), QStringLiteral("custcat"));
}

TEST_F(ReportRunTest, CustomerTextsAgreeWhetherTheWalkSeeksOrReadsThemAll)
{
    // A customer with every field the Customer column shows, its country set to the Texas category
    // so that field also reads as a category name.
    const int full = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                             {{QStringLiteral("lastname"), QStringLiteral("Fox")},
                              {QStringLiteral("firstname"), QStringLiteral("Flo")},
                              {QStringLiteral("company"), QStringLiteral("Fox & Co")},
                              {QStringLiteral("address1"), QStringLiteral("1 Elm St")},
                              {QStringLiteral("city"), QStringLiteral("Akron")},
                              {QStringLiteral("state"), id(m_ohio)},
                              {QStringLiteral("postalcode"), QStringLiteral("44301")},
                              {QStringLiteral("country"), id(m_texas)},
                              {QStringLiteral("workphone"), QStringLiteral("555-0101")},
                              {QStringLiteral("faxphone"), QStringLiteral("555-0199")}});
    ASSERT_GT(full, 0);
    // Fewer issues than customers: each customer is sought.
    const int a = issue(full, 400, QStringLiteral("2024-01-01"), QStringLiteral("a"));
    const int b = issue(m_clark, 400, QStringLiteral("2024-01-02"), QStringLiteral("b"));
    // Customer 99999 does not exist, so issue c's Customer cell is empty.
    const int c = issue(99999, 400, QStringLiteral("2024-01-03"), QStringLiteral("c"));
    // Issue report, columns Issue ID (101) and Customer (102), no criteria, no row column.
    const int customers = report(QStringLiteral("I"), QStringLiteral("0\n101~102\n\n\n\n0\n0"));
    const QStringList sought{QStringLiteral("Issue ID|Customer"),
                             id(a)
                                 + QStringLiteral("|Flo Fox, Fox & Co, 1 Elm St, Akron, Ohio, 44301, Texas, "
                                                  "555-0101, 555-0199"),
                             id(b) + QStringLiteral("|Cy Clark, Texas"), id(c) + QLatin1Char('|')};
    EXPECT_EQ(run(customers), sought);
    // As many issues as customers, one of whose customers is deleted: the
    // customers are read in one pass, and each issue shows the same text
    // as when it was sought.
    ASSERT_TRUE(m_db.DeleteRecord(m_clark, m_db.CustomerTable()));
    // Index 2 is issue b's line, after the headings and issue a; with Clark deleted, it loses its
    // text.
    QStringList read = sought;
    read[2] = id(b) + QLatin1Char('|');
    EXPECT_EQ(run(customers), read);
    // Three more issues make six; their customers have only name and state filled, so each text
    // reads 'First Last, State'.
    const std::pair<int, const char*> more[] = {
        {m_baker, "Ann Baker, Ohio"}, {m_adams, "Bob Adams, Texas"}, {m_dunn, "Di Dunn, Ohio"}};
    for (const auto& [customer, text] : more)
        read.append(id(issue(customer, 400, QStringLiteral("2024-02-01"), QStringLiteral("d"))) + QLatin1Char('|')
                    + QLatin1String(text));
    EXPECT_EQ(run(customers), read);
}

TEST_F(ReportRunTest, DeletedCustomersNeverAppear)
{
    // Clark is Gold, so the Gold report drops to Baker and Evans.
    ASSERT_TRUE(m_db.DeleteRecord(m_clark, m_db.CustomerTable()));
    EXPECT_EQ(run(names(QStringLiteral("51"), QStringLiteral("="), id(m_gold))),
              (QStringList{kHeadings, QStringLiteral("1|Baker|Ann"), QStringLiteral("2|Evans|Ed")}));
    // With no criteria, the five lines are the headings and the four customers left.
    EXPECT_EQ(run(names(QString(), QString(), QString())).size(), 5);
    // Clark's id is in no row's data.
    EXPECT_FALSE(rowData().contains(m_clark));
}

TEST_F(ReportRunTest, AnIndexWithoutTheCriterionsTagIsWalkedWhole)
{
    // The customers' index rebuilt without the tag custcat.
    std::vector<TAG4INFO> tags;
    // Copies every tag definition of the customer table except custcat.
    for (const Schema::TagDef& t : Schema::table(Schema::Table::Cust).tags)
        if (QLatin1String(t.name) != QLatin1String("custcat"))
            tags.push_back({t.name, t.key, t.forExpr, 0, 0});
    // The TAG4INFO list ends with an all-null entry, which marks its end for i4create.
    tags.push_back({nullptr, nullptr, nullptr, 0, 0});
    // The table is opened in access mode 1 for the rebuild; mode 0 is set again right after, so
    // later opens are unaffected.
    code4accessMode(m_db.CBEngine(), 1);
    DATA4* customers = d4open(m_db.CBEngine(), m_db.CustomerTable().toStdString().c_str());
    code4accessMode(m_db.CBEngine(), 0);
    ASSERT_NE(customers, nullptr);
    // i4create builds the index from this list, so the rebuilt index has every tag but custcat.
    ASSERT_EQ(i4create(customers, tags.data()), 0);
    ASSERT_EQ(d4close(customers), 0);

    // The custcat criterion cannot be sought now: the lastname walk visits all 5 and keeps the
    // three Gold customers.
    EXPECT_EQ(run(names(QStringLiteral("51"), QStringLiteral("="), id(m_gold))),
              (QStringList{kHeadings, QStringLiteral("1|Baker|Ann"), QStringLiteral("2|Clark|Cy"),
                           QStringLiteral("3|Evans|Ed")}));
    EXPECT_EQ(m_run.walkedTag(), QStringLiteral("lastname"));
    EXPECT_EQ(m_run.visitedCount(), 5);
    // The next "=" criterion whose tag is there is sought instead.
    EXPECT_EQ(run(names(QStringLiteral("51~52"), QStringLiteral("=~="), id(m_gold) + QLatin1Char('~') + id(m_ohio))),
              (QStringList{kHeadings, QStringLiteral("1|Baker|Ann"), QStringLiteral("2|Evans|Ed")}));
    // Three Ohio customers are visited (Baker, Dunn, Evans), and the Gold criterion drops Dunn.
    EXPECT_EQ(m_run.walkedTag(), QStringLiteral("state"));
    EXPECT_EQ(m_run.visitedCount(), 3);
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_F(ReportRunTest, IssueCellsFollowTheirDataTypes)
{
    const QLocale before;
    // US English makes the date read 3/1/2024; the former default is restored at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int closed = 405;
    const int open = 400;
    // Saved first, but 'first' has no submit date and sorts before it.
    const int second = issue(m_baker, closed, QStringLiteral("2024-03-01"), QStringLiteral("Printer jam"));
    const int first = issue(m_clark, open, QString(), QStringLiteral("Ünïcode ½"));
    // Issue ID, Customer, Short Description, Assigned To, Status, Date
    // Submitted, and a customer column that an issue report leaves empty.
    const int all = report(QStringLiteral("I"), QStringLiteral("0\n112~101~102~105~108~110~4\n\n\n\n0\n0"));
    // Date Submitted is the first column and sorts the rows, the empty date before 3/1/2024;
    // Assigned To shows user 1000, set by issue().
    EXPECT_EQ(
        run(all),
        (QStringList{QStringLiteral("Date Submitted|Issue ID|Customer|Short Description|Assigned To|Status|First Name"),
                     QStringLiteral("|") + id(first)
                         + QStringLiteral("|Cy Clark, Texas|Ünïcode ½|Administrator (admin)|Open|"),
                     QStringLiteral("3/1/2024|") + id(second)
                         + QStringLiteral("|Ann Baker, Ohio|Printer jam|Administrator (admin)|Closed|")}));
    // Row data holds the issue ids in shown order.
    EXPECT_EQ(rowData(), (QList<int>{first, second}));
    // Each column keeps its column id as data: Issue ID is 101.
    EXPECT_EQ(m_run.grid().column(1).data, 101);

    // Criterion 152 '=' 405 keeps the closed issues, with a row column.
    const int onlyClosed = report(QStringLiteral("I"), QStringLiteral("0\n101~110\n152\n=\n405\n1\n0"));
    EXPECT_EQ(run(onlyClosed),
              (QStringList{QStringLiteral("Row|Issue ID|Status"),
                           QStringLiteral("1|") + id(second) + QStringLiteral("|Closed")}));
    // Sought through the status tag, so only the one closed issue is visited.
    EXPECT_EQ(m_run.walkedTag(), QStringLiteral("status"));
    EXPECT_EQ(m_run.visitedCount(), 1);
    EXPECT_EQ(m_run.grid().column(0).data, -1000);
    QLocale::setDefault(before);
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_F(ReportRunTest, GroupingBlanksRepeatedFirstValuesAfterSortingAndNumbering)
{
    // Grouping flag 1, columns Category (8) and Last Name (5) and a row column: rows sort by
    // category, are numbered, and then repeated categories are blanked.
    const int grouped = report(QStringLiteral("C"), QStringLiteral("1\n8~5\n\n\n\n1\n1"));
    EXPECT_EQ(run(grouped),
              (QStringList{QStringLiteral("Row|Category|Last Name"), QStringLiteral("1|Gold|Baker"),
                           QStringLiteral("2||Clark"), QStringLiteral("3||Evans"), QStringLiteral("4|Silver|Adams"),
                           QStringLiteral("5||Dunn")}));
    // Row data follows the shown order: the three Gold customers, then the two Silver ones.
    EXPECT_EQ(rowData(), (QList<int>{m_baker, m_clark, m_evans, m_adams, m_dunn}));
    // One column alone is never grouped.
    const int single = report(QStringLiteral("C"), QStringLiteral("1\n8\n\n\n\n0\n1"));
    // With one column, grouping blanks nothing and every row shows its category.
    EXPECT_EQ(run(single),
              (QStringList{QStringLiteral("Category"), QStringLiteral("Gold"), QStringLiteral("Gold"),
                           QStringLiteral("Gold"), QStringLiteral("Silver"), QStringLiteral("Silver")}));
}

TEST_F(ReportRunTest, ACancelledWalkKeepsItsRowsSortedAndNumbered)
{
    // This progress stops the walk after its first report, so one record is visited.
    CountingProgress stopAfterFirstRow(1);
    // The one row taken still gets the headings and its number 1.
    EXPECT_EQ(run(names(QString(), QString(), QString()), &stopAfterFirstRow),
              (QStringList{kHeadings, QStringLiteral("1|Adams|Bob")}));
    EXPECT_TRUE(m_run.cancelled());
    EXPECT_EQ(m_run.visitedCount(), 1);
}

TEST_F(ReportRunTest, TheWalksTablesCloseOneAtATimeWithTheProgressServedAfterEach)
{
    // Closing a table of a million rows lets go of its map of the file,
    // which takes a wait of its own: at each report the run makes, the
    // number of tables open shows that no two closed between reports.
    class OpenTablesAtEachReport final : public Progress {
    public:
        bool report(int) override
        {
            // A count is recorded only when it changes, so repeated reports while the tables stay
            // open add nothing.
            const int open = int(clsDB::instance().CBEngine()->openCount());
            if (counts.isEmpty() || counts.constLast() != open)
                counts.append(open);
            return true;
        }
        void setMessage(const QString&) override {}
        QList<int> counts;
    };
    const int id = names(QString(), QString(), QString());
    // Tables the engine has open before the run.
    const int before = int(m_db.CBEngine()->openCount());
    OpenTablesAtEachReport progress;
    // The headings plus five rows.
    EXPECT_EQ(run(id, &progress).size(), 6);
    // The count rises by five when the walk opens its tables, then falls by one between reports
    // until it is back where it began.
    EXPECT_EQ(progress.counts,
              (QList<int>{before, before + 5, before + 4, before + 3, before + 2, before + 1, before}));
}

TEST_F(ReportRunTest, RunsThatCannotBeMadeSaySo)
{
    // No stored report has id 4711.
    EXPECT_FALSE(m_run.LoadData(4711));
    EXPECT_EQ(m_run.title(), QStringLiteral("[4711]"));
    // A failed load leaves the type empty and the title as the id in brackets.
    EXPECT_EQ(m_run.reportType(), QString());
    EXPECT_EQ(shownTexts(),
              (QStringList{QStringLiteral(
                  "Record cannot be accessed or no longer exists. It may have been deleted by another user.")}));
    // Clears the recorded prompts so the next check sees only its own run's message.
    m_prompts.clear();

    // An empty column line gives a grid with no columns, so run() returns one empty heading line
    // and no rows.
    EXPECT_EQ(run(report(QStringLiteral("C"), QStringLiteral("0\n\n\n\n\n1\n1"))), QStringList{QString()});
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Report definition does not specify any columns to display!")});
    m_prompts.clear();

    // Type X is unknown: the headings come out but no rows do, and the title is still loaded.
    const int unknownType = report(QStringLiteral("X"), QStringLiteral("0\n5\n\n\n\n0\n1"), QStringLiteral("Odd"));
    EXPECT_EQ(run(unknownType), QStringList{QStringLiteral("Last Name")});
    EXPECT_EQ(m_run.title(), QStringLiteral("Odd"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Invalid report type!")});
}

TEST_F(ReportRunTest, AColumnOfAnUnknownTableIsReportedOnceAndLeftEmpty)
{
    // The shipped catalogue with one more row, naming a table that is
    // neither of the two, in a program folder of the test's own.
    TempFolder program;
    // Copies the catalogue table and its index and makes them writable, so a row can be appended.
    for (const char* ext : {".dbf", ".cdx"}) {
        const QString name = QStringLiteral("bccrepcols") + QLatin1String(ext);
        ASSERT_TRUE(QFile::copy(QDir(templatesDir()).filePath(name), program.file(name)));
        QFile::setPermissions(program.file(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    DATA4* t = d4open(m_db.CBEngine(), program.fileStd(QStringLiteral("bccrepcols.dbf")).c_str());
    ASSERT_NE(t, nullptr);
    // Appends a catalogue row with rowid 999, the column id the report below asks for.
    ASSERT_EQ(d4appendStartVB(t, 0), 0);
    ASSERT_EQ(d4blank(t), 0);
    f4assignLong(d4field(t, "rowid"), 999);
    const std::pair<const char*, const char*> texts[] = {
        {"name", "Odd"},  {"rpttype", "C"}, {"purpose", "D"}, {"fldname", "custom1"}, {"tblname", "bccother.dbf"},
        {"datatype", "S"}};
    for (const auto& [field, text] : texts)
        f4assignNVB(d4field(t, field), text, int(strlen(text)));
    ASSERT_EQ(d4append(t), 0);
    ASSERT_EQ(d4close(t), 0);
    // BM_PROGRAM_DIR points at the copy for this one run and is set back before the checks.
    const QByteArray before = qgetenv("BM_PROGRAM_DIR");
    qputenv("BM_PROGRAM_DIR", program.path().toLocal8Bit());

    // Columns Last Name, the new 999 and First Name.
    const QStringList rows = run(report(QStringLiteral("C"), QStringLiteral("0\n5~999~4\n\n\n\n0\n1")));
    qputenv("BM_PROGRAM_DIR", before);
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("Last Name|Odd|First Name"), QStringLiteral("Adams||Bob"),
                           QStringLiteral("Baker||Ann"), QStringLiteral("Clark||Cy"), QStringLiteral("Dunn||Di"),
                           QStringLiteral("Evans||Ed")}));
    // One message only, though all five rows hold the column.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Invalid table name found in the report column table!")});
}

TEST(ReportGridTest, SortingComparesByTheColumnsType)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ReportGrid grid;
    grid.reset({{QStringLiteral("Row"), ReportGrid::kRowColumnData, QStringLiteral("R")},
                {QStringLiteral("Number"), 1, QStringLiteral("I")},
                {QStringLiteral("Date"), 2, QStringLiteral("D")},
                {QStringLiteral("Name"), 3, QStringLiteral("S")}});
    const struct {
        int id;
        const char* number;
        const char* date;
        const char* name;
    } rows[] = {{1, "10", "12/31/2023", "beta"}, {2, "40000", "", "Alpha"}, {3, "9", "1/2/2024", "alpha"},
                {4, "x", "1/15/2023", "Gamma"},  {5, "-3", "", "beta"},     {6, "32768", "2/1/2024", "ALPHA"}};
    for (const auto& r : rows) {
        grid.addRow(r.id);
        for (const char* text : {r.number, r.date, r.name})
            grid.addCell(QString::fromUtf8(text));
    }
    // Numbers rows 1 to 6 in added order before any sort, so the row column holds each row's add
    // position.
    grid.numberRows();
    const auto order = [&grid] {
        QList<int> ids;
        for (int r = 0; r < grid.rowCount(); ++r)
            ids.append(grid.rowData(r));
        return ids;
    };
    // By number: -3, x, 9, 10, 32768, 40000; 9 comes before 10 by value, and the non-number x
    // lands between -3 and 9.
    grid.sortBy(1);
    EXPECT_EQ(order(), (QList<int>{5, 4, 3, 1, 6, 2}));
    // By date, starting from the number order: the two empty dates first, 5 before 2 as they
    // stood, then 1/15/2023, 12/31/2023, 1/2/2024, 2/1/2024.
    grid.sortBy(2);
    EXPECT_EQ(order(), (QList<int>{5, 2, 4, 1, 3, 6}));
    // By name, ignoring case: the alphas keep their present order 2, 3, 6, then beta 5 and 1, then
    // Gamma.
    grid.sortBy(3);
    EXPECT_EQ(order(), (QList<int>{2, 3, 6, 5, 1, 4}));
    // The row column moves with its row: row 2 was numbered 2.
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("2"));
    grid.sortBy(0);
    // Sorting by the row column gives back the numbered order.
    EXPECT_EQ(order(), (QList<int>{1, 2, 3, 4, 5, 6}));
    int id = 0;

    // Numbers far apart, beyond 32 bits, order as well as those close by.
    grid.reset({{QStringLiteral("Number"), 1, QStringLiteral("I")}});
    id = 0;
    for (const char* number : {"9000000000", "-9000000000", "7", "-9000000000", "0"}) {
        grid.addRow(++id);
        grid.addCell(QString::fromUtf8(number));
    }
    grid.sortBy(0);
    // The two -9000000000 rows first, 2 before 4 as added, then 0, 7 and 9000000000.
    EXPECT_EQ(order(), (QList<int>{2, 4, 5, 3, 1}));

    // Leading zeros, a minus zero, eighteen and nineteen digits, a lone
    // minus and signs or blanks around the digits all order by their value.
    grid.reset({{QStringLiteral("Number"), 1, QStringLiteral("I")}});
    id = 0;
    for (const char* number : {"007", "-0", "123456789012345678", "-123456789012345678", "1234567890123456789", "6",
                               "-", "-5", " 8", "+9", "-1234567890123456789"}) {
        grid.addRow(++id);
        grid.addCell(QString::fromUtf8(number));
    }
    grid.sortBy(0);
    // Lowest first: the two long negatives, -5, then '-0' and the lone '-' tied at zero in add
    // order, then 6, 007, ' 8', '+9' and the two long positives.
    EXPECT_EQ(order(), (QList<int>{11, 4, 8, 2, 7, 6, 1, 9, 10, 3, 5}));

    // Texts that begin alike are ordered by what follows.
    grid.reset({{QStringLiteral("Name"), 3, QStringLiteral("S")}});
    id = 0;
    for (const char* text : {"Smith, Zed", "smith, Adam", "SMITH", "Smit",
                             "\xc3\x9c"
                             "bel",
                             "\xc3\xbc", "ab"}) {
        grid.addRow(++id);
        grid.addCell(QString::fromUtf8(text));
    }
    grid.sortBy(0);
    // ab; Smit before SMITH as its prefix; SMITH before both 'smith, ...' texts; Adam before Zed;
    // then ü before Übel, both after every S text.
    EXPECT_EQ(order(), (QList<int>{7, 4, 3, 2, 1, 6, 5}));
    QLocale::setDefault(before);
}

// Tens of thousands of rows are sorted in runs and merge passes: the result is
// the one stable order, ties (here many, by number and by text in any letter
// case) keeping the order the rows were added in.
TEST(ReportGridTest, ALongSortIsStableAcrossItsRunsAndMerges)
{
    ReportGrid grid;
    grid.reset({{QStringLiteral("Number"), 1, QStringLiteral("I")}, {QStringLiteral("Name"), 2, QStringLiteral("S")}});
    // With values 0 to 996 over 50001 rows, each number is shared by dozens of rows.
    constexpr int kRows = 50001;
    std::vector<int> numbers(kRows);
    QStringList names;
    quint32 state = 12345;
    // A fixed linear congruential sequence, so every run sorts the same rows.
    const auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 8) % 997u; };
    for (int r = 0; r < kRows; ++r) {
        numbers[size_t(r)] = int(next());
        const quint32 pick = next();
        // The same text in two letter cases over 300 numbers, so caseless ties abound.
        names.append((pick % 2 ? QStringLiteral("Name %1") : QStringLiteral("NAME %1")).arg(pick % 300));
        grid.addRow(r);
        grid.addCell(QString::number(numbers[size_t(r)]));
        grid.addCell(names.last());
    }
    struct Quiet final : Progress {
        bool report(int) override { return false; } // the sort goes on regardless
        void setMessage(const QString&) override {}
    } progress;
    const auto shown = [&grid] {
        std::vector<int> ids;
        for (int r = 0; r < grid.rowCount(); ++r)
            ids.push_back(grid.rowData(r));
        return ids;
    };
    std::vector<int> expected(kRows);
    std::iota(expected.begin(), expected.end(), 0);
    // The expected order is std::stable_sort over the add order.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return numbers[size_t(a)] < numbers[size_t(b)]; });
    // A progress that answers false does not stop the sort.
    grid.sortBy(0, &progress);
    EXPECT_EQ(shown(), expected);

    // From the number order, so that ties show that the text sort is stable
    // over the present order.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return names.at(a).compare(names.at(b), Qt::CaseInsensitive) < 0; });
    grid.sortBy(1, &progress);
    EXPECT_EQ(shown(), expected);
}

// A text column is ranked by its distinct texts: thousands of them, texts
// that differ only in letter case or only at the end of 60,000 characters
// (more of them than the sort keeps copies of), one longer than any copy,
// and empty cells. Every row lands where a caseless stable sort puts it.
TEST(ReportGridTest, ATextSortRanksManyAndLongTextsAsTheyCompare)
{
    // An empty text comes first.
    QStringList texts{QString()};
    for (int i = 0; i < 2500; ++i)
        texts.append((i % 3 ? QStringLiteral("Customer %1") : QStringLiteral("CUSTOMER %1")).arg(i % 1700));
    const QString longStart(60000, QLatin1Char('m'));
    for (int i = 0; i < 90; ++i)
        texts.append(longStart + QString::number(89 - i));
    // One text longer than any other.
    texts.append(QString(70000, QLatin1Char('b')));
    // Texts that begin alike for longer than a sort key holds: only what
    // follows tells them apart, or finds them alike in any letter case.
    const QString alike = QStringLiteral("Jennifer Lee, Horizon & Sons, ");
    for (int i = 0; i < 300; ++i)
        texts.append((i % 2 ? alike : alike.toUpper()) + QString::number(i % 120));
    // Prefixes of 19, 20 and 21 characters of the shared beginning.
    for (qsizetype length : {19, 20, 21})
        texts.append(alike.left(length));
    // A NUL after 20 characters, so it must order after the 20-character prefix.
    texts.append(alike.left(20) + QChar(0));
    ReportGrid grid;
    grid.reset({{QStringLiteral("Name"), 2, QStringLiteral("S")}});
    QStringList shownTexts;
    quint32 state = 777;
    const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
    for (int r = 0; r < 6000; ++r) {
        // Each text once in the first rows, then any of them again.
        const QString& text = texts.at(r < texts.size() ? r : int(next() % quint32(texts.size())));
        shownTexts.append(text);
        grid.addRow(r);
        grid.addCell(text);
    }
    std::vector<int> expected(size_t(shownTexts.size()));
    std::iota(expected.begin(), expected.end(), 0);
    // The grid must match a stable caseless QString::compare over the add order.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return shownTexts.at(a).compare(shownTexts.at(b), Qt::CaseInsensitive) < 0; });
    grid.sortBy(0);
    std::vector<int> shown;
    for (int r = 0; r < grid.rowCount(); ++r)
        shown.push_back(grid.rowData(r));
    EXPECT_EQ(shown, expected);
}

// Cells joined from pieces read back as the pieces joined, whatever lies
// around them, and keep at most as many characters as any cell.
TEST(ReportGridTest, JoinedCellsHoldTheirPiecesWithTheSeparator)
{
    // The most characters any cell keeps.
    const qsizetype longest = ReportGrid::kMaxCellLength;
    const QString half(longest / 2, u'h');
    // No pieces or one empty piece give an empty cell, two empties give just the separator, and an
    // over-long join keeps at most kMaxCellLength characters, cut inside a piece or short of a
    // separator.
    const struct {
        const char* what;
        QList<QString> parts;
        QString shown;
    } cases[] = {
        {"no pieces", {}, QString()},
        {"one piece", {QStringLiteral("Hosting")}, QStringLiteral("Hosting")},
        {"two pieces", {QStringLiteral("Support"), QStringLiteral("Hosting")}, QStringLiteral("Support;Hosting")},
        {"an empty piece between",
         {QStringLiteral("Support"), QString(), QStringLiteral("Hosting")},
         QStringLiteral("Support;;Hosting")},
        {"one empty piece", {QString()}, QString()},
        {"two empty pieces", {QString(), QString()}, QStringLiteral(";")},
        {"too long, cut in a piece", {half, half, QStringLiteral("tail")}, half + u';' + half.left(longest / 2 - 1)},
        {"too long, cut at a separator",
         {half, QString(longest / 2 - 1, u'k'), QStringLiteral("tail")},
         half + u';' + QString(longest / 2 - 1, u'k')},
    };
    ReportGrid grid;
    grid.reset({{QStringLiteral("Before"), 1, QStringLiteral("S")},
                {QStringLiteral("Joined"), 2, QStringLiteral("S")},
                {QStringLiteral("After"), 3, QStringLiteral("S")}});
    int row = 0;
    for (const auto& c : cases) {
        // addJoinedCell takes the pieces as views with a count and the separator.
        std::vector<QStringView> views(c.parts.cbegin(), c.parts.cend());
        grid.addRow(row);
        // A plain cell on each side checks that the joined cell neither spills into nor borrows
        // from its neighbours.
        grid.addCell(QStringLiteral("before %1").arg(row));
        grid.addJoinedCell(views.data(), qsizetype(views.size()), u';');
        grid.addCell(QStringLiteral("after %1").arg(row));
        ++row;
    }
    row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(grid.text(row, 0), QStringLiteral("before %1").arg(row)) << c.what;
        EXPECT_EQ(grid.text(row, 1), c.shown) << c.what;
        EXPECT_EQ(grid.text(row, 2), QStringLiteral("after %1").arg(row)) << c.what;
        ++row;
    }
}

TEST(ReportGridTest, LongCellsKeepTheirTextsAcrossTheStorageBlocks)
{
    ReportGrid grid;
    grid.reset({{QStringLiteral("A"), 1, QStringLiteral("S")}, {QStringLiteral("B"), 2, QStringLiteral("S")}});
    const qsizetype longest = ReportGrid::kMaxCellLength;
    QStringList texts;
    for (int r = 0; r < 8; ++r) {
        // Lengths just over a third of the limit, with short and empty cells between them, so the
        // texts run across storage block ends.
        texts.append(QString(longest / 3 + r, QChar(u'a' + r)));
        texts.append(r % 2 ? QString() : QStringLiteral("short %1").arg(r));
    }
    // Five over the limit: read back cut to kMaxCellLength.
    texts.append(QString(longest + 5, u'z'));
    texts.append(QStringLiteral("after"));
    for (qsizetype i = 0; i < texts.size(); i += 2) {
        grid.addRow(int(i));
        grid.addCell(texts.at(i));
        grid.addCell(texts.at(i + 1));
    }
    // Two cells per row: eighteen texts make nine rows.
    ASSERT_EQ(grid.rowCount(), 9);
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(grid.text(r, 0), texts.at(2 * r)) << r;
        EXPECT_EQ(grid.text(r, 1), texts.at(2 * r + 1)) << r;
    }
    EXPECT_EQ(grid.text(8, 0), QString(longest, u'z'));
    EXPECT_EQ(grid.text(8, 1), QStringLiteral("after"));
}

// Enough rows that the row data and the cell ends each fill several of the
// blocks they are kept in: every cell, empty or not, keeps its text and
// every row its data, as added, after a sort and with row numbers.
TEST(ReportGridTest, AGridGrownPastItsBlocksKeepsEveryCell)
{
    ReportGrid grid;
    grid.reset({{QStringLiteral("Row"), ReportGrid::kRowColumnData, QStringLiteral("R")},
                {QStringLiteral("Number"), 1, QStringLiteral("I")},
                {QStringLiteral("Name"), 2, QStringLiteral("S")},
                {QStringLiteral("Note"), 3, QStringLiteral("S")}});
    // 140000 rows; r*7919 stays below 1,108,660,000, well inside int.
    constexpr int kRows = 140000;
    const auto number = [](int r) { return (r * 7919) % kRows; };
    const auto name = [](int r) { return QStringLiteral("name %1").arg(r % 1000); };
    const auto note = [](int r) { return r % 3 == 0 ? QString() : QStringLiteral("note of row %1").arg(r); };
    for (int r = 0; r < kRows; ++r) {
        // Row data r + 1 lets expectRow map a shown row back to r.
        grid.addRow(r + 1);
        grid.addCell(QString::number(number(r)));
        grid.addCell(name(r));
        // Every fifth row leaves its last cell unfilled.
        if (r % 5 != 4)
            grid.addCell(note(r));
    }
    // An ASSERT inside the lambda returns only from the lambda; the loops below check HasFailure
    // to stop at the first bad row instead of reporting thousands.
    const auto expectRow = [&](int shown, int r) {
        ASSERT_EQ(grid.rowData(shown), r + 1) << shown;
        EXPECT_EQ(grid.text(shown, 1), QString::number(number(r))) << shown;
        EXPECT_EQ(grid.text(shown, 2), name(r)) << shown;
        EXPECT_EQ(grid.text(shown, 3), r % 5 == 4 ? QString() : note(r)) << shown;
    };
    ASSERT_EQ(grid.rowCount(), kRows);
    for (int r = 0; r < kRows; ++r) {
        expectRow(r, r);
        // No numberRows yet, so the row column is empty.
        EXPECT_EQ(grid.text(r, 0), QString()) << r;
        if (testing::Test::HasFailure())
            return;
    }

    // By number: 7919 and the row count share no factor, so each number
    // shows once, the row that holds it found by the inverse step.
    grid.sortBy(1);
    // numberRows after the sort numbers rows in shown order, so shown row i gets i + 1.
    grid.numberRows();
    // rowOf inverts number(): the row that holds each value.
    std::vector<int> rowOf(kRows);
    for (int r = 0; r < kRows; ++r)
        rowOf[size_t(number(r))] = r;
    for (int shown = 0; shown < kRows; ++shown) {
        expectRow(shown, rowOf[size_t(shown)]);
        EXPECT_EQ(grid.text(shown, 0), QString::number(shown + 1)) << shown;
        if (testing::Test::HasFailure())
            return;
    }
    // Back to the row numbers: the numbered order again.
    grid.sortBy(0);
    // The first row is the one holding 0, and the last the one holding 139999, as they were
    // numbered.
    EXPECT_EQ(grid.rowData(0), rowOf[0] + 1);
    EXPECT_EQ(grid.rowData(kRows - 1), rowOf[kRows - 1] + 1);
}

// A row added after the grid was sorted, numbered and blanked (a run that a
// window started again while the first still fills it) shows below the
// others, with no number and its own texts.
TEST(ReportGridTest, ARowAddedAfterTheSortShowsLastWithoutANumber)
{
    ReportGrid grid;
    grid.reset({{QStringLiteral("Row"), ReportGrid::kRowColumnData, QStringLiteral("R")},
                {QStringLiteral("Name"), 1, QStringLiteral("S")}});
    // Row data 1, 2 and 3 for the texts b, a and b.
    for (const char* text : {"b", "a", "b"}) {
        grid.addRow(grid.rowCount() + 1);
        grid.addCell(QString::fromLatin1(text));
    }
    grid.sortBy(1);
    grid.numberRows();
    // blankRepeats(1) blanks the second b, which repeats the row above it.
    grid.blankRepeats(1);
    // Added after sorting, numbering and blanking.
    grid.addRow(4);
    grid.addCell(QStringLiteral("a"));
    ASSERT_EQ(grid.rowCount(), 4);
    QStringList shown;
    for (int r = 0; r < grid.rowCount(); ++r)
        shown.append(QString::number(grid.rowData(r)) + QLatin1Char('|') + grid.text(r, 0) + QLatin1Char('|')
                     + grid.text(r, 1));
    // Sorted rows a (1), b (2) and the blanked b (3); the late row stays last with no number and
    // its a unblanked, though a sorts before b.
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("2|1|a"), QStringLiteral("1|2|b"), QStringLiteral("3|3|"),
                           QStringLiteral("4||a")}));
}

} // namespace
} // namespace bmtest
