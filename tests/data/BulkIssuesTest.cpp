#include "DataFixture.h"

#include "common/Progress.h"
#include "data/BulkIssues.h"
#include "data/Schema.h"
#include "xbase/Journal.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace bmtest {
namespace {

// Records the percentages and answers "stop" at the report given.
class RecordingProgress final : public Progress {
public:
    explicit RecordingProgress(int stopAt = 0) : m_stopAt(stopAt) {}
    bool report(int percent) override
    {
        percents.append(percent);
        return percents.size() != m_stopAt;
    }
    void setMessage(const QString&) override {}
    QList<int> percents;

private:
    int m_stopAt;
};

// Files of this process may not grow past `bytes` for the scope: a write
// beyond fails as on a full disk (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_before.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

struct IssueRow {
    long custid;
    long psid;
    long status;
    QString shortdesc;
    QString desc;
};

class BulkIssuesTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        BulkIssues::setLastForTests(470000);
    }
    void TearDown() override
    {
        BulkIssues::setLastForTests(std::nullopt);
        DataTest::TearDown();
    }

    // The issue with that identifier found through tag rowid; nullopt when none.
    std::optional<IssueRow> issue(DATA4* t, long rowid)
    {
        if (d4seekDouble(t, double(rowid)) != 0)
            return std::nullopt;
        const auto text = [t](const char* name) {
            FIELD4* f = d4field(t, name);
            return QString::fromLatin1(f4ptr(f), f4len_v(f)).trimmed();
        };
        FIELD4* desc = d4field(t, "desc");
        return IssueRow{f4long(d4field(t, "custid")), f4long(d4field(t, "psid")), f4long(d4field(t, "status")),
                        text("shortdesc"), QString::fromLatin1(f4memoPtr(desc), f4memoLenVB(desc))};
    }

    DATA4* openIssues()
    {
        DATA4* t = m_db.OpenTable(m_db.IssuesTable());
        if (t)
            d4tagSelect(t, d4tag(t, "rowid"));
        return t;
    }

    qint32 issueCount() { return m_db.GetRecCount(m_db.IssuesTable(), QStringLiteral("rowid")); }

    // Another process reads the table shared and finds every tag in step.
    void expectCheckedByAnotherProcess()
    {
        if (!QFile::exists(QDir(templatesDir()).filePath(QStringLiteral("bmtool"))))
            return;
        const ToolRun run = runBmtool({QStringLiteral("check"), m_db.IssuesTable()});
        EXPECT_EQ(run.exitCode, 0) << run.all().toStdString();
    }

    // The size of the issues data file with `rows` records.
    qint64 dataFileSizeFor(qint64 rows)
    {
        QFile dbf(m_db.IssuesTable());
        if (!dbf.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray header = dbf.read(12);
        const auto word = [&header](int at) {
            return qint64(quint8(header[at])) | qint64(quint8(header[at + 1])) << 8;
        };
        return header.size() == 12 ? word(8) + rows * word(10) : -1;
    }

    void expectEngineSharedWithLocks()
    {
        EXPECT_EQ(code4accessMode(m_db.CBEngine(), 0), 0);
        EXPECT_EQ(code4lockEnforce(m_db.CBEngine(), 1), 1);
    }
};

TEST_F(BulkIssuesTest, GeneratesNumberedIssuesWithCyclingCustomersAndProducts)
{
    RecordingProgress progress;
    m_db.AddBulkIssues(progress);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(progress.percents, (QList<int>{34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}));
    EXPECT_EQ(issueCount(), 470000 - 330013 + 1);
    expectEngineSharedWithLocks();

    DATA4* t = openIssues();
    ASSERT_NE(t, nullptr);
    struct Case {
        long rowid, custid, psid, status;
    };
    const Case cases[] = {
        {330013, 1, 1001, 401},
        {330014, 2, 1002, 400},
        {331011, 999, 1999, 401},
        {331012, 1000, 1001, 400},
        {460012, 130000, 1001 + (460012 - 330013) % 999, 400},
        {460013, 1, 1001 + (460013 - 330013) % 999, 401},
        {470000, 9988, 1001 + (470000 - 330013) % 999, 400},
    };
    for (const Case& c : cases) {
        const auto row = issue(t, c.rowid);
        ASSERT_TRUE(row) << c.rowid;
        EXPECT_EQ(row->custid, c.custid) << c.rowid;
        EXPECT_EQ(row->psid, c.psid) << c.rowid;
        EXPECT_EQ(row->status, c.status) << c.rowid;
    }
    const auto first = issue(t, 330013);
    EXPECT_EQ(first->shortdesc, QStringLiteral("330013 : issue short desc"));
    EXPECT_EQ(first->desc, QStringLiteral("330013 : issue memo description"));
    EXPECT_FALSE(issue(t, 470001));
    // Nothing else is set: no submit date, assignee or last-edit stamp.
    ASSERT_TRUE(issue(t, 400000));
    EXPECT_EQ(QString::fromLatin1(f4ptr(d4field(t, "submitdt")), 8).trimmed(), QString());
    EXPECT_EQ(f4long(d4field(t, "assignedto")), 0);
    EXPECT_EQ(f4long(d4field(t, "lastmodby")), 0);
    d4close(t);
    expectCheckedByAnotherProcess();
}

