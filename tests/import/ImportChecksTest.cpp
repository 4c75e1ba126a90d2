/*
 * Checks the import wizard's validation of comma-separated files against the column definitions of
 * a target. columnsOf() builds the definitions for a target key through SetupColumns. check()
 * writes the content to a temporary file and runs clsImportData's heading check. Only if that
 * passes does it run the row check, and every message goes into one error text. The tests compare
 * those texts exactly, line endings included, and also call the field splitter
 * ImportFileReader::fields and the single-row check ValidateARow directly.
 */
#include "DataFixture.h"
#include "ImportTestSupport.h"

#include "ScriptedPrompts.h"
#include "import/ImportFileReader.h"
#include "import/clsImportColDef.h"
#include "import/clsImportData.h"

#include <gtest/gtest.h>

namespace {

using bmtest::s;
using bmtest::TempFolder;
using bmtest::texts;
using bmtest::writeImportFile;

ImportColDefs columnsOf(const QString& key)
{
    ImportColDefs defs;
    SetupColumns(key, defs);
    return defs;
}

struct CheckResult {
    bool colsOk = false;
    bool rowsOk = false;
    QString errors;
    // Stays -1 when the headings fail, because the row check then never runs.
    qint32 rowCount = -1;
    // Filled by the heading check with a leading empty entry, then handed to the row check.
    QStringList headings;
};

// Both checks as the wizard runs them: the rows only after good headings.
CheckResult check(const QString& key, const QByteArray& content)
{
    TempFolder folder;
    const QString path = writeImportFile(folder, QStringLiteral("in.csv"), content);
    const ImportColDefs defs = columnsOf(key);
    clsImportData checker;
    CheckResult r;
    r.colsOk = checker.ValidateCols(path, defs, r.headings, r.errors);
    // The row check needs the headings the column check found, so it only runs after they pass.
    if (r.colsOk)
        r.rowsOk = checker.ValidateRows(path, defs, r.headings, r.errors, r.rowCount);
    return r;
}

TEST(ImportColumns, CustomerAndListTargetsHaveTheirColumns)
{
    // The new-customer target: 22 columns in this order.
    const ImportColDefs customers = columnsOf(QStringLiteral("MAIN_NEWCUSTOMER"));
    EXPECT_EQ(customers.names(),
              (texts({"CUSTOMERNUMBER", "SALUTATION",     "FIRSTNAME", "LASTNAME",  "COMPANY",     "TITLE",
                      "ADDRESSLINE1",   "ADDRESSLINE2",   "CITY",      "STATE",     "POSTALCODE",  "COUNTRY",
                      "CUSTOM1",        "CUSTOM2",        "WORKPHONE", "HOMEPHONE", "MOBILEPHONE", "FAXPHONE",
                      "EMAILDEFAULT",   "EMAILALTERNATE", "CATEGORY",  "NOTES"})));
    QStringList required;
    for (const clsImportColDef& def : customers) {
        if (def.Required)
            required.append(def.Name);
        // Every customer column allows blanks, even the two required ones, so Required concerns
        // the heading and AllowBlank the value.
        EXPECT_TRUE(def.AllowBlank) << def.Name.toStdString();
    }
    EXPECT_EQ(required, (texts({"LASTNAME", "COMPANY"})));

    // A list target key whose only column must be present and filled.
    const ImportColDefs list = columnsOf(QStringLiteral("103"));
    ASSERT_EQ(list.names(), texts({"DESCRIPTION"}));
    EXPECT_TRUE(list.find(QStringLiteral("DESCRIPTION"))->Required);
    EXPECT_FALSE(list.find(QStringLiteral("DESCRIPTION"))->AllowBlank);
}

TEST(ImportChecks, HeadingRowsGiveTheirExactTexts)
{
    ScriptedPrompts prompts;
    const struct {
        const char* content;
        bool ok;
        const char* errors;
    } cases[] = {
        {"  lastname ,   Company  \r\n", true, ""},
        {"LASTNAME\r\n", false, "Required column 'COMPANY' is missing from the first row.\r\n\r\n"},
        {"LASTNAME,COMPANY,PHONE\r\n", false, "Unrecognized column 'PHONE' found on the first row.\r\n\r\n"},
        {"\"LASTNAME\",COMPANY\n", false,
         "Required column 'LASTNAME' is missing from the first row.\r\n\r\n"
         "Unrecognized column '\"LASTNAME\"' found on the first row.\r\n\r\n"},
        {"LASTNAME,COMPANY,\n", false, "Unrecognized column '' found on the first row.\r\n\r\n"},
        {"FIRSTNAME,PHONE\n", false,
         "Required column 'LASTNAME' is missing from the first row.\r\n\r\n"
         "Required column 'COMPANY' is missing from the first row.\r\n\r\n"
         "Unrecognized column 'PHONE' found on the first row.\r\n\r\n"},
    };
    // Headings are trimmed and compared without regard to case. A quoted heading keeps its quotes,
    // so it counts as unrecognized while the name inside counts as missing. A trailing comma adds
    // an empty, unrecognized heading. Missing required columns are listed before unrecognized
    // ones, and each message ends in two line breaks.
    for (const auto& c : cases) {
        const CheckResult r = check(QStringLiteral("MAIN_NEWCUSTOMER"), c.content);
        EXPECT_EQ(r.colsOk, c.ok) << c.content;
        EXPECT_EQ(r.errors, QString::fromUtf8(c.errors)) << c.content;
    }
    // The headings list is one-based: an empty first entry, then each heading trimmed and
    // upper-cased, so '  lastname ' becomes LASTNAME.
    EXPECT_EQ(check(QStringLiteral("MAIN_NEWCUSTOMER"), "  lastname ,   Company  \r\n").headings,
              (texts({"", "LASTNAME", "COMPANY"})));
}

TEST(ImportChecks, AnEmptyFileHasNoHeadingRow)
{
    ScriptedPrompts prompts;
    TempFolder folder;
    const QString path = writeImportFile(folder, QStringLiteral("empty.csv"), "");
    QStringList headings;
    QString errors;
    // With no first row to read, the message names the file and row 1 instead of any column.
    EXPECT_FALSE(clsImportData().ValidateCols(path, columnsOf(QStringLiteral("1")), headings, errors));
    EXPECT_EQ(errors,
              QStringLiteral("Unable to read column headers from row 1 of file ") + path + QStringLiteral("\r\n\r\n"));
}

TEST(ImportChecks, DataRowsGiveTheirExactTexts)
{
    ScriptedPrompts prompts;
    const struct {
        const char* key;
        const char* content;
        bool ok;
        const char* errors;
    } cases[] = {
        {"MAIN_NEWCUSTOMER", "LASTNAME,COMPANY,CITY\r\nSmith,Acme,Rome,Italy\r\n", false,
         "Row 2: This row has more entries than the first row has columns. LINE CONTENT: Smith,Acme,Rome,Italy\r\n\r\n"},
        {"MAIN_NEWCUSTOMER", "LASTNAME,COMPANY,CITY\r\nSmith\r\n", true, ""},
        {"MAIN_NEWCUSTOMER", "LASTNAME,COMPANY,CITY\r\nSmith,\"Acme, Inc\",Rome\r\n", true, ""},
        {"MAIN_NEWCUSTOMER", "LASTNAME,COMPANY,CITY\r\n,,\r\n", true, ""},
        {"4", "DESCRIPTION\r\n\"\"\r\n", false, "Row 2: A value must be entered for column DESCRIPTION.\r\n"},
        {"4", "DESCRIPTION\r\n\"   \"\r\n", false, "Row 2: A value must be entered for column DESCRIPTION.\r\n"},
        {"4", "DESCRIPTION\r\n   \r\n\r\n\"\"\r\n", false,
         "Row 4: A value must be entered for column DESCRIPTION.\r\n"},
        {"4", "DESCRIPTION\r\n\"Spain, north\"\r\n", true, ""},
    };
    // Fewer entries than headings pass; more fail, with the line quoted. A comma inside quotes
    // does not separate fields, and an all-empty customer row ',,' passes because those columns
    // allow blanks. A quoted value of spaces counts as blank. Blank lines are skipped but counted,
    // so in the third list case the spaces are row 2, the empty line row 3 and the fault row 4.
    for (const auto& c : cases) {
        const CheckResult r = check(QLatin1String(c.key), c.content);
        ASSERT_TRUE(r.colsOk) << c.content;
        EXPECT_EQ(r.rowsOk, c.ok) << c.content;
        EXPECT_EQ(r.errors, QString::fromUtf8(c.errors)) << c.content;
    }
}

// A quoted value may hold line breaks: its record runs over several lines
// and is one row, as a spreadsheet shows it, so the rows after it are
// numbered and counted as the spreadsheet shows them. A stray quote inside
// a value leaves its line one record.
TEST(ImportChecks, QuotedLineBreaksKeepOneRecordOnOneRow)
{
    ScriptedPrompts prompts;
    const struct {
        const char* content;
        bool ok;
        qint32 rowCount;
        const char* errors;
    } cases[] = {
        {"LASTNAME,COMPANY,NOTES\nSmith,Acme,\"line one\nline two\"\nDoe,,\n", true, 2, ""},
        {"LASTNAME,COMPANY,NOTES\r\nSmith, \"Acme, Inc\" ,\"one, \"\"two\"\"\r\n\r\nthree\"\r\nDoe,Acme,x,y\r\n", false,
         2, "Row 3: This row has more entries than the first row has columns. LINE CONTENT: Doe,Acme,x,y\r\n\r\n"},
        {"LASTNAME,COMPANY\r\nSmith,5\" pipe\r\nDoe,Acme,x\r\n", false, 2,
         "Row 3: This row has more entries than the first row has columns. LINE CONTENT: Doe,Acme,x\r\n\r\n"},
        {"LASTNAME,COMPANY,NOTES\r\nSmith,Acme,ok\r\nDoe,,\"line one\r\nline two\r\nline three\r\n", false, 2,
         "Row 3: A value that begins with a double quote on this row is never closed: the file ends before its "
         "closing double quote.\r\n\r\n"},
        // A doubled quote before the line break keeps the field open.
        {"LASTNAME,COMPANY,NOTES\nSmith,Acme,\"He said \"\"hi\"\"\nthen left\"\nDoe,Acme,x,y\n", false, 2,
         "Row 3: This row has more entries than the first row has columns. LINE CONTENT: Doe,Acme,x,y\r\n\r\n"},
        // Lines that end in CR alone, as some programs still save them; the
        // empty last line is a row of its own.
        {"LASTNAME,COMPANY,NOTES\rSmith,Acme,\"one\r\rthree\"\rDoe,,\r\r", true, 3, ""},
        {"LASTNAME,COMPANY,NOTES\rSmith,Acme,\"one\rtwo\"\rDoe,Acme,x,y\r", false, 2,
         "Row 3: This row has more entries than the first row has columns. LINE CONTENT: Doe,Acme,x,y\r\n\r\n"},
        // A note of two line breaks between good rows: the fault after it is
        // on the fifth row a spreadsheet shows, the file's seventh line.
        {"LASTNAME,COMPANY,NOTES\r\nAdams,Acme,plain\r\nBaker,,\"one\r\ntwo\r\nthree\"\r\nClark,,x\r\n"
         "Doe,Acme,x,y\r\nEvans,Acme,x\r\n",
         false, 5,
         "Row 5: This row has more entries than the first row has columns. LINE CONTENT: Doe,Acme,x,y\r\n\r\n"},
    };
    // rowCount counts records, not lines: in the first case the two-line note is one record, so
    // rowCount is 2. In the third case a quote after other characters does not open a quoted
    // value, so the next line stays row 3. An unclosed quote is reported on the row where it
    // began.
    for (const auto& c : cases) {
        const CheckResult r = check(QStringLiteral("MAIN_NEWCUSTOMER"), c.content);
        ASSERT_TRUE(r.colsOk) << c.content;
        EXPECT_EQ(r.rowsOk, c.ok) << c.content;
        EXPECT_EQ(r.rowCount, c.rowCount) << c.content;
        EXPECT_EQ(r.errors, QString::fromUtf8(c.errors)) << c.content;
    }
}

// A file in an encoding that cannot be read is named as such, never
// blamed on columns read from it as garbled text.
TEST(ImportChecks, AFileInAnEncodingThatCannotBeReadIsNamed)
{
    ScriptedPrompts prompts;
    // The heading text at two bytes per character, low byte first; the length is given because the
    // literal holds zero bytes.
    const QByteArray utf16le = QByteArray("L\0A\0S\0T\0N\0A\0M\0E\0,\0C\0O\0M\0P\0A\0N\0Y\0\r\0\n\0", 36);
    QByteArray utf16be;
    // Swaps each pair so the zero high byte comes first, giving the same text big-endian: 'L',0
    // becomes 0,'L'.
    for (qsizetype i = 0; i + 1 < utf16le.size(); i += 2)
        utf16be += QByteArray(1, '\0') + utf16le.at(i);
    // The start of a zipped spreadsheet; its size counts its bytes, not the
    // literal's closing zero.
    static const char zipStart[] = "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0LASTNAME,COMPANY";
    const struct {
        QByteArray content;
        const char* what;
    } cases[] = {
        {QByteArray("\xFF\xFE") + utf16le, " is written in UTF-16, which cannot be read."},
        {QByteArray("\xFE\xFF") + utf16be, " is written in UTF-16, which cannot be read."},
        {utf16le, " is written in UTF-16, which cannot be read."},
        {utf16be, " is written in UTF-16, which cannot be read."},
        {QByteArray("\xFF\xFE\0\0L\0\0\0", 8), " is written in UTF-32, which cannot be read."},
        {QByteArray(zipStart, sizeof zipStart - 1), " is not a text file and cannot be read."},
    };
    // UTF-16 with or without a byte-order mark in either byte order, UTF-32 and a zip header are
    // each reported as such, with the same advice, instead of column errors.
    for (const auto& c : cases) {
        TempFolder folder;
        const QString path = writeImportFile(folder, QStringLiteral("in.csv"), c.content);
        QStringList headings;
        QString errors;
        EXPECT_FALSE(
            clsImportData().ValidateCols(path, columnsOf(QStringLiteral("MAIN_NEWCUSTOMER")), headings, errors))
            << c.what;
        EXPECT_EQ(errors,
                  QStringLiteral("The file ") + path + QString::fromUtf8(c.what)
                      + QStringLiteral(" Save it as comma-separated text in UTF-8 or Windows-1252 and choose "
                                       "it again.\r\n\r\n"));
    }
}

// What the tables cannot hold is refused before anything is written, named
// with its row, column and character; what they hold passes.
TEST(ImportChecks, ACharacterTheTablesCannotHoldIsRefused)
{
    ScriptedPrompts prompts;
    // The end of each refusal, following the quoted character.
    const QString notStored = QStringLiteral("' can't be stored! The database can only hold the letters, digits and "
                                             "signs of Western European languages.\r\n");
    // Rows 2 and 3 each hold a character the tables cannot store, while row 4 passes. Of row 3's
    // values only the note is refused, and the message quotes it with its line break.
    const CheckResult r = check(QStringLiteral("MAIN_NEWCUSTOMER"),
                                "FIRSTNAME,LASTNAME,COMPANY,NOTES\r\n"
                                "\xC5\x81ukasz,Nowak,,\r\n"
                                "Ren\xC3\xA9,M\xC3\xBCller,\xE2\x82\xAC Stra\xC3\x9F"
                                "e,\"ok\r\nfine \xF0\x9F\x98\x80\"\r\n"
                                "Zo\xC3\xAB,\xC5\x93uvre,Caf\xC3\xA9,\r\n");
    ASSERT_TRUE(r.colsOk);
    EXPECT_FALSE(r.rowsOk);
    EXPECT_EQ(r.errors,
              s("Row 2: The value [Łukasz] entered for column FIRSTNAME: The character 'Ł") + notStored
                  + s("Row 3: The value [ok\r\nfine 😀] entered for column NOTES: The character '😀") + notStored);
}

// A value longer than its field would be stored cut short: it is refused,
// named with its row, column and the field's length; one that fits, and any
// length of notes, passes.
TEST(ImportChecks, AValueLongerThanItsFieldIsRefused)
{
    ScriptedPrompts prompts;
    // Each limit is tested at its length and one past it: 40 for LASTNAME, 60 for STATE and for
    // the list description.
    const QString last40(40, u'L'), last41(41, u'L'), state60(60, u'S'), state61(61, u'S');
    const QString notes(5000, u'n');
    const QString customers = s("LASTNAME,COMPANY,STATE,NOTES\r\n") + last40 + s(",,") + state60 + s(",") + notes
        + s("\r\n") + last41 + s(",,") + state61 + s(",\r\n");
    // Row 2 holds values that fit plus a 5000-character note and passes; row 3 fails twice, once
    // per field, and both messages name row 3.
    const CheckResult r = check(QStringLiteral("MAIN_NEWCUSTOMER"), customers.toUtf8());
    ASSERT_TRUE(r.colsOk);
    EXPECT_FALSE(r.rowsOk);
    EXPECT_EQ(r.errors,
              s("Row 3: The value [") + last41
                  + s("] entered for column LASTNAME must be at most 40 characters long.\r\n"
                      "Row 3: The value [")
                  + state61 + s("] entered for column STATE must be at most 60 characters long.\r\n"));

    // The 61-character list row has no line break after it and is still checked as row 3.
    const CheckResult list = check(QStringLiteral("3"),
                                   (s("DESCRIPTION\r\n") + state60 + s("\r\n") + state61).toUtf8());
    EXPECT_FALSE(list.rowsOk);
    EXPECT_EQ(list.errors,
              s("Row 3: The value [") + state61
                  + s("] entered for column DESCRIPTION must be at most 60 characters long.\r\n"));
}

TEST(ImportChecks, EmptyLinesAreSkippedButCounted)
{
    ScriptedPrompts prompts;
    // Four lines follow the heading: empty, Widget, blanks, Gadget. All four count as rows, the
    // blank ones are not checked, and the last line needs no line break.
    const CheckResult r = check(QStringLiteral("2"), "DESCRIPTION\n\nWidget\n   \nGadget");
    EXPECT_TRUE(r.rowsOk);
    EXPECT_EQ(r.rowCount, 4);
}

TEST(ImportChecks, SixtyFaultyRowsReportFiftyOneAndAbort)
{
    ScriptedPrompts prompts;
    QByteArray content = "DESCRIPTION\r\n";
    // Sixty quoted empty values, each a fault for the required DESCRIPTION.
    for (int i = 0; i < 60; ++i)
        content += "\"\"\r\n";
    const CheckResult r = check(QStringLiteral("3"), content);
    EXPECT_FALSE(r.rowsOk);
    // Rows 2 to 52 are reported, 51 faults; the 51st goes past the limit of 50, so the abort line
    // follows and no row from 53 on is reported.
    EXPECT_EQ(r.errors.count(QStringLiteral(": A value must be entered for column DESCRIPTION.\r\n")), 51);
    EXPECT_TRUE(r.errors.endsWith(QStringLiteral("Row 52: A value must be entered for column DESCRIPTION.\r\n"
                                                 "MORE THAN 50 ERRORS ENCOUNTERED. ABORTING...\r\n\r\n")))
        << r.errors.right(200).toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("Row 53:")));
}

