// bench_reports [--customers N] [--issues M] [--runs R] [--dir FOLDER] [--sqlite-cache-mb MB]
//
// A customer report over N customers (default 100,000) and an issue report
// over M issues (default 1,000,000), both seeded by bmtool. Each is run R
// times (default 3) in two ways, and the figures are given as min / median /
// max:
// - the report core, then the grid's model in an offscreen table view with
//   its columns fitted, beside a bare engine walk of the same rows in the
//   same tag order that reads the same fields of the main table and, for an
//   issue report, names the same customers (one seek of the customer table
//   per distinct customer, reading the fields its detail is made of); for a
//   customer report that shows each customer's products/services, it also
//   walks the products/services table in customer order, reading the
//   customer and the product/service of each row: rows per second and the
//   ratio to the bare walk, taken within each run (for the customer report
//   with its verdict against the goal, a median of at most 2);
// - the output window as the program opens it (its wait dialog serving the
//   event loop), timed to idle, with the longest gap of a 10 ms timer (the
//   longest freeze; each gap over 100 ms is listed with the rows the grid
//   held when it ended) and the growth of the resident memory against the
//   UTF-16 size of the texts it shows.
// After each window run, a heading click re-sorts it by a text column: its
// time to idle and the longest gap of the 10 ms timer meanwhile (gaps over
// 100 ms are listed). Beside each run of the issue report's window, SQLite
// runs the same query into memory (see SqliteIssueReport.h), its page cache
// SQLite's default unless --sqlite-cache-mb is given; its time is set against
// the window's time to idle. Then the peak memory of the process.
// The database is seeded into --dir when that folder holds none (so that it
// can be used again), and the bench works on a copy of it: the reports it
// stores never reach the folder it was given.
// Run from the build folder after building bmtool and the templates:
// bench/bench_reports.

#include "ScriptedPrompts.h"
#include "common/Progress.h"
#include "data/clsDB.h"
#include "reports/ReportRun.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/ui/frmReportDisplay.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "bench/BareWalk.h"
#include "bench/Figures.h"
#include "bench/ResidentMemory.h"
#include "bench/SeededDatabase.h"
#include "bench/StallMeter.h"
#include "bench/reports/SqliteIssueReport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

qint32 storeReport(const QString& type, const QString& def)
{
    RecColl coll(DB().ReportTable(), -1, QStringLiteral("_rptdef"));
    coll.add(QStringLiteral("title"), QStringLiteral("Bench"));
    coll.add(QStringLiteral("type"), type);
    coll.add(QStringLiteral("def"), def);
    coll.add(QStringLiteral("notes"), QString());
    return DB().SaveRecord(coll, false) ? coll.value(QStringLiteral("_rowid")).toInt() : -1;
}

// Seconds of a walk of the products/services table in customer order that
// reads each row's customer and product/service, added to `sum`.
double productsWalk(long* sum)
{
    QElapsedTimer timer;
    timer.start();
    DATA4* ps = DB().OpenTable(DB().Customers2PSTable());
    if (!ps)
        return 0;
    FIELD4* custid = d4field(ps, "custid");
    FIELD4* psid = d4field(ps, "psid");
    d4tagSelect(ps, d4tag(ps, "custid"));
    for (int rc = d4top(ps); rc == 0; rc = d4skip(ps, 1))
        *sum += f4long(custid) + f4long(psid);
    d4close(ps);
    return double(timer.nsecsElapsed()) / 1e9;
}

// Seconds of a walk of the whole table in the tag's order that reads each
// named field: numbers as numbers, texts as their bytes. With `customerField`
// each distinct customer it names is sought once in the customer table and
// the fields of its detail read; with `products`, the products/services
// table is walked too (productsWalk).
double bareWalk(const QString& path, const char* tag, const QStringList& fields, const char* customerField,
                bool products, qint64* rows)
{
    QElapsedTimer timer;
    timer.start();
    long sum = 0;
    if (products)
        (void)productsWalk(&sum);
    DATA4* t = DB().OpenTable(path);
    if (!t)
        return 0;
    DATA4* customers = customerField ? DB().OpenTable(DB().CustomerTable()) : nullptr;
    std::vector<FIELD4*> numbers, texts, detail;
    for (const QString& name : fields) {
        FIELD4* f = d4field(t, name.toLatin1().constData());
        if (f)
            (f->type() == 'N' ? numbers : texts).push_back(f);
    }
    FIELD4* custid = customers ? d4field(t, customerField) : nullptr;
    if (customers) {
        d4tagSelect(customers, d4tag(customers, "rowid"));
        for (const char* name : bench::kCustomerFields)
            detail.push_back(d4field(customers, name));
    }
    d4tagSelect(t, d4tag(t, tag));
    const qint64 count = bench::walkRows(t, numbers, texts, custid, customers, detail, &sum);
    if (customers)
        d4close(customers);
    d4close(t);
    *rows = count + (sum == 42 ? 0 : 0);
    return double(timer.nsecsElapsed()) / 1e9;
}

