#pragma once

#include <QString>

// The issue report's query in SQLite, as a competent user of it would write
// it: the issues, customers, categories and users of a seeded database
// copied into an SQLite file (untimed), every identifier an INTEGER PRIMARY
// KEY, an index on the date the report is ordered by. The timed run is one
// prepared query with the customer, the two category texts and the user
// joined, in the report's order, its rows kept in memory as the texts a grid
// shows (the customer's detail, dates in the short date format) in the same
// form as ours keeps them.
class SqliteIssueReport {
public:
    // Copies the tables of the database the session has open into `file`
    // (made anew) and opens it with a page cache of `cacheMb` (0: SQLite's
    // default). False with a message on standard error when it cannot.
    bool build(const QString& file, int cacheMb);
    // Runs the query into memory; the seconds it took, the rows through
    // `rows`. Negative when the query failed.
    double run(qint64* rows);
    ~SqliteIssueReport();

private:
    struct sqlite3* m_db = nullptr;
};
