/*
 * Reads and writes the parameter table, which pairs an upper-cased key in sid with a memo in
 * value. GetParamValue seeks the key and returns the trimmed memo, or empty text when the key is
 * absent or a fault was shown. SetParamValue seeks inside writeWithinBudget: an existing row is
 * overwritten by storeParam, and a missing one is added by appendParam, which looks again under
 * the append lock and can fall back to storeParam. A refused lock ends in a message and false.
 */
#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/DbMessages.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

namespace {

// The memo gets the byte count of the Windows-1252 text, so the length is passed explicitly rather
// than found from a terminator.
void assignMemo(CODE4* engine, FIELD4* field, const QString& text)
{
    const std::string bytes = toWin1252(text);
    check(engine, f4memoAssignN(field, bytes.data(), uint32_t(bytes.size())));
}

} // namespace

QString clsDB::GetParamValue(const QString& key)
{
    QString result;
    try {
        HeldTable table(nullptr, OpenTable(ParamTable()));
        if (!table)
            return result;
        selectTag(table.get(), "sid");
        // The label of "emailname" is not that of "emailname2".
        m_lastResult = seekExact(table.get(), upperWin1252(key), needField(table.get(), "sid"));
        if (m_lastResult == 0)
            result = trimBlanks(memoText(needField(table.get(), "value")));
    } catch (const Fault& f) {
        // Any fault gives empty text, even if the memo was partly read.
        result.clear();
        Sys().ShowError(QStringLiteral("clsDB_GetParamValue"), f.error);
    }
    return result;
}

bool clsDB::SetParamValue(const QString& key, const QString& value)
{
    return writeWithinBudget(
        m_engine,
        [&] {
            HeldTable table(nullptr, OpenTable(ParamTable()));
            if (!table)
                return false;
            // As every write of this object: a bounded wait, then a message.
            LockAttempts attempts(m_engine);
            DATA4* t = table.get();
            selectTag(t, "sid");
            const QString sid = upperWin1252(key);
            bool result = false;
            try {
                m_lastResult = seekExact(t, sid, needField(t, "sid"));
                // A found key rewrites its row; a missing key is appended.
                result = m_lastResult == 0 ? storeParam(t, value) : appendParam(t, sid, value);
            } catch (const Fault&) {
                (void)t->discardChanges();
                (void)d4unlock(t);
                // Pending edits are dropped and the table unlocked before the fault goes on, so no
                // half-written row or held lock remains.
                throw;
            }
            // A failed close counts as an I/O fault even after a good write, so a value that may
            // not have reached the files is not reported as stored.
            if (table.close() < 0)
                raiseEngine(m_engine, C4_ERR_IO);
            return result;
        },
        [](const WriteFault& f) {
            // A WriteFault from the write is shown with the locked-update message, and the call
            // returns false.
            f.tell(DbMsg::recordLockedUpdate(), QStringLiteral("clsDB_SetParamValue"),
                   MsgStyle::Critical | MsgStyle::OkOnly);
            return false;
        });
}

// Writes the value into the current row under its lock.
bool clsDB::storeParam(DATA4* table, const QString& value)
{
    // Only the current record is locked; a C4_LOCKED answer leaves the value unchanged and shows a
    // message.
    m_lastResult = check(m_engine, d4lock(table, d4recNo(table)));
    if (m_lastResult == C4_LOCKED) {
        MsgBox(DbMsg::recordLockedUpdate(), MsgStyle::Critical | MsgStyle::OkOnly);
        return false;
    }
    assignMemo(m_engine, needField(table, "value"), value);
    // The flush comes before the unlock, so the new value is written before the row is free again.
    m_lastResult = check(m_engine, d4flush(table));
    m_lastResult = check(m_engine, d4unlock(table));
    return true;
}

// A new key is added under the append lock and after a second look, so that
// two users adding the same key at once end with one row.
bool clsDB::appendParam(DATA4* table, const QString& key, const QString& value)
{
    AppendLock lock(m_engine, table);
    if (lock.status().isLocked()) {
        MsgBox(DbMsg::recordLockedUpdate(), MsgStyle::Critical | MsgStyle::OkOnly);
        return false;
    }
    // Any refusal other than a held lock is raised as a lock fault carrying the status text.
    if (!lock.status().isOk())
        raise(C4_ERR_LOCK, QString::fromStdString(lock.status().toString()));
    FIELD4* sid = needField(table, "sid");
    // The key may have been added between the first seek and this lock; that row is then updated
    // after the append lock is released.
    if (seekExact(table, key, sid) == 0) {
        lock.release();
        return storeParam(table, value);
    }
    // The new row starts blank, so fields other than sid and value keep their empty defaults.
    check(m_engine, d4appendStartVB(table, 0));
    check(m_engine, d4blank(table));
    assignText(sid, key);
    assignMemo(m_engine, needField(table, "value"), value);
    m_lastResult = d4append(table);
    // A failed append drops the unwritten row; check may raise on the code, and otherwise the
    // refusal is shown.
    if (m_lastResult != 0) {
        (void)table->discardChanges();
        check(m_engine, m_lastResult);
        MsgBox(DbMsg::recordLockedUpdate(), MsgStyle::Critical | MsgStyle::OkOnly);
        return false;
    }
    m_lastResult = check(m_engine, d4flush(table));
    m_lastResult = check(m_engine, d4unlock(table));
    return true;
}

// For example "customer" and "notes" give "customer_notes".
QString clsDB::MakeCustomFieldParamName(const QString& tableFile, const QString& field) const
{
    return tableFile + QLatin1Char('_') + field;
}
