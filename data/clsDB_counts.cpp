/*
 * Counts a table's rows and looks up whether a key is present, reporting any engine fault under
 * the method's own label. Each opens the table by path, or the look-ups use a handle already open.
 * GetRecCount walks the selected tag row by row, GetRecCountFast asks the engine for the count,
 * RecordExists seeks the key in a tag and RecordExistsNoTag scans every row.
 */
#include "data/clsDB.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

qint32 clsDB::GetRecCount(const QString& path, const QString& tag, const std::function<void()>& tick)
{
    qint32 result = -1;
    try {
        HeldTable table(nullptr, OpenTable(path));
        if (!table)
            return -1;
        selectTag(table.get(), tag);
        qint32 count = 0;
        TableWalk walk(table.get());
        // tick runs every kRowsPerCountTick rows and always lets the walk go on.
        if (tick)
            walk.tick(kRowsPerCountTick, [&tick] {
                tick();
                return true;
            });
        for (walk.top(); walk.valid(); walk.next())
            result = ++count;
        raiseIfFailed(walk);
        result = count;
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_GetRecCount"), f.error);
    }
    return result;
}

qint32 clsDB::GetRecCountFast(const QString& path, const QString& tag)
{
    qint32 result = -1;
    try {
        HeldTable table(nullptr, OpenTable(path));
        if (!table)
            return -1;
        selectTag(table.get(), tag);
        const long count = d4recCountDo(table.get());
        result = qint32(check(m_engine, int(count)));
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_GetRecCountFast"), f.error);
    }
    return result;
}

namespace {

// The text is trimmed first, so " 42 " gives 42; empty or non-numeric text such as "4a" gives
// false.
bool numericKey(const QVariant& key, double* out)
{
    bool ok = false;
    *out = key.toString().trimmed().toDouble(&ok);
    return ok;
}

} // namespace

qint32 clsDB::RecordExists(qint32 keyKind, const QVariant& key, const QString& path, const QString& tag,
                           const QString& field, DATA4* handle)
{
    qint32 result = -1;
    try {
        HeldTable table(handle, handle ? nullptr : OpenTable(path));
        if (!table)
            return -1;
        FIELD4* f = needField(table.get(), field);
        selectTag(table.get(), tag);
        double number = 0;
        if (keyKind == 2 && !numericKey(key, &number))
            return -1; // a key that is no number finds nothing
        m_lastResult = keyKind == 2 ? check(m_engine, d4seekDouble(table.get(), number))
                                    : check(m_engine, d4seek(table.get(), toWin1252(key.toString()).c_str()));
        // Only an exact match (0) counts, and the found row's `field` is returned as a whole
        // number rather than a yes or no.
        if (m_lastResult == 0)
            result = qint32(f4long(f));
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_RecordExists"), f.error);
    }
    return result;
}

bool clsDB::RecordExistsNoTag(qint32 keyKind, const QVariant& key, const QString& field, const QString& path,
                              DATA4* handle)
{
    bool result = false;
    try {
        HeldTable table(handle, handle ? nullptr : OpenTable(path));
        if (!table)
            return false;
        double number = 0;
        if (keyKind == 2 && !numericKey(key, &number))
            return false;
        const QString text = key.toString();
        FIELD4* f = needField(table.get(), field);
        TableWalk walk(table.get());
        for (walk.top(); walk.valid(); walk.next()) {
            if (d4deleted(table.get()))
                continue;
            // Deleted rows are skipped. Numbers compare exactly as doubles. Texts compare the
            // field with its blanks trimmed against the key as given, so a key with spaces around
            // it never matches.
            if (keyKind == 2 ? f4double(f) == number : trimBlanks(fieldText(f)) == text) {
                result = true;
                break;
            }
        }
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_RecordExistsNoTag"), f.error);
    }
    return result;
}
