#include "ChildProcess.h"
#include "ForwardingFile.h"
#include "XbaseFixture.h"

#include "xbase/Journal.h"
#include "xbase/LockWait.h"
#include "xbase/LockWaitTimer.h"
#include "xbase/c4.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <pthread.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using xbase::Table;

namespace {

class Locks : public XbaseFixture {
protected:
    void SetUp() override
    {
        Table* t = create("t.dbf", {"NAME:C:10"});
        appendTexts(t, {{"NAME", "one"}});
        appendTexts(t, {{"NAME", "two"}});
        close(t);
        m_engine.settings().lockAttempts = 3;
        m_engine.settings().lockDelayMs = 1;
    }

    // A child that opens the table on its own engine, locks `recno`, says
    // 'L', and releases when told 'R' (then says 'U' and waits for 'Q').
    std::unique_ptr<ChildProcess> childLocking(uint32_t recno)
    {
        const std::string file = path("t.dbf");
        auto child = std::make_unique<ChildProcess>([file, recno](ChildProcess& self) {
            xbase::Engine engine;
            Table* t = nullptr;
            if (!engine.openTable(file, &t).isOk() || !t->lock(recno).isOk())
                ::_exit(1);
            self.send('L');
            if (self.receive() != 'R')
                ::_exit(2);
            (void)t->unlock();
            self.send('U');
            self.receive();
        });
        EXPECT_EQ(child->receive(), 'L');
        return child;
    }
};

// A file that notes when it is asked for a lock: a try, or a wait that
// sleeps in the lock call. One that does not `sleep` waits as a file that
// cannot: by tries.
class CountedTries : public ForwardingFile {
public:
    CountedTries(std::unique_ptr<xbase::File> target, bool sleeps) : ForwardingFile(std::move(target)), m_sleeps(sleeps)
    {
    }
    xbase::Status tryLock(uint64_t offset, uint64_t length, bool exclusive) override
    {
        asked.push_back(std::chrono::steady_clock::now());
        return ForwardingFile::tryLock(offset, length, exclusive);
    }
    xbase::Status waitLock(uint64_t offset, uint64_t length, bool exclusive,
                           std::chrono::steady_clock::time_point deadline) override
    {
        if (!m_sleeps)
            return xbase::File::waitLock(offset, length, exclusive, deadline);
        asked.push_back(std::chrono::steady_clock::now());
        return ForwardingFile::waitLock(offset, length, exclusive, deadline);
    }
    std::vector<std::chrono::steady_clock::time_point> asked;

private:
    bool m_sleeps;
};

// Counts the files opened through it.
class CountedOpens final : public xbase::EnvWrapper {
public:
    CountedOpens() : EnvWrapper(xbase::Env::standard()) {}
    xbase::Status open(const std::string& path, OpenMode mode, std::unique_ptr<xbase::File>* out) override
    {
        ++opens;
        return EnvWrapper::open(path, mode, out);
    }
    int opens = 0;
};

std::chrono::microseconds threadCpuTime()
{
    rusage use{};
    ::getrusage(RUSAGE_THREAD, &use);
    return std::chrono::seconds(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
        + std::chrono::microseconds(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

// How often this thread went to sleep: every pause between tries does, and
// so does a lock call that waits.
long threadSleeps()
{
    rusage use{};
    ::getrusage(RUSAGE_THREAD, &use);
    return use.ru_nvcsw;
}

} // namespace

// A waiting writer leaves the processor to the holder and, once it has
// waited 10 ms, asks for the lock at most about a hundred times a second
// (over a network share every request goes to the file server): a file that
// sleeps in the lock call asks once, one that cannot pauses between its
// tries. Either way the lock is taken as soon as the holder lets go, and a
// holder that keeps it makes the wait give up once its budget is spent, no
// sooner and not much later.
TEST_F(Locks, AWaitAsksSeldomLeavesTheProcessorAndLastsItsBudget)
{
    using namespace std::chrono;
    struct Case {
        bool sleeps;
        milliseconds budget;
        milliseconds releaseAfter; // 0: the holder never lets go
    };
    const Case cases[] = {{true, milliseconds(1000), milliseconds(0)},
                          {true, milliseconds(5000), milliseconds(600)},
                          {false, milliseconds(1000), milliseconds(0)},
                          {false, milliseconds(5000), milliseconds(600)}};
    const milliseconds slack(500); // a loaded machine's delay in running a thread that may go on
    const uint64_t offset = Table::recordLockOffset(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sleeps ? "sleeping" : "polling") + " file, release after "
                     + std::to_string(c.releaseAfter.count()) + " ms");
        std::unique_ptr<xbase::File> holder;
        std::unique_ptr<xbase::File> file;
        XB_ASSERT_OK(xbase::Env::standard()->open(path("t.dbf"), xbase::Env::OpenMode::ReadWrite, &holder));
        XB_ASSERT_OK(xbase::Env::standard()->open(path("t.dbf"), xbase::Env::OpenMode::ReadWrite, &file));
        XB_ASSERT_OK(holder->tryLock(offset, 1, true));
        CountedTries waiter(std::move(file), c.sleeps);
        const microseconds cpuBefore = threadCpuTime();
        const long sleepsBefore = threadSleeps();
        const steady_clock::time_point start = steady_clock::now();
        std::thread release;
        if (c.releaseAfter.count() > 0)
            release = std::thread([&holder, &c, offset, start] {
                std::this_thread::sleep_until(start + c.releaseAfter);
                (void)holder->unlock(offset, 1);
            });
        const xbase::Status s = xbase::LockWait::take(waiter, offset, 1, true, c.budget);
        const steady_clock::time_point end = steady_clock::now();
        const auto cpu = duration_cast<milliseconds>(threadCpuTime() - cpuBefore);
        const long sleeps = threadSleeps() - sleepsBefore;
        if (release.joinable())
            release.join();
        const milliseconds until = c.releaseAfter.count() > 0 ? c.releaseAfter : c.budget;
        EXPECT_GE(end - start, until);
        EXPECT_LT(end - start, until + slack);
        if (c.releaseAfter.count() > 0)
            XB_EXPECT_OK(s);
        else
            EXPECT_TRUE(s.isLocked()) << s.toString();
        const steady_clock::time_point patient = start + milliseconds(10);
        const auto late = std::count_if(waiter.asked.begin(), waiter.asked.end(),
                                        [patient](steady_clock::time_point t) { return t > patient; });
        // What the file does inside its wait shows in how often the
        // thread slept: a few times in the first 10 ms, then at most about
        // a hundred times a second.
        const double seconds = duration<double>(end - patient).count();
        EXPECT_LE(double(late), 2 + 100 * seconds) << waiter.asked.size() << " asked";
        EXPECT_LE(double(sleeps), 20 + 100 * seconds);
        EXPECT_LT(cpu, milliseconds(100)) << waiter.asked.size() << " asked";
    }
}

// A wait bounded by a timer signal outlasts other signals that end the
// sleeping lock call, and leaves nothing behind on its thread: a later
// sleep runs its whole length, and a thread that had the timer's signal
// blocked has it blocked again, none pending.
TEST_F(Locks, ABoundedWaitOutlastsOtherSignalsAndLeavesNoSignalBehind)
{
    using namespace std::chrono;
    struct sigaction quiet {};
    struct sigaction before {};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &before), 0); // without SA_RESTART: the lock call ends
    const uint64_t offset = Table::recordLockOffset(1);
    const int timerSignal = xbase::LockWaitTimer::signalNumber();
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "the timer's signal blocked" : "the timer's signal let through");
        std::unique_ptr<xbase::File> holder;
        std::unique_ptr<xbase::File> waiter;
        XB_ASSERT_OK(xbase::Env::standard()->open(path("t.dbf"), xbase::Env::OpenMode::ReadWrite, &holder));
        XB_ASSERT_OK(xbase::Env::standard()->open(path("t.dbf"), xbase::Env::OpenMode::ReadWrite, &waiter));
        XB_ASSERT_OK(holder->tryLock(offset, 1, true));
        sigset_t mine, old;
        sigemptyset(&mine);
        sigaddset(&mine, timerSignal);
        ASSERT_EQ(::pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &mine, &old), 0);
        std::atomic<bool> waiting{true};
        const pthread_t self = ::pthread_self();
        std::thread interrupter([&waiting, self] {
            while (waiting) {
                std::this_thread::sleep_for(milliseconds(20));
                ::pthread_kill(self, SIGUSR1);
            }
        });
        const steady_clock::time_point start = steady_clock::now();
        const xbase::Status s = xbase::LockWait::take(*waiter, offset, 1, true, milliseconds(300));
        const auto waited = steady_clock::now() - start;
        waiting = false;
        interrupter.join();
        EXPECT_TRUE(s.isLocked()) << s.toString();
        EXPECT_GE(waited, milliseconds(300));
        timespec nap{0, 50 * 1000 * 1000};
        EXPECT_EQ(::nanosleep(&nap, nullptr), 0) << "a signal ended a sleep after the wait";
        sigset_t now, pending;
        ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, &old, &now), 0);
        EXPECT_EQ(::sigismember(&now, timerSignal), blocked ? 1 : 0);
        ASSERT_EQ(::sigpending(&pending), 0);
        EXPECT_EQ(::sigismember(&pending, timerSignal), 0);
    }
    ::sigaction(SIGUSR1, &before, nullptr);
}

