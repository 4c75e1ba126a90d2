#include "common/ui/ScreenFit.h"

#include "common/ui/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// A title bar and borders as most window managers draw them; only allowed
// for until a real frame is seen.
const QMargins kCommonFrame(8, 40, 8, 8);
// No side of a window manager's frame is wider than this; anything wider is
// a frame still being made.
constexpr int kWidestSide = 100;

// Windows the window manager puts a frame around.
bool framed(const QWidget* w)
{
    if (!w->isWindow() || (w->windowFlags() & Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QSize grown(const QSize& size, const QMargins& m) { return size + QSize(m.left() + m.right(), m.top() + m.bottom()); }

} // namespace

ScreenFit::ScreenFit(QObject* parent) : QObject(parent) { QCoreApplication::instance()->installEventFilter(this); }

ScreenFit::~ScreenFit()
{
    for (const Shown& shown : std::as_const(m_shown))
        disconnect(shown.end);
}

// The window's own frame margins are asked afresh each time; the widget's
// copy of them is only renewed when the window moves, and the window manager
// may finish the frame after the last move.
std::optional<QMargins> ScreenFit::shownFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return std::nullopt;
    const QMargins m = handle->frameMargins();
    const int least = std::min({m.left(), m.top(), m.right(), m.bottom()});
    const int most = std::max({m.left(), m.top(), m.right(), m.bottom()});
    if (m.isNull() || least < 0 || most > kWidestSide)
        return std::nullopt;
    return m;
}

QMargins ScreenFit::frameOf(const QWidget* window)
{
    if (const auto own = shownFrame(window))
        return *own;
    QList<QWidget*> others = QApplication::topLevelWidgets();
    others.prepend(WindowRegistry::current().mainForm());
    for (const QWidget* other : std::as_const(others)) {
        if (other && other != window && framed(other)) {
            if (const auto frame = shownFrame(other))
                return *frame;
        }
    }
    return kCommonFrame;
}

QRect ScreenFit::fitted(const QRect& frame, const QSize& least, const QRect& available)
{
    QRect place(frame.topLeft(), frame.size().boundedTo(available.size()).expandedTo(least));
    if (place.right() > available.right())
        place.moveRight(available.right());
    if (place.bottom() > available.bottom())
        place.moveBottom(available.bottom());
    if (place.left() < available.left())
        place.moveLeft(available.left());
    if (place.top() < available.top())
        place.moveTop(available.top());
    return place;
}

// Before the window manager has framed a window, the window's place is
// where the frame's top left edge will go; afterwards the frame lies around
// it. The window's own copy of its frame is not used: it is renewed only as
// the window moves and may be older than the frame.
void ScreenFit::fit(QWidget* window, const QMargins& frame)
{
    const QScreen* screen = window->screen();
    if (!screen || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const bool framed = shownFrame(window).has_value();
    const QPoint inside(frame.left(), frame.top());
    const QRect geometry = window->geometry();
    const QRect now(framed ? geometry.topLeft() - inside : geometry.topLeft(), grown(geometry.size(), frame));
    const QSize least = grown(window->minimumSize().expandedTo(window->minimumSizeHint()), frame);
    const QRect place = fitted(now, least, screen->availableGeometry());
    // Only ever made smaller: while the window system settles a new window
    // it may report a size below the window's least for a moment.
    const QSize size = place.size().boundedTo(now.size()).shrunkBy(frame);
    if (place.topLeft() == now.topLeft() && size == geometry.size())
        return;
    if (framed) {
        window->setGeometry(QRect(place.topLeft() + inside, size));
    } else {
        window->resize(size);
        window->move(place.topLeft());
    }
}

// A dialog centres itself over its owner after it is shown, allowing for
// the frame's top but not its bottom; so the first real frame is fitted to
// even when it is the one that was allowed for.
bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize
        && type != QEvent::WindowActivate)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !framed(window))
        return false;
    if (type == QEvent::Show && !event->spontaneous()) {
        fitOnShow(window);
    } else if (type == QEvent::Hide) {
        forget(window);
    } else if (m_shown.contains(window)) {
        if (type == QEvent::Resize && event->spontaneous())
            keepSize(window);
        fitToNewFrame(window);
    }
    return false;
}

void ScreenFit::fitOnShow(QWidget* window)
{
    fit(window, frameOf(window));
    const bool known = m_shown.contains(window);
    Shown& shown = m_shown[window];
    if (!known)
        shown.end = connect(window, &QObject::destroyed, this, [this, window] { m_shown.remove(window); });
    shown.fittedTo.reset();
    shown.size = window->size();
}

// A new window is made at a small size of the window system's own and then
// given its size; now and then the window manager takes the first for the
// window's size, and the window would stay too small to show its controls.
void ScreenFit::keepSize(QWidget* window)
{
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QSize now = window->size();
    if (now.width() < least.width() || now.height() < least.height())
        window->resize(m_shown[window].size.expandedTo(least));
}

void ScreenFit::fitToNewFrame(QWidget* window)
{
    const auto frame = shownFrame(window);
    Shown& shown = m_shown[window];
    if (!frame || shown.fittedTo == frame)
        return;
    shown.fittedTo = frame;
    fit(window, *frame);
}

void ScreenFit::forget(QWidget* window)
{
    const auto it = m_shown.constFind(window);
    if (it == m_shown.constEnd())
        return;
    disconnect(it->end);
    m_shown.erase(it);
}
