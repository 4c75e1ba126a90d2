/*
 * A modal login dialog. Init fills the folder, name and password and puts the cursor in the first
 * box that still needs typing. OK refuses a blank name or password, then asks DB().VerifyLogin,
 * and only on success sets LoginOK and accepts. Each refusal shows a message and returns the focus
 * to the box at fault with its text selected, so typing replaces it. Cancel clears LoginOK and
 * rejects, and callers read the login results after exec only when LoginOK is set.
 */
#include "data/ui/frmLogin.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/NamedControls.h"
#include "common/ui/clsSystemUI.h"
#include "data/DbNotices.h"
#include "data/clsDB.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    HelpContext::set(this, kHelpContext);
    buildFields();
    buildButtons();
}

void frmLogin::buildFields()
{
    picIcon = label(this, QStringLiteral("picIcon"), QString());
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32));
    txtDir = new QLineEdit(this);
    txtDir->setObjectName(QStringLiteral("txtDir"));
    txtDir->setReadOnly(true);
    // The folder is shown like a label: it takes no focus, so Tab never lands on it.
    txtDir->setFocusPolicy(Qt::NoFocus);
    txtDir->setFrame(false);
    QFont small = txtDir->font();
    // The font is scaled to 0.8 of its size, so 10 points becomes 8.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    txtDir->setFont(small);
    txtDir->setStyleSheet(QStringLiteral("background: palette(window);"));
    txtLogin = new QLineEdit(this);
    txtLogin->setObjectName(QStringLiteral("txtLogin"));
    txtPassword = namedPasswordBox(this, QStringLiteral("txtPassword"));
    // The & in each caption makes Alt plus that letter move the focus to the buddy box set just
    // after it.
    lblLabels = label(this, QStringLiteral("lblLabels"), QStringLiteral("&Login Name:"));
    lblLabels->setBuddy(txtLogin);
    lblLabelRetype = label(this, QStringLiteral("lblLabelRetype"), QStringLiteral("&Password:"));
    lblLabelRetype->setBuddy(txtPassword);
    lblMsg = label(this, QStringLiteral("lblMsg"), QString());
    lblMsg->setWordWrap(true);
}

void frmLogin::buildButtons()
{
    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter in either box.
    cmdOK->setDefault(true);
    cmdCancel = namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdHelp = namedButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmLogin::cmdHelp_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(txtDir, 0, 1, 1, 2);
    grid->addWidget(lblLabels, 1, 1);
    grid->addWidget(txtLogin, 1, 2);
    grid->addWidget(lblLabelRetype, 2, 1);
    grid->addWidget(txtPassword, 2, 2);
    grid->addWidget(lblMsg, 3, 1, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setTabOrder(txtLogin, txtPassword);
    setTabOrder(txtPassword, cmdOK);
}

void frmLogin::Init(const QString& folder, const QString& loginName, const QString& password)
{
    txtDir->setText(folder);
    txtLogin->setText(loginName);
    txtPassword->setText(password);
    lblMsg->setText(DbNotice::loginHint());
    // The cursor starts in the first box that still needs typing.
    QLineEdit* first = txtLogin;
    // With the login "jo" and a password of spaces, the password box gets the cursor. The order
    // becomes password, login, OK. Blank-only text counts as empty here, just as OK's trimming
    // treats it.
    if (!loginName.trimmed().isEmpty() && password.trimmed().isEmpty()) {
        first = txtPassword;
        setTabOrder(txtPassword, txtLogin);
        setTabOrder(txtLogin, cmdOK);
    }
    first->setFocus();
}

void frmLogin::cmdOK_Click()
{
    // Both values are trimmed before checking, so a box of spaces counts as missing and edge
    // spaces never reach VerifyLogin.
    LoginName = txtLogin->text().trimmed();
    Password = txtPassword->text().trimmed();
    if (LoginName.isEmpty()) {
        MsgBox(DbNotice::loginNameMissing(), MsgStyle::Exclamation);
        refuse(txtLogin);
        return;
    }
    if (Password.isEmpty()) {
        MsgBox(DbNotice::passwordMissing(), MsgStyle::Exclamation);
        refuse(txtPassword);
        return;
    }
    // UserID, IsAdmin and Permissions are handed to VerifyLogin to receive the user's details.
    if (!DB().VerifyLogin(LoginName, Password, UserID, IsAdmin, Permissions)) {
        Sys().ShowMsg(DbNotice::loginFailed(), MsgIcon::Warning, MsgHelp::None);
        // After a failed check the name is kept, and the password is selected for retyping.
        refuse(txtPassword);
        return;
    }
    // The flag is set before accept(), so it already holds when exec returns to the caller.
    LoginOK = true;
    accept();
}

void frmLogin::refuse(QLineEdit* box)
{
    SysUI().CtlSetFocus(box);
    box->selectAll();
}

void frmLogin::cmdCancel_Click()
{
    // Set explicitly, so a cancel after a failed attempt still reports no login.
    LoginOK = false;
    reject();
}

// Opens the same topic that the constructor registers as the dialog's help context.
void frmLogin::cmdHelp_Click() { Sys().ShowHelpTopic(kHelpContext); }
