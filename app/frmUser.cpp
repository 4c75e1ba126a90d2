/*
 * Edits one row of the users table in a modal dialog built on RecordWindow<QDialog>, with a login
 * tab (name fields, active flag, role buttons, permission list), a note tab and a last-edit tab.
 * LoadData refills the boxes from the stored record. OK and Apply run SaveData, which validates,
 * gathers the boxes into a RecColl through collectFields and hands it to StoreRecord. List rows
 * and characters of a permission string match up by position, and Saved tells the caller that a
 * store went through.
 */
#include "app/frmUser.h"

#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "data/ui/FieldRows.h"
#include "forms/EditModeCtl.h"
#include "forms/StatisticCtl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Table file name given to the base window and to the record lookups; a collection is tagged with
// it before a read.
const QString kTable = QStringLiteral("bccuser.dbf");

// The permission list: text and position in the permission string.
const std::pair<const char*, int> kPermissions[frmUser::kPermissionRows] = {
    {"Edit Customers", 1},
    {"Edit Product/Services", 2},
    {"Edit Issues", 3},
    {"Edit Reports", 4},
    {"Allow Mail/Email (from Customer Reports)", 5},
    {"List Management", 6},
    {"Database Admin", 7},
};

// Login length bounds checked by ValidateData; the upper one is also passed to the login row as
// its cap. A login of 2 or 21 characters is refused.
constexpr int kLoginMin = 3;
constexpr int kLoginMax = 20;
// Names and department are kept shorter than their fields.
constexpr int kNameMax = 25;
// collectFields cuts first and last name to 25 characters and department to 30 before storing, so
// a 28-character last name is saved as its first 25.
constexpr int kDeptMax = 30;

} // namespace

