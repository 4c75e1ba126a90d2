#include "IssueRows.h"
#include "IssueStore.h"

#include <sqlite3.h>
#include <stdexcept>

// The same table in SQLite, set up as a competent user would: the row
// identifier is the table's INTEGER PRIMARY KEY (SQLite's own row id, no
// index of its own), the other five indexes as ours, prepared statements
// throughout (BEGIN and COMMIT too), one transaction per appended row (all
// rows in one against our batch), synchronous=OFF (neither engine waits for
// the disk; the last set-up repeats the one before it with
// synchronous=NORMAL, which waits at checkpoints). Three set-ups: SQLite's
// default rollback journal, which like ours survives a killed process; its
// write-ahead log; the write-ahead log with synchronous=NORMAL. The page
// cache is SQLite's default unless setSqliteCacheMb() gives one.

namespace {

// The constructor throws with SQLite's message when preparation fails, so every object that exists
// holds a prepared statement, and its destructor finalizes it.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_st); }
    sqlite3_stmt* get() const { return m_st; }

private:
    sqlite3_stmt* m_st = nullptr;
};

// Read by `open`. A nonzero value sets cache_size in negative KiB form.
int g_cacheMb = 0; // 0: SQLite's default page cache

class SqliteIssueStore final : public IssueStore {
public:
    SqliteIssueStore(bool wal, bool syncNormal) : m_wal(wal), m_syncNormal(syncNormal) {}
    ~SqliteIssueStore() override { close(); }
    // `m_syncNormal` is tested first; it is only set together with the write-ahead log.
    const char* name() const override { return m_syncNormal ? "sqlite-wal-normal" : m_wal ? "sqlite-wal" : "sqlite"; }

    std::string settings() override
    {
        if (!m_db)
            return {};
        // Values are read back from the open connection. For example, after
        // `setSqliteCacheMb(64)`, cache_size reads -65536.
        return "journal_mode=" + pragma("journal_mode") + " synchronous=" + pragma("synchronous")
            + " (0 = OFF, 1 = NORMAL) cache_size=" + pragma("cache_size")
            + " (negative: KiB) locking_mode=" + pragma("locking_mode");
    }

    double heldMb() override
    {
        int used = 0, highest = 0;
        // SQLITE_DBSTATUS_CACHE_USED gives bytes in use (the 0 asks for no reset). Without a
        // connection, or if the call fails, this reports 0.
        if (!m_db || sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK)
            return 0;
        return used / 1048576.0;
    }

    uint64_t appendAll(const std::string& folder, int n) override { return append(folder, n, false); }
    uint64_t appendBatch(const std::string& folder, int n) override { return append(folder, n, true); }

    uint64_t append(const std::string& folder, int n, bool oneTransaction)
    {
        const std::string path = folder + "/" + fileName();
        // The database and any leftover rollback journal, write-ahead log and shared-memory file
        // go, so each append starts empty.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::remove((path + suffix).c_str());
        open(path);
        // Declared INTEGER PRIMARY KEY, rowid becomes SQLite's own row id, so seeks by it need no
        // separate index.
        exec(
            "CREATE TABLE issues(rowid INTEGER PRIMARY KEY, custid INTEGER, psid INTEGER, shortdesc TEXT, custom1 TEXT, custom2 TEXT,"
            " assignedto INTEGER, priority INTEGER, status INTEGER, issuecat INTEGER, submitdt TEXT, responsedt TEXT,"
            " resolvedt TEXT, desc TEXT, resolution TEXT, lastmodby INTEGER, lastmoddt TEXT, lastmodtm TEXT,"
            " underedit INTEGER, edtstation TEXT)");
        // Five indexes; priority has none, so `scanPriority` reads every row.
        for (const char* c : {"custid", "psid", "assignedto", "status", "submitdt"})
            exec(std::string("CREATE INDEX issues_") + c + " ON issues(" + c + ")");
        Statement ins(
            m_db,
            "INSERT INTO issues(rowid, custid, psid, shortdesc, assignedto, priority, status, issuecat, submitdt, desc)"
            " VALUES(?,?,?,?,?,?,?,?,?,?)");
        // BEGIN and COMMIT are prepared once and reused through `step`, which resets them after
        // each run.
        Statement begin(m_db, "BEGIN"), commit(m_db, "COMMIT");
        sqlite3_stmt* st = ins.get();
        // With one transaction all rows share a single BEGIN and COMMIT; otherwise each row is
        // wrapped in its own pair below.
        if (oneTransaction)
            step(begin);
        for (int i = 1; i <= n; ++i) {
            const IssueRow r = issueRow(i);
            if (!oneTransaction)
                step(begin);
            const int numbers[] = {r.rowid, r.custid, r.psid};
            for (int k = 0; k < 3; ++k)
                sqlite3_bind_int(st, k + 1, numbers[k]);
            // SQLITE_TRANSIENT makes SQLite copy the text, since `r` is replaced on the next
            // iteration.
            sqlite3_bind_text(st, 4, r.shortdesc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 5, r.assignedto);
            sqlite3_bind_int(st, 6, r.priority);
            sqlite3_bind_int(st, 7, r.status);
            sqlite3_bind_int(st, 8, r.issuecat);
            sqlite3_bind_text(st, 9, r.submitdt.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 10, r.desc.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(m_db));
            // The reset makes the insert ready for the next row; the next row's binds replace
            // these values.
            sqlite3_reset(st);
            if (!oneTransaction)
                step(commit);
        }
        if (oneTransaction)
            step(commit);
        // The row count is the checksum, so it matches the engine store's.
        return count();
    }

