/*
 * Compiles dBase-style index and filter expressions against a record layout and checks the type,
 * key width and value each gives, plus the order-keeping byte keys that KeyCodec makes from
 * numbers, integers and dates. ExprRecord builds one sample record holding every field kind the
 * expressions read, and each test compiles text with Expr::compile before calling eval or isTrue
 * on that record's bytes. Compile faults must come back as InvalidArgument with a message naming
 * the fault. The KeyCodec tests check that memcmp order on encoded keys matches numeric order.
 */
#include "xbase/Expr.h"
#include "xbase/Coding.h"
#include "xbase/KeyCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>

using namespace xbase;

namespace {

// A record of every field kind that index expressions read.
class ExprRecord {
public:
    // Builds the layout first, because the record length, field offsets and null-flag offset all
    // come from it. The record then starts as all blanks with a zeroed null-flag byte, so no field
    // starts out null.
    ExprRecord()
    {
        // clang-format off
        std::vector<FieldDescriptor> fields = {
            {"LOGIN", 'C', 0, 10}, {"CITY", 'C', 0, 8},     {"AMOUNT", 'N', 0, 10, 2}, {"QTY", 'I', 0, 4},
            {"BORN", 'D', 0, 8},   {"ACTIVE", 'L', 0, 1},   {"NOTE", 'M', 0, 10},      {"NICK", 'C', 0, 6, 0, kFieldNullable},
            {"_NULLFLAGS", '0', 0, 1, 0, kFieldSystem},
        };
        // clang-format on
        EXPECT_TRUE(RecordLayout::build(fields, "t.dbf", &m_layout).isOk());
        m_rec.assign(m_layout.recordLength(), ' ');
        m_rec[flagsOffset()] = 0;
        set("LOGIN", "jSmith");
        set("CITY", "  Graz");
        set("AMOUNT", "   -12.50");
        // QTY is a binary integer field, so it is written as four little-endian bytes;
        // uint32_t(-7) is the two's-complement pattern that reads back as -7.
        coding::putU32LE(at("QTY"), uint32_t(-7));
        set("BORN", "19960704");
        set("ACTIVE", "T");
        set("NICK", "Jo");
    }

    // Blanks the whole field and then copies at most its length, so longer text is cut off and
    // shorter text is padded with spaces.
    void set(const char* name, const std::string& text)
    {
        // The name must be a field of the layout, because field() dereferences the lookup's result
        // directly.
        const FieldDescriptor& f = field(name);
        std::memset(at(name), ' ', f.length);
        std::memcpy(at(name), text.data(), std::min<size_t>(text.size(), f.length));
    }
    // Sets or clears the field's own bit in the _NULLFLAGS byte and leaves every other field's bit
    // as it was.
    void setNull(const char* name, bool on)
    {
        const int bit = field(name).nullBit;
        uint8_t& flags = m_rec[flagsOffset()];
        flags = uint8_t(on ? flags | (1 << bit) : flags & ~(1 << bit));
    }
    // Byte 0 of a record is its deletion mark, which is '*' when deleted and a blank otherwise;
    // DELETED() reads this mark.
    void setDeleted(bool on) { m_rec[0] = on ? '*' : ' '; }
    uint8_t* at(const char* name) { return m_rec.data() + field(name).offset; }
    const uint8_t* data() const { return m_rec.data(); }
    const RecordLayout& layout() const { return m_layout; }

private:
    const FieldDescriptor& field(const char* name) const { return m_layout.field(*m_layout.find(name)); }
    size_t flagsOffset() const { return m_layout.nullFlags()->offset; }

    RecordLayout m_layout;
    std::vector<uint8_t> m_rec;
};

struct TextCase {
    const char* expr;
    const char* result;
    size_t width; // the key width the expression gives
};

TEST(Expr, CharacterExpressionsGiveTheirTextAndKeyWidth)
{
    ExprRecord r;
    // Each key width comes from the fields rather than the value. TRIM(login) still has width 10,
    // and login+city has 10+8=18. The - operator moves the left side's trailing blanks to the end:
    // "jSmith" + "  Graz" + 6 blanks keeps 18 characters. STR defaults to width 10, and
    // STR(amount,8,1) right-aligns -12.5 in 8 characters.
    const TextCase cases[] = {
        {"login", "jSmith    ", 10},
        {"UPPER(login)", "JSMITH    ", 10},
        {"lower(LOGIN)", "jsmith    ", 10},
        {"TRIM(login)", "jSmith", 10},
        {"RTRIM(city)", "  Graz", 8},
        {"LTRIM(city)", "Graz  ", 8},
        {"ALLTRIM(UPPER(city))", "GRAZ", 8},
        {"login+city", "jSmith      Graz  ", 18},
        {"login-city", "jSmith  Graz      ", 18},
        {"DTOS(born)", "19960704", 8},
        {"STR(qty)", "        -7", 10},
        {"STR(amount,8,1)", "   -12.5", 8},
        {"STR(qty,5)+UPPER(login)", "   -7JSMITH    ", 15},
        {"'x'+\"y\"+[z]", "xyz", 3},
    };
    // SCOPED_TRACE labels any failure with the expression text, and ASSERT_TRUE stops the case
    // before e, which a failed compile leaves unset, is used.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.expr);
        std::unique_ptr<Expr> e;
        const Status s = Expr::compile(c.expr, r.layout(), &e);
        ASSERT_TRUE(s.isOk()) << s.toString();
        EXPECT_EQ(e->type(), ExprType::Character);
        EXPECT_EQ(e->width(), c.width);
        ExprValue v;
        e->eval(r.data(), &v);
        EXPECT_EQ(v.text, c.result);
    }
}