// Builds the three tabs and the button row, then sets blank defaults through InitControls; the
// record itself is read later, by LoadData.
frmUser::frmUser(QWidget* parent)
    : RecordWindow<QDialog>({QString(), DB().UserTable(), kTable, QStringLiteral("_userinfo"), nullptr, QString()},
                            parent)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("User Properties"));
    HelpContext::set(this, kHelpContext);

    TabCtl = new QTabWidget(this);
    TabCtl->setObjectName(QStringLiteral("TabCtl"));
    TabCtl->addTab(buildLoginTab(), QStringLiteral("&Login"));
    txtNote = FieldBox::textBox(this, Schema::Table::User, "note");
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setAccessibleName(QStringLiteral("Additional Information"));
    setObjectTag(txtNote, QStringLiteral("E"));
    TabCtl->addTab(txtNote, QStringLiteral("&Additional Information"));
    auto* editTab = new QWidget(this);
    auto* editLayout = new QVBoxLayout(editTab);
    // LE sits alone at the top of the third tab, with a stretch below it.
    editLayout->addWidget(LE);
    editLayout->addStretch();
    TabCtl->addTab(editTab, QStringLiteral("Last E&dit"));
    // Index 1 is the note tab, added second, so switching to it puts the cursor in the note box;
    // reordering the tabs means changing this index too.
    connect(TabCtl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            SysUI().CtlSetFocus(txtNote);
    });

    auto* refresh = new QPushButton(QStringLiteral("R&efresh"), this);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OKButton->setDefault(true);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    apply->setObjectName(QStringLiteral("cmdApply"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The same buttons are also kept in cmdRefresh, cmdApply and cmdOK, which are declared outside
    // this class; SetUI below uses cmdRefresh.
    cmdRefresh = refresh;
    cmdApply = apply;
    cmdOK = OKButton;
    // Refresh reloads the shown record over any unsaved edits, since LoadData starts with
    // InitControls.
    connect(refresh, &QPushButton::clicked, this, [this] { LoadData(); });
    connect(apply, &QPushButton::clicked, this, &frmUser::cmdApply_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmUser::OKButton_Click);
    // Cancel goes through the overridden reject, so QueryClose decides whether the window closes.
    connect(CancelButton, &QPushButton::clicked, this, &frmUser::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(EM);
    top->addStretch();
    top->addWidget(lblEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TabCtl);
    layout->addLayout(buttons);

    // The Tab order of the layout: the contract's controls were made first.
    // The edit button closes the round: the tab control itself stays in the
    // focus chain behind the last button and hands the focus to its tabs, so
    // a round begun at the edit button would never come back to it.
    setTabChain({TabCtl, txtLogin, txtFirstname, txtLastname, txtDept, chkActive, optUser, lstPermissions, optAdmin,
                 txtNote, refresh, apply, OKButton, CancelButton, lblEdit});

    // Fills the permission list and sets defaults; it must run after the builders because it
    // touches every box. Clearing lblMsg leaves the new-user note to Init.
    InitControls();
    lblMsg->clear();
    TabCtl->setCurrentIndex(0);
    // Saved starts false, so a window closed without storing makes the caller skip its reload.
    Saved = false;
}

// Builds the first tab: Frame2 holds the four text rows in grid rows 0 to 3 with the Active box at
// row 4, column 1. Frame1 holds the role buttons around the permission list, and lblMsg sits at
// the bottom.
QWidget* frmUser::buildLoginTab()
{
    auto* tab = new QWidget(this);
    Frame2 = new QGroupBox(QStringLiteral("User Information"), tab);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* info = new QGridLayout(Frame2);
    // Caption, field, place (row), stored field and the box's cap.
    // clang-format off
    FieldRows::build(Frame2, info, Schema::Table::User, {
        {nullptr, nullptr, "Login Name:", nullptr, txtLogin, "txtLogin", {0}, nullptr, "login", kLoginMax},
        {nullptr, nullptr, "First Name:", nullptr, txtFirstname, "txtFirstname", {1}, nullptr, "firstname", kNameMax},
        {nullptr, nullptr, "Last Name:", nullptr, txtLastname, "txtLastname", {2}, nullptr, "lastname", kNameMax},
        {nullptr, nullptr, "Department:", nullptr, txtDept, "txtDept", {3}, nullptr, "dept", kDeptMax},
    });
    // clang-format on
    chkActive = editable(new QCheckBox(QStringLiteral("Active"), Frame2), "chkActive");
    info->addWidget(chkActive, 4, 1);

    Frame1 = new QGroupBox(QStringLiteral("Roles && Permissions"), tab);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optUser = new QRadioButton(QStringLiteral("User Role (Rights && permissions as follows:)"), Frame1);
    optAdmin = new QRadioButton(QStringLiteral("Administrator Role  (Has ALL rights && permissions)"), Frame1);
    optUser->setObjectName(QStringLiteral("optUser"));
    optAdmin->setObjectName(QStringLiteral("optAdmin"));
    setObjectTag(optUser, QStringLiteral("E"));
    setObjectTag(optAdmin, QStringLiteral("E"));
    // Ids 0 and 1 are what checkedId, setRole and collectFields use for the user and administrator
    // roles; with neither checked, checkedId is -1.
    UserType = new QButtonGroup(this);
    UserType->addButton(optUser, 0);
    UserType->addButton(optAdmin, 1);
    // The checked state, not the click: assistive tools and the keyboard
    // check a role without clicking it.
    connect(UserType, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled also fires for the button that loses its check, so this filter runs the update
        // once per change.
        if (checked)
            SetUI_LBPerm();
    });
    lstPermissions = new QListWidget(Frame1);
    lstPermissions->setObjectName(QStringLiteral("lstPermissions"));
    lstPermissions->setAccessibleName(QStringLiteral("Permissions"));
    // MultiSelection lets each click toggle one row on its own, so every permission is marked
    // independently.
    lstPermissions->setSelectionMode(QAbstractItemView::MultiSelection);
    setObjectTag(lstPermissions, QStringLiteral("E"));
    Label4 = new QLabel(
        QStringLiteral("TIP: 'Edit' permission allows user to add/delete/update otherwise the screen is read-only"),
        Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    auto* roles = new QVBoxLayout(Frame1);
    roles->addWidget(optUser);
    roles->addWidget(lstPermissions);
    roles->addWidget(optAdmin);
    roles->addWidget(Label4);

    lblMsg = new QLabel(tab);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addWidget(lblMsg);
    return tab;
}

void frmUser::Init(qint32 rowId, bool editMode)
{
    // Row ids below 1 mean a new user, so only then does the note about the starting password
    // appear.
    lblMsg->setText(rowId < 1 ? QStringLiteral("NOTE: The initial password for the user is the same as Login Name.")
                              : QString());
    RecordWindow<QDialog>::Init(rowId, editMode);
}

void frmUser::InitControls()
{
    for (QLineEdit* box : {txtLogin, txtFirstname, txtLastname, txtDept})
        box->clear();
    txtNote->clear();
    // New users start active. The list is rebuilt from kPermissions each time, and each row keeps
    // its string position under Qt::UserRole for GetPermListBox.
    chkActive->setChecked(true);
    lstPermissions->clear();
    for (const auto& [text, position] : kPermissions) {
        auto* item = new QListWidgetItem(QLatin1String(text), lstPermissions);
        item->setData(Qt::UserRole, position);
    }
    // Marks the rows that the default permission string turns on, so a new user starts with those.
    SetPermListBox(DB().GetDefaultPermissionsStr());
    RecordWindow<QDialog>::InitControls();
}

void frmUser::setRole(int index)
{
    // button() gives null for an id not in the group, so an unknown index changes nothing.
    if (QAbstractButton* button = UserType->button(index))
        button->setChecked(true);
}

void frmUser::LoadData()
{
    const WaitCursor busy;
    // Resetting first means a missing or unread record leaves blank defaults rather than the
    // previous user's values.
    InitControls();
    // Only stored rows are read; for a new user (RowID below 1) the defaults stay and just the
    // title is stamped.
    if (RowID > 0 && DB().CheckIfRecExists(table().path, kTable, RowID, false)) {
        RecColl coll(table().path, RowID, table().rectype);
        coll.set(QStringLiteral("_tablename"), kTable);
        if (readRecord(coll)) {
            txtLogin->setText(coll.text(QStringLiteral("login")));
            txtFirstname->setText(coll.text(QStringLiteral("firstname")));
            txtLastname->setText(coll.text(QStringLiteral("lastname")));
            txtDept->setText(coll.text(QStringLiteral("dept")));
            // The flag is stored as "T" or "F"; anything but "T" shows as inactive.
            chkActive->setChecked(coll.text(QStringLiteral("useractive")) == QLatin1String("T"));
            // Only a usertype equal to the administrator code picks the administrator button; any
            // other value falls to the user role.
            setRole(coll.text(QStringLiteral("usertype")) == DB().AdminCode() ? 1 : 0);
            txtNote->setPlainText(coll.text(QStringLiteral("note")));
            // Applied after the role, so the marks come from the record and not from the defaults
            // set by InitControls.
            SetPermListBox(coll.text(QStringLiteral("perm")));
        }
        coll.clear();
        UpdateLastEditCtl();
    }
    // The time in the title shows when the data was last read.
    setWindowTitle(QStringLiteral("User Properties @ ") + Sys().CurrTimeAMPM());
}

void frmUser::SetUI()
{
    RecordWindow<QDialog>::SetUI();
    SetUI_LBPerm();
    // A new user (RowID below 0) has no last edit to show and nothing stored to reload.
    lblEdit->setVisible(RowID >= 0);
    if (RowID < 0)
        cmdRefresh->setEnabled(false);
}

void frmUser::SetUI_LBPerm()
{
    // Outside edit mode the list's enabled state is left untouched here.
    if (EM->InEditMode())
        lstPermissions->setEnabled(UserType->checkedId() == 0);
}

void frmUser::SetPermListBox(const QString& perm)
{
    for (int row = 0; row < lstPermissions->count(); ++row)
        lstPermissions->item(row)->setSelected(row < perm.size() && perm.at(row) == QLatin1Char('1'));
    // Drops the current row without touching the marks, so no row looks picked after loading.
    lstPermissions->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

QString frmUser::GetPermListBox() const
{
    // Starts from the default string, so any position with no list row keeps its default character
    // and the length stays the default's.
    QString perm = DB().GetDefaultPermissionsStr();
    for (int row = 0; row < lstPermissions->count(); ++row) {
        const QListWidgetItem* item = lstPermissions->item(row);
        const int position = item->data(Qt::UserRole).toInt();
        // Writes by stored position, not row index. With Edit Reports (position 4) marked, index 3
        // becomes "1". Positions outside the string are skipped.
        if (position >= 1 && position <= perm.size())
            perm[position - 1] = item->isSelected() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return perm;
}

bool frmUser::ValidateData()
{
    const QString login = txtLogin->text();
    // The message lists every login rule at once; "ab", for example, fails on length alone (2 <
    // 3).
    if (!Sys().StrAlphaDigitOnly(login) || login.size() < kLoginMin || login.size() > kLoginMax) {
        const QString crlf = QStringLiteral("\r\n");
        const QString length =
            QStringLiteral("Login Name must be between %1 and %2 characters long.").arg(kLoginMin).arg(kLoginMax);
        Sys().ShowMsg(length + crlf + QStringLiteral("Login Name may NOT contain spaces.") + crlf
                          + QStringLiteral("Login Name may only contain characters (A-Z) or digits (0-9).") + crlf,
                      MsgIcon::Warning, MsgHelp::None);
        return false;
    }
    if (UserType->checkedId() < 0) {
        Sys().ShowMsg(QStringLiteral("Please choose either 'Administrator Role' or 'User Role' in the 'Roles & "
                                     "Permissions' section."),
                      MsgIcon::Warning, MsgHelp::None);
        return false;
    }
    // Checked last, as it is the only test here that reads the table; RowID goes along with the
    // login.
    if (!DB().IsUniqueVal(RowID, login, QStringLiteral("login"), table().path)) {
        Sys().ShowMsg(QStringLiteral("Login name must be unique within the database!"), MsgIcon::Warning,
                      MsgHelp::None);
        return false;
    }
    return true;
}

bool frmUser::SaveData()
{
    if (!ValidateData())
        return false;
    RecColl coll;
    collectFields(coll);
    return StoreRecord(coll);
}

void frmUser::collectFields(RecColl& coll)
{
    coll.add(QStringLiteral("login"), txtLogin->text());
    // Stored as "T" or "F", the form LoadData reads back.
    coll.add(QStringLiteral("useractive"), chkActive->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
    // Role id 1 stores the administrator code; any other id stores the user code.
    coll.add(QStringLiteral("usertype"), UserType->checkedId() == 1 ? DB().AdminCode() : DB().UserCode());
    // The permission string is stored under either role, whatever the list's enabled state.
    coll.add(QStringLiteral("perm"), GetPermListBox());
    coll.add(QStringLiteral("firstname"), txtFirstname->text().left(kNameMax));
    coll.add(QStringLiteral("lastname"), txtLastname->text().left(kNameMax));
    coll.add(QStringLiteral("dept"), txtDept->text().left(kDeptMax));
    // The box keeps line breaks as LF; the stored note has them as CR LF.
    coll.add(QStringLiteral("note"), txtNote->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void frmUser::OKButton_Click()
{
    if (!SaveData())
        return;
    // Set only after a store. accept then closes the window directly, without the QueryClose step
    // that reject runs.
    Saved = true;
    QDialog::accept();
}

void frmUser::cmdApply_Click()
{
    if (!SaveData())
        return;
    // The window stays open in view mode after storing, and Saved lets the caller reload even if
    // the window is later cancelled.
    EM->ViewMode();
    showKeptChanges();
    UpdateLastEditCtl();
    SetUI();
    Saved = true;
}

void frmUser::reject()
{
    // A refusal from QueryClose keeps the window open.
    if (QueryClose())
        QDialog::reject();
}

void frmUser::closeEvent(QCloseEvent* event)
{
    // The close box goes through reject(), which asks once.
    QDialog::closeEvent(event);
}
