#pragma once

class QCloseEvent;

// Long work in a window that serves its events while it goes on (a list
// fill, a report run, an import): one at a time, and the window is never
// deleted under it. A second start during the work is refused; a close of
// the window is put off (the work may stop early on closeAsked()) and the
// window closes once end() says so.
class LongWorkGuard {
public:
    bool running() const { return m_running; }
    // Starts the work: false, with nothing changed, while work runs.
    bool begin();
    // Ends the work: true when a close was put off during it (the caller
    // closes the window now); the request is then spent.
    bool end();

    // A close asked for during the work: the work stops at its next yield.
    void requestClose() { m_closeAsked = true; }
    bool closeAsked() const { return m_closeAsked; }
    // The same flag, for a progress that stops on it (YieldPacer).
    const bool* closeAskedFlag() const { return &m_closeAsked; }
    // The window's close event: during the work it is ignored and the close
    // put off as requestClose() does, and the answer is true; otherwise
    // false, with the event left as it is.
    bool putOffClose(QCloseEvent* event);

private:
    bool m_running = false;
    bool m_closeAsked = false;
};
