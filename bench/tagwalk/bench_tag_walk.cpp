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
// take turns, R times each (3 by default). Prints the cost per row at each
// size (min / median / max), the ratio of the medians (goal: at most 1.2),
// and the resident memory at the end of a large walk against before it.
// Run from the build folder: bench/bench_tag_walk.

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

QString figures(const Figures& f)
{
    return QString::asprintf("%.2f / %.2f / %.2f", f.min(), f.median(), f.max());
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
        Figures micros;
        Walk last;
    } sizes[] = {
        {"100,000 issues", base.filePath(QStringLiteral("small")),
         {QStringLiteral("--customers"), QStringLiteral("10000"), QStringLiteral("--issues"), QStringLiteral("100000")},
         {},
         {}},
        {"1,000,000 issues", base.filePath(QStringLiteral("large")),
         {QStringLiteral("--customers"), QStringLiteral("100000"), QStringLiteral("--issues"), QStringLiteral("1000000")},
         {},
         {}},
    };
    for (Size& s : sizes) {
        if (!bench::seeded(s.folder, QStringLiteral("bccissues.dbf"), s.seed)) {
            std::fprintf(stderr, "cannot seed %s\n", qPrintable(s.folder));
            return 1;
        }
    }
    for (int run = 0; run < runs; ++run) {
        for (Size& s : sizes) {
            if (!walk(s.folder, &s.last)) {
                std::fprintf(stderr, "cannot walk %s\n", qPrintable(s.folder));
                return 1;
            }
            s.micros.add(s.last.microsPerRow);
        }
    }
    std::printf("the issues table in SUBMITDT order, its fields read and each distinct customer named once; "
                "%d runs, the sizes taking turns\n",
                runs);
    for (const Size& s : sizes)
        std::printf("  %s: %lld rows, %s us a row (min / median / max); resident memory %.1f MB before the walk, "
                    "%.1f MB at its end\n",
                    s.name, s.last.rows, qPrintable(figures(s.micros)), double(s.last.residentBefore) / 1e6,
                    double(s.last.residentAtEnd) / 1e6);
    const double ratio = sizes[1].micros.median() / sizes[0].micros.median();
    std::printf("cost per row at 1,000,000 / at 100,000 (medians): %.2f; goal at most 1.20: %s\n", ratio,
                ratio <= 1.2 ? "met" : "NOT met");
    return 0;
}
