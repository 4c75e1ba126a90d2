#include "ChildProcess.h"
#include "ForwardingFile.h"
#include "ReadOnlyAccount.h"
#include "StoppingEnv.h"
#include "XbaseFixture.h"

#include "xbase/Index.h"
#include "xbase/IndexC4.h"
#include "xbase/IndexCheck.h"
#include "xbase/Journal.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>
#include <utility>

// Readers that have the table open while a writer is killed in the middle
// of a save: a walk that starts after the death never meets what the
// journal's play-back takes away (a row in record order that the tags
// lack, a memo of it), whether the reader may write the table or only read
// it, and whether it walks in record order, in tag order or seeks.

using namespace xbase;

namespace {

// The files of a reader, with a test taking part in its steps on its
// table's data file: `onStep` runs after each look at the size, before
// each read of the header (at 0), and after each hold of the journal lock
// taken exclusively (which a reader takes only to play a call back) ends.
class ReaderSteps final : public EnvWrapper {
public:
    enum class Step { Size, Header, PlayedBack };
    ReaderSteps(Env* target, std::string dataFile) : EnvWrapper(target), m_dataFile(std::move(dataFile)) {}
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
    void step(Step s)
    {
        if (onStep)
            onStep(s);
    }
    const std::string& dataFile() const { return m_dataFile; }
    std::function<void(Step)> onStep;

private:
    std::string m_dataFile;
};

class ReaderStepsFile final : public ForwardingFile {
public:
    ReaderStepsFile(ReaderSteps& env, std::unique_ptr<File> target) : ForwardingFile(std::move(target)), m_env(env) {}
    Status size(uint64_t* out) override
    {
        const Status s = ForwardingFile::size(out);
        if (watched())
            m_env.step(ReaderSteps::Step::Size);
        return s;
    }
    Status readAt(uint64_t offset, void* buf, size_t n, size_t* got, Access how) override
    {
        if (offset == 0 && watched())
            m_env.step(ReaderSteps::Step::Header);
        return ForwardingFile::readAt(offset, buf, n, got, how);
    }
    Status tryLock(uint64_t offset, uint64_t length, bool exclusive) override
    {
        return held(ForwardingFile::tryLock(offset, length, exclusive), offset, exclusive);
    }
    Status waitLock(uint64_t offset, uint64_t length, bool exclusive,
                    std::chrono::steady_clock::time_point deadline) override
    {
        return held(ForwardingFile::waitLock(offset, length, exclusive, deadline), offset, exclusive);
    }
    Status unlock(uint64_t offset, uint64_t length) override
    {
        const Status s = ForwardingFile::unlock(offset, length);
        if (offset == Journal::kLockOffset && std::exchange(m_playing, false))
            m_env.step(ReaderSteps::Step::PlayedBack);
        return s;
    }

private:
    bool watched() const { return path() == m_env.dataFile(); }
    Status held(Status s, uint64_t offset, bool exclusive)
    {
        if (s.isOk() && offset == Journal::kLockOffset && exclusive && watched())
            m_playing = true;
        return s;
    }

    ReaderSteps& m_env;
    bool m_playing = false;
};

Status ReaderSteps::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out)
{
    return openForwarded<ReaderStepsFile>(*this, path, mode, out);
}

class DeadWriterReader : public XbaseFixture {
protected:
    void SetUp() override { makeThreeNames("w.dbf"); }

    // The body of a writer that appends `name` and stops at its n-th write
    // (StoppingEnv, with `pause`); killed there, it ends at once.
    static void append(const std::string& table, long n, const std::string& name, std::function<void()> pause = {})
    {
        // What a writer before left is put back first, so that the writes
        // counted are the append's.
        Engine plain;
        Table* t = nullptr;
        if (!plain.openTable(table, &t).isOk() || !plain.closeTable(t).isOk())
            ::_exit(2);
        StoppingEnv env(Env::standard(), n, std::move(pause));
        Engine engine(&env);
        if (!engine.openTable(table, &t).isOk())
            ::_exit(2);
        Status s = t->appendStart();
        if (s.isOk())
            s = t->field("NAME")->assignText(name);
        if (s.isOk())
            s = t->field("NOTES")->assignMemo("memo of " + name);
        if (s.isOk())
            s = t->append();
        if (env.stopped())
            ::kill(::getpid(), SIGKILL); // dead where the write stopped: nothing after it reached the files
        ::_exit(s.isOk() ? 0 : 3);
    }

