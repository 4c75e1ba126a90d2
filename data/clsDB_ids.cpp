#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/DbMessages.h"
#include "data/clsDB_internal.h"

#include <limits>

using namespace dbdetail;

qint32 clsDB::GetNextID(const QString& tableName)
{
    return writeWithinBudget(
        m_engine,
        [&]() -> qint32 {
            if (m_keepIds && !m_heldIds) {
                m_heldIds = HeldTable(nullptr, OpenTable(LastIDTable()));
                m_heldIdRows.clear();
                // The opener has said why; a second open would only fail
                // and say it again.
                if (!m_heldIds)
                    return -1;
            }
            HeldTable ids(m_heldIds.get(), m_heldIds ? nullptr : OpenTable(LastIDTable()));
            if (!ids)
                return -1;
            // Every save of the table locks its row for a moment: a writer
            // kept from running is waited out, within the budget.
            LockAttempts attempts(m_engine, LockAttempts::Delay::WholeBudget);
            qint32 result = -1;
            const int remembered = ids.get() == m_heldIds.get() ? lockRememberedIdRow(ids.get(), tableName) : -1;
            if (remembered == 0) {
                result = advanceLockedId(ids.get());
            } else if (remembered == C4_LOCKED) {
                MsgBox(DbMsg::recordLockedNextId(), MsgStyle::Critical);
                result = 0;
            } else {
                selectTag(ids.get(), "TBLNAME");
                m_lastResult = seekExact(ids.get(), tableName, needField(ids.get(), "tblname"));
                if (m_lastResult == 0 && ids.get() == m_heldIds.get())
                    m_heldIdRows.insert(tableName, d4recNo(ids.get()));
                result = m_lastResult == 0 ? advanceId(ids.get()) : createIdRow(ids.get(), tableName);
            }
            if (ids.close() < 0)
                raiseEngine(m_engine, C4_ERR_IO);
            return result;
        },
        [&](const WriteFault& f) -> qint32 {
            // Another user kept the table's journal or index lock through
            // the session's budget: nothing was written, the row keeps its
            // identifier. A held table that failed otherwise is not used
            // again.
            if (!f.refused)
                KeepIdTableOpen(false);
            f.tell(DbMsg::recordLockedNextId(), QStringLiteral("clsDB_GetNextID"));
            return f.refused ? 0 : -1;
        });
}

void clsDB::KeepIdTableOpen(bool keep)
{
    m_keepIds = keep;
    if (!keep && m_heldIds) {
        m_heldIdRows.clear();
        (void)m_heldIds.close();
    }
}

// The row the held id table found for `tableName` before, locked and read
// under the lock: 0 when it still names that table, C4_LOCKED when another
// user kept its lock, -1 (no lock held) when it is to be sought. Rows keep
// their names and places while the table is held open (packing needs it
// opened exclusively), but a row seen before its writer's save was put back
// may be gone or another now, so the name is what counts.
int clsDB::lockRememberedIdRow(DATA4* ids, const QString& tableName)
{
    const auto it = m_heldIdRows.constFind(tableName);
    if (it == m_heldIdRows.cend())
        return -1;
    const long recno = it.value();
    if (!ids->go(uint32_t(recno)).isOk()) {
        m_heldIdRows.remove(tableName);
        return -1;
    }
    m_lastResult = check(m_engine, d4lock(ids, recno));
    if (m_lastResult == C4_LOCKED)
        return C4_LOCKED;
    // A deleted row is one the tag no longer finds.
    const QString stored = fieldText(needField(ids, "tblname"));
    if (!d4deleted(ids) && withoutTrailingBlanks(stored) == withoutTrailingBlanks(tableName))
        return 0;
    m_heldIdRows.remove(tableName);
    m_lastResult = check(m_engine, d4unlock(ids));
    return -1;
}

// Locks the identifier row, hands out its identifier and advances it.
qint32 clsDB::advanceId(DATA4* ids)
{
    m_lastResult = check(m_engine, d4lock(ids, d4recNo(ids)));
    if (m_lastResult == C4_LOCKED) {
        MsgBox(DbMsg::recordLockedNextId(), MsgStyle::Critical);
        return 0;
    }
    return advanceLockedId(ids);
}

// The locked identifier row's identifier, handed out and advanced.
qint32 clsDB::advanceLockedId(DATA4* ids)
{
    FIELD4* lastid = needField(ids, "lastid");
    // Read under the lock: the stored value, not one read before it.
    const long id = f4long(lastid);
    if (id >= std::numeric_limits<qint32>::max() || id < 1) {
        (void)d4unlock(ids);
        raise(6, QStringLiteral("Overflow"));
    }
    check(m_engine, f4assignLong(lastid, id + 1));
    try {
        m_lastResult = check(m_engine, d4flush(ids));
    } catch (const Fault&) {
        // Not written: nothing is left for the close to try again.
        (void)ids->discardChanges();
        (void)d4unlock(ids);
        throw;
    }
    m_lastResult = check(m_engine, d4unlock(ids));
    return qint32(id);
}

