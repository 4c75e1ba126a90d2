/*
 * Implements the template list dialog. TemplateList fills and reads the tree, and
 * ListRenameDelegate runs the in-place renames and hands each finished edit back to
 * lv_AfterLabelEdit. New and rename both write through AddUpdateItem, which holds the templates
 * table open for the one write. Edit leaves the chosen row identifier in m_templateId before
 * accepting, and Close leaves -1, so TemplateID carries a template only after Edit. The enable box
 * is set from IsIssueTemplatesEnabled in Init and written to the database parameter in the
 * destructor.
 */
#include "issues/frmEditIssueTemplates.h"

#include "issues/TemplateList.h"

#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ListRenameDelegate.h"
#include "common/ui/NamedControls.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "data/HeldTable.h"
#include "data/ParamFlags.h"
#include "data/Schema.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The database parameter that the destructor writes as "1" or "0".
const QString kEnableParam = QStringLiteral("ENABLE_ISSUE_TEMPLATES");

// The templates table's data file name, passed alongside the open table to the add and update
// calls.
QString templateFile() { return Schema::dataFileName(Schema::Table::ITempl); }

} // namespace

frmEditIssueTemplates::frmEditIssueTemplates(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditIssueTemplates"));
    setWindowTitle(QStringLiteral("Issue Templates"));
    lv = TemplateList::make(this);
    // A rename starts on a click on an item that is already selected, or on the edit key; a double
    // click does not start one.
    lv->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The first callback decides whether a finished rename is kept, and writes it. The second is
    // given each editor line box for FieldBox::refuseUnstorable.
    lv->setItemDelegate(new ListRenameDelegate(
        lv, [this](QTreeWidgetItem* item, QString& edited) { return lv_AfterLabelEdit(item, edited); },
        [](QLineEdit* box) { FieldBox::refuseUnstorable(box); }));
    ckEnableIssueTemplate = new QCheckBox(
        QStringLiteral("Enable Templates  - Prompt user to select an issue template when creating a new issue"), this);
    ckEnableIssueTemplate->setObjectName(QStringLiteral("ckEnableIssueTemplate"));
    cmdNew = namedButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdEdit = namedButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdPrint = namedButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdRefresh = namedButton(this, QStringLiteral("cmdRefresh"), QStringLiteral("R&efresh"));
    cmdClose = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdPrint, cmdRefresh, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(lv, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(ckEnableIssueTemplate);
    setTabChain({lv, cmdNew, cmdEdit, cmdPrint, cmdRefresh, cmdClose, ckEnableIssueTemplate});

    // Each change of selection re-runs SetUI, so the Edit button follows the selection.
    connect(lv, &QTreeWidget::itemSelectionChanged, this, &frmEditIssueTemplates::SetUI);
    connect(cmdNew, &QPushButton::clicked, this, &frmEditIssueTemplates::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmEditIssueTemplates::cmdEdit_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmEditIssueTemplates::cmdPrint_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmEditIssueTemplates::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEditIssueTemplates::cmdClose_Click);
    // Init runs last because it fills the list and the box, which must exist by then.
    Init();
}

// The switch is written back whenever the dialog goes, so closing it with
// the box untouched writes the value that it read.
frmEditIssueTemplates::~frmEditIssueTemplates()
{
    (void)DB().SetParamValue(kEnableParam,
                             ckEnableIssueTemplate->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmEditIssueTemplates::Init()
{
    // No template is handed back unless Edit is pressed.
    m_templateId = -1;
    setObjectTag(this, QStringLiteral("EDIT_ISSUETEMPLATES"));
    HelpContext::set(this, 1335);
    TemplateList::fitColumn(lv);
    // The box shows the stored switch. The destructor writes back whatever the box then shows.
    ckEnableIssueTemplate->setChecked(IsIssueTemplatesEnabled());
    // When the load fails, the dialog may already be gone, so no widget is touched.
    if (LoadData())
        SetUI();
}

bool frmEditIssueTemplates::LoadData()
{
    // The caption is stamped on every load, including Refresh. Print uses the caption as its
    // heading, so a printout carries the time of the last load.
    setWindowTitle(QStringLiteral("Edit Issue Templates") + QStringLiteral(" - ") + Sys().CurrDateTimeShort());
    if (!TemplateList::load(lv, true))
        return false;
    // Tree items are not editable by default, so each loaded row is marked editable for the rename
    // triggers to reach it.
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        ListRenameDelegate::makeEditable(lv->topLevelItem(i));
    return true;
}

bool frmEditIssueTemplates::IsItemSelected() const { return SysUI().LvIsItemSelected(lv); }

void frmEditIssueTemplates::SetUI() { cmdEdit->setEnabled(IsItemSelected()); }

void frmEditIssueTemplates::cmdNew_Click()
{
    // The counter counts New clicks in this dialog only: the first template made in a session is
    // "Untitled 1".
    ++m_untitled;
    const QString name = (QStringLiteral("Untitled ") + QString::number(m_untitled)).left(kMaxNameLength);
    // The write may wait for a lock or say why it failed, serving events in
    // which the dialog may go; the new template stays written.
    const QPointer<frmEditIssueTemplates> alive(this);
    const qint32 newId = AddUpdateItem(-1, name);
    // A write that failed (-1) adds no row. If the dialog was destroyed during the write, no
    // member is touched.
    if (newId <= 0 || !alive)
        return;
    // The item is keyed by "N" followed by the new row identifier, so row 17 gets the key "N17".
    QTreeWidgetItem* item = ListRenameDelegate::appendSelected(lv, QStringLiteral("N") + QString::number(newId), name);
    SetUI();
    // The new row opens for renaming at once. The end of that edit comes back through
    // lv_AfterLabelEdit.
    ListRenameDelegate::startRename(lv, item);
}

bool frmEditIssueTemplates::lv_AfterLabelEdit(QTreeWidgetItem* item, QString& edited)
{
    if (!ListRenameDelegate::tidyName(edited, kMaxNameLength))
        return false;
    // A name that could not be written stays shown until Refresh.
    UpdateDesc(TemplateList::rowIdOf(item), edited);
    return true;
}

// The identifier returned is not needed for a rename.
void frmEditIssueTemplates::UpdateDesc(qint32 ID, const QString& Name) { (void)AddUpdateItem(ID, Name); }

qint32 frmEditIssueTemplates::AddUpdateItem(qint32 ID, const QString& Name)
{
    const HeldTable held(DB().IssuesTemplatesTable());
    xbase::Table* table = held.get();
    // When the table cannot be held open, nothing is written and -1 is returned.
    if (!table)
        return -1;
    qint32 newId = -1;
    // Adding and renaming share this path. For example, AddUpdateItem(-1, "Untitled 1") returns
    // the new row's identifier, while AddUpdateItem(17, "Printers") returns 17 if the rename was
    // written and -1 if it was not.
    if (ID < 1) {
        newId = DB().AddNamedRow(templateFile(), QStringLiteral("name"), Name, table);
    } else if (DB().UpdateListItem(table, templateFile(), QStringLiteral("rowid"), QStringLiteral("name"), ID, Name,
                                   QStringLiteral("frmEditIssueTemplates_AddUpdateItem"))) {
        newId = ID;
    }
    return newId;
}

void frmEditIssueTemplates::cmdEdit_Click()
{
    QTreeWidgetItem* item = nullptr;
    // With nothing selected, the dialog stays open and no identifier is set.
    if (!SysUI().LvGetSelectedItem(lv, item))
        return;
    // The identifier is stored before accept(), so the caller reads it through TemplateID. The
    // switch is still written when the dialog is destroyed.
    m_templateId = TemplateList::rowIdOf(item);
    accept();
}

void frmEditIssueTemplates::cmdPrint_Click() { SysUI().ListViewPrint_GetPrinter(lv, windowTitle()); }

void frmEditIssueTemplates::cmdRefresh_Click()
{
    if (LoadData())
        SetUI();
}

void frmEditIssueTemplates::cmdClose_Click()
{
    // -1 tells the caller that no template was chosen.
    m_templateId = -1;
    reject();
}
