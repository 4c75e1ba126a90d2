// bench_writers [--customers N] [--issues M] [--runs R] [--dir FOLDER]
//
// Several writers on one database folder, beside SQLite doing the same rows
// in as many processes: for 1, 2, 4 and 8 processes at once, ours each a
// `bmtool seed` saving N customers and M issues (with their products and
// actions) through the database object into a new database, SQLite's each
// saving the rows of the same seed into one new SQLite file
// (SqliteWriters.h: one transaction per row, the write-ahead log), and the
// rows saved per second by all of them together. The counts take turns, R
// times (3 by default), and within a count ours and SQLite's; each figure is
// given as min / median / max. Both sides are timed from the start of their
// processes: ours make up their rows as they go, SQLite's first read them
// from a database that the same seed filled (a few hundredths of a second).
// Ours also gives its processor time per saved row (all writers' user and
// system time over the rows they saved).
//
// The verdicts, on the medians: ours at or above SQLite at every count; no
// drop as writers are added (every count at least 0.95 times the best
// smaller count); and at 8 writers a writer's processor time per saved row
// at most twice that of one writer alone. After every run of ours every
// table must pass `bmtool check` and hold exactly the rows that were there
// plus the rows the writers said they saved, and SQLite's file must hold
// the rows its writers said they saved; the last line says whether all did.
// Each run's line shows when the first and the last writer ended (every
// writer does the same work, so one that others kept from the locks ends
// last). The load average is given before and after, with the processors
// the bench may use: run it as `taskset -c 0-3 bench/bench_writers` for
// four. Run from the build folder after building bmtool and the templates.

#include "SqliteWriters.h"
#include "bench/Figures.h"
#include "xbase/c4.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <vector>

namespace {

QString tool() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/bmtool")); }

bool runTool(const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool(), args);
    const bool done = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return done;
}

// Records in every table of the folder but the identifier table (its rows
// are counters, one per table, not rows that a writer saves).
long long recordsIn(const QString& folder)
{
    CODE4* c4 = d4init_v();
    long long n = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
        DATA4* t = d4open(c4, QDir(folder).filePath(name).toLocal8Bit().constData());
        if (!t)
            continue;
        if (!d4field(t, "lastid"))
            n += d4recCountDo(t);
        d4close(t);
    }
    d4initUndo(c4);
    return n;
}

// Rows in every table of an SQLite file.
long long rowsIn(const QString& file)
{
    sqlite3* db = nullptr;
    long long n = 0;
    sqlite3_stmt* tables = nullptr;
    const char* const names = "SELECT name FROM sqlite_master WHERE type = 'table'";
    if (sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, names, -1, &tables, nullptr) == SQLITE_OK)
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const std::string count = std::string("SELECT count(*) FROM ")
                + reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, count.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
                n += sqlite3_column_int64(q, 0);
            sqlite3_finalize(q);
        }
    sqlite3_finalize(tables);
    sqlite3_close(db);
    return n;
}

// Tables that bmtool check finds fault with.
int faultyTables(const QString& folder)
{
    int faulty = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
        QString out;
        if (!runTool({QStringLiteral("check"), QDir(folder).filePath(name)}, &out)) {
            ++faulty;
            std::printf("  %s: %s", qPrintable(name), qPrintable(out));
        }
    }
    return faulty;
}

