/*
 * Tests that ReindexTableFiles rebuilds a table's index from its template and keeps the old index
 * beside it, under the index path followed by the decimal digits of the tick it is given. Each
 * failure is checked to leave the index and the folder listing as they were: another holder of the
 * table, a backup name already taken, or a template that cannot be copied. The fixture builds on
 * DataTest's m_db and m_folder. It skips every test when the bmtool helper is absent, and judges
 * each result from a separate process through bmtool check. Most tests end by asserting that no
 * message was shown and that the engine's access mode is 0 again.
 */
#include "DataFixture.h"

#include "data/CategoryTypes.h"
#include "data/DataFileReindex.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace bmtest {
namespace {

// Hashes the whole file so a test can tell whether any byte changed; a file that cannot be opened
// gives an empty array, which never equals a real 32-byte SHA-256 hash.
QByteArray checksum(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

class ReindexTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // check runs the bmtool helper from the templates folder, so without it no test could
        // verify a rebuilt index; the suite skips rather than fails.
        if (!QFile::exists(QDir(templatesDir()).filePath(QStringLiteral("bmtool"))))
            GTEST_SKIP() << "bmtool is not built";
    }

    // DataFilePaths is indexed by the integer value of the table enum, so its order must follow
    // Schema::Table.
    clsDBFile files(Schema::Table table) const { return m_db.DataFilePaths().at(static_cast<int>(table)); }

    // The tick names the backup: for tick 51 the old index is kept as TableIndex + "51", which the
    // permission test checks.
    bool reindex(Schema::Table table, quint64 tick)
    {
        const clsDBFile f = files(table);
        return ReindexTableFiles(m_db.CBEngine(), f.Table, f, tick);
    }

    // Another process reads the table shared and finds every tag in step.
    static ToolRun check(const QString& table) { return runBmtool({QStringLiteral("check"), table}); }

