/*
 * Shows every stored report definition in a list, one row per report (title, type, last modifier,
 * last change) keyed "N" plus the row id, with buttons that start new customer or issue
 * definitions, open the product/services filter and report, and view, edit, copy or refresh. fill
 * is the one reader: it rebuilds the list from the report table, then restores a selection, the
 * count and the button states. Many steps show boxes or dialogs that run their own event loops, in
 * which the window may be closed and deleted, so a QPointer guard is checked after each of them.
 * Return or Enter in the list and a double-click both view the selected report, and a resize of
 * the list's viewport refits its columns.
 */
#include "reports/ui/frmReportList.h"

#include "common/PromptService.h"
#include "common/RunError.h"
#include "common/clsSystem.h"
#include "common/ui/EnterInList.h"
#include "common/ui/HelpContext.h"
#include "common/ui/TabChain.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "data/HeldTable.h"
#include "data/TableWalk.h"
#include "data/clsDB.h"
#include "forms/MainWindow.h"
#include "forms/ModalWindows.h"
#include "reports/ui/frmPSFilterDlg.h"
#include "reports/ui/frmProductReportDisplay.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Maps the one-letter type stored with a report to the Type column's text; any value other than
// "C" or "I" shows as "Unknown".
QString typeText(const QString& type)
{
    if (type == QLatin1String("C"))
        return QStringLiteral("Customers");
    if (type == QLatin1String("I"))
        return QStringLiteral("Issues");
    return QStringLiteral("Unknown");
}

} // namespace

