#include "xbase/LockWait.h"

#include <algorithm>
#include <thread>

namespace xbase {

Status File::waitLock(uint64_t offset, uint64_t length, bool exclusive, std::chrono::steady_clock::time_point deadline)
{
    return LockWait::poll(*this, offset, length, exclusive, deadline);
}

LockWait::Clock::time_point LockWait::deadlineOf(Clock::time_point now, std::chrono::microseconds budget,
                                                 Clock::time_point cap)
{
    // A budget past what the clock can count waits as long as one without end.
    const bool endless = budget.count() < 0
        || budget >= std::chrono::duration_cast<std::chrono::microseconds>(Clock::time_point::max() - now);
    return std::min(endless ? Clock::time_point::max() : now + budget, cap);
}

Status LockWait::take(File& file, uint64_t offset, uint64_t length, bool exclusive, std::chrono::microseconds budget)
{
    Status s = file.tryLock(offset, length, exclusive);
    if (!s.isLocked() || budget.count() == 0)
        return s;
    return file.waitLock(offset, length, exclusive, deadlineOf(Clock::now(), budget));
}

// Every try of a file on a network share is a request to its server: a
// long wait must not send many, and a lock its holder keeps for long (a
// user editing a record) is not missed by much at a hundred tries a second.
Status LockWait::poll(File& file, uint64_t offset, uint64_t length, bool exclusive, Clock::time_point deadline)
{
    const Clock::time_point start = Clock::now();
    std::chrono::nanoseconds pause = kFirstPause;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now < deadline) {
            std::chrono::nanoseconds next = now - start >= kPatience ? std::chrono::nanoseconds(kLongPause) : pause;
            std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(next, deadline - now));
            pause = std::min<std::chrono::nanoseconds>(pause * 2, kLongPause);
        }
        Status s = file.tryLock(offset, length, exclusive);
        if (!s.isLocked() || Clock::now() >= deadline)
            return s;
    }
}

} // namespace xbase
