/*
 * Prints list views and grids. ListViewPrint opens a print surface, starts a job, sets a print
 * font taken from the list's own, and lays out pages. Each page carries a title, a bold heading
 * row, as many rows as fit and a page number. PrintLayout::finish then restores the saved font,
 * and its result is returned. GridPrint gathers its choices from the report options dialog, then
 * calls printGrid. For a single-row print, it hides rows first and puts back their earlier hidden
 * states afterwards. The QPointer checks stop the work when a window closes during a dialog.
 */
#include "common/ui/clsSystemUI.h"

#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/GridPrinter.h"
#include "common/ui/PrintLayout.h"
#include "common/ui/PrintSurface.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/frmRptOption.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>

#include <cmath>

namespace {

// The margin used on each side when printing through the printer choice.
constexpr int kListMargin = 1000;

void printListPages(PrintSurface& surface, QTreeView* lv, int leftMargin, int topMargin, int rightMargin,
                    int bottomMargin, const QString& title)
{
    const PrintLayout::Area a = PrintLayout::area(surface, leftMargin, topMargin, rightMargin, bottomMargin);
    // The columns are fitted to the printable width from the list header's sections.
    const QList<PrintLayout::Column> columns = PrintLayout::columns(lv->header(), a.width());
    // Line height is measured from a sample string; a negative height is treated as 0.
    const int lineHeight = std::max(0, surface.textHeight(QStringLiteral("WMX")));
    // A page that holds no row would never let the print end: at least one.
    const int perPage = lineHeight > 0 ? std::max(1, int(std::nearbyint(double(a.bottom - a.top) / lineHeight)) - 2)
                                       : 1;
    const QAbstractItemModel* model = lv->model();
    const QModelIndex root = lv->rootIndex();
    const int rows = model->rowCount(root);
    QFont font = surface.font();
    int next = 0;
    // The loop stops on a surface error or after the last row, so a list with no rows still prints
    // one page with its heading.
    for (int page = 1; !surface.error().isError(); ++page) {
        PrintLayout::title(surface, title, topMargin);
        font.setBold(true);
        surface.setFont(font);
        PrintLayout::drawRow(surface, columns, a.left, a.top,
                             [model](int c) { return model->headerData(c, Qt::Horizontal).toString(); });
        font.setBold(false);
        surface.setFont(font);
        int y = a.top + 2 * lineHeight;
        for (int n = 0; n < perPage && next < rows; ++n, ++next, y += lineHeight)
            PrintLayout::drawRow(surface, columns, a.left, y,
                                 [model, root, next](int c) { return model->index(next, c, root).data().toString(); });
        PrintLayout::pageNumber(surface, page, bottomMargin);
        if (next >= rows)
            break;
        // A new page is started only when rows remain, so no blank page trails the last one.
        surface.newPage();
    }
}

// The rows' hidden states, to be given back after a print that hid some.
QList<bool> hiddenRows(const QTableView* grid)
{
    // Hidden states are kept by row number, so rows must stay in place while printing.
    QList<bool> hidden;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        hidden.append(grid->isRowHidden(r));
    return hidden;
}

void hideForSingleRow(QTableView* grid, bool rowMarks, int currentRow)
{
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        // With row marks, rows whose first column is empty are hidden and the rest keep their
        // state. Without them, every row but the current one is hidden and the current one is
        // shown.
        if (rowMarks ? model->index(r, 0).data().toString().isEmpty() : r != currentRow)
            grid->setRowHidden(r, true);
        else if (!rowMarks)
            grid->setRowHidden(r, false);
    }
}

} // namespace

bool clsSystemUI::SetPrinter(int& copies) const
{
    // The current printer's name is offered as the starting choice; an empty optional means the
    // user cancelled.
    const std::optional<PrinterChoice> choice = Prompts().printerSelection(PrintSurfaces::current().printerName);
    if (!choice)
        return false;
    PrintSurfaces::setCurrent(*choice);
    copies = choice->copies;
    return true;
}

