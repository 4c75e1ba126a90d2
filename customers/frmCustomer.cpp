/*
 * Builds and runs the customer record window. A tab control holds the primary contact fields, the
 * notes with an additional-contacts grid, the customer's products/services and issues lists, and a
 * last-edit page, with a bar of commands beneath. RecordWindow receives the customer table and the
 * customers permission. This file lays out the widgets, connects each button to its handler, and
 * resizes the two lists' columns whenever their width changes. Category editing and new
 * products/services and issues are handed to the main window. Handlers that run another event loop
 * check through a QPointer that this window still exists before touching it.
 */
#include "customers/frmCustomer.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/AccessibleNames.h"
#include "common/ui/CellEditing.h"
#include "common/ui/EnterInList.h"
#include "common/ui/FitColumns.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/OpenOver.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmRichEdit.h"
#include "customers/GridTabExit.h"
#include "data/ParamFlags.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "data/ui/clsDBUI.h"
#include "forms/EditModeCtl.h"
#include "forms/MainWindow.h"
#include "forms/RecordControls.h"
#include "forms/RecordFrame.h"
#include "forms/StatisticCtl.h"
#include "forms/clsCustomLabels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using namespace RecordControls;

constexpr int kContactRows = 50;

} // namespace

// A replaceable static hook. By default it asks the main window, when there is one, to edit the
// custom-field category of the given type. With no main window it does nothing.
std::function<void(qint32)>& frmCustomer::customListEditor()
{
    static std::function<void(qint32)> editor = [](qint32 catType) {
        if (auto* main = mainWindow())
            main->EditCustomFieldCategory(catType);
    };
    return editor;
}

// A replaceable hook that hands the recipient, subject and body to the main window's SendMail.
// With no main window, nothing is sent.
std::function<void(const QString&, const QString&, const QString&)>& frmCustomer::mailSender()
{
    static std::function<void(const QString&, const QString&, const QString&)> sender =
        [](const QString& to, const QString& subject, const QString& body) {
            if (auto* main = mainWindow())
                main->SendMail(to, subject, body);
        };
    return sender;
}

