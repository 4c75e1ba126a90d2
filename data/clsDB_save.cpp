/*
 * Saves a record collection into its table. SaveRecord finds the record type from the "_rectype"
 * entry and checks that the type's writer has every entry it reads. It then runs the write through
 * writeWithinBudget, with a second handler for a WriteFault. A "_rowid" of 1 or more goes to
 * saveExisting, which seeks, locks and rewrites that row. Any other value goes to saveNew, which
 * takes the next identifier and appends a blank row. Both fill fields through UpdateFields, which
 * picks a member writer by record type name. A fault discards the assigned fields and unlocks
 * before it is rethrown, and a ShownFault only makes the result false.
 */
#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "data/DbMessages.h"
#include "data/Schema.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

namespace {

// Refuses a collection that lacks an entry the record type's writer reads,
// before anything is written.
void checkWriterEntries(const RecColl& coll, const Schema::RecordType& rt)
{
    const QLatin1String name(rt.name);
    // UpdateFields_LockInfo reads "editoper" alone, so that entry is the only one required for
    // this type, whatever its write list holds.
    if (name == QLatin1String("_lockinfo")) {
        (void)need(coll, QStringLiteral("editoper"));
        return;
    }
    // The user writer stores the login's password form, never the entry.
    const bool user = name == QLatin1String("_userinfo");
    for (const QString& key : writeKeys(rt))
        if (!user || key != QLatin1String("password"))
            (void)need(coll, key);
}

} // namespace

bool clsDB::SaveRecord(RecColl& coll, bool quiet, DATA4* handle)
{
    bool result = false;
    const Schema::RecordType* rt = Schema::recordType(coll.text(QStringLiteral("_rectype")));
    if (!rt || rt->writes.empty()) {
        // Nothing is opened, issued or appended for a type nobody writes.
        MsgBox(DbMsg::unknownRecordType(coll.text(QStringLiteral("_rectype"))), MsgStyle::Critical);
        return false;
    }
    // The first lambda does the save. The second answers a WriteFault with the locked-record
    // message and returns `result` as it stood when the fault arose.
    return writeWithinBudget(
        m_engine,
        [&] {
            try {
                checkWriterEntries(coll, *rt);
                const qint32 rowid = needLong(coll, QStringLiteral("_rowid"));
                // A handle passed in is used as it is. Only when it is null is the table opened
                // from the collection's "_tablepath".
                HeldTable table(handle, handle ? nullptr : OpenTable(needText(coll, QStringLiteral("_tablepath"))));
                if (!table)
                    return false;
                LockAttempts attempts(m_engine);
                try {
                    // Example: a "_rowid" of 17 rewrites row 17 through saveExisting, while 0 or a
                    // negative value makes a new row through saveNew.
                    result = rowid >= 1 ? saveExisting(coll, table.get(), rowid, quiet) : saveNew(coll, table.get());
                } catch (...) {
                    // Fields assigned before the fault never reach the file.
                    (void)table.get()->discardChanges();
                    (void)d4unlock(table.get());
                    // The fault goes on to the outer catch, or to writeWithinBudget, after the row
                    // has been put back and unlocked.
                    throw;
                }
                // A negative result from closing is raised as an I/O error, even after the row's
                // own save succeeded.
                if (table.close() < 0)
                    raiseEngine(m_engine, C4_ERR_IO);
            } catch (const ShownFault&) {
                // A ShownFault has already shown its error (AssignValue does so before throwing),
                // so only the false result is left to give.
                result = false;
            }
            return result;
        },
        [&](const WriteFault& f) {
            // Another user kept a lock of the table (its journal, index or
            // memo lock) through the session's budget: nothing was written.
            f.tell(DbMsg::recordLockedUpdate(), QStringLiteral("clsDB_SaveRecord"));
            return result;
        });
}

