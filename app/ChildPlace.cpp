/*
 * Sizes the frame first, within the room its scroll bars leave, then keeps the cascade point only
 * if the frame fits there.
 */
#include "app/ChildPlace.h"

QRect childPlace(QSize room, const QSize& wanted, const QSize& minimum, const QPoint& next, int scrollBar)
{
    // Taken before the width shrinks, so a vertical bar alone never brings a horizontal one.
    const bool wide = minimum.width() > room.width();
    if (minimum.height() > room.height())
        room.rwidth() -= scrollBar;
    if (wide)
        room.rheight() -= scrollBar;
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    const QRect there(next, size);
    if (QRect(QPoint(0, 0), room).contains(there))
        return there;
    return QRect(QPoint(0, 0), size);
}
