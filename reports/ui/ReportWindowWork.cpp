#include "reports/ui/ReportWindowWork.h"

#include "common/ui/WindowRegistry.h"
#include "common/ui/frmFind.h"
#include "reports/ui/ReportGridCommands.h"

#include <QCloseEvent>
#include <QWidget>

ReportWindowWork::ReportWindowWork(QWidget* window)
    : m_window(window)
{
    frmFind::instance().hide();
}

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
    m_busy = true;
    setCommandsEnabled(false);
}

bool ReportWindowWork::end()
{
    m_busy = false;
    setCommandsEnabled(true);
    if (!m_closeAsked)
        return false;
    m_closeAsked = false;
    (void)WindowRegistry::current().closeForm(m_window);
    return true;
}

bool ReportWindowWork::holdClose(QCloseEvent* event)
{
    if (m_busy) {
        // The window would be deleted under the run or the sort that served
        // this close: it closes once they are over.
        m_closeAsked = true;
        event->ignore();
        return true;
    }
    if (m_ownsFind)
        ReportGridCommands::hideFind(m_window, false);
    return false;
}

void ReportWindowWork::showFind()
{
    m_ownsFind = true;
    ReportGridCommands::showFind(m_window);
}
