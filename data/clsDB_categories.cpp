/*
 * Appends rows that carry a fresh identifier and a text, and rewrites the text of one row found by
 * its key. AddCategory and AddNamedRow both go through appendNamedRow, which takes the next
 * identifier and appends inside writeWithinBudget. UpdateListItem wraps UpdateItemText, which
 * seeks the row and writes it through changeLocked, and turns its four outcomes into a message or
 * true. The fault path of each write drops the unwritten changes before reporting.
 */
#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "data/DbMessages.h"
#include "data/Schema.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

qint32 clsDB::AddCategory(const QString& text, qint32 type, DATA4* handle)
{
    // The category's type goes to the "type" field and its text to "desc".
    return appendNamedRow(handle, Schema::dataFileName(Schema::Table::Cat), "desc", text, type,
                          QStringLiteral("clsDB_AddCategory"));
}

qint32 clsDB::AddNamedRow(const QString& tableFile, const QString& textField, const QString& text, DATA4* handle)
{
    // The name is handed on as Latin-1 bytes, kept alive by this local until the call returns.
    const QByteArray field = textField.toLatin1();
    return appendNamedRow(handle, tableFile, field.constData(), text, std::nullopt,
                          QStringLiteral("clsDB_AddNamedRow"));
}

qint32 clsDB::appendNamedRow(DATA4* handle, const QString& tableFile, const char* textField, const QString& text,
                             std::optional<qint32> type, const QString& errorLabel)
{
    // Empty text or no open table gives -1 with no message and no identifier taken.
    if (text.isEmpty() || !handle)
        return -1;
    return writeWithinBudget(
        m_engine,
        [&]() -> qint32 {
            const qint32 id = GetNextID(tableFile);
            // A value of 0 or below from GetNextID means no identifier could be had, so nothing is
            // appended.
            if (id <= 0)
                return -1;
            check(m_engine, d4appendStartVB(handle, 0));
            check(m_engine, d4blank(handle));
            check(m_engine, f4assignDouble(needField(handle, "rowid"), id));
            if (type)
                check(m_engine, f4assignDouble(needField(handle, "type"), *type));
            assignText(needField(handle, textField), text);
            m_lastResult = d4append(handle);
            if (m_lastResult != 0) {
                // A row that never reached the file has no identifier to hand out.
                (void)handle->discardChanges();
                // check may raise here and so reach the fault handler; if it returns, the failed
                // append is reported as a locked record.
                check(m_engine, m_lastResult);
                MsgBox(DbMsg::recordLockedUpdate(), MsgStyle::Critical);
                return -1;
            }
            // The identifier is returned only after the flush and unlock, so a positive result
            // always means a written row.
            m_lastResult = check(m_engine, d4flush(handle));
            m_lastResult = check(m_engine, d4unlock(handle));
            return id;
        },
        [&](const WriteFault& f) -> qint32 {
            (void)handle->discardChanges();
            (void)d4unlock(handle);
            f.tell(DbMsg::recordLockedUpdate(), errorLabel);
            return -1;
        });
}

// NotFound when the seek on keyField is not an exact match, Locked when the row or a table-wide
// lock stays held, Failed with `error` filled for any other fault, Written otherwise.
clsDB::ItemWrite clsDB::UpdateItemText(DATA4* table, const QString& keyField, const QString& textField, qint32 rowid,
                                       const QString& text, RunError& error)
{
    if (!table)
        return ItemWrite::Failed;
    return writeWithinBudget(
        m_engine,
        [&] {
            // Like every other write: a row another user keeps locked is
            // given up after the database's few attempts, not waited for
            // without end.
            LockAttempts attempts(m_engine);
            selectTag(table, keyField);
            m_lastResult = check(m_engine, d4seekDouble(table, rowid));
            if (m_lastResult != 0)
                return ItemWrite::NotFound;
            if (changeLocked(table, [&] { assignText(needField(table, textField), text); }) == C4_LOCKED)
                return ItemWrite::Locked;
            return ItemWrite::Written;
        },
        [&](const WriteFault& f) {
            if (f.refused)
                return ItemWrite::Locked; // the journal or index lock, kept through the budget
            error = f.error;
            return ItemWrite::Failed;
        });
}

// True only for Written; each other outcome shows its own message and gives false.
bool clsDB::UpdateListItem(DATA4* table, const QString& tableFile, const QString& keyField, const QString& textField,
                           qint32 rowid, const QString& text, const QString& errorLabel)
{
    RunError error;
    switch (UpdateItemText(table, keyField, textField, rowid, text, error)) {
    case ItemWrite::Written: return true;
    case ItemWrite::Locked:
        MsgBox(QStringLiteral("RECORD LOCKED: Unable to update ") + tableFile + QLatin1Char('!'), MsgStyle::Critical);
        break;
    case ItemWrite::NotFound:
        MsgBox(
            QStringLiteral("Unable to update this item in table ") + tableFile
                + QStringLiteral("! It may have been deleted by another user. Press Refresh to get the latest list."),
            MsgStyle::Critical);
        break;
    case ItemWrite::Failed: Sys().ShowError(errorLabel, error); break;
    }
    return false;
}