// The table's first identifier. The row is created under the append lock and
// after a second look, so that two users starting the same table at once
// never both receive 1000.
qint32 clsDB::createIdRow(DATA4* ids, const QString& tableName)
{
    AppendLock lock(m_engine, ids);
    if (lock.status().isLocked()) {
        MsgBox(DbMsg::recordLockedNextId(), MsgStyle::Critical);
        return 0;
    }
    if (!lock.status().isOk())
        raise(C4_ERR_LOCK, QString::fromStdString(lock.status().toString()));
    FIELD4* tblname = needField(ids, "tblname");
    if (seekExact(ids, tableName, tblname) == 0) {
        // Another user created it meanwhile: take the next one as usual.
        lock.release();
        return advanceId(ids);
    }
    check(m_engine, d4appendStartVB(ids, 0));
    check(m_engine, d4blank(ids));
    check(m_engine, f4assignDouble(needField(ids, "lastid"), 1001));
    assignText(tblname, tableName);
    m_lastResult = check(m_engine, d4append(ids));
    if (m_lastResult == C4_LOCKED) {
        (void)ids->discardChanges();
        MsgBox(DbMsg::recordLockedNextId(), MsgStyle::Critical);
        return 0;
    }
    m_lastResult = check(m_engine, d4flush(ids));
    m_lastResult = check(m_engine, d4unlock(ids));
    return 1000;
}

qint32 clsDB::peekNextId(const QString& tableName)
{
    qint32 result = -1;
    try {
        HeldTable ids(nullptr, OpenTable(LastIDTable()));
        if (!ids)
            return -1;
        selectTag(ids.get(), "TBLNAME");
        m_lastResult = seekExact(ids.get(), tableName, needField(ids.get(), "tblname"));
        result = m_lastResult == 0 ? qint32(f4long(needField(ids.get(), "lastid"))) : 1000;
    } catch (const Fault& f) {
        result = -1;
        Sys().ShowError(QStringLiteral("clsDB_GetNextID"), f.error);
    }
    return result;
}

bool clsDB::advanceIdPast(const QString& tableName, qint32 lastUsed)
{
    return writeWithinBudget(
        m_engine,
        [&] {
            HeldTable ids(nullptr, OpenTable(LastIDTable()));
            if (!ids)
                return false;
            LockAttempts attempts(m_engine, LockAttempts::Delay::WholeBudget);
            DATA4* t = ids.get();
            selectTag(t, "TBLNAME");
            FIELD4* tblname = needField(t, "tblname");
            FIELD4* lastid = needField(t, "lastid");
            AppendLock appendLock(m_engine, t);
            if (appendLock.status().isLocked()) {
                MsgBox(DbMsg::recordLockedNextId(), MsgStyle::Critical);
                return false;
            }
            if (!appendLock.status().isOk())
                raise(C4_ERR_LOCK, QString::fromStdString(appendLock.status().toString()));
            try {
                if (seekExact(t, tableName, tblname) != 0) {
                    check(m_engine, d4appendStartVB(t, 0));
                    check(m_engine, d4blank(t));
                    assignText(tblname, tableName);
                    check(m_engine, f4assignLong(lastid, lastUsed + 1));
                    m_lastResult = check(m_engine, d4append(t));
                    if (m_lastResult == C4_LOCKED) {
                        (void)t->discardChanges();
                        MsgBox(DbMsg::recordLockedNextId(), MsgStyle::Critical);
                        return false;
                    }
                } else {
                    appendLock.release();
                    m_lastResult = check(m_engine, d4lock(t, d4recNo(t)));
                    if (m_lastResult == C4_LOCKED) {
                        MsgBox(DbMsg::recordLockedNextId(), MsgStyle::Critical);
                        return false;
                    }
                    // Read under the lock: another user may have moved it meanwhile.
                    if (f4long(lastid) <= lastUsed)
                        check(m_engine, f4assignLong(lastid, lastUsed + 1));
                }
                m_lastResult = check(m_engine, d4flush(t));
            } catch (const Fault&) {
                // What did not reach the file is not tried again by the close.
                (void)t->discardChanges();
                (void)d4unlock(t);
                throw;
            }
            m_lastResult = check(m_engine, d4unlock(t));
            appendLock.release();
            return ids.close() == 0;
        },
        [](const WriteFault& f) {
            f.tell(DbMsg::recordLockedNextId(), QStringLiteral("clsDB_AddBulkIssues"));
            return false;
        });
}