    // A process that appends `name` and is killed at its n-th write (which
    // gets half its bytes through). False when the append got through
    // whole before that.
    bool killedAt(long n, const std::string& name = "four")
    {
        const std::string table = path("w.dbf");
        ChildProcess writer([table, n, name](ChildProcess&) { append(table, n, name); });
        const int exit = writer.wait();
        EXPECT_TRUE(exit == -1 || exit == 0) << "the writer ended with " << exit;
        return exit == -1;
    }

    // A process that appends `name` and stands still, alive, at its n-th
    // write until it is killed (or the child ends with the test); null when
    // the append got through whole before that.
    std::unique_ptr<ChildProcess> standingAt(long n, const std::string& name = "four")
    {
        const std::string table = path("w.dbf");
        auto writer = std::make_unique<ChildProcess>([table, n, name](ChildProcess& self) {
            append(table, n, name, [&self] {
                self.send('s');
                (void)self.receive(60000);
                ::kill(::getpid(), SIGKILL);
            });
        });
        if (writer->receive() == 's')
            return writer;
        EXPECT_EQ(writer->wait(), 0) << "the writer neither stood still nor got through";
        return nullptr;
    }

    // Another process opens the table and so plays back what the journal
    // holds, and closes it again.
    void playBackElsewhere()
    {
        const std::string table = path("w.dbf");
        ChildProcess other([table](ChildProcess&) {
            Engine engine;
            Table* t = nullptr;
            ::_exit(engine.openTable(table, &t).isOk() && engine.closeTable(t).isOk() ? 0 : 2);
        });
        EXPECT_EQ(other.wait(), 0) << "the other process could not open the table";
    }

    // Whether a writer holds the index lock (while it writes index pages).
    bool indexLocked()
    {
        std::unique_ptr<File> cdx;
        EXPECT_TRUE(Env::standard()->open(path("w.cdx"), Env::OpenMode::ReadOnly, &cdx).isOk());
        return cdx && !cdx->tryLock(0x7FFFFFFE, 1, false).isOk(); // the index file's lock byte
    }

    // The records the table holds, as a new opener counts them.
    uint32_t recordsHeld()
    {
        Engine other;
        Table* t = nullptr;
        uint32_t count = 0;
        EXPECT_TRUE(other.openTable(path("w.dbf"), &t).isOk() && t->recordCount(&count).isOk());
        return count;
    }

    // Kills writers at their first write, their second, ... until one dies
    // with the row in the data file (whole: with all its bytes).
    void killOnceTheRowIsInTheFile(bool whole = false)
    {
        const auto dbf = readFile("w.dbf");
        const size_t grown = whole ? size_t(dbf[10] | dbf[11] << 8) : 1;
        for (long n = 1; readFile("w.dbf").size() < dbf.size() + grown; ++n)
            ASSERT_TRUE(killedAt(n)) << "the append got through whole before its row was seen in the file";
    }

    // The names of a walk from top to end, in the order selected.
    static std::vector<std::string> walk(Table* t)
    {
        std::vector<std::string> names;
        Status s;
        for (s = t->top(); s.isOk() && !t->eof(); s = t->skip(1)) {
            const std::string* memo = nullptr;
            EXPECT_TRUE(t->field("NOTES")->memo(&memo).isOk());
            std::string name = t->field("NAME")->text();
            names.push_back(name.erase(name.find_last_not_of(' ') + 1));
        }
        EXPECT_TRUE(s.isOk()) << s.toString();
        return names;
    }

