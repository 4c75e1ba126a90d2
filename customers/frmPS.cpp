/*
 * Builds the window for one product or service record of a customer: a fields page, notes,
 * attachments and the last edit, over a shared button bar. The calendar, list-editor and
 * mail-sender hooks are the ones RecordFrame holds, so every window that reads them through
 * RecordFrame sees the same functions. The constructor gives CustomerItemWindow the table and the
 * "_ps" attachment suffix, then builds the pages through FieldRows, RecordControls and RecordFrame
 * helpers. Most button handlers pass their work to RecordFrame; the category-list buttons reopen
 * the list editor and reload their combo box. deleteOwnedParts removes the record's attachments
 * and tells the main window.
 */
#include "customers/frmPS.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/AttachmentsCtl.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "data/ui/clsDBUI.h"
#include "forms/EditModeCtl.h"
#include "forms/MainWindow.h"
#include "forms/RecordControls.h"
#include "forms/RecordFrame.h"
#include "forms/StatisticCtl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using namespace RecordControls;

// The contract and tracking numbers are kept to fewer characters than their
// fields hold.
constexpr int kNumberBoxWidth = 20;

} // namespace

// Returns a reference into RecordFrame, so assigning through frmPS sets the hook for every window
// that uses RecordFrame's.
std::function<QString(const QString&)>& frmPS::calendar() { return RecordFrame::calendar(); }

std::function<void(qint32)>& frmPS::listEditor() { return RecordFrame::listEditor(); }

std::function<void(const QString&, const QString&, const QString&)>& frmPS::mailSender()
{
    return RecordFrame::mailSender();
}

frmPS::frmPS(QWidget* parent)
    : CustomerItemWindow({QStringLiteral("P"), DB().Customers2PSTable(), QStringLiteral("bcccust_ps.dbf"),
                          QStringLiteral("_ps"), &clsDB::Perm_PS, QStringLiteral("bcccust_ps.dbf")},
                         parent)
{
    // Closing the window frees it, which is why handlers that open other windows check a QPointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectTag(this, QStringLiteral("VIEW_CUSTOMERINFO"));
    TabCtl = new QTabWidget(this);
    TabCtl->setObjectName(QStringLiteral("TabCtl"));
    auto* tab0 = new QWidget;
    buildTab0(tab0);
    TabCtl->addTab(tab0, QStringLiteral("P&roduct/Service"));

    auto* tab1 = new QWidget;
    txtNote = editable(FieldBox::textBox(tab1, Schema::Table::CustPs, "notes"), "txtNote");
    txtNote->setAccessibleName(QStringLiteral("Notes"));
    cmdDTStamp_Notes = editable(button(tab1, "cmdDTStamp_Notes", QStringLiteral("Date-Time Sta&mp")),
                                "cmdDTStamp_Notes");
    auto* notes = new QVBoxLayout(tab1);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(cmdDTStamp_Notes);
    notes->addLayout(top);
    notes->addWidget(txtNote, 1);
    // Inside the notes page, the stamp button comes before the notes box.
    setTabOrder(cmdDTStamp_Notes, txtNote);
    TabCtl->addTab(tab1, QStringLiteral("&Notes"));

    auto* tab2 = new QWidget;
    ACtl = editable(new AttachmentsCtl(tab2), "ACtl");
    auto* attachments = new QVBoxLayout(tab2);
    attachments->addWidget(ACtl);
    TabCtl->addTab(tab2, QStringLiteral("&Attachments"));

    auto* tab3 = new QWidget;
    auto* last = new QVBoxLayout(tab3);
    last->addWidget(LE);
    last->addStretch(1);
    TabCtl->addTab(tab3, QStringLiteral("Last Edi&t"));
    buildButtonBar();

    connect(cmdDTStamp_Notes, &QPushButton::clicked, this, [this] { cmdDTStamp_Notes_Click(); });
    // Switching to the notes or attachments page moves focus to its main control; other pages
    // leave focus alone.
    connect(TabCtl, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            SysUI().CtlSetFocus(txtNote);
        else if (tab == 2)
            SysUI().CtlSetFocus(ACtl->lv);
    });

    setWindowTitle(QStringLiteral("Product/Service"));
    HelpContext::set(this, 1320);
    // The window always opens on the first page.
    TabCtl->setCurrentIndex(0);
}

