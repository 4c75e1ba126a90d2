// bench_tag_walk [--dir FOLDER] [--runs R]
//
// The bare engine walk behind the issue report, at two sizes: the issues
// table walked in the order of its SUBMITDT tag, reading the fields the
// report shows (numbers as numbers, texts as their bytes) and naming each
// distinct customer once (one seek of the customer table's rowid tag), the
// tables opened shared as the program opens them. The small database holds
// 10,000 customers and 100,000 issues, the large one 100,000 and 1,000,000;
// both are seeded by bmtool into FOLDER/small and FOLDER/large when missing
// (a temporary folder by default) and used as they are otherwise. The sizes
// take turns, R times each (3 by default). Beside ours, SQLite walks the
// same rows the same way (SqliteTagWalk.h), in the same turns. Prints the
// cost per row at each size for both (min / median / max), each side's
// growth from the small to the large size (the ratio of the medians, and
// the least and most that one turn's pair of walks gave), and the verdict:
// the goal is that ours grows no more than SQLite's same walk in the same
// run on the same machine, that is, ours' growth (medians) at most the
// largest growth one of SQLite's turns showed. Also the resident memory at
// the end of a large walk of ours against before it. Run from the build
// folder: bench/bench_tag_walk.

#include "SqliteTagWalk.h"
#include "bench/BareWalk.h"
#include "bench/Figures.h"
#include "bench/ResidentMemory.h"
#include "bench/SeededDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const char* const kNumbers[] = {"rowid", "custid", "psid", "status", "assignedto"};
const char* const kTexts[] = {"submitdt", "responsedt"};

struct Walk {
    double microsPerRow = 0;
    long long rows = 0;
    long long residentBefore = 0, residentAtEnd = 0;
};

bool walk(const QString& folder, Walk* out)
{
    CODE4* c4 = d4init_v();
    code4accessMode(c4, 0);
    const long long before = bench::residentBytes();
    QElapsedTimer timer;
    timer.start();
    DATA4* issues = d4open(c4, QDir(folder).filePath(QStringLiteral("bccissues.dbf")).toLocal8Bit().constData());
    DATA4* customers = d4open(c4, QDir(folder).filePath(QStringLiteral("bcccust.dbf")).toLocal8Bit().constData());
    if (!issues || !customers) {
        d4initUndo(c4);
        return false;
    }
    std::vector<FIELD4*> numbers, texts, detail;
    for (const char* name : kNumbers)
        numbers.push_back(d4field(issues, name));
    for (const char* name : kTexts)
        texts.push_back(d4field(issues, name));
    for (const char* name : bench::kCustomerFields)
        detail.push_back(d4field(customers, name));
    FIELD4* custid = d4field(issues, "custid");
    d4tagSelect(customers, d4tag(customers, "rowid"));
    d4tagSelect(issues, d4tag(issues, "SUBMITDT"));
    long sum = 0;
    const long long rows = bench::walkRows(issues, numbers, texts, custid, customers, detail, &sum);
    out->residentAtEnd = bench::residentBytes();
    d4initUndo(c4);
    out->microsPerRow = rows ? double(timer.nsecsElapsed()) / 1e3 / double(rows) : 0;
    out->rows = rows + (sum == 42 ? 0 : 0);
    out->residentBefore = before;
    return rows > 0;
}

QString figures(const Figures& f) { return QString::asprintf("%.2f / %.2f / %.2f", f.min(), f.median(), f.max()); }

// One side's cost per row at each size, turn by turn.
struct Side {
    const char* name;
    Figures micros[2];

    // The ratio of the medians, large to small.
    double growth() const { return micros[1].median() / micros[0].median(); }
    // The growth of each turn's pair of walks.
    Figures turns() const
    {
        Figures f;
        for (size_t r = 0; r < micros[0].values.size(); ++r)
            f.add(micros[1].values[r] / micros[0].values[r]);
        return f;
    }
};

void printSide(const Side& side, const char* const (&sizes)[2])
{
    for (int k = 0; k < 2; ++k)
        std::printf("  %s, %s: %s us a row (min / median / max)\n", side.name, sizes[k],
                    qPrintable(figures(side.micros[k])));
    const Figures turns = side.turns();
    std::printf("  %s grows %.2f from 100,000 to 1,000,000 (medians); %.2f to %.2f turn by turn\n", side.name,
                side.growth(), turns.min(), turns.max());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir temp;
    const QDir base(bench::option(args, "--dir", temp.path()));
    const int runs = std::max(1, bench::intOption(args, "--runs", 3));
    struct Size {
        const char* name;
        QString folder;
        QStringList seed;
        Walk last;
    } sizes[] = {
        {"100,000 issues",
         base.filePath(QStringLiteral("small")),
         {QStringLiteral("--customers"), QStringLiteral("10000"), QStringLiteral("--issues"), QStringLiteral("100000")},
         {}},
        {"1,000,000 issues",
         base.filePath(QStringLiteral("large")),
         {QStringLiteral("--customers"), QStringLiteral("100000"), QStringLiteral("--issues"),
          QStringLiteral("1000000")},
         {}},
    };
    for (Size& s : sizes) {
        if (!bench::seeded(s.folder, QStringLiteral("bccissues.dbf"), s.seed)) {
            std::fprintf(stderr, "cannot seed %s\n", qPrintable(s.folder));
            return 1;
        }
    }
    const QString sqliteFile = QStringLiteral("walk.sqlite");
    for (Size& s : sizes) {
        if (!sqlitetagwalk::build(s.folder, QDir(s.folder).filePath(sqliteFile)))
            return 1;
    }
    Side ours{"ours", {}}, sqlite{"SQLite", {}};
    for (int run = 0; run < runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            Size& s = sizes[k];
            if (!walk(s.folder, &s.last)) {
                std::fprintf(stderr, "cannot walk %s\n", qPrintable(s.folder));
                return 1;
            }
            ours.micros[k].add(s.last.microsPerRow);
            double micros = 0;
            if (sqlitetagwalk::walk(QDir(s.folder).filePath(sqliteFile), &micros) != s.last.rows) {
                std::fprintf(stderr, "SQLite's walk of %s did not meet every row\n", qPrintable(s.folder));
                return 1;
            }
            sqlite.micros[k].add(micros);
        }
    }
    std::printf("the issues table in SUBMITDT order, its fields read and each distinct customer named once, ours and "
                "SQLite's; %d runs, the sizes and the sides taking turns\n",
                runs);
    const char* const names[2] = {sizes[0].name, sizes[1].name};
    for (const Size& s : sizes)
        std::printf("  %s: %lld rows; our walk's resident memory %.1f MB before it, %.1f MB at its end\n", s.name,
                    s.last.rows, double(s.last.residentBefore) / 1e6, double(s.last.residentAtEnd) / 1e6);
    printSide(ours, names);
    printSide(sqlite, names);
    const bool met = ours.growth() <= sqlite.turns().max();
    std::printf("ours a row against SQLite's (medians): %.2f at 100,000, %.2f at 1,000,000\n",
                ours.micros[0].median() / sqlite.micros[0].median(),
                ours.micros[1].median() / sqlite.micros[1].median());
    std::printf("goal ours grows no more than SQLite's same walk (%.2f against SQLite's %.2f, turns up to %.2f): %s\n",
                ours.growth(), sqlite.growth(), sqlite.turns().max(), met ? "met" : "NOT met");
    return 0;
}
