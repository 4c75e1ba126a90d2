/*
 * Shows the customer search dialog and checks what the user enters before handing it on. The
 * constructor lays out a list of search types and a text box, and Form_Load then fills the list,
 * giving each item its type code in Qt::UserRole, and restores the last type and text from the
 * preferences. OKButton_Click checks the text against the chosen type and the user's permission.
 * It then stores the text and type in the members the getters return and in the preferences, and
 * accepts. Cancel rejects and leaves OKPressed false.
 */
#include "customers/frmLookupCustomer.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/mdlRegistry.h"
#include "common/ui/AccessibleNames.h"
#include "common/ui/FirstField.h"
#include "common/ui/HelpContext.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "forms/clsCustomLabels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Code of the "Customer ID is:" entry, the one search type whose text must be a number.
constexpr int kCustomerIdType = 5;

// A customer row identifier as typed: one to nine digits (blanks around
// them dropped) worth at least 1. A longer number would have to be cut and
// would then name another customer.
bool isCustomerId(const QString& text)
{
    // At most nine digits stays below the qint32 limit of 2147483647, so toInt cannot overflow;
    // empty text is refused.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        // Only ASCII digits pass, so signs and inner blanks are refused: "0042" passes as 42,
        // while "0" and "-5" fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return text.toInt() >= 1;
}

} // namespace

frmLookupCustomer::frmLookupCustomer(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lookup Customer"));

    Label1 = new QLabel(QStringLiteral("Search Type:"), this);
    cboType = new QListWidget(this);
    // The list takes its accessible name from Label1, while the text box is bound to Label2 as its
    // buddy.
    AccessibleNames::nameByLabel(cboType, Label1);
    Label2 = new QLabel(QStringLiteral("Search String:"), this);
    txtSearch = new QLineEdit(this);
    Label2->setBuddy(txtSearch);
    cmdClear = new QPushButton(QStringLiteral("C&lear"), this);
    // Search is the only default button, so Enter in the text box searches; Clear and Cancel do
    // not become the default when they take focus.
    cmdClear->setAutoDefault(false);
    lblMsg = new QLabel(QStringLiteral("TIP: Leave blank to display all customers"), this);
    OKButton = new QPushButton(QStringLiteral("&Search"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setAutoDefault(false);

    auto* text = new QHBoxLayout;
    text->addWidget(txtSearch, 1);
    text->addWidget(cmdClear);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cboType);
    layout->addWidget(Label2);
    layout->addLayout(text);
    layout->addWidget(lblMsg);
    layout->addLayout(buttons);
    setTabOrder(cboType, txtSearch);
    setTabOrder(txtSearch, cmdClear);
    setTabOrder(cmdClear, OKButton);
    setTabOrder(OKButton, CancelButton);

    // Clear empties only the text and leaves the chosen type as it is.
    connect(cmdClear, &QPushButton::clicked, txtSearch, &QLineEdit::clear);
    connect(OKButton, &QPushButton::clicked, this, &frmLookupCustomer::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmLookupCustomer::CancelButton_Click);

    // Form_Load runs once the widgets exist, because it fills cboType and txtSearch.
    Form_Load();
    // The remembered type is chosen already: what the user types at once is
    // the text to search for, in place of the one remembered.
    txtSearch->selectAll();
    focusShown(txtSearch);
}

void frmLookupCustomer::Form_Load()
{
    HelpContext::set(this, 1210);
    const auto label = [](const char* field) {
        return CustomLabels().GetCustomerLabelName(QString::fromLatin1(field), false);
    };
    // The list order is not the code order (6 comes before 5); selection and the saved preference
    // both go by code, not by row.
    const std::pair<QString, int> entries[] = {
        {QStringLiteral("Primary Contact's ") + label("lastname") + QStringLiteral(" starts with or is:"), 1},
        {label("company") + QStringLiteral(" starts with or is:"), 2},
        {label("custno") + QStringLiteral(" starts with or is:"), 3},
        {label("workphone") + QStringLiteral(" starts with or is:"), 4},
        {QStringLiteral("Phone/Address/City/Zip contains:"), 6},
        {QStringLiteral("Customer ID is:"), kCustomerIdType},
    };
    for (const auto& [entry, code] : entries) {
        auto* item = new QListWidgetItem(entry, cboType);
        item->setData(Qt::UserRole, code);
    }
    // Wide and high enough for every entry, without scroll bars.
    const int frame = 2 * cboType->frameWidth();
    // The width fits the widest entry; the height is one row's height times the number of entries,
    // plus the frame.
    cboType->setMinimumWidth(cboType->sizeHintForColumn(0) + frame + 8);
    cboType->setFixedHeight(cboType->sizeHintForRow(0) * cboType->count() + frame + 4);
    txtSearch->setText(GetPrefString(QStringLiteral("LastCustSearchStr")));
    // Row 0 is selected before the remembered code is looked up, so the list starts with a
    // selection.
    cboType->setCurrentRow(0);
    SysUI().lbSelectAtID(cboType, GetPrefLong(QStringLiteral("LastCustSearchType")));
}

void frmLookupCustomer::OKButton_Click()
{
    QString searchStr = Sys().trimBlanks(txtSearch->text());
    const int searchType = SysUI().lbGetItemID(cboType);
    // For example type 5 with "12a" or "0" shows the message and the dialog stays open.
    if (searchType == kCustomerIdType && !isCustomerId(searchStr)) {
        MsgBox(QStringLiteral("Customer ID must be numeric!"), MsgStyle::Exclamation);
        return;
    }
    // An empty search string lists every customer and is allowed only with report permission.
    if (searchStr.isEmpty() && !DB().Perm_ReportsNoMsg()) {
        MsgBox(QStringLiteral("'Search String:' must be entered. Request 'Edit Report' permission from your "
                              "administrator to enable query without search string."),
               MsgStyle::Exclamation);
        return;
    }
    // The members and preferences change only on this accepted path, so a refused entry leaves the
    // earlier values in place.
    m_searchStr = searchStr;
    m_searchType = searchType;
    SavePrefLong(QStringLiteral("LastCustSearchType"), searchType);
    SavePrefString(QStringLiteral("LastCustSearchStr"), searchStr);
    m_okPressed = true;
    accept();
}

void frmLookupCustomer::CancelButton_Click()
{
    m_okPressed = false;
    reject();
}
