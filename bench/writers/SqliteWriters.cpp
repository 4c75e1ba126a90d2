/*
 * Builds an SQLite file with the schema's seeded tables and, in a writer process, copies into it
 * the rows a seed saved in the xbase tables. createDatabase must run first: it deletes the file
 * and its WAL and shared-memory files, sets WAL mode and creates each table and its tag indexes.
 * runWriter reads every seeded table into a Rows buffer through the xbase engine before it opens
 * SQLite. It then inserts each row in its own BEGIN IMMEDIATE/COMMIT transaction through
 * statements prepared once. Rows keeps cells in flat arrays per kind, so readRows, readRecord and
 * saveRows must walk the fields in the same order and skip rowid alike.
 */
#include "SqliteWriters.h"

#include "bench/SqliteExec.h"
#include "common/Win1252.h"
#include "data/Schema.h"
#include "xbase/c4.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace sqlitewriters {
namespace {

using bench::sqliteExec;

// The tables a seed writes: all but the identifier table, whose counters
// SQLite's INTEGER PRIMARY KEY stands for, and the parameters, which have no
// row identifier.
std::vector<Schema::Table> seededTables()
{
    std::vector<Schema::Table> tables;
    for (Schema::Table t : Schema::allTables())
        if (t != Schema::Table::Id && t != Schema::Table::Param)
            tables.push_back(t);
    return tables;
}

// Numeric fields with no decimals become INTEGER columns and are bound as 64-bit integers; other
// numeric fields become REAL.
bool isInteger(const Schema::FieldDef& f) { return f.type == 'N' && f.decimals == 0; }

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

// For fields rowid (N) and name (C) this gives CREATE TABLE t("rowid" INTEGER PRIMARY KEY, "name"
// TEXT); any type other than N becomes TEXT.
std::string createTable(const Schema::TableDef& def, const std::string& name)
{
    std::string sql = "CREATE TABLE " + name + "(";
    for (const Schema::FieldDef& f : def.fields) {
        const char* type = std::string_view(f.name) == "rowid" ? "INTEGER PRIMARY KEY"
            : isInteger(f)                                     ? "INTEGER"
            : f.type == 'N'                                    ? "REAL"
                                                               : "TEXT";
        // The first field is recognised by its address, so no comma leads the list.
        sql += (&f == def.fields.data() ? "" : ", ") + quoted(f.name) + " " + type;
    }
    return sql + ")";
}

// A tag's key as an index column: FIELD, UPPER(FIELD) or DTOS(FIELD) (a
// date is stored as its text, which sorts as DTOS does). Its FOR condition
// beyond ".NOT.DELETED()" (no row is deleted here) is the active-user test.
std::string createIndex(const std::string& table, const Schema::TagDef& tag)
{
    std::string key = tag.key;
    const size_t open = key.find('(');
    // For "UPPER(NAME)", open is 5 and substr(6, 11 - 5 - 2) gives "NAME"; a key with no '(' is
    // used whole, and "DTOS(DATE)" yields the plain column.
    const std::string field = open == std::string::npos ? key : key.substr(open + 1, key.size() - open - 2);
    // rfind with position 0 is a prefix test, and only UPPER keys keep a function in the index.
    const std::string column = key.rfind("UPPER(", 0) == 0 ? "upper(" + quoted(field.c_str()) + ")"
                                                           : quoted(field.c_str());
    std::string sql = "CREATE INDEX " + table + "_" + tag.name + " ON " + table + "(" + column + ")";
    // Any FOR expression that mentions useractive gives the partial index; every other tag is
    // indexed over all rows.
    if (std::string(tag.forExpr).find("useractive") != std::string::npos)
        sql += " WHERE \"useractive\" = 'T'";
    return sql;
}

// The rows of one table that a seed saved, each cell as it is bound.
struct Rows {
    std::string insert;
    std::vector<char> kinds; // 'i' whole number, 'r' number, 't' text
    // The cells of every row, stored one row after another and consumed in the order `kinds`
    // gives.
    std::vector<std::string> texts;
    std::vector<double> numbers;
    size_t count = 0;
};

// Appends one record's cells. Integers pass through double, which holds them exactly up to 2^53,
// and text is converted from Windows-1252 to UTF-8.
void readRecord(DATA4* table, const Schema::TableDef& def, Rows* rows)
{
    for (const Schema::FieldDef& f : def.fields) {
        if (std::string_view(f.name) == "rowid")
            continue;
        FIELD4* field = d4field(table, f.name);
        if (f.type == 'N') {
            rows->numbers.push_back(isInteger(f) ? double(f4long(field)) : f4double(field));
            continue;
        }
        std::string text = f.type == 'M' ? std::string(f4memoPtr(field), f4memoLenVB(field))
                                         : std::string(f4ptr(field), size_t(f4len_v(field)));
        if (f.type != 'M')
            text.erase(text.find_last_not_of(' ') + 1);
        rows->texts.push_back(fromWin1252(text).toStdString());
    }
    ++rows->count;
}

// Each non-rowid column gets one placeholder, so SQLite assigns rowid. Only undeleted records with
// rowid 1000 or more are read. The result is false when the table cannot be opened or closed.
bool readRows(CODE4* c4, const QString& folder, Schema::Table t, Rows* rows)
{
    const Schema::TableDef& def = Schema::table(t);
    const std::string name = Schema::tableName(t).toStdString();
    std::string columns, marks;
    for (const Schema::FieldDef& f : def.fields) {
        if (std::string_view(f.name) == "rowid")
            continue;
        rows->kinds.push_back(isInteger(f) ? 'i' : f.type == 'N' ? 'r' : 't');
        columns += (columns.empty() ? "" : ", ") + quoted(f.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    rows->insert = "INSERT INTO " + name + "(" + columns + ") VALUES(" + marks + ")";
    DATA4* table = d4open(c4, QDir(folder).filePath(Schema::dataFileName(t)).toLocal8Bit().constData());
    if (!table)
        return false;
    FIELD4* rowid = d4field(table, "rowid");
    // d4top and d4skip return 0 while positioned on a record, so the loop stops at the end of the
    // file or on an error.
    for (int rc = d4top(table); rc == 0; rc = d4skip(table, 1))
        if (!d4deleted(table) && f4long(rowid) >= 1000)
            readRecord(table, def, rows);
    return d4close(table) == 0;
}

// The statement is reset after every step, so the prepared BEGIN, INSERT and COMMIT can run again
// for the next row.
bool step(sqlite3* db, sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE)
        return true;
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    return false;
}

// Each row in a transaction of its own; the number of rows saved.
long long saveRows(sqlite3* db, const Rows& rows, sqlite3_stmt* begin, sqlite3_stmt* commit)
{
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, rows.insert.c_str(), -1, &insert, nullptr) != SQLITE_OK)
        return -1;
    size_t text = 0, number = 0;
    long long saved = 0;
    for (size_t r = 0; r < rows.count; ++r) {
        for (size_t k = 0; k < rows.kinds.size(); ++k) {
            const int at = int(k + 1);
            if (rows.kinds[k] == 'i')
                sqlite3_bind_int64(insert, at, sqlite3_int64(rows.numbers[number++]));
            else if (rows.kinds[k] == 'r')
                sqlite3_bind_double(insert, at, rows.numbers[number++]);
            else {
                const std::string& t = rows.texts[text++];
                // SQLITE_STATIC does not copy the text; it points into `rows`, which lives until
                // the statement is finalized.
                sqlite3_bind_text(insert, at, t.data(), int(t.size()), SQLITE_STATIC);
            }
        }
        if (!step(db, begin) || !step(db, insert) || !step(db, commit))
            break;
        ++saved;
    }
    sqlite3_finalize(insert);
    return saved;
}

} // namespace