    void reopen(const std::string& folder) override { open(folder + "/" + fileName()); }

    uint64_t seekRows(const std::vector<int>& rowids) override
    {
        Statement q(m_db, "SELECT custid FROM issues WHERE rowid = ?");
        uint64_t sum = 0;
        for (int id : rowids) {
            sqlite3_bind_int(q.get(), 1, id);
            // A rowid that is not found adds nothing here.
            if (sqlite3_step(q.get()) == SQLITE_ROW)
                sum += uint64_t(sqlite3_column_int(q.get(), 0));
            sqlite3_reset(q.get());
        }
        return sum;
    }

    uint64_t walkByCustomer() override
    {
        Statement q(m_db, "SELECT rowid, custid, status FROM issues ORDER BY custid");
        uint64_t sum = 0, i = 0;
        // The same positional weight as the engine store, so equal sums mean the same rows in the
        // same order.
        for (; sqlite3_step(q.get()) == SQLITE_ROW; ++i)
            sum += uint64_t(sqlite3_column_int(q.get(), 0)) * (i % 7 + 1) + uint64_t(sqlite3_column_int(q.get(), 1))
                + uint64_t(sqlite3_column_int(q.get(), 2));
        return sum;
    }

    uint64_t rowsOfCustomers(const std::vector<int>& custids, bool status) override
    {
        // Two query texts: without status, SQLite can answer from the custid index alone.
        Statement q(m_db,
                    status ? "SELECT rowid, status FROM issues WHERE custid = ?"
                           : "SELECT rowid FROM issues WHERE custid = ?");
        uint64_t sum = 0;
        for (int c : custids) {
            sqlite3_bind_int(q.get(), 1, c);
            while (sqlite3_step(q.get()) == SQLITE_ROW)
                sum += uint64_t(sqlite3_column_int(q.get(), 0))
                    + (status ? uint64_t(sqlite3_column_int(q.get(), 1)) : 0);
            // The reset lets the next customer's binding restart the query from its first row.
            sqlite3_reset(q.get());
        }
        return sum;
    }

    uint64_t rowsInCustomerRange(int first, int last) override
    {
        // BETWEEN includes both ends, matching the closed range [first, last].
        Statement q(m_db, "SELECT rowid FROM issues WHERE custid BETWEEN ? AND ? ORDER BY custid");
        sqlite3_bind_int(q.get(), 1, first);
        sqlite3_bind_int(q.get(), 2, last);
        uint64_t sum = 0;
        while (sqlite3_step(q.get()) == SQLITE_ROW)
            sum += uint64_t(sqlite3_column_int(q.get(), 0));
        return sum;
    }

    uint64_t scanPriority(int priority) override
    {
        Statement q(m_db, "SELECT count(*) FROM issues WHERE priority = ?");
        sqlite3_bind_int(q.get(), 1, priority);
        // count(*) always yields one row, so the result is read without checking the step.
        sqlite3_step(q.get());
        return uint64_t(sqlite3_column_int64(q.get(), 0));
    }

private:
    void open(const std::string& path)
    {
        close();
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        if (m_wal)
            exec("PRAGMA journal_mode=WAL");
        exec(m_syncNormal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF");
        if (g_cacheMb)
            exec("PRAGMA cache_size=-" + std::to_string(g_cacheMb * 1024));
    }
    std::string fileName() const
    {
        // Each set-up has its own file, so the three never share a database.
        return m_syncNormal ? "issues-wal-normal.db" : m_wal ? "issues-wal.db" : "issues.db";
    }
    // Runs a statement without results (BEGIN, COMMIT) and makes it ready again.
    void step(const Statement& s)
    {
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(s.get());
    }
    std::string pragma(const char* name)
    {
        Statement q(m_db, (std::string("PRAGMA ") + name).c_str());
        if (sqlite3_step(q.get()) != SQLITE_ROW)
            return "?";
        const auto* text = sqlite3_column_text(q.get(), 0);
        return text ? reinterpret_cast<const char*>(text) : "?";
    }
    void close()
    {
        if (m_db)
            sqlite3_close(m_db);
        // Set to null so the next `close`, from `open` or the destructor, does nothing.
        m_db = nullptr;
    }
    void exec(const std::string& sql)
    {
        char* err = nullptr;
        // Any error becomes an exception carrying SQLite's message, which is freed before the
        // throw.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string msg = err ? err : "sqlite error";
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
    }
    uint64_t count()
    {
        Statement q(m_db, "SELECT count(*) FROM issues");
        sqlite3_step(q.get());
        return uint64_t(sqlite3_column_int64(q.get(), 0));
    }

    bool m_wal;
    bool m_syncNormal;
    sqlite3* m_db = nullptr;
};

} // namespace

// One static store per set-up, built on first use and closed at program exit.
IssueStore* sqliteStore()
{
    static SqliteIssueStore store(false, false);
    return &store;
}

IssueStore* sqliteWalStore()
{
    static SqliteIssueStore store(true, false);
    return &store;
}

IssueStore* sqliteWalNormalStore()
{
    static SqliteIssueStore store(true, true);
    return &store;
}

void setSqliteCacheMb(int mb) { g_cacheMb = mb; }
