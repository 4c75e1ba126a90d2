/*
 * Lists the issues found by one search, filled by IssueListFill, which lets the event loop run
 * while IssueSearchCore loads matching issues into the model. The constructor builds the model,
 * the view, the fill helper and the frame. Init keeps the normalised search and calls LoadData.
 * LoadData turns the commands off, runs LoadIssues unless a close was asked or the tables went,
 * then sorts, selects, counts and turns the commands back on. A close asked for during the fill is
 * held by putOffClose and carried out once LoadData has ended the fill.
 */
#include "issues/frmIssueList.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "forms/MainWindow.h"
#include "issues/IssueListFill.h"
#include "issues/core/IssueListModel.h"
#include "issues/core/IssueSearchCore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTreeView>

namespace {

// Turns the twip offset in Form_Resize into pixels: 100 / 15 gives 6 pixels by integer division.
constexpr int kTwipsPerPixel = 15;

} // namespace

frmIssueList::frmIssueList(QWidget* parent) : ListWindow(parent)
{
    setWindowTitle(QStringLiteral("Issue List"));
    setObjectTag(this, QStringLiteral("VIEW_CUSTOMERINFO"));
    HelpContext::set(this, 1220);

    m_model = new IssueListModel(IssueSearchCore::columns());
    m_model->setHeadings(IssueSearchCore::headings());
    if (const QIcon icon = listImage(4); !icon.isNull())
        m_model->setIcon(icon);
    QTreeView* list = makeListView(this, m_model);
    list->setAccessibleName(QStringLiteral("Issue List"));
    m_fill = new IssueListFill(list, m_model);
    buildFrame(list, {Command::Refresh, Command::Properties, Command::Print, Command::Cancel});
    resize(680, 400);
    // Runs once here so the columns get their shares before any resize event arrives.
    Form_Resize();
    SetUI();
}

frmIssueList::~frmIssueList() { delete m_fill; }

bool frmIssueList::filling() const { return m_fill->running(); }

void frmIssueList::SetSearchFields(bool shortDesc, bool description, bool resolution)
{
    SearchShortDesc = shortDesc;
    SearchDesc = description;
    SearchResolution = resolution;
}

void frmIssueList::Init(const QString& SearchStr, int SearchType, qint32 PSID)
{
    m_searchStr = upperWin1252(Sys().trimBlanks(SearchStr));
    m_searchType = SearchType;
    m_psid = PSID;
    // With no searched field chosen, the short description is searched, so a search always covers
    // at least one field.
    if (!SearchShortDesc && !SearchDesc && !SearchResolution)
        SearchShortDesc = true;
    LoadData();
    SetUI();
}

void frmIssueList::LoadData()
{
    QString keptKey;
    IssueListTables tables;
    // When start refuses, nothing else runs: the commands, the list and the UI stay as they were.
    if (!m_fill->start(tables, keptKey))
        return;
    setCommandsEnabled(false);
    YieldPacer::serveEvents();
    // Serving events first lets a pending close be noticed before the walk. The rest of LoadData
    // runs in every case, so the commands are always turned back on.
    if (!m_fill->closeAfterFill() && m_fill->tablesStillOpen())
        LoadIssues(tables);
    SysUI().LvSetSortKey(lv, 0, Qt::AscendingOrder);
    tables.close();
    SysUI().LvSelectFirstItem(lv);
    SysUI().LvSelectItem(lv, keptKey);
    DisplayResultCnt();
    // end reports a close that was put off during the fill. That close runs only after the
    // commands are on again and SetUI has run.
    const bool closing = m_fill->end();
    setCommandsEnabled(true);
    SetUI();
    if (closing)
        CancelButton_Click();
}

void frmIssueList::LoadIssues(const IssueListTables& tables)
{
    IssueSearchCore::Search search;
    search.text = m_searchStr;
    search.type = m_searchType;
    search.psid = m_psid;
    search.shortDesc = SearchShortDesc;
    search.desc = SearchDesc;
    search.resolution = SearchResolution;
    const bool done = m_fill->run(QStringLiteral("Searching Issues. Please wait..."), false,
                                  QStringLiteral("frmIssueList_LoadIssues"), [&](const WalkYield& yield) {
                                      return IssueSearchCore::LoadIssues(tables.issues.get(), tables.customers.get(),
                                                                         tables.categories.get(), search, *m_model,
                                                                         yield)
                                          .error;
                                  });
    // The title takes the search and the time only when run returns true.
    if (done)
        setWindowTitle(QStringLiteral("Issues (Search ='") + m_searchStr + QStringLiteral("') @")
                       + Sys().CurrTimeAMPM());
}

void frmIssueList::DisplayResultCnt()
{
    // For example, 12 rows show "12 Issue(s)".
    lblCust->setText(QString::number(m_model->rowCount()) + QStringLiteral(" Issue(s)"));
}

void frmIssueList::reload()
{
    // The window may be closed behind the box of a read that fails.
    const QPointer<frmIssueList> alive(this);
    LoadData();
    if (alive)
        SetUI();
}

void frmIssueList::openSelected() { openSelectedIssue(lv); }

void frmIssueList::closeEvent(QCloseEvent* event)
{
    // While putOffClose holds the event, accept is skipped and the window stays open.
    if (m_fill->putOffClose(event))
        return;
    event->accept();
}

void frmIssueList::Form_Resize()
{
    // The first three columns get 30, 25 and 15 percent of the inner width. The last gets 30
    // percent less 6 pixels, never below 0. For inner 600 the widths are 180, 150, 90 and 174.
    const int inner = listColumnsWidth(lv, width());
    lv->setColumnWidth(0, inner * 30 / 100);
    lv->setColumnWidth(1, inner * 25 / 100);
    lv->setColumnWidth(2, inner * 15 / 100);
    lv->setColumnWidth(3, std::max(0, inner * 30 / 100 - 100 / kTwipsPerPixel));
}
