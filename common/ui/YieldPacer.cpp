/*
 * Serves pending Qt events through serveEvents, pacing them with a ProgressPace restarted at every
 * serve.
 */
#include "common/ui/YieldPacer.h"

#include <QCoreApplication>

bool YieldPacer::yieldIfDue()
{
    if (m_served && !m_pace.due())
        return false;
    yieldNow();
    return true;
}

void YieldPacer::yieldNow()
{
    serveEvents();
    m_pace.restart();
    m_served = true;
}

bool YieldPacer::report(int)
{
    yieldNow();
    // Events are served before the flag is read, so a close asked for during them stops the work
    // here.
    return !(m_stop && *m_stop);
}

void YieldPacer::serveEvents() { QCoreApplication::processEvents(); }