QString figures(const Figures& f, const char* format, double scale = 1)
{
    const auto one = [&](double v) { return QString::asprintf(format, v * scale); };
    return one(f.min()) + QStringLiteral(" / ") + one(f.median()) + QStringLiteral(" / ") + one(f.max());
}

// `peer`, when given, runs beside each window run and returns its seconds.
void measure(const char* what, qint32 reportId, const QString& path, const char* tag, const QStringList& fields,
             const char* customerField, bool products, int sortColumn, int runs,
             const std::function<double()>& peer = {})
{
    Figures seconds, bareSeconds, ratio, idle, stall, grown, sortIdle, sortStall, peerSeconds, peerRatio;
    qint64 bareRows = 0;
    int rows = 0;
    double textBytes = 0;
    QString sortHeading;
    for (int run = 0; run < runs; ++run) {
        const double bare = bareWalk(path, tag, fields, customerField, products, &bareRows);
        ReportRun core;
        NoProgress progress;
        QElapsedTimer timer;
        timer.start();
        ReportGridModel model(core.grid());
        QTableView view;
        view.setModel(&model);
        // Fitted to the first rows, as the output window fits them.
        view.horizontalHeader()->setResizeContentsPrecision(
            qMax(1, view.screen()->availableGeometry().height() / view.verticalHeader()->defaultSectionSize()));
        if (!core.LoadData(reportId) || !core.DisplayReportData(progress)) {
            std::printf("%s: the run failed\n", what);
            return;
        }
        model.reload();
        view.resizeColumnsToContents();
        const double taken = double(timer.nsecsElapsed()) / 1e9;
        seconds.add(taken);
        bareSeconds.add(bare);
        ratio.add(taken / bare);
        rows = core.grid().rowCount();
    }
    for (int run = 0; run < runs; ++run) {
        if (peer)
            peerSeconds.add(peer());
        const qint64 before = bench::residentBytes();
        auto window = std::make_unique<frmReportDisplay>();
        window->resize(1000, 600);
        const frmReportDisplay* shown = window.get();
        StallMeter meter([shown] { return QStringLiteral("row %1").arg(shown->run().grid().rowCount()); });
        meter.start();
        QElapsedTimer timer;
        timer.start();
        window->Init(reportId);
        window->show();
        QCoreApplication::processEvents();
        idle.add(double(timer.nsecsElapsed()) / 1e9);
        if (peer)
            peerRatio.add(idle.values.back() / peerSeconds.values.back());
        meter.stop();
        stall.add(double(meter.longest()));
        if (!meter.stretches().isEmpty())
            std::printf("  run %d, stretches over 100 ms: %s\n", run + 1, qPrintable(meter.stretchesText()));
        grown.add(double(bench::residentBytes() - before));
        const ReportGrid& grid = window->run().grid();
        sortHeading = grid.column(sortColumn).heading;
        textBytes = 0;
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = grid.firstDataColumn(); c < grid.columnCount(); ++c)
                textBytes += double(grid.text(r, c).size() * 2);
        StallMeter sortMeter;
        sortMeter.start();
        QElapsedTimer sort;
        sort.start();
        window->SortByColumn(sortColumn);
        QCoreApplication::processEvents();
        sortIdle.add(double(sort.elapsed()));
        sortMeter.stop();
        sortStall.add(double(sortMeter.longest()));
        if (!sortMeter.stretches().isEmpty())
            std::printf("  run %d, re-sort stretches over 100 ms: %s\n", run + 1,
                        qPrintable(sortMeter.stretchesText()));
        if (run + 1 == runs)
            std::printf("%s: %d rows, texts %.1f MB (UTF-16, %.1f bytes a row); grid %.1f bytes a row\n", what, rows,
                        textBytes / 1e6, textBytes / rows, double(grid.bytesUsed()) / rows);
        window.reset();
        QCoreApplication::processEvents();
    }
    std::printf("  core, model and view: %s s (%.0f rows/s at the min); bare walk of %lld rows%s%s: %s s; ratio %s "
                "(min / median / max of %d runs)\n",
                qPrintable(figures(seconds, "%.2f")), rows / seconds.min(), bareRows,
                customerField ? " naming each distinct customer once" : "",
                products ? " and of the products/services" : "", qPrintable(figures(bareSeconds, "%.2f")),
                qPrintable(figures(ratio, "%.2f")), runs);
    // The customer report (the run without a peer) is held to its bare walk.
    if (!peer)
        std::printf("  goal for the customer report: at most 2x the bare walk; median ratio %.2f: %s\n", ratio.median(),
                    ratio.median() <= 2.0 ? "met" : "NOT met");
    std::printf("  window to idle %s s; longest freeze %s ms; resident memory grew %s MB, %s of the texts\n",
                qPrintable(figures(idle, "%.2f")), qPrintable(figures(stall, "%.0f")),
                qPrintable(figures(grown, "%.1f", 1e-6)), qPrintable(figures(grown, "%.2f", 1 / textBytes)));
    std::printf("  re-sort by \"%s\" to idle %s ms; longest freeze %s ms\n", qPrintable(sortHeading),
                qPrintable(figures(sortIdle, "%.0f")), qPrintable(figures(sortStall, "%.0f")));
    if (peer)
        std::printf(
            "  SQLite, the same query into memory (run before each window run): %s s; window to idle / SQLite %s\n",
            qPrintable(figures(peerSeconds, "%.2f")), qPrintable(figures(peerRatio, "%.2f")));
}

