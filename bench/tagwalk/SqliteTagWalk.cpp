/*
 * Builds an SQLite file from a seeded database's issues and customers, then walks it the way the
 * engine's bare walk does. build must run before walk. build copies both tables through copyTable
 * inside one transaction, adds the date index and runs ANALYZE. walk reads every issue in date
 * order and looks up each customer only the first time firstMeeting lets it through.
 */
#include "SqliteTagWalk.h"

#include "bench/BareWalk.h"
#include "bench/SqliteExec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sqlitetagwalk {
namespace {

using bench::sqliteExec;

// The first name becomes the INTEGER PRIMARY KEY, and the order of numbers then texts fixes the
// column positions that walk reads (0–4, then 5–6).
const char* const kIssueNumbers[] = {"rowid", "custid", "psid", "status", "assignedto"};
const char* const kIssueTexts[] = {"submitdt", "responsedt"};

// Every live record of our table into `table` of the file: the numbers
// first, then the texts (trimmed), in the order they are named.
bool copyTable(sqlite3* db, CODE4* c4, const QString& path, const std::string& table,
               const std::vector<const char*>& numbers, const std::vector<const char*>& texts)
{
    std::string create = "CREATE TABLE " + table + "(", insert = "INSERT INTO " + table + " VALUES(";
    std::vector<FIELD4*> fields;
    DATA4* source = d4open(c4, path.toLocal8Bit().constData());
    if (!source)
        return false;
    for (size_t k = 0; k < numbers.size() + texts.size(); ++k) {
        const bool number = k < numbers.size();
        const char* name = number ? numbers[k] : texts[k - numbers.size()];
        // For example, numbers {rowid, custid} and texts {submitdt} give "CREATE TABLE
        // issues(rowid INTEGER PRIMARY KEY, custid INTEGER, submitdt TEXT"; the closing
        // parenthesis is added when the statement is run.
        create += std::string(k ? ", " : "") + name + (k == 0 ? " INTEGER PRIMARY KEY" : number ? " INTEGER" : " TEXT");
        insert += k ? ", ?" : "?";
        fields.push_back(d4field(source, name));
    }
    sqlite3_stmt* row = nullptr;
    bool ok = sqliteExec(db, create + ")")
        && sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &row, nullptr) == SQLITE_OK;
    // Once a step fails, ok turns false and the copy stops at that record.
    for (int rc = d4top(source); ok && rc == 0; rc = d4skip(source, 1)) {
        if (d4deleted(source))
            continue;
        for (size_t k = 0; k < fields.size(); ++k) {
            if (k < numbers.size()) {
                sqlite3_bind_int64(row, int(k + 1), f4long(fields[k]));
                continue;
            }
            std::string text(f4ptr(fields[k]), size_t(f4len_v(fields[k])));
            // On an all-blank field, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // text becomes empty.
            text.erase(text.find_last_not_of(' ') + 1);
            // SQLITE_TRANSIENT makes SQLite take its own copy, because `text` is destroyed at the
            // end of this iteration.
            sqlite3_bind_text(row, int(k + 1), text.data(), int(text.size()), SQLITE_TRANSIENT);
        }
        // The reset lets the same statement insert the next record, whose binds then overwrite
        // these.
        ok = sqlite3_step(row) == SQLITE_DONE && sqlite3_reset(row) == SQLITE_OK;
    }
    sqlite3_finalize(row);
    return d4close(source) == 0 && ok;
}

} // namespace

bool build(const QString& folder, const QString& file)
{
    // An existing file is reused as it stands and is never checked or rebuilt.
    if (QFile::exists(file))
        return true;
    // The work goes into a ".part" file that is renamed only on success, so a failed build never
    // leaves a file that the check above would accept.
    const QString building = file + QStringLiteral(".part");
    QFile::remove(building);
    sqlite3* db = nullptr;
    CODE4* c4 = d4init_v();
    code4accessMode(c4, 0);
    const std::vector<const char*> customerTexts(std::begin(bench::kCustomerFields), std::end(bench::kCustomerFields));
    // Each step runs only if the one before it succeeded. If a failure comes after BEGIN, COMMIT
    // is never reached and closing the connection discards the partial copy.
    bool ok = sqlite3_open(building.toUtf8().constData(), &db) == SQLITE_OK && sqliteExec(db, "BEGIN")
        && copyTable(db, c4, QDir(folder).filePath(QStringLiteral("bccissues.dbf")), "issues",
                     std::vector<const char*>(std::begin(kIssueNumbers), std::end(kIssueNumbers)),
                     std::vector<const char*>(std::begin(kIssueTexts), std::end(kIssueTexts)))
        && copyTable(db, c4, QDir(folder).filePath(QStringLiteral("bcccust.dbf")), "customers", {"rowid"},
                     customerTexts)
        && sqliteExec(db, "CREATE INDEX issues_submitdt ON issues(submitdt)") && sqliteExec(db, "COMMIT")
        && sqliteExec(db, "ANALYZE");
    d4initUndo(c4);
    sqlite3_close(db);
    if (!ok || !QFile::rename(building, file)) {
        std::fprintf(stderr, "cannot copy %s into SQLite\n", qPrintable(folder));
        return false;
    }
    return true;
}

long long walk(const QString& file, double* microsPerRow)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_stmt* issues = nullptr;
    sqlite3_stmt* customer = nullptr;
    std::string detail = "SELECT ";
    for (const char* name : bench::kCustomerFields)
        detail += std::string(detail.size() > 7 ? ", " : "") + name;
    detail += " FROM customers WHERE rowid = ?";
    const char* const query = "SELECT rowid, custid, psid, status, assignedto, submitdt, responsedt FROM issues "
                              "ORDER BY submitdt";
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, query, -1, &issues, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, detail.c_str(), -1, &customer, nullptr) == SQLITE_OK;
    std::vector<bool> named;
    long long rows = 0;
    long sum = 0;
    // Any result other than a row, whether the end or an error, stops the walk with the rows
    // counted so far.
    while (ok && sqlite3_step(issues) == SQLITE_ROW) {
        ++rows;
        for (int k = 0; k < 5; ++k)
            sum += long(sqlite3_column_int64(issues, k));
        for (int k = 5; k < 7; ++k)
            sum += sqlite3_column_bytes(issues, k) ? sqlite3_column_text(issues, k)[0] : 0;
        const long id = long(sqlite3_column_int64(issues, 1));
        // Identifiers of 0 or below are never looked up; for the others, firstMeeting with `named`
        // decides whether this is the look-up.
        if (id <= 0 || !bench::firstMeeting(named, id))
            continue;
        sqlite3_bind_int64(customer, 1, id);
        if (sqlite3_step(customer) == SQLITE_ROW)
            for (int k = 0; k < sqlite3_column_count(customer); ++k)
                sum += sqlite3_column_bytes(customer, k) ? sqlite3_column_text(customer, k)[0] : 0;
        // The reset frees the look-up statement so it can be bound to the next customer.
        sqlite3_reset(customer);
    }
    sqlite3_finalize(issues);
    sqlite3_finalize(customer);
    sqlite3_close(db);
    *microsPerRow = rows ? double(timer.nsecsElapsed()) / 1e3 / double(rows) : 0;
    // Returns 0 when the open or a prepare failed. The caller treats a count that differs from its
    // own walk's as a failure.
    return ok ? rows + (sum == 42 ? 0 : 0) : 0;
}

} // namespace sqlitetagwalk
