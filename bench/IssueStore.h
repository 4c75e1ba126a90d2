#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One engine holding the issues table. Each workload returns a checksum of
// what it read, so that the two engines can be seen to do the same work.
class IssueStore {
public:
    virtual ~IssueStore() = default;
    virtual const char* name() const = 0;
    // How the store is set up, for the report (empty when nothing to say).
    virtual std::string settings() { return {}; }
    // The memory the store holds for its table now, in MB, as it counts it
    // (ours: the file maps; SQLite: its page cache).
    virtual double heldMb() { return 0; }
    // Creates the table with its indexes in `folder` and appends rows 1..n,
    // each row on its own (one transaction per row).
    virtual uint64_t appendAll(const std::string& folder, int n) = 0;
    // As appendAll, all rows at once: our batch append (the table opened
    // exclusively), one transaction in SQLite.
    virtual uint64_t appendBatch(const std::string& folder, int n) = 0;
    // Opens what appendAll made (after a fresh start of the program).
    virtual void reopen(const std::string& folder) = 0;
    // Finds each row by its identifier and reads its customer.
    virtual uint64_t seekRows(const std::vector<int>& rowids) = 0;
    // Every row in customer order: identifier, customer and status.
    virtual uint64_t walkByCustomer() = 0;
    // Every row of each customer: the first by a seek, the rest by seek-next;
    // the row identifiers, and with `status` each row's status as well. The
    // identifier alone SQLite answers from its custid index (whose entries
    // hold the row id) without reading the table; a column outside that
    // index, as a program listing the rows reads, makes it read each row, as
    // our engine does for both.
    virtual uint64_t rowsOfCustomers(const std::vector<int>& custids, bool status) = 0;
    // Every row whose customer lies in [first, last], in customer order: a
    // seek to the first, then the next rows while the customer is in range.
    virtual uint64_t rowsInCustomerRange(int first, int last) = 0;
    // Every row in record order, testing its priority.
    virtual uint64_t scanPriority(int priority) = 0;
};

IssueStore* ourStore();
IssueStore* sqliteStore();          // SQLite's default rollback journal
IssueStore* sqliteWalStore();       // SQLite's write-ahead log, synchronous=OFF
IssueStore* sqliteWalNormalStore(); // as above with synchronous=NORMAL
// The page cache of every SQLite set-up opened from now on, in MB (0:
// SQLite's default).
void setSqliteCacheMb(int mb);

// Our engine reads with the table opened exclusively (as bulk work does)
// instead of shared, the way the data store opens it.
void setOurReadsExclusive(bool on);
bool ourReadsExclusive();
// Our index page cache for the reads, in MB of pages (the engine's default
// otherwise).
void setOurIndexCacheMb(int mb);
int ourIndexCacheMb();
// How many MB of the files our engine may read and write through maps, in
// all (the engine's default otherwise).
void setOurMapMb(int mb);
int ourMapMb();
