/*
 * Edits one lookup list of a category table in a dialog. Init stores the table, the fields, the
 * category type and the in-use pairs, then LoadData fills a one-column tree from the table and
 * makes every row renamable in place. Each row's key carries its row identifier after the first
 * character, and rowidOf reads it back for writes and deletes. New, rename and both deletes write
 * through the database object at once. SetUI ties Delete SELECTED to the selection after each
 * load, selection change and deletion.
 */
#include "app/frmEditCategories.h"

#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ListRenameDelegate.h"
#include "common/ui/NamedControls.h"
#include "common/ui/clsSystemUI.h"
#include "data/HeldTable.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "data/ui/clsDBUI.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shared by every editor in the run and never lowered, so after "Untitled 3" is deleted the next
// New still makes "Untitled 4".
int frmEditCategories::s_untitled = 0;

namespace {

constexpr int kTwipsPerPixel = 15;

void makeEditable(QTreeWidgetItem* item) { ListRenameDelegate::makeEditable(item); }

} // namespace

frmEditCategories::frmEditCategories(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCategories"));
    setWindowTitle(QStringLiteral("Lookup List"));
    // The widgets exist from construction on; Init, which needs lv, has to come afterwards.
    build();
}

void frmEditCategories::build()
{
    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setAccessibleName(QStringLiteral("Categories"));
    lv->setRootIsDecorated(false);
    lv->setColumnCount(1);
    lv->setHeaderLabels({QStringLiteral("Categories")});
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    // Renaming starts on a click on the row already selected or on the platform's edit key; a
    // first click only selects.
    lv->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The delegate calls lv_AfterLabelEdit when an edit ends, and passes its line edit to
    // FieldBox::refuseUnstorable.
    lv->setItemDelegate(new ListRenameDelegate(
        lv, [this](QTreeWidgetItem* item, QString& edited) { return lv_AfterLabelEdit(item, edited); },
        [](QLineEdit* box) { FieldBox::refuseUnstorable(box); }));
    lv->setMinimumSize(260, 260);
    cmdNew = namedButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdDelete = namedButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete SELECTED"));
    cmdDeleteAll = namedButton(this, QStringLiteral("cmdDeleteAll"), QStringLiteral("Delete ALL"));
    cmdRefresh = namedButton(this, QStringLiteral("cmdRefresh"), QStringLiteral("R&efresh"));
    cmdPrint = namedButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClose = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    connect(cmdNew, &QPushButton::clicked, this, &frmEditCategories::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditCategories::cmdDelete_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &frmEditCategories::cmdDeleteAll_Click);
    // SetUI runs only after a load that returned true, because a false return can mean the editor
    // went during the failed read's box.
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        if (LoadData())
            SetUI();
    });
    connect(cmdPrint, &QPushButton::clicked, this, &frmEditCategories::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(lv, &QTreeWidget::itemSelectionChanged, this, &frmEditCategories::SetUI);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdNew, cmdDelete, cmdDeleteAll, cmdRefresh, cmdPrint, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lv, 1);
    layout->addLayout(buttons);
    setTabOrder(lv, cmdNew);
    setTabOrder(cmdNew, cmdDelete);
    setTabOrder(cmdDelete, cmdDeleteAll);
    setTabOrder(cmdDeleteAll, cmdRefresh);
    setTabOrder(cmdRefresh, cmdPrint);
    setTabOrder(cmdPrint, cmdClose);
}

// Until Init runs, every table and field name is empty, so LoadData and the writes depend on it. A
// help context of 0 or below sets no help.
void frmEditCategories::Init(const QString& caption, const QString& columnHeading, const QString& tableFile,
                             const QString& tablePath, const QString& keyField, const QString& textField,
                             qint32 categoryType, const QString& inUseTable1, const QString& inUseField1,
                             const QString& inUseTable2, const QString& inUseField2, qint32 helpContext)
{
    if (helpContext > 0)
        HelpContext::set(this, helpContext);
    m_caption = caption;
    m_tableFile = tableFile;
    m_tablePath = tablePath;
    m_keyField = keyField;
    m_textField = textField;
    m_type = categoryType;
    m_inUseTable1 = inUseTable1;
    m_inUseField1 = inUseField1;
    m_inUseTable2 = inUseTable2;
    m_inUseField2 = inUseField2;
    lv->setHeaderLabels({columnHeading});
    // The integer division gives 26, so a list 260 pixels wide gets a column of 234.
    lv->setColumnWidth(0, lv->width() - 400 / kTwipsPerPixel);
    if (LoadData())
        SetUI();
}

bool frmEditCategories::LoadData()
{
    if (!DBUI().LoadLV(lv, m_tablePath, m_keyField, m_textField, m_type, true))
        return false;
    // The loaded rows are made editable here, so that the edit triggers can open them.
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        makeEditable(lv->topLevelItem(i));
    // Printing uses this title, so a printout shows the caption and the time of the last load.
    setWindowTitle(m_caption + QStringLiteral(" - ") + Sys().CurrDateTimeShort());
    return true;
}

bool frmEditCategories::IsItemSelected() const { return SysUI().LvIsItemSelected(lv); }

void frmEditCategories::SetUI() { cmdDelete->setEnabled(IsItemSelected()); }

// The first character of the key is dropped. For example, "N17" gives 17; a key whose remainder is
// not a number gives 0.
qint32 frmEditCategories::rowidOf(const QTreeWidgetItem* item) { return SysUI().lvItemKey(item).mid(1).toInt(); }

