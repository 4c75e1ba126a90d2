#include "reports/ui/frmReportDisplay.h"

#include "common/Product.h"
#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/EnterInList.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/HeldTable.h"
#include "data/clsDB.h"
#include "forms/MainWindow.h"
#include "reports/MailMerge.h"
#include "reports/ui/ReportGridCommands.h"
#include "reports/ui/ReportGridModel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace {

// The rows of a run that reach the view at once: a view keeps an item per
// row it knows, and the memory of those new to it costs most, touched for
// the first time (2 MB a batch).
constexpr int kRowsShownAtOnce = 256 * 1024;

// The wait dialog as the progress of work in the report core; with `stop`,
// the work also ends once that is set.
class WaitProgress final : public Progress {
public:
    explicit WaitProgress(const WaitDialog& dialog, const bool* stop = nullptr) : m_dialog(dialog), m_stop(stop) {}
    bool report(int) override { return m_dialog.goOn() && !(m_stop && *m_stop); }
    void setMessage(const QString&) override {}

private:
    const WaitDialog& m_dialog;
    const bool* m_stop;
};

} // namespace

frmReportDisplay::frmReportDisplay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportDisplay"));
    setWindowTitle(QStringLiteral("Report Display"));
    resize(900, 500); // room for a report's many columns; the user may maximize
    // Never "REPORTS": the report list must not find an output window.
    setObjectTag(this, QStringLiteral("REPORTDISPLAY"));
    HelpContext::set(this, kHelpContext);

    m_model = std::make_unique<ReportGridModel>(m_run.grid());
    grd = ReportGridCommands::newGrid(this, m_model.get(), QStringLiteral("Report"));
    // Columns are fitted to the rows that a window on this screen can show
    // (the first ones, where the grid opens), not to a sample of every row:
    // with many rows that would keep the program from the user.
    const int rowHeight = qMax(1, grd->verticalHeader()->defaultSectionSize());
    const int screenHeight = screen() ? screen()->availableGeometry().height() : 1080;
    grd->horizontalHeader()->setResizeContentsPrecision(qMax(1, screenHeight / rowHeight));

    ReportGridCommands::layOut(this, *this,
                               {{cmdEmail, "cmdEmail", "E&mail"}, {cmdMailMerge, "cmdMailMerge", "Mail Merge"}});
    cmdEmail->setToolTip(QStringLiteral("Send email to displayed customers"));
    cmdMailMerge->setToolTip(QStringLiteral("Create mail merge data"));

    connect(cmdFind, &QPushButton::clicked, this, &frmReportDisplay::cmdFind_Click);
    connect(cmdZoomIn, &QPushButton::clicked, this, &frmReportDisplay::cmdZoomIn_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmReportDisplay::cmdEmail_Click);
    connect(cmdMailMerge, &QPushButton::clicked, this, &frmReportDisplay::cmdMailMerge_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        LoadData();
        SetUI();
    });
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmReportDisplay::cmdSaveAs_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmReportDisplay::cmdPrint_Click);
    connect(CancelButton, &QPushButton::clicked, this, [this] { WindowRegistry::current().closeForm(this); });
    connect(grd->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmReportDisplay::SortByColumn);
    onDoubleClickInList(grd, [this](const QModelIndex& index) { zoomInto(index.row()); });
    SetUI();
}

frmReportDisplay::~frmReportDisplay() = default;

void frmReportDisplay::closeEvent(QCloseEvent* event)
{
    if (!m_work.holdClose(event))
        QWidget::closeEvent(event);
}

void frmReportDisplay::Init(qint32 RptID)
{
    m_rptId = RptID;
    lblCount->clear();
    LoadData();
    SetUI();
}

void frmReportDisplay::SetTagVariant()
{
    setObjectTag(this, QStringLiteral("REPORTDISPLAY") + QString::number(m_rptId));
}

void frmReportDisplay::LoadData()
{
    if (m_work.busy())
        return;
    WaitCursor busy;
    SetTagVariant();
    const bool read = m_run.LoadData(m_rptId);
    SetWindowCaption();
    busy.done();
    if (read)
        DisplayReportData();
}

void frmReportDisplay::SetWindowCaption()
{
    QString title = m_run.title();
    if (!title.trimmed().isEmpty() && title.size() >= 31)
        title = title.left(30) + QStringLiteral("...");
    const QString kind = m_run.reportType() == QLatin1String("C") ? QStringLiteral("Customers Report: ")
                                                                  : QStringLiteral("Issues Report: ");
    setWindowTitle(kind + title + QStringLiteral(" @") + Sys().CurrTimeAMPM());
}

void frmReportDisplay::SetUI()
{
    const bool customers = m_run.reportType() == QLatin1String("C");
    cmdEmail->setVisible(customers);
    cmdMailMerge->setVisible(customers);
}

