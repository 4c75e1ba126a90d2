#include "xbase/LockWaitTimer.h"

#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace xbase {
namespace {

// Its only work is to be there: a signal with a handler, and without
// SA_RESTART, ends a sleeping system call with EINTR.
void onTimer(int) {}

// Installed once, and only where the signal has no handler: a program that
// uses the signal for something else keeps it, and its lock waits poll.
bool handlerInstalled()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        const int sig = LockWaitTimer::signalNumber();
        struct sigaction previous {};
        if (::sigaction(sig, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO)
            || previous.sa_handler != SIG_DFL)
            return;
        struct sigaction sa {};
        sa.sa_handler = onTimer;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;
        installed = ::sigaction(sig, &sa, nullptr) == 0;
    });
    return installed;
}

// The steady clock counts on the system's monotonic clock.
timespec monotonic(LockWaitTimer::Clock::time_point t)
{
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    if (since <= 0)
        return {0, 1}; // all zeros would stop the timer instead
    return {time_t(since / 1000000000), long(since % 1000000000)};
}

} // namespace

int LockWaitTimer::signalNumber() { return SIGRTMIN + 4; }

bool LockWaitTimer::arm(Clock::time_point deadline)
{
    if (m_armed || !handlerInstalled())
        return false;
    const int sig = signalNumber();
    sigset_t mine;
    sigset_t before;
    sigemptyset(&mine);
    sigaddset(&mine, sig);
    if (::pthread_sigmask(SIG_UNBLOCK, &mine, &before) != 0)
        return false;
    m_unblocked = sigismember(&before, sig) == 1;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = sig;
    event._sigev_un._tid = ::gettid();
    if (::timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0)
        return false;
    m_armed = true;
    itimerspec when{};
    when.it_value = monotonic(deadline);
    when.it_interval = {0, 1000000};
    return ::timer_settime(m_timer, TIMER_ABSTIME, &when, nullptr) == 0;
}

// A signal the timer sent after the lock call ended was delivered at once,
// the signal not being blocked: none is left over to end a later call.
LockWaitTimer::~LockWaitTimer()
{
    if (m_armed)
        ::timer_delete(m_timer);
    if (m_unblocked) {
        sigset_t mine;
        sigemptyset(&mine);
        sigaddset(&mine, signalNumber());
        ::pthread_sigmask(SIG_BLOCK, &mine, nullptr);
    }
}

} // namespace xbase