    // Only regular files, sorted by name, so two listings compare equal whatever order the
    // directory returns them in, and any leftover temporary file shows up as an extra entry.
    QStringList folderFiles() const { return QDir(m_folder.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(ReindexTest, EveryTableIsRebuiltFromItsTemplateAndKeepsItsOldIndexBeside)
{
    // Each table gets its own tick, 4000 plus its enum value, so no two iterations aim at the same
    // backup name.
    for (Schema::Table table : Schema::allTables()) {
        const clsDBFile f = files(table);
        const QByteArray old = checksum(f.TableIndex);
        const QStringList before = folderFiles();
        ASSERT_TRUE(reindex(table, 4000 + int(table))) << f.Table.toStdString();
        const QString backup = f.TableIndex + QString::number(4000 + int(table));
        // The backup must hold the old index byte for byte.
        EXPECT_EQ(checksum(backup), old);
        // The folder must gain exactly one file, the backup; anything else left behind fails the
        // comparison.
        QStringList expected = before;
        expected.append(QFileInfo(backup).fileName());
        expected.sort();
        EXPECT_EQ(folderFiles(), expected);
        const ToolRun run = check(f.Table);
        EXPECT_EQ(run.exitCode, 0) << run.all().toStdString();
    }
    // Checked once after all tables, so no rebuild may leave the engine in another access mode for
    // later opens.
    EXPECT_EQ(code4accessMode(m_db.CBEngine(), 0), 0);
    EXPECT_TRUE(shownTexts().isEmpty());
}

// The other accounts of the folder's group go on writing a table whose
// index was rebuilt: the new index, like the old one kept beside it, has
// the table's group and permission bits, whatever the umask.
TEST_F(ReindexTest, TheRebuiltIndexHasTheTablesGroupAndPermissions)
{
    // With umask 022 a new file would lose the group write bit, so 0664 on the result can only
    // come from the table's own mode.
    const mode_t umaskBefore = ::umask(022);
    const unsigned group = handableGroup();
    const clsDBFile f = files(Schema::Table::Cust);
    // Table and old index both get the chosen group and 0664; the rebuilt index must take these
    // over, and the kept backup must keep them.
    for (const QString& path : {f.Table, f.TableIndex}) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    }
    ASSERT_TRUE(reindex(Schema::Table::Cust, 51));
    for (const QString& path : {f.TableIndex, f.TableIndex + QStringLiteral("51")})
        EXPECT_EQ(fileAccess(path), accessText(0664, group)) << path.toStdString();
    ::umask(umaskBefore);
}

// An older copy of the index put back after rows were added: the tags lack
// the new rows until the re-index.
TEST_F(ReindexTest, ReindexRepairsAnIndexOutOfStepWithItsTable)
{
    const clsDBFile f = files(Schema::Table::Cat);
    // The copy taken before any rows are added is the index that later falls out of step.
    const QString stale = m_folder.file(QStringLiteral("stale.cdx"));
    ASSERT_TRUE(QFile::copy(f.TableIndex, stale));
    QList<int> ids;
    DATA4* cats = m_db.OpenTable(f.Table);
    ASSERT_NE(cats, nullptr);
    for (const char* text : {"Hardware", "Software", "Consulting"})
        ids.append(m_db.AddCategory(QLatin1String(text), CatType::ProductService, cats));
    d4close(cats);
    ASSERT_TRUE(QFile::remove(f.TableIndex));
    // Putting the old copy back over the updated index leaves tags that lack the three new rows.
    ASSERT_TRUE(QFile::rename(stale, f.TableIndex));
    // Exit code 1 is how check reports tags out of step with the table; it must be seen before the
    // re-index.
    EXPECT_EQ(check(f.Table).exitCode, 1);

    ASSERT_TRUE(reindex(Schema::Table::Cat, 77));
    const ToolRun run = check(f.Table);
    EXPECT_EQ(run.exitCode, 0) << run.all().toStdString();
    const QStringList texts{QStringLiteral("Hardware"), QStringLiteral("Software"), QStringLiteral("Consulting")};
    cats = m_db.OpenTable(f.Table);
    ASSERT_NE(cats, nullptr);
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(m_db.GetCategoryDesc(ids[i], cats), texts[i]);                         // tag rowid
        EXPECT_EQ(m_db.CategoryExists(texts[i], CatType::ProductService, cats), ids[i]); // tag desc
    }
    ASSERT_EQ(d4tagSelect(cats, d4tag(cats, "type")), 0);
    int ofType = 0;
    // d4seekDouble returns 0 on the first key equal to the type and d4seekNextDouble keeps
    // returning 0 while the next key still matches, so the loop counts rows of that type.
    for (int rc = d4seekDouble(cats, CatType::ProductService); rc == 0;
         rc = d4seekNextDouble(cats, CatType::ProductService))
        ++ofType;
    // Three relies on the fixture's category table holding no other product or service rows before
    // the three added here.
    EXPECT_EQ(ofType, 3);
    d4close(cats);
    EXPECT_TRUE(shownTexts().isEmpty());
}

// A table whose index file is gone keeps its rows: a save is refused naming
// the file and writes nothing. With nothing to keep beside, the re-index
// puts the template in place and fills it; a re-index that fails leaves the
// file missing rather than an empty index that finds none of the rows.
TEST_F(ReindexTest, AMissingIndexIsRebuiltAndTheTableTakesSavesAgain)
{
    const clsDBFile f = files(Schema::Table::Cat);
    DATA4* cats = m_db.OpenTable(f.Table);
    ASSERT_NE(cats, nullptr);
    const int hardware = m_db.AddCategory(QStringLiteral("Hardware"), CatType::ProductService, cats);
    d4close(cats);
    ASSERT_TRUE(QFile::remove(f.TableIndex));
    const QByteArray rows = checksum(f.Table);

    cats = m_db.OpenTable(f.Table); // reading stays possible
    ASSERT_NE(cats, nullptr);
    // -1 is the refused add; the table was still opened, as the comment above notes.
    EXPECT_EQ(m_db.AddCategory(QStringLiteral("Software"), CatType::ProductService, cats), -1);
    d4close(cats);
    EXPECT_EQ(checksum(f.Table), rows);
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().last().contains(f.TableIndex + QStringLiteral(": the index file is missing")))
        << shownTexts().last().toStdString();

    // With the table held elsewhere the re-index must fail before putting the template in place,
    // so the listing stays the same.
    QStringList before = folderFiles();
    {
        LockHolder other(f.Table, 0);
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(reindex(Schema::Table::Cat, 6060));
    }
    EXPECT_EQ(folderFiles(), before);

