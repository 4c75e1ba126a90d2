#include "app/OpenedFrom.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

OpenedFrom::OpenedFrom(QMdiSubWindow* sub, QWidget* opener)
    : QObject(sub), m_sub(sub), m_window(sub->widget()), m_opener(opener)
{
    sub->installEventFilter(this);
    if (m_window)
        m_window->installEventFilter(this);
}

void OpenedFrom::watch(QMdiSubWindow* sub, QWidget* opener)
{
    if (opener && opener != sub->widget())
        new OpenedFrom(sub, opener);
}

bool OpenedFrom::isCurrent() const { return m_sub->mdiArea() && m_sub->mdiArea()->currentSubWindow() == m_sub; }

// A frame that closes first closes its window, which is hidden once it
// agreed to close; only then does the area choose the window to activate,
// and then only if the closing frame is still the active one. The opener
// comes forward at that moment, so the area chooses (and raises) none.
// A frame whose window was hidden already (minimized) is caught as it hides
// itself, after the area's choice.
// The frame's destructor still sends events through this filter (a child
// leaving it) once the frame is no more than a widget: only its closing and
// hiding are looked at, and which object an event is for is told by address.
bool OpenedFrom::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Close && type != QEvent::Hide)
        return false;
    if (watched == m_sub && type == QEvent::Close) {
        m_wasCurrent = isCurrent();
    } else if (watched == m_sub && type == QEvent::Hide) {
        if (m_wasCurrent)
            bringOpenerForward();
    } else if (watched == m_window && type == QEvent::Hide) {
        if (m_sub->isVisible() && !m_sub->isMinimized() && isCurrent())
            bringOpenerForward();
    }
    return false;
}

void OpenedFrom::bringOpenerForward()
{
    m_wasCurrent = false;
    if (!m_opener || m_opener->isHidden())
        return;
    auto* frame = qobject_cast<QMdiSubWindow*>(m_opener->parentWidget());
    if (!frame) {
        m_opener->raise();
        m_opener->activateWindow();
        return;
    }
    if (frame->isHidden() || !frame->mdiArea())
        return;
    // A minimized opener opens out again; a maximized one stays so.
    if (frame->isMinimized())
        frame->showNormal();
    frame->mdiArea()->setActiveSubWindow(frame);
}
