/*
 * Prints a table view's shown rows page by page on a print surface: a bold heading row on each
 * page, then rows until the next one would pass the bottom margin. The overload that asks for a
 * printer runs one job per copy and stops at the first copy that fails.
 */
#include "common/ui/GridPrinter.h"

#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/PrintLayout.h"
#include "common/ui/PrintSurface.h"
#include "common/ui/clsSystemUI.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <cmath>

namespace {

void printPages(PrintSurface& surface, QTableView* grid, const GridPrintJob& job)
{
    const PrintLayout::Area a = PrintLayout::area(surface, job.margin, job.margin, job.margin, job.margin);
    const QList<PrintLayout::Column> columns = PrintLayout::columns(grid->horizontalHeader(), a.width());
    // The height of a sample text, kept at least one so that y always grows row by row.
    const int lineHeight = std::max(1, surface.textHeight(QStringLiteral("WMX")));
    const QAbstractItemModel* model = grid->model();
    const int rows = model->rowCount();
    QFont font = surface.font();
    int next = 0;
    // Hidden rows are skipped up front, so next always points at a shown row or past the end.
    while (next < rows && grid->isRowHidden(next))
        ++next;
    // Pages stop once the surface reports an error, as well as when the rows run out.
    for (int page = 1; !surface.error().isError(); ++page) {
        int y = job.pageHeader ? job.pageHeader(surface, page, a.top) : a.top;
        font.setBold(true);
        surface.setFont(font);
        PrintLayout::drawRow(surface, columns, a.left, y,
                             [model](int c) { return model->headerData(c, Qt::Horizontal).toString(); });
        font.setBold(false);
        surface.setFont(font);
        y += lineHeight;
        // At least one row a page, however much the page heading took.
        for (bool first = true; next < rows && (first || y + lineHeight <= a.bottom); first = false) {
            PrintLayout::drawRow(surface, columns, a.left, y,
                                 [model, next](int c) { return model->index(next, c).data().toString(); });
            y += lineHeight;
            // Moves on to the next shown row.
            do
                ++next;
            while (next < rows && grid->isRowHidden(next));
        }
        // When rows remain, they go on a fresh page.
        if (next >= rows)
            break;
        surface.newPage();
    }
}

} // namespace

bool printGrid(PrintSurface& surface, QTableView* grid, const GridPrintJob& job)
{
    WaitCursor busy;
    const QFont saved = surface.font();
    surface.beginJob(job.documentName, job.landscape);
    if (!surface.error().isError()) {
        surface.setFont(PrintLayout::printFont(grid->font()));
        printPages(surface, grid, job);
    }
    return PrintLayout::finish(surface, saved, QStringLiteral("GridPrint"), busy);
}

bool printGrid(QTableView* grid, const GridPrintJob& job)
{
    // The printer choice serves events; the grid's window may be closed
    // meanwhile.
    const QPointer<QTableView> alive(grid);
    int copies = 0;
    // Nothing prints when the printer choice is cancelled or the grid was destroyed during it.
    if (!SysUI().SetPrinter(copies) || !alive)
        return false;
    bool printed = true;
    // A copy count of zero still prints once; a failed copy stops the remaining ones.
    for (int i = 0; i < std::max(1, copies) && printed; ++i)
        printed = printGrid(*PrintSurfaces::open(), grid, job);
    return printed;
}