    static std::string nameOf(Table* t)
    {
        if (t->eof())
            return "(end)";
        std::string name = t->field("NAME")->text();
        return name.erase(name.find_last_not_of(' ') + 1);
    }

    static std::vector<std::string> inRecordOrder(Table* t)
    {
        EXPECT_EQ(d4tagSelect(t, nullptr), C4_SUCCESS);
        return walk(t);
    }

    static std::vector<std::string> inTagOrder(Table* t)
    {
        EXPECT_EQ(d4tagSelect(t, d4tag(t, "NAME")), C4_SUCCESS);
        return walk(t);
    }

    const std::vector<std::string> m_three{"one", "two", "three"};
};

// Killed at every write of an append, in turn, until a kill comes after
// the call was done: the readers, open since before the first kill, see the
// three rows, or the four once the call was done, in record and in tag
// order alike. Which reader looks first (and so plays the journal back),
// and whether it walks or seeks, changes from kill to kill.
TEST_F(DeadWriterReader, AWalkThatStartsAfterAWriterDiedNeverMeetsItsHalfSavedRow)
{
    const auto dbf = readFile("w.dbf"), fpt = readFile("w.fpt");
    Engine readOnly;
    readOnly.settings().readOnly = true;
    Table* viewer = nullptr; // opened read-only
    XB_ASSERT_OK(readOnly.openTable(path("w.dbf"), &viewer));
    Table* shared = open("w.dbf"); // opened as the program opens tables
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(inRecordOrder(viewer), m_three);

    const std::vector<std::string> four{"one", "two", "three", "four"};
    int rowInTheFile = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        const bool killed = killedAt(n);
        rowInTheFile += killed && readFile("w.dbf").size() > dbf.size();
        std::vector<std::string> rows;
        switch (n % 3) {
        case 0:
            rows = inRecordOrder(viewer);
            EXPECT_EQ(inTagOrder(shared).size(), rows.size());
            break;
        case 1:
            rows = inRecordOrder(shared);
            EXPECT_EQ(inTagOrder(viewer).size(), rows.size());
            break;
        default: {
            // A seek starts a walk too.
            ASSERT_EQ(d4tagSelect(shared, d4tag(shared, "NAME")), C4_SUCCESS);
            const bool found = d4seek(shared, "FOUR") == C4_SUCCESS;
            rows = inRecordOrder(viewer);
            EXPECT_EQ(found, rows.size() == 4);
        }
        }
        const bool saved = rows.size() == four.size();
        EXPECT_EQ(rows, saved ? four : m_three);
        EXPECT_EQ(inRecordOrder(viewer), rows);
        EXPECT_EQ(inRecordOrder(shared), rows);
        if (saved || !killed)
            break;
        EXPECT_EQ(readFile("w.dbf"), dbf);
        EXPECT_EQ(readFile("w.fpt"), fpt);
    }
    EXPECT_GT(rowInTheFile, 0) << "no kill left the row in the data file";
    EXPECT_EQ(inTagOrder(shared), std::vector<std::string>({"four", "one", "three", "two"}));
    close(shared);
}

