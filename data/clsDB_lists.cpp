/*
 * Reads rows from tables for list views and combo boxes, and looks up category descriptions and
 * category ids. listRows and comboRows both go through walkRows. walkRows opens the table, orders
 * it by the tag named like the text field, and collects id and trimmed text pairs, keeping only
 * the rows whose filter field equals a value when a filter field is named. The category lookups
 * use the caller's open handle when one is given, and otherwise open the category table. Faults
 * are shown under each member's own label, and the result falls back to what was gathered or to a
 * default.
 */
#include "data/clsDB.h"

#include "common/WaitCursor.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

std::optional<DbListRows> clsDB::listRows(const QString& path, const QString& idField, const QString& textField,
                                          qint32 type)
{
    // Only listRows returns nothing for a closed database; comboRows has no such check.
    if (!m_isOpen)
        return std::nullopt;
    // A type of 0 or below lists every row; a type of 1 or more keeps only the rows whose type
    // field equals it.
    const QString filterField = type >= 1 ? QStringLiteral("type") : QString();
    return walkRows(path, idField, textField, filterField, type, "clsDB_LoadLV");
}

std::optional<DbListRows> clsDB::comboRows(const QString& path, const QString& idField, const QString& textField,
                                           const QString& filterField, qint32 filterValue)
{
    return walkRows(path, idField, textField, filterField, filterValue, "clsDB_LoadCbo");
}

// Walks the table in the order of the tag named like the text field; an
// empty filter field takes every row.
std::optional<DbListRows> clsDB::walkRows(const QString& path, const QString& idField, const QString& textField,
                                          const QString& filterField, qint32 filterValue, const char* label)
{
    DbListRows rows;
    try {
        HeldTable table(nullptr, OpenTable(path));
        // A failed open gives nullopt, while a fault raised later returns the rows gathered before
        // it.
        if (!table)
            return std::nullopt;
        DATA4* t = table.get();
        // The index must have a tag with the text field's name, or this raises.
        selectTag(t, textField);
        FIELD4* id = needField(t, idField);
        FIELD4* text = needField(t, textField);
        FIELD4* filter = filterField.isEmpty() ? nullptr : needField(t, filterField);
        const WaitCursor busy;
        TableWalk walk(t);
        for (walk.top(); walk.valid(); walk.next()) {
            if (!filter || f4long(filter) == filterValue)
                rows.append(DbListRow{qint32(f4long(id)), trimBlanks(fieldText(text))});
        }
        // A walk that stopped on a failure raises here, after the rows read so far were kept.
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        Sys().ShowError(QLatin1String(label), f.error);
    }
    return rows;
}

QString clsDB::GetCategoryDesc(qint32 rowid, DATA4* handle, const QString& tag, const QString& field)
{
    QString result;
    try {
        HeldTable table(handle, handle ? nullptr : OpenTable(CategoryTable()));
        if (!table)
            return result;
        selectTag(table.get(), tag);
        // Seeks the numeric rowid under the given tag; only an exact hit (0) fills the result,
        // which otherwise stays empty.
        m_lastResult = check(m_engine, d4seekDouble(table.get(), rowid));
        if (m_lastResult == 0)
            result = trimBlanks(fieldText(needField(table.get(), field)));
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_GetCategoryDesc"), f.error);
    }
    return result;
}

qint32 clsDB::CategoryExists(const QString& text, qint32 type, DATA4* handle)
{
    // Stays -1 when no row matches or a fault occurs.
    qint32 result = -1;
    try {
        HeldTable table(handle, handle ? nullptr : OpenTable(CategoryTable()));
        if (!table)
            return -1;
        DATA4* t = table.get();
        FIELD4* rowid = needField(t, "rowid");
        FIELD4* typeField = needField(t, "type");
        FIELD4* desc = needField(t, "desc");
        selectTag(t, "desc");
        // Keys are stored padded with blanks: those the text ends with aside.
        const QString key = withoutTrailingBlanks(upperWin1252(text)).toString();
        const std::string bytes = toWin1252(key);
        // A row whose text merely begins with the text is no match. Equal
        // keys come first under the tag, so the walk ends at a longer one.
        TableWalk walk(t);
        for (walk.seek(bytes.c_str()); walk.valid(); walk.next()) {
            // e.g. seeking "FOO" may land on "FOOD": its trimmed length 4 differs from 3, which
            // ends the walk with -1.
            if (withoutTrailingBlanks(fieldText(desc)).size() != key.size())
                break;
            // A row with the same description but another type is skipped; the first equal row
            // with the type gives its rowid.
            if (f4long(typeField) == type) {
                result = qint32(f4long(rowid));
                break;
            }
        }
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_CategoryExists"), f.error);
    }
    return result;
}
