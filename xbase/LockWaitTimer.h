#pragma once

#include <chrono>
#include <csignal>
#include <ctime>

namespace xbase {

// Bounds a lock call of this thread that sleeps until the lock frees: once
// armed, a signal sent to this thread at the deadline (and every
// millisecond after it, in case the first came just before the call went to
// sleep) ends the call with EINTR. The signal's handler does nothing, and
// the signal is not blocked while the timer lives. Destroying the timer
// stops it and puts the thread's signal mask back.
class LockWaitTimer {
public:
    using Clock = std::chrono::steady_clock;

    LockWaitTimer() = default;
    ~LockWaitTimer();
    LockWaitTimer(const LockWaitTimer&) = delete;
    LockWaitTimer& operator=(const LockWaitTimer&) = delete;

    // Starts the timer. False when this process cannot have it (another
    // handler owns the signal, or the system gave no timer): the caller then
    // waits without sleeping through the lock call.
    bool arm(Clock::time_point deadline);

    // The signal it sends, a real-time one nothing of ours uses otherwise.
    static int signalNumber();

private:
    bool m_armed = false;
    bool m_unblocked = false; // the signal was blocked in this thread before
    timer_t m_timer{};
};

} // namespace xbase
