/*
 * Copies the issue, customer, category and user tables into a new SQLite file, then times one
 * joined query that rebuilds the issue report's seven texts per row. build() must succeed before
 * run(), because run() uses the handle that build() opens and fills. The copy happens in a single
 * transaction with an index on the submit date, followed by ANALYZE. While reading the query's
 * rows, RowTexts caches each customer, category, date and user text by its key, so each is formed
 * only once. The destructor closes the database.
 */
#include "SqliteIssueReport.h"

#include "common/clsSystem.h"
#include "data/clsDB.h"
#include "xbase/c4.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// copyTable binds the first `numbers` entries of fields as integers and the rest as text.
struct Copy {
    const char* sql;                 // the CREATE TABLE
    const char* insert;              // the INSERT with one parameter per field
    std::vector<const char*> fields; // the fields of our table, in the INSERT's order; numbers first
    int numbers;                     // how many of them are numbers
};

// The same rows, as they stand in our tables (texts trimmed).
const Copy kIssues{"CREATE TABLE issues(rowid INTEGER PRIMARY KEY, custid INTEGER, psid INTEGER, status INTEGER,"
                   " assignedto INTEGER, submitdt TEXT, responsedt TEXT)",
                   "INSERT INTO issues VALUES(?,?,?,?,?,?,?)",
                   {"rowid", "custid", "psid", "status", "assignedto", "submitdt", "responsedt"},
                   5};
// Three numbers here, so index 3 ("firstname") already goes as text, since 3 is not below 3.
const Copy kCustomers{
    "CREATE TABLE customers(rowid INTEGER PRIMARY KEY, state INTEGER, country INTEGER, firstname TEXT,"
    " lastname TEXT, company TEXT, address1 TEXT, address2 TEXT, city TEXT, postalcode TEXT,"
    " workphone TEXT, homephone TEXT, mobilphone TEXT, faxphone TEXT)",
    "INSERT INTO customers VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
    {"rowid", "state", "country", "firstname", "lastname", "company", "address1", "address2", "city", "postalcode",
     "workphone", "homephone", "mobilphone", "faxphone"},
    3};
// This one table answers four joins in kQuery: state, country, product/service and status.
const Copy kCategories{
    "CREATE TABLE cat(rowid INTEGER PRIMARY KEY, desc TEXT)", "INSERT INTO cat VALUES(?,?)", {"rowid", "desc"}, 1};
const Copy kUsers{"CREATE TABLE users(rowid INTEGER PRIMARY KEY, firstname TEXT, lastname TEXT, login TEXT)",
                  "INSERT INTO users VALUES(?,?,?,?)",
                  {"rowid", "firstname", "lastname", "login"},
                  1};

// Issue ID, customer, product/service, status, submitted, responded,
// assigned to: the columns of the bench's issue report, in its order.
const char* const kQuery =
    "SELECT i.rowid, i.custid, c.firstname, c.lastname, c.company, c.address1, c.address2, c.city, st.desc,"
    " c.postalcode, co.desc, c.workphone, c.homephone, c.mobilphone, c.faxphone, i.psid, ps.desc, i.status, s.desc,"
    " i.submitdt, i.responsedt, i.assignedto, u.firstname, u.lastname, u.login"
    " FROM issues i LEFT JOIN customers c ON c.rowid = i.custid LEFT JOIN cat st ON st.rowid = c.state"
    " LEFT JOIN cat co ON co.rowid = c.country LEFT JOIN cat ps ON ps.rowid = i.psid"
    " LEFT JOIN cat s ON s.rowid = i.status LEFT JOIN users u ON u.rowid = i.assignedto"
    " ORDER BY i.submitdt, i.rowid";

// Prints the message together with the failing statement and returns false, so the && chain in
// build() stops at the first failed step.
bool exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "sqlite: %s (%s)\n", error ? error : "?", sql);
    sqlite3_free(error);
    return false;
}

// Copies the fixed-length field and cuts trailing spaces; an all-space field gives npos, and npos
// + 1 wraps to 0, leaving it empty. The bytes are read as Latin-1 and handed to SQLite as UTF-8.
std::string trimmed(FIELD4* field)
{
    std::string text(f4ptr(field), size_t(f4len_v(field)));
    text.erase(text.find_last_not_of(' ') + 1);
    return QString::fromLatin1(text.data(), qsizetype(text.size())).toStdString();
}

// Every live row of our table at `path` into the SQLite table.
bool copyTable(sqlite3* db, const QString& path, const Copy& copy)
{
    if (!exec(db, copy.sql))
        return false;
    DATA4* table = DB().OpenTable(path);
    if (!table)
        return false;
    std::vector<FIELD4*> fields;
    for (const char* name : copy.fields)
        fields.push_back(d4field(table, name));
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_prepare_v2(db, copy.insert, -1, &insert, nullptr) == SQLITE_OK;
    // No tag is selected, so rows are read in record order rather than through an index.
    d4tagSelect(table, nullptr);
    // ok is part of the loop condition, so the first failed insert ends the copy; deleted rows are
    // skipped.
    for (int rc = d4top(table); ok && rc == 0; rc = d4skip(table, 1)) {
        if (d4deleted(table))
            continue;
        for (size_t k = 0; k < fields.size(); ++k) {
            // A field this table lacks comes back from d4field as null and is stored as NULL.
            // SQLITE_TRANSIENT makes SQLite copy the temporary string from trimmed().
            if (!fields[k])
                sqlite3_bind_null(insert, int(k + 1));
            else if (int(k) < copy.numbers)
                sqlite3_bind_int64(insert, int(k + 1), f4long(fields[k]));
            else
                sqlite3_bind_text(insert, int(k + 1), trimmed(fields[k]).c_str(), -1, SQLITE_TRANSIENT);
        }
        // The reset lets the one prepared statement serve every row; each pass binds all
        // parameters again.
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    d4close(table);
    return ok;
}

// Uses the byte count rather than a terminator; a NULL from a LEFT JOIN yields an empty string.
QString column(sqlite3_stmt* row, int k)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, k)), sqlite3_column_bytes(row, k));
}

