/*
 * Owns the open tables and the settings, and is the single place where locks are waited for.
 * Tables are opened or created through Table, then passed through every open hook before the
 * engine keeps them. Lock waits all pass through waitFor, which tries once, then sleeps up to a
 * budget bounded by the session budget and by any LockDeadline in force, telling an observer of
 * long waits. The error code and last status are kept apart from all of this for callers to set.
 */
#include "xbase/Engine.h"

#include "xbase/LockWait.h"
#include "xbase/MissingIndex.h"
#include "xbase/Table.h"

#include <algorithm>

namespace xbase {
namespace {

// Validates a new field and normalises it in place. For C, the width must be 1 to 254. For N and
// F, the width must be 1 to 20 with decimals + 2 ≤ width, so width 5 allows 3 decimals but not 4.
// D, L and M get their fixed widths, and every type except N and F leaves with zero decimals.
Status checkNewField(FieldDescriptor& f)
{
    switch (f.type) {
    case 'C':
        if (f.length < 1 || f.length > 254)
            return Status::invalidArgument("field " + f.name + ": width 1 to 254");
        f.decimals = 0;
        return Status::ok();
    case 'N':
    case 'F':
        if (f.length < 1 || f.length > 20 || (f.decimals > 0 && f.decimals + 2 > f.length))
            return Status::invalidArgument("field " + f.name + ": width 1 to 20 with room for the decimals");
        return Status::ok();
    case 'D': f.length = 8; break;
    case 'L': f.length = 1; break;
    case 'M': f.length = 10; break;
    default:
        return Status::invalidArgument("field " + f.name + ": type " + std::string(1, f.type)
                                       + " is not a FoxPro 2.x type");
    }
    f.decimals = 0;
    return Status::ok();
}

} // namespace

Engine::Engine(Env* env) : m_env(env) { installStandardExtensions(*this); }

Engine::~Engine() { (void)closeAll(); }

Status Engine::adopt(std::unique_ptr<Table> table, Table** out)
{
    // Hooks run in the order they were added, and the first failure closes the table, which the
    // unique_ptr then destroys; *out is set only on success.
    for (const OpenHook& hook : m_openHooks) {
        Status s = hook(*table);
        if (!s.isOk()) {
            (void)table->close();
            return s;
        }
    }
    *out = table.get();
    m_tables.push_back(std::move(table));
    return Status::ok();
}

Status Engine::openTable(const std::string& path, Table** out)
{
    std::unique_ptr<Table> table;
    XB_RETURN_IF_ERROR(Table::open(*this, path, &table));
    return adopt(std::move(table), out);
}

Status Engine::createTable(const std::string& path, const TableDefinition& def, Table** out)
{
    // The definition is copied so that validation can rewrite lengths and decimals and clear the
    // flags without touching the caller's fields.
    std::vector<FieldDescriptor> fields = def.fields;
    for (FieldDescriptor& f : fields) {
        f.flags = 0;
        Status s = checkNewField(f);
        if (!s.isOk())
            return Status::invalidArgument(path + ": " + s.message());
    }
    RecordLayout layout;
    XB_RETURN_IF_ERROR(RecordLayout::build(std::move(fields), path, &layout));
    TableHeader header;
    header.version = layout.hasMemo() ? kFoxPro2Memo : kFoxBase;
    header.flags = def.structuralIndex ? kTableHasStructuralIndex : 0;
    header.codePage = 0x03;
    // The header length is the fixed header plus 32 bytes per field descriptor plus one further
    // byte.
    header.headerLength = uint16_t(TableHeader::kSize + 32 * layout.fieldCount() + 1);
    header.recordLength = uint16_t(layout.recordLength());
    header.touch();
    XB_RETURN_IF_ERROR(Table::create(*this, path, header, layout));
    XB_RETURN_IF_ERROR(openTable(path, out));
    // The index of a new table is its creator's to make (Index::create, from
    // every record written meanwhile): until then this handle writes as one
    // of a table without an index. Other opens find the index missing.
    MissingIndex::dropFrom(**out);
    return Status::ok();
}

Status Engine::closeTable(Table* table)
{
    auto it = std::find_if(m_tables.begin(), m_tables.end(), [table](const auto& t) { return t.get() == table; });
    if (it == m_tables.end())
        return Status::invalidArgument("the table is not open in this engine");
    Status s = (*it)->close();
    // The table is dropped from the list even when close() fails, which closeAll relies on so that
    // its loop always ends.
    m_tables.erase(it);
    return s;
}

Status Engine::closeAll()
{
    Status result;
    while (!m_tables.empty()) {
        Status s = closeTable(m_tables.front().get());
        // Only the first failure is kept, but every table is still closed.
        if (result.isOk())
            result = s;
    }
    return result;
}

std::chrono::microseconds Engine::sessionLockBudget() const
{
    // A negative setting counts as a zero budget.
    return std::chrono::milliseconds(std::max(0, m_settings.lockBudgetMs));
}

std::chrono::microseconds Engine::lockBudgetLeft() const
{
    using Clock = LockWait::Clock;
    const Clock::time_point now = Clock::now();
    const Clock::time_point deadline = LockWait::deadlineOf(now, sessionLockBudget(), m_lockDeadline);
    if (deadline <= now)
        return std::chrono::microseconds(0);
    // An unbounded deadline is reported as the full session budget instead of a subtraction from
    // the largest time point.
    if (deadline == Clock::time_point::max())
        return sessionLockBudget();
    return std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
}

LockBudgetLeft Engine::lockBudgetLeftQuery() const
{
    return [this] { return lockBudgetLeft(); };
}

// The settings' attempts and delay bound the wait: about (attempts - 1) x
// delay before Locked, one try when attempts is 1.
std::chrono::microseconds Engine::lockBudget() const
{
    const int attempts = m_settings.lockAttempts;
    const int64_t delay = std::max(0, m_settings.lockDelayMs);
    // -1 attempts means that the whole session budget is used.
    if (attempts < 0)
        return sessionLockBudget();
    // Attempts 3 and delay 100 ms give 200 ms; attempts 1 or 0 give zero, which is a single try.
    // The product is formed in int64_t before being capped at the session budget.
    return std::min<std::chrono::microseconds>(std::chrono::milliseconds(int64_t(std::max(0, attempts - 1)) * delay),
                                               sessionLockBudget());
}

std::chrono::microseconds Engine::openLockBudget() const
{
    if (m_settings.lockAttempts >= 0)
        return lockBudget();
    // With the default 100 ms delay, this is (10 - 1) × 100 = 900 ms, again never more than the
    // session budget.
    return std::min<std::chrono::microseconds>(
        std::chrono::milliseconds(int64_t(kBoundedOpenAttempts - 1) * std::max(0, m_settings.lockDelayMs)),
        sessionLockBudget());
}

// Within the budget the lock is taken as soon as it frees, not at the next
// attempt.
Status Engine::waitLock(File& file, uint64_t offset, uint64_t length)
{
    Status s = waitFor(file, offset, length, true, lockBudget());
    // Only a refusal is reworded with the file and offset; success and other errors pass through
    // unchanged.
    if (s.isLocked())
        return Status::locked(file.path() + ": held by another user (lock at " + std::to_string(offset) + ")");
    return s;
}

Status Engine::waitFileLock(File& file, uint64_t offset, bool exclusive)
{
    // A one-byte lock, allowed the whole session budget.
    return waitFor(file, offset, 1, exclusive, sessionLockBudget());
}

FileLockWaiter Engine::fileLockWaiter()
{
    return [this](File& file, uint64_t offset, bool exclusive) { return waitFileLock(file, offset, exclusive); };
}

// A wait that outlasts a moment is told to the observer before the thread
// sleeps for the rest of it, so that a window can show what it waits for
// while it cannot serve its own events; a short one costs nothing more.
Status Engine::waitFor(File& file, uint64_t offset, uint64_t length, bool exclusive, std::chrono::microseconds budget)
{
    using Clock = LockWait::Clock;
    // Any result other than Locked, whether success or error, returns at once and is not counted
    // as refused.
    Status s = file.tryLock(offset, length, exclusive);
    if (!s.isLocked())
        return s;
    const Clock::time_point now = Clock::now();
    const std::chrono::microseconds bounded = std::clamp(budget, std::chrono::microseconds(0), sessionLockBudget());
    const Clock::time_point deadline = LockWait::deadlineOf(now, bounded, m_lockDeadline);
    // With no time left, the single try stands and s stays Locked.
    if (deadline > now) {
        const Clock::time_point moment = now + LockWait::kMoment;
        if (m_lockObserver && deadline > moment) {
            s = file.waitLock(offset, length, exclusive, moment);
            // lockWaitGoesOn and lockWaitEnded are always called as a pair, around the remainder
            // of the wait.
            if (s.isLocked()) {
                m_lockObserver->lockWaitGoesOn(file.path());
                s = file.waitLock(offset, length, exclusive, deadline);
                m_lockObserver->lockWaitEnded(file.path());
            }
        } else {
            s = file.waitLock(offset, length, exclusive, deadline);
        }
    }
    // Every refusal is counted, including one after a zero budget.
    if (s.isLocked())
        ++m_locksRefused;
    return s;
}

// The outer deadline is saved so that the destructor can restore it, which lets LockDeadlines
// nest.
LockDeadline::LockDeadline(Engine& engine) : m_engine(engine), m_outer(engine.m_lockDeadline)
{
    m_engine.m_lockDeadline = LockWait::deadlineOf(LockWait::Clock::now(), engine.sessionLockBudget(), m_outer);
}

void Engine::setErrorCode(int code)
{
    m_errorCode = code;
    // A nonzero code leaves the previous status in place; only clearing the code to 0 resets it.
    if (code == 0)
        m_lastError = Status::ok();
}

void Engine::recordError(int code, const Status& status)
{
    m_errorCode = code;
    m_lastError = status;
}

} // namespace xbase