void frmReportDisplay::FocusOnGrid() { SysUI().CtlSetFocus(grd); }

void frmReportDisplay::DisplayReportData()
{
    bool walked = false;
    // A second run or a sort started from the events the run serves would
    // change the grid under it.
    m_work.begin();
    {
        WaitDialog wait(QStringLiteral("Preparing Report"), QStringLiteral("Please wait..."), false, true);
        // A close asked for meanwhile ends the walk, as Cancel does.
        WaitProgress relay(wait, m_work.closeAsked());
        m_model->reload();
        walked = m_run.DisplayReportData(relay);
        // The rows reach the view a batch at a time, each in a turn of the
        // event loop of its own; a step once begun finishes.
        m_model->reload(kRowsShownAtOnce);
        while (m_model->showMore(kRowsShownAtOnce))
            relay.report(-1);
    }
    if (m_work.end())
        return;
    const ReportGrid& grid = m_run.grid();
    if (walked || m_run.visitedCount() > 0)
        lblCount->setText(QString::number(grid.rowCount()) + QStringLiteral(" rows"));
    // Sized first, so that the first cell is scrolled into view at its
    // final width.
    if (grid.columnCount() > 1)
        grd->resizeColumnsToContents();
    if (grid.rowCount() >= 1 && grid.columnCount() >= 1) {
        ReportGridCommands::selectCell(grd, 0, grid.firstDataColumn());
        grd->scrollTo(grd->model()->index(0, 0)); // the row numbers in view too
    }
    FocusOnGrid();
}