// Readers whose walks are under way when a writer is killed in the middle
// of its save, and another opener plays the save back between two of their
// steps. The step before the play-back reads the index afresh (the walk
// last looked longer ago than a step trusts what it read), so it may see
// the dead writer's row in the tag, or pages it left half written; the
// step after it comes at once. No walk fails: one whose tag named the row
// that is gone, or met a page that does not fit, reads again under the
// journal lock and ends as the record-order walk does.
TEST_F(DeadWriterReader, AWalkUnderWayGoesOnWhenAPlayBackTakesTheRowItsTagNamed)
{
    const auto dbf = readFile("w.dbf");
    Table* byTag = open("w.dbf");
    Table* byRecord = open("w.dbf");
    Table* bySeek = open("w.dbf");
    ASSERT_TRUE(byTag && byRecord && bySeek);
    ASSERT_EQ(d4tagSelect(byTag, d4tag(byTag, "NAME")), C4_SUCCESS);
    ASSERT_EQ(d4tagSelect(bySeek, d4tag(bySeek, "NAME")), C4_SUCCESS);
    auto step = [](Table* t) {
        const Status s = t->skip(1);
        EXPECT_TRUE(s.isOk()) << s.toString();
        return s.isOk() ? nameOf(t) : std::string("(failed)");
    };
    auto seekNext = [](Table* t) {
        const int r = d4seekNext(t, "");
        EXPECT_TRUE(r == C4_SUCCESS || r == C4_EOF) << "seek: " << r << " " << t->engine().lastError().toString();
        return r == C4_SUCCESS ? nameOf(t) : r == C4_EOF ? std::string("(end)") : std::string("(failed)");
    };
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        // Tag order: one three two; record order: one two three.
        XB_ASSERT_OK(byTag->top());
        ASSERT_EQ(step(byTag), "three");
        XB_ASSERT_OK(byRecord->top());
        ASSERT_EQ(step(byRecord), "two");
        ASSERT_EQ(d4seek(bySeek, ""), C4_SUCCESS);
        ASSERT_EQ(seekNext(bySeek), "three");

        const bool killed = killedAt(n, "zulu");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(step(byTag), "two");
        EXPECT_EQ(step(byRecord), "three");
        EXPECT_EQ(seekNext(bySeek), "two");
        {
            Engine other; // opens the table and so plays the save back
            Table* t = nullptr;
            XB_ASSERT_OK(other.openTable(path("w.dbf"), &t));
            XB_ASSERT_OK(other.closeTable(t));
        }
        // The row stays when the writer died once its save was done.
        const bool saved = fileSize("w.dbf") > dbf.size();
        EXPECT_TRUE(saved || killed);
        const std::string last = saved ? "zulu" : "(end)";
        EXPECT_EQ(step(byTag), last);
        EXPECT_EQ(step(byRecord), last);
        EXPECT_EQ(seekNext(bySeek), last);
        if (saved)
            break;
    }
    close(bySeek);
    close(byRecord);
    close(byTag);
}

// Damage that is there stays damage: a tag that names a record the file
// does not hold (the table cut back behind the index's back, its count
// with it) fails the walk in tag order once a fresh look finds it too; the
// walk in record order ends where the file does, as always.
TEST_F(DeadWriterReader, AWalkStillFailsOnDamageAFreshLookFindsAsWell)
{
    const auto dbf = readFile("w.dbf");
    const size_t header = dbf[8] | dbf[9] << 8, length = dbf[10] | dbf[11] << 8;
    truncate("w.dbf", header + 2 * length);
    patch("w.dbf", 4, {2, 0, 0, 0});
    Table* t = open("w.dbf");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(inRecordOrder(t), std::vector<std::string>({"one", "two"}));
    ASSERT_EQ(d4tagSelect(t, d4tag(t, "NAME")), C4_SUCCESS);
    XB_ASSERT_OK(t->top());
    const Status s = t->skip(1); // to "three", record 3
    EXPECT_TRUE(s.isCorruption()) << s.toString();
    EXPECT_EQ(s.message(), path("w.dbf") + ": record 3 is cut short");
    EXPECT_NE(d4seek(t, "THREE"), C4_SUCCESS);
    EXPECT_NE(m_engine.lastError().message().find("record 3 does not exist"), std::string::npos)
        << m_engine.lastError().toString();
    close(t);
}

