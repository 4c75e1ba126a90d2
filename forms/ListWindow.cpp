/*
 * Builds the frame shared by the list windows. makeListView turns a QTreeView into a flat,
 * read-only list with single-row selection, and the view owns its model. buildFrame stacks an
 * optional top widget, the list and a button bar, creates the four command buttons in the caller's
 * order, and wires clicks, keys, selection and header clicks to the handlers. Each handler except
 * Cancel returns at once while filling() is true; otherwise it hands off to the subclass's reload
 * or openSelected, or to the SysUI list helpers. Resizes reach the subclass through Form_Resize.
 */
#include "forms/ListWindow.h"

#include "common/ui/EnterInList.h"
#include "common/ui/NamedControls.h"
#include "common/ui/TabChain.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/clsSystemUI.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Makes a QLabel owned by `parent` and gives it an object name, so it can be found by that name.
QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

QTreeView* makeListView(QWidget* parent, QAbstractItemModel* model)
{
    auto* lv = new QTreeView(parent);
    lv->setObjectName(QStringLiteral("lv"));
    // Without root decoration the tree shows no expand column and reads as a plain list.
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->header()->setSectionsClickable(true);
    // The last column does not stretch, so the widths that Form_Resize sets are kept.
    lv->header()->setStretchLastSection(false);
    // Parenting the model to the view means the model is deleted along with the view.
    model->setParent(lv);
    lv->setModel(model);
    return lv;
}

ListWindow::ListWindow(QWidget* parent) : QWidget(parent) {}

void ListWindow::buildFrame(QTreeView* list, const CommandOrder& order, QWidget* top)
{
    lv = list;
    BtnBar = new QWidget(this);
    BtnBar->setObjectName(QStringLiteral("BtnBar"));
    // Buttons are stored by position in `order`, while the member pointers are set by command. For
    // example, the order {Properties, Refresh, Print, Cancel} puts Properties first in the bar and
    // first after the list in the Tab chain.
    QPushButton* buttons[4] = {};
    for (std::size_t i = 0; i < order.size(); ++i) {
        switch (order[i]) {
        case Command::Refresh:
            buttons[i] = cmdRefresh = namedButton(BtnBar, QStringLiteral("cmdRefresh"), QStringLiteral("R&efresh"));
            break;
        case Command::Properties:
            buttons[i] = cmdProperties = namedButton(BtnBar, QStringLiteral("cmdProperties"),
                                                     QStringLiteral("&Properties"));
            break;
        case Command::Print:
            buttons[i] = cmdPrint = namedButton(BtnBar, QStringLiteral("cmdPrint"), QStringLiteral("Print"));
            break;
        case Command::Cancel:
            buttons[i] = CancelButton = namedButton(BtnBar, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
            break;
        }
    }
    lblMsg = label(QStringLiteral("Click a column header to sort results by that column's data"), "lblMsg", BtnBar);
    // The hint wraps rather than keep the window wider than a small screen.
    lblMsg->setWordWrap(true);
    lblCust = label(QString(), "lblCust", BtnBar);
    auto* bar = new QHBoxLayout(BtnBar);
    bar->setContentsMargins(4, 4, 4, 4);
    for (QPushButton* b : buttons)
        bar->addWidget(b);
    // The hint takes the spare width, so the buttons keep their natural size and lblCust sits at
    // the right edge.
    bar->addWidget(lblMsg, 1);
    bar->addWidget(lblCust);
    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the top widget, the list and the bar meet edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (top)
        layout->addWidget(top);
    // A stretch of 1 gives the list all the extra height.
    layout->addWidget(lv, 1);
    layout->addWidget(BtnBar);
    setTabChain({lv, buttons[0], buttons[1], buttons[2], buttons[3]});

    connect(cmdRefresh, &QPushButton::clicked, this, &ListWindow::cmdRefresh_Click);
    connect(cmdProperties, &QPushButton::clicked, this, &ListWindow::cmdProperties_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &ListWindow::cmdPrint_Click);
    connect(CancelButton, &QPushButton::clicked, this, &ListWindow::CancelButton_Click);
    // Double click and Enter go through cmdProperties_Click, so the same fill check applies to
    // them.
    onDoubleClickInList(lv, [this] { cmdProperties_Click(); });
    // The selection model exists only after setModel, which makeListView has already called.
    connect(lv->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListWindow::SetUI);
    connect(lv->header(), &QHeaderView::sectionClicked, this, &ListWindow::sortByColumn);
    onEnterInList(lv, [this] { cmdProperties_Click(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // This context fires Escape only while the focus is inside this window, so other windows keep
    // their own Escape.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ListWindow::CancelButton_Click);
}

void ListWindow::SetUI() { cmdProperties->setEnabled(!filling() && SysUI().LvIsItemSelected(lv)); }

void ListWindow::setCommandsEnabled(bool enabled)
{
    // Cancel is left out, so the window can still be closed while a fill runs.
    for (QPushButton* b : {cmdProperties, cmdPrint, cmdRefresh})
        b->setEnabled(enabled);
}

void ListWindow::cmdRefresh_Click()
{
    if (filling())
        return;
    // A read that fails says so in a box, behind which the window may be
    // closed and deleted.
    const QPointer<ListWindow> alive(this);
    reload();
    // Without this check, the focus call would touch the list of a window that was deleted during
    // reload.
    if (alive)
        SysUI().CtlSetFocus(lv);
}

void ListWindow::cmdProperties_Click()
{
    if (!filling())
        openSelected();
}

void ListWindow::cmdPrint_Click()
{
    if (!filling())
        SysUI().ListViewPrint_GetPrinter(lv, windowTitle());
}

// There is no fill check here, so closing works at any time.
void ListWindow::CancelButton_Click() { WindowRegistry::current().closeForm(this); }

void ListWindow::sortByColumn(int column)
{
    if (!filling())
        SysUI().LVSort(lv, column);
}

void ListWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so Form_Resize sees the new width.
    QWidget::resizeEvent(event);
    Form_Resize();
}