TEST_F(Locks, AnotherProcessHoldingARecordMakesTheLockReturn50UntilItLetsGo)
{
    auto child = childLocking(1);
    CODE4* c4 = d4init_v();
    code4lockAttempts(c4, 10);
    code4lockDelay(c4, 2);
    DATA4* d4 = d4open(c4, path("t.dbf").c_str());
    ASSERT_NE(d4, nullptr);
    EXPECT_EQ(d4lock(d4, 1), C4_LOCKED);
    EXPECT_EQ(code4errorCode(c4, 0), 0); // a busy record is an answer, not an error
    EXPECT_EQ(d4lock(d4, 2), C4_SUCCESS);
    child->send('R');
    EXPECT_EQ(child->receive(), 'U');
    EXPECT_EQ(d4lock(d4, 1), C4_SUCCESS);
    child->send('Q');
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(d4initUndo(c4), 0);
}

// The wait's budget is (attempts - 1) x delay: a holder that keeps the
// record past it makes the lock give up as locked, no sooner; a holder that
// lets go within it lets the waiter through long before the budget is spent.
TEST_F(Locks, AWaitEndsWithTheBudgetOrWhenTheHolderLetsGo)
{
    using Clock = std::chrono::steady_clock;
    struct Case {
        int attempts;
        int delayMs;
        int releaseAfterMs; // -1: the holder never lets go
        bool locks;
        int atLeastMs;
    };
    const Case cases[] = {
        {1, 5000, -1, false, 0},
        {4, 30, -1, false, 90},
        {-1, 100, 40, true, 40},
        {200, 100, 40, true, 40},
    };
    const std::string file = path("t.dbf");
    for (const Case& c : cases) {
        SCOPED_TRACE("attempts " + std::to_string(c.attempts) + ", delay " + std::to_string(c.delayMs));
        ChildProcess child([file, c](ChildProcess& self) {
            xbase::Engine engine;
            Table* t = nullptr;
            if (!engine.openTable(file, &t).isOk() || !t->lock(1).isOk())
                ::_exit(1);
            self.send('L');
            if (c.releaseAfterMs >= 0) {
                // The release is timed from the waiter's start, not from
                // the moment the lock was taken.
                if (self.receive() != 'G')
                    ::_exit(2);
                ::usleep(useconds_t(c.releaseAfterMs) * 1000);
                (void)t->unlock();
            }
            self.receive();
        });
        ASSERT_EQ(child.receive(), 'L');
        CODE4* c4 = d4init_v();
        code4lockAttempts(c4, c.attempts);
        code4lockDelay(c4, c.delayMs);
        DATA4* d4 = d4open(c4, file.c_str());
        ASSERT_NE(d4, nullptr);
        const Clock::time_point start = Clock::now();
        if (c.releaseAfterMs >= 0)
            child.send('G');
        EXPECT_EQ(d4lock(d4, 1), c.locks ? C4_SUCCESS : C4_LOCKED);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(waited, c.atLeastMs);
        if (c.locks) {
            EXPECT_LT(waited, 5000); // through at the release, not at the end of a 20 s budget
        } else if (c.attempts == 1) {
            EXPECT_LT(waited, 2500); // one try waits for nothing
        }
        child.send('Q');
        EXPECT_EQ(child.wait(), 0);
        EXPECT_EQ(d4initUndo(c4), 0);
    }
}

