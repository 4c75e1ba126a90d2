#pragma once

#include "xbase/Env.h"
#include "xbase/LockWait.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xbase {

class JournalledFile;

// The rollback journal of one open table (README.md, "Saves and crashes").
//
// The table opens its data, memo and index files through env(). Inside a
// call that writes (begin ... end), every write and truncation of those files
// first puts the bytes it is about to replace, and the file's size before the
// call, into the journal file beside the table; end() then invalidates the
// journal (success) or puts the saved bytes back (failure). A process that
// dies in between leaves a valid journal, which the next open or the next
// call that writes finds and plays back, so each call reaches the files whole
// or not at all.
//
// Calls that write hold the journal lock (kLockOffset of the data file)
// exclusively from begin to end, so a journal whose lock is held belongs to a
// live writer and is left alone. Readers that need a state no writer is
// changing hold it shared (holdWriters).
class Journal {
public:
    // Above the open lock: no record, append or file lock reaches it. Every
    // user of the table takes it: never change it.
    static constexpr uint64_t kLockOffset = 0x80000000ull;

    // `openLockOffset`: the byte of the data file that every handle of the
    // table holds shared while it is open. The journal lock is waited for
    // through `waitLock` (the table's engine); without one up to
    // LockWait::kSessionBudget. `budgetLeft` (the table's engine) bounds
    // the other waits; without one they have LockWait::kSessionBudget.
    Journal(Env* env, std::string tablePath, uint64_t openLockOffset, FileLockWaiter waitLock = {},
            LockBudgetLeft budgetLeft = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // The journal file of a table: its file name with ".jnl" added.
    static std::string pathFor(const std::string& tablePath) { return tablePath + ".jnl"; }

    // Plays back a journal that a dead writer left beside the table (none
    // when the lock shows a live one); for opening. Without write access to
    // the table's files nothing can be played back: a journal that still
    // holds a call once no live writer holds the lock fails the open with a
    // message that names the journal and its owner, so that half a save is
    // never read as if whole. So does a journal this process may not read,
    // unless it is too short to hold anything.
    static Status recover(Env* env, const std::string& tablePath, const FileLockWaiter& waitLock = {});

    // The environment through which the table opens its own files.
    Env* env();

    // Opens the journal file and reads its head in, so that a call that
    // begins later (under a record lock) finds both ready; for a handle
    // about to lock a record.
    Status prepare();
    // Starts a call that writes; calls inside it join it. `dataFile` carries
    // the journal lock; an exclusive table needs none. A journal left by a
    // dead writer is played back first; *recovered says so (the caller's
    // cached view of the files is then stale).
    Status begin(File& dataFile, bool exclusive, bool* recovered);
    // Ends the call. When `outcome` failed and anything was written, the
    // files are put back as they were at begin and *restored is set.
    Status end(File& dataFile, const Status& outcome, bool* restored);
    bool active() const { return m_depth > 0; }
    // Tells calls apart: a new number for every call that begins.
    uint64_t call() const { return m_calls; }

    // Keeps writers out (the journal lock held shared) while a reader looks
    // at the whole table; waits for a writer's call to end. A call that a
    // writer which died left is played back first, as playBackLeftover
    // does; *played says so.
    Status holdWriters(File& dataFile, bool* played);
    Status releaseWriters(File& dataFile);
    bool holdsWriters() const { return m_holding; }

    // For a walk about to start: plays back a call that a writer which died
    // left in the journal, as recover does for an open, so that a handle
    // opened before that writer died never reads what the play-back takes
    // away. A journal whose lock a live writer holds is left alone; so is
    // one this handle played back already and its account may not clear.
    // Fails as recover does when the account may not write the table's
    // files. *played says whether the files may have been put back (the
    // caller's view of them is then stale). The first look opens the
    // journal file if there is one; a handle that looks again keeps one
    // open (and makes an empty one when there is none and its account may
    // write the folder), so that each further look, while the journal holds
    // nothing, costs no system call.
    Status playBackLeftover(File& dataFile, bool* played);

    // For a count of the records: the data file's size, or less, such that
    // no play-back (of a writer's call that fails, or of one that a writer
    // which died left, by whichever process) can cut off what it holds: the
    // size read between two reads of the journal's head (magic and salt)
    // that agree, read again until they do; while the journal holds a call
    // with an entry for the data file, no more than the size that entry
    // gives it before the call. Inside this handle's call, or while it
    // holds writers off, the size alone. Takes no lock, and writes nothing
    // but the empty journal a look may make (keepOpen), so a handle whose
    // account may only read gets the same answer.
    Status settledSize(File& dataFile, uint64_t* size);

    // Removes the journal file if no other handle has the table open (the
    // open lock can be had exclusively) and nothing waits in it to be played
    // back; for closing, by any handle whose account may write the table (a
    // read-only one too). The open lock is given up with it.
    void removeIfUnused(File& dataFile);

    // For JournalledFile: keeps what the ranges (offset, length) of `file`
    // hold before they change. The entries reach the journal file with the
    // next beforeWrite, so that what several files of one save announce
    // goes in one write.
    Status protect(JournalledFile& file, const std::vector<std::pair<uint64_t, uint64_t>>& ranges);
    // For JournalledFile, before a file of the call changes: writes the
    // entries gathered so far. After a failed journal write every further
    // change of the call is refused, so no byte changes whose old value
    // the journal lacks.
    Status beforeWrite();

private:
    class FileEnv;
    struct Touched {
        JournalledFile* file;
        uint64_t size; // before the call
        // Regions whose old bytes the journal holds: start -> end. A long
        // call (a batch of appends) saves thousands of index pages, so the
        // look-up must not walk them all.
        std::map<uint64_t, uint64_t> saved;
        // Regions saved one after another count as one (pages announced
        // one by one and written in one run).
        bool holds(uint64_t offset, uint64_t end) const
        {
            auto it = saved.upper_bound(offset);
            if (it == saved.begin())
                return false;
            uint64_t reach = std::prev(it)->second;
            for (; reach < end && it != saved.end() && it->first <= reach; ++it)
                reach = std::max(reach, it->second);
            return reach >= end;
        }
    };

    static Status refuseLeftover(Env* env, const std::string& tablePath, File& journal, const FileLockWaiter& waitLock);
    Status leftCall(File& dataFile, bool lockHeld, uint64_t* salt);
    Status lookAt(File& dataFile, bool lockHeld, File** journal);
    Status keepOpen(File& dataFile, bool lockHeld);
    Status openExisting();
    Status playBackCall(File& dataFile, uint64_t salt);
    Status openJournal();
    Status replaceJournal(File& dataFile, bool exclusive, bool* recovered);
    bool sharedMeanwhile();
    // Entries gather in m_buf and reach the journal file together.
    void addEntry(uint8_t kind, uint8_t fileNo, uint64_t where, const uint8_t* payload, uint32_t n);
    Status writeEntries();
    Status writeJournal(uint64_t offset, const uint8_t* bytes, size_t n);
    Status playBack(bool* played);
    void reset();

    Env* m_env;
    std::string m_tablePath;
    std::string m_path;
    uint64_t m_openLockOffset;
    FileLockWaiter m_waitLock;
    LockBudgetLeft m_budgetLeft;
    std::unique_ptr<FileEnv> m_fileEnv;
    std::unique_ptr<File> m_file;
    // The journal opened for reading only, to look for a call left in it,
    // when this account may not write it.
    std::unique_ptr<File> m_watched;
    uint64_t m_uncleared = 0; // the salt of a call played back that this account may not clear
    int m_looks = 0;          // of lookAt, counted up to 2
    bool m_holding = false;   // the journal lock held shared (holdWriters)
    int m_depth = 0;
    uint64_t m_calls = 0;
    Status m_broken; // a journal write of this call failed
    bool m_locked = false;
    bool m_started = false; // the journal header of this call is written
    uint64_t m_salt = 0;
    uint64_t m_end = 0;
    uint64_t m_fileHolds = 0; // bytes the journal file is known to hold
    std::vector<Touched> m_touched;
    std::vector<uint8_t> m_buf;
    std::vector<uint8_t> m_before;
    std::vector<std::pair<uint64_t, uint64_t>> m_added;
};

// A file of the table: its writes inside a call are journalled first.
class JournalledFile final : public File {
public:
    JournalledFile(Journal* journal, std::unique_ptr<File> file, std::string name)
        : m_journal(journal), m_file(std::move(file)), m_name(std::move(name))
    {
    }
    Status readAt(uint64_t offset, void* buf, size_t n, size_t* got, Access how) override
    {
        return m_file->readAt(offset, buf, n, got, how);
    }
    // Inside a call nobody else changes the file's size (its writers hold
    // the journal lock, and so do those who cut it back): what the file
    // held when the call took its size, it holds until the call ends, and
    // a write there may go through a map.
    Status writeAt(uint64_t offset, const void* buf, size_t n, Placement where) override
    {
        if (!m_journal->active()) {
            m_sizeCall = 0;
            return m_file->writeAt(offset, buf, n, where);
        }
        XB_RETURN_IF_ERROR(protect(offset, n));
        XB_RETURN_IF_ERROR(m_journal->beforeWrite());
        const bool sized = m_sizeCall == m_journal->call();
        if (sized && n <= m_size && offset <= m_size - n)
            return m_file->writeAt(offset, buf, n, Placement::InPlace);
        Status s = m_file->writeAt(offset, buf, n, where);
        if (s.isOk() && sized)
            m_size = std::max(m_size, offset + n);
        else
            m_sizeCall = 0;
        return s;
    }
    // Inside a call a size once taken stays, grown by what this handle
    // writes past it.
    Status size(uint64_t* out) override
    {
        if (!m_journal->active())
            return m_file->size(out);
        if (m_sizeCall != m_journal->call()) {
            XB_RETURN_IF_ERROR(m_file->size(&m_size));
            m_sizeCall = m_journal->call();
        }
        *out = m_size;
        return Status::ok();
    }
    Status truncate(uint64_t length) override
    {
        if (m_journal->active()) {
            XB_RETURN_IF_ERROR(protect(length, ~uint64_t(0) - length));
            XB_RETURN_IF_ERROR(m_journal->beforeWrite());
        }
        m_sizeCall = 0;
        return m_file->truncate(length);
    }
    Status sync() override { return m_file->sync(); }
    Status willWrite(const std::vector<std::pair<uint64_t, uint64_t>>& ranges) override
    {
        return m_journal->active() ? m_journal->protect(*this, ranges) : Status::ok();
    }
    // The size this handle knew at the end of its last call holds in this
    // one; none is known after a write outside a call or one that failed.
    void asLeft() override
    {
        if (m_journal->active() && m_sizeCall != 0)
            m_sizeCall = m_journal->call();
    }
    Status tryLock(uint64_t offset, uint64_t length, bool exclusive) override
    {
        return m_file->tryLock(offset, length, exclusive);
    }
    Status waitLock(uint64_t offset, uint64_t length, bool exclusive,
                    std::chrono::steady_clock::time_point deadline) override
    {
        return m_file->waitLock(offset, length, exclusive, deadline);
    }
    Status unlock(uint64_t offset, uint64_t length) override { return m_file->unlock(offset, length); }
    Status shareAccessOf(const std::string& like) override { return m_file->shareAccessOf(like); }
    const std::string& path() const override { return m_file->path(); }
    // The file's name in the table's folder, as the journal records it.
    const std::string& name() const { return m_name; }
    File& inner() { return *m_file; }

private:
    Status protect(uint64_t offset, uint64_t n)
    {
        m_range[0] = {offset, n};
        return m_journal->protect(*this, m_range);
    }

    Journal* m_journal;
    std::unique_ptr<File> m_file;
    std::string m_name;
    std::vector<std::pair<uint64_t, uint64_t>> m_range = {{0, 0}};
    uint64_t m_size = 0;
    uint64_t m_sizeCall = 0; // the call m_size was taken in; 0: none (calls count from 1)
};

} // namespace xbase