frmCustomer::frmCustomer(QWidget* parent)
    : RecordWindow<QWidget>({QStringLiteral("C"), DB().CustomerTable(), QStringLiteral("bcccust.dbf"),
                             QStringLiteral("_customer"), &clsDB::Perm_Customers, QStringLiteral("bcccust.dbf")},
                            parent)
{
    // Closing deletes the window, which is why the handlers that wait on other windows check a
    // QPointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    TabCtl = new QTabWidget(this);
    TabCtl->setObjectName(QStringLiteral("TabCtl"));
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    buildTab0(tab0);
    buildTab1(tab1);
    TabCtl->addTab(tab0, QStringLiteral("Primary &Contact"));
    TabCtl->addTab(tab1, QStringLiteral("&Notes && Additional Contacts"));
    // The order of addTab fixes the indices that TabCtl_Click and cmdPrint_Click test: 1 is the
    // notes page, 2 products/services and 3 issues.
    TabCtl->addTab(
        buildListTab(lvPS, lblPS, cmdNewPS, cmdPropertiesPS, cmdPrintPS, QStringLiteral("Add new Product/Service")),
        QStringLiteral("Products/&Services"));
    TabCtl->addTab(buildListTab(lvIssues, lblIssues, cmdNewIssue, cmdPropertiesIssues, cmdPrintIssues,
                                QStringLiteral("Add new Issue")),
                   QStringLiteral("&Issues"));
    lvPS->setObjectName(QStringLiteral("lvPS"));
    lvIssues->setObjectName(QStringLiteral("lvIssues"));
    // Resize events from the two viewports reach eventFilter, which shares the columns out again.
    lvPS->viewport()->installEventFilter(this);
    lvIssues->viewport()->installEventFilter(this);
    // Enter in a list opens its selected row.
    onEnterInList(lvPS, [this] { cmdPropertiesPS_Click(); });
    onEnterInList(lvIssues, [this] { cmdPropertiesIssues_Click(); });
    lvPS->setAccessibleName(QStringLiteral("Products/Services"));
    lvIssues->setAccessibleName(QStringLiteral("Issues"));
    auto* tab4 = new QWidget;
    auto* tab4Layout = new QVBoxLayout(tab4);
    tab4Layout->addWidget(LE);
    tab4Layout->addStretch(1);
    TabCtl->addTab(tab4, QStringLiteral("Last Edi&t"));
    // The button bar is built last because its tab chain names widgets from every page, and those
    // must exist by then.
    buildButtonBar();

    connect(cmdNewPS, &QPushButton::clicked, this, [this] { cmdNewPS_Click(); });
    connect(cmdNewIssue, &QPushButton::clicked, this, [this] { cmdNewIssue_Click(); });
    connect(cmdPropertiesPS, &QPushButton::clicked, this, [this] { cmdPropertiesPS_Click(); });
    connect(cmdPropertiesIssues, &QPushButton::clicked, this, [this] { cmdPropertiesIssues_Click(); });
    connect(cmdPrintPS, &QPushButton::clicked, this,
            [this] { SysUI().ListViewPrint_GetPrinter(lvPS, windowTitle(), true); });
    connect(cmdPrintIssues, &QPushButton::clicked, this,
            [this] { SysUI().ListViewPrint_GetPrinter(lvIssues, windowTitle(), true); });
    onDoubleClickInList(lvPS, [this] { cmdPropertiesPS_Click(); });
    onDoubleClickInList(lvIssues, [this] { cmdPropertiesIssues_Click(); });
    // Clicking a header sorts that list through lvColumnClick, because the view's own sorting is
    // turned off.
    connect(lvPS->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvColumnClick(lvPS, c); });
    connect(lvIssues->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvColumnClick(lvIssues, c); });
    // Every change of tab runs TabCtl_Click, which shows or hides the edit controls and moves the
    // focus.
    connect(TabCtl, &QTabWidget::currentChanged, this, [this] { TabCtl_Click(); });

    setWindowTitle(QStringLiteral("Customer Name"));
    HelpContext::set(this, 1300);
    LV_AddColHeaders();
    installContactEditor();
}

frmCustomer::~frmCustomer() = default;

