/*
 * Opens each listed shared fixture table read-only and checks its header version and record count.
 * It then walks every record, loads every memo field, and compares sampled field values with
 * expected text or numbers. The case list drives the first two tests, each of which opens, checks
 * and closes every table through the one Engine the fixture class holds. A third test decodes a
 * date-time field and several other field kinds directly. SetUp runs BM_REQUIRE_FIXTURES and sets
 * the engine read-only before any test opens a table.
 */
#include "XbaseFixture.h"

#include "xbase/Calendar.h"

#include <QDir>
#include <cmath>

using xbase::Table;

namespace {

// One expected value: the record number and field name to look up, and either expected text or,
// when text is null, a number compared within 1e-9.
struct Sample {
    uint32_t recno;
    const char* field;
    const char* text; // compared with the trimmed text (memo: the whole text); null: compare number
    // Defaults to 0 so text samples can leave it out; it is read only when text is null.
    double number = 0;
};

// Expected facts about one fixture: its path under the shared fixtures directory, the count that
// both recordCount and a full top-to-eof walk must give, the header version byte, and the samples
// to spot-check. An empty samples list leaves the table to the walk test alone.
struct FixtureCase {
    const char* file;
    uint32_t count;
    uint8_t version;
    std::vector<Sample> samples;
};

// Built once, on the first call, as a function-local static, so both loop-driven tests iterate the
// same list; cases with a count of 0 expect the walk to end without visiting a record.
const std::vector<FixtureCase>& cases()
{
    // clang-format off
    static const std::vector<FixtureCase> all = {
        {"infused-dbf/foxprodb/calls.dbf", 16, 0x30,
         {{1, "CALL_ID", nullptr, 1},
          {1, "SUBJECT", "Buy flavored coffees."},
          {1, "NOTES", "Nancy told me about their blends. Thinking about it. Should call back later."},
          {16, "CALL_ID", nullptr, 16},
          {16, "NOTES", "Margaret's shipment went to Steven, oops."}}},
        {"infused-dbf/foxprodb/contacts.dbf", 5, 0x30, {{1, "FIRST_NAME", "Nancy"}, {1, "ADDRESS", "507 - 20th Ave. E.\r\nApt. 2A"}}},
        {"infused-dbf/foxprodb/setup.dbf", 3, 0x30, {{1, "KEY_NAME", "CALLS"}, {1, "VALUE", nullptr, 21}}},
        {"infused-dbf/foxprodb/types.dbf", 2, 0x30, {{1, "CONTACT_T2", "Buyer"}}},
        {"infused-dbf/foxprodb/FOXPRO-DB-TEST.DBC", 58, 0x30, {}},
        {"infused-dbf/dbase_30.dbf", 34, 0x30,
         {{1, "ACCESSNO", "1999.1"}, {1, "CATDATE", "19990305"}, {1, "INSVALUE", nullptr, 1000000.0},
          {1, "CLASSES", "Domestic Life\r\nWeddings\r\n"}, {1, "EARLYDATE", nullptr, 1942}}},
        {"infused-dbf/dbase_31.dbf", 77, 0x31,
         {{1, "PRODUCTID", nullptr, 1}, {1, "PRODUCTNAM", "Chai"}, {1, "UNITPRICE", nullptr, 18}, {1, "UNITSINSTO", nullptr, 39}}},
        {"infused-dbf/dbase_32.dbf", 1, 0x32, {{1, "NAME", "Bad Meets Evil"}}},
        {"infused-dbf/dbase_f5.dbf", 975, 0xF5,
         {{1, "NF", nullptr, 1}, {1, "NOM", "joan-ramon"}, {1, "DATN", "19510113"}, {1, "NFC1", nullptr, 133}, {1, "OBSE", ""}}},
        {"infused-dbf/cp1251.dbf", 4, 0x30, {{1, "RN", nullptr, 1}}},
        {"XSharpPublic/orders.dbf", 830, 0x31,
         {{1, "ORDERID", nullptr, 10248}, {1, "CUSTOMERID", "VINET"}, {1, "ORDERDATE", "19960704"}, {1, "FREIGHT", nullptr, 32.38}}},
        {"XSharpPublic/orderdetails.dbf", 2155, 0x30, {{1, "ORDERID", nullptr, 10248}, {1, "QUANTITY", nullptr, 12}}},
        {"XSharpPublic/products.dbf", 77, 0x31, {{1, "PRODUCTNAM", "Chai"}}},
        {"XSharpPublic/customers.dbf", 91, 0x30, {{1, "CUSTOMERID", "ALFKI"}, {1, "COMPANYNAM", "Alfreds Futterkiste"}}},
        {"XSharpPublic/employees.dbf", 9, 0x31, {{1, "LASTNAME", "Davolio"}, {1, "BIRTHDATE", "19681208"}}},
        {"XSharpPublic/categories.dbf", 8, 0x31, {{1, "DESCRIPTIO", "Soft drinks, coffees, teas, beers, and ales"}}},
        {"XSharpPublic/suppliers.dbf", 29, 0x31, {{1, "COMPANYNAM", "Exotic Liquids"}}},
        {"XSharpPublic/territories.dbf", 53, 0x30, {{1, "TERRITORYD", "Westboro"}}},
        {"XSharpPublic/region.dbf", 4, 0x31, {{1, "REGIONDESC", "Eastern"}}},
        {"XSharpPublic/shippers.dbf", 3, 0x31, {{1, "COMPANYNAM", "Speedy Express"}}},
        {"XSharpPublic/employeeterritories.dbf", 49, 0x30, {{1, "TERRITORYI", "06897"}}},
        {"XSharpPublic/customercustomerdemo.dbf", 0, 0x30, {}},
        {"XSharpPublic/customerdemographics.dbf", 0, 0x30, {}},
    };
    // clang-format on
    return all;
}

// Strips leading and trailing spaces only, not tabs or CR/LF; e.g. "  Chai  " gives b=2 and
// last=5, so substr(2, 4) is "Chai". An empty or all-space string makes find_first_not_of return
// npos and yields an empty string.
std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

class FixtureTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        BM_REQUIRE_FIXTURES();
        m_engine.settings().readOnly = true; // the shared files are read-only
    }
    // Resolves a relative fixture path against the shared fixtures directory; Latin-1 conversion
    // suffices because every listed path is plain ASCII.
    std::string fixture(const char* rel) const
    {
        return QDir(bmtest::sharedFixturesDir()).filePath(QString::fromLatin1(rel)).toStdString();
    }
    xbase::Engine m_engine;
};

} // namespace

