#pragma once

#include <QLoggingCategory>

// What the running program does that someone outside it may want to follow:
// the main window shown, each message box and message window opened (with
// its text on one line), the single-instance socket taken. Off by default;
// QT_LOGGING_RULES="brindlemark.program.info=true" writes it to standard
// error, one line an event.
Q_DECLARE_LOGGING_CATEGORY(programLog)
