// Our engine against SQLite on the issues table: the same rows, columns and
// indexes, the same work, timed side by side in one run, SQLite in its
// default rollback-journal mode, with its write-ahead log, and with the
// write-ahead log and synchronous=NORMAL. Ours syncs nothing per save, so the
// SQLite set-ups with synchronous=OFF are the like-for-like ones; the NORMAL
// figures stand beside them. Bulk work sets our batch append (the table
// opened exclusively) against SQLite's one transaction.
//
// Memory: every work is measured twice, first with each side's defaults
// (ours: its index page cache per index file and its budget of file maps;
// SQLite: its default page cache), then with the same memory for both
// (--memory-mb, 256 by default: SQLite's page cache, our index page cache and
// our file maps each that size). --memory-mb=0 measures the defaults alone,
// --defaults=no the same memory alone. After each pass a line tells what
// each side holds (our file maps, each SQLite's page cache) and the
// process's resident memory, private and mapped files apart.
//
// What SQLite reads: "seek + seek-next" sums the row identifiers, which
// SQLite takes from its custid index without reading the table (some 12 MB
// of index against the 174 MB file); ours reads every record it lands on.
// The same work "+ status" sums each row's status too, a column outside
// the index, so that SQLite reads the rows as well, as a program listing a
// customer's issues does.
//
// Fairness: every store is timed --runs times per read work and
// --append-runs times per append, and the order of the stores rotates from
// run to run (run r starts with store r), so that none is always first after
// another's work. Before the timed runs of a read work, every store does that
// work once untimed: each arrives at it with its caches warmed by the same
// work, whatever ran before. Each work ends in a line with the minimum,
// median and maximum times and our ratio to each store (median to median);
// the settings follow.
//
// A busy machine: --busy=N times the one-row append alone, with each side's
// defaults, first on the machine as it is and then beside N processes that
// each keep a processor busy (started by the bench, on the processors it may
// use, and ended after), and prints how much each store slowed (median busy
// to median quiet) with the verdict against the goal: ours slows no more
// than SQLite's default set-up does. A line gives each store's processor
// time a run, quiet and busy: a store whose quiet run is all processor time
// can slow no less than its share of the processors; time a store spends
// waiting on its files overlaps the busy processes' turns.
//
// usage: bench_issues [--rows=N] [--runs=N] [--append-runs=N] [--only=TEXT]
//                     [--dir=FOLDER] [--exclusive] [--memory-mb=MB] [--defaults=no]
//                     [--index-cache-mb=MB] [--map-mb=MB] [--busy=N]
// (1,000,000 rows, 5 runs of each read work and 3 of each append by
// default; the files go to a new folder under /tmp). --only runs the works
// whose title holds TEXT (the reads then make their tables untimed). The
// tables a FOLDER already holds are used as they are, so that read work can
// be timed again without appending again. --exclusive has our engine read
// with the table opened exclusively; by default it is shared, as the program
// opens it. --index-cache-mb gives our index a page cache of that size and
// --map-mb lets it read and write that many MB of the files through maps (a
// map holds no copy, its pages are the page cache that SQLite's reads go
// through as well), both in the defaults pass.

#include "Figures.h"
#include "IssueRows.h"
#include "IssueStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int g_rows = 1000000;
int g_runs = 5;
int g_appendRuns = 3;
int g_memoryMb = 256;
bool g_defaultsPass = true;
std::string g_only;
std::string g_folder;
int g_busy = 0;

constexpr int kStores = 4;
bool g_built[kStores] = {};
bool g_reopened[kStores] = {};

IssueStore& store(int which)
{
    IssueStore* stores[kStores] = {ourStore(), sqliteStore(), sqliteWalStore(), sqliteWalNormalStore()};
    return *stores[which];
}

// Read work needs the table; without a timed append before it, it is made
// untimed.
void ready(int which)
{
    if (!g_built[which]) {
        store(which).appendAll(g_folder, g_rows);
        g_built[which] = true;
    }
    if (!g_reopened[which]) {
        store(which).reopen(g_folder);
        g_reopened[which] = true;
    }
}

std::vector<int> randomKeys(size_t n, int max, uint64_t seed)
{
    std::vector<int> keys(n);
    for (int& k : keys)
        k = 1 + int(benchRandom(&seed) % uint32_t(max));
    return keys;
}

using Work = std::function<uint64_t(IssueStore&)>;

struct Result {
    Figures ms[kStores];
    Figures cpuMs[kStores]; // processor time of this thread while the work ran
    bool same = true;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double timeOnce(int which, const Work& work, uint64_t* sum, double* cpuMs = nullptr)
{
    const double cpuStart = threadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    *sum = work(store(which));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (cpuMs)
        *cpuMs = threadCpuMs() - cpuStart;
    return took.count();
}

// Each store's checksum must be the same in every run and the same as ours.
Result runWork(bool append, const Work& work)
{
    Result r;
    uint64_t expected[kStores] = {};
    bool known[kStores] = {};
    if (!append) {
        for (int which = 0; which < kStores; ++which) {
            ready(which);
            (void)timeOnce(which, work, &expected[which]); // the warm-up
            known[which] = true;
        }
    }
    const int runs = append ? g_appendRuns : g_runs;
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < kStores; ++k) {
            const int which = (run + k) % kStores;
            uint64_t sum = 0;
            double cpuMs = 0;
            r.ms[which].add(timeOnce(which, work, &sum, &cpuMs));
            r.cpuMs[which].add(cpuMs);
            if (append) {
                g_built[which] = true;
                g_reopened[which] = false;
            }
            r.same = r.same && (!known[which] || sum == expected[which]);
            expected[which] = sum;
            known[which] = true;
        }
    }
    for (int which = 1; which < kStores; ++which)
        r.same = r.same && expected[which] == expected[0];
    return r;
}

