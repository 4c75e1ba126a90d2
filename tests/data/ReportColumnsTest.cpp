/*
 * Tests the report column catalogue, bccrepcols.dbf in the program folder, through m_db and
 * clsRepDispCol. It covers the pickers that list a report type's columns for one purpose, names
 * and category types looked up by identifier, and clsRepDispCol::Init. The last tests turn to
 * CopyReport and the customer product or service lookups. The program folder comes from the
 * BM_PROGRAM_DIR environment variable: useProgramFolder saves its earlier value on the first call
 * and TearDown puts it back before the base teardown runs. useOwnCatalogue copies the shipped
 * files into m_program, deletes every shipped row and appends the test's own, so ordering and
 * label rules can be checked on known data.
 */
#include "DataFixture.h"

#include "common/Clock.h"
#include "data/CategoryTypes.h"
#include "data/Schema.h"
#include "data/clsRepDispCol.h"

#include <QDir>
#include <QFile>

namespace bmtest {
namespace {

class ReportColumnsTest : public DataTest {
protected:
    void TearDown() override
    {
        // m_oldProgramDir stays null until useProgramFolder first runs, so only tests that moved
        // the program folder restore the variable.
        if (!m_oldProgramDir.isNull())
            qputenv("BM_PROGRAM_DIR", m_oldProgramDir);
        DataTest::TearDown();
    }

    // Points the program folder at `folder` for the rest of the test.
    void useProgramFolder(const QString& folder)
    {
        // Saved on the first call only; a second call would otherwise save the test's own folder
        // as the value to restore.
        if (m_oldProgramDir.isNull())
            m_oldProgramDir = qgetenv("BM_PROGRAM_DIR");
        qputenv("BM_PROGRAM_DIR", folder.toLocal8Bit());
    }

    // One catalogue row to append; cattype is not given but set to rowid + 100, so row 4 gets 104.
    struct Row {
        int rowid;
        const char* name;
        const char* rpttype;
        const char* purpose;
        int order;
        const char* customname;
    };
    // A catalogue of the test's own: the shipped files with every shipped
    // row deleted (tags leave deleted rows out) and `rows` appended.
    void useOwnCatalogue(std::initializer_list<Row> rows)
    {
        const QDir shipped(templatesDir());
        for (const char* ext : {".dbf", ".cdx"}) {
            const QString name = QStringLiteral("bccrepcols") + QLatin1String(ext);
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), m_program.file(name)));
            // The copies are made writable by their owner so the rows can be deleted and appended
            // below.
            QFile::setPermissions(m_program.file(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        // The catalogue is opened with access mode 1 and the mode is set back to 0 at once, so
        // later opens through m_db use mode 0.
        code4accessMode(m_db.CBEngine(), 1);
        DATA4* t = d4open(m_db.CBEngine(), m_program.fileStd(QStringLiteral("bccrepcols.dbf")).c_str());
        code4accessMode(m_db.CBEngine(), 0);
        ASSERT_NE(t, nullptr);
        // Walks every record from the top and marks it deleted; the file keeps the rows, but the
        // tags leave them out.
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1))
            ASSERT_EQ(d4delete(t), 0);
        for (const Row& r : rows) {
            // Each row starts blank, so fields not named here keep the blank value.
            ASSERT_EQ(d4appendStartVB(t, 0), 0);
            ASSERT_EQ(d4blank(t), 0);
            f4assignLong(d4field(t, "rowid"), r.rowid);
            f4assignLong(d4field(t, "order"), r.order);
            f4assignLong(d4field(t, "cattype"), r.rowid + 100);
            // Every row points at the same field of the customer table with kind S; only
            // identifier, order, name, type, purpose and label differ between rows.
            const std::pair<const char*, const char*> texts[] = {{"name", r.name},       {"rpttype", r.rpttype},
                                                                 {"purpose", r.purpose}, {"customname", r.customname},
                                                                 {"fldname", "custom1"}, {"tblname", "bcccust.dbf"},
                                                                 {"datatype", "S"}};
            for (const auto& [field, text] : texts)
                f4assignNVB(d4field(t, field), text, int(strlen(text)));
            ASSERT_EQ(d4append(t), 0);
        }
        ASSERT_EQ(d4close(t), 0);
        // The program folder is switched only after the table is closed, so the lookups below open
        // the finished file.
        useProgramFolder(m_program.path());
    }

    std::optional<DbListRows> picker(const char* type, const char* purpose)
    {
        // Gives no value when the catalogue cannot be opened, and an empty list when no row has
        // this type and purpose.
        return m_db.rptColumnRows(QLatin1String(type), QLatin1String(purpose));
    }

