/*
 * Round-trip tests for the table engine, built on XbaseFixture's create, open, close and
 * appendTexts. One test writes a record holding every field kind in kCustomerFields, plus a record
 * with an overlong name. It then reopens the file and checks the stored text and the values read
 * back. Another walks a two-record table past both ends, and the last looks fields up by name in
 * different cases.
 */
#include "XbaseFixture.h"

#include "xbase/Coding.h"

using xbase::Field;
using xbase::Table;

namespace {

const std::vector<std::string> kCustomerFields = {"NAME:C:20", "AMOUNT:N:10:2", "COUNT:N:11", "RATIO:F:12:4",
                                                  "BORN:D",    "ACTIVE:L",      "NOTES:M"};

// Uses EXPECT rather than ASSERT, so a failed memo read is reported and the caller still gets an
// empty string to compare against.
std::string memoOf(Table* t, const char* name)
{
    const std::string* text = nullptr;
    const xbase::Status s = t->field(name)->memo(&text);
    EXPECT_TRUE(s.isOk()) << s.toString();
    return text ? *text : std::string();
}

// Repeats the alphabet from 'a'. For example, longText(28) is "abcdefghijklmnopqrstuvwxyzab".
std::string longText(size_t n)
{
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i)
        s[i] = char('a' + i % 26);
    return s;
}

} // namespace

using TableRoundTrip = XbaseFixture;

TEST_F(TableRoundTrip, EveryFoxProFieldKindSurvivesCloseAndReopen)
{
    Table* t = create("cust.dbf", kCustomerFields);
    ASSERT_NE(t, nullptr);
    XB_ASSERT_OK(t->appendStart());
    XB_ASSERT_OK(t->blank());
    XB_ASSERT_OK(t->field("name")->assignText("Smith"));
    XB_ASSERT_OK(t->field("amount")->assignDouble(-1234.567));
    XB_ASSERT_OK(t->field("count")->assignLong(2147483647));
    XB_ASSERT_OK(t->field("ratio")->assignDouble(0.125));
    XB_ASSERT_OK(t->field("born")->assignText("20240315"));
    XB_ASSERT_OK(t->field("active")->assignBool(true));
    // A 100000-character memo checks that long memo text comes back whole after reopening.
    XB_ASSERT_OK(t->field("notes")->assignMemo(longText(100000)));
    XB_ASSERT_OK(t->append());
    // The second record sets only NAME, to 33 characters; every other field stays as blank() left
    // it.
    appendTexts(t, {{"NAME", "a name that is longer than twenty"}});
    close(t);

    t = open("cust.dbf");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->header().version, 0xF5);
    EXPECT_EQ(t->header().codePage, 0x03);
    XB_ASSERT_OK(t->go(1));
    // A C:20 field is padded with spaces to its full width of 20.
    EXPECT_EQ(t->field("NAME")->raw(), "Smith               ");
    // N:10:2 rounds -1234.567 to two decimals, -1234.57, and right-aligns it in ten characters.
    // asLong drops the fraction toward zero, giving -1234.
    EXPECT_EQ(t->field("AMOUNT")->raw(), "  -1234.57");
    EXPECT_DOUBLE_EQ(t->field("AMOUNT")->asDouble(), -1234.57);
    EXPECT_EQ(t->field("AMOUNT")->asLong(), -1234);
    EXPECT_EQ(t->field("COUNT")->asLong(), 2147483647);
    EXPECT_DOUBLE_EQ(t->field("RATIO")->asDouble(), 0.125);
    EXPECT_EQ(t->field("BORN")->raw(), "20240315");
    EXPECT_TRUE(t->field("ACTIVE")->asBool());
    EXPECT_EQ(memoOf(t, "NOTES"), longText(100000));
    XB_ASSERT_OK(t->go(2));
    // Text wider than the field is cut to its first 20 characters. In a blank record a date reads
    // as eight spaces, a numeric field as 0 and a memo as empty.
    EXPECT_EQ(t->field("NAME")->raw(), "a name that is longe");
    EXPECT_EQ(t->field("BORN")->raw(), "        ");
    EXPECT_EQ(t->field("COUNT")->asLong(), 0);
    EXPECT_EQ(memoOf(t, "NOTES"), "");
}

TEST_F(TableRoundTrip, WalkingRunsOffBothEnds)
{
    Table* t = create("w.dbf", {"NAME:C:4"});
    // On an empty table, top already lands at eof.
    XB_ASSERT_OK(t->top());
    EXPECT_TRUE(t->eof());
    appendTexts(t, {{"NAME", "a"}});
    appendTexts(t, {{"NAME", "b"}});
    XB_ASSERT_OK(t->top());
    EXPECT_EQ(t->recNo(), 1u);
    // Skipping back from record 1 sets bof but keeps the record number at 1. Skipping 2 from
    // record 1 runs past the last record to eof, numbered count plus one, which is 3.
    XB_ASSERT_OK(t->skip(-1));
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1u);
    XB_ASSERT_OK(t->skip(2));
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->recNo(), 3u);
    XB_ASSERT_OK(t->skip(-1));
    EXPECT_EQ(t->field("NAME")->raw(), "b   ");
    XB_ASSERT_OK(t->goEof());
    EXPECT_TRUE(t->eof());
    // At eof, fields read as blanks of their width.
    EXPECT_EQ(t->field("NAME")->raw(), "    ");
    EXPECT_TRUE(t->deleteRecord().isInvalidArgument()); // nothing to delete past the end
}

// Fields are found by name without regard to the letters' case, and only
// letters pair up that way.
TEST_F(TableRoundTrip, FieldNamesMatchIgnoringTheCaseOfLettersOnly)
{
    Table* t = create("names.dbf", {"CUST_ID:N:8", "CITY:C:10", "ZIP2:C:5"});
    ASSERT_NE(t, nullptr);
    for (const char* name : {"cust_id", "Cust_Id", "CUST_ID", "city", "cItY", "zip2", "Zip2"})
        EXPECT_NE(t->field(name), nullptr) << name;
    // Both spellings return the same Field object.
    EXPECT_EQ(t->field("cust_id"), t->field("CUST_ID"));
    // Each differs from a name in one bit that is the case bit of letters.
    for (const char* name : {"CUST\x7fID", "cust\x7fid", "ZIP\x12", "city\x20", "CIT", "CITYX", "\xc3ITY"})
        EXPECT_EQ(t->field(name), nullptr) << name;
    close(t);
}