TEST_F(Locks, AKilledLockHolderFreesItsLocks)
{
    auto child = childLocking(2);
    Table* t = open("t.dbf");
    EXPECT_TRUE(t->lock(2).isLocked());
    child->kill();
    child->wait();
    XB_EXPECT_OK(t->lock(2));
}

TEST_F(Locks, TwoHandlesInOneProcessConflict)
{
    Table* a = open("t.dbf");
    Table* b = open("t.dbf");
    XB_ASSERT_OK(a->lock(1));
    EXPECT_TRUE(b->lock(1).isLocked());
    XB_EXPECT_OK(b->lock(2));
    XB_ASSERT_OK(a->unlock());
    XB_EXPECT_OK(b->lock(1));
}

TEST_F(Locks, ExclusiveOpenFailsWhileAnotherProcessHasTheTableOpen)
{
    const std::string file = path("t.dbf");
    auto child = std::make_unique<ChildProcess>([file](ChildProcess& self) {
        xbase::Engine engine;
        Table* t = nullptr;
        self.send(engine.openTable(file, &t).isOk() ? 'O' : 'F');
        self.receive();
    });
    ASSERT_EQ(child->receive(), 'O');
    CODE4* c4 = d4init_v();
    code4accessMode(c4, 1);
    EXPECT_EQ(d4open(c4, file.c_str()), nullptr);
    EXPECT_EQ(c4->errorCode(), C4_ERR_OPEN);
    EXPECT_TRUE(c4->lastError().isLocked()) << c4->lastError().toString();
    child->send('Q');
    child->wait();

    code4errorCode(c4, 0);
    DATA4* d4 = d4open(c4, file.c_str());
    ASSERT_NE(d4, nullptr);
    Table* shared = nullptr;
    EXPECT_TRUE(m_engine.openTable(file, &shared).isLocked()); // held exclusively now
    EXPECT_EQ(d4close(d4), 0);
    XB_EXPECT_OK(m_engine.openTable(file, &shared));
    d4initUndo(c4);
}

