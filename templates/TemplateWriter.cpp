/*
 * Builds the program's shipped table files from the schema. writeAll starts one engine handle and
 * creates every table definition empty in a work folder. Tables that have shipped rows get them:
 * the administrator, its next-identifier row, the categories and the report column catalogue. Each
 * table is then indexed by its tags and closed, and its files are copied into the program folder.
 * outputNames and the copy step both walk allShippedFiles, so the names --list prints are the
 * names written. Each step stops at the first failure and leaves a message in the caller's error
 * string, which must not be null.
 */
#include "TemplateWriter.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/ShippedData.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <vector>

namespace TemplateWriter {
namespace {

using Row = std::vector<std::pair<const char*, QVariant>>;

// Turns the engine's last error status into text, so a failed append or index can be reported
// after the fact.
QString engineError(CODE4* c4) { return QString::fromStdString(c4->lastError().toString()); }

// Builds the engine's layout from the schema field by field and creates the table file. On failure
// the status text goes into error and null is returned, so callers test the pointer only.
DATA4* createTable(CODE4* c4, const QString& path, const Schema::TableDef& def, QString* error)
{
    xbase::TableDefinition layout;
    for (const Schema::FieldDef& f : def.fields) {
        xbase::FieldDescriptor d;
        // Field names are upper-cased before they reach the layout.
        d.name = QString::fromLatin1(f.name).toUpper().toStdString();
        d.type = f.type;
        // Width and decimals are narrowed to 8 bits, so a schema width above 255 would wrap.
        d.length = uint8_t(f.width);
        d.decimals = uint8_t(f.decimals);
        layout.fields.push_back(d);
    }
    xbase::Table* table = nullptr;
    const xbase::Status s = c4->createTable(path.toStdString(), layout, &table);
    if (!s.isOk())
        *error = QString::fromStdString(s.toString());
    return s.isOk() ? table : nullptr;
}

// Appends one record: it starts an append, blanks every field, then fills only the named fields. A
// field missing from the table, or any failing call, ends the row with false before d4append, so
// nothing is committed for that row.
bool appendRow(DATA4* table, const Row& row)
{
    if (d4appendStartVB(table, 0) != 0 || d4blank(table) != 0)
        return false;
    for (const auto& [name, value] : row) {
        FIELD4* field = d4field(table, name);
        if (!field)
            return false;
        // Int values are stored as numbers; every other value goes in as Windows-1252 text with
        // its explicit length, so text never relies on a terminating zero.
        const std::string text = toWin1252(value.toString());
        const int rc = value.typeId() == QMetaType::Int ? f4assignLong(field, value.toInt())
                                                        : f4assignNVB(field, text.data(), int(text.size()));
        if (rc != 0)
            return false;
    }
    return d4append(table) == 0;
}

// Tables without tags get no index file, which matches shippedFiles leaving out the .cdx for them.
bool createIndex(DATA4* table, const Schema::TableDef& def)
{
    if (def.tags.empty())
        return true;
    std::vector<TAG4INFO> tags;
    for (const Schema::TagDef& tag : def.tags)
        tags.push_back({tag.name, tag.key, tag.forExpr, 0, 0});
    // The all-null entry ends the tag array for i4create.
    tags.push_back({nullptr, nullptr, nullptr, 0, 0});
    return i4create(table, tags.data()) == 0;
}

// Returns the rows shipped in the table with this base name. Any table not matched below ships
// empty.
std::vector<Row> shippedRows(const QString& base)
{
    std::vector<Row> rows;
    const ShippedData::AdminUser& a = ShippedData::admin();
    // The administrator's password is stored as a hex string of its plain text.
    if (base == Schema::tableName(Schema::Table::User))
        rows.push_back({{"rowid", a.rowid},
                        {"login", QLatin1String(a.login)},
                        {"password", Sys().StringToHexStr(QLatin1String(a.password))},
                        {"lastname", QLatin1String(a.lastname)},
                        {"useractive", QLatin1String(a.useractive)},
                        {"usertype", QLatin1String(a.usertype)},
                        {"perm", QLatin1String(a.perm)},
                        {"underedit", 0}});
    // One identifier row, naming the user table's data file and the next user identifier, so that
    // users added later follow the administrator.
    if (base == Schema::tableName(Schema::Table::Id))
        rows.push_back({{"tblname", Schema::dataFileName(Schema::Table::User)}, {"lastid", ShippedData::nextUserId()}});
    if (base == Schema::tableName(Schema::Table::Cat))
        for (const ShippedData::Category& c : ShippedData::categories())
            rows.push_back({{"rowid", c.rowid}, {"type", c.type}, {"desc", QLatin1String(c.desc)}});
    if (base == Schema::baseName(Schema::reportColumnsTable()))
        for (const ShippedData::ReportColumn& c : ShippedData::reportColumns())
            // clang-format off
            rows.push_back({{"rowid", c.rowid}, {"name", QLatin1String(c.name)}, {"rpttype", QLatin1String(c.rpttype)},
                            {"purpose", QLatin1String(c.purpose)}, {"fldname", QLatin1String(c.fldname)},
                            {"tblname", ShippedData::tblname(c)}, {"datatype", QLatin1String(c.datatype)},
                            {"customname", ShippedData::customname(c)}, {"order", c.order}, {"cattype", c.cattype}});
    // clang-format on
    return rows;
}

// Makes one table with its rows and index in the work folder.
bool buildTable(CODE4* c4, const QString& work, const Schema::TableDef& def, QString* error)
{
    const QString base = Schema::baseName(def);
    // The .dbf is written under the table's base name in the work folder.
    DATA4* table = createTable(c4, QDir(work).filePath(base + QLatin1String(".dbf")), def, error);
    if (!table)
        return false;
    bool ok = true;
    // Rows stop at the first failed append, and the index is skipped after a failure. The table is
    // still closed either way, and a close failure also makes the result false.
    for (const Row& row : shippedRows(base))
        ok = ok && appendRow(table, row);
    ok = ok && createIndex(table, def);
    if (!ok)
        *error = base + QLatin1String(": ") + engineError(c4);
    return d4close(table) == 0 && ok;
}

bool ship(const QString& from, const QString& to, QString* error)
{
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(to);
    if (QFile::copy(from, to))
        return true;
    *error = QStringLiteral("cannot write ") + to;
    return false;
}

// (work file, shipped name) pairs of one table.
QList<std::pair<QString, QString>> shippedFiles(const Schema::TableDef& def, bool asTemplate)
{
    const QString base = Schema::baseName(def);
    QStringList exts{QStringLiteral(".dbf")};
    // The index and memo files are listed only when the table has tags or a memo field, the same
    // files that building the table produces. For a base name x with tags and no memo, the work
    // files are x.dbf and x.cdx.
    if (!def.tags.empty())
        exts.append(QStringLiteral(".cdx"));
    if (def.hasMemo())
        exts.append(QStringLiteral(".fpt"));
    QList<std::pair<QString, QString>> files;
    for (const QString& ext : exts)
        files.append({base + ext, asTemplate ? Schema::templateName(base + ext) : base + ext});
    return files;
}

QList<std::pair<QString, QString>> allShippedFiles()
{
    QList<std::pair<QString, QString>> files;
    for (Schema::Table t : Schema::allTables())
        files += shippedFiles(Schema::table(t), true);
    // The report column catalogue alone ships under its work names rather than as a template.
    files += shippedFiles(Schema::reportColumnsTable(), false);
    files += shippedFiles(Schema::mailMergeTable(), true);
    return files;
}

} // namespace

QStringList outputNames()
{
    QStringList names;
    // Only the program-folder names are listed, in the order writeAll copies them.
    for (const auto& file : allShippedFiles())
        names.append(file.second);
    return names;
}

bool writeAll(const QString& workFolder, const QString& programFolder, QString* error)
{
    // Without an engine handle nothing is built, and the error says so.
    CODE4* c4 = d4init_v();
    if (!c4) {
        *error = QStringLiteral("the engine cannot start");
        return false;
    }
    code4accessMode(c4, 1);
    std::vector<const Schema::TableDef*> defs;
    for (Schema::Table t : Schema::allTables())
        defs.push_back(&Schema::table(t));
    defs.push_back(&Schema::reportColumnsTable());
    defs.push_back(&Schema::mailMergeTable());
    bool ok = true;
    // Short-circuits: after the first failed table no later table is built, and error keeps that
    // first message.
    for (const Schema::TableDef* def : defs)
        ok = ok && buildTable(c4, workFolder, *def, error);
    // Runs only after the building loop ends, before any file is copied.
    d4initUndo(c4);
    // The copies are skipped once anything has failed, so a failed run never writes a partial set
    // into the program folder.
    for (const auto& [work, shipped] : allShippedFiles())
        ok = ok && ship(QDir(workFolder).filePath(work), QDir(programFolder).filePath(shipped), error);
    return ok;
}

} // namespace TemplateWriter