// A reader whose account may not write the table cannot play the journal
// back: its walk fails naming the journal rather than show the row; once
// someone who may write has played it back, the walk reads again.
TEST_F(DeadWriterReader, AReaderThatMayNotWriteRefusesToWalkAHalfSavedRow)
{
    ReadOnlyAccount account;
    Engine readOnly(&account);
    readOnly.settings().readOnly = true;
    Table* t = nullptr;
    XB_ASSERT_OK(readOnly.openTable(path("w.dbf"), &t));
    ASSERT_EQ(inRecordOrder(t), m_three);
    const auto dbf = readFile("w.dbf");
    killOnceTheRowIsInTheFile();
    const Status s = t->top();
    EXPECT_TRUE(s.isIOError()) << s.toString();
    EXPECT_EQ(s.message().rfind(Journal::pathFor(path("w.dbf"))
                                    + ": this journal holds a save to the table that was "
                                      "left unfinished; ",
                                0),
              0u)
        << s.toString();

    Table* writer = open("w.dbf");
    ASSERT_NE(writer, nullptr);
    close(writer);
    EXPECT_EQ(readFile("w.dbf"), dbf);
    EXPECT_EQ(inRecordOrder(t), m_three);
}

// A check keeps writers out while it reads; a writer that died after the
// check's table was opened has its call played back first, so the check
// reports a sound index, not the dead writer's row.
TEST_F(DeadWriterReader, ACheckOpenBeforeAWriterDiedChecksThePlayedBackTable)
{
    Engine readOnly;
    readOnly.settings().readOnly = true;
    Table* t = nullptr;
    XB_ASSERT_OK(readOnly.openTable(path("w.dbf"), &t));
    const auto dbf = readFile("w.dbf");
    killOnceTheRowIsInTheFile();
    std::vector<std::string> problems;
    XB_ASSERT_OK(checkIndex(*t, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(readFile("w.dbf"), dbf);
    uint32_t count = 0;
    XB_ASSERT_OK(t->recordCount(&count));
    EXPECT_EQ(count, 3u);
}

// A reader counts while a writer's append is under way, or after the
// writer died in it before anyone played the append back: the writer stops
// at every write of the append in turn, and the readers (one as the
// program opens tables, one whose account may only read) count once with
// it standing alive at that write, once after its death there. Then the
// writer is dead, another opener plays the append back, and each reader
// goes to the last record it counted: the record is there, and the count
// was what the table holds.
TEST_F(DeadWriterReader, TheLastRecordCountedIsStillThereAfterAPlayBack)
{
    ReadOnlyAccount account;
    Engine readOnly(&account);
    readOnly.settings().readOnly = true;
    Table* mayOnlyRead = nullptr;
    XB_ASSERT_OK(readOnly.openTable(path("w.dbf"), &mayOnlyRead));
    Table* shared = open("w.dbf");
    ASSERT_NE(shared, nullptr);
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive ? "counted while the writer lived" : "counted once the writer was dead");
        int rowInTheFile = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE("stopped at write " + std::to_string(n));
            const size_t size = fileSize("w.dbf");
            std::unique_ptr<ChildProcess> writer;
            const bool stopped = alive ? (writer = standingAt(n)) != nullptr : killedAt(n);
            rowInTheFile += stopped && fileSize("w.dbf") > size;
            uint32_t counted[2] = {};
            XB_ASSERT_OK(shared->recordCount(&counted[0]));
            XB_ASSERT_OK(mayOnlyRead->recordCount(&counted[1]));
            writer.reset(); // killed where it stood
            Engine other;   // opens the table and so plays the append back
            Table* t = nullptr;
            XB_ASSERT_OK(other.openTable(path("w.dbf"), &t));
            uint32_t holds = 0;
            XB_ASSERT_OK(t->recordCount(&holds));
            XB_ASSERT_OK(other.closeTable(t));
            for (int i = 0; i < 2; ++i) {
                Table* reader = i == 0 ? shared : mayOnlyRead;
                EXPECT_EQ(counted[i], holds) << (i == 0 ? "shared" : "may only read");
                const Status s = reader->go(counted[i]);
                EXPECT_TRUE(s.isOk()) << s.toString();
            }
            if (!stopped)
                break;
        }
        EXPECT_GT(rowInTheFile, 0) << "no stop left the row in the data file";
    }
    close(shared);
    XB_EXPECT_OK(readOnly.closeTable(mayOnlyRead));
}

