// bench_writers [--customers N] [--issues M] [--runs R] [--dir FOLDER]
//
// Several writers on one database folder: for 1, 2, 4 and 8 processes at
// once, each a `bmtool seed` saving N customers and M issues through the
// database object into a new database, the rows saved per second by all of
// them together. The four counts take turns, R times (3 by default); each
// count's rate is given as min / median / max, with the ratio of its median
// to one writer's, and the verdict against the goal: 4 writers at least
// 1.6 times one writer, and no count of writers slower together than the
// count before it (8 >= 4 >= 2 >= 1, medians). After every run every table
// must pass `bmtool check` and hold exactly the rows that were there plus
// the rows the writers said they saved; the last line says whether all did.
// Fairness: every writer does the same work, so a writer that others kept
// from the locks ends last; each run's line shows when the first and the
// last writer ended. Run from the build folder after building bmtool and
// the templates: bench/bench_writers.

#include "bench/Figures.h"
#include "xbase/c4.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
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

struct Run {
    double rate = 0;
    bool clean = false;
};

// One run of `writers` writers at once in a new database under `temp`.
Run runWriters(const QTemporaryDir& temp, int writers, long long customers, long long issues, int run)
{
    const QString folder = temp.filePath(QStringLiteral("db%1-%2").arg(writers).arg(run));
    if (!runTool({QStringLiteral("mkdb"), folder}))
        return {};
    const long long before = recordsIn(folder);
    std::vector<std::unique_ptr<QProcess>> procs;
    QElapsedTimer clock;
    clock.start();
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(tool(), {QStringLiteral("seed"), folder, QStringLiteral("--customers"), QString::number(customers),
                          QStringLiteral("--issues"), QString::number(issues), QStringLiteral("--seed"),
                          QString::number(w + 1)});
        procs.push_back(std::move(p));
    }
    // When each writer ended, looked at every few milliseconds.
    std::vector<double> ended(procs.size(), -1);
    for (size_t left = procs.size(); left > 0;) {
        for (size_t w = 0; w < procs.size(); ++w) {
            if (ended[w] >= 0 || (procs[w]->state() != QProcess::NotRunning && !procs[w]->waitForFinished(2)))
                continue;
            ended[w] = double(clock.nsecsElapsed()) / 1e9;
            --left;
        }
    }
    long long saved = 0;
    bool ok = true;
    for (auto& p : procs) {
        ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && ok;
        const QString out = QString::fromLocal8Bit(p->readAll());
        const auto m = QRegularExpression(QStringLiteral("(\\d+) rows saved")).match(out);
        if (m.hasMatch())
            saved += m.captured(1).toLongLong();
        else
            std::printf("  a writer said: %s", qPrintable(out));
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const long long after = recordsIn(folder);
    const int faulty = faultyTables(folder);
    Run r {double(saved) / seconds, ok && faulty == 0 && after - before == saved};
    std::printf("  run %d, %d writer(s): %lld rows in %.2f s, %.0f rows/s; writers ended between %.2f s and %.2f s; "
                "rows added %lld (saved %lld); tables failing check: %d%s\n",
                run + 1, writers, saved, seconds, r.rate, *std::min_element(ended.begin(), ended.end()),
                *std::max_element(ended.begin(), ended.end()), after - before, saved, faulty,
                ok ? "" : " (a writer failed)");
    std::fflush(stdout);
    QDir(folder).removeRecursively();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // One writer alone takes a few seconds: long enough to compare.
    long long customers = 2000, issues = 10000;
    int runs = 3;
    QString dir;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--customers"))
            customers = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--issues"))
            issues = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
    }
    QTemporaryDir temp(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_writers_XXXXXX")
                                     : dir + QStringLiteral("/bench_writers_XXXXXX"));
    if (!temp.isValid())
        return 1;
    std::printf("writers on one database folder, each bmtool seed --customers %lld --issues %lld, shared access, "
                "the engine's journal on every save; %d runs, the counts of writers taking turns\n",
                customers, issues, runs);
    const int counts[] = {1, 2, 4, 8};
    Figures rates[4];
    bool clean = true;
    for (int run = 0; run < runs; ++run) {
        for (int c = 0; c < 4; ++c) {
            const Run r = runWriters(temp, counts[c], customers, issues, run);
            rates[c].add(r.rate);
            clean = clean && r.clean;
        }
    }
    bool rising = true;
    for (int c = 0; c < 4; ++c) {
        rising = rising && (c == 0 || rates[c].median() >= rates[c - 1].median());
        std::printf("%d writer(s): %.0f / %.0f / %.0f rows/s together (min / median / max); %.2f x one writer (medians)\n",
                    counts[c], rates[c].min(), rates[c].median(), rates[c].max(), rates[c].median() / rates[0].median());
    }
    const double four = rates[2].median() / rates[0].median();
    std::printf("goal 4 writers at least 1.6 x one: %.2f, %s; goal 8 >= 4 >= 2 >= 1: %s\n", four,
                four >= 1.6 ? "met" : "NOT met", rising ? "met" : "NOT met");
    std::printf("bmtool check after every run, rows as saved: %s\n", clean ? "clean" : "NOT clean");
    return clean ? 0 : 1;
}