void printHeader()
{
    std::printf("%-40s %26s", "work", "ours min/med/max ms");
    for (int which = 1; which < kStores; ++which)
        std::printf(" | %17s min/med/max ms, ours/it (med)", store(which).name());
    std::printf("\n");
}

// The works the goals name: ours at most `limit` times each SQLite set-up
// (median to median).
void printVerdict(const std::string& title, const Result& r)
{
    const char* goals[] = {"in one batch", "seek + seek-next", "full scan"};
    if (std::none_of(std::begin(goals), std::end(goals),
                     [&](const char* g) { return title.find(g) != std::string::npos; }))
        return;
    double worst = 0;
    for (int which = 1; which < kStores; ++which)
        worst = std::max(worst, r.ms[0].median() / r.ms[which].median());
    std::printf("  goal: at most 1.00 of every SQLite set-up: %s (worst %.2f)\n", worst <= 1.0 ? "met" : "NOT met",
                worst);
}

void printResult(const std::string& title, const Result& r)
{
    const auto figures = [](const Figures& f) { std::printf("%8.1f/%8.1f/%8.1f", f.min(), f.median(), f.max()); };
    std::printf("%-40s ", title.c_str());
    figures(r.ms[0]);
    for (int which = 1; which < kStores; ++which) {
        std::printf(" | ");
        figures(r.ms[which]);
        std::printf(" %5.2f", r.ms[0].median() / r.ms[which].median());
    }
    std::printf("%s\n", r.same ? "" : "  (results differ!)");
    printVerdict(title, r);
    std::fflush(stdout);
}

// A line of /proc/self/status in MB (0 when it cannot tell).
double statusMb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024;
}

// What each store holds at the end of a pass, and what the process holds
// in all: our maps are page cache mapped into the process (resident file
// pages); SQLite's page caches and our index page cache are private
// (resident anonymous pages, together with the heap).
void printMemory()
{
    std::printf("memory held now: ours %.0f MB of file maps", store(0).heldMb());
    for (int which = 1; which < kStores; ++which)
        std::printf(", %s %.0f MB of page cache", store(which).name(), store(which).heldMb());
    std::printf("; the process: resident %.0f MB, of it private %.0f MB (SQLite's page caches, our index page caches, "
                "the heap) and mapped files %.0f MB\n",
                statusMb("VmRSS"), statusMb("RssAnon"), statusMb("RssFile"));
}

void runPass()
{
    const int customers = std::min(g_rows, 130000);
    const auto seeks = randomKeys(100000, g_rows, 1);
    const auto custids = randomKeys(10000, customers, 2);
    const int rangeFirst = std::max(1, customers * 5 / 13), rangeLast = rangeFirst + customers / 13 - 1;
    struct Item {
        std::string title;
        bool append;
        Work work;
    };
    const std::vector<Item> items = {
        {"append " + std::to_string(g_rows) + " rows, one at a time", true,
         [](IssueStore& s) { return s.appendAll(g_folder, g_rows); }},
        {"append " + std::to_string(g_rows) + " rows in one batch", true,
         [](IssueStore& s) { return s.appendBatch(g_folder, g_rows); }},
        {"100000 random exact seeks", false, [seeks](IssueStore& s) { return s.seekRows(seeks); }},
        {"walk the custid tag in order", false, [](IssueStore& s) { return s.walkByCustomer(); }},
        {"seek + seek-next, 10000 customers", false,
         [custids](IssueStore& s) { return s.rowsOfCustomers(custids, false); }},
        {"seek + seek-next, 10000 customers, + status", false,
         [custids](IssueStore& s) { return s.rowsOfCustomers(custids, true); }},
        {"custid range " + std::to_string(rangeFirst) + "-" + std::to_string(rangeLast), false,
         [=](IssueStore& s) { return s.rowsInCustomerRange(rangeFirst, rangeLast); }},
        {"full scan testing priority", false, [](IssueStore& s) { return s.scanPriority(452); }},
    };
    printHeader();
    for (const Item& item : items) {
        if (!g_only.empty() && item.title.find(g_only) == std::string::npos)
            continue;
        printResult(item.title, runWork(item.append, item.work));
    }
    printMemory();
    std::printf(
        "ours: %s reads, index page cache %d MB per index file, up to %d MB of the files read and written through maps, "
        "journal on every write, no sync per save\n",
        ourReadsExclusive() ? "exclusive" : "shared", ourIndexCacheMb(), ourMapMb());
    for (int which = 1; which < kStores; ++which) {
        const std::string settings = store(which).settings();
        if (!settings.empty())
            std::printf("%s: %s\n", store(which).name(), settings.c_str());
    }
}