double childCpuSeconds()
{
    rusage use{};
    ::getrusage(RUSAGE_CHILDREN, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
        + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

struct Run {
    double rate = 0;
    double cpuMicrosPerRow = 0;
    bool clean = false;
};

// What the writers of one run did: the rows they said they saved, when the
// last ended and when each did (seconds from the start), and whether every
// one ended well and told its rows.
struct Outcome {
    long long saved = 0;
    double seconds = 0;
    std::vector<double> ended;
    bool ok = true;
};

// Starts a process of `program` for each list of arguments, all at once,
// and waits for all of them, looking every few milliseconds.
Outcome runAll(const QString& program, const std::vector<QStringList>& args)
{
    std::vector<std::unique_ptr<QProcess>> procs;
    QElapsedTimer clock;
    clock.start();
    for (const QStringList& a : args) {
        procs.push_back(std::make_unique<QProcess>());
        procs.back()->setProcessChannelMode(QProcess::MergedChannels);
        procs.back()->start(program, a);
    }
    Outcome o;
    o.ended.assign(procs.size(), -1);
    for (size_t left = procs.size(); left > 0;) {
        for (size_t w = 0; w < procs.size(); ++w) {
            if (o.ended[w] >= 0 || (procs[w]->state() != QProcess::NotRunning && !procs[w]->waitForFinished(2)))
                continue;
            o.ended[w] = double(clock.nsecsElapsed()) / 1e9;
            --left;
        }
    }
    o.seconds = double(clock.nsecsElapsed()) / 1e9;
    for (auto& p : procs) {
        const bool ended = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        const QString out = QString::fromLocal8Bit(p->readAll());
        const auto m = QRegularExpression(QStringLiteral("(\\d+) rows saved")).match(out);
        if (m.hasMatch())
            o.saved += m.captured(1).toLongLong();
        // A writer that failed says why: the save it could not make.
        if (!ended || !m.hasMatch())
            std::printf("  a writer said: %s", qPrintable(out));
        o.ok = o.ok && ended && m.hasMatch();
    }
    return o;
}

void printRun(const char* side, int run, int writers, const Outcome& o, const QString& checks)
{
    std::printf("  run %d, %d %s writer(s): %lld rows in %.2f s, %.0f rows/s; writers ended between %.2f s and %.2f s; "
                "%s%s\n",
                run + 1, writers, side, o.saved, o.seconds, double(o.saved) / o.seconds,
                *std::min_element(o.ended.begin(), o.ended.end()), *std::max_element(o.ended.begin(), o.ended.end()),
                qPrintable(checks), o.ok ? "" : " (a writer failed)");
    std::fflush(stdout);
}

struct Sizes {
    long long customers = 2000, issues = 10000;
};

QStringList seedArgs(const QString& folder, const Sizes& sizes, int seed)
{
    return {QStringLiteral("seed"),        folder,
            QStringLiteral("--customers"), QString::number(sizes.customers),
            QStringLiteral("--issues"),    QString::number(sizes.issues),
            QStringLiteral("--seed"),      QString::number(seed)};
}

// One run of `writers` of ours at once in a new database under `temp`.
Run runOurs(const QTemporaryDir& temp, int writers, const Sizes& sizes, int run)
{
    const QString folder = temp.filePath(QStringLiteral("db%1-%2").arg(writers).arg(run));
    if (!runTool({QStringLiteral("mkdb"), folder}))
        return {};
    const long long before = recordsIn(folder);
    const double cpuBefore = childCpuSeconds();
    std::vector<QStringList> args;
    for (int w = 0; w < writers; ++w)
        args.push_back(seedArgs(folder, sizes, w + 1));
    const Outcome o = runAll(tool(), args);
    const double cpu = childCpuSeconds() - cpuBefore;
    const long long added = recordsIn(folder) - before;
    const int faulty = faultyTables(folder);
    const Run r{double(o.saved) / o.seconds, o.saved ? cpu * 1e6 / double(o.saved) : 0,
                o.ok && faulty == 0 && added == o.saved};
    printRun("of our", run, writers, o,
             QStringLiteral("%1 us of processor time a row; rows added %2; tables failing check: %3")
                 .arg(r.cpuMicrosPerRow, 0, 'f', 0)
                 .arg(added)
                 .arg(faulty));
    QDir(folder).removeRecursively();
    return r;
}

// One run of `writers` SQLite writers at once into a new SQLite file; writer
// w saves the rows that seed w saved into seeded[w].
Run runSqlite(const QTemporaryDir& temp, int writers, const QStringList& seeded, int run)
{
    const QString file = temp.filePath(QStringLiteral("sqlite%1-%2.db").arg(writers).arg(run));
    if (!sqlitewriters::createDatabase(file))
        return {};
    std::vector<QStringList> args;
    for (int w = 0; w < writers; ++w)
        args.push_back({QStringLiteral("--sqlite-writer"), file, seeded[w]});
    const Outcome o = runAll(QCoreApplication::applicationFilePath(), args);
    const long long held = rowsIn(file);
    const Run r{double(o.saved) / o.seconds, 0, o.ok && held == o.saved};
    printRun("SQLite", run, writers, o, QStringLiteral("rows in the file %1").arg(held));
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    return r;
}

// The rows each SQLite writer saves: seed w in a database folder of its own.
bool seedRows(const QTemporaryDir& temp, const Sizes& sizes, int writers, QStringList* folders)
{
    for (int w = 0; w < writers; ++w) {
        folders->append(temp.filePath(QStringLiteral("rows%1").arg(w + 1)));
        if (!runTool({QStringLiteral("mkdb"), folders->back()}) || !runTool(seedArgs(folders->back(), sizes, w + 1)))
            return false;
    }
    return true;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("unknown");
}

int processors()
{
    cpu_set_t set;
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

QString figures(const Figures& f) { return QString::asprintf("%.0f / %.0f / %.0f", f.min(), f.median(), f.max()); }

constexpr int kCounts[] = {1, 2, 4, 8};
constexpr int kKinds = 4;

// The table of medians and the verdicts; true when every goal is met.
bool printVerdicts(const Figures (&ours)[kKinds], const Figures (&sqlite)[kKinds], const Figures (&cpu)[kKinds])
{
    bool above = true, rising = true;
    QString below, drops;
    for (int c = 0; c < kKinds; ++c) {
        const double ratio = ours[c].median() / sqlite[c].median();
        double best = 0;
        for (int s = 0; s < c; ++s)
            best = std::max(best, ours[s].median());
        const bool drop = c > 0 && ours[c].median() < 0.95 * best;
        const QString dropped = drop ? QString::asprintf(", %.2f x the best smaller count", ours[c].median() / best)
                                     : QString();
        std::printf("%d writer(s): ours %s rows/s, SQLite %s rows/s (min / median / max); ours %.2f x SQLite; "
                    "ours %.0f us of processor time a row%s\n",
                    kCounts[c], qPrintable(figures(ours[c])), qPrintable(figures(sqlite[c])), ratio, cpu[c].median(),
                    qPrintable(dropped));
        if (ratio < 1) {
            above = false;
            below += QStringLiteral(" %1").arg(kCounts[c]);
        }
        if (drop) {
            rising = false;
            drops += QStringLiteral(" %1").arg(kCounts[c]);
        }
    }
    const double cpuRatio = cpu[kKinds - 1].median() / cpu[0].median();
    std::printf("goal ours at or above SQLite at every count: %s%s\n", above ? "met" : "NOT met, below at",
                qPrintable(below));
    std::printf("goal no drop as writers are added (each count at least 0.95 x the best smaller count): %s%s\n",
                rising ? "met" : "NOT met, drop at", qPrintable(drops));
    std::printf("goal processor time a row at 8 writers at most 2 x one writer's: %.2f, %s\n", cpuRatio,
                cpuRatio <= 2 ? "met" : "NOT met");
    return above && rising && cpuRatio <= 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--sqlite-writer"))
        return sqlitewriters::runWriter(args[2], args[3]);
    // One writer alone takes a few seconds: long enough to compare.
    Sizes sizes;
    int runs = 3;
    QString dir;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--customers"))
            sizes.customers = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--issues"))
            sizes.issues = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
    }
    QTemporaryDir temp(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_writers_XXXXXX")
                                     : dir + QStringLiteral("/bench_writers_XXXXXX"));
    QStringList seeded;
    if (!temp.isValid() || !seedRows(temp, sizes, kCounts[kKinds - 1], &seeded))
        return 1;
    std::printf("writers on one database folder, each bmtool seed --customers %lld --issues %lld, shared access, the "
                "engine's journal on every save; beside them SQLite writers saving the same rows into one file; "
                "%d runs, the counts of writers taking turns; %d processors; load average %s\n",
                sizes.customers, sizes.issues, runs, processors(), qPrintable(loadAverage()));
    Figures ours[kKinds], sqlite[kKinds], cpu[kKinds];
    bool clean = true;
    for (int run = 0; run < runs; ++run) {
        for (int c = 0; c < kKinds; ++c) {
            const Run r = runOurs(temp, kCounts[c], sizes, run);
            const Run s = runSqlite(temp, kCounts[c], seeded, run);
            ours[c].add(r.rate);
            cpu[c].add(r.cpuMicrosPerRow);
            sqlite[c].add(s.rate);
            clean = clean && r.clean && s.clean;
        }
    }
    std::printf("load average at the end %s\n", qPrintable(loadAverage()));
    printVerdicts(ours, sqlite, cpu);
    std::printf("bmtool check after every run, rows as saved: %s\n", clean ? "clean" : "NOT clean");
    return clean ? 0 : 1;
}