    TempFolder m_program;
    QByteArray m_oldProgramDir;
};

TEST_F(ReportColumnsTest, ShippedPickersListTheirColumnsInOrderWithCustomLabels)
{
    // Labels are parameters named by the upper-case table file and field; "Account No:" is shown
    // as "Account No", without its trailing colon.
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("BCCCUST.DBF_CUSTNO"), QStringLiteral("Account No:")));
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("BCCCUST.DBF_CUSTCAT"), QStringLiteral("Segment")));
    const auto filters = picker("C", "F");
    ASSERT_TRUE(filters);
    EXPECT_EQ(*filters,
              (DbListRows{{51, QStringLiteral("Segment")},
                          {52, QStringLiteral("State")},
                          {53, QStringLiteral("Country")},
                          {54, QStringLiteral("Product/Service")}}));
    const auto display = picker("C", "D");
    ASSERT_TRUE(display);
    // Display columns of the shipped catalogue have identifiers below 50, filter columns start at
    // 51, so the loop proves that no filter is listed here.
    ASSERT_GE(display->size(), 3);
    EXPECT_EQ(display->at(0), (DbListRow{1, QStringLiteral("Customer ID")}));
    EXPECT_EQ(display->at(1), (DbListRow{2, QStringLiteral("Account No")}));
    EXPECT_EQ(display->at(2), (DbListRow{3, QStringLiteral("Salutation")}));
    for (const DbListRow& row : *display)
        EXPECT_LT(row.id, 50) << row.text.toStdString();

    // Type and purpose compare exactly.
    EXPECT_EQ(picker("c", "D"), DbListRows{});
    EXPECT_EQ(picker("C", "d"), DbListRows{});
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ReportColumnsTest, ColumnFieldsNamesAndCategoryTypesOfTheShippedCatalogue)
{
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("BCCCUST.DBF_CUSTNO"), QStringLiteral("Account No")));
    // RptColumnName gives the stored name, not the label just set as a parameter.
    EXPECT_EQ(m_db.RptColumnName(2), QStringLiteral("Customer Number"));
    EXPECT_EQ(m_db.RptColumnName(110), QStringLiteral("Status"));
    EXPECT_EQ(m_db.RptColumnName(9999), QString());

    struct Case {
        int id;
        const char* field;
        int kind;
        const char* expected;
    };
    // Each case is an identifier, a catalogue field, the kind number passed on, and the text
    // expected: order reads "120" with kind 1 and kind 5, name with kind 3 reads empty, and the
    // unknown identifier 4711 reads empty for every field and kind.
    const Case cases[] = {
        {12, "name", 1, "State"}, {12, "fldname", 1, "state"}, {12, "tblname", 1, "bcccust.dbf"},
        {12, "order", 5, "120"},  {12, "cattype", 5, "3"},     {12, "name", 3, ""},
        {12, "order", 1, "120"},  {110, "cattype", 5, "101"},  {4711, "name", 1, ""},
        {4711, "order", 5, ""},
    };
    DATA4* catalogue = m_db.OpenTable(m_db.ReportColumnsTable());
    ASSERT_NE(catalogue, nullptr);
    for (const Case& c : cases) {
        // Each case runs once with no handle and once with the open catalogue, and both must give
        // the same text.
        for (DATA4* handle : {static_cast<DATA4*>(nullptr), catalogue})
            EXPECT_EQ(m_db.GetRptColField(c.id, QLatin1String(c.field), c.kind, handle), QLatin1String(c.expected))
                << c.id << ' ' << c.field << ' ' << c.kind;
    }
    d4close(catalogue);

    // A filter's category type comes from its row: 52 gives 3 and 152 gives 101, while an unknown
    // identifier gives -1.
    EXPECT_EQ(m_db.RptFilterGetCatType(52), 3);
    EXPECT_EQ(m_db.RptFilterGetCatType(152), 101);
    EXPECT_EQ(m_db.RptFilterGetCatType(4711), -1);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ReportColumnsTest, InitFillsTheRowAndAnUnknownIdentifierGivesItsErrorBox)
{
    // The label's trailing colon is dropped, so Init's name is "Area".
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("BCCISSUES.DBF_ISSUECAT"), QStringLiteral("Area:")));
    clsRepDispCol col;
    col.Init(111, nullptr);
    EXPECT_EQ(col.ColID, 111);
    EXPECT_EQ(col.rpttype, QStringLiteral("I"));
    EXPECT_EQ(col.purpose, QStringLiteral("D"));
    EXPECT_EQ(col.name, QStringLiteral("Area"));
    EXPECT_EQ(col.fldname, QStringLiteral("issuecat"));
    EXPECT_EQ(col.tblname, QStringLiteral("bccissues.dbf"));
    EXPECT_EQ(col.datatype, QStringLiteral("L"));
    // customname holds the parameter name of the label, not the label itself.
    EXPECT_EQ(col.customname, QStringLiteral("BCCISSUES.DBF_ISSUECAT"));
    EXPECT_EQ(col.order, 110);
    EXPECT_EQ(col.cattype, 105);
    EXPECT_TRUE(shownTexts().isEmpty());

    clsRepDispCol unknown;
    unknown.Init(4711, nullptr);
    // One error box for the unknown identifier, naming Init as the step.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Error"));
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Error #  13 was generated by Brindlemark\rType mismatch\rclsRepDispCol_Init"));
    // The identifier asked for is kept, while every text stays empty and both numbers stay -1.
    EXPECT_EQ(unknown.ColID, 4711);
    for (const QString* text : {&unknown.rpttype, &unknown.purpose, &unknown.name, &unknown.fldname, &unknown.tblname,
                                &unknown.datatype, &unknown.customname})
        EXPECT_TRUE(text->isEmpty());
    EXPECT_EQ(unknown.order, -1);
    EXPECT_EQ(unknown.cattype, -1);

    unknown.Reset();
    // Reset clears the identifier to -1 as well.
    EXPECT_EQ(unknown.ColID, -1);
}

