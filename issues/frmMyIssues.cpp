/*
 * Lists the issues assigned to one user, filtered by status, in a tree view over an IssueListModel
 * that IssueListFill fills through MyIssuesCore::LoadIssues. Form_Load fills both combo boxes from
 * the database and saved preferences, then calls LoadData. LoadData runs the fill and restores the
 * sort and selection. Afterwards it closes the window if a close came during the fill, or reloads
 * once if a combo choice came during it. While the fill runs, combo choices are queued, and timer
 * ticks and column clicks are dropped.
 */
#include "issues/frmMyIssues.h"

#include "common/Clock.h"
#include "common/clsSystem.h"
#include "common/mdlRegistry.h"
#include "common/ui/EnterInList.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "data/ui/clsDBUI.h"
#include "forms/MainWindow.h"
#include "issues/IssueListFill.h"
#include "issues/core/IssueListModel.h"
#include "issues/core/MyIssuesCore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {

// Converts twips into pixels: Form_Resize takes 100 twips, which is 100 / 15 = 6 pixels in integer
// arithmetic, off the last column.
constexpr int kTwipsPerPixel = 15;
// Tint for a filter combo whose choice differs from the user's default; white marks the default.
const QColor kAwayFromDefault(255, 192, 192);
const QColor kAtDefault(255, 255, 255);

void setBackColor(QComboBox* cbo, const QColor& color)
{
    // Both Base and Button are set so the tint shows whichever of these roles the style paints the
    // box with.
    QPalette palette = cbo->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    cbo->setPalette(palette);
}

} // namespace

frmMyIssues::frmMyIssues(QWidget* parent) : ListWindow(parent)
{
    setWindowTitle(QStringLiteral("My Issues"));
    setObjectTag(this, QStringLiteral("MYISSUES"));
    buildControls();
    // Form_Load uses the widgets, model and fill that buildControls creates, so the two run in
    // this order.
    Form_Load();
}

frmMyIssues::~frmMyIssues() { delete m_fill; }

bool frmMyIssues::filling() const { return m_fill->running(); }

