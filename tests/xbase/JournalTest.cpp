#include "ReadOnlyAccount.h"
#include "StoppingEnv.h"
#include "XbaseFixture.h"

#include "xbase/Index.h"
#include "xbase/IndexCheck.h"
#include "xbase/Journal.h"

#include "xbase/FileAccess.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <numeric>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace xbase;

namespace {

std::string thisAccount()
{
    const passwd* account = ::getpwuid(::geteuid());
    return account ? account->pw_name : "account " + std::to_string(::geteuid());
}

// The files as another account of the table's group sees them when the
// journal beside the table was left by "anna" with less access than the
// table has: 0640 (others of the group may read it but not write it) or
// 0600 (they may not open it at all). The folder lets them remove it, and
// the journal they make in its place is theirs.
class ForeignJournal final : public EnvWrapper {
public:
    ForeignJournal(std::string journal, bool readable)
        : EnvWrapper(Env::standard()), m_journal(std::move(journal)), m_readable(readable)
    {
    }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override
    {
        if (m_foreign && path == m_journal && (!m_readable || mode != OpenMode::ReadOnly))
            return Status::ioError("cannot open " + path + ": Permission denied");
        return EnvWrapper::open(path, mode, out);
    }
    Status remove(const std::string& path) override
    {
        Status s = EnvWrapper::remove(path);
        if (s.isOk() && path == m_journal)
            m_foreign = false;
        return s;
    }
    Status facts(const std::string& path, FileFacts* out) override
    {
        XB_RETURN_IF_ERROR(EnvWrapper::facts(path, out));
        if (m_foreign && path == m_journal)
            out->owner = "anna";
        return Status::ok();
    }

private:
    std::string m_journal;
    bool m_readable;
    bool m_foreign = true;
};

// Two login accounts of one group, told apart by the file system alone:
// numbers without a login name, as on a share whose accounts this machine
// does not know.
constexpr gid_t kGroup = 47100;
constexpr uid_t kAnna = 47101;
constexpr uid_t kBert = 47102;

// For a test run as the superuser: this thread reaches files as `account`
// of kGroup, without the superuser's right to pass over permissions, until
// the object goes.
class FilesAs {
public:
    explicit FilesAs(uid_t account)
    {
        ::setfsgid(kGroup);
        ::setfsuid(account);
    }
    ~FilesAs()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    FilesAs(const FilesAs&) = delete;
    FilesAs& operator=(const FilesAs&) = delete;
};

// The real file system, telling once when an open of the journal for
// writing is refused after the test armed it.
class RefusalHeard final : public EnvWrapper {
public:
    explicit RefusalHeard(std::string journal) : EnvWrapper(Env::standard()), m_journal(std::move(journal)) {}
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override
    {
        Status s = EnvWrapper::open(path, mode, out);
        if (m_armed && !s.isOk() && !s.isNotFound() && path == m_journal && mode != OpenMode::ReadOnly) {
            m_armed = false;
            m_refused.set_value();
        }
        return s;
    }
    void arm() { m_armed = true; }
    std::future<void> refusal() { return m_refused.get_future(); }

private:
    std::string m_journal;
    std::atomic<bool> m_armed{false};
    std::promise<void> m_refused;
};

// Notes each pause the engine takes through its environment.
class PausesNoted final : public EnvWrapper {
public:
    using EnvWrapper::EnvWrapper;
    void sleepMillis(int ms) override
    {
        pauses.push_back(ms);
        EnvWrapper::sleepMillis(ms);
    }
    std::vector<int> pauses;
};

class JournalLock : public XbaseFixture {
protected:
    void SetUp() override { makeThreeNames("j.dbf"); }

    // The refusal of a save by a member of the group when the journal is
    // anna's and someone else has the table open.
    static std::string annaOnly(const std::string& journal)
    {
        return journal
            + ": only anna, the owner of this journal, may write it; saves to the table can go on once anna opens "
              "the table, or once nobody else has it open";
    }

    // An append whose process dies once the record is in the data file:
    // its journal still holds the call.
    void dieInAnAppend()
    {
        const auto before = readFile("j.dbf");
        for (long n = 1; n < 100; ++n) {
            StoppingEnv env(Env::standard(), n);
            {
                Engine dying(&env);
                Table* t = nullptr;
                XB_ASSERT_OK(dying.openTable(path("j.dbf"), &t));
                XB_ASSERT_OK(t->appendStart());
                XB_ASSERT_OK(t->field("NAME")->assignText("four"));
                XB_ASSERT_OK(t->field("NOTES")->assignMemo("memo of four"));
                ASSERT_FALSE(t->append().isOk());
            }
            if (readFile("j.dbf").size() > before.size())
                return;
            // Died before the record: the next open puts the rest back.
            Table* t = open("j.dbf");
            ASSERT_NE(t, nullptr);
            close(t);
        }
        FAIL() << "no write put the record in the file";
    }

