#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a new child window's frame goes in the main window's work area of
// size `room`: at `next` (the cascade's next step) when the whole frame
// holds there, otherwise at the top left, so that a cascade starts again.
// The frame keeps `wanted` within the area but never shrinks below
// `minimum`, what its content needs; only such a frame reaches past the
// area, whose scroll bars then bring the rest into view. Such a scroll bar,
// `scrollBar` pixels thick, takes its room from the other side.
QRect childPlace(QSize room, const QSize& wanted, const QSize& minimum, const QPoint& next, int scrollBar);
