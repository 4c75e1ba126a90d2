#include "StoppedProcess.h"
#include "TestSupport.h"

#include "xbase/Journal.h"
#include "xbase/LockWait.h"
#include "xbase/Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// What the table files of a folder whose names begin with `prefix` hold,
// by name.
QMap<QString, QByteArray> tableFiles(const QString& folder, const QString& prefix)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList({QStringLiteral("*.dbf"), QStringLiteral("*.cdx"), QStringLiteral("*.fpt")})) {
        if (!info.fileName().startsWith(prefix))
            continue;
        QFile f(info.filePath());
        files.insert(info.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
    }
    return files;
}

// A colleague's program stopped while it holds a lock that the category
// lists need: the identifier table's journal lock, which refuses every
// identifier, or the append lock of the categories; or stopped inside a
// save of the identifier table, which cannot be opened while the save is
// under way. seed stops at the first refused save, after one wait of the
// session's lock budget, says once what refused it (the table and the
// reason when an append or an open failed) and fails, having written
// nothing to the table refused.
struct StoppedColleague {
    const char* name;
    const char* table;
    uint64_t offset; // of the lock held; none when inside a save
    QString said;
    QString unchanged; // the files whose names begin with it
};

void PrintTo(const StoppedColleague& c, std::ostream* os) { *os << c.name; }

class SeedBesideAStoppedColleague : public ::testing::TestWithParam<StoppedColleague> {};

TEST_P(SeedBesideAStoppedColleague, StopsAtTheFirstRefusedSave)
{
    const StoppedColleague& c = GetParam();
    bmtest::TempFolder temp;
    const QString folder = temp.file(QStringLiteral("db"));
    ASSERT_EQ(bmtest::runBmtool({QStringLiteral("mkdb"), folder}).exitCode, 0);
    const QString table = QDir(folder).filePath(QLatin1String(c.table));
    const auto before = tableFiles(folder, c.unchanged);
    // The budget of a session of bmtool, and half as long again that a
    // loaded machine may add; a seed that goes on after a refusal
    // waits a second budget.
    const milliseconds budget = duration_cast<milliseconds>(xbase::LockWait::kSessionBudget);
    // Inside a save: a row of the identifier table changed and flushed.
    const auto insideASave = [](xbase::Table& t) {
        return t.go(1).isOk() && t.lock(1).isOk() && t.field("lastid")->assignLong(5000).isOk() && t.flush().isOk();
    };
    bmtest::StoppedProcess holder(
        c.offset ? bmtest::holdingLock(table, c.offset) : bmtest::stoppedInsideASave(table, insideASave), budget * 2);
    ASSERT_TRUE(holder.stopped());

    QProcess seed;
    seed.setProgram(QDir(bmtest::programDir()).filePath(QStringLiteral("bmtool")));
    seed.setArguments({QStringLiteral("seed"), folder, QStringLiteral("--customers"), QStringLiteral("20"),
                       QStringLiteral("--issues"), QStringLiteral("20")});
    QElapsedTimer clock;
    clock.start();
    seed.start();
    ASSERT_TRUE(seed.waitForStarted());
    const bool ended = seed.waitForFinished(int(budget.count() * 3 / 2));
    const qint64 waited = clock.elapsed();
    if (!ended) {
        seed.kill();
        seed.waitForFinished();
    }
    const QString said = QString::fromLocal8Bit(seed.readAllStandardError());
    ASSERT_TRUE(ended) << "still running after " << waited << " ms: " << said.toStdString();
    EXPECT_EQ(seed.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(seed.exitCode(), 1);
    EXPECT_GE(waited, budget.count());
    const QString told = c.said.contains(QLatin1String("%1")) ? c.said.arg(table) : c.said;
    EXPECT_EQ(said.count(told), 1) << said.toStdString();
    EXPECT_EQ(said.count(QLatin1Char('\n')), told.count(QLatin1Char('\n')) + 1) << said.toStdString();
    EXPECT_TRUE(seed.readAllStandardOutput().startsWith("0 rows saved"));
    EXPECT_EQ(tableFiles(folder, c.unchanged), before);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, SeedBesideAStoppedColleague,
    ::testing::Values(
        StoppedColleague{"IdentifiersJournalLock", "bccid.dbf", xbase::Journal::kLockOffset,
                         QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!"), QString()},
        StoppedColleague{"CategoriesAppendLock", "bcccat.dbf", xbase::Table::kHeaderLockOffset,
                         QStringLiteral("bmtool seed: a category list item could not be appended to %1: Locked: "),
                         QStringLiteral("bcccat.")},
        StoppedColleague{"InsideASaveOfTheIdentifiers", "bccid.dbf", 0,
                         QStringLiteral("Unable to open: %1\r\n\r\nThe file is locked by another program."),
                         QString()}),
    [](const ::testing::TestParamInfo<StoppedColleague>& info) { return std::string(info.param.name); });

// A row that cannot be saved ends seed, and what the save met is said once:
// here the users' table is gone.
TEST(SeedCommandTest, ARowThatCannotBeSavedIsSaidOnce)
{
    bmtest::TempFolder temp;
    const QString folder = temp.file(QStringLiteral("db"));
    ASSERT_EQ(bmtest::runBmtool({QStringLiteral("mkdb"), folder}).exitCode, 0);
    const QString users = QDir(folder).filePath(QStringLiteral("bccuser.dbf"));
    ASSERT_TRUE(QFile::remove(users));
    const bmtest::ToolRun seed = bmtest::runBmtool({QStringLiteral("seed"), folder, QStringLiteral("--customers"),
                                                    QStringLiteral("5"), QStringLiteral("--issues"),
                                                    QStringLiteral("5")});
    EXPECT_EQ(seed.exitCode, 1);
    const QString told = QStringLiteral("Unable to open: ") + users + QStringLiteral("\r\n\r\nThe file is missing.");
    EXPECT_EQ(seed.err.count(told), 1) << seed.err.toStdString();
    EXPECT_EQ(seed.err.count(QLatin1Char('\n')), told.count(QLatin1Char('\n')) + 1) << seed.err.toStdString();
}

} // namespace