// Empty parts add nothing, so missing address pieces leave no ", , " runs.
void appendSep(QString& text, const QString& part)
{
    if (part.isEmpty())
        return;
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    text += part;
}

// The texts of one row, each looked up once per identifier as our walk does.
class RowTexts {
public:
    // Borrows the statement; run() finalizes it.
    explicit RowTexts(sqlite3_stmt* row) : m_row(row) {}
    std::array<QString, 7> read()
    {
        // Indexes follow kQuery's SELECT list: 0 is the issue id, 15 and 17 are the product and
        // status ids, 19 and 20 the dates.
        return {QString::number(sqlite3_column_int64(m_row, 0)),
                customer(),
                category(15, m_products),
                category(17, m_statuses),
                date(19),
                date(20),
                user()};
    }

private:
    // Keyed by custid (column 1). A new customer gets the full name, then columns 4 to 14 (company
    // through fax) joined with ", ".
    QString customer()
    {
        const qint64 id = sqlite3_column_int64(m_row, 1);
        auto it = m_customers.constFind(id);
        if (it != m_customers.constEnd())
            return it.value();
        QString text = Sys().MakeFullNameNoComma(column(m_row, 2), column(m_row, 3));
        for (int k = 4; k <= 14; ++k)
            appendSep(text, column(m_row, k));
        return m_customers.insert(id, text).value();
    }
    QString category(int idColumn, QHash<qint64, QString>& cache)
    {
        const qint64 id = sqlite3_column_int64(m_row, idColumn);
        auto it = cache.constFind(id);
        // The description sits right after its id, e.g. psid at 15 and ps.desc at 16.
        return it != cache.constEnd() ? it.value() : cache.insert(id, column(m_row, idColumn + 1)).value();
    }
    // Keyed by the stored date text, so each distinct date is converted for display only once.
    QString date(int k)
    {
        const QByteArray stored(reinterpret_cast<const char*>(sqlite3_column_text(m_row, k)),
                                sqlite3_column_bytes(m_row, k));
        auto it = m_dates.constFind(stored);
        if (it != m_dates.constEnd())
            return it.value();
        return m_dates
            .insert(stored, Sys().DBDateToDislayDate(QString::fromLatin1(stored), QStringLiteral("Short Date")))
            .value();
    }
    QString user()
    {
        const qint64 id = sqlite3_column_int64(m_row, 21);
        auto it = m_users.constFind(id);
        if (it != m_users.constEnd())
            return it.value();
        const QString name = Sys().MakeFullName(column(m_row, 22), column(m_row, 23));
        const QString login = column(m_row, 24);
        // Gives "name (login)", or the login alone when the name is empty.
        return m_users.insert(id, name.isEmpty() ? login : name + QStringLiteral(" (") + login + QLatin1Char(')'))
            .value();
    }

    sqlite3_stmt* m_row;
    QHash<qint64, QString> m_customers, m_products, m_statuses, m_users;
    QHash<QByteArray, QString> m_dates;
};

} // namespace

// Any earlier file is removed first. WAL mode with synchronous off and a single BEGIN/COMMIT keep
// the copy fast. The index is made before COMMIT, and ANALYZE runs after it so the planner has
// statistics.
bool SqliteIssueReport::build(const QString& file, int cacheMb)
{
    QFile::remove(file);
    if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: cannot open %s\n", qPrintable(file));
        return false;
    }
    clsDB& db = DB();
    const bool copied = exec(m_db, "PRAGMA journal_mode=WAL") && exec(m_db, "PRAGMA synchronous=OFF")
        && exec(m_db, "BEGIN") && copyTable(m_db, db.IssuesTable(), kIssues)
        && copyTable(m_db, db.CustomerTable(), kCustomers) && copyTable(m_db, db.CategoryTable(), kCategories)
        && copyTable(m_db, db.UserTable(), kUsers) && exec(m_db, "CREATE INDEX issues_submitdt ON issues(submitdt)")
        && exec(m_db, "COMMIT") && exec(m_db, "ANALYZE");
    if (!copied)
        return false;
    // A negative cache_size counts KiB, so cacheMb 64 becomes -65536.
    if (cacheMb > 0)
        return exec(m_db, ("PRAGMA cache_size=-" + std::to_string(cacheMb * 1024)).c_str());
    return true;
}

// The time covers prepare, stepping and text building. It returns -1 when prepare fails (rows is
// then left unset) or when stepping ends in an error.
double SqliteIssueReport::run(qint64* rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(m_db, kQuery, -1, &query, nullptr) != SQLITE_OK)
        return -1;
    std::vector<std::array<QString, 7>> texts;
    RowTexts row(query);
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW)
        texts.push_back(row.read());
    sqlite3_finalize(query);
    *rows = qint64(texts.size());
    return rc == SQLITE_DONE ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

SqliteIssueReport::~SqliteIssueReport()
{
    if (m_db)
        sqlite3_close(m_db);
}