// The last handle to close holds the open lock exclusively while it removes
// the journal; on a busy machine it may be kept from running for a while
// meanwhile. A shared open waits that out as any lock is waited for, and
// gives up as locked only once its budget is spent.
TEST_F(Locks, ASharedOpenWaitsForTheOpenLockAsAnyLockIsWaitedFor)
{
    using namespace std::chrono;
    struct Case {
        int attempts;
        int delayMs;
        bool opens;
    };
    // A session that waits for locks without end (-1) still waits for the
    // open lock only as long as ten attempts: a table held exclusively
    // elsewhere is told, not waited out.
    const Case cases[] = {{10, 100, true}, {2, 100, false}, {-1, 100, true}, {-1, 20, false}};
    const milliseconds held(400);
    for (const Case& c : cases) {
        SCOPED_TRACE("attempts " + std::to_string(c.attempts));
        std::unique_ptr<xbase::File> closer;
        XB_ASSERT_OK(xbase::Env::standard()->open(path("t.dbf"), xbase::Env::OpenMode::ReadWrite, &closer));
        XB_ASSERT_OK(closer->tryLock(Table::kOpenLockOffset, 1, true));
        // The clock starts before the thread that lets go: on a busy machine
        // that thread may run well before the open starts.
        const steady_clock::time_point start = steady_clock::now();
        std::thread release([&closer, held] {
            std::this_thread::sleep_for(held);
            (void)closer->unlock(Table::kOpenLockOffset, 1);
        });
        xbase::Engine engine;
        engine.settings().lockAttempts = c.attempts;
        engine.settings().lockDelayMs = c.delayMs;
        Table* t = nullptr;
        const xbase::Status s = engine.openTable(path("t.dbf"), &t);
        const auto waited = duration_cast<milliseconds>(steady_clock::now() - start);
        release.join();
        if (c.opens) {
            XB_EXPECT_OK(s);
            EXPECT_GE(waited, held);
        } else {
            EXPECT_TRUE(s.isLocked()) << s.toString();
            EXPECT_GE(waited, milliseconds(c.delayMs));
        }
    }
}

