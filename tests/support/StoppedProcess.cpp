/*
 * Runs a body in a forked child that stops itself with SIGSTOP, so that a test can face a process
 * frozen while it holds locks. The constructor waits for that stop. Afterwards the watchdog
 * thread, resume() or the destructor continues and reaps the child through continueLocked under
 * one mutex, whichever comes first. The two body makers return closures that run inside the child.
 */
#include "StoppedProcess.h"

#include "../xbase/ForwardingFile.h"
#include "xbase/Engine.h"
#include "xbase/Env.h"

#include <QFile>

#include <csignal>
#include <memory>
#include <string>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace bmtest {

StoppedProcess::StoppedProcess(const std::function<bool()>& body, std::chrono::milliseconds longest)
{
    m_pid = fork();
    if (m_pid == 0)
        _exit(body() ? 0 : 1);
    int status = 0;
    // WUNTRACED makes waitpid return on a stop as well as on an exit; a body that failed before
    // raising SIGSTOP exits instead and is reaped here.
    m_stopped = m_pid > 0 && waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
    if (!m_stopped)
        m_pid = -1; // it ended (reaped above) or never started
    m_watchdog = std::thread([this, longest] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate guards against spurious wakeups; a timeout with m_resumed still false
        // makes the watchdog continue the child itself.
        if (!m_done.wait_for(lock, longest, [this] { return m_resumed; }))
            continueLocked();
    });
}

StoppedProcess::~StoppedProcess()
{
    (void)resume();
    m_watchdog.join();
}

void StoppedProcess::wake()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_resumed && m_pid > 0)
        ::kill(m_pid, SIGCONT);
}

bool StoppedProcess::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    continueLocked();
    // Wakes the watchdog so that its wait ends and the destructor's join returns; m_exitCode stays
    // -1 when the child died by a signal, so the result is false then.
    m_done.notify_all();
    return m_exitCode == 0;
}

void StoppedProcess::continueLocked()
{
    // m_resumed makes this run once, so the child is reaped once whether the watchdog or resume()
    // got here first.
    if (m_resumed)
        return;
    m_resumed = true;
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGCONT);
    int status = 0;
    if (waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
}

std::function<bool()> holdingLock(const QString& file, uint64_t offset, std::chrono::milliseconds thenFor)
{
    const std::string path = QFile::encodeName(file).toStdString();
    return [path, offset, thenFor] {
        std::unique_ptr<xbase::File> f;
        if (!xbase::Env::standard()->open(path, xbase::Env::OpenMode::ReadWrite, &f).isOk()
            || !f->tryLock(offset, 1, true).isOk())
            return false;
        ::raise(SIGSTOP);
        ::usleep(useconds_t(std::chrono::microseconds(thenFor).count()));
        // The file handle lives until this return, so the lock is still held through the sleep
        // above.
        return true;
    };
}

namespace {

// Stops its process at the first write of the table's data file.
class StopAtFirstWrite final : public xbase::EnvWrapper {
public:
    explicit StopAtFirstWrite(std::string dataFile)
        : EnvWrapper(xbase::Env::standard()), m_dataFile(std::move(dataFile))
    {
    }
    xbase::Status open(const std::string& path, OpenMode mode, std::unique_ptr<xbase::File>* out) override
    {
        XB_RETURN_IF_ERROR(EnvWrapper::open(path, mode, out));
        if (path == m_dataFile)
            *out = std::make_unique<Stopping>(std::move(*out));
        return xbase::Status::ok();
    }

private:
    class Stopping final : public ForwardingFile {
    public:
        using ForwardingFile::ForwardingFile;
        xbase::Status writeAt(uint64_t offset, const void* buf, size_t n, Placement where) override
        {
            // Each opened handle of the data file stops once, before its first write reaches the
            // file.
            if (!m_stopped) {
                m_stopped = true;
                ::raise(SIGSTOP);
            }
            return ForwardingFile::writeAt(offset, buf, n, where);
        }

    private:
        bool m_stopped = false;
    };
    std::string m_dataFile;
};

} // namespace

std::function<bool()> stoppedInsideASave(const QString& file, std::function<bool(xbase::Table&)> change)
{
    const std::string path = QFile::encodeName(file).toStdString();
    return [path, change = std::move(change)] {
        // env is declared before engine so that it outlives the engine that uses it.
        StopAtFirstWrite env(path);
        xbase::Engine engine(&env);
        xbase::Table* t = nullptr;
        return engine.openTable(path, &t).isOk() && change(*t) && engine.closeTable(t).isOk();
    };
}

} // namespace bmtest
