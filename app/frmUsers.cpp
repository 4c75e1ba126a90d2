/*
 * Lists every row of the users table in a four-column list and opens a frmUser window to add or
 * edit one. LoadData walks the table into list items keyed "N<id>", and selectedId turns the
 * selected key back into a row id for Properties and Reset Password. When a user window reports a
 * save, openUser reloads the list and selects the stored row. Selection changes drive SetUI, which
 * enables the row buttons only while a row is picked.
 */
#include "app/frmUsers.h"

#include "app/frmUser.h"
#include "common/PromptService.h"
#include "common/RunError.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/EnterInList.h"
#include "common/ui/FirstSize.h"
#include "common/ui/HelpContext.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "data/HeldTable.h"
#include "data/TableWalk.h"
#include "data/clsDB.h"
#include "forms/WindowCreators.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Table file name for the existence checks made before a row is opened or its password reset.
const QString kTable = QStringLiteral("bccuser.dbf");

// Letter case is ignored, so "admin" and "Admin" both match.
bool isAdminAccount(const QString& login) { return login.toUpper() == QLatin1String("ADMIN"); }

} // namespace

frmUsers::frmUsers(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUsers"));
    setWindowTitle(QStringLiteral("Edit Users"));
    HelpContext::set(this, kHelpContext);
    // Default way of showing the user window; openUser always calls through this member, so it can
    // be replaced.
    showUserWindow = [](frmUser& window) { Prompts().execDialog(&window); };

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lv = new QTreeWidget(Frame1);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setAccessibleName(QStringLiteral("Users"));
    lv->setRootIsDecorated(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setColumnCount(4);
    lv->setHeaderLabels(
        {QStringLiteral("Login Name"), QStringLiteral("Name"), QStringLiteral("Role"), QStringLiteral("Active?")});
    lv->header()->setSectionsClickable(true);
    // The window first opens wide enough for every column.
    lv->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    onEnterInList(lv, [this] { cmdProperties_Click(); });
    lblNumUsers = new QLabel(QStringLiteral("x Users"), Frame1);
    lblNumUsers->setObjectName(QStringLiteral("lblNumUsers"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lv);
    frameLayout->addWidget(lblNumUsers);

    cmdAdd = new QPushButton(QStringLiteral("A&dd..."), this);
    cmdProperties = new QPushButton(QStringLiteral("&Properties"), this);
    cmdRemove = new QPushButton(QStringLiteral("&Remove"), this);
    cmdResetPassword = new QPushButton(QStringLiteral("Reset Password"), this);
    cmdRefresh = new QPushButton(QStringLiteral("R&efresh"), this);
    OKButton = new QPushButton(QStringLiteral("&Close"), this);
    const std::pair<QPushButton*, const char*> names[] = {
        {cmdAdd, "cmdAdd"},         {cmdProperties, "cmdProperties"},
        {cmdRemove, "cmdRemove"},   {cmdResetPassword, "cmdResetPassword"},
        {cmdRefresh, "cmdRefresh"}, {OKButton, "OKButton"},
    };
    // Enter on the list opens the properties; no button takes it first.
    for (const auto& [button, name] : names) {
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
    }
    connect(cmdAdd, &QPushButton::clicked, this, &frmUsers::cmdAdd_Click);
    connect(cmdProperties, &QPushButton::clicked, this, &frmUsers::cmdProperties_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmUsers::cmdRemove_Click);
    connect(cmdResetPassword, &QPushButton::clicked, this, &frmUsers::cmdResetPassword_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmUsers::cmdRefresh_Click);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(lv, &QTreeWidget::itemSelectionChanged, this, &frmUsers::SetUI);
    onDoubleClickInList(lv, [this] { cmdProperties_Click(); });
    connect(lv->header(), &QHeaderView::sectionClicked, this, [this](int column) { SysUI().LVSort(lv, column); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAdd, cmdProperties, cmdRemove, cmdResetPassword, cmdRefresh})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);
    setTabChain({lv, cmdAdd, cmdProperties, cmdRemove, cmdResetPassword, cmdRefresh, OKButton});

    // Starts with no particular row to pick (-1), then sets the buttons before fitFirstSize sizes
    // the window.
    LoadData(-1);
    SetUI();
    fitFirstSize(this);
}

void frmUsers::DisplayUserCnt()
{
    // One top-level item per user read, so 12 rows give "12 user(s)".
    lblNumUsers->setText(QString::number(lv->topLevelItemCount()) + QStringLiteral(" user(s)"));
}

void frmUsers::SetUI()
{
    const bool selected = SysUI().LvIsItemSelected(lv);
    cmdRemove->setEnabled(selected);
    cmdProperties->setEnabled(selected);
    cmdResetPassword->setEnabled(selected);
}

void frmUsers::LoadData(qint32 SelectID)
{
    WaitCursor busy;
    // Read before the list is cleared, so the earlier selection can be put back at the end.
    const QString remembered = SysUI().LvGetSelectedItemKey(lv);
    HeldTable table(DB().UserTable());
    // If the table can't be held, the list keeps its old rows and count.
    if (!table)
        return;
    constexpr const char* kFields[] = {"login", "firstname", "lastname", "usertype", "useractive"};
    lv->clear();
    // Rows come in the walk's "login" order and fields fill t in kFields order: t[1] and t[2] make
    // the full name, t[3] the role text and t[4] the active text. Row 42 gets the key "N42".
    const RunError error = eachTextRow(table.get(), "login", kFields, [this](qint32 rowId, const QStringList& t) {
        SysUI().lvAddItem(lv, QStringLiteral("N%1").arg(rowId),
                          {t[0], Sys().MakeFullName(t[1], t[2]), DB().GetUserTypeStr(t[3]), DB().TorF2Str(t[4])});
    });
    table.close();
    if (error.isError()) {
        // The wait cursor ends before the error box is shown.
        busy.done();
        Sys().ShowError(QStringLiteral("frmUsers_LoadData"), error);
        return;
    }
    // Ids below 1 pick nothing here.
    if (SelectID > 0)
        SysUI().LvSelectItem(lv, QStringLiteral("N%1").arg(SelectID));
    DisplayUserCnt();
    setWindowTitle(QStringLiteral("System Users @ ") + Sys().CurrTimeAMPM());
    SysUI().LvSelectFirstItem(lv);
    SysUI().LvSelectItem(lv, remembered);
}

// Drops the leading "N", so "N42" gives 42; with no selection this yields 0.
qint32 frmUsers::selectedId() const { return SysUI().LvGetSelectedItemKey(lv).mid(1).toInt(); }

void frmUsers::openUser(qint32 rowId, bool editMode)
{
    // A stack window, gone when this returns; Init sets its row and mode before it is shown.
    frmUser window(this);
    window.Init(rowId, editMode);
    showUserWindow(window);
    // Reloads only after a save, passing UserID so the added or edited user ends up selected.
    if (window.Saved) {
        LoadData(window.UserID());
        SetUI();
    }
}

// Row -1 in edit mode is a new user.
void frmUsers::cmdAdd_Click() { openUser(-1, true); }

void frmUsers::cmdProperties_Click()
{
    if (!SysUI().LvIsItemSelected(lv))
        return;
    // Matched on the selected item's text, which is its login column.
    if (isAdminAccount(SysUI().LvGetSelectedItemText(lv))) {
        Sys().ShowMsg(QStringLiteral("ADMIN is a system account. It cannot be modified. You can, however, change "
                                     "password for ADMIN. To change password for ADMIN, login as ADMIN (initial "
                                     "password for ADMIN is VORNE) and choose File, Change Password... menu."),
                      MsgIcon::Information, MsgHelp::None);
        return;
    }
    const qint32 id = selectedId();
    // A row gone since the list was read is skipped without a message.
    if (!DB().CheckIfRecExists(DB().UserTable(), kTable, id, false))
        return;
    // Existing users open in view mode.
    openUser(id, false);
}

void frmUsers::cmdRemove_Click()
{
    if (!SysUI().LvIsItemSelected(lv))
        return;
    const QString text = QStringLiteral(
        "To preserve history of edits by a user, deletion of users is NOT allowed. However, you may INACTIVATE a "
        "user by unchecking the Active checkbox on User Properties dialog box.\n\nWould like to view Properties "
        "for this user?");
    // Nothing is deleted; Yes leads to the same properties path, ADMIN check included.
    if (MsgBox(text, MsgStyle::YesNo + MsgStyle::Question) == MsgAnswer::Yes)
        cmdProperties_Click();
}

void frmUsers::cmdResetPassword_Click()
{
    if (!SysUI().LvIsItemSelected(lv))
        return;
    const qint32 id = selectedId();
    if (!DB().CheckIfRecExists(DB().UserTable(), kTable, id, false))
        return;
    const QString login = SysUI().LvGetSelectedItemText(lv);
    const QString question = QStringLiteral("Do you want to RESET the password for user '") + login
        + QStringLiteral("'?\nAfter reset, the password will be:\n\n") + login;
    // DefaultButton2 puts the default on No; only an explicit Yes goes on, and No or Cancel
    // returns.
    if (MsgBox(question, MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton2) != MsgAnswer::Yes)
        return;
    // Both outcomes are reported; on success the message gives the login name as the new password.
    if (DB().SetPassword(id, QString()))
        MsgBox(QStringLiteral("The password for user '") + login + QStringLiteral("' has been reset to: ") + login,
               MsgStyle::Information);
    else
        MsgBox(QStringLiteral("Unable to reset password!"), MsgStyle::Exclamation);
}

void frmUsers::cmdRefresh_Click()
{
    LoadData(-1);
    SetUI();
}

void registerUserWindows()
{
    // Each call makes a new window with the given parent.
    WindowCreators::set(WindowCreators::Kind::Users, [](QWidget* parent) { return new frmUsers(parent); });
}
