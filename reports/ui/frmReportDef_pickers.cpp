/*
 * Provides the two modal pickers used by the report definition window. The column picker lists one
 * report type's display columns with multiple selection; OK, or a double click, accepts only when
 * something is selected. The criterion picker offers a column, IS or IS NOT, and a category value,
 * and refills the values whenever the user picks a column. Init resets OKPressed and loads the
 * columns for the type before the dialog is shown. Afterwards the caller reads OKPressed and the
 * picker's own list or its Sel fields.
 */
#include "reports/ui/frmReportDef.h"

#include "common/PromptService.h"
#include "common/ui/EnterInList.h"
#include "common/ui/HelpContext.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "data/ui/clsDBUI.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmRptDisplayColumns::frmRptDisplayColumns(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRptDisplayColumns"));
    setWindowTitle(QStringLiteral("Report - Columns to Display"));
    // Both pickers use the same help context as the report definition window.
    HelpContext::set(this, 1400);
    lstRptCols = new QListWidget(this);
    lstRptCols->setObjectName(QStringLiteral("lstRptCols"));
    lstRptCols->setAccessibleName(QStringLiteral("Columns"));
    // Extended selection lets several columns be added in one pass.
    lstRptCols->setSelectionMode(QAbstractItemView::ExtendedSelection);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, &frmRptDisplayColumns::OKButton_Click);
    // A double click goes through the same check as OK, so it still needs a selection.
    onDoubleClickInList(lstRptCols, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        OKPressed = false;
        hide();
        reject();
    });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstRptCols, 1);
    layout->addLayout(buttons);
    setTabOrder(lstRptCols, OKButton);
    setTabOrder(OKButton, CancelButton);
}

bool frmRptDisplayColumns::Init(const QString& reportType)
{
    // OKPressed is cleared on each Init, so a picker that is reused starts out not accepted.
    OKPressed = false;
    m_rptType = reportType;
    return DBUI().LBLoadRptColumns(lstRptCols, m_rptType, QStringLiteral("D"));
}

void frmRptDisplayColumns::OKButton_Click()
{
    if (lstRptCols->selectedItems().isEmpty()) {
        MsgBox(QStringLiteral("Please select one or more columns to display before pressing OK."),
               MsgStyle::Exclamation);
        return;
    }
    OKPressed = true;
    hide();
    accept();
}

frmRptFilterColumns::frmRptFilterColumns(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRptFilterColumns"));
    setWindowTitle(QStringLiteral("Report - Criteria"));
    HelpContext::set(this, 1400);
    Label1 = new QLabel(QStringLiteral("Columns:"), this);
    cboCols = new QComboBox(this);
    cboCols->setObjectName(QStringLiteral("cboCols"));
    Label1->setBuddy(cboCols);
    optOperIs = new QRadioButton(QStringLiteral("IS"), this);
    optOperIs->setObjectName(QStringLiteral("optOper0"));
    optOperIsNot = new QRadioButton(QStringLiteral("IS NOT"), this);
    optOperIsNot->setObjectName(QStringLiteral("optOper1"));
    Label2 = new QLabel(QStringLiteral("Values:"), this);
    cboValues = new QComboBox(this);
    cboValues->setObjectName(QStringLiteral("cboValues"));
    Label2->setBuddy(cboValues);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The activated signal fires only on a user's choice, so the value list is not reloaded when
    // Init clears or presets the column box.
    connect(cboCols, &QComboBox::activated, this, &frmRptFilterColumns::cboCols_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmRptFilterColumns::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        OKPressed = false;
        hide();
        reject();
    });
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cboCols, 0, 1);
    auto* opers = new QHBoxLayout;
    opers->addWidget(optOperIs);
    opers->addWidget(optOperIsNot);
    opers->addStretch();
    grid->addLayout(opers, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(cboValues, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setTabChain({cboCols, optOperIs, optOperIsNot, cboValues, OKButton, CancelButton});
}

bool frmRptFilterColumns::Init(const QString& reportType)
{
    OKPressed = false;
    // Each Init presets the operator to IS.
    optOperIs->setChecked(true);
    m_rptType = reportType;
    // The catalogue's column picker fills a list; the combo box takes its
    // entries in the same order.
    QListWidget columns;
    const QPointer<frmRptFilterColumns> alive(this);
    if (!DBUI().LBLoadRptColumns(&columns, m_rptType, QStringLiteral("F")) || !alive)
        return false;
    cboCols->clear();
    for (int i = 0; i < columns.count(); ++i)
        cboCols->addItem(columns.item(i)->text(), columns.item(i)->data(Qt::UserRole));
    // No column is preselected and the values start empty, so OK refuses until the user has picked
    // both.
    cboCols->setCurrentIndex(-1);
    cboValues->clear();
    return true;
}

void frmRptFilterColumns::RemoveColumn(qint32 colId)
{
    // A column id that is not in the list is ignored.
    const int at = cboCols->findData(colId);
    if (at >= 0)
        cboCols->removeItem(at);
}

void frmRptFilterColumns::cboCols_Click()
{
    cboValues->clear();
    const qint32 colId = SysUI().cboGetItemID(cboCols);
    // With no column chosen, the value list stays empty.
    if (colId < 0)
        return;
    // The values are the categories of the type that the column filters on. After a successful
    // load no value is preselected.
    if (DBUI().LoadCbo(cboValues, DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"),
                       QStringLiteral("type"), DB().RptFilterGetCatType(colId), true, false, -1))
        cboValues->setCurrentIndex(-1);
}

void frmRptFilterColumns::OKButton_Click()
{
    if (cboCols->currentIndex() < 0) {
        MsgBox(QStringLiteral("Please select a Column."), MsgStyle::Exclamation);
        return;
    }
    if (cboValues->currentIndex() < 0) {
        MsgBox(QStringLiteral("Please select Value."), MsgStyle::Exclamation);
        return;
    }
    SelColID = SysUI().cboGetItemID(cboCols);
    SelValueID = SysUI().cboGetItemID(cboValues);
    // The operator is stored as "#" for IS NOT and "=" for IS.
    SelOper = optOperIsNot->isChecked() ? QStringLiteral("#") : QStringLiteral("=");
    SelColText = cboCols->currentText();
    SelValueText = cboValues->currentText();
    OKPressed = true;
    hide();
    accept();
}
