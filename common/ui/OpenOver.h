#pragma once

class QWidget;

// Puts `window`, a window of its own that is not shown yet, over `opener`,
// the window (or the window of the work area) it is opened from: centred on
// it as a dialog is on its owner, its frame inside the available area of the
// opener's screen. Without an opener it is left where it is.
void placeOver(QWidget* window, const QWidget* opener);