frmPS::~frmPS() = default;

void frmPS::buildTab0(QWidget* page)
{
    cmdCatPS = listButton(page, "cmdCatPS", QStringLiteral("products/services"));
    cmdCalendar0 = calendarButton(page, "cmdCalendar0", QStringLiteral("date initiated"));
    cmdCalendar1 = calendarButton(page, "cmdCalendar1", QStringLiteral("date terminated"));
    cmdCatContractType = listButton(page, "cmdCatContractType", QStringLiteral("contract types"));
    cmdCatContractDuration = listButton(page, "cmdCatContractDuration", QStringLiteral("contract durations"));

    auto* grid = new QGridLayout(page);
    // Column 1, which holds the fields, takes any extra width.
    grid->setColumnStretch(1, 1);
    // Label, tag, field, place (row), button, stored field and its cap.
    // clang-format off
    FieldRows::build(page, grid, Schema::Table::CustPs, {
        {&Label1, "Label1", "Product/Service:", nullptr, cboPS, "cboPS", {1}, cmdCatPS},
        {&lblShortDesc, "lblShortDesc", "Short Description:", "shortdesc", txtShortDesc, "txtShortDesc", {2}, nullptr,
         "shortdesc"},
        {&lblDateInit, "lblDateInit", "Date Initiated:", "dateinit", txtDateInitiated, "txtDateInitiated", {3},
         cmdCalendar0},
        {&lblDateTerm, "lblDateTerm", "Date Terminated:", "dateterm", txtDateTerminated, "txtDateTerminated",
         {4, 0, 0}},
        {&lblContPN, "lblContPN", "Contract or Part Number:", "contno", txtContractNumber, "txtContractNumber", {5},
         nullptr, "contno", kNumberBoxWidth},
        {&lblTrackingNo, "lblTrackingNo", "Tracking Number:", "trackno", txtTrackNo, "txtTrackNo", {6}, nullptr,
         "trackno", kNumberBoxWidth},
        {&lblContractType, "lblContractType", "Contract Type:", "conttype", cboContractType, "cboContractType", {7},
         cmdCatContractType},
        {&lblContractDur, "lblContractDur", "Contract Duration:", "contdur", cboContractDuration,
         "cboContractDuration", {8}, cmdCatContractDuration},
    });
    // clang-format on
    customField(page, Schema::Table::CustPs, 1, &lblCustom1, &txtCust1, &cmdCust1Cat);
    customField(page, Schema::Table::CustPs, 2, &lblCustom2, &txtCust2, &cmdCust2Cat);
    // The layout rows are: 0 the customer name, 1 to 8 the fields built above, 9 and 10 the custom
    // fields, 11 the new-record note, and 12 stretches.
    FieldRows::place(grid, lblCustom1, txtCust1, cmdCust1Cat, {9});
    FieldRows::place(grid, lblCustom2, txtCust2, cmdCust2Cat, {10});
    buildTab0Rest(page, grid);

    setTabChain({cboPS, cmdCatPS, txtShortDesc, txtDateInitiated, cmdCalendar0, txtDateTerminated, cmdCalendar1,
                 txtContractNumber, txtTrackNo, cboContractType, cmdCatContractType, cboContractDuration,
                 cmdCatContractDuration, txtCust1, cmdCust1Cat, txtCust2, cmdCust2Cat});

    connect(cmdCalendar0, &QPushButton::clicked, this, [this] { cmdCalendar_Click(0); });
    connect(cmdCalendar1, &QPushButton::clicked, this, [this] { cmdCalendar_Click(1); });
    connect(cmdCatPS, &QPushButton::clicked, this, [this] { cmdCatList_Click(cboPS); });
    connect(cmdCatContractType, &QPushButton::clicked, this, [this] { cmdCatList_Click(cboContractType); });
    connect(cmdCatContractDuration, &QPushButton::clicked, this, [this] { cmdCatList_Click(cboContractDuration); });
    connect(cmdCust1Cat, &QPushButton::clicked, this, [this] { cmdCustomList_Click(txtCust1, CatType::PSCustom1); });
    connect(cmdCust2Cat, &QPushButton::clicked, this, [this] { cmdCustomList_Click(txtCust2, CatType::PSCustom2); });
}

