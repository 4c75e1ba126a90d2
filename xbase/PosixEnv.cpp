/*
 * Gives the library its POSIX file system. PosixEnv opens, renames, removes and inspects files,
 * and each open yields a PosixFile that owns the descriptor and a FileMap built over it. Reads
 * choose by their Access hint between the map, a prefetch and pread. Writes go to the map only
 * when in place, and otherwise to pwrite, after which the map learns how far the file now reaches;
 * size and truncate also keep the map's length current. Locks are open-file-description fcntl
 * locks, either tried once or waited for until a deadline, and Env::standard hands out one
 * process-wide PosixEnv.
 */
#include "xbase/Env.h"
#include "xbase/FileAccess.h"
#include "xbase/FileMap.h"
#include "xbase/LockWait.h"
#include "xbase/LockWaitTimer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace xbase {
namespace {

// A file of the real file system. Reads and writes whose hints allow it go
// through a shared map of the file (FileMap.h), the others to pread and
// pwrite. Open-file-description locks: unlike classic POSIX record locks
// they belong to the open file, so two opens in one process conflict and
// closing one descriptor does not drop the locks of another.
class PosixFile final : public File {
    using Admit = FileMap::Admit;

public:
    // From here on the PosixFile owns fd, and the destructor closes it.
    PosixFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)), m_mapped(fd) {}
    ~PosixFile() override { ::close(m_fd); }

    // What the map can serve comes from it, the rest (and what it could not
    // serve after all) from the file.
    Status readAt(uint64_t offset, void* buf, size_t n, size_t* got, Access how) override
    {
        // Once skips the map. Often and Kept try the map first and ask it to admit the range
        // OnFirstRead or OnReadAgain; when the map declines, they fall through to pread.
        switch (how) {
        case Access::Once: break;
        case Access::Often:
        case Access::Kept:
            if (m_mapped.copy(offset, buf, n, how == Access::Kept ? Admit::OnReadAgain : Admit::OnFirstRead)) {
                *got = n;
                return Status::ok();
            }
            break;
        // MapOnly never touches the file: got is n or 0 while the status stays ok, which is how
        // RecordCache::fromMap learns the map could not serve the range.
        case Access::MapOnly: *got = m_mapped.copy(offset, buf, n) ? n : 0; return Status::ok();
        // Soon only asks the map to prefetch the range, reads nothing and reports 0 bytes.
        case Access::Soon:
            m_mapped.prefetch(offset, n);
            *got = 0;
            return Status::ok();
        }
        return readFile(offset, buf, n, got);
    }

    Status writeAt(uint64_t offset, const void* buf, size_t n, Placement where) override
    {
        // Only InPlace writes may go to the map; when put declines, the bytes go through pwrite
        // instead.
        if (where == Placement::InPlace && m_mapped.put(offset, buf, n))
            return Status::ok();
        size_t done = 0;
        const auto* p = static_cast<const char*>(buf);
        // pwrite may write less than asked, so the loop resumes after the written part until all n
        // bytes are out, retrying on EINTR.
        while (done < n) {
            ssize_t r = ::pwrite(m_fd, p + done, n - done, off_t(offset + done));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return Status::fromErrno("cannot write", m_path, errno);
            }
            done += size_t(r);
        }
        // The map learns the file reaches at least offset + n: 100 bytes written at 4000 report
        // 4100. An empty write reports nothing.
        if (n > 0)
            m_mapped.reaches(offset + n);
        return Status::ok();
    }

    Status size(uint64_t* out) override
    {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0)
            return Status::fromErrno("cannot stat", m_path, errno);
        *out = uint64_t(st.st_size);
        // The size fstat reports is passed to the map so that it knows the file's current length.
        m_mapped.sizeIs(*out);
        return Status::ok();
    }

    Status truncate(uint64_t length) override
    {
        // The map is cut back first, even when ftruncate then fails.
        m_mapped.cutTo(length);
        if (::ftruncate(m_fd, off_t(length)) != 0)
            return Status::fromErrno("cannot truncate", m_path, errno);
        return Status::ok();
    }

    Status sync() override
    {
        // fdatasync flushes the data and the metadata needed to read it back, but not, for
        // instance, access times.
        if (::fdatasync(m_fd) != 0)
            return Status::fromErrno("cannot sync", m_path, errno);
        return Status::ok();
    }

    Status tryLock(uint64_t offset, uint64_t length, bool exclusive) override
    {
        // F_OFD_SETLK never waits: a conflicting lock held elsewhere makes it fail at once.
        return setLock(exclusive ? F_WRLCK : F_RDLCK, offset, length);
    }

    Status unlock(uint64_t offset, uint64_t length) override { return setLock(F_UNLCK, offset, length); }

    // The kernel wakes the sleeping call when the holder lets go; a timer
    // ends it at the deadline.
    Status waitLock(uint64_t offset, uint64_t length, bool exclusive, LockWait::Clock::time_point deadline) override
    {
        // time_point::max() means waiting with no deadline, so no timer is armed.
        const bool endless = deadline == LockWait::Clock::time_point::max();
        LockWaitTimer timer;
        // When the timer cannot be armed, LockWait::poll takes over and retries the lock until the
        // deadline.
        if (!endless && !timer.arm(deadline))
            return LockWait::poll(*this, offset, length, exclusive, deadline);
        struct flock fl = range(exclusive ? F_WRLCK : F_RDLCK, offset, length);
        // F_OFD_SETLKW sleeps until the lock is granted. An interruption such as the timer's is
        // checked against the deadline: before it the wait resumes, at or after it the call fails
        // with EAGAIN.
        while (::fcntl(m_fd, F_OFD_SETLKW, &fl) != 0) {
            if (errno != EINTR)
                return Status::fromErrno("cannot lock", m_path, errno);
            if (!endless && LockWait::Clock::now() >= deadline)
                return Status::fromErrno("cannot lock", m_path, EAGAIN); // as a try that found it held
        }
        return Status::ok();
    }

    Status shareAccessOf(const std::string& like) override { return shareAccess(m_fd, like); }

    const std::string& path() const override { return m_path; }