void frmCustomer::buildTab0(QWidget* page)
{
    // The list and email buttons are made before the field rows, so the rows below can place each
    // button beside its field.
    cmdCatStates = listButton(page, "cmdCatStates", QStringLiteral("states"));
    cboCatCountry = listButton(page, "cboCatCountry", QStringLiteral("countries"));
    const QString emailTip = QStringLiteral("Send email to this customer");
    cmdSendEmail = button(page, "cmdSendEmail", QStringLiteral("Write Email"), emailTip);
    cmdSendEmail2 = button(page, "cmdSendEmail2", QStringLiteral("Write Email"), emailTip);
    cboCatCategory = listButton(page, "cboCatCategory", QStringLiteral("customer categories"));

    // Columns 1 and 3 take all the spare width, while columns 0 and 2 keep to the size of their
    // contents.
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 0);
    // Label, tag, field, place (row, column, span), button, stored field.
    // clang-format off
    FieldRows::build(page, grid, Schema::Table::Cust, {
        {&lblCustNo, "lblCustNo", "Customer Number:", "custno", txtCustNo, "txtCustNo", {0}, nullptr, "custno"},
        {&lblFN, "lblFN", "First Name:", "firstname", txtFname, "txtFname", {1, 0, 0}, nullptr, "firstname"},
        {&lblLN, "lblLN", "Last Name:", "lastname", txtLname, "txtLname", {1, 2}, nullptr, "lastname"},
        {&lblCo, "lblCo", "Company:", "company", txtCoName, "txtCoName", {2}, nullptr, "company"},
        {&lblTitle, "lblTitle", "Title:", "title", txtTitle, "txtTitle", {2, 2}, nullptr, "title"},
        {&lblAddr1, "lblAddr1", "Address (line 1):", "address1", txtAddress1, "txtAddress1", {3, 0, 3}, nullptr,
         "address1"},
        {&lblAddr2, "lblAddr2", "Address (line 2):", "address2", txtAddress2, "txtAddress2", {4, 0, 3}, nullptr,
         "address2"},
        {&lblCity, "lblCity", "City:", "city", txtCity, "txtCity", {5}, nullptr, "city"},
        {&lblState, "lblState", "State:", "state", cboStates, "cboStates", {5, 2}, cmdCatStates},
        {&lblPostalCode, "lblPostalCode", "Postal Code:", "postalcode", txtPostalCode, "txtPostalCode", {6}, nullptr,
         "postalcode"},
        {&lblCountry, "lblCountry", "Country:", "country", cboCountry, "cboCountry", {6, 2}, cboCatCountry},
        {&lblWPh, "lblWPh", "Work Phone:", "workphone", txtWorkPhone, "txtWorkPhone", {7}, nullptr, "workphone"},
        {&lblHPh, "lblHPh", "Home Phone:", "homephone", txtHomePhone, "txtHomePhone", {7, 2}, nullptr, "homephone"},
        {&lblMPh, "lblMPh", "Mobile Phone:", "mobilphone", txtMobilePhone, "txtMobilePhone", {8}, nullptr,
         "mobilphone"},
        {&lblFaxP, "lblFaxP", "Fax Phone:", "faxphone", txtFaxphone, "txtFaxphone", {8, 2}, nullptr, "faxphone"},
        {&lblDefEmail, "lblDefEmail", "Default Email:", "emailname", txtEmailName, "txtEmailName", {9}, cmdSendEmail,
         "emailname"},
        {&lblAltEmail, "lblAltEmail", "Alternate Email:", "emailname2", txtEmailName2, "txtEmailName2", {9, 2},
         cmdSendEmail2, "emailname2"},
        {&lblCat, "lblCat", "Category:", "custcat", cboCategory, "cboCategory", {10}, cboCatCategory},
    });
    // clang-format on
    customField(page, Schema::Table::Cust, 1, &lblCustom1, &txtCust1, &cmdCust1Cat);
    customField(page, Schema::Table::Cust, 2, &lblCustom2, &txtCust2, &cmdCust2Cat);
    // The two custom fields share row 11; the second one starts at column 2.
    FieldRows::place(grid, lblCustom1, txtCust1, cmdCust1Cat, {11});
    FieldRows::place(grid, lblCustom2, txtCust2, cmdCust2Cat, {11, 2});
    // cboSalutation is created in buildTab0Rest, which must therefore run before the tab chain
    // below names it.
    buildTab0Rest(page, grid);

    // clang-format off
    setTabChain({txtCustNo, cboSalutation, txtFname, txtLname, txtCoName, txtTitle, txtAddress1, txtAddress2, txtCity,
                 cboStates, cmdCatStates, txtPostalCode, cboCountry, cboCatCountry, txtWorkPhone, txtHomePhone,
                 txtMobilePhone, txtFaxphone, txtEmailName, cmdSendEmail, txtEmailName2, cmdSendEmail2, cboCategory,
                 cboCatCategory, txtCust1, cmdCust1Cat, txtCust2, cmdCust2Cat});
    // clang-format on

    connect(cboCatCategory, &QPushButton::clicked, this,
            [this] { cmdCatList_Click(cboCategory, CatType::CustomerCategory); });
    // Each list button reloads its own combo with the category type that belongs to that combo.
    connect(cboCatCountry, &QPushButton::clicked, this, [this] { cmdCatList_Click(cboCountry, CatType::Country); });
    connect(cmdCatStates, &QPushButton::clicked, this, [this] { cmdCatList_Click(cboStates, CatType::State); });
    connect(cmdCust1Cat, &QPushButton::clicked, this,
            [this] { cmdCustomList_Click(txtCust1, CatType::CustomerCustom1); });
    connect(cmdCust2Cat, &QPushButton::clicked, this,
            [this] { cmdCustomList_Click(txtCust2, CatType::CustomerCustom2); });
    // The address is read from the box at the moment of the click, as typed.
    connect(cmdSendEmail, &QPushButton::clicked, this, [this] { writeEmail(txtEmailName->text()); });
    connect(cmdSendEmail2, &QPushButton::clicked, this, [this] { writeEmail(txtEmailName2->text()); });
}

