#include "issues/IssueListFill.h"

#include "common/Product.h"
#include "common/clsSystem.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/clsDB.h"
#include "forms/MainWindow.h"
#include "issues/core/IssueListModel.h"

#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <optional>

static_assert(IssueListModel::kKeyRole == clsSystemUI::kKeyRole, "the list helpers read the row keys");

IssueListFill::IssueListFill(QTreeView* lv, IssueListModel* model) : m_lv(lv), m_model(model) {}

void IssueListFill::begin()
{
    m_work.begin();
    m_engine = DB().CBEngine();
}

bool IssueListFill::start(IssueListTables& tables, QString& keptKey)
{
    if (running())
        return false;
    keptKey = SysUI().LvGetSelectedItemKey(m_lv);
    if (!tables.open())
        return false;
    begin();
    m_model->clear();
    return true;
}

bool IssueListFill::tablesStillOpen() const { return DB().IsOpen() && DB().CBEngine() == m_engine; }

bool IssueListFill::yieldToUser(frmProgress* wait)
{
    // A walk asks every 100 records; the event loop is served when a batch
    // of rows is shown and otherwise at the pace of all long work, which is soon
    // enough for the user and costs far less than serving it at each ask.
    if (m_model->flushSome())
        m_pacer.yieldNow();
    else
        m_pacer.yieldIfDue();
    return !(wait && wait->m_bCancel) && !m_work.closeAsked() && tablesStillOpen();
}

void IssueListFill::showUnseenRows()
{
    // All of the rows when the walk sorted them at its end: a view lays out
    // every row it has at each batch, touching the memory of those new to
    // it for the first time, which on a busy machine costs many times what
    // it does on a quiet one. A batch at a time, each laid out in its own
    // turn of the event loop, no one of those layouts keeps it long.
    while (m_model->flushAtMost(IssueListModel::kBatchRows))
        m_pacer.yieldNow();
}

bool IssueListFill::run(const QString& message, bool quiet, const QString& errorLabel, const Walk& walk)
{
    std::optional<WaitDialog> shown;
    if (!quiet)
        shown.emplace(Product::name(), message, false, true);
    frmProgress* wait = shown ? &shown->window() : nullptr;
    m_lv->setUpdatesEnabled(false);
    m_pacer = YieldPacer();
    const RunError failure = walk([this, wait] { return yieldToUser(wait); });
    showUnseenRows();
    m_lv->setUpdatesEnabled(true);
    shown.reset();
    if (failure.isError()) {
        Sys().ShowError(errorLabel, failure);
        return false;
    }
    return true;
}

void openSelectedIssue(QTreeView* lv)
{
    const QString key = SysUI().LvGetSelectedItemKey(lv);
    if (key.isEmpty())
        return;
    if (auto* main = mainWindow())
        main->ShowIssue(key.mid(1).toInt(), -1, false, -1);
}

int listColumnsWidth(const QTreeView* lv, int windowWidth)
{
    return std::max(
        0, windowWidth - 2 * lv->frameWidth() - lv->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv));
}

bool IssueListTables::open()
{
    issues = HeldTable(DB().IssuesTable());
    if (issues)
        customers = HeldTable(DB().CustomerTable());
    if (customers)
        categories = HeldTable(DB().CategoryTable());
    if (categories)
        return true;
    close();
    return false;
}

void IssueListTables::close()
{
    for (HeldTable* table : {&issues, &customers, &categories})
        table->close();
}
