/*
 * Ties a report window to a LongWorkGuard and to the shared find dialog. begin and end bracket a
 * run or a sort with the listed commands disabled, and holdClose defers a close during that work.
 * The destructor releases the find dialog if this window took it.
 */
#include "reports/ui/ReportWindowWork.h"

#include "common/ui/WindowRegistry.h"
#include "common/ui/frmFind.h"
#include "reports/ui/ReportGridCommands.h"

#include <QCloseEvent>
#include <QWidget>

ReportWindowWork::ReportWindowWork(QWidget* window) : m_window(window) { frmFind::instance().hide(); }

ReportWindowWork::~ReportWindowWork()
{
    if (m_ownsFind)
        ReportGridCommands::hideFind(m_window, true);
}

void ReportWindowWork::setCommandsEnabled(bool enabled)
{
    for (QWidget* command : std::as_const(m_waitingCommands))
        command->setEnabled(enabled);
}

void ReportWindowWork::begin()
{
    (void)m_work.begin();
    setCommandsEnabled(false);
}

bool ReportWindowWork::end()
{
    const bool closing = m_work.end();
    // Commands come back before any close, so a window that stays open is usable again.
    setCommandsEnabled(true);
    if (!closing)
        return false;
    (void)WindowRegistry::current().closeForm(m_window);
    return true;
}

bool ReportWindowWork::holdClose(QCloseEvent* event)
{
    // The window would be deleted under the run or the sort that served
    // this close: it closes once they are over.
    if (m_work.putOffClose(event))
        return true;
    // Without release, so the dialog still counts this window as owner until the destructor.
    if (m_ownsFind)
        ReportGridCommands::hideFind(m_window, false);
    return false;
}

void ReportWindowWork::showFind()
{
    m_ownsFind = true;
    ReportGridCommands::showFind(m_window);
}