    // The refused save showed a message, and possibly the failed re-index too; clearing them lets
    // the last check cover only the successful re-index and the saves after it.
    m_prompts.clear();
    ASSERT_TRUE(reindex(Schema::Table::Cat, 6061));
    // With no old index there is nothing to keep beside: the folder gains only the index file
    // itself, and no backup named with tick 6061.
    before.append(QFileInfo(f.TableIndex).fileName());
    before.sort();
    EXPECT_EQ(folderFiles(), before);
    const ToolRun run = check(f.Table);
    EXPECT_EQ(run.exitCode, 0) << run.all().toStdString();
    cats = m_db.OpenTable(f.Table);
    ASSERT_NE(cats, nullptr);
    EXPECT_EQ(m_db.CategoryExists(QStringLiteral("Hardware"), CatType::ProductService, cats), hardware);
    const int software = m_db.AddCategory(QStringLiteral("Software"), CatType::ProductService, cats);
    // The new row's identifier must come after the existing one, and the rebuilt tags must find
    // it.
    EXPECT_GT(software, hardware);
    EXPECT_EQ(m_db.CategoryExists(QStringLiteral("Software"), CatType::ProductService, cats), software);
    d4close(cats);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ReindexTest, AnIndexThatCannotBeReadIsReplacedFromTheTemplate)
{
    const clsDBFile f = files(Schema::Table::User);
    {
        QFile index(f.TableIndex);
        ASSERT_TRUE(index.open(QIODevice::ReadWrite));
        index.seek(0);
        // Overwrites the first 512 bytes with one repeated byte so check can no longer read the
        // index.
        index.write(QByteArray(512, '\xA5'));
    }
    EXPECT_NE(check(f.Table).exitCode, 0);
    ASSERT_TRUE(reindex(Schema::Table::User, 31));
    const ToolRun run = check(f.Table);
    EXPECT_EQ(run.exitCode, 0) << run.all().toStdString();
    // The administrator is found as 1000 through the rebuilt login tag.
    EXPECT_EQ(m_db.GetLoginID(QStringLiteral("admin")), 1000); // found through tag login
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(ReindexTest, ABackupNameThatExistsIsNeverReplaced)
{
    const clsDBFile f = files(Schema::Table::Cust);
    // A file named as the backup of tick 4242 would be, made before the re-index.
    const QString taken = f.TableIndex + QStringLiteral("4242");
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier backup");
    }
    const QByteArray index = checksum(f.TableIndex);
    const QByteArray backup = checksum(taken);
    const QStringList before = folderFiles();
    // The re-index must stop before touching anything: index, earlier backup and listing keep
    // their contents.
    EXPECT_FALSE(reindex(Schema::Table::Cust, 4242));
    EXPECT_EQ(checksum(f.TableIndex), index);
    EXPECT_EQ(checksum(taken), backup);
    EXPECT_EQ(folderFiles(), before);
    // Exactly one error box, naming the rename step that found the name taken.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Error"));
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Error #  58 was generated by Brindlemark\rFile already exists\rclsSystem_FileRename"));
    EXPECT_EQ(code4accessMode(m_db.CBEngine(), 0), 0);
    EXPECT_EQ(check(f.Table).exitCode, 0);
}

TEST_F(ReindexTest, ATemplateThatCannotBeCopiedPutsTheOldIndexBack)
{
    clsDBFile f = files(Schema::Table::User);
    // f is a local copy, so pointing its template at an absent file affects only this call and not
    // the fixture's paths.
    f.TableIndexSource = m_folder.file(QStringLiteral("missing.cd_"));
    const QByteArray index = checksum(f.TableIndex);
    const QStringList before = folderFiles();
    EXPECT_FALSE(ReindexTableFiles(m_db.CBEngine(), f.Table, f, 99));
    // The old index is back under its own name with its old contents, and no backup is left in the
    // folder.
    EXPECT_EQ(checksum(f.TableIndex), index);
    EXPECT_EQ(folderFiles(), before);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Error #  53 was generated by Brindlemark\rFile not found\rclsSystem_FileCopyFn"));
    EXPECT_EQ(code4accessMode(m_db.CBEngine(), 0), 0);
}

TEST_F(ReindexTest, ATableHeldOpenElsewhereIsLeftWithItsOldIndex)
{
    // The Issues table is held by another holder for the whole re-index attempt.
    const clsDBFile f = files(Schema::Table::Issues);
    const QByteArray index = checksum(f.TableIndex);
    const QStringList before = folderFiles();
    {
        LockHolder other(f.Table, 0);
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(reindex(Schema::Table::Issues, 5150));
        EXPECT_EQ(checksum(f.TableIndex), index);
        EXPECT_EQ(folderFiles(), before);
    }
    // A table held elsewhere gives a false result without any message box.
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(code4accessMode(m_db.CBEngine(), 0), 0);
    // The engine's error code must also be 0 again, so the next call through m_db does not start
    // from a failure.
    EXPECT_EQ(code4errorCode(m_db.CBEngine(), 0), 0);
    EXPECT_EQ(check(f.Table).exitCode, 0);
}

} // namespace
} // namespace bmtest
