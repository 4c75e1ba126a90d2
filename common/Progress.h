#pragma once

#include <QElapsedTimer>
#include <QString>

// What long work (imports, re-indexing, purges, report runs) reports to.
// The wait dialog implements it; work without a window passes NoProgress.
class Progress {
public:
    virtual ~Progress() = default;

    // Reports `percent` done (values outside 0 to 100 leave the display as
    // it was), lets the user act, and answers whether the work may go on:
    // false once the user has asked to stop.
    virtual bool report(int percent) = 0;

    // Replaces the text shown about the work.
    virtual void setMessage(const QString& message) = 0;
};

// The one pace of long work: work that runs long reports to its progress
// (which serves the window's events) once kPauseMs have passed since its
// last report (or since the pace was made or restarted), or at once when the
// caller says so. Work whose steps take well under a microsecond counts them
// with step(), which reads the clock only once `clockEvery` steps have
// passed.
class ProgressPace {
public:
    // A window then waits for its events at most this long and a step of the
    // work. Longer, the waits on a busy machine on top (the view laying out
    // what it was given, the display server) come near a tenth of a second.
    static constexpr qint64 kPauseMs = 25;

    explicit ProgressPace(size_t clockEvery = 1) : m_clockEvery(clockEvery) { m_since.start(); }

    // True, and the interval starts again, when a report is due or `now`.
    bool due(bool now = false)
    {
        if (!now && m_since.elapsed() < kPauseMs)
            return false;
        m_since.restart();
        return true;
    }
    // `items` steps of work done: due() once clockEvery steps have passed
    // since the clock was last read, or `now`.
    bool step(size_t items = 1, bool now = false)
    {
        m_steps += items;
        if (!now && m_steps < m_clockEvery)
            return false;
        m_steps = 0;
        return due(now);
    }
    void restart()
    {
        m_since.restart();
        m_steps = 0;
    }

private:
    size_t m_clockEvery;
    size_t m_steps = 0;
    QElapsedTimer m_since;
};

// Never shows anything and always lets the work go on.
class NoProgress final : public Progress {
public:
    bool report(int) override { return true; }
    void setMessage(const QString&) override {}
};
