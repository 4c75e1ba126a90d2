#include "StoppedProcess.h"
#include "TestSupport.h"

#include "xbase/Journal.h"
#include "xbase/LockWait.h"
#include "xbase/Table.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

// One database folder, several login accounts of one group, each with the
// umask most systems give (022) unless a test says otherwise, as on a
// network share: bmtool processes run as those accounts make the database,
// save beside each other, die in the middle of a save and open what the
// dead one left.

namespace {

constexpr gid_t kShared = 47100; // the group of the database folder

struct Account {
    uid_t uid;
    bool member; // of kShared, besides a primary group of its own
};
const Account kAnna{47101, true};
const Account kBert{47102, true};
const Account kCora{47103, false}; // may read the files, as anyone may

// The first folder on the way to `path` (itself included) that other
// accounts cannot pass through, or "" when they reach it.
QString closedOnTheWay(const QString& path)
{
    for (QString at = QFileInfo(path).absoluteFilePath();; at = QFileInfo(at).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(at).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return at;
        if (at == QStringLiteral("/"))
            return QString();
    }
}

// What the other accounts run: bmtool and the files of the program folder
// it reads, copied to a temporary folder they can reach (the build folder
// may lie in a private one, as a checkout in a home folder or in mktemp -d
// does). Empty when no such place can be made.
QString reachableProgramFolder()
{
    static const QString folder = [] {
        static QTemporaryDir copy(QDir::tempPath() + QStringLiteral("/bm-accounts-XXXXXX"));
        if (!copy.isValid() || ::chmod(QFile::encodeName(copy.path()).constData(), 0755) != 0)
            return QString();
        const QDir from(bmtest::programDir());
        for (const QString& name : from.entryList(QDir::Files)) {
            if (name == QStringLiteral("brindlemark"))
                continue; // the program itself is not run here
            const QString to = QDir(copy.path()).filePath(name);
            if (!QFile::copy(from.filePath(name), to) || ::chmod(QFile::encodeName(to).constData(), 0755) != 0)
                return QString();
        }
        return closedOnTheWay(copy.path()).isEmpty() ? copy.path() : QString();
    }();
    return folder;
}

// Switches this process (a child made for it) to `who`'s account.
bool becomeAccount(const Account& who)
{
    const gid_t groups[] = {kShared};
    return ::setgroups(who.member ? 1 : 0, groups) == 0 && ::setgid(gid_t(who.uid)) == 0 && ::setuid(who.uid) == 0;
}

std::unique_ptr<QProcess> startAs(const Account& who, const QStringList& args, mode_t mask = 022)
{
    auto p = std::make_unique<QProcess>();
    const QString programs = reachableProgramFolder();
    p->setProgram(QDir(programs).filePath(QStringLiteral("bmtool")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BM_PROGRAM_DIR"), programs);
    p->setProcessEnvironment(env);
    p->setArguments(args);
    p->setChildProcessModifier([who, mask] {
        if (!becomeAccount(who))
            ::_exit(126);
        ::umask(mask);
    });
    p->start();
    EXPECT_TRUE(p->waitForStarted());
    return p;
}

bmtest::ToolRun runAs(const Account& who, const QStringList& args, mode_t mask = 022)
{
    auto p = startAs(who, args, mask);
    bmtest::ToolRun run;
    if (p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit)
        run.exitCode = p->exitCode();
    run.out = QString::fromLocal8Bit(p->readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p->readAllStandardError());
    return run;
}

QStringList seedArgs(const QString& folder, int seed, int customers, int issues)
{
    return {QStringLiteral("seed"),        folder,
            QStringLiteral("--customers"), QString::number(customers),
            QStringLiteral("--issues"),    QString::number(issues),
            QStringLiteral("--seed"),      QString::number(seed)};
}

// The bytes the tables of the folder hold together.
qint64 tablesBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& table : QDir(folder).entryInfoList({QStringLiteral("*.dbf")}, QDir::Files))
        bytes += table.size();
    return bytes;
}

// The table whose journal holds a call that nobody finished, if any.
QString tableLeftHalfSaved(const QString& folder)
{
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jnl")}, QDir::Files)) {
        QFile journal(QDir(folder).filePath(name));
        if (journal.open(QIODevice::ReadOnly) && journal.read(7) == "XBJRNL0")
            return QDir(folder).filePath(name.chopped(4));
    }
    return QString();
}

// Why bmtool cannot be run as the other accounts in a folder made in
// `temporary`, or "" when it can.
std::string whyNoAccounts(const QString& temporary)
{
    if (::geteuid() != 0)
        return "switching to other accounts needs the superuser";
    if (reachableProgramFolder().isEmpty())
        return "no folder that other accounts reach could be made for bmtool under " + QDir::tempPath().toStdString();
    const QString closed = closedOnTheWay(QFileInfo(temporary).path());
    if (!closed.isEmpty())
        return "other accounts cannot reach the temporary folder: " + closed.toStdString() + " is closed to them";
    return std::string();
}