TEST_F(ReportColumnsTest, OwnCatalogueListsEqualOrdersByTagAndDropsOneTrailingColon)
{
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("LABEL_B"), QStringLiteral("Bee label::")));
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("LABEL_E"), QString()));
    // Identifier order differs from catalogue order, so a walk that lost its
    // place to the reads of each row would show it.
    useOwnCatalogue({{9, "Alpha:", "C", "D", 20, ""},
                     {3, "Beta", "C", "D", 10, "LABEL_B"},
                     {7, "Gamma", "C", "D", 20, ""},
                     {1, "Delta", "I", "D", 5, ""},
                     {5, "Epsilon:", "C", "D", 30, "LABEL_E"},
                     {4, "Zeta", "C", "F", 1, ""}});
    // Beta (order 10) comes first and shows its label; Alpha and Gamma share order 20 and appear
    // as appended, Alpha before Gamma although 9 is larger than 7; Epsilon (30) is last. Zeta has
    // purpose F and Delta type I, so neither is listed.
    EXPECT_EQ(picker("C", "D"),
              (DbListRows{{3, QStringLiteral("Bee label")},
                          {9, QStringLiteral("Alpha")},
                          {7, QStringLiteral("Gamma")},
                          {5, QStringLiteral("Epsilon")}}));
    EXPECT_EQ(picker("I", "D"), (DbListRows{{1, QStringLiteral("Delta")}}));
    EXPECT_EQ(picker("i", "D"), DbListRows{});
    // RptColumnName gives the stored name unchanged: no label and no colon dropped.
    EXPECT_EQ(m_db.RptColumnName(3), QStringLiteral("Beta"));
    EXPECT_EQ(m_db.RptColumnName(9), QStringLiteral("Alpha:"));
    // Zeta's identifier 4 was stored with cattype 4 + 100.
    EXPECT_EQ(m_db.RptFilterGetCatType(4), 104);

    clsRepDispCol col;
    col.Init(3, nullptr);
    EXPECT_EQ(col.name, QStringLiteral("Bee label:"));
    col.Init(5, nullptr);
    // Epsilon's label is the empty string, so Init keeps the stored "Epsilon:" with its colon.
    EXPECT_EQ(col.name, QStringLiteral("Epsilon:")); // an empty label keeps the stored name
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ReportColumnsTest, InitOnAWalksHandleLeavesItsTagAndRecordAlone)
{
    // By the order tag the rows run Beta (10), Alpha (20), Gamma (30).
    useOwnCatalogue({{9, "Alpha", "C", "D", 20, ""}, {3, "Beta", "C", "D", 10, ""}, {7, "Gamma", "C", "D", 30, ""}});
    DATA4* t = m_db.OpenTable(m_db.ReportColumnsTable());
    ASSERT_NE(t, nullptr);
    TAG4* order = d4tag(t, "order");
    ASSERT_EQ(d4tagSelect(t, order), 0);
    ASSERT_EQ(d4top(t), 0);
    // Top is Beta and one skip reaches Alpha, whose record number is kept to compare after Init.
    ASSERT_EQ(d4skip(t, 1), 0);
    const long recno = d4recNo(t);
    clsRepDispCol col;
    // Init looks up Beta through the handle being walked, which must keep its tag and record
    // afterwards.
    col.Init(3, t);
    EXPECT_EQ(col.name, QStringLiteral("Beta"));
    EXPECT_EQ(d4tagSelected(t), order);
    EXPECT_EQ(d4recNo(t), recno);
    ASSERT_EQ(d4skip(t, 1), 0);
    // The next skip must land on Gamma, identifier 7, so the walk is still in place after Init.
    EXPECT_EQ(f4long(d4field(t, "rowid")), 7);
    d4close(t);
}

