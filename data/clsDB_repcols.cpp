/*
 * Lookups in the report column catalogue and the customer PS link table, plus copying a report.
 * Catalogue calls open the table themselves, or use a handle they are given, seek the rowid tag
 * and read one field. rptColumnRows instead walks the catalogue by its order tag and keeps the
 * columns of one report type and purpose. CopyReport reads a report through ReadRecord and saves a
 * new row through SaveRecord. The link calls walk one customer's rows on the custid tag of a table
 * the caller opened.
 */
#include "data/clsDB.h"

#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "data/Schema.h"
#include "data/clsDB_internal.h"
#include "data/clsRepDispCol.h"

using namespace dbdetail;

// A missing row, or a kind other than fkText or fkWhole, gives empty text; whole numbers come back
// as decimal text.
QString clsDB::GetRptColField(qint32 id, const QString& field, qint32 kind, DATA4* handle)
{
    QString result;
    try {
        HeldTable table(handle, handle ? nullptr : OpenTable(ReportColumnsTable()));
        if (!table)
            return result;
        FIELD4* f = needField(table.get(), field);
        selectTag(table.get(), "rowid");
        m_lastResult = check(m_engine, d4seekDouble(table.get(), id));
        if (m_lastResult == 0) {
            if (kind == Schema::fkText)
                result = trimBlanks(fieldText(f));
            else if (kind == Schema::fkWhole)
                result = QString::number(f4long(f));
        }
    } catch (const Fault& f) {
        result.clear();
        Sys().ShowError(QStringLiteral("clsDB_GetRptColField"), f.error);
    }
    return result;
}

QString clsDB::RptColumnName(qint32 id) { return GetRptColField(id, QStringLiteral("name"), Schema::fkText, nullptr); }

// Returns nullopt only when the catalogue cannot be opened; a fault during the walk is shown, and
// the rows gathered so far are returned.
std::optional<DbListRows> clsDB::rptColumnRows(const QString& reportType, const QString& purpose)
{
    DbListRows rows;
    try {
        HeldTable table(nullptr, OpenTable(ReportColumnsTable()));
        if (!table)
            return std::nullopt;
        DATA4* t = table.get();
        FIELD4* rowid = needField(t, "rowid");
        const WaitCursor busy;
        selectTag(t, "order");
        clsRepDispCol col;
        TableWalk walk(t);
        for (walk.top(); walk.valid(); walk.next()) {
            // One clsRepDispCol is reused and reloaded by each row's rowid.
            col.Init(qint32(f4long(rowid)), t);
            if (col.rpttype == reportType && col.purpose == purpose)
                rows.append(DbListRow{col.ColID, Sys().RemoveLastChar(col.name, QStringLiteral(":"))});
        }
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_LBLoadRptColumns"), f.error);
    }
    return rows;
}

qint32 clsDB::RptFilterGetCatType(qint32 id)
{
    // -1 stands for no answer: the table failed to open, the row is missing, or a fault was shown.
    qint32 result = -1;
    try {
        HeldTable table(nullptr, OpenTable(ReportColumnsTable()));
        if (!table)
            return result;
        const WaitCursor busy;
        selectTag(table.get(), "rowid");
        m_lastResult = check(m_engine, d4seekDouble(table.get(), id));
        if (m_lastResult == 0)
            result = qint32(f4long(needField(table.get(), "cattype")));
    } catch (const Fault& f) {
        result = -1;
        Sys().ShowError(QStringLiteral("clsDB_RptFilterGetCatType"), f.error);
    }
    return result;
}

qint32 clsDB::CopyReport(qint32 reportId)
{
    const QString rectype = QStringLiteral("_rptdef");
    RecColl source(ReportTable(), reportId, rectype);
    // The source must be readable; a failure is shown, because quiet is false, and gives -1.
    if (!ReadRecord(source, false))
        return -1;
    RecColl copy(ReportTable(), -1, rectype);
    // Only title, type, def and notes are copied, and the title gains a prefix, so "Sales" becomes
    // "Copy of Sales".
    copy.add(QStringLiteral("title"), QStringLiteral("Copy of ") + source.text(QStringLiteral("title")));
    for (const char* field : {"type", "def", "notes"})
        copy.add(QLatin1String(field), source.text(QLatin1String(field)));
    if (!SaveRecord(copy, false))
        return -1;
    // The new row's id is read back from _rowid after saving.
    return copy.value(QStringLiteral("_rowid")).toInt();
}

bool clsDB::CustomerHasPS(qint32 custId, qint32 psId, DATA4* customerPs)
{
    // Without an open link table the answer is false; the caller's handle has its tag switched to
    // custid.
    if (!customerPs)
        return false;
    try {
        FIELD4* psid = needField(customerPs, "psid");
        selectTag(customerPs, "custid");
        TableWalk walk(customerPs);
        // The walk starts at the customer's first link and compares each psid with psId.
        for (walk.seek(double(custId)); walk.valid(); walk.next()) {
            if (f4long(psid) == psId)
                return true;
        }
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_CustomerHasPS"), f.error);
    }
    return false;
}

QString clsDB::CustomerPS(qint32 custId, DATA4* customerPs, DATA4* categories)
{
    QString result;
    // Both handles must be open; otherwise the result is empty text.
    if (!customerPs || !categories)
        return result;
    try {
        FIELD4* psid = needField(customerPs, "psid");
        selectTag(customerPs, "custid");
        bool first = true;
        TableWalk walk(customerPs);
        for (walk.seek(double(custId)); walk.valid(); walk.next()) {
            // Descriptions are joined by ';' with none before the first, so two links give "A;B".
            if (!first)
                result += QLatin1Char(';');
            first = false;
            result += GetCategoryDesc(qint32(f4long(psid)), categories);
        }
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_CustomerPS"), f.error);
    }
    return result;
}
