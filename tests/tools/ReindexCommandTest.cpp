/*
 * Builds a 400-row table with a two-tag index, then overwrites one key byte in the NAME tag's
 * interior root so its keys no longer ascend. The first test tries each kind of save, both through
 * the table and through the d4 calls. Each save must fail with a message naming the tag, and the
 * table and index files must stay byte-for-byte the same. The other tests run bmtool. check must
 * report the tag, reindex must rebuild both tags so every name seeks again, and reindex must be
 * refused while another handle has the table open. A missing index must be rebuilt only for a
 * database folder's table.
 */
#include "TestSupport.h"
#include "xbase/Coding.h"
#include "xbase/Engine.h"
#include "xbase/Index.h"
#include "xbase/IndexC4.h"
#include "xbase/Table.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A failed open is recorded as a test failure naming the path but does not stop the test, so a
// later snapshot comparison fails instead.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// 400 rows whose NAME tag (the first, header at 0x600, keys of 40 bytes) has
// an interior root; one byte of that root is then changed, so that its
// entries no longer ascend.
class DamagedIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creation and indexing need an exclusive engine; it is switched back off below, so
        // openShared later opens shared handles as another user would.
        m_engine.settings().exclusive = true;
        xbase::TableDefinition def;
        def.fields = {{"ID", 'N', 0, 8}, {"NAME", 'C', 0, 40}};
        xbase::Table* t = nullptr;
        ASSERT_TRUE(m_engine.createTable(m_table.toStdString(), def, &t).isOk());
        for (int i = 1; i <= 400; ++i) {
            ASSERT_TRUE(t->appendStart().isOk());
            ASSERT_TRUE(t->blank().isOk());
            ASSERT_TRUE(t->field("ID")->assignLong(i).isOk());
            // 37 and 400 have no common factor, so i*37%400 gives each of 0..399 exactly once, in
            // scrambled order (i=1 gives 37, i=11 gives 7). Every "CUSTOMER NUMBER n" seek below
            // therefore has a row.
            ASSERT_TRUE(t->field("NAME")->assignText("customer number " + std::to_string(i * 37 % 400)).isOk());
            ASSERT_TRUE(t->append().isOk());
        }
        ASSERT_TRUE(xbase::Index::create(*t, {{"NAME", "UPPER(name)", ""}, {"ID", "id", ""}}).isOk());
        ASSERT_TRUE(m_engine.closeTable(t).isOk());
        m_engine.settings().exclusive = false;

        QFile cdx(m_index);
        ASSERT_TRUE(cdx.open(QIODevice::ReadWrite));
        QByteArray all = cdx.readAll();
        const auto* bytes = reinterpret_cast<const uint8_t*>(all.constData());
        // The tag header's first four bytes hold the root page's file offset, little-endian.
        const uint32_t root = xbase::coding::getU32LE(bytes + 0x600);
        // A set 2 bit in the node's first byte marks a leaf; only an interior root has entries
        // whose order the damage can break.
        ASSERT_FALSE(bytes[root] & 2) << "the root must be an interior node";
        ASSERT_TRUE(cdx.seek(root + 12)); // the first byte of the first entry's key
        // 0xFF sorts after every upper-case letter, so the first key now exceeds the keys that
        // follow it.
        ASSERT_EQ(cdx.write("\xFF", 1), 1);
    }

    // Returns null when the open fails, after recording the status text; callers assert on that
    // null.
    xbase::Table* openShared()
    {
        xbase::Table* t = nullptr;
        const xbase::Status s = m_engine.openTable(m_table.toStdString(), &t);
        EXPECT_TRUE(s.isOk()) << s.toString();
        return t;
    }

    // m_dir is declared first, so it exists before m_table and m_index take their paths from it.
    bmtest::TempFolder m_dir;
    QString m_table = m_dir.file(QStringLiteral("d.dbf"));
    QString m_index = m_dir.file(QStringLiteral("d.cdx"));
    xbase::Engine m_engine;
};

TEST_F(DamagedIndex, SavesFailNamingTheTagAndLeaveTheFilesAsTheyWere)
{
    // The snapshots are taken before any attempt, so the checks at the end prove that no refused
    // save wrote anything.
    const QByteArray table = bytesOf(m_table), index = bytesOf(m_index);
    const std::string damaged = m_index.toStdString() + ": tag NAME is damaged; re-index it with Database Maintenance";
    xbase::Table* t = openShared();
    ASSERT_NE(t, nullptr);

    ASSERT_TRUE(t->appendStart().isOk());
    ASSERT_TRUE(t->field("NAME")->assignText("late arrival").isOk());
    xbase::Status s = t->append();
    EXPECT_TRUE(s.isCorruption()) << s.toString();
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the expected text.
    EXPECT_EQ(s.message().rfind(damaged, 0), 0u) << s.message();
    // Drops the refused change before the next attempt, so each attempt meets the damage on its
    // own.
    ASSERT_TRUE(t->discardChanges().isOk());

    ASSERT_TRUE(t->go(5).isOk());
    ASSERT_TRUE(t->lock(5).isOk());
    ASSERT_TRUE(t->field("NAME")->assignText("renamed").isOk());
    // Changing NAME on an existing row changes its key, which again needs the damaged tag.
    s = t->flush();
    EXPECT_EQ(s.message().rfind(damaged, 0), 0u) << s.message();
    ASSERT_TRUE(t->discardChanges().isOk());

    // Through the operation layer, as the data store sees it.
    ASSERT_TRUE(t->go(7).isOk());
    ASSERT_TRUE(t->lock(7).isOk());
    ASSERT_TRUE(t->field("NAME")->assignText("renamed again").isOk());
    // This layer returns a negative code, and the reason is read from the engine's last error
    // rather than from a Status.
    EXPECT_LT(d4unlock(t), 0);
    EXPECT_EQ(m_engine.lastError().message().rfind(damaged, 0), 0u) << m_engine.lastError().message();
    ASSERT_TRUE(t->discardChanges().isOk());

    // A seek that meets the damage says so instead of "not found".
    ASSERT_EQ(d4tagSelect(t, d4tag(t, "NAME")), C4_SUCCESS);
    EXPECT_LT(d4seek(t, "CUSTOMER NUMBER 1"), 0);
    s = m_engine.closeTable(t);
    ASSERT_TRUE(s.isOk()) << s.toString();

    EXPECT_EQ(bytesOf(m_table), table);
    EXPECT_EQ(bytesOf(m_index), index);
}