// The closer's exclusive moment ends with the journal's removal, not when
// its files close.
TEST_F(Locks, TheLastHandleGivesTheOpenLockBackOnceTheJournalIsGone)
{
    const std::string journalPath = xbase::Journal::pathFor(path("t.dbf"));
    writeFile("t.dbf.jnl", {});
    std::unique_ptr<xbase::File> closing;
    std::unique_ptr<xbase::File> opener;
    XB_ASSERT_OK(xbase::Env::standard()->open(path("t.dbf"), xbase::Env::OpenMode::ReadWrite, &closing));
    XB_ASSERT_OK(xbase::Env::standard()->open(path("t.dbf"), xbase::Env::OpenMode::ReadWrite, &opener));
    XB_ASSERT_OK(closing->tryLock(Table::kOpenLockOffset, 1, false));
    xbase::Journal journal(xbase::Env::standard(), path("t.dbf"), Table::kOpenLockOffset);
    journal.removeIfUnused(*closing);
    EXPECT_FALSE(xbase::Env::standard()->exists(journalPath));
    XB_EXPECT_OK(opener->tryLock(Table::kOpenLockOffset, 1, false));
}

// Others wait while a record is locked (the id table's row, above all): a
// change written under the lock opens no file meanwhile, not even the
// journal, which the last close removed and the first write makes anew.
TEST_F(Locks, ARecordIsHeldForItsChangeAloneWithoutOpeningFiles)
{
    const std::string journal = xbase::Journal::pathFor(path("t.dbf"));
    ASSERT_FALSE(xbase::Env::standard()->exists(journal));
    CountedOpens env;
    xbase::Engine engine(&env);
    Table* t = nullptr;
    XB_ASSERT_OK(engine.openTable(path("t.dbf"), &t));
    XB_ASSERT_OK(t->go(1));
    XB_ASSERT_OK(t->lock(1));
    const int opened = env.opens;
    XB_ASSERT_OK(t->field("NAME")->assignText("changed"));
    XB_ASSERT_OK(t->unlock());
    EXPECT_EQ(env.opens, opened);
    XB_ASSERT_OK(engine.closeTable(t));
    EXPECT_FALSE(xbase::Env::standard()->exists(journal));
    t = open("t.dbf");
    XB_ASSERT_OK(t->go(1));
    EXPECT_EQ(t->field("NAME")->raw(), "changed   ");
}

TEST_F(Locks, ALockedRecordIsReadAgain)
{
    Table* reader = open("t.dbf");
    Table* writer = open("t.dbf");
    XB_ASSERT_OK(reader->go(1));
    XB_ASSERT_OK(writer->go(1));
    XB_ASSERT_OK(writer->lock(1));
    XB_ASSERT_OK(writer->field("NAME")->assignText("changed"));
    XB_ASSERT_OK(writer->unlock());
    EXPECT_EQ(reader->field("NAME")->raw(), "one       ");
    XB_ASSERT_OK(reader->lock(1));
    EXPECT_EQ(reader->field("NAME")->raw(), "changed   ");
}

TEST_F(Locks, AChangeNeedsTheRecordLockWhileLocksAreEnforced)
{
    Table* t = open("t.dbf");
    Table* other = open("t.dbf");
    XB_ASSERT_OK(t->go(1));
    XB_ASSERT_OK(t->field("NAME")->assignText("unlocked"));
    EXPECT_TRUE(t->flush().isLocked());
    EXPECT_TRUE(t->go(2).isLocked()); // the change is kept, not lost on the way
    XB_ASSERT_OK(t->discardChanges());
    EXPECT_EQ(t->field("NAME")->raw(), "one       ");

    m_engine.settings().lockEnforce = false; // then the write locks for itself
    XB_ASSERT_OK(other->lock(1));
    XB_ASSERT_OK(t->field("NAME")->assignText("free"));
    EXPECT_TRUE(t->flush().isLocked());
    XB_ASSERT_OK(other->unlock());
    XB_ASSERT_OK(t->flush());
    XB_ASSERT_OK(other->go(1));
    EXPECT_EQ(other->field("NAME")->raw(), "free      ");
}