// Another process plays a dead writer's append back while a reader counts:
// right after the count's first look at the data file's size, or its
// second, ... until a count makes no more looks. The size it read holds
// the row that the play-back cuts off, and the journal no longer shows the
// call; or, once the file was cut, the next writer's append put a row in
// its place and died there. Each reader (one as the program opens tables,
// one whose account may only read) has counted the three rows before; the
// count leaves the fourth out, and go to the last record counted finds it
// once whatever the journal holds is played back.
TEST_F(DeadWriterReader, ACountLeavesOutTheRowAPlayBackInAnotherProcessCutsOffMeanwhile)
{
    ReadOnlyAccount account;
    for (const bool mayOnlyRead : {false, true}) {
        ReaderSteps env(mayOnlyRead ? static_cast<Env*>(&account) : Env::standard(), path("w.dbf"));
        Engine engine(&env);
        engine.settings().readOnly = mayOnlyRead;
        Table* reader = nullptr;
        XB_ASSERT_OK(engine.openTable(path("w.dbf"), &reader));
        uint32_t count = 0;
        XB_ASSERT_OK(reader->recordCount(&count));
        ASSERT_EQ(count, 3u);
        for (const bool refilled : {false, true})
            for (int atLook = 1;; ++atLook) {
                SCOPED_TRACE(std::string(mayOnlyRead ? "a reader that may only read" : "a reader as the program opens")
                             + (refilled ? ", the cut row written again" : "") + ", played back after look "
                             + std::to_string(atLook));
                killOnceTheRowIsInTheFile(true);
                int looks = 0;
                env.onStep = [&](ReaderSteps::Step step) {
                    if (step != ReaderSteps::Step::Size || ++looks != atLook)
                        return;
                    playBackElsewhere();
                    if (refilled)
                        killOnceTheRowIsInTheFile(true);
                };
                const Status counted = reader->recordCount(&count);
                env.onStep = nullptr;
                XB_ASSERT_OK(counted);
                playBackElsewhere();
                EXPECT_EQ(count, 3u);
                const Status s = reader->go(count);
                EXPECT_TRUE(s.isOk()) << s.toString();
                if (looks < atLook)
                    break;
            }
        XB_EXPECT_OK(engine.closeTable(reader));
    }
}

// A reader opens the table while a writer appends: after the open looked
// at the journal and before it reads the table's header, the writer runs
// its append up to each of its writes in turn and stands there, alive
// (killed at once where it would hold the reader's open up on the index
// lock). Once the reader counted, the writer is killed and another process
// plays the append back: the count took the new row in only when the
// append was done, and go to the last record counted finds it.
TEST_F(DeadWriterReader, ACountAtOpenLeavesOutTheRowOfAnAppendUnderWay)
{
    ReadOnlyAccount account;
    for (const bool mayOnlyRead : {false, true}) {
        SCOPED_TRACE(mayOnlyRead ? "a reader that may only read" : "a reader as the program opens tables");
        for (long n = 1;; ++n) {
            SCOPED_TRACE("stopped at write " + std::to_string(n));
            ReaderSteps env(mayOnlyRead ? static_cast<Env*>(&account) : Env::standard(), path("w.dbf"));
            Engine engine(&env);
            engine.settings().readOnly = mayOnlyRead;
            std::unique_ptr<ChildProcess> writer;
            bool ran = false, stood = false;
            env.onStep = [&](ReaderSteps::Step step) {
                if (step != ReaderSteps::Step::Header || std::exchange(ran, true))
                    return;
                writer = standingAt(n);
                stood = writer != nullptr;
                if (stood && indexLocked())
                    writer.reset();
            };
            Table* reader = nullptr;
            XB_ASSERT_OK(engine.openTable(path("w.dbf"), &reader));
            env.onStep = nullptr;
            ASSERT_TRUE(ran);
            uint32_t count = 0;
            XB_ASSERT_OK(reader->recordCount(&count));
            writer.reset(); // killed where it stood
            playBackElsewhere();
            EXPECT_EQ(count, recordsHeld());
            const Status s = reader->go(count);
            EXPECT_TRUE(s.isOk()) << s.toString();
            XB_EXPECT_OK(engine.closeTable(reader));
            if (!stood) // the append was done
                break;
        }
    }
}