TEST_F(BulkIssuesTest, CancelEndsTheRunAtTheProgressPointAndLaterIssuesNumberAboveIt)
{
    RecordingProgress progress(1);
    m_db.AddBulkIssues(progress);
    EXPECT_EQ(progress.percents, QList<int>{34});
    EXPECT_EQ(issueCount(), 340000 - 330013 + 1);
    DATA4* t = openIssues();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(issue(t, 340000));
    EXPECT_FALSE(issue(t, 340001));
    d4close(t);
    expectEngineSharedWithLocks();

    // The next issue saved takes the first free identifier after the run.
    const int next = saveNew(m_db.IssuesTable(), QStringLiteral("_issue"),
                             {{QStringLiteral("custid"), QStringLiteral("1")},
                              {QStringLiteral("shortdesc"), QStringLiteral("after the run")}});
    EXPECT_EQ(next, 340001);
    EXPECT_TRUE(shownTexts().isEmpty());
    expectCheckedByAnotherProcess();
}

// A count long enough to hold up a window calls its caller back after every
// ten thousand rows and never in between.
TEST_F(BulkIssuesTest, ALongCountCallsItsCallerBackEveryTenThousandRows)
{
    BulkIssues::setLastForTests(330013 + 25000 - 1);
    RecordingProgress progress;
    m_db.AddBulkIssues(progress);
    int ticks = 0;
    EXPECT_EQ(m_db.GetRecCount(m_db.IssuesTable(), QStringLiteral("rowid"), [&ticks] { ++ticks; }), 25000);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(issueCount(), 25000);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(BulkIssuesTest, AWriteErrorPartWayKeepsEveryRowWrittenBeforeIt)
{
    // The data file can take the rows up to 355,000 only: the writes of the
    // rows after fail, part way between two progress points.
    const qint64 room = dataFileSizeFor(355000 - 330013 + 1);
    ASSERT_GT(room, 0);
    RecordingProgress progress;
    {
        FileSizeLimit limit(rlim_t(room + 1));
        ASSERT_TRUE(limit.set());
        m_db.AddBulkIssues(progress);
    }
    EXPECT_EQ(progress.percents, (QList<int>{34, 35}));
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Error #"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(m_db.IssuesTable())) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("\rclsDB_AddBulkIssues"))) << shown.first().toStdString();
    expectEngineSharedWithLocks();

    EXPECT_EQ(issueCount(), 355000 - 330013 + 1);
    DATA4* t = openIssues();
    ASSERT_NE(t, nullptr);
    for (const long rowid : {350000L, 350001L, 355000L}) {
        const auto row = issue(t, rowid);
        ASSERT_TRUE(row) << rowid;
        EXPECT_EQ(row->desc, QString::number(rowid) + QStringLiteral(" : issue memo description"));
        EXPECT_EQ(row->custid, rowid - 330013 + 1);
        EXPECT_EQ(row->psid, 1001 + (rowid - 330013) % 999);
    }
    EXPECT_FALSE(issue(t, 355001));
    d4close(t);
    expectCheckedByAnotherProcess();

    // The next issue saved numbers after the row the error stopped.
    const int next = saveNew(m_db.IssuesTable(), QStringLiteral("_issue"),
                             {{QStringLiteral("shortdesc"), QStringLiteral("after")}});
    EXPECT_GT(next, 355000);
}

TEST_F(BulkIssuesTest, ATableInUseElsewhereCannotBeOpenedAndNothingIsAdded)
{
    {
        LockHolder other(m_db.IssuesTable(), 0);
        ASSERT_TRUE(other.holding());
        RecordingProgress progress;
        m_db.AddBulkIssues(progress);
        EXPECT_EQ(shownTexts(),
                  QStringList{QStringLiteral("Unable to open: ") + m_db.IssuesTable()
                              + QStringLiteral("\r\n\r\nThe file is locked by another program.")});
        EXPECT_TRUE(progress.percents.isEmpty());
        expectEngineSharedWithLocks();
    }
    EXPECT_EQ(issueCount(), 0);
    EXPECT_EQ(lastId(Schema::dataFileName(Schema::Table::Issues)), -1);
    expectCheckedByAnotherProcess();
}

TEST_F(BulkIssuesTest, ASecondRunIsRefusedAndAddsNothing)
{
    RecordingProgress cancelled(1);
    m_db.AddBulkIssues(cancelled);
    const qint32 rows = issueCount();
    const QString refused = QStringLiteral(
        "Issues numbered from 330013 on already exist or are the next to be issued. No issues were added.");

    // A second run meets both: the rows of the first and the advanced counter.
    RecordingProgress second;
    m_db.AddBulkIssues(second);
    EXPECT_EQ(shownTexts(), QStringList{refused});
    EXPECT_TRUE(second.percents.isEmpty());
    EXPECT_EQ(issueCount(), rows);
    expectEngineSharedWithLocks();
    expectCheckedByAnotherProcess();
}

// The run's progress serves the window's events, and any command may come
// in there: one that would close the database, open another or start a new
// session must leave the engine and its open table alone until the run ends.
TEST_F(BulkIssuesTest, TheDatabaseStaysOpenUntilTheRunEnds)
{
    TempFolder other;
    TempFolder fresh;
    int newFolders = 0;
    ASSERT_TRUE(makeDatabase(other.path()));
    const QString folder = m_db.DBPath();
    CODE4* const engine = m_db.CBEngine();

    struct Call {
        const char* what;
        std::function<bool()> refused;
    };
    const std::vector<Call> calls{
        {"CloseDB",
         [&] {
             m_db.CloseDB();
             return m_db.IsOpen();
         }},
        {"endSession",
         [&] {
             m_db.endSession();
             return m_db.IsOpen();
         }},
        {"OpenDB of another folder", [&] { return !m_db.OpenDB(other.path()); }},
        {"NewDB and its open",
         [&] {
             const QString made = fresh.file(QString::number(++newFolders));
             return QDir().mkpath(made) && m_db.NewDB(made) && !m_db.OpenDB(made);
         }},
        {"startSession on another folder",
         [&] { return !m_db.startSession(other.path(), 1000, QStringLiteral("admin")); }},
    };
    // One call at each progress point, each of them twice over the run.
    class CallingProgress final : public Progress {
    public:
        explicit CallingProgress(const std::vector<Call>& calls) : m_calls(calls) {}
        bool report(int) override
        {
            const Call& call = m_calls[size_t(reports++) % m_calls.size()];
            if (!call.refused())
                failed.append(QString::fromLatin1(call.what));
            return true;
        }
        void setMessage(const QString&) override {}
        int reports = 0;
        QStringList failed;

    private:
        const std::vector<Call>& m_calls;
    } progress(calls);

    m_db.AddBulkIssues(progress);
    EXPECT_EQ(progress.reports, 14);
    EXPECT_TRUE(progress.failed.isEmpty()) << progress.failed.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_EQ(m_db.DBPath(), folder);
    EXPECT_EQ(m_db.CBEngine(), engine);
    EXPECT_EQ(m_db.LoginID(), 1000);
    expectEngineSharedWithLocks();
    EXPECT_EQ(issueCount(), 470000 - 330013 + 1);
    EXPECT_EQ(lastId(Schema::dataFileName(Schema::Table::Issues)), 470001);
    expectCheckedByAnotherProcess();

    // The hold ends with the run.
    EXPECT_FALSE(m_db.IsBusy());
    ASSERT_TRUE(m_db.startSession(other.path(), 1000, QStringLiteral("admin")));
    EXPECT_EQ(m_db.DBPath(), other.path());
}

TEST_F(BulkIssuesTest, AnIdentifierOfTheRangeAlreadyStoredRefusesTheRun)
{
    // One issue stored in the range, the counter still low.
    DATA4* t = m_db.OpenTable(m_db.IssuesTable());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(d4appendStartVB(t, 0), 0);
    ASSERT_EQ(d4blank(t), 0);
    ASSERT_EQ(f4assignLong(d4field(t, "rowid"), 999999), 0);
    ASSERT_EQ(d4append(t), 0);
    ASSERT_EQ(d4unlock(t), 0);
    d4close(t);
    EXPECT_EQ(lastId(Schema::dataFileName(Schema::Table::Issues)), -1);

    RecordingProgress progress;
    m_db.AddBulkIssues(progress);
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("Issues numbered from 330013 on already exist or are the next to be issued. "
                                         "No issues were added.")});
    EXPECT_EQ(issueCount(), 1);
    EXPECT_EQ(lastId(Schema::dataFileName(Schema::Table::Issues)), -1);
    expectEngineSharedWithLocks();
}