TEST_F(ReportColumnsTest, CatalogueThatCannotBeOpenedGivesEmptyResults)
{
    // The folder holds no catalogue, so every lookup below fails to open it.
    useProgramFolder(m_program.path()); // holds no catalogue
    EXPECT_EQ(picker("C", "D"), std::nullopt);
    EXPECT_EQ(m_db.RptFilterGetCatType(52), -1);
    EXPECT_EQ(m_db.RptColumnName(2), QString());
    clsRepDispCol col;
    col.Init(12, nullptr);
    // Init keeps the identifier asked for but leaves the name empty and order -1.
    EXPECT_EQ(col.ColID, 12);
    EXPECT_TRUE(col.name.isEmpty());
    EXPECT_EQ(col.order, -1);
    const QString expected = QStringLiteral("Unable to open: ") + m_program.file(QStringLiteral("bccrepcols.dbf"))
        + QStringLiteral("\r\n\r\nThe file is missing.");
    // Four calls each tried to open the catalogue, the picker, the category type, the name and
    // Init, and each shows the same message once.
    EXPECT_EQ(shownTexts(), QStringList(4, expected));
}

// The catalogue ships in the program folder, which the users of an installed
// program may not write: it is opened read-only, and a catalogue nobody may
// write still fills the pickers without a message.
TEST_F(ReportColumnsTest, ACatalogueNobodyMayWriteIsReadWithoutAMessage)
{
    useOwnCatalogue({{9, "Alpha", "C", "D", 20, ""}, {3, "Beta", "C", "D", 10, ""}});
    // The owner's write bit is removed too, so nobody may write either file.
    for (const char* name : {"bccrepcols.dbf", "bccrepcols.cdx"})
        ASSERT_TRUE(QFile::setPermissions(m_program.file(QLatin1String(name)), QFile::ReadOwner | QFile::ReadGroup));
    DATA4* t = m_db.OpenTable(m_db.ReportColumnsTable());
    ASSERT_NE(t, nullptr);
    // The catalogue is opened read-only, which lets the picker and name lookups below succeed on a
    // file nobody may write.
    EXPECT_TRUE(t->isReadOnly());
    d4close(t);
    const std::optional<DbListRows> rows = picker("C", "D");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).text, QStringLiteral("Beta"));
    EXPECT_EQ(m_db.RptColumnName(9), QStringLiteral("Alpha"));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
    // A table opened afterwards is written as before.
    DATA4* ids = m_db.OpenTable(m_db.LastIDTable());
    ASSERT_NE(ids, nullptr);
    EXPECT_FALSE(ids->isReadOnly());
    d4close(ids);
}

