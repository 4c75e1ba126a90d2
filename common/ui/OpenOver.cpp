#include "common/ui/OpenOver.h"

#include "common/ui/ScreenFit.h"

#include <QScreen>
#include <QWidget>

void placeOver(QWidget* window, const QWidget* opener)
{
    if (!window || !opener)
        return;
    const QScreen* screen = opener->screen();
    if (!screen)
        return;
    const QMargins frame = ScreenFit::frameOf(window);
    const auto framed = [&frame](const QSize& size) {
        return size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    };
    const QRect over(opener->mapToGlobal(QPoint(0, 0)), opener->size());
    QRect place(QPoint(0, 0), framed(window->size()));
    place.moveCenter(over.center());
    place = ScreenFit::fitted(place, framed(window->minimumSizeHint().expandedTo(window->minimumSize())),
                              screen->availableGeometry());
    // Until the window manager has framed it, a window's place is where its
    // frame's top left edge goes.
    window->resize(place.size().shrunkBy(frame));
    window->move(place.topLeft());
}
