#pragma once

#include "xbase/Env.h"
#include "xbase/Status.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace xbase {

// Waits for a lock of a table's file that every writer of the table takes
// for the moment of one write (the append, journal, index and memo locks):
// exclusively, or shared. The engine's waitFileLock, which keeps to the
// session's lock budget; tables hand it to the parts that lock their files.
using FileLockWaiter = std::function<Status(File& file, uint64_t offset, bool exclusive)>;

// What is left of the session's lock budget (Engine::lockBudgetLeft): for
// the parts of a table that wait for something else than a lock, within it.
using LockBudgetLeft = std::function<std::chrono::microseconds()>;

// Hears of lock waits that last (Engine::setLockWaitObserver): a program
// with windows says what it waits for while the window cannot. Called on
// the waiting thread, inside the engine's call: it must not call the engine.
class LockWaitObserver {
public:
    virtual ~LockWaitObserver() = default;
    // A wait for a lock of `path` has lasted LockWait::kMoment and goes on:
    // called before the thread sleeps for the rest of it.
    virtual void lockWaitGoesOn(const std::string& path) = 0;
    // That wait has ended, the lock taken or given up.
    virtual void lockWaitEnded(const std::string& path) = 0;
};

// Waits for a byte-range lock of `file` until it is free or `budget` has
// passed (a negative budget waits without end; a zero budget tries once).
// After one try that finds the lock held, the file waits for it
// (File::waitLock): a file on a file system sleeps in the lock call and is
// woken when the holder lets go, so a waiting writer leaves the processor
// to the one it waits for and sends no request while it sleeps; it is
// through as soon as the lock is free, and gives up no sooner and no later
// than its budget says. Gives the last try's status: Locked when the holder
// kept it throughout.
class LockWait {
public:
    using Clock = std::chrono::steady_clock;

    // The pauses of poll(): the first, and the longest, which a wait that
    // has lasted kPatience keeps to.
    static constexpr std::chrono::microseconds kFirstPause{20};
    static constexpr std::chrono::milliseconds kLongPause{10};
    static constexpr std::chrono::milliseconds kPatience{10};
    // The session's lock budget unless the engine's settings say otherwise
    // (EngineSettings::lockBudgetMs), and the wait of a file that has no
    // engine to ask.
    static constexpr std::chrono::milliseconds kSessionBudget{30000};
    // How long a wait lasts before its observer hears of it.
    static constexpr std::chrono::milliseconds kMoment{300};

    static Status take(File& file, uint64_t offset, uint64_t length, bool exclusive, std::chrono::microseconds budget);
    // The deadline of a wait of `budget` from `now`: never past `cap`, the
    // largest time point for a negative budget or one past what the clock
    // can count.
    static Clock::time_point deadlineOf(Clock::time_point now, std::chrono::microseconds budget,
                                        Clock::time_point cap = Clock::time_point::max());

    // The wait of a file that cannot sleep in its lock call: tries again
    // after pauses that double from kFirstPause and, once the wait has
    // lasted kPatience, stay at kLongPause, so that a long wait makes at
    // most about a hundred tries a second. The last pause ends at the
    // deadline (Clock::time_point::max(): no end) with a last try.
    static Status poll(File& file, uint64_t offset, uint64_t length, bool exclusive, Clock::time_point deadline);
};

} // namespace xbase
