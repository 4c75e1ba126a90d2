#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "data/DbMessages.h"
#include "data/Schema.h"
#include "data/clsDB_internal.h"

#include <cerrno>
#include <cstring>

using namespace dbdetail;

namespace {

// The file that a failed open names: the table's journal, index or memo
// file when the engine's message names one of them, else the table file.
QString failedFile(const QString& message, const QString& tablePath)
{
    const QString journal = tablePath + QLatin1String(".jnl");
    if (message.startsWith(journal + QLatin1String(": ")))
        return journal;
    const QString base = tablePath.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? tablePath.chopped(4)
                                                                                        : tablePath;
    for (const QString& ext : {QStringLiteral(".cdx"), QStringLiteral(".fpt")}) {
        const qsizetype at = message.indexOf(base + ext, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return message.mid(at, base.size() + ext.size());
    }
    return tablePath;
}

// What was wrong with the file, in a few plain words.
QString openFailureReason(const xbase::Status& status)
{
    const QString message = QString::fromLocal8Bit(status.message());
    const qsizetype colon = message.lastIndexOf(QLatin1String(": "));
    const QString detail = colon >= 0 ? message.mid(colon + 2) : message;
    if (status.isNotFound())
        return QStringLiteral("The file is missing.");
    if (status.isCorruption())
        return QStringLiteral("The file is damaged (") + detail + QStringLiteral(").");
    if (status.isLocked())
        return QStringLiteral("The file is locked by another program.");
    // The engine's own words on a journal it cannot play back or write:
    // whose it is and who can put it right.
    if (message.section(QLatin1String(": "), 0, 0).endsWith(QLatin1String(".jnl")))
        return detail.left(1).toUpper() + detail.mid(1) + QLatin1Char('.');
    if (detail == QString::fromLocal8Bit(std::strerror(EACCES))
        || detail == QString::fromLocal8Bit(std::strerror(EROFS)))
        return QStringLiteral("The file is read-only or may not be written to.");
    return QStringLiteral("The system reports: ") + detail + QLatin1Char('.');
}

} // namespace

DATA4* clsDB::OpenTable(const QString& path)
{
    // The report column catalogue ships in the program folder, which the
    // users of an installed program may not write: it is only ever read.
    const bool catalogue = m_engine && path == ReportColumnsTable();
    const int readOnly = catalogue ? code4readOnly(m_engine, 1) : 0;
    DATA4* table = m_engine ? d4open(m_engine, path.toLocal8Bit().constData()) : nullptr;
    if (catalogue)
        code4readOnly(m_engine, readOnly);
    if (!table) {
        QString file = path;
        QString reason;
        if (m_engine) {
            const xbase::Status& status = m_engine->lastError();
            file = failedFile(QString::fromLocal8Bit(status.message()), path);
            reason = openFailureReason(status);
        }
        MsgBox(DbMsg::unableToOpen(file, reason), MsgStyle::Critical | MsgStyle::OkOnly);
        if (m_engine)
            m_lastResult = code4errorCode(m_engine, 0);
    }
    return table;
}

namespace {

// Refuses a collection that lacks an entry the record type's writer reads,
// before anything is written.
void checkWriterEntries(const RecColl& coll, const Schema::RecordType& rt)
{
    const QLatin1String name(rt.name);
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
    LockBudget budget(m_engine);
    try {
        checkWriterEntries(coll, *rt);
        const qint32 rowid = needLong(coll, QStringLiteral("_rowid"));
        HeldTable table(handle, handle ? nullptr : OpenTable(needText(coll, QStringLiteral("_tablepath"))));
        if (!table)
            return false;
        LockAttempts attempts(m_engine);
        try {
            result = rowid >= 1 ? saveExisting(coll, table.get(), rowid, quiet) : saveNew(coll, table.get());
        } catch (...) {
            // Fields assigned before the fault never reach the file.
            (void)table.get()->discardChanges();
            (void)d4unlock(table.get());
            throw;
        }
        if (table.close() < 0)
            raiseEngine(m_engine, C4_ERR_IO);
    } catch (const Fault& f) {
        // Another user kept a lock of the table (its journal, index or memo
        // lock) through the session's budget: nothing was written.
        if (budget.refused())
            MsgBox(DbMsg::recordLockedUpdate(), MsgStyle::Critical);
        else
            Sys().ShowError(QStringLiteral("clsDB_SaveRecord"), f.error);
    } catch (const ShownFault&) {
        result = false;
    }
    return result;
}

bool clsDB::saveExisting(RecColl& coll, DATA4* table, qint32 rowid, bool quiet)
{
    selectTag(table, "rowid");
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
    const bool result = m_edited ? writeEdited(coll, table, rowid, *m_edited) : UpdateFields(coll, table, rowid, false);
    m_lastResult = check(m_engine, d4flush(table));
    m_lastResult = check(m_engine, d4unlock(table));
    return result;
}

bool clsDB::saveNew(RecColl& coll, DATA4* table)
{
    const qint32 rowid = GetNextID(needText(coll, QStringLiteral("_tablename")));
    coll.remove(QStringLiteral("_rowid"));
    coll.add(QStringLiteral("_rowid"), rowid);
    if (rowid < 1)
        return false;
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
    static const std::pair<const char*, Writer> writers[] = {
        {"_userinfo", &clsDB::UpdateFields_UserInfo},    {"_setpwd", &clsDB::UpdateFields_SetPassword},
        {"_lockinfo", &clsDB::UpdateFields_LockInfo},    {"_newcustomer", &clsDB::UpdateFields_NewCustomer},
        {"_customer", &clsDB::UpdateFields_Customer},    {"_ps", &clsDB::UpdateFields_Customer2PS},
        {"_issue", &clsDB::UpdateFields_Customer2Issue}, {"_issuetemplate", &clsDB::UpdateFields_IssueTemplate},
        {"_rptdef", &clsDB::UpdateFields_ReportDef},     {"_issueaction", &clsDB::UpdateFields_Issue2Action},
    };
    for (const auto& [name, writer] : writers) {
        if (rectype != QLatin1String(name))
            continue;
        if (isNew)
            check(m_engine, f4assignLong(needField(handle, "rowid"), rowid));
        return (this->*writer)(coll, handle, rowid, isNew);
    }
    return false;
}
