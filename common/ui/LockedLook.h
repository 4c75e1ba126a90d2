#pragma once

class QWidget;

// How controls show that they take no input.

// True when the control shows its content but refuses changes: a read-only
// text box, a combo box that LockControls holds locked, a disabled control.
bool lockedForViewing(const QWidget* control);
