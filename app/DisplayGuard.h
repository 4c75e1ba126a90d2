#pragma once

// The program's windows need a display. Started without one, the program
// says so on the error output, as run.sh does ("Brindlemark needs a
// graphical desktop: ..."), and ends with exit code 1 instead of the
// windowing library's abort.
//
// Call `requireDisplay` before the application object is made: it ends the
// process at once when the environment names no display (DISPLAY,
// WAYLAND_DISPLAY) and no platform (QT_QPA_PLATFORM), and otherwise watches
// the making of the application object, ending the process the same way
// when the display named cannot be opened. Call `displayOpened` once the
// application object stands, to stop watching.
namespace DisplayGuard {

void requireDisplay();
void displayOpened();

} // namespace DisplayGuard