// For each case, walks the table from top() with skip(1) until eof(), counting records and
// fetching every memo field. The walked count must match both the header's recordCount and the
// expected count.
TEST_F(FixtureTables, EveryTableOpensAndEveryFieldOfEveryRecordReads)
{
    for (const FixtureCase& c : cases()) {
        SCOPED_TRACE(c.file);
        Table* t = nullptr;
        XB_ASSERT_OK(m_engine.openTable(fixture(c.file), &t));
        EXPECT_EQ(t->header().version, c.version);
        XB_EXPECT_OK(t->headerLengthFault()); // what real files hold is written to
        uint32_t count = 0;
        XB_ASSERT_OK(t->recordCount(&count));
        EXPECT_EQ(count, c.count);
        uint32_t seen = 0;
        XB_ASSERT_OK(t->top());
        while (!t->eof()) {
            ++seen;
            for (size_t i = 0; i < t->fieldCount(); ++i) {
                const std::string* memo = nullptr;
                // Only memo fields are fetched in this walk; other field kinds are not decoded
                // here, so a failing memo read fails the whole test at that table.
                if (t->field(i)->isMemo())
                    XB_ASSERT_OK(t->field(i)->memo(&memo));
            }
            XB_ASSERT_OK(t->skip(1));
        }
        EXPECT_EQ(seen, c.count);
        XB_EXPECT_OK(m_engine.closeTable(t));
    }
}

// For each sample, moves to its record with go() and compares by kind. A null text selects
// asDouble within 1e-9, a memo field compares its whole content exactly, and any other field
// compares its text with surrounding spaces trimmed.
TEST_F(FixtureTables, SampleValuesAgreeWithTheSourceSummaries)
{
    for (const FixtureCase& c : cases()) {
        Table* t = nullptr;
        XB_ASSERT_OK(m_engine.openTable(fixture(c.file), &t));
        for (const Sample& s : c.samples) {
            // Names the file, record and field so that a mismatch points at one sample.
            SCOPED_TRACE(std::string(c.file) + " record " + std::to_string(s.recno) + " " + s.field);
            XB_ASSERT_OK(t->go(s.recno));
            xbase::Field* f = t->field(s.field);
            // An ASSERT here returns from the whole test, so tables after a missing field are not
            // checked.
            ASSERT_NE(f, nullptr);
            if (!s.text) {
                EXPECT_NEAR(f->asDouble(), s.number, 1e-9);
            } else if (f->isMemo()) {
                const std::string* memo = nullptr;
                XB_ASSERT_OK(f->memo(&memo));
                EXPECT_EQ(*memo, s.text);
            } else {
                EXPECT_EQ(trimmed(f->text()), s.text);
            }
        }
        XB_EXPECT_OK(m_engine.closeTable(t));
    }
}

// Converts a date-time field's day number to a calendar date and packs it as
// year*10000+month*100+day, so one comparison checks all three parts. Milliseconds are divided by
// 1000 and rounded, tolerating up to 499 ms of difference from the expected second.
TEST_F(FixtureTables, VisualFoxProDateTimeAndCurrencyFieldsDecode)
{
    Table* t = nullptr;
    XB_ASSERT_OK(m_engine.openTable(fixture("infused-dbf/foxprodb/calls.dbf"), &t));
    XB_ASSERT_OK(t->go(1));
    int32_t day = 0, ms = 0;
    t->field("CALL_DATE")->dateTime(&day, &ms);
    int y = 0, m = 0, d = 0;
    xbase::calendar::civilFromJulianDay(day, &y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19941121);
    EXPECT_EQ(std::lround(ms / 1000.0), 13 * 3600 + 35 * 60 + 39);

    Table* products = nullptr;
    XB_ASSERT_OK(m_engine.openTable(fixture("XSharpPublic/products.dbf"), &products));
    XB_ASSERT_OK(products->go(1));
    // Reads the price as an integer and the logical field as false, which checks those accessors
    // on a second table format.
    EXPECT_EQ(products->field("UNITPRICE")->asLong(), 18);
    EXPECT_FALSE(products->field("DISCONTINU")->asBool());
    EXPECT_FALSE(products->field("PRODUCTNAM")->isNull());
}
