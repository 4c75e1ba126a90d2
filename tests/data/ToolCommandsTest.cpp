/*
 * Runs the bmtool program as a separate process and checks its exit codes, its output and the
 * files it writes. mkdb must make a complete database and refuse a folder that already holds one.
 * seed must fill a database the same way for the same seed and reject bad arguments. Every test is
 * skipped when no bmtool program is found in the templates folder.
 */
#include "DataFixture.h"

#include "data/Schema.h"

#include <QDir>
#include <QFile>

namespace bmtest {
namespace {

using bmtest::ToolRun;

ToolRun bmtool(const QStringList& args) { return bmtest::runBmtool(args); }

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ToolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips the test instead of failing it when the program is not next to the templates.
        if (!QFile::exists(QDir(templatesDir()).filePath(QStringLiteral("bmtool"))))
            GTEST_SKIP() << "bmtool is not built";
    }
    TempFolder m_temp;
};

TEST_F(ToolCommandsTest, MkdbMakesADatabaseThatChecksAndHoldsTheAdministrator)
{
    const QString db = m_temp.file(QStringLiteral("db"));
    ASSERT_EQ(bmtool({QStringLiteral("mkdb"), db}).exitCode, 0);
    // Expects the same 28 files that SchemaTest derives from the table list.
    EXPECT_EQ(QDir(db).entryList(QDir::Files).size(), 28);
    for (Schema::Table t : Schema::allTables()) {
        const ToolRun check = bmtool({QStringLiteral("check"), QDir(db).filePath(Schema::dataFileName(t))});
        EXPECT_EQ(check.exitCode, 0) << check.all().toStdString();
    }
    const ToolRun dump = bmtool({QStringLiteral("dump"), QDir(db).filePath(QStringLiteral("bccuser.dbf"))});
    EXPECT_TRUE(dump.out.contains(QStringLiteral("LOGIN: admin"))) << dump.out.toStdString();
    // Checks the administrator's password field against a fixed value as dump prints it.
    EXPECT_TRUE(dump.out.contains(QStringLiteral("PASSWORD: 766F726E65")));

    // A folder that holds a database already is refused and left alone.
    const QByteArray before = contents(QDir(db).filePath(QStringLiteral("bccuser.dbf")));
    // Exit code 1 means mkdb refused the folder, and the check below shows the existing table was
    // not rewritten.
    EXPECT_EQ(bmtool({QStringLiteral("mkdb"), db}).exitCode, 1);
    EXPECT_EQ(contents(QDir(db).filePath(QStringLiteral("bccuser.dbf"))), before);
}

TEST_F(ToolCommandsTest, SeedFillsReproduciblyFromTheSeed)
{
    const QStringList folders{m_temp.file(QStringLiteral("a")), m_temp.file(QStringLiteral("b")),
                              m_temp.file(QStringLiteral("c"))};
    // Folders a and b share seed 7 and must match, while folder c uses seed 8 and must differ.
    const QStringList seeds{QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("8")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(bmtool({QStringLiteral("mkdb"), folders[i]}).exitCode, 0);
        const ToolRun seed = bmtool({QStringLiteral("seed"), folders[i], QStringLiteral("--customers"),
                                     QStringLiteral("20"), QStringLiteral("--issues"), QStringLiteral("50"),
                                     QStringLiteral("--seed"), seeds[i]});
        ASSERT_EQ(seed.exitCode, 0) << seed.all().toStdString();
    }
    for (const char* name : {"bcccust.dbf", "bcccust.fpt", "bccissues.dbf", "bcciactions.dbf", "bcccat.dbf"}) {
        // The header's date of last change (bytes 1 to 3) may differ.
        const QByteArray a = contents(QDir(folders[0]).filePath(QLatin1String(name))).mid(4);
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(a, contents(QDir(folders[1]).filePath(QLatin1String(name))).mid(4)) << name;
    }
    // Only the customer table is required to differ between the two seeds.
    EXPECT_NE(contents(QDir(folders[0]).filePath(QStringLiteral("bcccust.dbf"))).mid(4),
              contents(QDir(folders[2]).filePath(QStringLiteral("bcccust.dbf"))).mid(4));
    for (const char* table : {"bcccust.dbf", "bcccust_ps.dbf", "bccissues.dbf", "bcciactions.dbf", "bccuser.dbf"})
        EXPECT_EQ(bmtool({QStringLiteral("check"), QDir(folders[0]).filePath(QLatin1String(table))}).exitCode, 0)
            << table;
    const ToolRun count = bmtool({QStringLiteral("dump"), QDir(folders[0]).filePath(QStringLiteral("bccissues.dbf")),
                                  QStringLiteral("--count")});
    // The count must equal the --issues value given to seed.
    EXPECT_EQ(count.out.trimmed(), QStringLiteral("50"));
}

TEST_F(ToolCommandsTest, SeedRefusesWrongArguments)
{
    const QString db = m_temp.file(QStringLiteral("db"));
    ASSERT_EQ(bmtool({QStringLiteral("mkdb"), db}).exitCode, 0);
    // Each of these is a usage error with exit code 2: no counts given, a non-numeric count, a
    // negative count, and --issues with no value.
    const QList<QStringList> wrong{
        {QStringLiteral("seed"), db},
        {QStringLiteral("seed"), db, QStringLiteral("--customers"), QStringLiteral("x"), QStringLiteral("--issues"),
         QStringLiteral("1")},
        {QStringLiteral("seed"), db, QStringLiteral("--customers"), QStringLiteral("-1"), QStringLiteral("--issues"),
         QStringLiteral("1")},
        {QStringLiteral("seed"), db, QStringLiteral("--customers"), QStringLiteral("1"), QStringLiteral("--issues")}};
    for (const QStringList& args : wrong)
        EXPECT_EQ(bmtool(args).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
    // Valid arguments naming a folder that was never created give exit code 1, not the usage code
    // 2.
    EXPECT_EQ(bmtool({QStringLiteral("seed"), m_temp.file(QStringLiteral("none")), QStringLiteral("--customers"),
                      QStringLiteral("1"), QStringLiteral("--issues"), QStringLiteral("0")})
                  .exitCode,
              1);
}

} // namespace
} // namespace bmtest
