#pragma once

#include "common/Progress.h"

// The window side of long work's pace (ProgressPace): serves the window's
// pending events, which lets the user act (Cancel, a close asked for) and
// repaints the window. Work that asks after every few rows has them served
// at most once per ProgressPace::kPauseMs, which keeps the window responsive
// and costs the work little; the first ask of a new pacer serves them at
// once. As the Progress of work that paces itself, it serves them at every
// report.
class YieldPacer final : public Progress {
public:
    // Work that reports to the pacer stops once `stop` is set (a close asked
    // for meanwhile); without one, it goes on.
    explicit YieldPacer(const bool* stop = nullptr) : m_stop(stop) {}

    // Serves pending events when the interval has passed since they were
    // last served (or nothing was served yet); true when it did.
    bool yieldIfDue();
    // Serves pending events now and starts the interval again.
    void yieldNow();

    // Serves the events now; false once `stop` is set.
    bool report(int percent) override;
    void setMessage(const QString&) override {}

    // Serves the window's pending events once, outside any pace.
    static void serveEvents();

private:
    ProgressPace m_pace;
    bool m_served = false;
    const bool* m_stop;
};