TEST_F(Locks, SharedHandlesCountEachOthersAppends)
{
    Table* a = open("t.dbf");
    Table* b = open("t.dbf");
    appendTexts(a, {{"NAME", "three"}});
    appendTexts(b, {{"NAME", "four"}});
    uint32_t count = 0;
    XB_ASSERT_OK(a->recordCount(&count));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(b->recNo(), 4u);
    XB_ASSERT_OK(a->go(3));
    EXPECT_EQ(a->field("NAME")->raw(), "three     ");
    close(a);
    close(b);
    const std::vector<uint8_t> bytes = readFile("t.dbf");
    EXPECT_EQ(bytes[4], 4); // the header count follows
    EXPECT_EQ(bytes.back(), 0x1A);
}

// The append lock is waited for as long as the session's budget allows,
// not for the few tries a record gets.
TEST_F(Locks, AppendWaitsForTheAppendLock)
{
    m_engine.settings().lockBudgetMs = 200;
    Table* a = open("t.dbf");
    Table* b = open("t.dbf");
    XB_ASSERT_OK(b->dataFile().tryLock(Table::kHeaderLockOffset, 1, true));
    XB_ASSERT_OK(a->appendStart());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(d4append(a), C4_LOCKED);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    XB_ASSERT_OK(b->dataFile().unlock(Table::kHeaderLockOffset, 1));
    EXPECT_EQ(d4append(a), C4_SUCCESS);
    EXPECT_EQ(d4recNo(a), 3);
}

TEST_F(Locks, ExclusiveTablesNeedNoRecordLocks)
{
    m_engine.settings().exclusive = true;
    Table* t = open("t.dbf");
    XB_ASSERT_OK(t->go(2));
    XB_ASSERT_OK(t->field("NAME")->assignText("mine"));
    XB_ASSERT_OK(t->flush());
    appendTexts(t, {{"NAME", "three"}});
    uint32_t count = 0;
    XB_ASSERT_OK(t->recordCount(&count));
    EXPECT_EQ(count, 3u);
}

TEST_F(Locks, AFileWithoutWritePermissionIsNoLockConflict)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    ASSERT_EQ(::chmod(path("t.dbf").c_str(), 0444), 0);
    Table* t = nullptr;
    const xbase::Status s = m_engine.openTable(path("t.dbf"), &t);
    EXPECT_TRUE(s.isIOError()) << s.toString();
    m_engine.settings().readOnly = true;
    XB_EXPECT_OK(m_engine.openTable(path("t.dbf"), &t));
}

// Writers that keep taking the same locks do not shut one of them out: four
// processes append at once, each with the data store's budget (10 tries,
// 100 ms apart), and every append of every writer gets through, each row
// once.
TEST_F(Locks, FourWritersAppendingAtOnceAllGetThroughWithinTheDataStoresBudget)
{
    constexpr int kWriters = 4, kRows = 250;
    const std::string file = path("t.dbf");
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<ChildProcess>([file, w](ChildProcess& self) {
            xbase::Engine engine;
            engine.settings().lockAttempts = 10;
            engine.settings().lockDelayMs = 100;
            Table* t = nullptr;
            if (!engine.openTable(file, &t).isOk())
                ::_exit(1);
            self.send('O');
            if (self.receive() != 'G')
                ::_exit(2);
            for (int i = 0; i < kRows; ++i) {
                const std::string name = std::to_string(w) + "-" + std::to_string(i);
                const xbase::Status s = t->appendStart();
                if (!s.isOk() || !t->field("NAME")->assignText(name).isOk())
                    ::_exit(3);
                const xbase::Status a = t->append();
                if (!a.isOk())
                    ::_exit(a.isLocked() ? 4 : 5);
            }
            ::_exit(engine.closeTable(t).isOk() ? 0 : 6);
        }));
        ASSERT_EQ(writers.back()->receive(), 'O');
    }
    for (auto& w : writers)
        w->send('G');
    for (auto& w : writers)
        EXPECT_EQ(w->wait(), 0) << "4: a writer was kept from the locks beyond its budget";

    Table* t = open("t.dbf");
    uint32_t count = 0;
    XB_ASSERT_OK(t->recordCount(&count));
    ASSERT_EQ(count, 2u + kWriters * kRows);
    std::set<std::string> names;
    for (uint32_t r = 3; r <= count; ++r) {
        XB_ASSERT_OK(t->go(r));
        std::string name = t->field("NAME")->raw();
        names.insert(name.erase(name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(names.size(), size_t(kWriters * kRows));
    close(t);
}
