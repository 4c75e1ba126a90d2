/*
 * Decides whether a row may be deleted, and deletes one row, every row sharing a key, or an issue
 * together with its actions. Each deletion runs inside writeWithinBudget with LockAttempts, so a
 * lock kept by another user is given up after a few tries. Rows change only through changeLocked
 * or, for an issue, after lockIssueWithActions holds every affected row. A lock refusal shows a
 * message and gives false.
 */
#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "data/DbMessages.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

namespace {

// Switches tag-name errors off for one look-up and back on afterwards.
class QuietTagNames {
public:
    // Tag-name errors stay off only while the object lives; the destructor turns them back on even
    // when the look-up raises.
    explicit QuietTagNames(CODE4* engine) : m_engine(engine) { code4errTagName(engine, 0); }
    ~QuietTagNames() { code4errTagName(m_engine, 1); }
    QuietTagNames(const QuietTagNames&) = delete;
    QuietTagNames& operator=(const QuietTagNames&) = delete;

private:
    CODE4* m_engine;
};

} // namespace

bool clsDB::CanDeleteItem(qint32 rowid, const QString& path, const QString& field)
{
    // An empty path means no table refers to the item, so deletion is allowed.
    if (path.isEmpty())
        return true;
    // Starting at false means a fault or a table that won't open forbids the deletion.
    bool result = false;
    try {
        HeldTable table(nullptr, OpenTable(path));
        if (!table)
            return false;
        TAG4* tag = nullptr;
        {
            QuietTagNames quiet(m_engine);
            tag = d4tag(table.get(), field.toLatin1().constData());
        }
        // With a tag named like the field, an exact seek match (0) means the id is still
        // referenced; any other result allows the deletion.
        if (tag) {
            check(m_engine, d4tagSelect(table.get(), tag));
            m_lastResult = check(m_engine, d4seekDouble(table.get(), rowid));
            result = m_lastResult != 0;
        } else {
            (void)code4errorCode(m_engine, 0);
            result = !RecordExistsNoTag(2, rowid, field, path, table.get());
        }
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_CanDeleteItem"), f.error);
    }
    return result;
}

// Locks, deletes and writes through the current row. C4_LOCKED (after the
// message) when another user kept its lock.
int clsDB::deleteLocked(DATA4* table, const QString& path, const QString& id)
{
    if (changeLocked(table, [&] { check(m_engine, d4delete(table)); }) == C4_LOCKED) {
        MsgBox(DbMsg::recordLockedDelete(path, id), MsgStyle::Critical);
        return C4_LOCKED;
    }
    return 0;
}

int clsDB::changeLocked(DATA4* table, const std::function<void()>& change)
{
    // Only the current record is locked; a refusal returns C4_LOCKED before the change runs,
    // leaving the row untouched.
    m_lastResult = check(m_engine, d4lock(table, d4recNo(table)));
    if (m_lastResult == C4_LOCKED)
        return C4_LOCKED;
    // On a fault the unwritten change is dropped and the lock released before the fault goes on to
    // the caller.
    try {
        change();
        m_lastResult = check(m_engine, d4flush(table));
    } catch (const Fault&) {
        (void)table->discardChanges();
        (void)d4unlock(table);
        throw;
    }
    m_lastResult = check(m_engine, d4unlock(table));
    return 0;
}

bool clsDB::DeleteRecord(qint32 rowid, const QString& path, DATA4* handle)
{
    return writeWithinBudget(
        m_engine,
        [&] {
            HeldTable table(handle, handle ? nullptr : OpenTable(path));
            if (!table)
                return false;
            LockAttempts attempts(m_engine);
            selectTag(table.get(), "rowid");
            m_lastResult = check(m_engine, d4seekDouble(table.get(), rowid));
            if (m_lastResult != 0)
                return true; // nothing to delete
            return deleteLocked(table.get(), path, QString::number(rowid)) == 0;
        },
        [&](const WriteFault& f) {
            // Another user kept a lock of the table through the session's
            // budget: the row stays.
            f.tell(DbMsg::recordLockedDelete(path, QString::number(rowid)), QStringLiteral("clsDB_DeleteRecord"));
            return false;
        });
}

