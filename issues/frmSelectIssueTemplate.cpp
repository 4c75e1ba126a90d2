/*
 * Shows a "Blank Issue" row followed by the templates that TemplateList loads. OK is enabled only
 * while a row is selected. OK, or a double-click, records the selected row's id for TemplateID and
 * accepts. Refresh reloads the list.
 */
#include "issues/frmSelectIssueTemplate.h"

#include "common/ui/EnterInList.h"
#include "issues/TemplateList.h"

#include "common/ui/HelpContext.h"
#include "common/ui/NamedControls.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmSelectIssueTemplate::frmSelectIssueTemplate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectIssueTemplate"));
    setWindowTitle(QStringLiteral("Select Issue Template"));
    lv = TemplateList::make(this);
    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdCancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdRefresh = namedButton(this, QStringLiteral("cmdRefresh"), QStringLiteral("R&efresh"));
    cmdOK->setDefault(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOK, cmdCancel, cmdRefresh})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lv, 1);
    layout->addLayout(buttons);
    setTabChain({lv, cmdOK, cmdCancel, cmdRefresh});

    connect(lv, &QTreeWidget::itemSelectionChanged, this, &frmSelectIssueTemplate::SetUI);
    // A double-click goes through cmdOK_Click, so it gets the same check that a row is selected.
    onDoubleClickInList(lv, [this] { cmdOK_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectIssueTemplate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectIssueTemplate::cmdCancel_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmSelectIssueTemplate::cmdRefresh_Click);
    Init();
}

void frmSelectIssueTemplate::Init()
{
    // TemplateID stays -1 until OK takes a row.
    m_templateId = -1;
    setObjectTag(this, QStringLiteral("EDIT_ISSUETEMPLATES"));
    HelpContext::set(this, 1335);
    TemplateList::fitColumn(lv);
    // SetUI runs only after a successful load.
    if (LoadData())
        SetUI();
}

bool frmSelectIssueTemplate::LoadData()
{
    // Clearing first keeps Refresh from adding a second "Blank Issue" row and duplicate templates.
    lv->clear();
    SysUI().lvAddItem(lv, QStringLiteral("N-1"), {QStringLiteral("Blank Issue")});
    return TemplateList::load(lv, false);
}

bool frmSelectIssueTemplate::IsItemSelected() const { return SysUI().LvIsItemSelected(lv); }

void frmSelectIssueTemplate::SetUI() { cmdOK->setEnabled(IsItemSelected()); }

void frmSelectIssueTemplate::cmdOK_Click()
{
    QTreeWidgetItem* item = nullptr;
    // With nothing selected, OK returns without closing, and m_templateId keeps its earlier value.
    if (!SysUI().LvGetSelectedItem(lv, item))
        return;
    m_templateId = TemplateList::rowIdOf(item);
    m_okPressed = true;
    accept();
}

void frmSelectIssueTemplate::cmdCancel_Click()
{
    m_okPressed = false;
    reject();
}

void frmSelectIssueTemplate::cmdRefresh_Click()
{
    if (LoadData())
        SetUI();
}