// A reader plays a dead writer's append back itself, as its walk starts;
// right after, before it takes its count again, another writer appends and
// is killed with its row in the file. Once the reader counted, another
// process plays that append back: the count left the row out, and go to
// the last record counted finds it.
TEST_F(DeadWriterReader, ACountRightAfterItsOwnPlayBackLeavesOutTheNextWritersRow)
{
    ReaderSteps env(Env::standard(), path("w.dbf"));
    Engine engine(&env);
    Table* reader = nullptr;
    XB_ASSERT_OK(engine.openTable(path("w.dbf"), &reader));
    ASSERT_EQ(inRecordOrder(reader), m_three);
    killOnceTheRowIsInTheFile();
    bool played = false;
    env.onStep = [&](ReaderSteps::Step step) {
        if (step == ReaderSteps::Step::PlayedBack && !std::exchange(played, true))
            killOnceTheRowIsInTheFile(true);
    };
    XB_ASSERT_OK(reader->top());
    env.onStep = nullptr;
    ASSERT_TRUE(played) << "the reader did not play the append back itself";
    uint32_t count = 0;
    XB_ASSERT_OK(reader->recordCount(&count));
    playBackElsewhere();
    EXPECT_EQ(count, 3u);
    const Status s = reader->go(count);
    EXPECT_TRUE(s.isOk()) << s.toString();
    XB_EXPECT_OK(engine.closeTable(reader));
}

// A row past the count that the file holds: a writer stands alive in its
// append, at each write in turn, and the readers (one as the program opens
// tables, one whose account may only read) count the three rows while its
// call is under way. Once the row is whole in the file and the tag holds
// its key, a seek finds it, and it and go land on it at once, without
// waiting for the writer's call to end.
TEST_F(DeadWriterReader, AMoveReachesARowPastTheCountThatAWriterIsStillAppending)
{
    ReadOnlyAccount account;
    Engine readOnly(&account);
    readOnly.settings().readOnly = true;
    // Long enough for a healthy holder; a wait for this writer fails fast.
    readOnly.settings().lockBudgetMs = m_engine.settings().lockBudgetMs = 300;
    Table* readers[2] = {open("w.dbf"), nullptr};
    XB_ASSERT_OK(readOnly.openTable(path("w.dbf"), &readers[1]));
    ASSERT_NE(readers[0], nullptr);
    const size_t size = fileSize("w.dbf");
    const auto dbf = readFile("w.dbf");
    const size_t recordLength = dbf[10] | dbf[11] << 8;
    int reached = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("standing at write " + std::to_string(n));
        std::unique_ptr<ChildProcess> writer = standingAt(n);
        if (!writer)
            break;
        // The index is written and let go once the record is in the file
        // and nobody holds the index lock.
        if (fileSize("w.dbf") >= size + recordLength && !indexLocked()) {
            ++reached;
            for (Table* reader : readers) {
                SCOPED_TRACE(reader == readers[0] ? "as the program opens tables" : "may only read");
                uint32_t count = 0;
                XB_ASSERT_OK(reader->recordCount(&count));
                EXPECT_EQ(count, 3u);
                const Status s = reader->go(4);
                EXPECT_TRUE(s.isOk()) << s.toString();
                EXPECT_EQ(nameOf(reader), "four");
                ASSERT_EQ(d4tagSelect(reader, d4tag(reader, "NAME")), C4_SUCCESS);
                EXPECT_EQ(d4seek(reader, "FOUR"), C4_SUCCESS) << reader->engine().lastError().toString();
                EXPECT_EQ(nameOf(reader), "four");
                XB_EXPECT_OK(reader->top());
            }
        }
        writer.reset(); // killed where it stood
        playBackElsewhere();
    }
    EXPECT_GT(reached, 0) << "the writer never stood with its row whole in the file and the index let go";
    close(readers[0]);
    XB_EXPECT_OK(readOnly.closeTable(readers[1]));
}