private:
    // With pread, which tells where the file ends.
    Status readFile(uint64_t offset, void* buf, size_t n, size_t* got)
    {
        size_t done = 0;
        auto* p = static_cast<char*>(buf);
        while (done < n) {
            // A return of 0 is end of file, so got may be short of n with an ok status; a read
            // wholly past the end gives got 0.
            ssize_t r = ::pread(m_fd, p + done, n - done, off_t(offset + done));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return Status::fromErrno("cannot read", m_path, errno);
            }
            if (r == 0)
                break;
            done += size_t(r);
        }
        *got = done;
        // Only bytes actually read move the map's known length.
        if (done > 0)
            m_mapped.reaches(offset + done);
        return Status::ok();
    }

    static struct flock range(short type, uint64_t offset, uint64_t length)
    {
        // l_len 0 locks from l_start through the end of the file however far it grows, and OFD
        // locks require l_pid to be 0.
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(offset);
        fl.l_len = off_t(length);
        fl.l_pid = 0;
        return fl;
    }

    Status setLock(short type, uint64_t offset, uint64_t length)
    {
        struct flock fl = range(type, offset, length);
        // Only EINTR is retried; any other errno is reported, worded for unlock or lock by type.
        while (::fcntl(m_fd, F_OFD_SETLK, &fl) != 0) {
            if (errno == EINTR)
                continue;
            return Status::fromErrno(type == F_UNLCK ? "cannot unlock" : "cannot lock", m_path, errno);
        }
        return Status::ok();
    }

    int m_fd;
    std::string m_path;
    FileMap m_mapped;
};

class PosixEnv final : public Env {
public:
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override
    {
        // O_CLOEXEC keeps the descriptor out of programs the process execs.
        int flags = O_CLOEXEC;
        switch (mode) {
        case OpenMode::ReadOnly: flags |= O_RDONLY; break;
        case OpenMode::ReadWrite: flags |= O_RDWR; break;
        // CreateNew fails with EEXIST when the path exists, and CreateTruncate empties an existing
        // file; the 0666 mode is narrowed by the umask.
        case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
        case OpenMode::CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        }
        int fd;
        // open is retried while interrupted by a signal.
        do {
            fd = ::open(path.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        // A refused permission is no lock conflict, whatever fromErrno makes of EACCES.
        if (fd < 0 && errno == EACCES)
            return Status::ioError("cannot open " + path + ": " + std::strerror(errno));
        if (fd < 0)
            return Status::fromErrno("cannot open", path, errno);
        *out = std::make_unique<PosixFile>(fd, path);
        return Status::ok();
    }

    Status rename(const std::string& from, const std::string& to) override
    {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return Status::fromErrno("cannot rename to " + to + ":", from, errno);
        return Status::ok();
    }

    Status remove(const std::string& path) override
    {
        if (::unlink(path.c_str()) != 0)
            return Status::fromErrno("cannot remove", path, errno);
        return Status::ok();
    }

    // Any failure of access, a denied permission included, reads as false.
    bool exists(const std::string& path) override { return ::access(path.c_str(), F_OK) == 0; }

    Status lookFor(const std::string& path) override
    {
        if (::access(path.c_str(), F_OK) == 0)
            return Status::ok();
        // errno is saved before any string is built, since that work may change it.
        const int err = errno;
        // Only these say that the name leads nowhere; anything else (EIO,
        // ESTALE, ENOTCONN, EHOSTDOWN, ELOOP, EACCES, ...) leaves it open.
        if (err == ENOENT || err == ENOTDIR)
            return Status::notFound(path + ": " + std::strerror(err));
        return Status::ioError("cannot look for " + path + ": " + std::strerror(err));
    }

    Status facts(const std::string& path, FileFacts* out) override
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return Status::fromErrno("cannot look at", path, errno);
        out->size = uint64_t(st.st_size);
        struct passwd account {};
        struct passwd* found = nullptr;
        char names[4096];
        // getpwuid_r fills names as its buffer. When the lookup fails or the uid has no entry, the
        // owner reads as the number, e.g. "account 1001".
        if (::getpwuid_r(st.st_uid, &account, names, sizeof names, &found) == 0 && found)
            out->owner = found->pw_name;
        else
            out->owner = "account " + std::to_string(st.st_uid);
        return Status::ok();
    }

    void sleepMillis(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // The coarse monotonic clock: a few nanoseconds to read.
    int64_t nowMillis() override
    {
        // This computes the same value as coarseMillis: 12 s and 345678901 ns give 12345 ms.
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
};

} // namespace

Env* Env::standard()
{
    // The function-local static is built once, on the first call, even with concurrent callers,
    // and every caller shares it.
    static PosixEnv env;
    return &env;
}

} // namespace xbase
