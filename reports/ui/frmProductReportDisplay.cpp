#include "reports/ui/frmProductReportDisplay.h"

#include "common/Clock.h"
#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/EnterInList.h"
#include "common/ui/FitColumns.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "forms/MainWindow.h"
#include "forms/clsCustomLabels.h"
#include "reports/ui/ReportGridCommands.h"
#include "reports/ui/ReportGridModel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

frmProductReportDisplay::frmProductReportDisplay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProductReportDisplay"));
    setWindowTitle(QStringLiteral("Product/Service Report"));
    resize(900, 500); // room for a report's many columns; the user may maximize
    HelpContext::set(this, kHelpContext);

    m_model = new ReportGridModel(m_run.grid(), this);
    grd = ReportGridCommands::newGrid(this, m_model, QStringLiteral("Product/Service Report"));

    ReportGridCommands::layOut(this, *this);
    m_work.waitWith({cmdFind, cmdZoomIn, cmdRefresh, cmdSaveAs, cmdPrint});

    connect(cmdFind, &QPushButton::clicked, this, &frmProductReportDisplay::cmdFind_Click);
    connect(cmdZoomIn, &QPushButton::clicked, this, &frmProductReportDisplay::cmdZoomIn_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmProductReportDisplay::LoadData);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmProductReportDisplay::cmdSaveAs_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmProductReportDisplay::cmdPrint_Click);
    connect(CancelButton, &QPushButton::clicked, this, [this] { WindowRegistry::current().closeForm(this); });
    connect(grd->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmProductReportDisplay::SortByColumn);
    onDoubleClickInList(grd, [this](const QModelIndex& index) {
        if (!m_work.busy())
            zoomInto(index.row());
    });
}

frmProductReportDisplay::~frmProductReportDisplay()
{
    // The grid goes before the rows its model reads: a window still shown
    // hides its children after its own members are gone.
    delete grd;
    delete m_model;
}

void frmProductReportDisplay::closeEvent(QCloseEvent* event)
{
    // During a run it lets go of the tables first; the window closes after it.
    if (!m_work.holdClose(event))
        QWidget::closeEvent(event);
}

// Esc anywhere in the window that no control takes for itself is Close.
void frmProductReportDisplay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmProductReportDisplay::Init(qint32 PSID, qint32 Active, const QString& Custom1, const QString& Custom2)
{
    m_title = QStringLiteral("[Product/Service Report] @ ") + Sys().CurrTimeAMPM();
    lblCount->clear();
    m_filters = PSReportFilters{PSID, Active, Custom1, Custom2};
    LoadData();
    SetUI();
}

void frmProductReportDisplay::SetTagVariant() { setObjectTag(this, Sys().CurrTimeAMPM()); }

void frmProductReportDisplay::SetWindowCaption() { setWindowTitle(m_title); }

void frmProductReportDisplay::FocusOnGrid() { SysUI().CtlSetFocus(grd); }

void frmProductReportDisplay::LoadData()
{
    if (m_work.busy())
        return;
    WaitCursor busy;
    SetTagVariant();
    SetWindowCaption();
    busy.done();
    DisplayReportData();
}

void frmProductReportDisplay::DisplayReportData()
{
    QStringList labels;
    for (const QString& field : PSReportRun::labelledFields())
        labels.append(CustomLabels().GetPSLabelName(field, false));
    m_work.begin();
    WaitCursor busy;
    m_run.InitGrid(labels);
    m_model->reload();
    YieldPacer yield(m_work.closeAsked());
    yield.report(-1);
    (void)m_run.DisplayRowData(m_filters, Clock::today(), yield);
    yield.report(-1);
    m_run.SortAndNumber(&yield);
    // The view still holds no rows: the sorted rows reach it after a turn
    // of the event loop, so that the sort and their layout are two waits.
    yield.report(-1);
    m_model->reload();
    busy.done();
    if (m_work.end())
        return;
    // Sized first, so that the first cell is scrolled into view at its
    // final width; to the rows in view, as a hundred thousand rows would
    // keep the window waiting.
    fitColumnsToRowsInView(grd);
    if (m_run.grid().rowCount() >= 1) {
        ReportGridCommands::selectCell(grd, 0, 1);
        grd->scrollTo(grd->model()->index(0, 0)); // the row numbers in view too
    }
    FocusOnGrid();
}

void frmProductReportDisplay::SortByColumn(int column)
{
    ReportGrid& grid = m_run.grid();
    if (m_work.busy() || grid.rowCount() < 1 || column < 0 || column >= grid.columnCount())
        return;
    // As during a run; the sort itself, once begun, finishes.
    m_work.begin();
    WaitCursor busy;
    YieldPacer yield(m_work.closeAsked());
    yield.report(-1);
    grid.sortBy(column, &yield);
    // The sorted rows reach the view after a turn of the event loop, so
    // that the sort and their layout are two waits.
    yield.report(-1);
    m_model->reload();
    busy.done();
    if (m_work.end())
        return;
    ReportGridCommands::selectCell(grd, 0, column);
}

void frmProductReportDisplay::cmdFind_Click() { m_work.showFind(); }

void frmProductReportDisplay::Find(const QString& text, bool wholePhrase, bool matchCase, bool&)
{
    if (!m_work.busy())
        ReportGridCommands::find(grd, text, wholePhrase, matchCase);
}

void frmProductReportDisplay::cmdPrint_Click() { ReportGridCommands::print(grd, m_title, true); }

void frmProductReportDisplay::cmdSaveAs_Click()
{
    // The window may be closed while the file dialog is open.
    const QPointer<frmProductReportDisplay> alive(this);
    SysUI().SaveGrid(grd);
    if (alive)
        FocusOnGrid();
}

void frmProductReportDisplay::cmdZoomIn_Click()
{
    const QModelIndex current = grd->currentIndex();
    if (!current.isValid()) {
        MsgBox(QStringLiteral("Please select a row first!"), MsgStyle::Exclamation);
        return;
    }
    zoomInto(current.row());
}

void frmProductReportDisplay::zoomInto(int row)
{
    const ReportGrid& grid = m_run.grid();
    if (row < 0 || row >= grid.rowCount())
        return;
    const qint32 psId = grid.rowData(row);
    const qint32 custId = grid.text(row, 2).toInt();
    auto* main = mainWindow();
    if (psId > 0 && main)
        main->ShowPS(psId, custId, false);
}
