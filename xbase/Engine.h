#pragma once

#include "xbase/Env.h"
#include "xbase/LockWait.h"
#include "xbase/RecordLayout.h"
#include "xbase/Status.h"

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace xbase {

class Table;

// How the engine opens tables and waits for locks. One set per engine; a
// change applies to every later open and lock.
struct EngineSettings {
    bool exclusive = false;  // open tables exclusively instead of shared
    bool readOnly = false;   // open files read-only (and take no record locks)
    bool readLock = false;   // lock each record before reading it
    bool lockEnforce = true; // a changed record must be locked before it is written
    int lockAttempts = -1;   // tries per record lock; -1 as many as the lock budget allows
    int lockDelayMs = 100;   // pause between two tries of a record lock
    // The session's lock budget: no wait for a lock lasts longer, and the
    // waits of one operation (LockDeadline) last no longer together. A
    // record lock waits (lockAttempts - 1) x lockDelayMs within it; the
    // locks that every writer of a table takes for the moment of one write
    // (append, journal, index, memo) wait all of it, since a healthy holder
    // lets go at once but a busy machine may keep it, and the writers
    // queued before it, from running for a while.
    int lockBudgetMs = int(LockWait::kSessionBudget.count());
    bool errTagName = true; // a missing tag name counts as an error (used by the index)
    // Index pages (512 bytes each) a handle keeps decoded between calls, per
    // index file; the least recently used leaves go first beyond it. With 8,192
    // random seeks over 300,000 rows ran 1.6 times as fast as with 2,048,
    // for about 1.5 MB more.
    size_t indexCachePages = 8192;
};

// What a new table holds. Tables are made as FoxPro 2.x: 0xF5 with a memo
// file when a field is a memo, 0x03 otherwise, code page mark 0x03.
struct TableDefinition {
    std::vector<FieldDescriptor> fields; // name, type, length, decimals
    bool structuralIndex = false;        // sets the structural .cdx flag
};

// The engine: its settings, the tables it has open, and the hooks that attach
// extensions (the index) to every table it opens. Not thread-safe; one
// thread uses an engine and its tables.
class Engine {
public:
    // Runs after a table's files are open and before the open succeeds; a
    // failure fails the open. Extensions attach themselves here
    // (Table::addExtension, addObserver).
    using OpenHook = std::function<Status(Table&)>;

    explicit Engine(Env* env = Env::standard());
    ~Engine(); // closes every table still open
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Env* env() const { return m_env; }
    EngineSettings& settings() { return m_settings; }
    const EngineSettings& settings() const { return m_settings; }

    // Opens a table (shared or exclusive by the settings). The engine owns
    // the table until closeTable or its own end.
    Status openTable(const std::string& path, Table** out);
    // Creates a new table (the data file must not exist; a memo file of the
    // same name is replaced) and opens it as openTable does.
    Status createTable(const std::string& path, const TableDefinition& def, Table** out);
    // Writes pending changes, closes the files and destroys the table.
    Status closeTable(Table* table);
    // Closes every open table; the first failure is returned.
    Status closeAll();
    size_t openCount() const { return m_tables.size(); }

    void addOpenHook(OpenHook hook) { m_openHooks.push_back(std::move(hook)); }

    // Waits for a record's byte-range lock of `file` (exclusively) as the
    // settings say: up to lockBudget(), taking the lock as soon as it frees.
    // Locked when another holder kept it throughout.
    Status waitLock(File& file, uint64_t offset, uint64_t length = 1);
    // Waits for a lock every writer of a table takes for the moment of one
    // write (append, journal, index, memo): up to the session's lock budget.
    Status waitFileLock(File& file, uint64_t offset, bool exclusive = true);
    // waitFileLock, for the parts of a table that lock its files.
    FileLockWaiter fileLockWaiter();
    // lockBudgetLeft, for the parts of a table that wait in other ways.
    LockBudgetLeft lockBudgetLeftQuery() const;
    // Waits for a lock up to `budget` (a try alone for none), never past
    // the session's lock budget nor the deadline of a LockDeadline: the
    // one way every lock of the engine's tables is waited for. A wait that
    // lasts LockWait::kMoment is told to the observer.
    Status waitFor(File& file, uint64_t offset, uint64_t length, bool exclusive, std::chrono::microseconds budget);

    // The session's lock budget (EngineSettings::lockBudgetMs).
    std::chrono::microseconds sessionLockBudget() const;
    // What is left of it now: the whole budget, or less inside a
    // LockDeadline, up to its deadline; never below zero.
    std::chrono::microseconds lockBudgetLeft() const;
    // How long a record lock is waited for: (lockAttempts - 1) x
    // lockDelayMs, no wait for one attempt, the session's budget for -1;
    // never longer than that.
    std::chrono::microseconds lockBudget() const;
    // How long a shared open waits for the open lock: lockBudget(), but
    // with attempts without end only kBoundedOpenAttempts delays: a table
    // opened exclusively elsewhere (a re-index, a bulk append) may stay so
    // for minutes, and its opener is told so after as long as the data
    // store waits for a record instead of for the whole budget.
    std::chrono::microseconds openLockBudget() const;
    static constexpr int kBoundedOpenAttempts = 10;

    // Who hears of waits that last (not owned; nullptr: nobody).
    void setLockWaitObserver(LockWaitObserver* observer) { m_lockObserver = observer; }
    // How many locks were given up because another holder kept them
    // through the wait: an operation that notes it before and after knows
    // whether a lock refused it.
    uint64_t locksRefused() const { return m_locksRefused; }

    // The error state: an error code (0 none) and the status that set it.
    int errorCode() const { return m_errorCode; }
    void setErrorCode(int code);
    const Status& lastError() const { return m_lastError; }
    void recordError(int code, const Status& status);

private:
    Status adopt(std::unique_ptr<Table> table, Table** out);

    Env* m_env;
    EngineSettings m_settings;
    std::list<std::unique_ptr<Table>> m_tables;
    std::vector<OpenHook> m_openHooks;
    int m_errorCode = 0;
    Status m_lastError;
    LockWaitObserver* m_lockObserver = nullptr;
    uint64_t m_locksRefused = 0;
    LockWait::Clock::time_point m_lockDeadline = LockWait::Clock::time_point::max();
    friend class LockDeadline;
};

// Bounds every lock wait of the engine, for as long as it lives, by one
// deadline: the session's lock budget from its making, or the earlier
// deadline of one that lives around it. An operation that takes several
// locks in turn (an identifier, then the row, its index and its memos)
// thus waits no longer in all than one budget, and gives up, when another
// user keeps a lock, within it.
class LockDeadline {
public:
    explicit LockDeadline(Engine& engine);
    ~LockDeadline() { m_engine.m_lockDeadline = m_outer; }
    LockDeadline(const LockDeadline&) = delete;
    LockDeadline& operator=(const LockDeadline&) = delete;

private:
    Engine& m_engine;
    LockWait::Clock::time_point m_outer;
};

// Installs the extensions every engine carries (called by the constructor).
// Defined in StandardExtensions.cpp, the one place that lists them.
void installStandardExtensions(Engine& engine);

} // namespace xbase
