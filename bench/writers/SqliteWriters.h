#pragma once

#include <QString>

// The SQLite side of bench_writers: the rows one `bmtool seed` writer saves,
// saved by an SQLite writer process of its own into one shared SQLite file, as
// a competent user of SQLite would save them from several processes: the
// tables of the schema with their fields, the row identifier as the INTEGER
// PRIMARY KEY (SQLite hands it out, as our identifier table does), an index
// for every tag of the schema (UPPER() and DTOS() keys as upper() and the
// date, the active-user tag as a partial index), the write-ahead log,
// synchronous=OFF (neither side waits for the disk), one prepared INSERT per
// table, each row in a transaction of its own (BEGIN IMMEDIATE ... COMMIT),
// and a busy timeout that waits for the other writers.
namespace sqlitewriters {

// Makes `file` anew with the schema's tables and indexes, in WAL mode. False
// with a message on standard error when it cannot.
bool createDatabase(const QString& file);

// The writer process: reads the rows that a seed saved in the database
// folder `seeded` (every row with an identifier from 1000 on, which only
// saves hand out), saves them into `file` and says "N rows saved" on
// standard output. Its exit code: 0 when every row was saved.
int runWriter(const QString& file, const QString& seeded);

} // namespace sqlitewriters