// The database the bench works on: a copy of `given` (seeded there first
// when it holds none), in `temp`.
QString workingCopy(const QString& given, const QTemporaryDir& temp, const QStringList& seedArgs)
{
    if (!bench::seeded(given, QStringLiteral("bcccust.dbf"), seedArgs))
        return {};
    const QString copy = temp.filePath(QStringLiteral("copy"));
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), given, copy});
    return cp.waitForFinished(-1) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0 ? copy : QString();
}

} // namespace

int main(int argc, char** argv)
{
    bench::showOffscreenFromBuild(BM_BENCH_PROGRAM_DIR);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir temp;
    const QString given = bench::option(args, "--dir", temp.filePath(QStringLiteral("db")));
    const int customers = bench::intOption(args, "--customers", 100000);
    const int issues = bench::intOption(args, "--issues", 1000000);
    const int runs = std::max(1, bench::intOption(args, "--runs", 3));
    const int sqliteCacheMb = std::max(0, bench::intOption(args, "--sqlite-cache-mb", 0));
    ScriptedPrompts prompts;
    const QString folder = workingCopy(given, temp,
                                       {QStringLiteral("--customers"), QString::number(customers),
                                        QStringLiteral("--issues"), QString::number(issues)});
    if (folder.isEmpty() || !DB().startSession(folder, 1000, QStringLiteral("admin"))) {
        std::fprintf(stderr, "cannot make a database in %s\n", qPrintable(given));
        return 1;
    }

    // Customer ID, number, salutation, first and last name, company, title,
    // category, state, country, e-mail, products/services; row numbers.
    const qint32 customerReport = storeReport(QStringLiteral("C"),
                                              QStringLiteral("0\n1~2~3~4~5~6~7~8~12~14~19~23\n\n\n\n1\n1"));
    // Issue ID, customer, product/service, status, submitted, responded,
    // assigned to.
    const qint32 issueReport = storeReport(QStringLiteral("I"),
                                           QStringLiteral("0\n101~102~104~110~112~113~108\n\n\n\n1\n1"));
    measure("customers", customerReport, DB().CustomerTable(), "lastname",
            {QStringLiteral("rowid"), QStringLiteral("custno"), QStringLiteral("salutation"),
             QStringLiteral("firstname"), QStringLiteral("lastname"), QStringLiteral("company"),
             QStringLiteral("title"), QStringLiteral("custcat"), QStringLiteral("state"), QStringLiteral("country"),
             QStringLiteral("emailname")},
            nullptr, true, 5, runs);
    SqliteIssueReport sqlite;
    if (!sqlite.build(temp.filePath(QStringLiteral("issues.sqlite")), sqliteCacheMb))
        return 1;
    qint64 sqliteRows = 0;
    measure("issues", issueReport, DB().IssuesTable(), "SUBMITDT",
            {QStringLiteral("rowid"), QStringLiteral("custid"), QStringLiteral("psid"), QStringLiteral("status"),
             QStringLiteral("submitdt"), QStringLiteral("responsedt"), QStringLiteral("assignedto")},
            "custid", false, 2, runs, [&] { return sqlite.run(&sqliteRows); });
    std::printf("  SQLite rows: %lld; its page cache: %s\n", sqliteRows,
                sqliteCacheMb ? qPrintable(QString::number(sqliteCacheMb) + QStringLiteral(" MB")) : "its default");
    DB().endSession();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
