/*
 * Tests of bmtool's dump command, and of bare table names for check and reindex, each run as a
 * separate process through runBmtool, with its stdout, stderr and exit code compared. The fixture
 * writes a fresh t.dbf with four fields and two records, the second marked deleted, and each test
 * reads or damages it on disk. Failures that name a file exit with 1. A missing or unknown command
 * prints the usage and exits with 2.
 */
#include "TestSupport.h"
#include "xbase/Engine.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using bmtest::ToolRun;

ToolRun bmtool(const QStringList& args) { return bmtest::runBmtool(args); }

class DumpCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        xbase::TableDefinition def;
        def.fields = {{"NAME", 'C', 0, 12}, {"AMOUNT", 'N', 0, 8, 2}, {"BORN", 'D', 0, 8}, {"NOTES", 'M', 0, 10}};
        // No structural index is asked for, so the tests depend only on the table and its memo
        // file t.fpt.
        def.structuralIndex = false;
        xbase::Table* t = nullptr;
        ASSERT_TRUE(m_engine.createTable(m_table.toStdString(), def, &t).isOk());
        // The name's last byte is above 127, and the memo holds a carriage return, a line feed, a
        // tab and a backslash, so the expected dump shows both the decoded character and the
        // escaped memo text.
        append(t, "Ren\xE9", 12.5, "20240315", "line one\r\nline\ttwo \\ end");
        // An empty date and an empty memo dump as empty values, while an amount of 0 prints with
        // its two decimals as "0.00".
        append(t, "gone", 0, "", "");
        // Record 2 is locked and then deleted, so it stays in the file: --count still reports 2
        // and the dump marks it "(deleted)".
        ASSERT_TRUE(t->lock(2).isOk());
        ASSERT_TRUE(t->deleteRecord().isOk());
        ASSERT_TRUE(m_engine.closeTable(t).isOk());
    }

    static void append(xbase::Table* t, const char* name, double amount, const char* born, const std::string& notes)
    {
        ASSERT_TRUE(t->appendStart().isOk());
        ASSERT_TRUE(t->blank().isOk());
        ASSERT_TRUE(t->field("NAME")->assignText(name).isOk());
        ASSERT_TRUE(t->field("AMOUNT")->assignDouble(amount).isOk());
        ASSERT_TRUE(t->field("BORN")->assignText(born).isOk());
        ASSERT_TRUE(t->field("NOTES")->assignMemo(notes).isOk());
        ASSERT_TRUE(t->append().isOk());
    }

    bmtest::TempFolder m_dir;
    QString m_table = m_dir.file(QStringLiteral("t.dbf"));
    xbase::Engine m_engine;
};

} // namespace

TEST_F(DumpCommand, PrintsEveryRecordWithItsMemos)
{
    const ToolRun r = bmtool({QStringLiteral("dump"), m_table});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // In the memo, \r, \n and \t appear as two-character escapes and a backslash is doubled, which
    // keeps each field on one output line.
    EXPECT_EQ(r.out,
              QStringLiteral("record 1\n"
                             "  NAME: Ren\u00E9\n"
                             "  AMOUNT: 12.50\n"
                             "  BORN: 20240315\n"
                             "  NOTES: line one\\r\\nline\\ttwo \\\\ end\n"
                             "record 2 (deleted)\n"
                             "  NAME: gone\n"
                             "  AMOUNT: 0.00\n"
                             "  BORN: \n"
                             "  NOTES: \n"));
}

TEST_F(DumpCommand, CountAndStructure)
{
    // The count includes the deleted record.
    ToolRun r = bmtool({QStringLiteral("dump"), m_table, QStringLiteral("--count")});
    EXPECT_EQ(r.out, QStringLiteral("2\n"));
    r = bmtool({QStringLiteral("dump"), m_table, QStringLiteral("--structure")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("version: 0xF5\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("records: 2\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("code page: 0x03\n")));
    // The field list comes last, one line per field in definition order: name, type, length,
    // decimals.
    EXPECT_TRUE(
        r.out.endsWith(QStringLiteral("fields:\n  NAME C 12 0\n  AMOUNT N 8 2\n  BORN D 8 0\n  NOTES M 10 0\n")));
}

TEST_F(DumpCommand, FailuresNameTheFileAndWrongArgumentsShowTheUsage)
{
    // With the memo file gone, the dump fails, and the error names the missing file rather than
    // the table.
    ASSERT_TRUE(QFile::remove(m_dir.file(QStringLiteral("t.fpt"))));
    ToolRun r = bmtool({QStringLiteral("dump"), m_table});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(m_dir.file(QStringLiteral("t.fpt")))) << r.err.toStdString();
    r = bmtool({QStringLiteral("dump")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("usage")));
    r = bmtool({QStringLiteral("nosuchcommand")});
    EXPECT_EQ(r.exitCode, 2);
}

// A memo pointer into the memo file's header: the message names the table
// and the record that points there as well as the memo file.
TEST_F(DumpCommand, AMemoPointerIntoTheMemoHeaderNamesTheTableAndTheRecord)
{
    QFile f(m_table);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(161 + 29)); // record 1's NOTES: after 4 descriptors, the flag, NAME, AMOUNT and BORN
    // The ten characters fill the whole NOTES field and set its memo pointer to block 1, which
    // lies inside the memo file's header.
    ASSERT_EQ(f.write("         1", 10), 10);
    f.close();
    const ToolRun r = bmtool({QStringLiteral("dump"), m_table});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              QStringLiteral("bmtool dump: Corruption: %1: record 1, field NOTES: %2: memo pointer 1 points "
                             "into the memo header\n")
                  .arg(m_table, m_dir.file(QStringLiteral("t.fpt"))));
}

// "bmtool dump FOLDER/bccuser": every command that takes a table finds it
// without its ".dbf" too; a name that fits no table is still named.
TEST_F(DumpCommand, ATableIsFoundWithoutItsExtension)
{
    // The same path with ".dbf" left off must work for each of the three commands.
    const QString bare = m_dir.file(QStringLiteral("t"));
    const QStringList commands[] = {
        {QStringLiteral("dump"), bare, QStringLiteral("--count")},
        {QStringLiteral("check"), bare},
        {QStringLiteral("reindex"), bare},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.first().toStdString());
        const ToolRun r = bmtool(args);
        EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    }
    EXPECT_EQ(bmtool({QStringLiteral("dump"), bare, QStringLiteral("--count")}).out, QStringLiteral("2\n"));
    // The name "u" fits no table, and the error still repeats the path as it was given.
    const ToolRun missing = bmtool({QStringLiteral("dump"), m_dir.file(QStringLiteral("u"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(m_dir.file(QStringLiteral("u")))) << missing.err.toStdString();
}
