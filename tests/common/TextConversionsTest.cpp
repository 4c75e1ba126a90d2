/*
 * Checks the text helpers reached through Sys() against fixed inputs, mostly as tables of cases in
 * a loop that streams the input into any failure message. Several tests pin down edge behaviour.
 * Split results start at index 1 with index 0 left empty, and array searches also start there.
 * Quoted CSV fields are unescaped, and the password hex form uses Windows-1252 codes. Padding,
 * trimming and flag parsing are exact about case and blanks.
 */
#include "common/clsSystem.h"

#include <gtest/gtest.h>

namespace {

// Builds test strings from UTF-8 literals, so the accented inputs below reach the helpers as
// single characters such as é rather than as their bytes.
QString s(const char* text) { return QString::fromUtf8(text); }

} // namespace

TEST(TextConversions, SplitsDelimitedTextIntoPiecesFromIndexOne)
{
    struct Case {
        const char* text;
        char delimiter;
        bool upper;
        QStringList pieces;
    };
    const Case cases[] = {
        {"a~b", '~', false, {s("a"), s("b")}},
        {"a~b~", '~', false, {s("a"), s("b"), s("")}},
        {"", '~', false, {s("")}},
        {"~", '~', false, {s(""), s("")}},
        {"a~~b", '~', false, {s("a"), s(""), s("b")}},
        {" x ,y", ',', true, {s("X"), s("Y")}},
        {" \tx \n", ',', false, {s("\tx \n")}}, // only blanks are trimmed
    };
    for (const Case& c : cases) {
        // Pre-filled with five entries, so each case shows that StrParse2Array replaces the whole
        // list. A result with fewer pieces would otherwise keep trailing "stale" entries.
        QStringList pieces{s("stale"), s("stale"), s("stale"), s("stale"), s("stale")};
        Sys().StrParse2Array(s(c.text), pieces, QLatin1Char(c.delimiter), c.upper);
        // Slot 0 is expected as a null QString, so for "a~b" the list must be exactly {null, "a",
        // "b"}. A trailing delimiter adds an empty last piece. With upper set, " x " is trimmed of
        // blanks and becomes "X".
        EXPECT_EQ(pieces, QStringList{QString()} + c.pieces) << c.text;
    }
}

TEST(TextConversions, FindsTextOnlyFromIndexOne)
{
    const QStringList array{s("x"), s("a"), s("x")};
    // Only entries from index 1 are searched: the "x" at index 0 is skipped and the match at index
    // 2 is reported. A miss, such as the case-sensitive "A", leaves pos at 99.
    int pos = 99;
    EXPECT_TRUE(Sys().StrExistsInArray(s("x"), array, pos));
    EXPECT_EQ(pos, 2);
    pos = 99;
    EXPECT_FALSE(Sys().StrExistsInArray(s("A"), array, pos));
    EXPECT_EQ(pos, 99);
}