    // A writer that is alive holds the journal lock for its call.
    std::unique_ptr<File> liveWriter()
    {
        std::unique_ptr<File> writer;
        EXPECT_TRUE(Env::standard()->open(path("j.dbf"), Env::OpenMode::ReadWrite, &writer).isOk());
        EXPECT_TRUE(writer->tryLock(Journal::kLockOffset, 1, true).isOk());
        return writer;
    }

    // Opens the table (and closes it again) in a thread of its own, through
    // `env`; `*opened` is set once the open returned.
    std::thread openAside(Env* env, bool readOnly, std::atomic<bool>* opened, Status* status)
    {
        return std::thread([this, env, readOnly, opened, status] {
            Engine engine(env);
            engine.settings().readOnly = readOnly;
            Table* t = nullptr;
            *status = engine.openTable(path("j.dbf"), &t);
            *opened = true;
            if (status->isOk())
                *status = engine.closeTable(t);
        });
    }
};

TEST_F(JournalLock, AJournalWhoseLockIsHeldIsLeftAloneUntilItsWriterLetsGo)
{
    const auto dbf = readFile("j.dbf"), fpt = readFile("j.fpt");
    dieInAnAppend();
    const auto torn = readFile("j.dbf");
    ASSERT_NE(torn, dbf);

    std::unique_ptr<File> writer = liveWriter();
    std::atomic<bool> opened{false};
    Status openStatus;
    std::thread opener = openAside(Env::standard(), false, &opened, &openStatus);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(opened);
    EXPECT_EQ(readFile("j.dbf"), torn);
    XB_ASSERT_OK(writer->unlock(Journal::kLockOffset, 1));
    opener.join();
    XB_EXPECT_OK(openStatus);

    EXPECT_EQ(readFile("j.dbf"), dbf);
    EXPECT_EQ(readFile("j.fpt"), fpt);
    Table* t = open("j.dbf");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> problems;
    XB_ASSERT_OK(checkIndex(*t, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    close(t);
}

TEST_F(JournalLock, TheLastHandleToCloseRemovesTheJournalAndAHandleLeftOpenKeepsIt)
{
    Table* first = open("j.dbf");
    Table* second = open("j.dbf");
    ASSERT_TRUE(first && second);
    appendTexts(first, {{"NAME", "four"}});
    EXPECT_TRUE(m_engine.env()->exists(Journal::pathFor(path("j.dbf"))));
    close(first);
    EXPECT_TRUE(m_engine.env()->exists(Journal::pathFor(path("j.dbf"))));
    appendTexts(second, {{"NAME", "five"}});
    close(second);
    EXPECT_FALSE(m_engine.env()->exists(Journal::pathFor(path("j.dbf"))));
}

// An earlier version's journal: magic "XBJRNL01" and entries summed with
// FNV-1a over every byte of the head (up to its checksum) and the payload.
TEST_F(JournalLock, AJournalAnEarlierVersionLeftIsPlayedBackAsWell)
{
    const auto dbf = readFile("j.dbf"), fpt = readFile("j.fpt");
    dieInAnAppend();
    ASSERT_NE(readFile("j.dbf"), dbf);

    const std::string journal = Journal::pathFor(path("j.dbf"));
    std::vector<uint8_t> bytes = readFile(journal.substr(journal.find_last_of('/') + 1));
    ASSERT_GE(bytes.size(), 32u);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "XBJRNL02");
    bytes[7] = '1';
    auto le32 = [](const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    // The journal's words need not be aligned in the buffer.
    auto word64 = [](const uint8_t* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    const uint64_t salt = word64(bytes.data() + 8);
    int entries = 0;
    for (size_t at = 32; at + 32 <= bytes.size() && word64(bytes.data() + at) == salt;) {
        const uint32_t n = le32(bytes.data() + at + 12);
        uint32_t h = 2166136261u;
        for (size_t i = 0; i < 24; ++i)
            h = (h ^ bytes[at + i]) * 16777619u;
        for (size_t i = 0; i < n; ++i)
            h = (h ^ bytes[at + 32 + i]) * 16777619u;
        for (int i = 0; i < 4; ++i)
            bytes[at + 24 + size_t(i)] = uint8_t(h >> (8 * i));
        at += 32 + n;
        ++entries;
    }
    ASSERT_GE(entries, 2); // the data file named, and its old bytes
    writeFile(journal.substr(journal.find_last_of('/') + 1), bytes);

    Table* t = open("j.dbf");
    ASSERT_NE(t, nullptr);
    close(t);
    EXPECT_EQ(readFile("j.dbf"), dbf);
    EXPECT_EQ(readFile("j.fpt"), fpt);
}

// What a dead writer left cannot be played back by an account that may not
// write the table: it is not read as if whole, and the message names the
// table and who can put it right. Once such a one has opened it, it reads.
TEST_F(JournalLock, AnOpenerThatMayNotWriteRefusesASaveLeftUnfinished)
{
    const auto dbf = readFile("j.dbf"), fpt = readFile("j.fpt");
    dieInAnAppend();
    const auto torn = readFile("j.dbf");
    ASSERT_NE(torn, dbf);

    ReadOnlyAccount account;
    {
        Engine reader(&account);
        reader.settings().readOnly = true;
        Table* t = nullptr;
        const Status s = reader.openTable(path("j.dbf"), &t);
        ASSERT_FALSE(s.isOk());
        EXPECT_EQ(s.message(),
                  path("j.dbf.jnl")
                      + ": this journal holds a save to the table that was left "
                        "unfinished; "
                      + thisAccount()
                      + ", its owner, or another account "
                        "that may write the table must open the table (with the program, "
                        "bmtool check or bmtool dump) to put it right");
        EXPECT_EQ(readFile("j.dbf"), torn);
    }

    Table* t = open("j.dbf"); // with write access: played back
    ASSERT_NE(t, nullptr);
    close(t);
    EXPECT_EQ(readFile("j.dbf"), dbf);
    EXPECT_EQ(readFile("j.fpt"), fpt);
    Engine reader(&account);
    reader.settings().readOnly = true;
    XB_ASSERT_OK(reader.openTable(path("j.dbf"), &t));
    std::vector<std::string> problems;
    XB_ASSERT_OK(checkIndex(*t, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    uint32_t count = 0;
    XB_ASSERT_OK(t->recordCount(&count));
    EXPECT_EQ(count, 3u);
}

// A live writer's call is waited out, not refused: it clears its journal
// when it ends.
TEST_F(JournalLock, AnOpenerThatMayNotWriteWaitsForALiveWritersCall)
{
    dieInAnAppend();
    std::unique_ptr<File> writer = liveWriter();
    ReadOnlyAccount account;
    std::atomic<bool> opened{false};
    Status openStatus;
    std::thread opener = openAside(&account, true, &opened, &openStatus);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(opened);
    // The writer's call ends: its journal is cleared, then the lock goes.
    std::unique_ptr<File> journal;
    XB_ASSERT_OK(Env::standard()->open(Journal::pathFor(path("j.dbf")), Env::OpenMode::ReadWrite, &journal));
    const uint8_t cleared[8] = {};
    XB_ASSERT_OK(journal->writeAt(0, cleared, sizeof cleared));
    XB_ASSERT_OK(writer->unlock(Journal::kLockOffset, 1));
    opener.join();
    XB_EXPECT_OK(openStatus);
}

// A member of the group may write the table but not the journal "anna"
// left with 0640 after she died in a save: the member plays it back all
// the same, and once nobody else has the table open replaces the journal
// with one of its own and saves.
TEST_F(JournalLock, AMemberPlaysBackAndReplacesAJournalItMayNotWrite)
{
    const auto dbf = readFile("j.dbf"), fpt = readFile("j.fpt");
    dieInAnAppend();
    ASSERT_NE(readFile("j.dbf"), dbf);
    const std::string journal = Journal::pathFor(path("j.dbf"));
    ForeignJournal member(journal, true);
    Engine engine(&member);
    Table* t = nullptr;
    XB_ASSERT_OK(engine.openTable(path("j.dbf"), &t));
    EXPECT_EQ(readFile("j.dbf"), dbf);
    EXPECT_EQ(readFile("j.fpt"), fpt);

    appendTexts(t, {{"NAME", "four"}, {"NOTES", "memo of four"}});
    uint32_t count = 0;
    XB_ASSERT_OK(t->recordCount(&count));
    EXPECT_EQ(count, 4u);
    std::vector<std::string> problems;
    XB_ASSERT_OK(checkIndex(*t, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    XB_ASSERT_OK(engine.closeTable(t));
    EXPECT_FALSE(m_engine.env()->exists(journal)); // the last to close removed its own
}

// While another handle has the table open, the journal it may hold open is
// not replaced: the member's save is refused, naming the journal and the
// account that can put it right, and nothing is written.
TEST_F(JournalLock, AJournalAMemberMayNotWriteIsNotReplacedUnderAnotherHandle)
{
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "0640" : "0600");
        const std::string journal = Journal::pathFor(path("j.dbf"));
        writeFile("j.dbf.jnl", {});
        Table* other = open("j.dbf");
        ASSERT_NE(other, nullptr);
        const auto dbf = readFile("j.dbf");
        ForeignJournal member(journal, readable);
        Engine engine(&member);
        Table* t = nullptr;
        XB_ASSERT_OK(engine.openTable(path("j.dbf"), &t));
        XB_ASSERT_OK(t->appendStart());
        XB_ASSERT_OK(t->field("NAME")->assignText("four"));
        const Status s = t->append();
        EXPECT_EQ(s.message(), annaOnly(journal));
        EXPECT_EQ(readFile("j.dbf"), dbf);
        XB_ASSERT_OK(engine.closeTable(t));
        close(other);
    }
}

// A handle of anna's makes the journal under her umask and shares it with
// the group a moment later. Bert, of the same group, saves in between while
// anna holds the table open: his save waits for the share and goes through
// into her journal, instead of being refused as if she had left it so.
TEST_F(JournalLock, AJournalAnotherAccountJustMadeIsWrittenOnceItsMakerSharesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as other accounts";
    const std::string folder = m_dir.path().toStdString();
    const std::string journal = Journal::pathFor(path("j.dbf"));
    ASSERT_EQ(::chown(folder.c_str(), kAnna, kGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
    for (const char* name : {"j.dbf", "j.fpt", "j.cdx"}) {
        ASSERT_EQ(::chown(path(name).c_str(), kAnna, kGroup), 0) << name;
        ASSERT_EQ(::chmod(path(name).c_str(), 0660), 0) << name;
    }
    {
        FilesAs bert(kBert);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            GTEST_SKIP() << "other accounts cannot reach " << folder;
        ::close(fd);
    }

    const struct {
        const char* name;
        mode_t made; // anna's umask allowed no more
    } cases[] = {{"0640", 0640}, {"0600", 0600}};
    uint32_t rows = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table* annas = open("j.dbf");
        ASSERT_NE(annas, nullptr);
        ASSERT_FALSE(m_engine.env()->exists(journal));
        {
            FilesAs anna(kAnna);
            const int fd = ::open(journal.c_str(), O_CREAT | O_EXCL | O_RDWR, c.made);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::fchmod(fd, c.made), 0);
            ::close(fd);
        }
        RefusalHeard files(journal);
        std::future<void> refused = files.refusal();
        std::atomic<bool> shared{false};
        std::thread maker([&] {
            const bool heard = refused.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            FilesAs anna(kAnna);
            shared = heard && shareAccessAt(journal, path("j.dbf")).isOk();
        });
        {
            FilesAs bert(kBert);
            Engine engine(&files);
            Table* t = nullptr;
            Status s = engine.openTable(path("j.dbf"), &t);
            if (s.isOk())
                s = t->appendStart();
            if (s.isOk())
                s = t->field("NAME")->assignText("four");
            files.arm();
            if (s.isOk())
                s = t->append();
            XB_EXPECT_OK(s);
            if (t)
                XB_EXPECT_OK(engine.closeTable(t));
        }
        maker.join();
        EXPECT_TRUE(shared) << "bert was not kept out of the journal, or anna could not share it";
        struct stat st {};
        ASSERT_EQ(::stat(journal.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kAnna); // written, not replaced
        EXPECT_EQ(st.st_mode & 0777, 0660u);
        close(annas);
        EXPECT_FALSE(m_engine.env()->exists(journal));
        Table* t = open("j.dbf");
        ASSERT_NE(t, nullptr);
        uint32_t count = 0;
        XB_EXPECT_OK(t->recordCount(&count));
        EXPECT_EQ(count, ++rows);
        close(t);
    }
}

// An empty journal that stays another account's is looked at again for no
// longer than 200 ms and never past what is left of the lock budget, with
// pauses of 1 to 10 ms; then the save is refused as before, writing nothing.
TEST_F(JournalLock, AnEmptyJournalThatStaysForeignIsWaitedForWithinTheLockBudget)
{
    using std::chrono::milliseconds;
    const std::string journal = Journal::pathFor(path("j.dbf"));
    const struct {
        int budgetMs;
        milliseconds wait; // the longest the journal is looked at
    } cases[] = {{30000, milliseconds(200)}, {40, milliseconds(40)}, {0, milliseconds(0)}};
    // How late a loaded machine may run a thread whose wait has ended.
    const milliseconds slack(600);
    for (const bool readable : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(readable ? "0640, " : "0600, ") + std::to_string(c.budgetMs) + " ms");
            writeFile("j.dbf.jnl", {});
            Table* other = open("j.dbf");
            ASSERT_NE(other, nullptr);
            const auto dbf = readFile("j.dbf");
            ForeignJournal member(journal, readable);
            PausesNoted files(&member);
            Engine engine(&files);
            engine.settings().lockBudgetMs = c.budgetMs;
            Table* t = nullptr;
            XB_ASSERT_OK(engine.openTable(path("j.dbf"), &t));
            XB_ASSERT_OK(t->appendStart());
            XB_ASSERT_OK(t->field("NAME")->assignText("four"));
            files.pauses.clear();
            const auto start = std::chrono::steady_clock::now();
            const Status s = t->append();
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(s.message(), annaOnly(journal));
            EXPECT_EQ(readFile("j.dbf"), dbf);
            const int paused = std::accumulate(files.pauses.begin(), files.pauses.end(), 0);
            EXPECT_LE(paused, c.wait.count());
            for (const int pause : files.pauses) {
                EXPECT_GE(pause, 1);
                EXPECT_LE(pause, 10);
            }
            if (c.wait.count() == 0) {
                EXPECT_TRUE(files.pauses.empty());
            } else {
                EXPECT_GE(files.pauses.size(), 4u);
                EXPECT_GE(took, c.wait - milliseconds(1));
            }
            EXPECT_LT(took, c.wait + slack);
            XB_ASSERT_OK(engine.closeTable(t));
            close(other);
        }
    }
}

// A journal "anna" left with 0600: empty (she died before she wrote to it)
// it holds nothing, so the table opens and, alone, saves; with a call in it
// nobody but anna can tell what it holds, and the table is not read.
TEST_F(JournalLock, AJournalAMemberMayNotReadStopsTheOpenOnlyWhenItMayHoldASave)
{
    const std::string journal = Journal::pathFor(path("j.dbf"));
    writeFile("j.dbf.jnl", {});
    {
        ForeignJournal member(journal, false);
        Engine engine(&member);
        Table* t = nullptr;
        XB_ASSERT_OK(engine.openTable(path("j.dbf"), &t));
        appendTexts(t, {{"NAME", "four"}});
        XB_ASSERT_OK(engine.closeTable(t));
        EXPECT_FALSE(m_engine.env()->exists(journal));
    }
    dieInAnAppend();
    const auto torn = readFile("j.dbf");
    ForeignJournal member(journal, false);
    Engine engine(&member);
    Table* t = nullptr;
    const Status s = engine.openTable(path("j.dbf"), &t);
    EXPECT_EQ(s.message(),
              journal
                  + ": only anna, the owner of this journal, may read it, and it may hold a save to "
                    "the table that was left unfinished; anna must open the table (with the "
                    "program, bmtool check or bmtool dump) to put it right");
    EXPECT_EQ(readFile("j.dbf"), torn);
}

// A read-only handle that played a dead writer's journal back removes it
// when it is the last to close, as a writer does.
TEST_F(JournalLock, AReadOnlyHandleThatClosesLastRemovesAPlayedBackJournal)
{
    const auto dbf = readFile("j.dbf");
    dieInAnAppend();
    Engine reader(Env::standard());
    reader.settings().readOnly = true;
    Table* t = nullptr;
    XB_ASSERT_OK(reader.openTable(path("j.dbf"), &t));
    EXPECT_EQ(readFile("j.dbf"), dbf);
    XB_ASSERT_OK(reader.closeTable(t));
    EXPECT_FALSE(m_engine.env()->exists(Journal::pathFor(path("j.dbf"))));
}

} // namespace