TEST_F(DamagedIndex, ReindexRepairsWhatCheckFindsAndEveryRowIsFoundAgain)
{
    const bmtest::ToolRun before = bmtest::runBmtool({QStringLiteral("check"), m_table});
    EXPECT_EQ(before.exitCode, 1) << before.all().toStdString();
    EXPECT_TRUE(before.out.contains(QStringLiteral("tag NAME"))) << before.out.toStdString();

    const bmtest::ToolRun rebuilt = bmtest::runBmtool({QStringLiteral("reindex"), m_table});
    EXPECT_EQ(rebuilt.exitCode, 0) << rebuilt.all().toStdString();
    EXPECT_EQ(rebuilt.out, QStringLiteral("2 tags rebuilt from 400 records\n"));

    const bmtest::ToolRun after = bmtest::runBmtool({QStringLiteral("check"), m_table});
    EXPECT_EQ(after.exitCode, 0) << after.all().toStdString();
    EXPECT_EQ(after.out, QStringLiteral("2 tags agree with 400 records\n"));

    xbase::Table* t = openShared();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(d4tagSelect(t, d4tag(t, "NAME")), C4_SUCCESS);
    // Steps of 7 seek 0, 7, ... 399, that is 58 names, spread across the whole key range.
    for (int i = 0; i < 400; i += 7) {
        // Upper case, because the tag's key is UPPER(name).
        const std::string name = "CUSTOMER NUMBER " + std::to_string(i);
        ASSERT_EQ(d4seek(t, name.c_str()), C4_SUCCESS) << name;
    }
    ASSERT_TRUE(m_engine.closeTable(t).isOk());
}

TEST_F(DamagedIndex, ReindexNeedsTheTableToItselfAndKeepsTheOldIndexMeanwhile)
{
    const QByteArray index = bytesOf(m_index);
    xbase::Table* t = openShared();
    ASSERT_NE(t, nullptr);
    // The shared handle is still open, so the tool cannot have the table to itself.
    const bmtest::ToolRun refused = bmtest::runBmtool({QStringLiteral("reindex"), m_table});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("bmtool reindex: "))) << refused.err.toStdString();
    EXPECT_EQ(bytesOf(m_index), index);
    ASSERT_TRUE(m_engine.closeTable(t).isOk());

    // A missing argument is a usage error (2), while a table that does not exist is an ordinary
    // failure (1).
    EXPECT_EQ(bmtest::runBmtool({QStringLiteral("reindex")}).exitCode, 2);
    EXPECT_EQ(bmtest::runBmtool({QStringLiteral("reindex"), m_dir.file(QStringLiteral("none.dbf"))}).exitCode, 1);
}

// A table of a database folder whose index file is missing gets a new one
// with the tags of its template; any other table's tags went with the file,
// and the rebuild fails naming it.
TEST(ReindexCommand, AMissingIndexIsRebuiltForATableOfADatabaseOnly)
{
    bmtest::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("db"));
    ASSERT_EQ(bmtest::runBmtool({QStringLiteral("mkdb"), folder}).exitCode, 0);
    const QString users = folder + QStringLiteral("/bccuser.dbf");
    const QString index = folder + QStringLiteral("/bccuser.cdx");
    const bmtest::ToolRun before = bmtest::runBmtool({QStringLiteral("check"), users});
    ASSERT_EQ(before.exitCode, 0) << before.all().toStdString();
    ASSERT_TRUE(QFile::remove(index));

    const bmtest::ToolRun rebuilt = bmtest::runBmtool({QStringLiteral("reindex"), users});
    EXPECT_EQ(rebuilt.exitCode, 0) << rebuilt.all().toStdString();
    const bmtest::ToolRun after = bmtest::runBmtool({QStringLiteral("check"), users});
    EXPECT_EQ(after.exitCode, 0) << after.all().toStdString();
    // The same check output before the removal and after the rebuild shows that the template gave
    // back the same tags.
    EXPECT_EQ(after.out, before.out);

    const QString other = dir.file(QStringLiteral("other.dbf"));
    // Copied outside the database folder, together with its memo file but without an index, so no
    // template applies.
    ASSERT_TRUE(QFile::copy(users, other));
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/bccuser.fpt"), dir.file(QStringLiteral("other.fpt"))));
    const bmtest::ToolRun refused = bmtest::runBmtool({QStringLiteral("reindex"), other});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              QStringLiteral("bmtool reindex: Not found: ") + dir.file(QStringLiteral("other.cdx"))
                  + QStringLiteral(": the index file is missing; re-index the table with Database "
                                   "Maintenance\n"));
    // The refused rebuild leaves no index file behind.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("other.cdx"))));
}

} // namespace