void frmCustomer::buildTab0Rest(QWidget* page, QGridLayout* grid)
{
    // An empty label at row 0, column 3, on the same row as the customer number.
    lblCustomerID = fieldLabel(page, "lblCustomerID", QString(), QString());
    grid->addWidget(lblCustomerID, 0, 3);
    // Editable, so any salutation can be typed besides the seven offered.
    cboSalutation = editable(new QComboBox(page), "cboSalutation");
    cboSalutation->setEditable(true);
    cboSalutation->addItems({QStringLiteral("Mr."), QStringLiteral("Miss."), QStringLiteral("Ms."),
                             QStringLiteral("Mrs."), QStringLiteral("Dr."), QStringLiteral("Rev."),
                             QStringLiteral("Prof.")});
    // Starts with no item chosen, so a new customer has no salutation until one is picked or
    // typed.
    cboSalutation->setCurrentIndex(-1);
    cboSalutation->setMinimumContentsLength(5);
    cboSalutation->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboSalutation->setAccessibleName(QStringLiteral("Salutation"));
    AccessibleNames::nameTextOfCombo(cboSalutation);
    FieldBox::fit(cboSalutation, Schema::Table::Cust, "salutation");
    auto* salutationName = new QHBoxLayout;
    salutationName->addWidget(cboSalutation);
    salutationName->addWidget(txtFname, 1);
    // The salutation and the first name share grid cell (1, 1), and the first name takes the spare
    // width.
    grid->addLayout(salutationName, 1, 1);

    lblMsg = fieldLabel(page, "lblMsg",
                        QStringLiteral("Additional contacts for this customer can be entered under the 'Notes' tab."),
                        QString());
    lblMsg->setWordWrap(true);
    grid->addWidget(lblMsg, 12, 0, 1, 4);
    lblNewCust = fieldLabel(page, "lblNewCust",
                            QStringLiteral("Press Apply button to save this customer and to access Product/Services "
                                           "and Issues tabs"),
                            QString());
    lblNewCust->setWordWrap(true);
    grid->addWidget(lblNewCust, 13, 0, 1, 4);
    // Row 14 takes the spare height, so the rows above stay packed at the top of the page.
    grid->setRowStretch(14, 1);
}

void frmCustomer::buildTab1(QWidget* page)
{
    txtNote = editable(FieldBox::textBox(page, Schema::Table::Cust, "notes"), "txtNote");
    txtNote->setAccessibleName(QStringLiteral("Notes"));
    cmdDTStamp_Notes = button(page, "cmdDTStamp_Notes", QStringLiteral("Date-Time Sta&mp"));
    setObjectTag(cmdDTStamp_Notes, QStringLiteral("E"));
    connect(cmdDTStamp_Notes, &QPushButton::clicked, this, [this] { cmdDTStamp_Notes_Click(); });
    grdContacts = new TypeAheadGuard<QTableWidget>(page);
    grdContacts->setObjectName(QStringLiteral("grdContacts"));
    grdContacts->setAccessibleName(QStringLiteral("Additional contacts"));
    // Tab and Shift+Tab leave the contacts grid at its ends instead of wrapping round inside it.
    leaveGridAtItsEnds(grdContacts);

    // Notes over contacts, the two halves apart by a small gap.
    auto* box = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(cmdDTStamp_Notes);
    box->addLayout(top);
    box->addWidget(txtNote, 1);
    box->addSpacing(17);
    box->addWidget(grdContacts, 1);
    // Tab order runs from the stamp button to the notes and then the grid, top to bottom as they
    // are laid out.
    setTabOrder(cmdDTStamp_Notes, txtNote);
    setTabOrder(txtNote, grdContacts);
}

