#pragma once

#include "xbase/Status.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xbase {

// One open file. Every read, write and lock of the engine goes through this
// interface so that tests can put a failing file in its place. A file that
// wraps another covers every read and write with readAt and writeAt, and
// passes their hints on.
class File {
public:
    // What a read is for. The file of the real file system may serve a
    // read from a map of itself, without a system call, as its hint allows;
    // any other file reads Often and Kept as Once, and MapOnly and Soon as
    // nothing.
    enum class Access {
        // The bytes as the file holds them, to its true end.
        Once,
        // A read a caller makes often (a record, a block of records, a
        // header word). Bytes past an end that another process cut the
        // file back to, within the file's last page, may read as zeros: a
        // caller that can meet such a cut checks what it got.
        Often,
        // A read whose bytes the caller keeps in a cache of its own (index
        // pages), made again only once its cache lost them: served from a
        // map from their second read on. What Often says of a cut holds.
        Kept,
        // A copy served only from a map: *got is n when one served all n
        // bytes, else 0, and nothing is known of buf then (read it with
        // another hint). What Often says of a cut holds.
        MapOnly,
        // Says that the n bytes will likely be read soon; a file that maps
        // them may start loading them into the processor's cache. Reads
        // nothing (*got is 0, buf may be null); callers ignore its status.
        Soon,
    };
    // Where a write lies.
    enum class Placement {
        // Anywhere; past the end the file grows.
        Plain,
        // Within the file as it stands, while nobody can cut the file short
        // (the caller holds what keeps every cutter out): it may go through
        // a map without a system call.
        InPlace,
    };

    virtual ~File() = default;

    // Reads up to n bytes at offset into buf; *got is the number read (fewer
    // only at the end of the file, or as `how` says). Overrides leave out
    // the defaults: calls go through File.
    virtual Status readAt(uint64_t offset, void* buf, size_t n, size_t* got, Access how = Access::Once) = 0;
    virtual Status writeAt(uint64_t offset, const void* buf, size_t n, Placement where = Placement::Plain) = 0;
    virtual Status size(uint64_t* out) = 0;
    virtual Status truncate(uint64_t length) = 0;
    virtual Status sync() = 0;
    // Says which byte ranges (offset, length) the caller is about to write,
    // so that a journalling file can save what they hold in one go. Plain
    // files ignore it.
    virtual Status willWrite(const std::vector<std::pair<uint64_t, uint64_t>>& ranges)
    {
        (void)ranges;
        return Status::ok();
    }
    // Says that the file is as this handle left it at the end of its last
    // write: the caller holds the lock that every writer of the file takes
    // and knows by the file's own change counter that nobody wrote it since.
    // A journalling file then keeps the size it knew instead of asking the
    // file system again. Plain files ignore it.
    virtual void asLeft() {}

    // Byte-range locks of this open file. They conflict with every other open
    // of the same file, in this process or another, and are released when the
    // file is closed or its process ends. tryLock does not wait: a lock held
    // elsewhere gives a Locked status.
    virtual Status tryLock(uint64_t offset, uint64_t length, bool exclusive) = 0;
    virtual Status unlock(uint64_t offset, uint64_t length) = 0;
    // Waits until the lock can be had and takes it, or until `deadline` has
    // passed (Locked; the largest time point waits without end). A file on
    // a file system sleeps in the lock call until the holder lets go; the
    // default tries again and again with pauses (LockWait::poll).
    virtual Status waitLock(uint64_t offset, uint64_t length, bool exclusive,
                            std::chrono::steady_clock::time_point deadline);

    // Gives a file this process made the group and permission bits of
    // `like` (its table, or the folder it was made in), as shareAccess
    // (FileAccess.h) does. Files that are not on a file system ignore it.
    virtual Status shareAccessOf(const std::string& like)
    {
        (void)like;
        return Status::ok();
    }

    virtual const std::string& path() const = 0;
};

// What the file system tells of a file without opening it.
struct FileFacts {
    uint64_t size = 0;
    std::string owner; // the owning account's login name, or its number when it has none
};

// The file system as the engine sees it.
class Env {
public:
    enum class OpenMode { ReadOnly, ReadWrite, CreateNew, CreateTruncate };
    // For a file this process may not open: what it holds and whose it is.
    virtual Status facts(const std::string& path, FileFacts* out)
    {
        (void)out;
        return Status::ioError("cannot look at " + path);
    }

    virtual ~Env() = default;

    virtual Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) = 0;
    virtual Status rename(const std::string& from, const std::string& to) = 0;
    virtual Status remove(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Whether the file is there: Ok when it is, NotFound when the file
    // system says there is no such file, and an IOError naming the path
    // when it could not tell (a network share that dropped, a name it cannot
    // resolve). `exists` says false in both of the last two cases.
    virtual Status lookFor(const std::string& path)
    {
        return exists(path) ? Status::ok() : Status::notFound(path + ": no such file");
    }
    virtual void sleepMillis(int ms) = 0;
    // Milliseconds of a monotonic clock that is cheap to read, with a few
    // milliseconds of resolution: what bounds how long the engine trusts
    // what it read ahead (never for timing work). Tests move a clock of
    // their own instead of waiting.
    virtual int64_t nowMillis() = 0;

    // The process-wide environment of the real file system.
    static Env* standard();
};

// Forwards every call to another environment; tests derive from it to make
// one operation fail.
class EnvWrapper : public Env {
public:
    explicit EnvWrapper(Env* target) : m_target(target) {}
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override
    {
        return m_target->open(path, mode, out);
    }
    Status rename(const std::string& from, const std::string& to) override { return m_target->rename(from, to); }
    Status remove(const std::string& path) override { return m_target->remove(path); }
    Status facts(const std::string& path, FileFacts* out) override { return m_target->facts(path, out); }
    bool exists(const std::string& path) override { return m_target->exists(path); }
    Status lookFor(const std::string& path) override { return m_target->lookFor(path); }
    void sleepMillis(int ms) override { m_target->sleepMillis(ms); }
    int64_t nowMillis() override { return m_target->nowMillis(); }
    Env* target() const { return m_target; }

private:
    Env* m_target;
};

} // namespace xbase
