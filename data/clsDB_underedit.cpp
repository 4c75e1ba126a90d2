/*
 * Keeps a row's under-edit mark: the user id in "underedit" and the computer name in "edtstation".
 * The mark is read and written as a "_lockinfo" record for a table path, table name and rowid.
 * Reads go through ReadRecord quietly. Writes go through SaveRecord quietly, with an "editoper" of
 * "S" to set the mark or "C" to clear it. UpdateFields_LockInfo turns these into the login id and
 * computer name, or into 0 and an empty name.
 */
#include "data/clsDB.h"

#include "common/clsSystem.h"
#include "data/DbNotices.h"

namespace {

RecColl lockInfo(const QString& path, const QString& tableName, qint32 rowid)
{
    RecColl coll(path, rowid, QStringLiteral("_lockinfo"));
    coll.set(QStringLiteral("_tablename"), tableName);
    return coll;
}

bool writeMark(clsDB& db, const QString& path, const QString& tableName, qint32 rowid, bool clear)
{
    RecColl coll = lockInfo(path, tableName, rowid);
    // "C" clears the mark and "S" sets it; the lock writer tests only for "C".
    coll.add(QStringLiteral("editoper"), clear ? QStringLiteral("C") : QStringLiteral("S"));
    return db.SaveRecord(coll, true);
}

} // namespace

bool clsDB::GetUnderEditInfo(const QString& path, const QString& tableName, qint32 rowid, qint32& userId,
                             QString& computerName)
{
    RecColl coll = lockInfo(path, tableName, rowid);
    if (!ReadRecord(coll, true))
        return false;
    userId = coll.value(QStringLiteral("underedit")).toInt();
    computerName = coll.text(QStringLiteral("edtstation"));
    return true;
}

bool clsDB::CheckIfRecNotUnderEdit(const QString& path, const QString& tableName, qint32 rowid)
{
    qint32 userId = 0;
    QString computerName;
    // A rowid below 1, a row that cannot be read and a user id below 1 (no mark) all let the edit
    // go on without asking.
    if (rowid < 1 || !GetUnderEditInfo(path, tableName, rowid, userId, computerName) || userId < 1)
        return true;
    // One's own mark is shown too: it is left over from a crash elsewhere.
    return DbWindows::current().askEditAnyway(GetUsername(userId), computerName);
}

bool clsDB::CheckIfRecExists(const QString& path, const QString& tableName, qint32 rowid, bool noMsg)
{
    qint32 userId = 0;
    QString computerName;
    // The row counts as existing exactly when its lock information can be read.
    if (GetUnderEditInfo(path, tableName, rowid, userId, computerName))
        return true;
    if (!noMsg)
        Sys().ShowMsg(DbNotice::recordGone(), MsgIcon::Critical, MsgHelp::None);
    return false;
}

bool clsDB::SetEditInfo(const QString& path, const QString& tableName, qint32 rowid, bool clear)
{
    if (rowid < 1)
        return false;
    if (clear) {
        qint32 userId = 0;
        QString computerName;
        // Another user's mark (or none) is never cleared from here.
        if (GetUnderEditInfo(path, tableName, rowid, userId, computerName) && userId != m_loginId)
            return false;
    }
    return writeMark(*this, path, tableName, rowid, clear);
}

bool clsDB::ClearOwnEditMark(const QString& path, const QString& tableName, qint32 rowid)
{
    // A rowid below 1 has no row and so no mark, which counts as done.
    if (rowid < 1)
        return true;
    qint32 userId = 0;
    QString computerName;
    if (!GetUnderEditInfo(path, tableName, rowid, userId, computerName))
        return false;
    // A mark that is another user's, or is 0, gives true without writing. Only this login's own
    // mark is cleared, and an unreadable row gives false.
    return userId != m_loginId || writeMark(*this, path, tableName, rowid, true);
}
