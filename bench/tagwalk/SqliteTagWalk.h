#pragma once

#include <QString>

// bench_tag_walk's walk in SQLite, as a competent user of it would write it:
// the issues and customers of a seeded database copied into an SQLite file
// (untimed; the row identifier is each table's INTEGER PRIMARY KEY, an index
// on the date the walk is ordered by, SQLite's default page cache), then one
// prepared query over the issues in date order reading the same fields, and
// for each distinct customer one prepared look-up by its identifier reading
// the customer's detail.
namespace sqlitetagwalk {

// Copies the issues and customers of the database folder `folder` into
// `file`, unless `file` is there already. False with a message on standard
// error when it cannot.
bool build(const QString& folder, const QString& file);

// Walks `file` as described, opened afresh; the rows walked, and the cost
// per row in microseconds through `microsPerRow`. 0 when it failed.
long long walk(const QString& file, double* microsPerRow);

} // namespace sqlitetagwalk