void frmPS::buildTab0Rest(QWidget* page, QGridLayout* grid)
{
    Label2 = fieldLabel(page, "Label2", QStringLiteral("Customer Name:"));
    makeCustomerLink(fieldLabel(page, "lblCustomer", QString()));
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(lblCustomer, 0, 1);
    // The dates are typed in any of the forms a date is read from.
    txtDateInitiated->setMaxLength(18);
    txtDateTerminated->setMaxLength(18);
    lblActive = fieldLabel(page, "lblActive", QString());
    // Row 4, column 1 holds the terminated date, its calendar button and lblActive on one line.
    auto* term = row(txtDateTerminated, cmdCalendar1);
    term->addWidget(lblActive);
    grid->addLayout(term, 4, 1);
    lblNewPS = fieldLabel(page, "lblNewPS",
                          QStringLiteral("Press Apply button to save this record and to access Attachments tabs"));
    lblNewPS->setWordWrap(true);
    // The note that unsaved records must be applied first spans both columns and wraps.
    grid->addWidget(lblNewPS, 11, 0, 1, 2);
    grid->setRowStretch(12, 1);
}

void frmPS::buildButtonBar()
{
    // The bar starts its tab order at cboPS and joins it after cmdCust2Cat, the last control of
    // the first page.
    const RecordFrame::ButtonBar b = RecordFrame::makeButtonBar(
        *this, this, QStringLiteral("Print  Preview product/service details"),
        QStringLiteral("Email product/service details"), TabCtl, cboPS, cmdCust2Cat);
    // The pages after the first follow its fields; Tab reaches the shown one.
    setTabChain({cmdCust2Cat, cmdDTStamp_Notes, txtNote, ACtl->lv, ACtl->cmdSaveAs, ACtl->cmdView, ACtl->cmdRemove,
                 ACtl->cmdAttach, lblEdit});
    // Hands the built bar to the window; the tab chain above is set before this call.
    RecordFrame::adoptButtonBar(this, b);
}

// --- Events and commands -------------------------------------------------------

void frmPS::deleteOwnedParts()
{
    // Attachments are deleted by row and the "_ps" suffix; the main window is told only when there
    // is one.
    DB().DeleteAttachments(RowID, QStringLiteral("_ps"));
    if (MainWindow* main = mainWindow())
        main->NotifyCustomer(m_custId, 2, RowID);
}

// Index 0 picks the initiated date; any other index picks the terminated date.
void frmPS::cmdCalendar_Click(int index) { RecordFrame::pickDate(index == 0 ? txtDateInitiated : txtDateTerminated); }

void frmPS::cmdCatList_Click(QComboBox* cbo)
{
    // The combo box decides which list is edited: cboPS, cboContractType, and otherwise contract
    // durations.
    const CatType::Kind type = cbo == cboPS ? CatType::ProductService
        : cbo == cboContractType            ? CatType::ContractType
                                            : CatType::ContractDuration;
    // The current choice is read before the editor can change the list, so it can be selected
    // again afterwards.
    const qint32 selected = SysUI().cboGetItemID(cbo);
    // The window may be closed while the list editor is open.
    const QPointer<frmPS> alive(this);
    listEditor()(type);
    if (!alive)
        return;
    // The third argument is false only for the products/services list; if the reload fails, the
    // handler stops there.
    if (!loadCategories(cbo, type, type != CatType::ProductService))
        return;
    // The earlier item is reselected only when one was chosen (id above 0).
    if (selected > 0)
        SysUI().cboSelectAtID(cbo, selected);
    SysUI().CtlSetFocus(cbo);
}

// The custom fields use RecordFrame's quick-list editor with their own category type.
void frmPS::cmdCustomList_Click(QComboBox* cbo, CatType::Kind catType) { RecordFrame::editQuickList(cbo, catType); }

// Inserts a date-time stamp into the notes through RecordFrame.
void frmPS::cmdDTStamp_Notes_Click() { RecordFrame::insertStamp(txtNote); }
