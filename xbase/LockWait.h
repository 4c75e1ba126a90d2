#pragma once

#include "xbase/Env.h"
#include "xbase/Status.h"

#include <chrono>
#include <cstdint>

namespace xbase {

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

    static Status take(File& file, uint64_t offset, uint64_t length, bool exclusive, std::chrono::microseconds budget);

    // The wait of a file that cannot sleep in its lock call: tries again
    // after pauses that double from kFirstPause and, once the wait has
    // lasted kPatience, stay at kLongPause, so that a long wait makes at
    // most about a hundred tries a second. The last pause ends at the
    // deadline (Clock::time_point::max(): no end) with a last try.
    static Status poll(File& file, uint64_t offset, uint64_t length, bool exclusive, Clock::time_point deadline);
};

} // namespace xbase