// The defaults pass, then the pass with the same memory for both sides;
// every store opens its table again at the start of a pass, with that
// pass's memory.
void runAll()
{
    std::printf("%d rows; each read work: one untimed warm-up run per store, then %d timed runs; each append: %d "
                "timed runs; the stores' order rotates from run to run\n",
                g_rows, g_runs, g_appendRuns);
    if (g_defaultsPass) {
        std::printf("\n== each side with its defaults\n");
        runPass();
    }
    if (g_memoryMb > 0) {
        std::printf("\n== both sides with %d MB: SQLite's page cache, our index page cache and our file maps\n",
                    g_memoryMb);
        setSqliteCacheMb(g_memoryMb);
        setOurIndexCacheMb(g_memoryMb);
        setOurMapMb(g_memoryMb);
        std::fill(std::begin(g_reopened), std::end(g_reopened), false);
        runPass();
    }
}

// Processes that keep a processor busy each until they are killed.
std::vector<pid_t> startSpinners(int n)
{
    std::vector<pid_t> spinners;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid == 0)
            for (;;)
                asm volatile("");
        if (pid > 0)
            spinners.push_back(pid);
    }
    return spinners;
}

void stopSpinners(const std::vector<pid_t>& spinners)
{
    for (pid_t pid : spinners)
        kill(pid, SIGKILL);
    for (pid_t pid : spinners)
        waitpid(pid, nullptr, 0);
}

// The one-row append quiet, then beside g_busy busy processes.
void runBusyComparison()
{
    const Work append = [](IssueStore& s) { return s.appendAll(g_folder, g_rows); };
    std::printf(
        "%d rows appended one at a time, each side with its defaults; %d timed runs each, quiet and then beside "
        "%d busy processes\n",
        g_rows, g_appendRuns, g_busy);
    printHeader();
    const Result quiet = runWork(true, append);
    printResult("quiet", quiet);
    const std::vector<pid_t> spinners = startSpinners(g_busy);
    const Result busy = runWork(true, append);
    stopSpinners(spinners);
    printResult("busy", busy);
    std::printf("processor time, median ms a run (quiet / busy):");
    for (int which = 0; which < kStores; ++which)
        std::printf("%s %s %.0f / %.0f", which ? "," : "", store(which).name(), quiet.cpuMs[which].median(),
                    busy.cpuMs[which].median());
    std::printf("\n");
    double slowdown[kStores];
    for (int which = 0; which < kStores; ++which) {
        slowdown[which] = busy.ms[which].median() / quiet.ms[which].median();
        std::printf("%s slowed %.2f x\n", store(which).name(), slowdown[which]);
    }
    std::printf("goal ours slows no more than %s: %.2f x against %.2f x, %s\n", store(1).name(), slowdown[0],
                slowdown[1], slowdown[0] <= slowdown[1] ? "met" : "NOT met");
}

bool parseOwnOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            g_rows = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--runs=", 7) == 0)
            g_runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--append-runs=", 14) == 0)
            g_appendRuns = std::max(1, std::atoi(argv[i] + 14));
        else if (std::strncmp(argv[i], "--only=", 7) == 0)
            g_only = argv[i] + 7;
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            g_folder = argv[i] + 6;
        else if (std::strncmp(argv[i], "--memory-mb=", 12) == 0)
            g_memoryMb = std::max(0, std::atoi(argv[i] + 12));
        else if (std::strcmp(argv[i], "--defaults=no") == 0)
            g_defaultsPass = false;
        else if (std::strcmp(argv[i], "--exclusive") == 0)
            setOurReadsExclusive(true);
        else if (std::strncmp(argv[i], "--index-cache-mb=", 17) == 0)
            setOurIndexCacheMb(std::max(1, std::atoi(argv[i] + 17)));
        else if (std::strncmp(argv[i], "--map-mb=", 9) == 0)
            setOurMapMb(std::max(0, std::atoi(argv[i] + 9)));
        else if (std::strncmp(argv[i], "--busy=", 7) == 0)
            g_busy = std::max(0, std::atoi(argv[i] + 7));
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!parseOwnOptions(argc, argv))
        return 2;
    const bool ownFolder = g_folder.empty();
    if (ownFolder) {
        char pattern[] = "/tmp/bench_issues_XXXXXX";
        if (!mkdtemp(pattern))
            return 1;
        g_folder = pattern;
    }
    namespace fs = std::filesystem;
    if (!ownFolder) {
        g_built[0] = fs::exists(g_folder + "/bccissues.dbf");
        g_built[1] = fs::exists(g_folder + "/issues.db");
        g_built[2] = fs::exists(g_folder + "/issues-wal.db");
        g_built[3] = fs::exists(g_folder + "/issues-wal-normal.db");
    }
    if (g_busy > 0)
        runBusyComparison();
    else
        runAll();
    if (ownFolder)
        std::filesystem::remove_all(g_folder);
    return 0;
}