TEST(Expr, UpperAndLowerFollowTheCodePagesLetters)
{
    ExprRecord r;
    r.set("LOGIN", "\xE9t\xE9 \x9A\xFF\xDF"); // été šÿß in Windows-1252
    std::unique_ptr<Expr> up, down;
    ASSERT_TRUE(Expr::compile("UPPER(login)", r.layout(), &up).isOk());
    ASSERT_TRUE(Expr::compile("LOWER(UPPER(login))", r.layout(), &down).isOk());
    ExprValue v;
    up->eval(r.data(), &v);
    // UPPER maps the code page's lowercase letters to their capitals and passes the last byte
    // through unchanged. The three trailing blanks pad the result to LOGIN's width of 10.
    EXPECT_EQ(v.text, "\xC9T\xC9 \x8A\x9F\xDF   ");
    down->eval(r.data(), &v);
    EXPECT_EQ(v.text, "\xE9t\xE9 \x9A\xFF\xDF   ");
}

struct LogicCase {
    const char* expr;
    bool deleted;
    bool result;
};

TEST(Expr, FilterExpressionsDecideWhichRecordsATagHolds)
{
    ExprRecord r;
    // With = the comparison stops at the right side's length, so "'jSm' = login" fails: the left
    // side is shorter than login. The last four cases check that $ tests for a substring, that a
    // logical field compares with .T., and that arithmetic and unary minus work: (-7+10)*2 = 6.
    const LogicCase cases[] = {
        {".NOT.DELETED()", false, true},
        {".NOT. DELETED()", true, false},
        {"!DELETED()", true, false},
        {"active .AND. .NOT.DELETED()", false, true},
        {"active .AND. .NOT.DELETED()", true, false},
        {"login = 'jSm'", false, true}, // = compares the right side's length
        {"login = 'jSmithX'", false, false},
        {"'jSm' = login", false, false},
        {"login == 'jSmith'", false, false}, // == is exact, padding included
        {"TRIM(login) == 'jSmith'", false, true},
        {"login <> 'x' .AND. login # 'y' .AND. login != 'z'", false, true},
        {"qty < 0 .AND. amount >= -12.5 .AND. amount <= -12.5", false, true},
        {"qty > 0 .OR. DELETED()", true, true},
        {"qty > 0 .OR. DELETED()", false, false},
        {"'Gr' $ city", false, true},
        {"born = born .AND. active = .T.", false, true},
        {"(qty + 10) * 2 = 6 .AND. -qty = 7 .AND. amount / 2 = -6.25", false, true},
        {".NOT. (.F. .OR. .F.)", false, true},
    };
    for (const LogicCase& c : cases) {
        SCOPED_TRACE(c.expr);
        std::unique_ptr<Expr> e;
        const Status s = Expr::compile(c.expr, r.layout(), &e);
        ASSERT_TRUE(s.isOk()) << s.toString();
        // The deletion mark is set per case because the same record is reused across all cases.
        r.setDeleted(c.deleted);
        EXPECT_EQ(e->isTrue(r.data()), c.result);
    }
}

TEST(Expr, NumbersAndDatesHaveTheirTypes)
{
    ExprRecord r;
    std::unique_ptr<Expr> e;
    ASSERT_TRUE(Expr::compile("qty", r.layout(), &e).isOk());
    // Only a bare integer field counts as an integer field; qty+1 is an ordinary Numeric.
    EXPECT_TRUE(e->isIntegerField());
    ASSERT_TRUE(Expr::compile("qty+1", r.layout(), &e).isOk());
    EXPECT_FALSE(e->isIntegerField());
    EXPECT_EQ(e->type(), ExprType::Numeric);
    ASSERT_TRUE(Expr::compile("born", r.layout(), &e).isOk());
    EXPECT_EQ(e->type(), ExprType::Date);
    ExprValue v;
    e->eval(r.data(), &v);
    // A date evaluates to its day number, here 2450269 for 19960704, the same number
    // julianFromDtos gives below.
    EXPECT_EQ(v.number, 2450269.0);
    // Setting an empty text fills BORN with blanks.
    r.set("BORN", "");
    e->eval(r.data(), &v);
    EXPECT_EQ(v.number, 0.0); // the empty date
    // Adding a number to a date keeps the Date type.
    ASSERT_TRUE(Expr::compile("born + 1", r.layout(), &e).isOk());
    EXPECT_EQ(e->type(), ExprType::Date);
}

