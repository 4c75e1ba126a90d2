/*
 * Builds the search dialog's controls, then fills the two lists, sets the defaults and restores
 * the last accepted search from stored preferences. Search checks the choices, copies them into
 * the members that the getters return, saves them back to the same preferences and closes with
 * accept. Cancel closes with reject and leaves the saved preferences unchanged. Callers read
 * OKPressed and the getters once the dialog has closed.
 */
#include "issues/frmSearchIssues.h"

#include "common/clsSystem.h"
#include "common/mdlRegistry.h"
#include "common/ui/HelpContext.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "data/ui/clsDBUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Preference keys in the same order as ckSearchWhat and the whats labels (short description,
// description, resolution). Form_Load and OKButton_Click index both arrays with the same i, so the
// orders must stay matched.
const char* const kSearchWhatSettings[] = {"LastIssueSearchShortDesc", "LastIssueSearchDesc",
                                           "LastIssueSearchResolution"};

// Returns the label it was given, so a label can be created and named in one expression.
QLabel* named(QLabel* label, const char* name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

frmSearchIssues::frmSearchIssues(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Search Issues"));
    buildControls();
    Form_Load();
}

void frmSearchIssues::buildControls()
{
    Label1 = named(new QLabel(QStringLiteral("Search words:"), this), "Label1");
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    Label1->setBuddy(txtSearch);
    cmdClear = new QPushButton(QStringLiteral("C&lear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setAutoDefault(false);
    Label4 = named(new QLabel(QStringLiteral("TIP: Separate keywords by spaces"), this), "Label4");
    lblMsg = named(
        new QLabel(QStringLiteral("Leave blank to display all issues for the selected Product/Service"), this),
        "lblMsg");
    Label3 = named(new QLabel(QStringLiteral("Search options:"), this), "Label3");
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    Label3->setBuddy(cboType);
    Label5 = named(new QLabel(QStringLiteral("TIP: Select \"ANY of these Words\" to get maximum hits"), this),
                   "Label5");
    Label7 = named(new QLabel(QStringLiteral("Search what:"), this), "Label7");
    const QString whats[] = {QStringLiteral("Short Description"), QStringLiteral("Description"),
                             QStringLiteral("Resolution")};
    // ckSearchWhat has three slots, matching the three whats entries; the object names are
    // ckSearchWhat0 to ckSearchWhat2.
    for (size_t i = 0; i < ckSearchWhat.size(); ++i) {
        ckSearchWhat[i] = new QCheckBox(whats[i], this);
        ckSearchWhat[i]->setObjectName(QStringLiteral("ckSearchWhat%1").arg(i));
    }
    Label7->setBuddy(ckSearchWhat[0]);
    Label8 = named(
        new QLabel(QStringLiteral("TIP: Checking 'Description' or 'Resolution' will slow down search"), this),
        "Label8");
    Label2 = named(new QLabel(QStringLiteral("Product/Service:"), this), "Label2");
    cboPS = new QComboBox(this);
    cboPS->setObjectName(QStringLiteral("cboPS"));
    Label2->setBuddy(cboPS);
    Label6 = named(new QLabel(QStringLiteral("TIP: Select SPECIFIC Product/Service to SPEED UP your search"), this),
                   "Label6");
    OKButton = new QPushButton(QStringLiteral("Search"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    cmdReset = new QPushButton(QStringLiteral("Reset"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setAutoDefault(false);

    auto* grid = new QGridLayout;
    auto* words = new QHBoxLayout;
    words->addWidget(txtSearch, 1);
    words->addWidget(cmdClear);
    grid->addWidget(Label1, 0, 0);
    grid->addLayout(words, 0, 1);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(lblMsg, 2, 1);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(cboType, 3, 1);
    grid->addWidget(Label5, 4, 1);
    grid->addWidget(Label7, 5, 0);
    // The three boxes take grid rows 5, 6 and 7, which is why Label8 and everything below it start
    // at row 8.
    for (int i = 0; i < 3; ++i)
        grid->addWidget(ckSearchWhat[size_t(i)], 5 + i, 1);
    grid->addWidget(Label8, 8, 1);
    grid->addWidget(Label2, 9, 0);
    grid->addWidget(cboPS, 9, 1);
    grid->addWidget(Label6, 10, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(cmdReset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setTabChain({txtSearch, cmdClear, cboType, ckSearchWhat[0], ckSearchWhat[1], ckSearchWhat[2], cboPS, OKButton,
                 CancelButton, cmdReset});

    connect(OKButton, &QPushButton::clicked, this, &frmSearchIssues::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSearchIssues::CancelButton_Click);
    // Clear empties only the words; the other choices stay as they are.
    connect(cmdClear, &QPushButton::clicked, this, [this] { txtSearch->setText(QString()); });
    connect(cmdReset, &QPushButton::clicked, this, &frmSearchIssues::Reset);
}

void frmSearchIssues::Form_Load()
{
    HelpContext::set(this, 1220);
    m_okPressed = false;
    m_searchStr.clear();
    // The item data values 1 and 2 are the ids that cboGetItemID returns, that are saved as
    // LastIssueSearchType, and that Reset selects (1).
    cboType->addItem(QStringLiteral("ANY of these Words"), 1);
    cboType->addItem(QStringLiteral("ALL of these Words"), 2);
    m_psid = -1;
    // The -1 "All" entry is added before LoadCbo adds the categories, so it sits at index 0, which
    // is the entry Reset selects.
    cboPS->addItem(QStringLiteral("All Products/Services"), -1);
    DBUI().LoadCbo(cboPS, DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"), QStringLiteral("type"),
                   2, false, false, -1);
    // Reset sets the defaults first, and the saved preferences below then replace them. A box is
    // ticked only when its saved value is exactly 1.
    Reset();
    txtSearch->setText(GetPrefString(QStringLiteral("LastIssueSearchStr")));
    SysUI().cboSelectAtID(cboType, GetPrefLong(QStringLiteral("LastIssueSearchType")));
    SysUI().cboSelectAtID(cboPS, GetPrefLong(QStringLiteral("LastIssueSearchPSID")));
    for (size_t i = 0; i < ckSearchWhat.size(); ++i)
        ckSearchWhat[i]->setChecked(GetPrefLong(QLatin1String(kSearchWhatSettings[i])) == 1);
}

void frmSearchIssues::Reset()
{
    txtSearch->setText(QString());
    SysUI().cboSelectAtID(cboType, 1);
    // Only m_searchType is reset here; the other members keep the values from the last accepted
    // search.
    m_searchType = 1;
    cboPS->setCurrentIndex(0);
    for (QCheckBox* box : ckSearchWhat)
        box->setChecked(false);
}

void frmSearchIssues::OKButton_Click()
{
    const bool anyTicked = ckSearchWhat[0]->isChecked() || ckSearchWhat[1]->isChecked() || ckSearchWhat[2]->isChecked();
    // Words that are not blank after trimming, with no box ticked, are refused and the dialog
    // stays open. Blank words are allowed without any box ticked, because lblMsg says a blank
    // search lists every issue for the product/service.
    if (!Sys().trimBlanks(txtSearch->text()).isEmpty() && !anyTicked) {
        Sys().ShowMsg(QStringLiteral("Please check at least one item next to 'Search what'."), MsgIcon::Warning,
                      MsgHelp::None);
        return;
    }
    // The text is stored untrimmed, exactly as typed.
    m_searchStr = txtSearch->text();
    m_searchType = SysUI().cboGetItemID(cboType);
    m_psid = SysUI().cboGetItemID(cboPS);
    m_searchDesc = ckSearchWhat[1]->isChecked();
    m_searchShortDesc = ckSearchWhat[0]->isChecked();
    m_searchResolution = ckSearchWhat[2]->isChecked();
    // Preferences are saved only here, when a search is accepted.
    SavePrefString(QStringLiteral("LastIssueSearchStr"), m_searchStr);
    SavePrefLong(QStringLiteral("LastIssueSearchType"), m_searchType);
    SavePrefLong(QStringLiteral("LastIssueSearchPSID"), m_psid);
    for (size_t i = 0; i < ckSearchWhat.size(); ++i)
        SavePrefLong(QLatin1String(kSearchWhatSettings[i]), ckSearchWhat[i]->isChecked() ? 1 : 0);
    // m_okPressed is set before the dialog closes, so the caller can tell Search from Cancel after
    // exec returns.
    m_okPressed = true;
    hide();
    accept();
}

void frmSearchIssues::CancelButton_Click()
{
    m_okPressed = false;
    hide();
    reject();
}
