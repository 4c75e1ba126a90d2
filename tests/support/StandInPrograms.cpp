#include "StandInPrograms.h"

#include "WaitFor.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>

namespace bmtest {

namespace {

// Whether `pid` is a child of this process that has not been reaped (so
// that its number cannot have gone to another process).
bool unreapedChild(qint64 pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

} // namespace

StandInPrograms::StandInPrograms() : m_oldPath(qgetenv("PATH"))
{
    qputenv("PATH", m_folder.path().toLocal8Bit() + ':' + m_oldPath);
}

StandInPrograms::~StandInPrograms()
{
    qputenv("PATH", m_oldPath);
    const QList<qint64> ours = started();
    for (const qint64 pid : ours) {
        if (unreapedChild(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    // Their watchers reap them once they hear of the end. One that nobody
    // watches is reaped here, after a while, so that no zombie stays.
    const bool heard = waitFor(
        [&ours] { return std::none_of(ours.begin(), ours.end(), [](qint64 pid) { return unreapedChild(pid); }); },
        10000);
    if (!heard) {
        for (const qint64 pid : ours) {
            if (unreapedChild(pid))
                (void)::waitpid(pid_t(pid), nullptr, WNOHANG);
        }
    }
}

void StandInPrograms::add(const QString& name, const QByteArray& body)
{
    QFile script(file(name));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho $$ >> '" + m_pids.toLocal8Bit() + "'\nexec >/dev/null 2>&1\n" + body + '\n');
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<qint64> StandInPrograms::started() const
{
    QFile f(m_pids);
    QList<qint64> pids;
    if (!f.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Never 0 or -1, which would signal a whole group of processes.
        if (const qint64 pid = line.trimmed().toLongLong(); pid > 1)
            pids.append(pid);
    }
    return pids;
}

} // namespace bmtest
