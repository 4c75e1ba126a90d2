/*
 * Builds and serves the grid side of the report output windows. newGrid makes the read-only view,
 * and layOut puts the button bar and the tab order around it. The find, print and select helpers
 * then act on that view. The find dialog is one shared instance: showFind hands it to a window,
 * and hideFind touches it only while that window still owns it.
 */
#include "reports/ui/ReportGridCommands.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/GridPrinter.h"
#include "common/ui/PrintLayout.h"
#include "common/ui/PrintSurface.h"
#include "common/ui/ReadOnlyGrid.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmFind.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Used both as the print job's margin and for the header area, so the title lines up with the
// printed grid.
constexpr int kMargin = 720; // twips, each side of the printed page

// The grid row (1..n) of the view's current cell; 0 when none.
int currentGridRow(const QTableView* grid)
{
    const QModelIndex current = grid->currentIndex();
    // Adds one so that 0 can mean no current cell; for example, model row 4 gives 5.
    return current.isValid() ? current.row() + 1 : 0;
}

} // namespace

namespace ReportGridCommands {

QTableView* newGrid(QWidget* window, QAbstractItemModel* model, const QString& accessibleName)
{
    auto* grid = new QTableView(window);
    grid->setObjectName(QStringLiteral("grd"));
    grid->setAccessibleName(accessibleName);
    grid->setModel(model);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    makeReadOnlyGrid(grid);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

void layOut(QWidget* window, ReportControls& controls, std::initializer_list<Command> afterZoomIn)
{
    auto* bar = new QHBoxLayout;
    QList<QWidget*> chain{controls.grd};
    // The new button is written through the Command's reference, so it lands in the matching
    // ReportControls member; the order of the add calls is both the bar's order and the tab order
    // after the grid.
    auto add = [&](const Command& command) {
        command.button = new QPushButton(QLatin1String(command.caption), window);
        command.button->setObjectName(QLatin1String(command.name));
        command.button->setAutoDefault(false);
        bar->addWidget(command.button);
        chain.append(command.button);
    };
    add({controls.cmdFind, "cmdFind", "&Find"});
    add({controls.cmdZoomIn, "cmdZoomIn", "&Zoom In"});
    // Commands of a particular window sit between Zoom In and Refresh.
    for (const Command& command : afterZoomIn)
        add(command);
    add({controls.cmdRefresh, "cmdRefresh", "R&efresh"});
    add({controls.cmdSaveAs, "cmdSaveAs", "&Save As"});
    add({controls.cmdPrint, "cmdPrint", "Print"});
    add({controls.CancelButton, "CancelButton", "Close"});
    controls.cmdZoomIn->setToolTip(QStringLiteral("Open selected record"));
    controls.lblCount = new QLabel(window);
    controls.lblCount->setObjectName(QStringLiteral("lblCount"));
    bar->addStretch();
    bar->addWidget(controls.lblCount);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controls.grd, 1);
    layout->addLayout(bar);
    // Runs once every button exists, so the chain covers the grid and the whole bar.
    setTabChain(chain);
}

void selectCell(QTableView* grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
}

void showFind(QWidget* window)
{
    frmFind& dialog = frmFind::instance();
    dialog.setTitle(QStringLiteral("Find in ") + window->windowTitle());
    dialog.setOwner(window);
    dialog.show();
    dialog.raise();
    SysUI().CtlSetFocus(dialog.textFind);
}

void hideFind(QWidget* window, bool release)
{
    frmFind& dialog = frmFind::instance();
    // Another window may have taken the dialog since; hiding it then would take it away from that
    // window.
    if (dialog.owner() != window)
        return;
    dialog.hide();
    if (release)
        dialog.setOwner(nullptr);
}

void find(QTableView* grid, const QString& text, bool wholeCell, bool matchCase)
{
    // Taken before the first search moves the current cell, e.g. model row 4 gives startRow 5.
    const int startRow = currentGridRow(grid);
    // The question serves events: the grid's window may be closed meanwhile.
    const QPointer<QTableView> alive(grid);
    const QPersistentModelIndex start = grid->currentIndex();
    if (SysUI().GridFind(grid, text, wholeCell, matchCase, false))
        return;
    const QString none = QStringLiteral("No occurences of '") + text + QStringLiteral("' found!");
    // A start at the heading row or data row 1 has already covered the whole grid, so there is
    // nothing to offer.
    if (startRow <= 1) {
        MsgBox(none, MsgStyle::Exclamation);
        return;
    }
    // The liveness check comes after the answer, because the message box runs events while it
    // waits.
    if (MsgBox(QStringLiteral("No more occurences of '") + text
                   + QStringLiteral("' found! Would you like to search from the top of this view?"),
               MsgStyle::YesNoCancel | MsgStyle::Question)
            != MsgAnswer::Yes
        || !alive)
        return;
    // From the heading row down, so that data row 1 is searched as well.
    grid->setCurrentIndex(QModelIndex());
    // A wrapped search that lands back on the start row has found nothing new.
    if (SysUI().GridFind(grid, text, wholeCell, matchCase, false) && currentGridRow(grid) != startRow)
        return;
    // The persistent index has followed any model change during the question, so the user's
    // original cell comes back.
    grid->setCurrentIndex(start);
    MsgBox(none, MsgStyle::Exclamation);
}

void print(QTableView* grid, const QString& title, bool landscape)
{
    GridPrintJob job;
    job.documentName = Sys().CurrDateTimeShort();
    job.landscape = landscape;
    job.margin = kMargin;
    // Returns the y below the title: one and a half text heights, e.g. a 200-twip line moves y
    // down by 300.
    job.pageHeader = [title](PrintSurface& surface, int, int y) {
        const PrintLayout::Area area = PrintLayout::area(surface, kMargin, kMargin, kMargin, kMargin);
        surface.drawText(area.left, y, title);
        return y + surface.textHeight(title) * 3 / 2;
    };
    printGrid(grid, job);
}

} // namespace ReportGridCommands