class Accounts : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        const std::string why = whyNoAccounts(m_dir.path());
        if (!why.empty())
            GTEST_SKIP() << why;
        const QByteArray base = QFile::encodeName(m_dir.path());
        const QByteArray folder = QFile::encodeName(m_folder);
        ASSERT_EQ(::chmod(base.constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(m_folder));
        ASSERT_EQ(::chown(folder.constData(), 0, kShared), 0);
        ASSERT_EQ(::chmod(folder.constData(), GetParam()), 0);
    }

    void expectEveryTableCleanFor(const Account& who)
    {
        const QStringList tables = QDir(m_folder).entryList({QStringLiteral("*.dbf")});
        ASSERT_EQ(tables.size(), 10);
        for (const QString& name : tables) {
            const bmtest::ToolRun r = runAs(who, {QStringLiteral("check"), QDir(m_folder).filePath(name)});
            EXPECT_EQ(r.exitCode, 0) << name.toStdString() << ": " << r.all().toStdString();
        }
    }

    bmtest::TempFolder m_dir;
    QString m_folder = m_dir.file(QStringLiteral("db"));
};

TEST_P(Accounts, WritersOfOneGroupSaveBesideEachOtherAndPlayBackWhatADeadOneLeft)
{
    ASSERT_EQ(runAs(kAnna, {QStringLiteral("mkdb"), m_folder}).exitCode, 0);

    // Bert saves while Anna has the tables open and saves too.
    auto anna = startAs(kAnna, seedArgs(m_folder, 1, 200, 400));
    const bmtest::ToolRun bert = runAs(kBert, seedArgs(m_folder, 2, 50, 100));
    EXPECT_EQ(bert.exitCode, 0) << bert.all().toStdString();
    ASSERT_TRUE(anna->waitForFinished(120000));
    EXPECT_EQ(anna->exitCode(), 0) << anna->readAllStandardError().toStdString();

    // Anna dies in the middle of a save. She has more to save than she can
    // in the longest wait (alone, these rows take her some 0.6 s), so that
    // every kill finds her writing. The wait starts once her first row is in
    // the tables: how long she takes to start (a sanitized build takes
    // longer) is no part of it.
    std::mt19937 rng(20261211);
    QString table;
    for (int tries = 0; tries < 60 && table.isEmpty(); ++tries) {
        const qint64 before = tablesBytes(m_folder);
        auto dying = startAs(kAnna, seedArgs(m_folder, 10 + tries, 3000, 6000));
        QElapsedTimer starting;
        starting.start();
        while (tablesBytes(m_folder) == before && starting.elapsed() < 60000 && !dying->waitForFinished(5)) {}
        if (!dying->waitForFinished(int(rng() % 400))) {
            dying->kill();
            dying->waitForFinished(10000);
        }
        table = tableLeftHalfSaved(m_folder);
    }
    ASSERT_FALSE(table.isEmpty()) << "no kill landed in a save";
    struct stat journal {};
    ASSERT_EQ(::stat(QFile::encodeName(table + QStringLiteral(".jnl")).constData(), &journal), 0);
    EXPECT_EQ(journal.st_gid, kShared);
    EXPECT_TRUE(journal.st_mode & S_IWGRP);

    // Cora may read but not write: she is told, and reads nothing torn.
    for (const QStringList& args : {QStringList{QStringLiteral("dump"), table, QStringLiteral("--count")},
                                    QStringList{QStringLiteral("check"), table}}) {
        const bmtest::ToolRun cora = runAs(kCora, args);
        EXPECT_EQ(cora.exitCode, 1) << cora.all().toStdString();
        EXPECT_TRUE(cora.out.isEmpty()) << cora.out.toStdString();
        EXPECT_TRUE(cora.err.contains(table
                                      + QStringLiteral(".jnl: this journal holds a save to the table that was "
                                                       "left unfinished; account 47101, its owner, or another "
                                                       "account that may write the table must open the table "
                                                       "(with the program, bmtool check or bmtool dump) to put "
                                                       "it right")))
            << cora.err.toStdString();
    }
    EXPECT_EQ(tableLeftHalfSaved(m_folder), table);

    // As a crash under a stricter umask leaves it: others of the group may
    // read the journal but not write it. Bert may write the table, so he
    // plays it back all the same and, alone, makes a journal of his own.
    ASSERT_EQ(::chmod(QFile::encodeName(table + QStringLiteral(".jnl")).constData(), 0640), 0);

    // Bert's next save plays Anna's journal back first.
    const bmtest::ToolRun after = runAs(kBert, seedArgs(m_folder, 3, 20, 20));
    EXPECT_EQ(after.exitCode, 0) << after.all().toStdString();
    EXPECT_TRUE(tableLeftHalfSaved(m_folder).isEmpty());
    expectEveryTableCleanFor(kBert);
    EXPECT_EQ(runAs(kCora, {QStringLiteral("dump"), table, QStringLiteral("--count")}).exitCode, 0);

    // Everything the accounts made belongs to the folder's group, which
    // may write it.
    QDirIterator it(m_folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_gid, kShared) << path.toStdString();
        EXPECT_TRUE(st.st_mode & S_IWGRP) << path.toStdString();
        ++files;
    }
    EXPECT_GE(files, 28); // the table files, and journals that no last user removed
}