TEST(TextConversions, ReadsCommaSeparatedFields)
{
    struct Case {
        const char* field;
        const char* value;
    };
    // Doubled quotes inside a quoted field collapse to one, so "hi""" reads hi". A lone or
    // unclosed opening quote is returned as it stands. Spaces around a field are trimmed, even
    // around a quoted one. Doubled quotes in an unquoted field are kept.
    const Case cases[] = {
        {"\"hi\"\"\"", "hi\""}, {"\"\"", ""},   {"\"", "\""},   {"  plain  ", "plain"}, {"\"a,b\"", "a,b"},
        {"\"open", "\"open"},   {" \"\" ", ""}, {"\"x\"", "x"}, {"x\"\"y", "x\"\"y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sys().CSVField_GetValue(s(c.field)), s(c.value)) << c.field;
}

TEST(TextConversions, ReplacesCharactersOutsideQuotesOnlyUnlessAsked)
{
    const QString row = s("a,\"b,c\",d");
    const QString sep(QChar(254));
    // Without the last flag, the comma inside the quoted "b,c" survives; with it, all three commas
    // become the code-254 character.
    EXPECT_EQ(Sys().StrReplaceChar(row, u',', sep, false), s("a") + sep + s("\"b,c\"") + sep + s("d"));
    EXPECT_EQ(Sys().StrReplaceChar(row, u',', sep, true), s("a") + sep + s("\"b") + sep + s("c\"") + sep + s("d"));
}

TEST(TextConversions, WritesAndReadsThePasswordHexForm)
{
    struct Case {
        QString text;
        const char* hex;
    };
    // Each case is checked both ways: two upper-case hex digits per character, and decoding the
    // hex gives the text back.
    const Case cases[] = {
        {s("abc"), "616263"},
        {QString(QChar(9)) + s("z"), "097A"}, // a code below 16 keeps its leading 0
        {s("caf\xc3\xa9"), "636166E9"},       // Windows-1252 codes, not UTF-8 bytes
        {s(""), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sys().StringToHexStr(c.text), s(c.hex));
        EXPECT_EQ(Sys().HexStrToString(s(c.hex)), c.text);
    }
    EXPECT_EQ(Sys().HexStrToString(s("61zz6")), s("a") + QChar(6)); // bad pair skipped, lone digit read
    // Lower-case hex digits decode just as upper-case ones do.
    EXPECT_EQ(Sys().HexStrToString(s("6a6A")), s("jj"));
}

TEST(TextConversions, PadsAndCutsToWidth)
{
    struct Case {
        const char* text;
        int width;
        const char* pad;
        int side;
        const char* result;
    };
    // Side 1 pads on the left and side 2 on the right; side 3 pads on the left here. Text longer
    // than the width keeps its first characters, so "123" becomes "12". Only the first character
    // of a longer pad is used, an empty pad means a space, and a negative width gives an empty
    // string.
    const Case cases[] = {
        {"7", 2, "0", 1, "07"},   {"7", 2, "0", 2, "70"}, {"123", 2, "0", 1, "12"},
        {"7", 3, "xy", 3, "xx7"}, {"7", 2, "", 1, " 7"},  {"abc", -1, "0", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sys().PadChar(s(c.text), c.width, s(c.pad), c.side), s(c.result)) << c.text;
    EXPECT_EQ(Sys().PrePad2Zeros(s("5")), s("05"));
    EXPECT_EQ(Sys().PadSpaces(s("ab"), 4, 2), s("ab  "));
}

TEST(TextConversions, TrimsAndCutsEnds)
{
    // RemoveLastChar drops the last character only when it equals the given one. An empty given
    // character drops whatever comes last, and an empty text stays empty.
    EXPECT_EQ(Sys().RemoveLastChar(s("Name:"), s(":")), s("Name"));
    EXPECT_EQ(Sys().RemoveLastChar(s("Name"), s(":")), s("Name"));
    EXPECT_EQ(Sys().RemoveLastChar(s("Name"), s("")), s("Nam"));
    EXPECT_EQ(Sys().RemoveLastChar(s(""), s("")), s(""));
    EXPECT_EQ(Sys().RemoveSurroundingQuote(s("\"/data/db\"")), s("/data/db"));
    EXPECT_EQ(Sys().RemoveSurroundingQuote(s("\"")), s("\""));
    // "..." is appended only when the text is longer than the limit.
    EXPECT_EQ(Sys().StrTruncate(s("abcdef"), 3), s("abc..."));
    EXPECT_EQ(Sys().StrTruncate(s("abc"), 3), s("abc"));
    // Each CR and each LF becomes two spaces, so "\r\n" turns into four.
    EXPECT_EQ(Sys().RemoveCRLF(s("a\r\nb\nc")), s("a    b  c"));
    EXPECT_EQ(Sys().CRLF(2), s("\r\n\r\n"));
    EXPECT_EQ(Sys().CRLF(0), s(""));
    // Single quotes are used without doubling the apostrophe inside; the default is double quotes.
    EXPECT_EQ(Sys().QuoteStr(s("it's"), true), s("'it's'"));
    EXPECT_EQ(Sys().QuoteStr(s("x")), s("\"x\""));
}

TEST(TextConversions, CutsAtTheFirstCharacterOfTheSeparator)
{
    // StrGetTextTilChar cuts at the first character of the separator. It also shortens the
    // separator argument itself to that character, as the check on sep after the call shows.
    QString sep = QString(QChar(0)) + s("junk");
    EXPECT_EQ(Sys().StrGetTextTilChar(s("value") + QChar(0) + s("rest"), sep), s("value"));
    EXPECT_EQ(sep, QString(QChar(0)));
    QString colon = s(":");
    EXPECT_EQ(Sys().StrGetTextTilChar(s("none"), colon), s("none"));
}

TEST(TextConversions, TestsCharacterClassesAndCounts)
{
    EXPECT_TRUE(Sys().StrDigitsOnly(s("0123")));
    EXPECT_TRUE(Sys().StrDigitsOnly(s("")));
    EXPECT_FALSE(Sys().StrDigitsOnly(s("1.5")));
    EXPECT_TRUE(Sys().StrAlphaOnly(s("AbZ")));
    EXPECT_FALSE(Sys().StrAlphaOnly(s("\xc3\xa9t\xc3\xa9"))); // accented letters are not letters here
    EXPECT_TRUE(Sys().StrAlphaDigitOnly(s("jsmith2")));
    EXPECT_FALSE(Sys().StrAlphaDigitOnly(s("j smith")));
    EXPECT_EQ(Sys().CharCountInStr(s("a@b@c"), s("@")), 2);
    // With "aa" the count is 0 even though "aaa" contains it.
    EXPECT_EQ(Sys().CharCountInStr(s("aaa"), s("aa")), 0);
}

TEST(TextConversions, ChecksEmailAddressesLoosely)
{
    struct Case {
        const char* address;
        bool valid;
    };
    // The check is loose: empty text and text without @ pass, while a second @, nothing after @,
    // or a space fail.
    const Case cases[] = {
        {"jo@example.com", true}, {"", true},     {"no-at-sign", true},
        {"a@b@c.com", false},     {"jo@", false}, {"jo @example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sys().EmailAddressIsValid(s(c.address)), c.valid) << c.address;
}

TEST(TextConversions, BuildsPersonNames)
{
    struct Case {
        const char* first;
        const char* last;
        const char* full;
        const char* noComma;
    };
    // An empty name is left out together with the comma or space that would have joined it.
    const Case cases[] = {
        {"John", "Smith", "Smith, John", "John Smith"},
        {"", "Smith", "Smith", "Smith"},
        {"John", "", "John", "John"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sys().MakeFullName(s(c.first), s(c.last)), s(c.full));
        EXPECT_EQ(Sys().MakeFullNameNoComma(s(c.first), s(c.last)), s(c.noComma));
    }
}

TEST(TextConversions, FlagsAndCollections)
{
    // Parsing is exact: DBTF2TrueFalse accepts lower-case "t" but not "T " with a trailing blank.
    // Str2Bool matches "True" only with that casing, and a partly checked box counts as false.
    EXPECT_EQ(Sys().Bool2TorF(true), s("T"));
    EXPECT_TRUE(Sys().DBTF2TrueFalse(s("t")));
    EXPECT_FALSE(Sys().DBTF2TrueFalse(s("T ")));
    EXPECT_TRUE(Sys().Str2Bool(s("True")));
    EXPECT_FALSE(Sys().Str2Bool(s("true")));
    EXPECT_FALSE(Sys().CK2TrueFalse(Qt::PartiallyChecked));
    EXPECT_TRUE(Sys().CK2TrueFalse(Qt::Checked));
    QStringList items{s("a"), s("b")};
    Sys().CollectionClear(items);
    EXPECT_TRUE(items.isEmpty());
    // Clearing the already emptied list leaves it empty.
    Sys().CollectionClear(items);
    EXPECT_TRUE(items.isEmpty());
}
