#include "xbase/Journal.h"

#include "xbase/Coding.h"
#include "xbase/LockWait.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>

// The journal file: a 32-byte header, then entries of a 32-byte head and a
// payload. All words little-endian.
//
//   header: magic "XBJRNL02" (8), salt (8), zeros
//   entry:  salt (8), kind (1), file number (1), zeros (2), payload length
//           (4), where (8), checksum (4), zeros (4), payload
//
// Kind 'F' names a file of the call: payload its name in the table's folder,
// where its size before the call. Kind 'B' keeps a before-image: payload the
// bytes, where their offset. An entry counts only with the header's salt and
// a matching checksum, so entries of earlier calls that still lie further on
// in the file end the list. A zeroed magic means "nothing to play back".
// Journals of magic "XBJRNL01", which a process of an earlier version may
// have left, are played back as well: they differ only in the checksum.

namespace xbase {
namespace {

// A journal left by a process that died is played back by whoever opens its
// table next, which may be another copy of this program: its magic and head
// never change (a new layout takes a new magic, and the old one stays known).
constexpr char kMagic[8] = {'X', 'B', 'J', 'R', 'N', 'L', '0', '2'};
constexpr char kMagicBytewise[8] = {'X', 'B', 'J', 'R', 'N', 'L', '0', '1'};
constexpr size_t kHeadSize = 32;
constexpr uint64_t kPageBytes = 4096; // the memory page a map faults in
constexpr uint64_t kTailBytes = 32;
// How long an empty journal that this account may not write is looked at
// again before it counts as another account's (Journal::sharedMeanwhile),
// and the longest pause between two looks; the first is 1 ms.
constexpr std::chrono::milliseconds kSharingWait{200};
constexpr int kLongestSharingPauseMs = 10;

// Which checksum the journal's magic names; 0 for none.
int versionOf(const uint8_t* magic)
{
    if (std::memcmp(magic, kMagic, sizeof kMagic) == 0)
        return 2;
    return std::memcmp(magic, kMagicBytewise, sizeof kMagicBytewise) == 0 ? 1 : 0;
}

// Version 1: FNV-1a over every byte.
uint32_t checksumBytewise(const uint8_t* head, const uint8_t* payload, size_t n)
{
    uint32_t h = 2166136261u;
    auto mix = [&h](const uint8_t* p, size_t len) {
        for (size_t i = 0; i < len; ++i)
            h = (h ^ p[i]) * 16777619u;
    };
    mix(head, 24); // the head up to its checksum
    mix(payload, n);
    return h;
}

// Version 2: the same multiply-and-mix eight bytes at a time, which a save
// of many index pages can afford.
uint32_t checksum(const uint8_t* head, const uint8_t* payload, size_t n)
{
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const uint8_t* p, size_t len) {
        size_t i = 0;
        for (; i + 8 <= len; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 1099511628211ull;
            h ^= h >> 29;
        }
        for (; i < len; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(head, 24); // the head up to its checksum
    mix(payload, n);
    return uint32_t(h ^ (h >> 32));
}

uint64_t freshSalt()
{
    static std::atomic<uint64_t> sequence{0};
    const auto now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto wall = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    uint64_t x = now ^ (wall << 17) ^ (++sequence * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x == 0 ? 1 : x;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Index files carry a change counter that readers trust their cached pages
// by (big-endian at byte 8).
bool isIndexFile(const std::string& name)
{
    if (name.size() < 4 || name[name.size() - 4] != '.')
        return false;
    std::string ext = name.substr(name.size() - 3);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "cdx" || ext == "dcx";
}

constexpr uint64_t kCounterOffset = 8;

// As the table's engine waits for its file locks; a journal that has no
// engine to ask waits the session's budget of one that says nothing else.
Status waitForLock(const FileLockWaiter& wait, File& file, bool exclusive)
{
    Status s = wait ? wait(file, Journal::kLockOffset, exclusive)
                    : LockWait::take(file, Journal::kLockOffset, 1, exclusive, LockWait::kSessionBudget);
    return s.isLocked() ? Status::locked(file.path() + ": another user is saving to the table") : s;
}

// Whether the journal holds a call to play back (its magic is set).
bool holdsCall(File& journal)
{
    uint8_t magic[sizeof kMagic] = {};
    size_t got = 0;
    return journal.readAt(0, magic, sizeof magic, &got, File::Access::Often).isOk() && got == sizeof magic
        && versionOf(magic) != 0;
}

struct Entry {
    uint8_t kind;
    uint8_t fileNo;
    uint64_t where;
    std::vector<uint8_t> payload;
};

// The journal's head as a count compares it (README.md, "The record
// count"): the magic and the salt of the call it names; zeros for a journal
// that is not there or is shorter.
using Head = std::array<uint8_t, 16>;

bool namesCall(const Head& head) { return versionOf(head.data()) != 0; }

Status readHead(File* journal, Head* out)
{
    out->fill(0);
    size_t got = 0;
    if (journal)
        XB_RETURN_IF_ERROR(journal->readAt(0, out->data(), out->size(), &got, File::Access::Often));
    if (got != out->size())
        out->fill(0);
    // What is read after the head is read after it, also through a map.
    std::atomic_thread_fence(std::memory_order_acquire);
    return Status::ok();
}

// Hands `take` the entries of the call whose header is `header` (its magic
// set), in order, up to the first that is not of that call (torn, or left
// by an earlier, longer call) or until `take` returns false.
Status forEachEntry(File& journal, const uint8_t* header, const std::function<bool(Entry&&)>& take)
{
    const int version = versionOf(header);
    const uint64_t salt = coding::getU64LE(header + 8);
    uint64_t size = 0;
    XB_RETURN_IF_ERROR(journal.size(&size));
    uint8_t head[kHeadSize];
    size_t got = 0;
    for (uint64_t at = kHeadSize; at + kHeadSize <= size;) {
        XB_RETURN_IF_ERROR(journal.readAt(at, head, kHeadSize, &got));
        if (got != kHeadSize || coding::getU64LE(head) != salt)
            break;
        Entry e{head[8], head[9], coding::getU64LE(head + 16), {}};
        const uint32_t n = coding::getU32LE(head + 12);
        if ((e.kind != 'F' && e.kind != 'B') || n > size - at - kHeadSize)
            break;
        e.payload.resize(n);
        XB_RETURN_IF_ERROR(journal.readAt(at + kHeadSize, e.payload.data(), n, &got));
        const uint32_t sum = version == 2 ? checksum(head, e.payload.data(), n)
                                          : checksumBytewise(head, e.payload.data(), n);
        if (got != n || sum != coding::getU32LE(head + 24))
            break;
        at += kHeadSize + n;
        if (!take(std::move(e)))
            break;
    }
    return Status::ok();
}

// Reads the entries of the call that the journal holds; *valid is false
// when its magic is cleared (nothing to play back).
Status readEntries(File& journal, std::vector<Entry>* out, bool* valid)
{
    out->clear();
    uint8_t head[kHeadSize];
    size_t got = 0;
    XB_RETURN_IF_ERROR(journal.readAt(0, head, kHeadSize, &got, File::Access::Often));
    *valid = got == kHeadSize && versionOf(head) != 0;
    if (!*valid)
        return Status::ok();
    return forEachEntry(journal, head, [out](Entry&& e) {
        out->push_back(std::move(e));
        return true;
    });
}

// The size the file `name` had before the call that `head` names, as that
// call's entry for it says; *found false while the entries of the call the
// journal holds name no size of that file (the call has not changed it).
Status sizeBefore(File& journal, const Head& head, const std::string& name, bool* found, uint64_t* size)
{
    *found = false;
    uint8_t header[kHeadSize] = {};
    std::copy(head.begin(), head.end(), header);
    return forEachEntry(journal, header, [&](Entry&& e) {
        if (e.kind == 'F' && std::string(e.payload.begin(), e.payload.end()) == name) {
            *found = true;
            *size = e.where;
        }
        return !*found;
    });
}

Status readCounter(File& f, uint32_t* out)
{
    uint8_t b[4] = {};
    size_t got = 0;
    XB_RETURN_IF_ERROR(f.readAt(kCounterOffset, b, 4, &got, File::Access::Often));
    *out = got == 4 ? coding::getU32BE(b) : 0;
    return Status::ok();
}

// Whether the journal at `path` holds nothing to play back. One this
// process may not read holds nothing only when it is too short for a magic.
bool holdsNothing(Env* env, const std::string& path)
{
    std::unique_ptr<File> journal;
    const Status s = env->open(path, Env::OpenMode::ReadOnly, &journal);
    if (s.isOk())
        return !holdsCall(*journal);
    FileFacts facts;
    return s.isNotFound() || (env->facts(path, &facts).isOk() && facts.size < sizeof kMagic);
}

std::string ownerOf(Env* env, const std::string& path)
{
    FileFacts facts;
    return env->facts(path, &facts).isOk() ? facts.owner : std::string("the account that made it");
}

// A journal this process could not open: nothing to do when it holds
// nothing; otherwise it may hold half a save, the table's files are not to
// be read as if whole, and only its owner can tell.
Status unreadableJournal(Env* env, const std::string& path)
{
    if (holdsNothing(env, path))
        return Status::ok();
    const std::string owner = ownerOf(env, path);
    return Status::ioError(path + ": only " + owner
                           + ", the owner of this journal, may read it, and it may hold a "
                             "save to the table that was left unfinished; "
                           + owner
                           + " must open the table (with "
                             "the program, bmtool check or bmtool dump) to put it right");
}

// Puts the files back as the journal says they were, then clears its magic
// (unless `clear` is false: a journal this process may not write stays
// marked, and playing it back again changes nothing, since every writer
// plays it back before it writes). Opens the files afresh by name, so it
// serves the open of any process.
Status playJournal(Env* env, const std::string& folder, File& journal, bool clear, bool* played)
{
    *played = false;
    std::vector<Entry> entries;
    bool valid = false;
    XB_RETURN_IF_ERROR(readEntries(journal, &entries, &valid));
    if (!valid)
        return Status::ok();
    struct Target {
        std::unique_ptr<File> file;
        std::string name;
        uint64_t size;
        uint32_t counter = 0;
    };
    std::map<uint8_t, Target> files;
    for (const Entry& e : entries) {
        if (e.kind != 'F' || files.count(e.fileNo))
            continue;
        Target t{nullptr, std::string(e.payload.begin(), e.payload.end()), e.where};
        // Only files beside the table, whatever the journal says.
        if (t.name.empty() || t.name.find('/') != std::string::npos || t.name == "." || t.name == "..")
            return Status::corruption(journal.path() + ": names a file outside the table's folder");
        const std::string path = folder + t.name;
        // A file that cannot be looked at is not taken for one that is gone:
        // its bytes would not be put back.
        const Status there = env->lookFor(path);
        if (!there.isOk() && !there.isNotFound())
            return there;
        if (there.isOk()) {
            XB_RETURN_IF_ERROR(env->open(path, Env::OpenMode::ReadWrite, &t.file));
            if (isIndexFile(t.name))
                XB_RETURN_IF_ERROR(readCounter(*t.file, &t.counter));
        }
        files.emplace(e.fileNo, std::move(t));
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto f = files.find(it->fileNo);
        if (it->kind != 'B' || f == files.end() || !f->second.file)
            continue;
        XB_RETURN_IF_ERROR(f->second.file->writeAt(it->where, it->payload.data(), it->payload.size()));
    }
    for (auto& [no, t] : files) {
        if (!t.file)
            continue;
        uint64_t size = 0;
        XB_RETURN_IF_ERROR(t.file->size(&size));
        if (size > t.size)
            XB_RETURN_IF_ERROR(t.file->truncate(t.size));
        if (isIndexFile(t.name) && t.size >= kCounterOffset + 4) {
            // A reader may have cached pages of the half-written state under
            // the counter it reached; a counter it has never seen makes every
            // reader read again.
            uint32_t restored = 0;
            XB_RETURN_IF_ERROR(readCounter(*t.file, &restored));
            uint8_t b[4];
            coding::putU32BE(b, std::max(restored, t.counter) + 1);
            XB_RETURN_IF_ERROR(t.file->writeAt(kCounterOffset, b, 4));
        }
    }
    // Cleared last: a count that still finds the call takes no more than
    // its entry for the data file (Journal::settledSize).
    const uint8_t cleared[sizeof kMagic] = {};
    if (clear)
        XB_RETURN_IF_ERROR(journal.writeAt(0, cleared, sizeof cleared));
    *played = true;
    return Status::ok();
}

} // namespace

class Journal::FileEnv final : public EnvWrapper {
public:
    FileEnv(Env* target, Journal* journal) : EnvWrapper(target), m_journal(journal) {}
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override
    {
        std::unique_ptr<File> file;
        XB_RETURN_IF_ERROR(target()->open(path, mode, &file));
        *out = std::make_unique<JournalledFile>(m_journal, std::move(file), nameOf(path));
        return Status::ok();
    }

private:
    Journal* m_journal;
};

Journal::Journal(Env* env, std::string tablePath, uint64_t openLockOffset, FileLockWaiter waitLock,
                 LockBudgetLeft budgetLeft)
    : m_env(env), m_tablePath(std::move(tablePath)), m_path(pathFor(m_tablePath)), m_openLockOffset(openLockOffset),
      m_waitLock(std::move(waitLock)), m_budgetLeft(std::move(budgetLeft)),
      m_fileEnv(std::make_unique<FileEnv>(env, this))
{
}

Journal::~Journal() = default;

Env* Journal::env() { return m_fileEnv.get(); }

Status Journal::recover(Env* env, const std::string& tablePath, const FileLockWaiter& waitLock)
{
    const std::string path = pathFor(tablePath);
    // A journal that cannot be looked at may hold a call to undo.
    const Status there = env->lookFor(path);
    if (there.isNotFound())
        return Status::ok();
    XB_RETURN_IF_ERROR(there);
    std::unique_ptr<File> journal;
    Status s = env->open(path, Env::OpenMode::ReadOnly, &journal);
    if (s.isNotFound()) // the last handle of another process removed it
        return Status::ok();
    if (!s.isOk())
        return unreadableJournal(env, path);
    if (!holdsCall(*journal))
        return Status::ok();
    std::unique_ptr<File> data;
    if (!env->open(tablePath, Env::OpenMode::ReadWrite, &data).isOk())
        return refuseLeftover(env, tablePath, *journal, waitLock);
    XB_RETURN_IF_ERROR(waitForLock(waitLock, *data, true));
    // Whoever may write the table's files plays the call back, also from a
    // journal its maker left without write access for others.
    std::unique_ptr<File> writable;
    const bool mayClear = env->open(path, Env::OpenMode::ReadWrite, &writable).isOk();
    bool played = false;
    s = playJournal(env, folderOf(tablePath), mayClear ? *writable : *journal, mayClear, &played);
    Status u = data->unlock(kLockOffset, 1);
    return s.isOk() ? u : s;
}

// Without write access nothing can be played back. A live writer's call
// ends and clears the journal, so the opener waits for it as a reader; a
// call still there after that was left by a writer that died, and the files
// hold half of it: they are not to be read as if whole.
Status Journal::refuseLeftover(Env* env, const std::string& tablePath, File& journal, const FileLockWaiter& waitLock)
{
    std::unique_ptr<File> data;
    XB_RETURN_IF_ERROR(env->open(tablePath, Env::OpenMode::ReadOnly, &data));
    XB_RETURN_IF_ERROR(waitForLock(waitLock, *data, false));
    const bool left = holdsCall(journal);
    (void)data->unlock(kLockOffset, 1);
    if (!left)
        return Status::ok();
    const std::string& path = journal.path();
    return Status::ioError(path + ": this journal holds a save to the table that was left unfinished; "
                           + ownerOf(env, path)
                           + ", its owner, or another account that may write the table must "
                             "open the table (with the program, bmtool check or bmtool dump) to put it right");
}

// Opens the journal as the calls of this handle do, making it when there is
// none. A journal shorter than its header is read with a system call on
// every look, since a map serves only what the file holds: it gets a header
// that holds nothing, written while no writer's call is under way (the
// journal lock held shared), as a writer's first call would write it.
Status Journal::keepOpen(File& dataFile, bool lockHeld)
{
    XB_RETURN_IF_ERROR(openJournal());
    uint64_t size = 0;
    XB_RETURN_IF_ERROR(m_file->size(&size));
    if (size >= kHeadSize || (!lockHeld && !dataFile.tryLock(kLockOffset, 1, false).isOk()))
        return Status::ok();
    Status s = m_file->size(&size);
    if (s.isOk() && size < kHeadSize) {
        const uint8_t nothing[kHeadSize] = {};
        s = writeJournal(0, nothing, sizeof nothing);
    }
    if (!lockHeld)
        (void)dataFile.unlock(kLockOffset, 1);
    return s;
}

// For a look at the journal: it is opened as the calls of this handle will
// open it, and kept; for reading only when this account may not write it.
// Nothing when there is none.
Status Journal::openExisting()
{
    Status s = m_env->open(m_path, Env::OpenMode::ReadWrite, &m_file);
    if (s.isOk()) {
        (void)m_file->shareAccessOf(m_tablePath);
        return s;
    }
    if (!s.isNotFound())
        s = m_env->open(m_path, Env::OpenMode::ReadOnly, &m_watched);
    if (s.isOk() || s.isNotFound())
        return Status::ok();
    // One that cannot be opened at all may hold a call, unless the file
    // system says it is not there.
    const Status there = m_env->lookFor(m_path);
    if (there.isNotFound())
        return Status::ok();
    return there.isOk() ? unreadableJournal(m_env, m_path) : there;
}

Status Journal::openJournal()
{
    if (m_file)
        return Status::ok();
    Status s = m_env->open(m_path, Env::OpenMode::ReadWrite, &m_file);
    if (s.isNotFound() || !m_env->exists(m_path)) {
        s = m_env->open(m_path, Env::OpenMode::CreateNew, &m_file);
        if (!s.isOk() && m_env->exists(m_path)) // another handle made it first
            s = m_env->open(m_path, Env::OpenMode::ReadWrite, &m_file);
    }
    // Whoever may write the table must be able to play back and write its
    // journal, whichever account made it under whatever umask; one its
    // maker gave less (an earlier version did) is mended by that maker.
    if (s.isOk()) {
        (void)m_file->shareAccessOf(m_tablePath);
        m_watched.reset();
    }
    return s;
}

Status Journal::prepare()
{
    XB_RETURN_IF_ERROR(openJournal());
    uint8_t magic[sizeof kMagic];
    size_t got = 0;
    return m_file->readAt(0, magic, sizeof magic, &got, File::Access::Often);
}

Status Journal::begin(File& dataFile, bool exclusive, bool* recovered)
{
    *recovered = false;
    if (m_depth++ > 0)
        return Status::ok();
    ++m_calls;
    Status s = openJournal();
    const bool unwritable = !s.isOk() && m_env->exists(m_path);
    if ((s.isOk() || unwritable) && !exclusive) {
        const Status l = waitForLock(m_waitLock, dataFile, true);
        m_locked = l.isOk();
        if (!m_locked)
            s = l;
    }
    bool replaced = false;
    if (unwritable && (exclusive || m_locked))
        s = replaceJournal(dataFile, exclusive, &replaced);
    if (s.isOk())
        s = playJournal(m_env, folderOf(m_tablePath), *m_file, true, recovered);
    *recovered = *recovered || replaced;
    if (!s.isOk()) {
        if (m_locked)
            (void)dataFile.unlock(kLockOffset, 1);
        m_locked = false;
        m_depth = 0;
    }
    return s;
}

Status Journal::end(File& dataFile, const Status& outcome, bool* restored)
{
    *restored = false;
    if (m_depth == 0 || --m_depth > 0)
        return Status::ok();
    Status s;
    if (m_started && outcome.isOk()) {
        const uint8_t cleared[sizeof kMagic] = {};
        s = writeJournal(0, cleared, sizeof cleared);
    } else if (m_started) {
        // On failure the journal stays valid whatever happens here, so that
        // the next writer plays it back if this does not get through.
        s = playJournal(m_env, folderOf(m_tablePath), *m_file, true, restored);
    }
    reset();
    if (m_locked) {
        Status u = dataFile.unlock(kLockOffset, 1);
        if (s.isOk())
            s = u;
        m_locked = false;
    }
    return s;
}

void Journal::reset()
{
    m_buf.clear(); // announced, never written: nothing of it changed
    m_broken = Status::ok();
    m_started = false;
    m_end = 0;
    m_touched.clear();
}

// While the lock is held shared no writer is inside a call: a call the
// journal holds then was left by one that died.
Status Journal::holdWriters(File& dataFile, bool* played)
{
    *played = false;
    for (;;) {
        XB_RETURN_IF_ERROR(waitForLock(m_waitLock, dataFile, false));
        uint64_t salt = 0;
        const Status s = leftCall(dataFile, true, &salt);
        if (!s.isOk() || salt == 0) {
            if (!s.isOk())
                (void)dataFile.unlock(kLockOffset, 1);
            m_holding = s.isOk();
            return s;
        }
        XB_RETURN_IF_ERROR(dataFile.unlock(kLockOffset, 1));
        XB_RETURN_IF_ERROR(playBackCall(dataFile, salt));
        *played = true;
    }
}

Status Journal::releaseWriters(File& dataFile)
{
    m_holding = false;
    return dataFile.unlock(kLockOffset, 1);
}

Status Journal::playBackLeftover(File& dataFile, bool* played)
{
    *played = false;
    if (m_holding || m_depth > 0)
        return Status::ok(); // no other writer can be inside a call
    uint64_t salt = 0;
    XB_RETURN_IF_ERROR(leftCall(dataFile, false, &salt));
    if (salt == 0)
        return Status::ok();
    const Status live = dataFile.tryLock(kLockOffset, 1, false);
    if (live.isLocked())
        return Status::ok();
    XB_RETURN_IF_ERROR(live);
    XB_RETURN_IF_ERROR(dataFile.unlock(kLockOffset, 1));
    XB_RETURN_IF_ERROR(playBackCall(dataFile, salt));
    *played = true;
    return Status::ok();
}

// A play-back cuts the data file back and then clears the magic; the count
// must not take in what it cut. So the size is read between two reads of
// the journal's head. A call the second read names (the salt is fresh for
// every call) began with a size that holds only records of calls that are
// done, and no play-back can take those: its entry for the data file, once
// there, bounds the count, whatever happened before. Without one, the call
// has not grown the file, and heads that agree mean that no call began or
// ended (by success or by play-back) in between, so nothing the size shows
// can still be cut off; heads that differ are read again.
Status Journal::settledSize(File& dataFile, uint64_t* size)
{
    if (m_holding || m_depth > 0)
        return dataFile.size(size); // no other writer can be inside a call, nor play one back
    const std::string name = nameOf(m_tablePath);
    for (int tries = 1;; ++tries) {
        File* journal = nullptr;
        XB_RETURN_IF_ERROR(lookAt(dataFile, false, &journal));
        Head before, after;
        XB_RETURN_IF_ERROR(readHead(journal, &before));
        XB_RETURN_IF_ERROR(dataFile.size(size));
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!journal) // none at the first read: a writer may have made one since
            XB_RETURN_IF_ERROR(openExisting());
        journal = m_file ? m_file.get() : m_watched.get();
        XB_RETURN_IF_ERROR(readHead(journal, &after));
        Head still = after;
        if (namesCall(after)) {
            bool bounded = false;
            uint64_t was = 0;
            XB_RETURN_IF_ERROR(sizeBefore(*journal, after, name, &bounded, &was));
            if (bounded) {
                *size = std::min(*size, was);
                return Status::ok();
            }
            // The entries read were the call's (no other began since): it
            // has not changed the data file.
            XB_RETURN_IF_ERROR(readHead(journal, &still));
        }
        if (before == after && still == after)
            return Status::ok();
        if (tries >= 3) // calls keep beginning and ending: let them
            m_env->sleepMillis(1);
    }
}

// The journal a look reads (null when there is none). The first look opens
// what is there; a handle that looks again (walks or counts again) keeps a
// journal open from then on (keepOpen), so that its later looks cost no
// system call. `lockHeld`: the caller holds the journal lock shared.
Status Journal::lookAt(File& dataFile, bool lockHeld, File** journal)
{
    if (m_looks < 2 && ++m_looks == 2)
        (void)keepOpen(dataFile, lockHeld); // else it is looked for each time
    if (!m_file && !m_watched)
        XB_RETURN_IF_ERROR(openExisting());
    *journal = m_file ? m_file.get() : m_watched.get();
    return Status::ok();
}

// The salt of the call the journal holds; 0 when it holds none (or only
// the call m_uncleared names). A journal this account may not read holds
// a call unless it is too short for one (unreadableJournal). `lockHeld`:
// the caller holds the journal lock shared.
Status Journal::leftCall(File& dataFile, bool lockHeld, uint64_t* salt)
{
    *salt = 0;
    File* journal = nullptr;
    XB_RETURN_IF_ERROR(lookAt(dataFile, lockHeld, &journal));
    if (!journal)
        return Status::ok();
    uint8_t head[16];
    size_t got = 0;
    XB_RETURN_IF_ERROR(journal->readAt(0, head, sizeof head, &got, File::Access::Often));
    if (got == sizeof head && versionOf(head) != 0 && coding::getU64LE(head + 8) != m_uncleared)
        *salt = coding::getU64LE(head + 8);
    return Status::ok();
}

// Through recover, which waits for the lock exclusively and looks again: a
// writer that began a call meanwhile has ended it, and its journal then
// holds nothing to play back.
Status Journal::playBackCall(File& dataFile, uint64_t salt)
{
    XB_RETURN_IF_ERROR(recover(m_env, m_tablePath, m_waitLock));
    uint64_t left = 0;
    XB_RETURN_IF_ERROR(leftCall(dataFile, false, &left));
    if (left == salt) // played back, but this account may not clear it: again would change nothing
        m_uncleared = salt;
    return Status::ok();
}

// A journal that another account made and this one may not write (its
// maker's umask, or a crash before its access was shared) is replaced: what
// it holds is played back, it is removed, and this handle makes its own.
// Only while no other handle has the table open: a handle keeps its journal
// open from call to call, and one that went on writing into a removed
// journal would leave nothing to play back if it died. One that holds no
// call may be one another handle has only just made (sharedMeanwhile).
Status Journal::replaceJournal(File& dataFile, bool exclusive, bool* recovered)
{
    if (!dataFile.tryLock(m_openLockOffset, 1, true).isOk()) {
        if (sharedMeanwhile())
            return Status::ok();
        const std::string owner = ownerOf(m_env, m_path);
        return Status::ioError(m_path + ": only " + owner
                               + ", the owner of this journal, may write it; saves to the "
                                 "table can go on once "
                               + owner + " opens the table, or once nobody else has it open");
    }
    m_watched.reset();
    std::unique_ptr<File> journal;
    Status s = m_env->open(m_path, Env::OpenMode::ReadOnly, &journal);
    if (s.isOk() && holdsCall(*journal))
        s = playJournal(m_env, folderOf(m_tablePath), *journal, false, recovered);
    else if (!s.isOk())
        s = unreadableJournal(m_env, m_path);
    journal.reset();
    if (s.isOk())
        s = m_env->remove(m_path);
    if (!exclusive) // back to the shared hold every shared open keeps
        (void)dataFile.tryLock(m_openLockOffset, 1, false);
    return s.isOk() ? openJournal() : s;
}

// A handle of another account that makes the journal gives it the table's
// access a moment later (openJournal); until then its maker's umask may
// keep this account out. So a journal that holds no call is looked at again,
// with pauses from 1 to kLongestSharingPauseMs, for up to kSharingWait and
// never past what is left of the lock budget. True once this handle has it
// open for writing.
bool Journal::sharedMeanwhile()
{
    using Clock = LockWait::Clock;
    const std::chrono::microseconds left = m_budgetLeft ? m_budgetLeft() : LockWait::kSessionBudget;
    const Clock::time_point deadline = Clock::now()
        + std::clamp<std::chrono::microseconds>(left, std::chrono::microseconds(0), kSharingWait);
    int pause = 1;
    while (holdsNothing(m_env, m_path)) {
        const int64_t remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                                      .count();
        if (remaining < 1)
            return false;
        m_env->sleepMillis(int(std::min<int64_t>(pause, remaining)));
        pause = std::min(2 * pause, kLongestSharingPauseMs);
        if (openJournal().isOk())
            return true;
    }
    return false;
}

void Journal::removeIfUnused(File& dataFile)
{
    m_watched.reset();
    if (!m_file && !m_env->exists(m_path))
        return;
    m_file.reset();
    m_fileHolds = 0;
    // The open lock held exclusively: no other handle can be writing. A
    // handle opened read-only cannot hold it so; it lets go of its own
    // hold and takes it through a handle for writing, when it may write.
    // Others' opens wait while it is held, so it is given up as soon as the
    // journal is gone.
    Status held = dataFile.tryLock(m_openLockOffset, 1, true);
    std::unique_ptr<File> writable;
    if (!held.isOk() && !held.isLocked()) {
        (void)dataFile.unlock(m_openLockOffset, 1);
        if (!m_env->open(m_tablePath, Env::OpenMode::ReadWrite, &writable).isOk())
            return;
        held = writable->tryLock(m_openLockOffset, 1, true);
    }
    if (held.isOk() && holdsNothing(m_env, m_path))
        (void)m_env->remove(m_path);
    if (writable)
        (void)writable->unlock(m_openLockOffset, 1);
    else
        (void)dataFile.unlock(m_openLockOffset, 1);
}

void Journal::addEntry(uint8_t kind, uint8_t fileNo, uint64_t where, const uint8_t* payload, uint32_t n)
{
    if (!m_started && m_buf.empty()) {
        m_salt = freshSalt();
        m_buf.assign(kHeadSize, 0);
        std::memcpy(m_buf.data(), kMagic, sizeof kMagic);
        coding::putU64LE(m_buf.data() + 8, m_salt);
    }
    const size_t at = m_buf.size();
    m_buf.resize(at + kHeadSize + n, 0);
    uint8_t* head = m_buf.data() + at;
    coding::putU64LE(head, m_salt);
    head[8] = kind;
    head[9] = fileNo;
    coding::putU32LE(head + 12, n);
    coding::putU64LE(head + 16, where);
    if (n)
        std::memcpy(head + kHeadSize, payload, n);
    coding::putU32LE(head + 24, checksum(head, payload, n));
}

Status Journal::writeEntries()
{
    if (m_buf.empty())
        return Status::ok();
    Status s = writeJournal(m_end, m_buf.data(), m_buf.size());
    if (s.isOk()) {
        m_end += m_buf.size();
        m_started = true;
    }
    m_buf.clear();
    return s;
}

Status Journal::protect(JournalledFile& file, const std::vector<std::pair<uint64_t, uint64_t>>& ranges)
{
    Touched* t = nullptr;
    for (Touched& c : m_touched)
        if (c.file == &file)
            t = &c;
    const size_t touched = m_touched.size();
    const size_t gathered = m_buf.size(); // entries of earlier announcements wait there too
    if (!t) {
        if (m_touched.size() >= 255)
            return Status::invalidArgument(m_path + ": too many files in one call");
        uint64_t size = 0;
        XB_RETURN_IF_ERROR(file.size(&size));
        const std::string& name = file.name();
        addEntry('F', uint8_t(m_touched.size()), size, reinterpret_cast<const uint8_t*>(name.data()),
                 uint32_t(name.size()));
        m_touched.push_back({&file, size, {}});
        t = &m_touched.back();
    }
    const uint8_t fileNo = uint8_t(t - m_touched.data());
    // What this call adds to the saved regions: (start, the end it had, or
    // 0 when it was new), so that a failure takes it back.
    m_added.clear();
    // What did not reach the journal must not count as kept.
    auto forget = [&](Status s) {
        m_buf.resize(gathered);
        if (m_touched.size() > touched) {
            m_touched.resize(touched);
            return s;
        }
        auto& saved = m_touched[fileNo].saved;
        for (auto it = m_added.rbegin(); it != m_added.rend(); ++it) {
            if (it->second == 0)
                saved.erase(it->first);
            else
                saved[it->first] = it->second;
        }
        return s;
    };
    for (const auto& range : ranges) {
        const uint64_t offset = range.first, n = range.second;
        const uint64_t end = std::min(t->size, offset + std::min(n, ~uint64_t(0) - offset));
        if (offset >= end)
            continue; // beyond the old end: cutting the file back undoes it
        if (t->holds(offset, end))
            continue;
        m_before.resize(end - offset);
        size_t got = 0;
        // An append's few bytes at the old end (the end-of-file mark) lie on
        // the page that appends keep extending, each writer in turn: when
        // several write, this process's map has seldom touched it yet, and
        // on a virtual machine the fault that would map it costs several
        // times the read. Larger ranges (index pages, records written
        // again) are pages the process reads through its map anyway.
        const bool tailBytes = end - offset <= kTailBytes && (end - 1) / kPageBytes == (t->size - 1) / kPageBytes;
        Status s = file.inner().readAt(offset, m_before.data(), m_before.size(), &got,
                                       tailBytes ? File::Access::Once : File::Access::Often);
        if (!s.isOk())
            return forget(s);
        addEntry('B', fileNo, offset, m_before.data(), uint32_t(got));
        auto [it, isNew] = t->saved.emplace(offset, end);
        m_added.emplace_back(offset, isNew ? 0 : it->second);
        if (!isNew)
            it->second = std::max(it->second, end);
    }
    return Status::ok();
}

// Nobody cuts a journal file short, and nobody removes it while a handle
// of its table is open: what it was seen to hold it holds, and a write
// there may go through a map.
Status Journal::writeJournal(uint64_t offset, const uint8_t* bytes, size_t n)
{
    if (offset + n <= m_fileHolds)
        return m_file->writeAt(offset, bytes, n, File::Placement::InPlace);
    Status s = m_file->writeAt(offset, bytes, n);
    if (s.isOk())
        m_fileHolds = std::max(m_fileHolds, offset + n);
    return s;
}

// The file's size and its old bytes are in the journal before any byte of
// it changes.
Status Journal::beforeWrite()
{
    if (!m_broken.isOk())
        return m_broken;
    Status s = writeEntries();
    if (!s.isOk())
        m_broken = s;
    return s;
}

} // namespace xbase
