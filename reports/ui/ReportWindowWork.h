#pragma once

#include "common/ui/LongWorkGuard.h"

#include <QList>

#include <utility>

class QCloseEvent;
class QWidget;

// What a report output window keeps while a run or a sort serves its
// events, and its hold on the shared find dialog. During the work the
// commands given wait (disabled), the window ignores what would change the
// grid under the work (it asks `busy`), and a close is put off: the work may
// end early on it (`closeAsked`), and `end` then closes the window. The find
// dialog, once the window called it up, hides when the window closes and
// lets go of it when the window goes.
class ReportWindowWork {
public:
    // A new report window: any window the find dialog served lets go of it.
    explicit ReportWindowWork(QWidget* window);
    ~ReportWindowWork();
    ReportWindowWork(const ReportWindowWork&) = delete;
    ReportWindowWork& operator=(const ReportWindowWork&) = delete;

    // The commands disabled during the work.
    void waitWith(QList<QWidget*> commands) { m_waitingCommands = std::move(commands); }

    bool busy() const { return m_work.running(); }
    // Set while the work goes on once a close was asked for.
    const bool* closeAsked() const { return m_work.closeAskedFlag(); }

    void begin();
    // Ends the work; closes the window when a close was asked for during
    // it. True when it was (the window may be gone: touch nothing more).
    bool end();

    // The window's close event: true when it is held off (ignored) because
    // work goes on; otherwise the find dialog hides and the close goes on.
    bool holdClose(QCloseEvent* event);

    // Hands the find dialog to the window and shows it.
    void showFind();

private:
    void setCommandsEnabled(bool enabled);

    QWidget* m_window;
    QList<QWidget*> m_waitingCommands;
    LongWorkGuard m_work;
    bool m_ownsFind = false;
};
