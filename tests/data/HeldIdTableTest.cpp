#include "DataFixture.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace bmtest {
namespace {

// Identifiers handed out while the id table is held open (KeepIdTableOpen):
// the held table goes to the row it found for a table name before, so the
// row must still be the one that names the table, whatever other handles
// and processes did to the rows meanwhile.
class HeldIdTableTest : public DataTest {
protected:
    // A handle of the id table of its own, as another user has one.
    DATA4* otherIds()
    {
        DATA4* ids = d4open(m_db.CBEngine(), m_db.LastIDTable().toLocal8Bit().constData());
        EXPECT_NE(ids, nullptr);
        return ids;
    }

    // Finds the row of `name` in record order.
    static long rowOf(DATA4* ids, const char* name)
    {
        for (int rc = d4top(ids); rc == 0; rc = d4skip(ids, 1))
            if (QString::fromLatin1(f4ptr(d4field(ids, "tblname")), f4len_v(d4field(ids, "tblname"))).trimmed()
                == QLatin1String(name))
                return d4recNo(ids);
        return 0;
    }

    // Changes row `recno` to name `name` with `lastid`, under its lock.
    static void rewrite(DATA4* ids, long recno, const char* name, long lastid)
    {
        ASSERT_EQ(d4go(ids, recno), 0);
        ASSERT_EQ(d4lock(ids, recno), 0);
        const std::string padded = std::string(name) + std::string(40 - std::strlen(name), ' ');
        ASSERT_EQ(f4assignNVB(d4field(ids, "tblname"), padded.data(), int(padded.size())), 0);
        ASSERT_EQ(f4assignLong(d4field(ids, "lastid"), lastid), 0);
        ASSERT_EQ(d4unlock(ids), 0);
    }

    // Appends a row naming `name` with `lastid`.
    static void appendRow(DATA4* ids, const char* name, long lastid)
    {
        ASSERT_EQ(d4appendStartVB(ids, 0), 0);
        ASSERT_EQ(d4blank(ids), 0);
        ASSERT_EQ(f4assignNVB(d4field(ids, "tblname"), name, int(std::strlen(name))), 0);
        ASSERT_EQ(f4assignLong(d4field(ids, "lastid"), lastid), 0);
        ASSERT_EQ(d4append(ids), 0);
    }
};

TEST_F(HeldIdTableTest, ARowThatNoLongerNamesItsTableIsNotUsedForIt)
{
    m_db.KeepIdTableOpen(true);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 1000);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bccissues.dbf")), 1000);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 1001);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bccissues.dbf")), 1001);

    // Another user swaps the two rows' places: each name now lives in the
    // other's record, with its own count.
    DATA4* ids = otherIds();
    ASSERT_NE(ids, nullptr);
    const long cust = rowOf(ids, "bcccust.dbf");
    const long issues = rowOf(ids, "bccissues.dbf");
    ASSERT_TRUE(cust > 0 && issues > 0 && cust != issues);
    rewrite(ids, cust, "bccissues.dbf", 7000);
    rewrite(ids, issues, "bcccust.dbf", 5000);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 5000);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bccissues.dbf")), 7000);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 5001);

    // The row goes to another name and a new row at the end takes over the
    // table: its count is the one that goes on.
    rewrite(ids, issues, "bccold.dbf", 100);
    appendRow(ids, "bcccust.dbf", 9000);
    ASSERT_EQ(d4close(ids), 0);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 9000);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 9001);

    // The row is deleted, still naming the table, and a new one takes over.
    ids = otherIds();
    ASSERT_NE(ids, nullptr);
    const long taken = rowOf(ids, "bcccust.dbf");
    ASSERT_GT(taken, issues);
    ASSERT_EQ(d4go(ids, taken), 0);
    ASSERT_EQ(d4lock(ids, taken), 0);
    ASSERT_EQ(d4delete(ids), 0);
    ASSERT_EQ(d4unlock(ids), 0);
    appendRow(ids, "bcccust.dbf", 12000);
    ASSERT_EQ(d4close(ids), 0);
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 12000);
    m_db.KeepIdTableOpen(false);
    EXPECT_EQ(lastId(QStringLiteral("bcccust.dbf")), 12001);
    EXPECT_EQ(lastId(QStringLiteral("bccold.dbf")), 100);
    EXPECT_EQ(lastId(QStringLiteral("bccissues.dbf")), 7001);
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Each child holds the id table and takes identifiers of three tables in
// turn; it writes them to a file of its own and exits with 0 when every one
// came.
pid_t startTaker(const QString& folder, const QString& out, int rounds)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    clsDB& db = clsDB::instance();
    if (!db.startSession(folder, 1000, QStringLiteral("admin")))
        _exit(100);
    db.KeepIdTableOpen(true);
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly))
        _exit(101);
    int failed = 0;
    for (int i = 0; i < rounds; ++i) {
        for (const char* table : {"bcccust.dbf", "bccissues.dbf", "bcciactions.dbf"}) {
            const qint32 id = db.GetNextID(QLatin1String(table));
            failed += id < 1000 ? 1 : 0;
            file.write(QByteArray(table) + ' ' + QByteArray::number(id) + '\n');
        }
    }
    file.close();
    db.endSession();
    _exit(failed > 99 ? 99 : failed);
}

TEST_F(HeldIdTableTest, ProcessesHoldingTheIdTableNeverHandOutAnIdentifierTwice)
{
    constexpr int kTakers = 6;
    constexpr int kRounds = 300;
    const QString folder = m_folder.path();
    // One table's row exists before the takers start, the others are made
    // by whichever taker comes first.
    EXPECT_EQ(m_db.GetNextID(QStringLiteral("bcccust.dbf")), 1000);
    m_db.endSession();
    std::vector<pid_t> pids;
    for (int i = 0; i < kTakers; ++i)
        pids.push_back(startTaker(folder, m_folder.file(QStringLiteral("taken%1.txt").arg(i)), kRounds));
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "identifiers a taker did not get";
    }
    QHash<QString, QSet<int>> taken;
    int count = 0;
    for (int i = 0; i < kTakers; ++i) {
        QFile file(m_folder.file(QStringLiteral("taken%1.txt").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> parts = line.split(' ');
            ASSERT_EQ(parts.size(), 2);
            const QString table = QString::fromLatin1(parts[0]);
            EXPECT_FALSE(taken[table].contains(parts[1].toInt())) << line.toStdString();
            taken[table].insert(parts[1].toInt());
            ++count;
        }
    }
    EXPECT_EQ(count, kTakers * kRounds * 3);
    ASSERT_TRUE(m_db.startSession(folder, 1000, QStringLiteral("admin")));
    EXPECT_EQ(lastId(QStringLiteral("bcccust.dbf")), 1001 + kTakers * kRounds);
    EXPECT_EQ(lastId(QStringLiteral("bccissues.dbf")), 1000 + kTakers * kRounds);
    EXPECT_EQ(lastId(QStringLiteral("bcciactions.dbf")), 1000 + kTakers * kRounds);
    for (const char* table : {"bccissues.dbf", "bcciactions.dbf"}) {
        const QSet<int>& ids = taken[QLatin1String(table)];
        EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), 1000) << table;
        EXPECT_EQ(*std::max_element(ids.begin(), ids.end()), 999 + kTakers * kRounds) << table;
    }
}

} // namespace
} // namespace bmtest
