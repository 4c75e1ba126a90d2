#include "common/ShellRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ShellRunner {
namespace {

// Where no process handle can be had (kernels before 5.3), an ended helper
// is looked for this often instead.
constexpr int kPollMillis = 250;

Runner& replacement()
{
    static Runner runner;
    return runner;
}

void deliver(const Outcome& outcome, int exitCode)
{
    if (outcome)
        outcome(exitCode);
}

// The helper as a child of ours, so that its exit code can be read: no
// intermediate process, standard input from /dev/null, the output shared
// with ours, every signal at its default. -1 when it cannot be started.
pid_t spawn(const QString& program, const QStringList& arguments)
{
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        bytes.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    sigfillset(&mask);
    posix_spawnattr_setsigdefault(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Reaps the helper once it has ended: its exit code, -1 when a signal ended
// it; nothing while it runs.
std::optional<int> ended(pid_t pid)
{
    int status = 0;
    pid_t got = -1;
    do
        got = ::waitpid(pid, &status, WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got == 0)
        return std::nullopt;
    return got == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The watchers belong to the application object: one whose helper outlives
// it goes with it, leaving the helper running (the system reaps it once we
// have ended).
void pollUntilEnded(pid_t pid, Outcome outcome)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid, outcome] {
        const std::optional<int> code = ended(pid);
        if (!code)
            return;
        timer->stop();
        timer->deleteLater();
        deliver(outcome, *code);
    });
    timer->start(kPollMillis);
}

void watch(pid_t pid, Outcome outcome)
{
    const int handle = int(::syscall(SYS_pidfd_open, pid, 0));
    if (handle < 0) {
        pollUntilEnded(pid, std::move(outcome));
        return;
    }
    auto* notifier = new QSocketNotifier(qintptr(handle), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QObject::destroyed, [handle] { ::close(handle); });
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, outcome] {
        const std::optional<int> code = ended(pid);
        if (!code)
            return;
        // The handle stays readable; an outcome that shows a box must not
        // bring this back from the box's event loop.
        notifier->setEnabled(false);
        notifier->deleteLater();
        deliver(outcome, *code);
    });
}

} // namespace

void start(const QString& program, const QStringList& arguments, Outcome outcome)
{
    if (replacement()) {
        replacement()(program, arguments, std::move(outcome));
        return;
    }
    const pid_t pid = spawn(program, arguments);
    if (pid < 0) {
        QTimer::singleShot(0, QCoreApplication::instance(), [outcome] { deliver(outcome, -1); });
        return;
    }
    watch(pid, std::move(outcome));
}

void setRunner(Runner runner) { replacement() = std::move(runner); }

} // namespace ShellRunner
