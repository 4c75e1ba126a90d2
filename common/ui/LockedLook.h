#pragma once

#include <QIcon>
#include <QSize>

class QWidget;

// How controls show that they take no input.

// True when the control shows its content but refuses changes: a read-only
// text box, a combo box that LockControls holds locked, a disabled control.
bool lockedForViewing(const QWidget* control);

// `icon` as it is, and faded to a shadow of itself when its button is
// disabled: many icons are grey already, and a style's own disabled form of
// them looks much like the enabled one. `size` is the size it is shown at.
QIcon fadedWhenDisabled(const QIcon& icon, const QSize& size);