void frmMyIssues::buildControls()
{
    FilterBar = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("Filter by"), FilterBar);
    Label5 = new QLabel(QStringLiteral("Assigned To:"), FilterBar);
    cboAssignedTo = new QComboBox(FilterBar);
    Label6 = new QLabel(QStringLiteral("Status:"), FilterBar);
    cboStatus = new QComboBox(FilterBar);
    ckAutoRefresh = new QCheckBox(QStringLiteral("Auto Refresh"), FilterBar);
    ckAutoRefresh->setToolTip(QStringLiteral("Refresh every 5 minutes"));
    Label5->setBuddy(cboAssignedTo);
    Label6->setBuddy(cboStatus);
    auto* filter = new QHBoxLayout(FilterBar);
    filter->setContentsMargins(4, 4, 4, 4);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label5, cboAssignedTo, Label6, cboStatus, ckAutoRefresh})
        filter->addWidget(w);
    filter->addStretch(1);

    m_model = new IssueListModel(MyIssuesCore::columns());
    QTreeView* list = makeListView(this, m_model);
    list->setAccessibleName(QStringLiteral("My Issues"));
    m_fill = new IssueListFill(list, m_model);
    buildFrame(list, {Command::Refresh, Command::Properties, Command::Print, Command::Cancel}, FilterBar);
    setTabChain({cboAssignedTo, cboStatus, ckAutoRefresh, lv, cmdRefresh, cmdProperties, cmdPrint, CancelButton});

    tmRefresh = new QTimer(this);
    FilterBar->setObjectName(QStringLiteral("FilterBar"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label5->setObjectName(QStringLiteral("Label5"));
    cboAssignedTo->setObjectName(QStringLiteral("cboAssignedTo"));
    Label6->setObjectName(QStringLiteral("Label6"));
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    ckAutoRefresh->setObjectName(QStringLiteral("ckAutoRefresh"));
    tmRefresh->setObjectName(QStringLiteral("tmRefresh"));

    // The list follows a choice once the combo box is done with it: a read
    // that fails says so in a box, behind which this window may be closed,
    // and the combo box would go on with itself after it.
    for (QComboBox* choice : {cboAssignedTo, cboStatus})
        connect(choice, &QComboBox::activated, this, [this] { whenEventIsDone(this, [this] { combo_Click(); }); });
    connect(ckAutoRefresh, &QCheckBox::clicked, this, &frmMyIssues::ckAutoRefresh_Click);
    connect(tmRefresh, &QTimer::timeout, this, &frmMyIssues::tmRefresh_Timer);
}

void frmMyIssues::Form_Load()
{
    HelpContext::set(this, 1230);
    m_loading = true;
    // 40 s is under a minute, so every minute gets at least one tick for tmRefresh_Timer to check.
    // Ticks at 10:05:00 and 10:05:40 fall in the same minute, and both reload.
    tmRefresh->setInterval(40000);
    m_model->setHeadings(MyIssuesCore::headings());
    lv->setColumnHidden(MyIssuesCore::kDateSortingColumn, true);
    if (const QIcon icon = listImage(4); !icon.isNull())
        m_model->setIcon(icon);

    // Un-Assigned carries the id -1 and sits ahead of the users. The logged-in user is then
    // selected as the default.
    cboAssignedTo->addItem(QStringLiteral("Un-Assigned"), -1);
    DBUI().LoadCbo_Users(cboAssignedTo, false, false);
    SysUI().cboSelectAtID(cboAssignedTo, DB().LoginID());
    // All, with id -1, is index 0, which SetUI treats as the default status.
    cboStatus->addItem(QStringLiteral("All"), -1);
    DBUI().LoadCbo(cboStatus, DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"),
                   QStringLiteral("type"), 101, false, false, -1);
    cboStatus->setCurrentIndex(0);
    // Only the stored value "Y" turns Auto Refresh on; closeEvent writes "Y" or an empty string.
    m_autoRefresh = GetPrefString(QStringLiteral("AutoRefreshMyIssues")) == QStringLiteral("Y");
    // The status saved at the last close replaces the All chosen just above.
    SysUI().cboSelectAtID(cboStatus, GetPrefLong(QStringLiteral("LastIssueSearchStatusID")));
    ckAutoRefresh->setChecked(m_autoRefresh);
    m_autoRefresh ? tmRefresh->start() : tmRefresh->stop();
    resize(760, 420);
    Form_Resize();
    m_loading = false;
    LoadData(false);
}

void frmMyIssues::LoadData(bool Quiet)
{
    QString keptKey;
    IssueListTables tables;
    // start hands back the open tables and keptKey, the row to select again. When it returns
    // false, the list is left as it was.
    if (!m_fill->start(tables, keptKey))
        return;
    setCommandsEnabled(false);
    LoadIssues(tables, Quiet);
    // Reset so the next column click sorts ascending, whatever was clicked before the reload.
    m_lastSortedColumn = -1;
    tables.close();
    // The fill replaced the rows, so a sort the user chose is applied again to the new ones.
    if (lv->header()->isSortIndicatorShown())
        m_model->sort(lv->header()->sortIndicatorSection(), lv->header()->sortIndicatorOrder());
    SysUI().LvSelectFirstItem(lv);
    SysUI().LvSelectItem(lv, keptKey);
    // end reports whether a close was asked for during the fill. That close is carried out only
    // after the commands, UI and count are restored.
    const bool closing = m_fill->end();
    setCommandsEnabled(true);
    SetUI();
    DisplayResultCnt();
    if (closing) {
        CancelButton_Click();
    } else if (m_reloadAfterFill) {
        // Cleared before the call, so one reload follows however many combo choices came during
        // the fill.
        m_reloadAfterFill = false;
        LoadData(false);
    }
}

void frmMyIssues::LoadIssues(const IssueListTables& tables, bool Quiet)
{
    // Both ids are read before the fill starts, so choices made while it yields do not change this
    // walk; combo_Click queues a reload for them instead.
    const qint32 assignedTo = SysUI().cboGetItemID(cboAssignedTo);
    const qint32 status = SysUI().cboGetItemID(cboStatus);
    const bool done = m_fill->run(QStringLiteral("Displaying My Issues. Please wait..."), Quiet,
                                  QStringLiteral("frmMyIssues_LoadIssues"), [&](const WalkYield& yield) {
                                      return MyIssuesCore::LoadIssues(tables.issues.get(), tables.customers.get(),
                                                                      tables.categories.get(), assignedTo, status,
                                                                      *m_model, yield)
                                          .error;
                                  });
    if (done)
        setWindowTitle(QStringLiteral("My Issues (Assigned to: ") + cboAssignedTo->currentText()
                       + QStringLiteral(", Status ='") + cboStatus->currentText() + QStringLiteral("') @")
                       + Sys().CurrTimeAMPM());
}

void frmMyIssues::DisplayResultCnt()
{
    lblCust->setText(QString::number(m_model->rowCount()) + QStringLiteral(" Issue(s)"));
}

void frmMyIssues::SetUI()
{
    ListWindow::SetUI();
    // Any status but All (index 0) is tinted, and so is any assignee but the logged-in user,
    // Un-Assigned included.
    setBackColor(cboStatus, cboStatus->currentIndex() > 0 ? kAwayFromDefault : kAtDefault);
    setBackColor(cboAssignedTo, SysUI().cboGetItemID(cboAssignedTo) != DB().LoginID() ? kAwayFromDefault : kAtDefault);
}

void frmMyIssues::combo_Click()
{
    // Choices made while Form_Load fills and selects the combos load nothing.
    if (m_loading)
        return;
    if (m_fill->running()) {
        // The choice changed under the fill: the list follows it afterwards.
        m_reloadAfterFill = true;
        return;
    }
    // A table that cannot be opened is said so in a box, behind which the
    // window may go.
    const QPointer<frmMyIssues> alive(this);
    LoadData(false);
    if (alive)
        SysUI().CtlSetFocus(lv);
}

void frmMyIssues::ckAutoRefresh_Click()
{
    m_autoRefresh = ckAutoRefresh->isChecked();
    m_autoRefresh ? tmRefresh->start() : tmRefresh->stop();
}

void frmMyIssues::reload() { LoadData(false); }

void frmMyIssues::tmRefresh_Timer()
{
    if (!m_autoRefresh || m_fill->running())
        return;
    const QString t = Clock::now().toString(QStringLiteral("h:mm"));
    // Reloads quietly only in minutes ending in 0 or 5: at 9:35 it reloads, at 9:37 it does not.
    if (t.endsWith(QLatin1Char('5')) || t.endsWith(QLatin1Char('0')))
        LoadData(true);
}

void frmMyIssues::openSelected() { openSelectedIssue(lv); }

void frmMyIssues::sortByColumn(int column) { lv_ColumnClick(column); }

void frmMyIssues::lv_ColumnClick(int column)
{
    if (m_fill->running())
        return;
    // m_lastSortedColumn holds a one-based number, so its reset value -1 never matches a real
    // column.
    const int i = column + 1;
    // A second click on the same column flips the order; a click on another column starts
    // ascending.
    m_sortAscending = i == m_lastSortedColumn ? !m_sortAscending : true;
    // The submit column sorts on the hidden date-sorting column instead of its shown text, and the
    // indicator is set on that key column.
    const int key = i == MyIssuesCore::kSubmitColumn + 1 ? MyIssuesCore::kDateSortingColumn : i - 1;
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    lv->header()->setSortIndicatorShown(true);
    lv->header()->setSortIndicator(key, order);
    m_model->sort(key, order);
    m_lastSortedColumn = i;
}

void frmMyIssues::closeEvent(QCloseEvent* event)
{
    // While the fill runs, the close is put off and none of the steps below run yet.
    if (m_fill->putOffClose(event))
        return;
    tmRefresh->stop();
    SavePrefLong(QStringLiteral("LastIssueSearchStatusID"), SysUI().cboGetItemID(cboStatus));
    SavePrefString(QStringLiteral("AutoRefreshMyIssues"), ckAutoRefresh->isChecked() ? QStringLiteral("Y") : QString());
    event->accept();
}

void frmMyIssues::Form_Resize()
{
    const int inner = listColumnsWidth(lv, width());
    // The first five columns take 10, 10, 13, 20 and 30 percent; with an inner width of 700 that
    // is 70, 70, 91, 140 and 210 pixels.
    const int shares[] = {10, 10, 13, 20, 30};
    for (int column = 0; column < 5; ++column)
        lv->setColumnWidth(column, inner * shares[column] / 100);
    // The last column gets the remaining 17 percent less 6 pixels, never below 0: 700 gives 119 -
    // 6 = 113.
    lv->setColumnWidth(5, std::max(0, inner * 17 / 100 - 100 / kTwipsPerPixel));
}
