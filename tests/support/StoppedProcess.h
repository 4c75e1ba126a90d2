#pragma once

#include "xbase/Table.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace bmtest {

// Another process that stops, as a program does in a debugger, under
// SIGSTOP or on a laptop that went to sleep, while it holds locks of the
// database: `body` runs in it (without Qt) and stops it with raise(SIGSTOP),
// or returns false. It goes on after wake() or resume(), then ends, and its
// locks go with it. A watchdog resumes it after `longest` at the latest, so
// that a wait without end cannot hang a test (and a test can let it go on
// while it waits itself). It is resumed when the object goes at the latest.
class StoppedProcess {
public:
    StoppedProcess(const std::function<bool()>& body, std::chrono::milliseconds longest);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

    // It reached its stop.
    bool stopped() const { return m_stopped; }
    // Lets it go on and returns at once; resume() then waits for its end.
    void wake();
    // Lets it go on to its end (at once when the watchdog did already);
    // true when the body went on well.
    bool resume();

private:
    void continueLocked();

    int m_pid = -1;
    bool m_stopped = false;
    bool m_resumed = false;
    int m_exitCode = -1;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::thread m_watchdog;
};

// A body for StoppedProcess: takes one lock byte of `file` exclusively,
// then stops; once going on, it keeps the lock `thenFor` longer and ends.
std::function<bool()> holdingLock(const QString& file, uint64_t offset,
                                  std::chrono::milliseconds thenFor = std::chrono::milliseconds(0));

// A body for StoppedProcess: a program that opens the table at `file`
// through the engine, makes `change` to it and stops at the first write of
// the table's data file, inside the save: the table's journal then holds
// the save, whose locks (the append, index and journal locks, a row's) are
// held. Going on, it finishes the save and closes the table.
std::function<bool()> stoppedInsideASave(const QString& file, std::function<bool(xbase::Table&)> change);

} // namespace bmtest