TEST_F(ReportColumnsTest, CopyReportSavesANewDefinitionWithAFreshStamp)
{
    // Saved while the fixture's clock still reads 2024-03-15, so the original's stamp keeps that
    // date.
    const int original = saveNew(m_db.ReportTable(), QStringLiteral("_rptdef"),
                                 {{QStringLiteral("title"), QStringLiteral("Open issues")},
                                  {QStringLiteral("type"), QStringLiteral("I")},
                                  {QStringLiteral("def"), QStringLiteral("101;110|152=400")},
                                  {QStringLiteral("notes"), QStringLiteral("line 1\r\nline 2")}});
    ASSERT_GT(original, 0);
    Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(9, 0, 0)));
    // The copy is saved as a new row, so it gets a larger identifier than the original.
    const int copy = m_db.CopyReport(original);
    ASSERT_GT(copy, original);
    const RecColl read = DataTest::read(m_db.ReportTable(), copy, QStringLiteral("_rptdef"));
    // The title gains "Copy of " while type, definition and notes, including line breaks, are
    // copied as they are.
    EXPECT_EQ(read.text(QStringLiteral("title")), QStringLiteral("Copy of Open issues"));
    EXPECT_EQ(read.text(QStringLiteral("type")), QStringLiteral("I"));
    EXPECT_EQ(read.text(QStringLiteral("def")), QStringLiteral("101;110|152=400"));
    EXPECT_EQ(read.text(QStringLiteral("notes")), QStringLiteral("line 1\r\nline 2"));
    const RecColl stamp = DataTest::read(m_db.ReportTable(), copy, QStringLiteral("_lastedit"));
    // The copy's stamp takes the clock set just before it and the logged-in user 1000; the
    // original's stamp is untouched.
    EXPECT_EQ(stamp.text(QStringLiteral("lastmoddt")), QStringLiteral("20240402"));
    EXPECT_EQ(stamp.value(QStringLiteral("lastmodby")).toInt(), 1000);
    const RecColl old = DataTest::read(m_db.ReportTable(), original, QStringLiteral("_lastedit"));
    EXPECT_EQ(old.text(QStringLiteral("lastmoddt")), QStringLiteral("20240315"));
    EXPECT_TRUE(shownTexts().isEmpty());

    const qint32 rows = m_db.GetRecCountFast(m_db.ReportTable(), QStringLiteral("rowid"));
    // An identifier with no row gives -1, appends nothing and shows one message naming the
    // identifier and table.
    EXPECT_EQ(m_db.CopyReport(4711), -1);
    EXPECT_EQ(m_db.GetRecCountFast(m_db.ReportTable(), QStringLiteral("rowid")), rows);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Unable to read row_id 4711 from table ") + m_db.ReportTable()});
}

TEST_F(ReportColumnsTest, CustomerProductsAndServicesOverOpenTables)
{
    DATA4* cats = m_db.OpenTable(m_db.CategoryTable());
    ASSERT_NE(cats, nullptr);
    const int support = m_db.AddCategory(QStringLiteral("Support"), CatType::ProductService, cats);
    const int hosting = m_db.AddCategory(QStringLiteral("Hosting"), CatType::ProductService, cats);
    // Retired is linked to customer 2003 and then deleted below, leaving a link to a category that
    // no longer exists.
    const int gone = m_db.AddCategory(QStringLiteral("Retired"), CatType::ProductService, cats);
    d4close(cats);
    const auto addPs = [this](int cust, int ps) {
        return saveNew(
            m_db.Customers2PSTable(), QStringLiteral("_ps"),
            {{QStringLiteral("custid"), QString::number(cust)}, {QStringLiteral("psid"), QString::number(ps)}});
    };
    ASSERT_GT(addPs(2001, hosting), 0);
    ASSERT_GT(addPs(2002, support), 0);
    ASSERT_GT(addPs(2001, support), 0);
    ASSERT_GT(addPs(2003, support), 0);
    ASSERT_GT(addPs(2003, gone), 0);
    ASSERT_GT(addPs(2003, hosting), 0);
    ASSERT_TRUE(m_db.DeleteRecord(gone, m_db.CategoryTable()));

    DATA4* ps = m_db.OpenTable(m_db.Customers2PSTable());
    cats = m_db.OpenTable(m_db.CategoryTable());
    ASSERT_TRUE(ps && cats);
    // Names follow the order the links were saved for that customer: Hosting before Support for
    // 2001.
    EXPECT_EQ(m_db.CustomerPS(2001, ps, cats), QStringLiteral("Hosting;Support"));
    // The link to the deleted category gives an empty name between its separators.
    EXPECT_EQ(m_db.CustomerPS(2003, ps, cats), QStringLiteral("Support;;Hosting"));
    EXPECT_EQ(m_db.CustomerPS(2004, ps, cats), QString());
    // A missing handle for either table gives an empty text rather than a lookup.
    EXPECT_EQ(m_db.CustomerPS(2001, nullptr, cats), QString());
    EXPECT_EQ(m_db.CustomerPS(2001, ps, nullptr), QString());

    EXPECT_TRUE(m_db.CustomerHasPS(2001, support, ps));
    EXPECT_TRUE(m_db.CustomerHasPS(2001, hosting, ps));
    EXPECT_FALSE(m_db.CustomerHasPS(2002, hosting, ps));
    EXPECT_FALSE(m_db.CustomerHasPS(2004, support, ps));
    // With no link table handle the answer is false even for a pair that exists.
    EXPECT_FALSE(m_db.CustomerHasPS(2001, support, nullptr));
    d4close(ps);
    d4close(cats);
    EXPECT_TRUE(shownTexts().isEmpty());
}

} // namespace
} // namespace bmtest