bool clsDB::DeleteAllRecords(qint32 key, const QString& path, const QString& tag, DATA4* handle)
{
    return writeWithinBudget(
        m_engine,
        [&] {
            HeldTable table(handle, handle ? nullptr : OpenTable(path));
            if (!table)
                return false;
            LockAttempts attempts(m_engine);
            selectTag(table.get(), tag);
            // A row that stays locked would be found again at once: it is
            // reported once and ends the deletion.
            while (check(m_engine, d4seekDouble(table.get(), key)) == 0) {
                if (deleteLocked(table.get(), path, QString::number(key)) == C4_LOCKED)
                    return false;
            }
            // Reached once the seek finds no exact match for the key, including when there was
            // none to begin with.
            return true;
        },
        [&](const WriteFault& f) {
            f.tell(DbMsg::recordLockedDelete(path, QString::number(key)), QStringLiteral("clsDB_DeleteAllRecords"));
            return false;
        });
}

// Locks the issue's row, then each of its actions: 0 for a row that is not
// there. False, with the message, when another user kept one of them.
bool clsDB::lockIssueWithActions(qint32 issueId, DATA4* issues, DATA4* actions, long& issueRecord,
                                 QList<long>& actionRecords)
{
    const QString id = QString::number(issueId);
    selectTag(issues, "rowid");
    // A missing issue row does not stop its action rows from being gathered and locked.
    issueRecord = check(m_engine, d4seekDouble(issues, issueId)) == 0 ? d4recNo(issues) : 0;
    if (issueRecord > 0 && check(m_engine, d4lock(issues, issueRecord)) == C4_LOCKED) {
        MsgBox(DbMsg::recordLockedDelete(IssuesTable(), id), MsgStyle::Critical);
        return false;
    }
    selectTag(actions, "issueid");
    TableWalk walk(actions);
    // Record numbers are gathered in one pass and then locked one by one; a refusal leaves the
    // locks already taken for the caller to release.
    for (walk.seek(double(issueId)); walk.valid(); walk.next())
        actionRecords.append(d4recNo(actions));
    raiseIfFailed(walk);
    for (const long record : std::as_const(actionRecords)) {
        if (check(m_engine, d4lock(actions, record)) == C4_LOCKED) {
            MsgBox(DbMsg::recordLockedDelete(IssuesActionsTable(), id), MsgStyle::Critical);
            return false;
        }
    }
    return true;
}

bool clsDB::deleteIssueWithActions(qint32 issueId, DATA4* issues, DATA4* actions)
{
    return writeWithinBudget(
        m_engine,
        [&] {
            LockAttempts attempts(m_engine);
            long issueRecord = 0;
            QList<long> actionRecords;
            bool result = false;
            // An issue never loses its row while actions of it stay, nor the
            // other way round: nothing is deleted until every row is held.
            if (lockIssueWithActions(issueId, issues, actions, issueRecord, actionRecords)) {
                // Actions are deleted before their issue, each reached again by the record number
                // locked above.
                for (const long record : std::as_const(actionRecords)) {
                    check(m_engine, d4go(actions, record));
                    check(m_engine, d4delete(actions));
                }
                if (issueRecord > 0) {
                    check(m_engine, d4go(issues, issueRecord));
                    check(m_engine, d4delete(issues));
                }
                result = true;
            }
            // Both tables are unlocked whether or not every lock was won, which also frees rows
            // locked before a refusal.
            m_lastResult = check(m_engine, d4unlock(actions));
            m_lastResult = check(m_engine, d4unlock(issues));
            return result;
        },
        [&](const WriteFault& f) {
            // Every change not yet written to either table is dropped, and both tables lose their
            // locks before the report.
            for (DATA4* table : {actions, issues}) {
                (void)table->discardChanges();
                (void)d4unlock(table);
            }
            f.tell(DbMsg::recordLockedDelete(IssuesTable(), QString::number(issueId)),
                   QStringLiteral("clsDB_deleteIssueWithActions"));
            return false;
        });
}

bool clsDB::DeleteIssue(qint32 issueId)
{
    HeldTable issues(nullptr, OpenTable(IssuesTable()));
    if (!issues)
        return false;
    HeldTable actions(nullptr, OpenTable(IssuesActionsTable()));
    // The actions table is opened only once the issues table is; if either fails to open, the
    // result is false.
    return actions && deleteIssueWithActions(issueId, issues.get(), actions.get());
}