void frmEditCategories::cmdNew_Click()
{
    ++s_untitled;
    // The counter goes up before the write, so a failed write still uses up its number. The text
    // is cut to 40 characters.
    const QString text = (QStringLiteral("Untitled ") + QString::number(s_untitled)).left(kMaxTextLength);
    // The write may wait for a lock or say why it failed, serving events in
    // which the editor may go; the new entry stays written.
    const QPointer<frmEditCategories> alive(this);
    const qint32 rowid = AddUpdateItem(-1, text);
    // A value of 0 or below means nothing was written. If the editor went, the row stays written
    // but no item is added.
    if (rowid <= 0 || !alive)
        return;
    // The new row gets the same "N" key form that rowidOf reads, and it is selected so that Delete
    // is enabled and the rename opens on it.
    QTreeWidgetItem* item = ListRenameDelegate::appendSelected(lv, QStringLiteral("N") + QString::number(rowid), text);
    SetUI();
    ListRenameDelegate::startRename(lv, item);
}

bool frmEditCategories::lv_AfterLabelEdit(QTreeWidgetItem* item, QString& edited)
{
    // tidyName may change `edited` in place. That tidied text is what is written and what the item
    // shows. A false return cancels the edit.
    if (!ListRenameDelegate::tidyName(edited, kMaxTextLength))
        return false;
    UpdateDesc(rowidOf(item), edited);
    return true;
}

// The identifier returned is dropped, so the edit is kept whatever the write did.
void frmEditCategories::UpdateDesc(qint32 rowid, const QString& text) { (void)AddUpdateItem(rowid, text); }

qint32 frmEditCategories::AddUpdateItem(qint32 rowid, const QString& text)
{
    if (text.isEmpty())
        return -1;
    const HeldTable held(m_tablePath);
    xbase::Table* table = held.get();
    if (!table)
        return -1;
    qint32 result = -1;
    // Any identifier below 1, including the -1 that cmdNew passes, adds a row of this editor's
    // category type; the result is whatever AddCategory returns. An update returns `rowid` only
    // when it succeeded.
    if (rowid < 1) {
        result = DB().AddCategory(text, m_type, table);
    } else if (DB().UpdateListItem(table, m_tableFile, m_keyField, m_textField, rowid, text,
                                   QStringLiteral("frmEditCategories_AddUpdateItem"))) {
        result = rowid;
    }
    return result;
}

bool frmEditCategories::inUse(qint32 rowid)
{
    // A row counts as in use when either pair refuses it. The second pair is not checked once the
    // first has refused.
    return !DB().CanDeleteItem(rowid, m_inUseTable1, m_inUseField1)
        || !DB().CanDeleteItem(rowid, m_inUseTable2, m_inUseField2);
}

bool frmEditCategories::DeleteItem(qint32 rowid, const QString& text)
{
    // An entry in use is refused before any confirmation is asked for.
    if (inUse(rowid)) {
        MsgBox(QLatin1Char('\'') + text + QStringLiteral("' is under use and cannot be deleted!"),
               MsgStyle::Exclamation);
        return false;
    }
    // The default is the second button, No. Only Yes followed by a successful DeleteRecord returns
    // true.
    const MsgAnswer answer = MsgBox(QStringLiteral("Are you sure you want to delete '") + text + QStringLiteral("'?"),
                                    MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2,
                                    QStringLiteral("Delete Confirmation"));
    return answer == MsgAnswer::Yes && DB().DeleteRecord(rowid, m_tablePath);
}

void frmEditCategories::cmdDelete_Click()
{
    QTreeWidgetItem* item = nullptr;
    if (!SysUI().LvGetSelectedItem(lv, item))
        return;
    // The questions serve events: Refresh or Delete All pressed meanwhile
    // fills the list anew, and the row is found again by its key.
    const QString key = SysUI().lvItemKey(item);
    if (!DeleteItem(rowidOf(item), item->text(0)))
        return;
    // If a refill during the questions no longer holds the key, no item is removed.
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        if (SysUI().lvItemKey(lv->topLevelItem(i)) == key) {
            delete lv->topLevelItem(i);
            break;
        }
    }
    // With no selection left, SetUI disables Delete SELECTED.
    lv->clearSelection();
    SetUI();
}

void frmEditCategories::cmdDeleteAll_Click()
{
    // The question, and a failed read's box while the entries are deleted,
    // serve events in which the editor may go: the entries deleted by then
    // stay deleted, and no more are.
    const QPointer<frmEditCategories> alive(this);
    if (MsgBox(QStringLiteral("Are you sure you want to delete ALL items in this list?"),
               MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2,
               QStringLiteral("Delete ALL Confirmation"))
            != MsgAnswer::Yes
        || !alive)
        return;
    // The wait cursor stays until the deletes and the reload are done.
    const WaitCursor busy;
    // The reload shows the entries that stayed because they are in use.
    if (DeleteAllItems() && LoadData())
        SetUI();
}

bool frmEditCategories::DeleteAllItems()
{
    // The identifiers are collected before any delete, so the loop does not read list items while
    // the rows are being deleted.
    QList<qint32> rowids;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        rowids.append(rowidOf(lv->topLevelItem(i)));
    const QPointer<frmEditCategories> alive(this);
    for (const qint32 rowid : std::as_const(rowids)) {
        DeleteSingleItem(rowid);
        if (!alive)
            return false;
    }
    return true;
}

// Nothing is asked per entry, and the outcome of DeleteRecord is dropped; the reload after Delete
// ALL shows what remains.
void frmEditCategories::DeleteSingleItem(qint32 rowid)
{
    // An entry in use simply stays.
    if (!inUse(rowid))
        (void)DB().DeleteRecord(rowid, m_tablePath);
}

// The window title, made of the caption and the load time, goes with the list to the printer.
void frmEditCategories::cmdPrint_Click() { SysUI().ListViewPrint_GetPrinter(lv, windowTitle()); }