int frmReportDisplay::currentGridRow() const
{
    const QModelIndex current = grd->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void frmReportDisplay::SortByColumn(int column)
{
    ReportGrid& grid = m_run.grid();
    if (m_work.busy() || grid.rowCount() < 1 || column < 0 || column >= grid.columnCount())
        return;
    if (m_run.definition().GroupByFirstCol) {
        // Said once the heading is done with its click: the box's event
        // loop may close this window, and the heading would go on with
        // itself after it.
        whenEventIsDone(this, [] {
            MsgBoxRequest request;
            request.text = QStringLiteral("This report cannot be re-sorted because the report definition "
                                          "'Suppresses repeating values' in the first column of the report!");
            request.title = Product::name();
            request.style = MsgStyle::Information;
            request.helpFile = Sys().HelpFilename();
            request.helpContext = 1400;
            Prompts().messageBox(request);
        });
        return;
    }
    // As during a run: a second sort or a run started from the events the
    // sort serves would change the grid under it.
    m_work.begin();
    {
        const WaitCursor busy;
        YieldPacer serve;
        serve.report(-1);
        grid.sortBy(column, &serve);
        // The sorted rows reach the view after a turn of the event loop, so
        // that the sort and their layout are two waits.
        serve.report(-1);
        m_model->reload();
    }
    if (m_work.end())
        return;
    ReportGridCommands::selectCell(grd, 0, column);
}

// --- Print and save -------------------------------------------------------

void frmReportDisplay::cmdPrint_Click() { ReportGridCommands::print(grd, m_run.title(), m_run.definition().Landscape); }

void frmReportDisplay::cmdSaveAs_Click()
{
    // The window may be closed while the file dialog is open.
    const QPointer<frmReportDisplay> alive(this);
    SysUI().SaveGrid(grd);
    if (alive)
        FocusOnGrid();
}

// --- Mail merge -------------------------------------------------------------

// The message, the question and the file dialog run event loops of their
// own, in which the window may be closed: then nothing is written.
void frmReportDisplay::cmdMailMerge_Click()
{
    if (!DB().Perm_ReportsMailEmail())
        return;
    const QPointer<frmReportDisplay> alive(this);
    Sys().ShowMsg(
        Product::name()
            + QStringLiteral(
                " allows you to create a data file in DBF/MS FoxPro-compatible format for the customers displayed "
                "on this report. The data file created can be used with a mail merge capable program such as "
                "Microsoft Word to create customized letters, labels and envelopes. Please consult the "
                "documentation for your mail merge capable program (such as Microsoft Word) on how to create mail "
                "merged documents from a DBF/MS FoxPro-compatible data file. Please note the FILE TYPE created is "
                "'MS FoxPro File'. DATA SOURCE is 'FoxPro Files - Word via ODBC(*.dbf)'."),
        MsgIcon::Information, MsgHelp::None);
    if (!alive)
        return;
    if (MsgBox(QStringLiteral("Would you like to create the mail merge data file now?"),
               MsgStyle::YesNoCancel | MsgStyle::Question)
            != MsgAnswer::Yes
        || !alive)
        return;
    QString fileName;
    if (!Sys().GetFilename(fileName, QStringLiteral("MS FoxPro Files (*.dbf)|*.dbf"), FileDlgFlag::SaveAs,
                           QStringLiteral("Create Mail Merge Data File"), true, QStringLiteral("dbf"))
        || !alive)
        return;
    if (CreateMailMergeData(fileName)) {
        MsgBox(fileName + QStringLiteral(" has been created!"), MsgStyle::Information);
    }
}

bool frmReportDisplay::CreateMailMergeData(const QString& fileName)
{
    const QPointer<frmReportDisplay> alive(this);
    if (MailMerge::refuses(fileName) || !alive)
        return false;
    // The write serves events: as during a run, the grid stays as it is and
    // a close waits for the write, which stops at once as Cancel stops it.
    m_work.begin();
    bool written = false;
    {
        WaitDialog wait(QStringLiteral("Mail Merge Data"),
                        QStringLiteral("Creating Mail Merge Data file. Please wait..."), false, true);
        WaitProgress progress(wait, m_work.closeAsked());
        written = MailMerge::write(m_run.grid(), fileName, progress) && !wait.cancelled();
    }
    if (m_work.end())
        return false;
    return written;
}

// --- E-mail ------------------------------------------------------------------

void frmReportDisplay::cmdEmail_Click()
{
    if (!DB().Perm_ReportsMailEmail())
        return;
    const HeldTable customers(DB().CustomerTable());
    if (!customers)
        return;
    const ReportGrid& grid = m_run.grid();
    QString list;
    int missing = 0;
    bool cancelled = false;
    // The walk serves events: as during a run, the grid stays as it is and a
    // close waits for the walk, which stops at once as Cancel stops it.
    m_work.begin();
    {
        WaitDialog wait(QStringLiteral("Customer Email"), QStringLiteral("Retrieving email addresses. Please wait..."),
                        false, true);
        WaitProgress progress(wait, m_work.closeAsked());
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString address = DB().GetCustomerEmail(grid.rowData(row), customers.get()).trimmed();
            if (!address.isEmpty() && Sys().EmailAddressIsValid(address))
                list += address + QStringLiteral(", ");
            else
                ++missing;
            if ((row + 1) % 100 == 0 && !progress.report(-1))
                break;
        }
        wait.goOn();
        cancelled = wait.cancelled();
    }
    if (m_work.end() || cancelled)
        return;
    list = list.trimmed();
    if (list.endsWith(QLatin1Char(',')))
        list.chop(1);
    if (missing > 0) {
        const QString counted = QStringLiteral("Email addresses for ") + QString::number(missing)
            + QStringLiteral(" out of ") + QString::number(grid.rowCount())
            + QStringLiteral(" customers either do not exist or are invalid.");
        if (missing >= grid.rowCount()) {
            MsgBox(counted, MsgStyle::Exclamation);
            return;
        }
        // The window may be closed while the question is open: no mail then.
        const QPointer<frmReportDisplay> alive(this);
        if (MsgBox(counted + QStringLiteral(" Do you wish to continue?"), MsgStyle::YesNoCancel | MsgStyle::Question)
                != MsgAnswer::Yes
            || !alive)
            return;
    }
    if (list.isEmpty())
        return;
    // When no mail program takes the message, the user can copy the addresses.
    const auto showList = [list] {
        Sys().ShowMsg(QStringLiteral("Here's a list of email addresses for the displayed customers:")
                          + QStringLiteral("\r\n\r\n") + list,
                      MsgIcon::Information, MsgHelp::None);
    };
    if (MainWindow* main = mainWindow())
        main->SendMail(list, QStringLiteral("<<Verify Email Address and Enter Subject>>"), QString(), showList);
    else
        showList();
}

// --- Find and zoom ------------------------------------------------------------

void frmReportDisplay::cmdFind_Click() { m_work.showFind(); }

void frmReportDisplay::Find(const QString& text, bool wholePhrase, bool matchCase, bool&)
{
    ReportGridCommands::find(grd, text, wholePhrase, matchCase);
}

void frmReportDisplay::cmdZoomIn_Click()
{
    if (currentGridRow() < 1) {
        MsgBox(QStringLiteral("Please select a row first!"), MsgStyle::Exclamation);
        return;
    }
    zoomInto(currentGridRow() - 1);
}

void frmReportDisplay::zoomInto(int modelRow)
{
    if (modelRow < 0 || modelRow >= m_run.grid().rowCount())
        return;
    const qint32 rowid = m_run.grid().rowData(modelRow);
    if (rowid < 1)
        return;
    MainWindow* main = mainWindow();
    if (!main)
        return;
    if (m_run.reportType() == QLatin1String("C"))
        main->ShowCustomer(rowid, false);
    else if (m_run.reportType() == QLatin1String("I"))
        main->ShowIssue(rowid, -1, false, -1);
    else
        MsgBox(QStringLiteral("Invalid report type!"), MsgStyle::Critical);
}
