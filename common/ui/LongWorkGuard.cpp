#include "common/ui/LongWorkGuard.h"

#include <QCloseEvent>

#include <utility>

bool LongWorkGuard::begin()
{
    if (m_running)
        return false;
    m_running = true;
    return true;
}

bool LongWorkGuard::end()
{
    m_running = false;
    // A close refused by the window (changes kept) must not come back at the
    // end of later work.
    return std::exchange(m_closeAsked, false);
}

bool LongWorkGuard::putOffClose(QCloseEvent* event)
{
    if (!m_running)
        return false;
    requestClose();
    event->ignore();
    return true;
}