// A body for StoppedProcess: `who`'s program, which takes one lock byte of
// `table` as its account may and stops there, as a desk frozen in the
// middle of a save; going on, it keeps the lock `thenFor` longer and ends.
std::function<bool()> stoppedHolding(const Account& who, const QString& table, uint64_t offset,
                                     std::chrono::milliseconds thenFor = std::chrono::milliseconds(0))
{
    const std::function<bool()> holding = bmtest::holdingLock(table, offset, thenFor);
    return [who, holding] { return becomeAccount(who) && holding(); };
}

// The record number of the identifier row of `table` in the folder's
// identifier table, 0 when it has none.
uint32_t idRowOf(const Account& who, const QString& folder, const QString& table)
{
    const bmtest::ToolRun dump = runAs(who, {QStringLiteral("dump"), QDir(folder).filePath(QStringLiteral("bccid"))});
    uint32_t record = 0;
    for (const QString& line : dump.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("record ")))
            record = line.mid(7).toUInt();
        else if (line.trimmed() == QStringLiteral("TBLNAME: ") + table)
            return record;
    }
    return 0;
}

// Bert's program keeps the identifier row of the categories locked for
// longer than a row's ten quick tries, as a busy machine keeps a healthy
// writer from letting go: Anna's save waits it out and goes through.
TEST_P(Accounts, ASaveWaitsOutAColleagueWhoKeepsAnIdentifierRowAWhile)
{
    ASSERT_EQ(runAs(kAnna, {QStringLiteral("mkdb"), m_folder}).exitCode, 0);
    ASSERT_EQ(runAs(kAnna, seedArgs(m_folder, 5, 1, 1)).exitCode, 0);
    const uint32_t row = idRowOf(kAnna, m_folder, QStringLiteral("bcccat.dbf"));
    ASSERT_GT(row, 0u);
    const auto keptFor = std::chrono::milliseconds(1800);
    // Holding it; the clock starts when Anna does.
    bmtest::StoppedProcess bert(stoppedHolding(kBert, QDir(m_folder).filePath(QStringLiteral("bccid.dbf")),
                                               xbase::Table::recordLockOffset(row), keptFor),
                                std::chrono::minutes(2));
    ASSERT_TRUE(bert.stopped()) << "Bert's program could not take the lock";

    QElapsedTimer clock;
    clock.start();
    auto anna = startAs(kAnna, seedArgs(m_folder, 6, 20, 20));
    bert.wake();
    const bool ended = anna->waitForFinished(120000);
    const qint64 waited = clock.elapsed();
    const bool bertWentOn = bert.resume();
    const QString said = QString::fromLocal8Bit(anna->readAllStandardError());
    ASSERT_TRUE(ended);
    EXPECT_EQ(anna->exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    EXPECT_GE(waited, keptFor.count());
    EXPECT_TRUE(bertWentOn) << "Bert's program did not keep the row";
    const bmtest::ToolRun count = runAs(
        kBert, {QStringLiteral("dump"), QDir(m_folder).filePath(QStringLiteral("bcccust")), QStringLiteral("--count")});
    EXPECT_EQ(count.out.trimmed().toStdString(), "21") << count.all().toStdString();
}

// Rules that hold whatever the folder's mode: tried in one of them.
class AccountsInOneFolder : public Accounts {};

// Bert's program stopped while it held the identifier table's journal lock
// (a frozen desk): Anna's seed on her own account waits one lock budget for
// her first identifier, says once that it was refused, and stops, having
// written nothing, instead of waiting a budget for every entry after it.
TEST_P(AccountsInOneFolder, AColleagueStoppedHoldingTheIdentifiersEndsSeedAtItsFirstRefusedSave)
{
    ASSERT_EQ(runAs(kAnna, {QStringLiteral("mkdb"), m_folder}).exitCode, 0);
    const qint64 before = tablesBytes(m_folder);
    // One budget of a bmtool session, and half as long again that a loaded
    // machine may add; a seed that went on after the refusal would wait a
    // budget more for each entry.
    const auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(xbase::LockWait::kSessionBudget);
    bmtest::StoppedProcess bert(
        stoppedHolding(kBert, QDir(m_folder).filePath(QStringLiteral("bccid.dbf")), xbase::Journal::kLockOffset),
        budget * 2);
    ASSERT_TRUE(bert.stopped()) << "Bert's program could not take the lock";

    auto anna = startAs(kAnna, seedArgs(m_folder, 4, 20, 20));
    QElapsedTimer clock;
    clock.start();
    const bool ended = anna->waitForFinished(int(budget.count() * 3 / 2));
    const qint64 waited = clock.elapsed();
    if (!ended) {
        anna->kill();
        anna->waitForFinished();
    }
    (void)bert.resume();
    const QString said = QString::fromLocal8Bit(anna->readAllStandardError());
    ASSERT_TRUE(ended) << "still running after " << waited << " ms: " << said.toStdString();
    EXPECT_EQ(anna->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(anna->exitCode(), 1);
    EXPECT_GE(waited, budget.count() - 1000); // she started a moment before the clock
    EXPECT_EQ(said.count(QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!")), 1) << said.toStdString();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_TRUE(anna->readAllStandardOutput().startsWith("0 rows saved"));
    EXPECT_EQ(tablesBytes(m_folder), before);
}

std::string folderModeName(const ::testing::TestParamInfo<unsigned>& info)
{
    return info.param & S_ISGID ? "SetGroupIdFolder" : "GroupFolder";
}

// A share whose files all belong to one group, and a folder whose new
// entries take its group (set-group-ID).
INSTANTIATE_TEST_SUITE_P(SharedFolders, Accounts, ::testing::Values(0775u, 02775u), folderModeName);
// What does not depend on how the folder passes on its group: in the
// set-group-ID folder alone, where the files of every account take the
// folder's group.
INSTANTIATE_TEST_SUITE_P(SharedFolders, AccountsInOneFolder, ::testing::Values(02775u), folderModeName);

// An office's share: a folder of the accounts' group with the set-group-ID
// bit, open to that group alone. A new database made in it, in a folder of
// its own or several levels down, belongs to the group that reads and
// writes it whatever the umask of the account that made it: another account
// of the group saves there at once.
class NewDatabaseInAShare : public ::testing::TestWithParam<mode_t> {
protected:
    void SetUp() override
    {
        const std::string why = whyNoAccounts(m_dir.path());
        if (!why.empty())
            GTEST_SKIP() << why;
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(m_share));
        const QByteArray share = QFile::encodeName(m_share);
        ASSERT_EQ(::chown(share.constData(), 0, kShared), 0);
        ASSERT_EQ(::chmod(share.constData(), 02770), 0);
    }

    bmtest::TempFolder m_dir;
    QString m_share = m_dir.file(QStringLiteral("share"));
};

TEST_P(NewDatabaseInAShare, BelongsToTheSharesGroupThatWritesItWhateverTheUmask)
{
    const mode_t mask = GetParam();
    const std::string shared = bmtest::accessText(02770, kShared);
    for (const QString& name : {QStringLiteral("shop"), QStringLiteral("a/b/shop")}) {
        SCOPED_TRACE(name.toStdString());
        const QString db = QDir(m_share).filePath(name);
        const bmtest::ToolRun made = runAs(kAnna, {QStringLiteral("mkdb"), db}, mask);
        ASSERT_EQ(made.exitCode, 0) << made.all().toStdString();
        for (QString folder = db; folder != m_share; folder = QFileInfo(folder).path())
            EXPECT_EQ(bmtest::fileAccess(folder), shared) << folder.toStdString();

        const bmtest::ToolRun seeded = runAs(kBert, seedArgs(db, 7, 20, 30), mask);
        EXPECT_EQ(seeded.exitCode, 0) << seeded.all().toStdString();
        const bmtest::ToolRun customers = runAs(
            kBert,
            {QStringLiteral("dump"), QDir(db).filePath(QStringLiteral("bcccust.dbf")), QStringLiteral("--count")});
        EXPECT_EQ(customers.out.toStdString(), "20\n") << customers.all().toStdString();

        // The table files and the journals the saves made.
        int files = 0;
        for (const QFileInfo& file : QDir(db).entryInfoList(QDir::Files | QDir::Hidden)) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(file.filePath()).constData(), &st), 0);
            EXPECT_EQ(st.st_gid, kShared) << file.filePath().toStdString();
            EXPECT_EQ(st.st_mode & 0660, 0660u) << file.filePath().toStdString();
            ++files;
        }
        EXPECT_GE(files, 28);
    }
}

INSTANTIATE_TEST_SUITE_P(Umasks, NewDatabaseInAShare, ::testing::Values(mode_t(022), mode_t(077)),
                         [](const ::testing::TestParamInfo<mode_t>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Umask%04o", unsigned(info.param));
                             return std::string(name);
                         });

} // namespace