// Files whose shared waits for their table's journal lock (a reader that
// holds writers off) run `onWait` first, once.
class WaitWatchingEnv final : public EnvWrapper {
public:
    WaitWatchingEnv() : EnvWrapper(Env::standard()) {}
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
    std::function<void()> onWait;
};

class WaitWatchingFile final : public ForwardingFile {
public:
    WaitWatchingFile(WaitWatchingEnv& env, std::unique_ptr<File> target) : ForwardingFile(std::move(target)), m_env(env)
    {
    }
    Status waitLock(uint64_t offset, uint64_t length, bool exclusive,
                    std::chrono::steady_clock::time_point deadline) override
    {
        if (offset == Journal::kLockOffset && !exclusive && m_env.onWait)
            std::exchange(m_env.onWait, nullptr)();
        return ForwardingFile::waitLock(offset, length, exclusive, deadline);
    }

private:
    WaitWatchingEnv& m_env;
};

Status WaitWatchingEnv::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out)
{
    return openForwarded<WaitWatchingFile>(*this, path, mode, out);
}

// While another process holds the journal lock over a dead writer's call
// (a play-back under way, as far as a reader can tell), what the first look
// of top in tag order meets need not hold together: here the data file
// ends before the record the tag names first (the dead writer's "aaa").
// top looks again with writers held off, which waits for that process
// (here it dies then, and the reader plays the call back itself), and
// starts at the first row the tag keeps.
TEST_F(DeadWriterReader, TopLooksAgainWhenItMeetsAPlayBackUnderWay)
{
    WaitWatchingEnv env;
    Engine engine(&env);
    Table* reader = nullptr;
    XB_ASSERT_OK(engine.openTable(path("w.dbf"), &reader));
    ASSERT_EQ(inTagOrder(reader), std::vector<std::string>({"one", "three", "two"}));
    const size_t size = fileSize("w.dbf");
    const std::string table = path("w.dbf");
    int lookedAgain = 0;
    // Whether the journal holds a call: its magic is whole.
    auto callLeft = [this] {
        const auto journal = readFile(Journal::pathFor("w.dbf"));
        return journal.size() >= 8 && std::string(journal.begin(), journal.begin() + 6) == "XBJRNL";
    };
    for (long n = 1; killedAt(n, "aaa"); ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        if (!callLeft() && fileSize("w.dbf") > size)
            break; // killed once the call was done: the row stays
        if (!callLeft())
            continue; // killed before its call began
        ChildProcess holder([table](ChildProcess& self) {
            std::unique_ptr<File> f;
            if (!Env::standard()->open(table, Env::OpenMode::ReadWrite, &f).isOk()
                || !f->tryLock(Journal::kLockOffset, 1, true).isOk())
                ::_exit(2);
            self.send('h');
            (void)self.receive(60000);
            ::_exit(0);
        });
        ASSERT_EQ(holder.receive(), 'h');
        truncate("w.dbf", size);
        bool waited = false;
        env.onWait = [&] {
            waited = true;
            holder.kill();
            (void)holder.wait();
        };
        const Status s = reader->top();
        env.onWait = nullptr;
        EXPECT_TRUE(s.isOk()) << s.toString();
        EXPECT_EQ(nameOf(reader), "one");
        lookedAgain += waited;
    }
    EXPECT_GT(lookedAgain, 0) << "no first look met the tag past the file's end";
    EXPECT_EQ(inTagOrder(reader), std::vector<std::string>({"aaa", "one", "three", "two"}));
    XB_EXPECT_OK(engine.closeTable(reader));
}

} // namespace