// Builds one list page and returns its widgets through the reference parameters, so the same code
// serves both products/services and issues.
QWidget* frmCustomer::buildListTab(QTreeWidget*& lv, QLabel*& count, QPushButton*& newButton, QPushButton*& properties,
                                   QPushButton*& print, const QString& newTip)
{
    auto* page = new QWidget;
    lv = new QTreeWidget(page);
    lv->setRootIsDecorated(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setSortingEnabled(false);
    lv->header()->setSectionsClickable(true);
    lv->header()->setSortIndicatorShown(true);
    // The last section does not stretch; shareColumns sets every width itself.
    lv->header()->setStretchLastSection(false);
    count = new QLabel(page);
    // Both list pages give their buttons the same object names; they are told apart only by the
    // members that hold them.
    newButton = button(page, "cmdNew", QStringLiteral("Ne&w"), newTip);
    properties = button(page, "cmdProperties", QStringLiteral("&Properties"));
    print = button(page, "cmdPrintList", QStringLiteral("Print List"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(newButton);
    buttons->addWidget(properties);
    buttons->addWidget(print);
    buttons->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(lv, 1);
    body->addLayout(buttons);
    auto* box = new QVBoxLayout(page);
    box->addLayout(body, 1);
    box->addWidget(count);
    setTabOrder(lv, newButton);
    setTabOrder(newButton, properties);
    setTabOrder(properties, print);
    return page;
}

void frmCustomer::buildButtonBar()
{
    BtnBar = new QWidget(this);
    BtnBar->setObjectName(QStringLiteral("BtnBar"));
    cmdLabel = button(BtnBar, "cmdLabel", QStringLiteral("&Label"), QStringLiteral("Mailing label text"));
    cmdEmail = button(BtnBar, "cmdEmail", QStringLiteral("&Email"), QStringLiteral("Email customer information"));
    cmdPrint = button(BtnBar, "cmdPrint", QStringLiteral("&Preview"),
                      QStringLiteral("Print  Preview customer information"));
    // Refresh, Delete and Apply are made as locals and then also stored, with OK, in cmdRefresh,
    // cmdDelete, cmdOK and cmdApply.
    auto* refresh = button(BtnBar, "cmdRefresh", QStringLiteral("R&efresh"));
    auto* del = button(BtnBar, "cmdDelete", QStringLiteral("&Delete"));
    setObjectTag(del, QStringLiteral("E"));
    OKButton = button(BtnBar, "OKButton", QStringLiteral("OK"));
    setObjectTag(OKButton, QStringLiteral("E"));
    CancelButton = button(BtnBar, "CancelButton", QStringLiteral("Cancel"));
    auto* apply = button(BtnBar, "cmdApply", QStringLiteral("Apply"));
    setObjectTag(apply, QStringLiteral("E"));
    cmdRefresh = refresh;
    cmdDelete = del;
    cmdOK = OKButton;
    cmdApply = apply;

    auto* box = new QHBoxLayout(BtnBar);
    box->setContentsMargins(6, 4, 6, 4);
    box->addWidget(EM);
    box->addWidget(lblEdit);
    box->addStretch(1);
    // The buttons are added left to right in this order, after the stretch, so they sit together
    // at the right end.
    for (QPushButton* b : {cmdLabel, cmdEmail, cmdPrint, refresh, del, OKButton, CancelButton, apply})
        box->addWidget(b);
    // The row of tabs, the pages in turn (Tab reaches the shown one only),
    // then the button bar.
    setTabChain({TabCtl, txtCustNo});
    // clang-format off
    setTabChain({cmdCust2Cat, cmdDTStamp_Notes, txtNote, grdContacts, lvPS, cmdNewPS, cmdPropertiesPS, cmdPrintPS,
                 lvIssues, cmdNewIssue, cmdPropertiesIssues, cmdPrintIssues, lblEdit, cmdLabel, cmdEmail, cmdPrint,
                 refresh, del, OKButton, CancelButton, apply});
    // clang-format on

    connect(cmdLabel, &QPushButton::clicked, this, [this] { cmdLabel_Click(); });
    // Email sends the customer's information through FormEmail. It is disabled on the list tabs by
    // TabCtl_Click.
    connect(cmdEmail, &QPushButton::clicked, this, [this] { FormEmail(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // Refresh runs LoadData again for the current record.
    connect(refresh, &QPushButton::clicked, this, [this] { LoadData(); });
    connect(del, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(apply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
}

// --- Layout and events ------------------------------------------------------

void frmCustomer::layoutWindow()
{
    // The button bar along the bottom; the tabs take what is left, never
    // less than nothing.
    const int barHeight = BtnBar->sizeHint().height();
    const int w = width();
    const int h = height();
    // For a 300-pixel-high window and a 40-pixel bar, the bar sits at y 260 and the tabs fill 0 to
    // 260. A window shorter than the bar puts the bar at y 0 and gives the tabs zero height.
    BtnBar->setGeometry(0, Sys().NotBelowZeroInt(h - barHeight), w, barHeight);
    TabCtl->setGeometry(0, 0, w, Sys().NotBelowZeroInt(h - barHeight));
    // Column widths are recalculated after every layout, because the lists' width follows the
    // window.
    sizeListColumns();
}

// The preferred size comes from stacking the tab control's size over the bar's size.
QSize frmCustomer::sizeHint() const { return RecordFrame::tabsOverBar(TabCtl->sizeHint(), BtnBar->sizeHint()); }

QSize frmCustomer::minimumSizeHint() const
{
    return RecordFrame::tabsOverBar(TabCtl->minimumSizeHint(), BtnBar->minimumSizeHint());
}

void frmCustomer::sizeListColumns()
{
    // Columns share the list's width; the sortable date columns stay hidden.
    shareColumns(lvPS, {0.30, 0.34, 0.13, 0.13, 0.10}, 7);
    // Each list's five weights add up to 1.
    shareColumns(lvIssues, {0.10, 0.18, 0.37, 0.20, 0.15}, 7);
}

bool frmCustomer::eventFilter(QObject* watched, QEvent* event)
{
    // A list on a hidden tab gets its real width only when its tab shows.
    if (event->type() == QEvent::Resize && (watched == lvPS->viewport() || watched == lvIssues->viewport()))
        sizeListColumns();
    // This filter only reacts to resizes and never swallows an event; the base still sees
    // everything.
    return RecordWindow<QWidget>::eventFilter(watched, event);
}

void frmCustomer::resizeEvent(QResizeEvent* event)
{
    RecordWindow<QWidget>::resizeEvent(event);
    // The tabs and the bar have no layout on the window, so they are placed by hand on every
    // resize.
    layoutWindow();
}

void frmCustomer::TabCtl_Click()
{
    const int tab = TabCtl->currentIndex();
    // Tabs 2 and 3 are the lists. On them, the edit controls and lblEdit are hidden and Email is
    // disabled.
    const bool listTab = tab == 2 || tab == 3;
    EM->setVisible(!listTab);
    // lblEdit shows only off the list tabs and only when RowID is at least 1.
    lblEdit->setVisible(!listTab && RowID >= 1);
    cmdEmail->setEnabled(!listTab);
    // The page shown takes the focus: the notes, or the list of a list tab
    // (its New button is one Tab further).
    if (tab == 1)
        SysUI().CtlSetFocus(txtNote);
    else if (tab == 2)
        SysUI().CtlSetFocus(lvPS);
    else if (tab == 3)
        SysUI().CtlSetFocus(lvIssues);
    // The list just shown may only now have its real width, so its columns are shared out again.
    sizeListColumns();
}

void frmCustomer::closeEvent(QCloseEvent* event)
{
    // A list being filled lets other events run between its rows; the
    // window goes only once the fill is over.
    if (!m_fill.putOffClose(event))
        RecordWindow<QWidget>::closeEvent(event);
}

// --- Commands -----------------------------------------------------------------

void frmCustomer::OKButton_Click() { SaveAndClose(); }

// The result of SaveAndStay is not used here.
void frmCustomer::cmdApply_Click() { (void)SaveAndStay(); }

void frmCustomer::CancelButton_Click() { CancelAndClose(); }

void frmCustomer::cmdLabel_Click()
{
    // The viewer is made without a parent, so it can stay open after this window closes.
    auto* viewer = new frmRichEdit;
    viewer->Init(QStringLiteral("Mailing label text for ") + windowTitle(), MailingLabelText());
    placeOver(viewer, this);
    viewer->show();
}

// A new message to the address as typed; when no mail program takes it the
// user is told so, in the words of the chosen mail option, whenever the
// program gives up.
void frmCustomer::writeEmail(const QString& address)
{
    Sys().SendEmail(address, [] { MainWindow::NoMailMsg(); });
}

void frmCustomer::cmdCatList_Click(QComboBox* cbo, CatType::Kind catType)
{
    // The list editor runs an event loop of its own, in which this window
    // may be closed: then its list is left alone.
    const QPointer<frmCustomer> alive(this);
    if (MainWindow* main = mainWindow()) {
        if (catType == CatType::CustomerCategory)
            main->EditCustomerCategory();
        else if (catType == CatType::Country)
            main->EditCountryCategory();
        else
            main->EditStateCategory();
    }
    if (!alive)
        return;
    // The chosen item is remembered by its row id before the reload and chosen again afterwards;
    // -1 means nothing was chosen.
    const qint32 selected = SysUI().cboGetItemID(cbo);
    DBUI().LoadCbo(cbo, DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"), QStringLiteral("type"),
                   catType, true, true, -1);
    // The selection is cleared first, so if the remembered item is missing from the reloaded list,
    // nothing is left chosen.
    cbo->setCurrentIndex(-1);
    if (selected != -1)
        SysUI().cboSelectAtID(cbo, selected);
    // For the customer category the focus goes back to its list button; for states and countries
    // it goes to the combo.
    SysUI().CtlSetFocus(catType == CatType::CustomerCategory ? static_cast<QWidget*>(cboCatCategory) : cbo);
}

void frmCustomer::cmdCustomList_Click(QComboBox* cbo, CatType::Kind catType)
{
    // The typed text is kept across the reload and restored afterwards, so the editor's visit does
    // not lose what the user entered.
    const QString typed = cbo->currentText();
    const QPointer<frmCustomer> alive(this);
    // Runs through the replaceable hook, which by default opens the main window's custom-field
    // category editor.
    customListEditor()(catType);
    if (!alive)
        return;
    DBUI().LoadCbo(cbo, DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"), QStringLiteral("type"),
                   catType, true, false, -1);
    cbo->setCurrentIndex(-1);
    cbo->setEditText(typed);
    SysUI().CtlSetFocus(cbo);
}

void frmCustomer::cmdDTStamp_Notes_Click()
{
    // Inserts the current short date and time, " by " and the login name into the notes, then
    // returns the focus to the notes.
    SysUI().TxtCtlInsertStr(txtNote, Sys().CurrDateTimeShort() + QStringLiteral(" by ") + DB().LoginName());
    txtNote->setFocus();
}

void frmCustomer::cmdNewPS_Click()
{
    // Without the products/services permission, the click does nothing.
    if (!DB().Perm_PS())
        return;
    if (MainWindow* main = mainWindow())
        main->ShowPS(-1, RowID, true);
}

void frmCustomer::cmdNewIssue_Click()
{
    if (!DB().Perm_Issues())
        return;
    MainWindow* main = mainWindow();
    if (!main)
        return;
    // Stays -1 unless a template is chosen below.
    qint32 templateId = -1;
    // The window may be closed while the template is chosen: no issue for it.
    const QPointer<frmCustomer> alive(this);
    // With issue templates on, a false answer from GetIssueTemplateID ends the command without
    // opening an issue.
    if (IsIssueTemplatesEnabled() && !main->GetIssueTemplateID(templateId))
        return;
    if (alive)
        main->ShowIssue(-1, RowID, true, templateId);
}

void frmCustomer::cmdPrint_Click()
{
    // On a list tab, Preview prints that list with the customer's name in its title; on any other
    // tab it prints the customer form through FormPrint.
    const int tab = TabCtl->currentIndex();
    if (tab == 2)
        SysUI().ListViewPrint_GetPrinter(lvPS, QStringLiteral("Product/Services List for ") + MakeCustomerName(), true);
    else if (tab == 3)
        SysUI().ListViewPrint_GetPrinter(lvIssues, QStringLiteral("Issue List for ") + MakeCustomerName(), true);
    else
        FormPrint();
}