bool clsDB::saveExisting(RecColl& coll, DATA4* table, qint32 rowid, bool quiet)
{
    selectTag(table, "rowid");
    // Any nonzero seek result counts as the row being absent. `quiet` hides only this message; the
    // locked message below is always shown.
    m_lastResult = check(m_engine, d4seekDouble(table, rowid));
    if (m_lastResult != 0) {
        if (!quiet)
            MsgBox(DbMsg::rowidNotFound(), MsgStyle::Critical);
        return false;
    }
    m_lastResult = check(m_engine, d4lock(table, d4recNo(table)));
    if (m_lastResult == C4_LOCKED) {
        MsgBox(DbMsg::recordLockedUpdate(), MsgStyle::Critical);
        return false;
    }
    // With m_edited set, the row is written through writeEdited. Otherwise UpdateFields picks the
    // writer, with isNew false so that the rowid field is left alone.
    const bool result = m_edited ? writeEdited(coll, table, rowid, *m_edited) : UpdateFields(coll, table, rowid, false);
    // The flush comes before the unlock, so the changes reach the file while the record is still
    // held. The writer's result is returned whatever these two give.
    m_lastResult = check(m_engine, d4flush(table));
    m_lastResult = check(m_engine, d4unlock(table));
    return result;
}

bool clsDB::saveNew(RecColl& coll, DATA4* table)
{
    // The new identifier replaces any "_rowid" entry, so the caller sees it even when it is below
    // 1 and nothing gets appended.
    const qint32 rowid = GetNextID(needText(coll, QStringLiteral("_tablename")));
    coll.remove(QStringLiteral("_rowid"));
    coll.add(QStringLiteral("_rowid"), rowid);
    if (rowid < 1)
        return false;
    // The append is started and the record buffer blanked, so fields that no writer assigns are
    // stored empty.
    check(m_engine, d4appendStartVB(table, 0));
    check(m_engine, d4blank(table));
    bool result = UpdateFields(coll, table, rowid, true);
    // The append lock, and those of the call (journal, index, memo), are
    // waited for up to the session's lock budget, not the row's few tries.
    m_lastResult = d4append(table);
    if (m_lastResult == C4_LOCKED) {
        (void)table->discardChanges();
        MsgBox(DbMsg::recordLockedUpdate(), MsgStyle::Critical);
        return false;
    }
    check(m_engine, m_lastResult);
    m_lastResult = check(m_engine, d4flush(table));
    m_lastResult = check(m_engine, d4unlock(table));
    return result;
}

bool clsDB::UpdateFields(RecColl& coll, DATA4* handle, qint32 rowid, bool isNew)
{
    const QString rectype = needText(coll, QStringLiteral("_rectype"));
    using Writer = bool (clsDB::*)(RecColl&, DATA4*, qint32, bool);
    // The table is built once. Each record type name maps to the member writer for it.
    static const std::pair<const char*, Writer> writers[] = {
        {"_userinfo", &clsDB::UpdateFields_UserInfo},    {"_setpwd", &clsDB::UpdateFields_SetPassword},
        {"_lockinfo", &clsDB::UpdateFields_LockInfo},    {"_newcustomer", &clsDB::UpdateFields_NewCustomer},
        {"_customer", &clsDB::UpdateFields_Customer},    {"_ps", &clsDB::UpdateFields_Customer2PS},
        {"_issue", &clsDB::UpdateFields_Customer2Issue}, {"_issuetemplate", &clsDB::UpdateFields_IssueTemplate},
        {"_rptdef", &clsDB::UpdateFields_ReportDef},     {"_issueaction", &clsDB::UpdateFields_Issue2Action},
    };
    // The search is linear and the first equal name wins. A type not in the table writes nothing
    // and gives false.
    for (const auto& [name, writer] : writers) {
        if (rectype != QLatin1String(name))
            continue;
        if (isNew)
            check(m_engine, f4assignLong(needField(handle, "rowid"), rowid));
        return (this->*writer)(coll, handle, rowid, isNew);
    }
    return false;
}