frmReportList::frmReportList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportList"));
    setWindowTitle(QStringLiteral("Reports"));
    HelpContext::set(this, kHelpContext);

    Label1 = new QLabel(QStringLiteral("New:"), this);
    Label2 = new QLabel(QStringLiteral("Report"), this);
    cmdNewCustomerRpt = new QPushButton(QStringLiteral("&Customers"), this);
    cmdNewIssueReport = new QPushButton(QStringLiteral("&Issues"), this);
    cmdNewProductReport = new QPushButton(QStringLiteral("&Product/Services"), this);
    cmdView = new QPushButton(QStringLiteral("&View"), this);
    cmdProperties = new QPushButton(QStringLiteral("&Edit"), this);
    cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
    cmdRefresh = new QPushButton(QStringLiteral("R&efresh"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Each button gets its object name and is kept from becoming an auto-default button.
    const std::pair<QPushButton*, const char*> buttons[] = {
        {cmdNewCustomerRpt, "cmdNewCustomerRpt"},
        {cmdNewIssueReport, "cmdNewIssueReport"},
        {cmdNewProductReport, "cmdNewProductReport"},
        {cmdView, "cmdView"},
        {cmdProperties, "cmdProperties"},
        {cmdCopy, "cmdCopy"},
        {cmdRefresh, "cmdRefresh"},
        {CancelButton, "CancelButton"},
    };
    for (const auto& [button, name] : buttons) {
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
    }
    cmdNewCustomerRpt->setToolTip(QStringLiteral("Create new report definition"));
    cmdNewIssueReport->setToolTip(QStringLiteral("Create new report definition"));
    cmdNewProductReport->setToolTip(QStringLiteral("View Product/Services Report"));
    cmdView->setToolTip(QStringLiteral("View report"));
    cmdProperties->setToolTip(QStringLiteral("Edit report definition"));
    cmdCopy->setToolTip(QStringLiteral("Make a copy of report definition"));

    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setAccessibleName(QStringLiteral("Reports"));
    lv->setRootIsDecorated(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setColumnCount(4);
    lv->setHeaderLabels({QStringLiteral("Report Title"), QStringLiteral("Type"), QStringLiteral("Last Modified By"),
                         QStringLiteral("Last Modified On")});
    lv->header()->setSectionsClickable(true);
    lv->header()->setStretchLastSection(false);
    // Both filters feed eventFilter: key presses come to the list itself, resizes to its viewport.
    lv->installEventFilter(this);
    lv->viewport()->installEventFilter(this);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));

    connect(cmdNewCustomerRpt, &QPushButton::clicked, this, &frmReportList::cmdNewCustomerRpt_Click);
    connect(cmdNewIssueReport, &QPushButton::clicked, this, &frmReportList::cmdNewIssueReport_Click);
    connect(cmdNewProductReport, &QPushButton::clicked, this, &frmReportList::cmdNewProductReport_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmReportList::cmdView_Click);
    connect(cmdProperties, &QPushButton::clicked, this, &frmReportList::cmdProperties_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmReportList::cmdCopy_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmReportList::cmdRefresh_Click);
    connect(CancelButton, &QPushButton::clicked, this, [this] { WindowRegistry::current().closeForm(this); });
    connect(lv, &QTreeWidget::itemSelectionChanged, this, &frmReportList::SetUI);
    // A double-click views the report, as Return and Enter do.
    onDoubleClickInList(lv, [this] { cmdView_Click(); });
    connect(lv->header(), &QHeaderView::sectionClicked, this, [this](int column) { SysUI().LVSort(lv, column); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(Label1);
    for (QPushButton* button : {cmdNewCustomerRpt, cmdNewIssueReport, cmdNewProductReport})
        bar->addWidget(button);
    bar->addWidget(Label2);
    for (QPushButton* button : {cmdView, cmdProperties, cmdCopy, cmdRefresh, CancelButton})
        bar->addWidget(button);
    bar->addStretch();
    bar->addWidget(lblCount);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lv, 1);
    layout->addLayout(bar);
    setTabChain({cmdNewCustomerRpt, cmdNewIssueReport, cmdNewProductReport, cmdView, cmdProperties, cmdCopy, cmdRefresh,
                 CancelButton, lv});
    SetUI();
}

// The list has the focus when the window opens, so that Return opens the
// selected report rather than pressing a button.
void frmReportList::Init()
{
    LoadData(-1);
    lv->setFocus();
}

// The result of fill is dropped here: Init has nothing to skip when the read fails.
void frmReportList::LoadData(qint32 RptID) { (void)fill(RptID); }

// True only when the list was rebuilt; when the table cannot be opened or a row fails to read, it
// returns whether the window still exists, and false when it was deleted during the read.
bool frmReportList::fill(qint32 RptID)
{
    // Each read that fails says so in a box, behind which the window may be
    // closed and deleted.
    const QPointer<frmReportList> alive(this);
    Prompts().setWaitCursor(true);
    // Kept before the clear, so that a refresh ends with the same report selected.
    const QString remembered = SysUI().LvGetSelectedItemKey(lv);
    HeldTable table(DB().ReportTable());
    if (!table) {
        Prompts().setWaitCursor(false);
        return alive;
    }
    constexpr const char* kFields[] = {"title", "type", "lastmodby", "lastmoddt", "lastmodtm"};
    // Every row shows the report image of the main window.
    const QIcon icon = listImage(4);
    lv->setUpdatesEnabled(false);
    lv->clear();
    // The callback gets t in the order of kFields, so t[0] is the title and t[4] the time; the
    // item key is "N" plus the row id, e.g. "N17", which selectedId turns back into 17.
    const RunError error = eachTextRow(table.get(), "title", kFields, [&](qint32 rowId, const QStringList& t) {
        if (!alive)
            return;
        const QString when = Sys().DBDateToDislayDate(t[3], QStringLiteral("Short Date")) + QStringLiteral(" @ ")
            + Sys().DBTimeToDislayTime(t[4]);
        const QString user = DB().GetUsername(t[2].toInt());
        // The user lookup may show a box too, so the guard is checked again before the list is
        // touched.
        if (!alive)
            return;
        QTreeWidgetItem* item = SysUI().lvAddItem(lv, QStringLiteral("N%1").arg(rowId),
                                                  {t[0], typeText(t[1]), user, when});
        item->setIcon(0, icon);
    });
    table.close();
    if (!alive) {
        Prompts().setWaitCursor(false);
        return false;
    }
    lv->setUpdatesEnabled(true);
    if (error.isError()) {
        Prompts().setWaitCursor(false);
        Sys().ShowError(QStringLiteral("frmReportList_LoadData"), error);
        return alive;
    }
    setWindowTitle(QStringLiteral("All Reports @") + Sys().CurrTimeAMPM());
    // The first item, then the earlier selection, then RptID when it is positive are selected in
    // that order; Init and Refresh pass -1, which skips the last step.
    SysUI().LvSelectFirstItem(lv);
    SysUI().LvSelectItem(lv, remembered);
    if (RptID > 0)
        SysUI().LvSelectItem(lv, QStringLiteral("N%1").arg(RptID));
    DisplayResultCnt();
    SetUI();
    Prompts().setWaitCursor(false);
    return true;
}

void frmReportList::DisplayResultCnt()
{
    lblCount->setText(QString::number(lv->topLevelItemCount()) + QStringLiteral(" Report(s)"));
}

void frmReportList::SetUI()
{
    // View, Edit and Copy act on the selected report, so they follow the selection.
    const bool selected = SysUI().LvIsItemSelected(lv);
    cmdProperties->setEnabled(selected);
    cmdCopy->setEnabled(selected);
    cmdView->setEnabled(selected);
}

// The "N" prefix is cut off: "N17" gives 17, and no selection gives an empty key and so 0, which
// callers refuse.
qint32 frmReportList::selectedId() const { return SysUI().LvGetSelectedItemKey(lv).mid(1).toInt(); }

void frmReportList::FocusOnLv()
{
    // Focus is only given to a list that is shown.
    if (lv->isVisible())
        lv->setFocus();
}

void frmReportList::cmdNewCustomerRpt_Click()
{
    if (!DB().Perm_Reports())
        return;
    // An id of -1 with the type "C" asks the main window for a new customer report definition.
    if (MainWindow* main = mainWindow())
        main->ShowReportDef(-1, QStringLiteral("C"), true);
}

void frmReportList::cmdNewIssueReport_Click()
{
    if (!DB().Perm_Reports())
        return;
    if (MainWindow* main = mainWindow())
        main->ShowReportDef(-1, QStringLiteral("I"), true);
}

// No permission is asked: the report only reads.
void frmReportList::cmdNewProductReport_Click()
{
    // main may be null; owner tracks the main window's widget and turns null once it is destroyed.
    MainWindow* main = mainWindow();
    // The main window, while it lasts.
    const QPointer<QWidget> owner = main ? main->hWnd() : nullptr;
    // The dialog reads its list first, and a read that fails says so in a
    // box; behind that box or the dialog the list may be closed: then no
    // dialog shows and no report opens.
    const QPointer<frmReportList> alive(this);
    PSReportFilters chosen;
    {
        // The dialog is owned by the main window while it lasts, else by this list.
        frmPSFilterDlg dialog(owner ? owner.data() : this);
        if (!alive)
            return;
        ModalWindows::exec(dialog);
        if (!dialog.Accepted || !alive)
            return;
        // The filters are copied out before the dialog is destroyed at the end of this scope.
        chosen = PSReportFilters{dialog.PSID, dialog.Active, dialog.Custom1, dialog.Custom2};
    }
    // The report has no parent until it becomes an MDI child; when the main window or the database
    // is gone after its run, it is deleted instead.
    auto* report = new frmProductReportDisplay;
    report->Init(chosen.PSID, chosen.Active, chosen.Custom1, chosen.Custom2);
    // The run yields to the user, who may have closed the database or the
    // program's main window meanwhile.
    if (!owner || !DB().IsOpen()) {
        delete report;
        return;
    }
    main->addMdiChild(report);
}

void frmReportList::cmdView_Click()
{
    const qint32 id = selectedId();
    // An id of 0 or less means no report is selected.
    if (id <= 0)
        return;
    if (MainWindow* main = mainWindow())
        main->ShowReport(id);
}

void frmReportList::cmdProperties_Click()
{
    const qint32 id = selectedId();
    if (id <= 0)
        return;
    // An existing definition is opened with an empty type, taken from the stored report.
    if (MainWindow* main = mainWindow())
        main->ShowReportDef(id, QString(), false);
}

void frmReportList::cmdCopy_Click()
{
    // The refusal of the permission and the question are boxes behind which
    // the list may be closed: a Yes that comes after that copies nothing.
    const QPointer<frmReportList> alive(this);
    // Permission is checked first, since its refusal may show a box; only then the guard and the
    // selection.
    if (DB().Perm_Reports() && alive && SysUI().LvIsItemSelected(lv)) {
        const qint32 id = selectedId();
        const QString question = QStringLiteral("Do you wish to make a copy of '") + SysUI().LvGetSelectedItemText(lv)
            + QStringLiteral("'?");
        // Only a Yes copies; any other answer, or a window closed meanwhile, leaves the reports as
        // they are.
        if (MsgBox(question, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2) == MsgAnswer::Yes
            && alive) {
            // The copy's own failure is a box too.
            const qint32 newId = DB().CopyReport(id);
            if (alive)
                (void)fill(newId);
        }
    }
    if (alive)
        FocusOnLv();
}

void frmReportList::cmdRefresh_Click()
{
    // The list gets the focus whenever fill returns true, which it also does when a read failed
    // but the window still exists.
    if (fill(-1))
        FocusOnLv();
}

void frmReportList::sizeColumns()
{
    // Shares of the inner width; the last one gives up 100 twips.
    const int width = lv->viewport()->width();
    const int shares[] = {40, 15, 20, 25};
    for (int c = 0; c < 4; ++c)
        lv->setColumnWidth(c, std::max(0, width * shares[c] / 100 - (c == 3 ? 100 / 15 : 0)));
}

bool frmReportList::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the viewport refits the columns; the event still goes on to the base class.
    if (watched == lv->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    if (watched == lv && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter open the selected report and are consumed, so no other widget
        // acts on them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdView_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