// The identifier table's counter is moved past the run at its end: when
// another user keeps that table's journal lock through the session's lock
// budget, the user is told that no identifier could be moved on, instead of
// the run passing for done while later issues would be numbered from the
// old counter.
TEST_F(BulkIssuesTest, ACounterThatCannotBeMovedPastTheRunIsSaidToBeLocked)
{
    BulkIssues::setLastForTests(330013 + 99);
    RecordingProgress progress;
    {
        StoppedProcess other(holdingLock(m_db.LastIDTable(), xbase::Journal::kLockOffset), std::chrono::seconds(20));
        ASSERT_TRUE(other.stopped());
        m_db.AddBulkIssues(progress);
    }
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!")});
    EXPECT_EQ(issueCount(), 100);
    EXPECT_EQ(lastId(Schema::dataFileName(Schema::Table::Issues)), -1);
    expectEngineSharedWithLocks();
}

// The run moves the issues' counter past its rows under the lock of their
// identifier row, which every save of an issue takes for the moment of one
// write. A writer that a busy machine keeps from running holds it for
// longer than a row's tries (10 of 100 ms): the run waits it out and moves
// the counter. A program stopped while it holds the row refuses the move
// within the session's budget, said once; the counter stays where it was.
struct RowHolderCase {
    const char* holder;
    std::chrono::milliseconds budget;
    std::chrono::milliseconds lettingGoAfter;
    bool moved;
};

