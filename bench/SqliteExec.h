#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace bench {

// Runs SQL that gives no rows (a set-up statement, BEGIN, COMMIT); false,
// with SQLite's message and the statement on standard error, when it fails.
inline bool sqliteExec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "sqlite: %s (%s)\n", error ? error : sqlite3_errmsg(db), sql.c_str());
    sqlite3_free(error);
    return false;
}

} // namespace bench