void clsSystemUI::ListViewPrint_GetPrinter(QTreeView* lv, const QString& title, bool) const
{
    // The printer choice, its file dialog and a failed copy's message serve
    // events, and the list's window may be closed meanwhile: then nothing
    // more is printed.
    const QPointer<QTreeView> list(lv);
    int copies = 0;
    if (!SetPrinter(copies))
        return;
    bool printed = false;
    // At least one copy is printed even when zero are asked for. printed holds only the last
    // copy's result.
    for (int i = 0; i < std::max(1, copies) && list; ++i)
        printed = ListViewPrint(list, kListMargin, kListMargin, kListMargin, kListMargin, title);
    if (printed)
        MsgBox(QStringLiteral("Document sent to the printer."), MsgStyle::OkOnly, QStringLiteral("Document Print"));
}

bool clsSystemUI::ListViewPrint(QTreeView* lv, int left, int top, int right, int bottom, const QString& title) const
{
    // Each call opens its own surface, which the unique_ptr releases when the call returns.
    const std::unique_ptr<PrintSurface> surface = PrintSurfaces::open();
    return ListViewPrint(*surface, lv, left, top, right, bottom, title);
}

bool clsSystemUI::ListViewPrint(PrintSurface& surface, QTreeView* lv, int left, int top, int right, int bottom,
                                const QString& title) const
{
    WaitCursor busy;
    // Saved so that finish can restore the font that was changed for printing.
    const QFont saved = surface.font();
    surface.beginJob(title, false);
    if (!surface.error().isError()) {
        surface.setFont(PrintLayout::printFont(lv->font()));
        printListPages(surface, lv, left, top, right, bottom, title);
    }
    return PrintLayout::finish(surface, saved, QStringLiteral("ListViewPrint"), busy);
}

void clsSystemUI::GridPrint(QTableView* grid, const QString& title, const QString& titleValueName, bool rowMarks,
                            int orientation) const
{
    // The options, the printer choice and their message boxes serve events,
    // and the grid's window may be closed meanwhile: then nothing more is
    // printed and the grid is left alone.
    const QPointer<QTableView> alive(grid);
    // Read before the dialog opens. With no current row it is -1, which forces the entire view and
    // disables both choices.
    const int currentRow = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    frmRptOption dialog(WindowRegistry::current().mainForm());
    dialog.txtTitle->setText(title);
    dialog.RestoreRptTitle(titleValueName);
    if (currentRow < 0) {
        dialog.optEntireView->setChecked(true);
        dialog.optEntireView->setEnabled(false);
        dialog.optSelectedRow->setEnabled(false);
    }
    if (orientation != 0)
        dialog.SetPageOrientation(orientation);
    // A cancelled dialog returns before the grid is touched.
    if (!Prompts().execDialog(&dialog) || !dialog.m_bOK)
        return;
    YieldPacer::serveEvents();
    if (!alive)
        return;
    GridPrintJob job;
    job.documentName = dialog.txtTitle->text();
    if (dialog.m_nPrintDateTime == 1)
        job.documentName += QStringLiteral(" - ") + Sys().CurrDateTimeShort();
    job.landscape = dialog.m_nPageOrientation == 2;
    // Saved before any hiding, so that the states can be given back afterwards.
    const QList<bool> hidden = hiddenRows(grid);
    if (dialog.m_nSingleRowOnly != 0)
        hideForSingleRow(grid, rowMarks, currentRow);
    printGrid(grid, job);
    if (alive && dialog.m_nSingleRowOnly != 0) {
        // States are restored only up to the smaller of the saved and current row counts, so rows
        // added meanwhile keep their own state.
        for (int r = 0; r < hidden.size() && r < grid->model()->rowCount(); ++r)
            grid->setRowHidden(r, hidden.at(r));
    }
}