void PrintTo(const RowHolderCase& c, std::ostream* os) { *os << c.holder; }

class BulkIssuesBesideAnIdentifierRowHolder : public BulkIssuesTest,
                                              public ::testing::WithParamInterface<RowHolderCase> {};

TEST_P(BulkIssuesBesideAnIdentifierRowHolder, MovesTheCounterOnceTheRowIsFreeWithinTheBudget)
{
    using namespace std::chrono;
    const RowHolderCase& c = GetParam();
    // How late a loaded machine may run a process whose wait has ended.
    const milliseconds slack(1500);
    const QString issues = Schema::dataFileName(Schema::Table::Issues);
    ASSERT_EQ(saveNew(m_db.IssuesTable(), QStringLiteral("_issue"),
                      {{QStringLiteral("custid"), QStringLiteral("1")},
                       {QStringLiteral("shortdesc"), QStringLiteral("before the run")}}),
              1000);
    const long idRow = idRowOf(issues);
    ASSERT_GT(idRow, 0);
    code4lockDelay(m_db.CBEngine(), 100);
    m_db.CBEngine()->settings().lockBudgetMs = int(c.budget.count());
    BulkIssues::setLastForTests(330013 + 99);

    StoppedProcess holder(holdingLock(m_db.LastIDTable(), xbase::Table::recordLockOffset(uint32_t(idRow))),
                          c.lettingGoAfter);
    ASSERT_TRUE(holder.stopped());
    RecordingProgress progress;
    const steady_clock::time_point start = steady_clock::now();
    m_db.AddBulkIssues(progress);
    const auto waited = steady_clock::now() - start;
    EXPECT_EQ(issueCount(), 101);
    if (c.moved) {
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char(',')).toStdString();
        EXPECT_GE(waited, c.lettingGoAfter - milliseconds(100));
        EXPECT_EQ(lastId(issues), 330013 + 100);
    } else {
        EXPECT_GE(waited, c.budget);
        EXPECT_LT(waited, c.budget + slack);
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!")});
        EXPECT_EQ(lastId(issues), 1001);
    }
    ASSERT_TRUE(holder.resume());
    expectEngineSharedWithLocks();
}

INSTANTIATE_TEST_SUITE_P(
    Holders, BulkIssuesBesideAnIdentifierRowHolder,
    ::testing::Values(RowHolderCase{"AWriterThatLetsGoAfter1800ms", std::chrono::seconds(10),
                                    std::chrono::milliseconds(1800), true},
                      RowHolderCase{"AStoppedProgram", std::chrono::seconds(1), std::chrono::seconds(5), false}),
    [](const ::testing::TestParamInfo<RowHolderCase>& info) { return std::string(info.param.holder); });

} // namespace
} // namespace bmtest