// Each step runs only while `ok` is still true. A tag keyed on rowid gets no index, because rowid
// is the primary key.
bool createDatabase(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    sqlite3* db = nullptr;
    // WAL mode is stored in the file, so writers that open it later use it as well.
    bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK && sqliteExec(db, "PRAGMA journal_mode=WAL");
    for (Schema::Table t : seededTables()) {
        const std::string name = Schema::tableName(t).toStdString();
        ok = ok && sqliteExec(db, createTable(Schema::table(t), name));
        for (const Schema::TagDef& tag : Schema::table(t).tags)
            if (std::string_view(tag.key) != "rowid")
                ok = ok && sqliteExec(db, createIndex(name, tag));
    }
    sqlite3_close(db);
    return ok;
}

// Exit codes: 2 when a seeded table cannot be read, 3 when SQLite cannot be opened or configured,
// 1 when fewer rows were saved than read, 0 otherwise.
int runWriter(const QString& file, const QString& seeded)
{
    std::vector<Rows> tables;
    CODE4* c4 = d4init_v();
    for (Schema::Table t : seededTables()) {
        tables.emplace_back();
        if (!readRows(c4, seeded, t, &tables.back()))
            return 2;
    }
    d4initUndo(c4);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK || !sqliteExec(db, "PRAGMA synchronous=OFF"))
        return 3;
    // The timeout of 600000 ms lets each writer wait up to ten minutes for the others' locks.
    sqlite3_busy_timeout(db, 600000);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    long long saved = 0, due = 0;
    for (const Rows& rows : tables) {
        due += (long long)rows.count;
        // A table whose insert failed to prepare counts as zero rows saved, which leaves saved
        // below due and gives exit code 1.
        saved += std::max(0LL, saveRows(db, rows, begin, commit));
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
    std::printf("%lld rows saved\n", saved);
    return saved == due ? 0 : 1;
}

} // namespace sqlitewriters