TEST(Expr, NullableFieldsMarkTheirValues)
{
    ExprRecord r;
    std::unique_ptr<Expr> e;
    ASSERT_TRUE(Expr::compile("UPPER(nick)", r.layout(), &e).isOk());
    // An expression over a nullable field is itself nullable, and v.null follows that field's null
    // bit at eval time.
    EXPECT_TRUE(e->nullable());
    ExprValue v;
    e->eval(r.data(), &v);
    EXPECT_FALSE(v.null);
    r.setNull("NICK", true);
    e->eval(r.data(), &v);
    EXPECT_TRUE(v.null);
    ASSERT_TRUE(Expr::compile("nick = 'Jo' .OR. .T.", r.layout(), &e).isOk());
    EXPECT_TRUE(e->isTrue(r.data())); // NULL .OR. .T. is .T.
    ASSERT_TRUE(Expr::compile("nick = 'Jo'", r.layout(), &e).isOk());
    EXPECT_FALSE(e->isTrue(r.data())); // NULL admits nothing
}

TEST(Expr, FaultsAreNamed)
{
    ExprRecord r;
    // Each expected message is a substring of the error, matched with find, so the wording around
    // it may differ.
    const std::pair<const char*, const char*> cases[] = {
        {"nosuch", "no field nosuch"},     {"UPPER(qty)", "wrong type"},  {"FOO(login)", "unknown function FOO"},
        {"UPPER(login", "missing )"},      {"login +", "ends too early"}, {"login + qty", "cannot apply +"},
        {"login = qty", "cannot compare"}, {"note", "cannot be used"},    {"STR(qty, amount)", "constant"},
        {".NOT. login", "logical"},        {"login 'x'", "unexpected"},   {"'open", "unexpected"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::unique_ptr<Expr> e;
        const Status s = Expr::compile(text, r.layout(), &e);
        ASSERT_TRUE(s.isInvalidArgument());
        EXPECT_NE(s.message().find(message), std::string::npos) << s.message();
    }
}

TEST(KeyCodec, NumbersSortAsTheirBytes)
{
    // Each value is listed with the bytes it must encode to, and -0.0 must give the same key as
    // 0.0. A positive value gets its sign bit set; a negative one has all its bits flipped. So 1.0
    // (3FF0...) becomes BFF0..., and -1.0 (BFF0...) becomes 400F....
    const std::pair<double, const char*> known[] = {
        {0.0, "8000000000000000"},  {-0.0, "8000000000000000"},      {1.0, "BFF0000000000000"},
        {-1.0, "400FFFFFFFFFFFFF"}, {2450269.0, "C142B1AE80000000"},
    };
    for (const auto& [value, hex] : known) {
        uint8_t k[8];
        key::encodeDouble(value, k);
        char text[17];
        for (int i = 0; i < 8; ++i)
            std::snprintf(text + 2 * i, 3, "%02X", k[i]);
        EXPECT_STREQ(text, hex) << value;
        EXPECT_EQ(key::decodeDouble(k), value);
    }
    // The fixed seed keeps the values repeatable. A third of them are whole numbers under 1000 in
    // size, and the extremes near 1e-300 and 1e300 are added by hand.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dist(-1e9, 1e9);
    std::vector<double> values = {0.0, -1e-300, 1e-300, 1e300, -1e300};
    for (int i = 0; i < 500; ++i)
        values.push_back(i % 3 ? dist(rng) : double(int(dist(rng)) % 1000));
    std::vector<std::array<uint8_t, 8>> keys;
    for (double v : values) {
        std::array<uint8_t, 8> k;
        key::encodeDouble(v, k.data());
        keys.push_back(k);
    }
    // Each value is checked against every seventh value, both for numeric < and for memcmp < 0 on
    // the keys, so the ordering holds across signs and magnitudes.
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = 0; j < values.size(); j += 7)
            ASSERT_EQ(values[i] < values[j], std::memcmp(keys[i].data(), keys[j].data(), 8) < 0)
                << values[i] << " " << values[j];
}

TEST(KeyCodec, IntegersAndDatesAsFoxProStoresThem)
{
    uint8_t k[4];
    // Integers are stored big-endian with the sign bit flipped, so 1 gives 80 00 00 01 and -1
    // gives 7F FF FF FF, and unsigned byte order matches signed order.
    key::encodeInt32(1, k);
    EXPECT_EQ(std::vector<uint8_t>(k, k + 4), (std::vector<uint8_t>{0x80, 0, 0, 1}));
    key::encodeInt32(-1, k);
    EXPECT_EQ(std::vector<uint8_t>(k, k + 4), (std::vector<uint8_t>{0x7F, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(key::decodeInt32(k), -1);
    double jd = 0;
    ASSERT_TRUE(key::julianFromDtos("19960704", 8, &jd));
    EXPECT_EQ(jd, 2450269.0);
    // A blank date and an impossible month (13) are both refused. Day 0 converts back to eight
    // blanks, the empty date.
    EXPECT_FALSE(key::julianFromDtos("        ", 8, &jd));
    EXPECT_FALSE(key::julianFromDtos("19961304", 8, &jd));
    EXPECT_EQ(key::dtosFromJulian(2450269), "19960704");
    EXPECT_EQ(key::dtosFromJulian(0), "        ");
}

} // namespace