// Fields as spreadsheets write them: a field that begins with a double
// quote runs to the lone double quote that closes it, whatever commas,
// doubled quotes and line breaks come between, in any order; elsewhere a
// double quote is a character.
TEST(ImportChecks, FieldsAreReadAsSpreadsheetsWriteThem)
{
    const struct {
        const char* record;
        std::initializer_list<const char*> values;
    } cases[] = {
        {" Smith , \"Acme, Inc\" ,\"say \"\"hi\"\"\",,", {"Smith", "Acme, Inc", "say \"hi\"", "", ""}},
        {"\"He said \"\"hi\"\"\r\nthen left\",x", {"He said \"hi\"\r\nthen left", "x"}},
        {"\"R\u00fcckruf erbeten, \"\"dringend\"\",\r\nbis Freitag\"",
         {"R\u00fcckruf erbeten, \"dringend\",\r\nbis Freitag"}},
        {"\"first\r\n\"\"second\"\" line\",y", {"first\r\n\"second\" line", "y"}},
        {"\"ends with \"\"\r\n\"\"\"", {"ends with \"\r\n\""}},
        {"5\" tall,6\" wide", {"5\" tall", "6\" wide"}},
        {"a\"b\"c,\"\"\"\",\"\"", {"a\"b\"c", "\"", ""}},
        {"\"  padded  \" , \"x\"tail  ,\"a,b\"\"c\"", {"  padded  ", "xtail", "a,b\"c"}},
        {"\u00de\u00f3r,x", {"\u00de\u00f3r", "x"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        // fields() returns a one-based list, so the expected list starts with an empty entry.
        QStringList expected{QString()};
        for (const char* value : c.values)
            expected.append(s(value));
        // Unquoted values are trimmed and keep their inner quotes. A quoted value keeps its inner
        // spaces, loses the spaces around its quotes and takes on any text after its closing
        // quote, so "x"tail gives xtail. An empty record is one empty field.
        EXPECT_EQ(ImportFileReader::fields(s(c.record)), expected) << c.record;
    }
}

TEST(ImportChecks, ValueChecksOfTheTypeCodes)
{
    ScriptedPrompts prompts;
    ImportColDefs defs;
    // Type 1 with the range 1 to 10 for QTY, type 3 for a Y or N flag and type 4 for a date, as
    // the messages below show.
    defs.add({QStringLiteral("QTY"), 1, false, true, true, 1, 10});
    defs.add({QStringLiteral("ACTIVE"), 3});
    defs.add({QStringLiteral("SINCE"), 4});
    const QStringList headings = texts({"", "QTY", "ACTIVE", "SINCE"});
    QString errors;
    clsImportData checker;
    // errors collects across calls, and rows that pass add nothing to it.
    EXPECT_TRUE(checker.ValidateARow(2, QStringLiteral("5,Y,2024-03-01"), defs, headings, errors));
    // All-empty values pass every type check.
    EXPECT_TRUE(checker.ValidateARow(3, QStringLiteral(",,"), defs, headings, errors));
    EXPECT_EQ(errors, QString());
    EXPECT_FALSE(checker.ValidateARow(4, QStringLiteral("x,y,someday"), defs, headings, errors));
    // A row with fewer values than headings is checked only for what it holds: 11 is numeric but
    // above 10.
    EXPECT_FALSE(checker.ValidateARow(5, QStringLiteral("11"), defs, headings, errors));
    EXPECT_EQ(errors,
              QStringLiteral("Row 4: The value [x] entered for column QTY must be numeric.\r\n"
                             "Row 4: The value [y] entered for column ACTIVE must be either 'Y' or 'N'.\r\n"
                             "Row 4: The value [someday] entered for column SINCE must be a valid date.\r\n"
                             "Row 5: The value [11] entered for column QTY must be between 1 and 10.\r\n"));
    // The row label that begins every row message.
    EXPECT_EQ(checker.FmtRowNum(17), QStringLiteral("Row 17"));
}

} // namespace
