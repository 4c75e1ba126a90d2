#pragma once

class QWidget;

// The first field of `window` in Tab order that the user can type into or
// pick from (a text box, a combo box, a spin box) on the page it shows:
// any such field that takes the focus when `editable` is false, so that the
// keys of a window in view mode reach it; only one that takes changes when
// true. Null when the window shows none.
QWidget* firstField(QWidget* window, bool editable);

// Gives that field the focus with focusShown. False, and the focus where it
// was, when the window shows no such field.
bool focusFirstField(QWidget* window, bool editable);

// Gives the control the focus, shown as after a Tab (the focus frame of a
// control drawn as a button shows only once the keyboard moved the focus),
// also when its window is not shown or not active yet: then once it is.
void focusShown(QWidget* control);
