#pragma once

// Shared by the files of clsDB only.

#include "common/PromptService.h"
#include "common/RunError.h"
#include "data/HeldTable.h"
#include "data/RecColl.h"
#include "data/TableWalk.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace Schema {
struct RecordType;
}

namespace dbdetail {

// A run-time error inside a member of clsDB: the member's trap catches it,
// cleans up and shows it with its own label. It never leaves the member.
struct Fault {
    RunError error;
};

// A fault that the member where it arose has shown already: the traps it
// passes undo what their call began and show nothing more.
struct ShownFault {};

[[noreturn]] void raise(long number, const QString& description);
// The engine's last error (after a negative result code) raised as a fault.
inline RunError engineError(CODE4* engine, int code) { return TableWalk::engineError(engine, code); }
[[noreturn]] void raiseEngine(CODE4* engine, int code);
// Raises when `code` is an engine error (negative); returns it otherwise.
int check(CODE4* engine, int code);
// Raises the failure that ended `walk`, if any, after its loop.
void raiseIfFailed(const TableWalk& walk);

// Collection entries that a member needs: missing ones raise error 5, a
// `_rowid` that is no whole number raises error 13.
QVariant need(const RecColl& coll, const QString& key);
QString needText(const RecColl& coll, const QString& key);
qint32 needLong(const RecColl& coll, const QString& key);
// The collection keys of the fields a record type's writer writes (the
// field names of its `writes`, in that order), made once per type.
const QStringList& writeKeys(const Schema::RecordType& rt);
// Adds a new entry; one that is there already raises error 457.
void addEntry(RecColl& coll, const QString& key, const QVariant& value);

// The named field; raises when the table has none.
FIELD4* needField(DATA4* table, const char* name);
FIELD4* needField(DATA4* table, const QString& name);

// Field text as stored (whole raw contents, Windows-1252) and memo text of
// any length, both untrimmed; text written with its whole length.
QString fieldText(FIELD4* field);
QString memoText(FIELD4* field);
void assignText(FIELD4* field, const QString& text);
// Leading and trailing blanks removed; other white space stays.
QString trimBlanks(const QString& text);
// The text up to its trailing blanks.
QStringView withoutTrailingBlanks(const QString& text);

// Lowers the engine's lock attempts to 10 and puts back the settings before.
// A row that a window keeps locked while its user edits it is given up after
// the engine's delays between them, about a second. An identifier row is
// locked by every save of its table for the moment of one write and by no
// window: its attempts are spread over the session's lock budget, so that a
// holder that a busy machine keeps from running is waited out as the append
// lock is, and only one that keeps it (a program stopped in the middle of a
// save) refuses the write, within the budget. The engine takes the lock as
// soon as it frees, whatever the delay.
class LockAttempts {
public:
    enum class Delay {
        Engine,      // the engine's delay (a row a window may keep)
        WholeBudget, // the attempts cover the session's lock budget
    };
    explicit LockAttempts(CODE4* engine, Delay delay = Delay::Engine);
    ~LockAttempts();
    LockAttempts(const LockAttempts&) = delete;
    LockAttempts& operator=(const LockAttempts&) = delete;

private:
    CODE4* m_engine;
    int m_attemptsBefore;
    int m_delayBefore;
};

// The lock waits of one operation that writes (a save, an identifier, a
// delete): all of them together end within the session's lock budget from
// its start (xbase::LockDeadline, the operation's own when it runs inside
// another), and afterwards the operation can tell whether it failed because
// another user kept a lock through its wait. Without an engine it does
// nothing.
class LockBudget {
public:
    explicit LockBudget(CODE4* engine);
    LockBudget(const LockBudget&) = delete;
    LockBudget& operator=(const LockBudget&) = delete;

    // A lock was given up since the start: another user kept it.
    bool refused() const;

private:
    CODE4* m_engine;
    uint64_t m_refusedBefore = 0;
    std::optional<xbase::LockDeadline> m_deadline;
};

// The fault that ended an operation that writes (writeWithinBudget).
struct WriteFault {
    // A lock that another user kept through the session's budget refused it.
    bool refused = false;
    RunError error;

    // Tells the user: `locked` in a message box of `style` when a lock
    // refused the write, the fault under `label` otherwise.
    void tell(const QString& locked, const QString& label, int style = MsgStyle::Critical) const;
};

// One operation that writes: `body` runs within one lock budget
// (LockBudget), and a fault it raises ends the operation with what `failed`
// makes of it (a WriteFault): the body's undoing, the message and the
// result.
template <typename Body, typename Failed>
auto writeWithinBudget(CODE4* engine, Body&& body, Failed&& failed) -> std::invoke_result_t<Body>
{
    LockBudget budget(engine);
    try {
        return std::forward<Body>(body)();
    } catch (const Fault& f) {
        return std::forward<Failed>(failed)(WriteFault{budget.refused(), f.error});
    }
}

} // namespace dbdetail

namespace dbdetail {

// Selects the named tag as the table's order; raises when the index has no
// such tag.
void selectTag(DATA4* table, const char* name);
void selectTag(DATA4* table, const QString& name);
// A text seek that counts only a key equal to `key` (trailing blanks of the
// key aside), not one that merely begins with it: 0 when found.
int seekExact(DATA4* table, const QString& key, FIELD4* keyField);

// The table's append lock, waited for as the table's own append waits for
// it (up to the session's lock budget) and held until release or the end of
// the scope. A lock that the table's own append takes meanwhile is the same
// lock.
class AppendLock {
public:
    AppendLock(CODE4* engine, DATA4* table);
    ~AppendLock() { release(); }
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;

    const xbase::Status& status() const { return m_status; }
    void release();

private:
    DATA4* m_table;
    xbase::Status m_status;
    bool m_held = false;
};

} // namespace dbdetail
