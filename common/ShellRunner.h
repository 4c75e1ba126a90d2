#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Runs the desktop's helper programs (xdg-open, xdg-email) directly with an
// argument list, never through a shell, so that no file name or address is
// ever parsed as a command.
//
// A launch never waits: it starts the helper and returns, and learns how the
// helper did only when the helper ends, however long that takes (an opener
// often stays until its viewer is closed). A helper still running when the
// program ends is left to run.
namespace ShellRunner {

// How a helper ended: its exit code (0 when it succeeded), or -1 when it
// could not be started or a signal ended it.
using Outcome = std::function<void(int exitCode)>;

// Starts `program`, found on PATH, with `arguments` and returns at once.
// `outcome` (may be empty) is called once, from the event loop, when the
// helper has ended; it is never called before start() returns, and never
// for a helper that outlives the application object. The ended helper is
// reaped. Called on the thread of the QCoreApplication, which must exist.
void start(const QString& program, const QStringList& arguments, Outcome outcome = {});

// Replaces how programs are started (tests): the replacement is handed the
// outcome and calls it once, at once or later, as the helper it stands for
// would end. An empty function restores the real one.
using Runner = std::function<void(const QString& program, const QStringList& arguments, Outcome outcome)>;
void setRunner(Runner runner);

} // namespace ShellRunner
