#include "issues/IssueActionsCtl.h"

#include "common/WaitCursor.h"
#include "common/ui/EnterInList.h"
#include "issues/IssueControls.h"
#include "issues/frmIssueAction.h"

#include "common/Product.h"
#include "common/PromptService.h"
#include "common/RunError.h"
#include "common/clsSystem.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "data/HeldTable.h"
#include "data/clsDB.h"
#include "forms/ModalWindows.h"
#include "issues/core/IssueActionsWalk.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Share of the list's width per column, in percent; the last column gives
// up room for the scroll bar.
constexpr int kColumnShare[] = {15, 20, 15, 35, 15};

QString durationText(double value) { return QLocale().toString(value, 'f', 2); }

QString shortDate(const QString& stored) { return Sys().DBDateToDislayDate(stored, QStringLiteral("Short Date")); }

const QString kLight = QStringLiteral("QTreeWidget { background-color: #FFFFC0; }");
const QString kWhite = QStringLiteral("QTreeWidget { background-color: #FFFFFF; }");

} // namespace

IssueActionsCtl::IssueActionsCtl(QWidget* parent) : QWidget(parent)
{
    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setAccessibleName(QStringLiteral("Actions"));
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Action"), QStringLiteral("By"),
                         QStringLiteral("Description"), QStringLiteral("Duration")});
    lv->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    lv->header()->setSectionsClickable(true);
    lv->header()->setStretchLastSection(false);
    lv->installEventFilter(this);
    lv->viewport()->installEventFilter(this);

    cmdEditView = new QPushButton(QStringLiteral("View"), this);
    cmdEditView->setObjectName(QStringLiteral("cmdEditView"));
    cmdDel = new QPushButton(QStringLiteral("Delete"), this);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdAdd = new QPushButton(QStringLiteral("Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    lblTotalDuration = new QLabel(QStringLiteral("Total Duration:"), this);
    lblTotalDuration->setObjectName(QStringLiteral("lblTotalDuration"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdEditView);
    buttons->addWidget(cmdDel);
    buttons->addWidget(cmdAdd);
    buttons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lv, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(lblTotalDuration, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    setTabOrder(lv, cmdEditView);
    setTabOrder(cmdEditView, cmdDel);
    setTabOrder(cmdDel, cmdAdd);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEditView, &QPushButton::clicked, this, [this] { cmdEditView_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    // The buttons follow the selection however it is made: a click, a key,
    // a reload or a new action selected after it was added.
    connect(lv, &QTreeWidget::itemSelectionChanged, this, [this] { SetUI(); });
    // The action's dialog opens once the list is done with the double-click:
    // the issue's window, the list with it, may be closed while it is open.
    onDoubleClickInList(lv, [this] { cmdEditView_Click(); });
    connect(lv->header(), &QHeaderView::sectionClicked, this, [this](int column) { SysUI().LVSort(lv, column); });
    // Until the list is laid out its columns keep their shares of a nominal
    // width, which the printed text follows.
    sizeColumns(600);
    SetUI();
}

void IssueActionsCtl::SetEditEnabled(bool enabled)
{
    m_enabled = enabled;
    SetUI();
}

void IssueActionsCtl::SetUI()
{
    const bool selected = SysUI().LvIsItemSelected(lv);
    lv->setStyleSheet(m_enabled ? kWhite : kLight);
    cmdAdd->setEnabled(m_enabled);
    cmdEditView->setText(m_enabled ? QStringLiteral("Edit") : QStringLiteral("View"));
    cmdEditView->setEnabled(selected);
    cmdDel->setEnabled(m_enabled && selected);
}

bool IssueActionsCtl::Init(qint32 IssueID)
{
    m_issueId = IssueID;
    const QPointer<IssueActionsCtl> alive(this);
    LoadLV();
    if (!alive)
        return false;
    SetUI();
    return true;
}

void IssueActionsCtl::LoadLV()
{
    if (m_loading)
        return;
    const WaitCursor busy;
    const QString keptKey = SysUI().LvGetSelectedItemKey(lv);
    lv->clear();
    HeldTable categories(DB().CategoryTable());
    if (!categories)
        return;
    HeldTable table(DB().IssuesActionsTable());
    if (!table)
        return;
    // Whole ten-thousandths, so that many durations add up without drift.
    qint64 total = 0;
    QPointer<QTreeWidget> guard(lv);
    m_loading = true;
    lv->setUpdatesEnabled(false);
    YieldPacer pacer;
    const auto addRow = [&](const IssueActionsWalk::Action& a) {
        total += std::llround(a.duration * 10000.0);
        QTreeWidgetItem* item = SysUI().lvAddItem(lv, QStringLiteral("N") + QString::number(a.rowId),
                                                  {shortDate(a.date), DB().GetCategoryDesc(a.action, categories.get()),
                                                   DB().GetUsername(a.perfby), a.desc, durationText(a.duration)});
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        pacer.yieldIfDue();
        return !guard.isNull();
    };
    const RunError error = IssueActionsWalk::eachAction(table.get(), m_issueId, addRow);
    table.close();
    categories.close();
    if (!guard)
        return;
    m_loading = false;
    lv->setUpdatesEnabled(true);
    // A list that a failure cut short shows no total.
    if (error.isError()) {
        lblTotalDuration->setText(QStringLiteral("Total Duration:"));
        Sys().ShowError(QStringLiteral("IssueActionsCtl_LoadLV"), error);
        return;
    }
    lblTotalDuration->setText(QStringLiteral("Total Duration = ") + durationText(double(total) / 10000.0));
    SysUI().LvSelectFirstItem(lv);
    if (!keptKey.isEmpty())
        SysUI().LvSelectItem(lv, keptKey);
}

QString IssueActionsCtl::content(const QString& notes) const
{
    return SysUI().LVContent(lv) + Sys().CRLF(1) + lblTotalDuration->text() + notes;
}

QString IssueActionsCtl::NotesContent()
{
    HeldTable table(DB().IssuesActionsTable());
    if (!table)
        return QString();
    QString text;
    const auto addNote = [&](const IssueActionsWalk::Action& a) {
        text += Sys().CRLF(2) + QStringLiteral("=== ") + shortDate(a.date) + QStringLiteral(" ===") + Sys().CRLF(1)
            + a.notes;
        return true;
    };
    const RunError error = IssueActionsWalk::eachNote(table.get(), m_issueId, addNote);
    table.close();
    if (error.isError()) {
        Sys().ShowError(QStringLiteral("IssueActionsCtl_NotesContent"), error);
        return QString();
    }
    return text + Sys().CRLF(1);
}

qint32 IssueActionsCtl::selectedAction() const
{
    const QString key = SysUI().LvGetSelectedItemKey(lv);
    return key.isEmpty() ? 0 : key.mid(1).toInt();
}

bool IssueActionsCtl::runDialog(qint32 actionId, int mode, qint32* savedId)
{
    if (m_loading)
        return false;
    frmIssueAction dialog(WindowRegistry::current().mainForm());
    // The dialog's lists and the action are read first: a read that fails
    // says so in a box, behind which the issue's window may be closed; the
    // dialog is then not shown.
    const QPointer<IssueActionsCtl> alive(this);
    dialog.Init(actionId, m_issueId, mode);
    if (!alive)
        return false;
    ModalWindows::exec(dialog);
    if (savedId)
        *savedId = dialog.ActionID();
    return dialog.Saved;
}

// The action's dialog runs an event loop of its own, in which the issue's
// window may be closed: what the dialog saved or deleted stays so, and the
// gone list is left alone.
void IssueActionsCtl::cmdAdd_Click()
{
    qint32 added = -1;
    const QPointer<IssueActionsCtl> alive(this);
    if (!runDialog(-1, frmIssueAction::AddMode, &added) || !alive)
        return;
    LoadLV();
    if (!alive)
        return;
    SysUI().LvSelectItem(lv, QStringLiteral("N") + QString::number(added));
}

void IssueActionsCtl::cmdEditView_Click()
{
    const qint32 id = selectedAction();
    if (id == 0)
        return;
    const QPointer<IssueActionsCtl> alive(this);
    if (runDialog(id, m_enabled ? frmIssueAction::EditMode : frmIssueAction::ViewMode) && alive)
        LoadLV();
}

void IssueActionsCtl::cmdDel_Click()
{
    const qint32 id = selectedAction();
    if (id == 0)
        return;
    const QPointer<IssueActionsCtl> alive(this);
    if (!runDialog(id, frmIssueAction::DeleteMode) || !alive)
        return;
    LoadLV();
    if (!alive)
        return;
    SetUI();
    MsgBox(QStringLiteral("Issue Action has been deleted!"), MsgStyle::OkOnly + MsgStyle::Information, Product::name());
}

void IssueActionsCtl::sizeColumns(int width)
{
    for (int i = 0; i < 5; ++i)
        lv->setColumnWidth(i, std::max(0, width * kColumnShare[i] / 100));
}

bool IssueActionsCtl::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's inner width once it has its real size:
    // a list on a hidden tab is laid out only when the tab shows.
    if (watched == lv->viewport() && event->type() == QEvent::Resize)
        sizeColumns(lv->viewport()->width());
    if (watched == lv && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdEditView_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
