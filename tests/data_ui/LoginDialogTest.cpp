/*
 * Drives the login dialog that opening the database shows, then checks what each answer leaves
 * behind. SetUp closes the database the fixture opened, so every open() call goes through the
 * dialog. The script given to whenModal acts on that dialog in place of the user, typing into its
 * boxes and pressing its buttons through QTest. Each test then reads the session state from m_db
 * and the prompts recorded in m_prompts. kLoginFailed is the exact text a refused login puts in
 * the message window.
 */
#include "DataUiFixture.h"

#include "common/mdlRegistry.h"
#include "data/ui/frmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace bmtest {
namespace {

// The failure message of the login dialog, as users read it.
const QString kLoginFailed = QStringLiteral(
    "Invalid Login Name or Password! Please try again.\r\n\r\n"
    "If you believe you are getting this message in error, please ask your administrator to check whether your "
    "Login Name exists in the system. Your administrator can:\r\n"
    "  - Add a Login Name for you\r\n"
    "  - Activate a Login Name if it is not ACTIVE\r\n"
    "  - Reset your Password to your Login Name (if you have forgotten your password)\r\n\r\n"
    "Please note BOTH the Login Name and Password for a new database is set initially as follows: Login Name ADMIN, "
    "Password VORNE.");

class LoginDialogTest : public DataUiTest {
protected:
    void SetUp() override
    {
        DataUiTest::SetUp();
        // When the fixture's SetUp skipped the test, nothing is closed; otherwise closing makes
        // the next open() show the login dialog.
        if (!IsSkipped())
            m_db.CloseDB();
    }
    // Replaces the box's text by typing.
    static void type(QLineEdit* box, const QString& text)
    {
        // Clearing first makes the keystrokes replace any text the dialog filled in, such as the
        // offered login name, instead of adding to it.
        box->clear();
        QTest::keyClicks(box, text);
    }
    static void typeAndPressOK(frmLogin* dialog, const QString& login, const QString& password)
    {
        type(dialog->txtLogin, login);
        type(dialog->txtPassword, password);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    }
    // True only when the dialog ended in a login; pressing Cancel or Escape makes it false.
    bool open() { return m_db.OpenDB(m_folder.path()); }
    // The messages shown so far in the message window.
    QStringList messageWindowTexts() const
    {
        QStringList texts;
        // Keeps the order in which the texts were shown and drops prompts of any other kind.
        for (const ShownPrompt& p : m_prompts.shown())
            if (p.kind == ShownPrompt::Kind::MessageWindow)
                texts.append(p.text);
        return texts;
    }
};

TEST_F(LoginDialogTest, AdministratorLogsInWithThePasswordInAnyCase)
{
    // The same password in three cases, and each must log in, so the password compare ignores
    // case.
    for (const QString& password : {QStringLiteral("VORNE"), QStringLiteral("vorne"), QStringLiteral("VoRnE")}) {
        whenModal<frmLogin>([&](frmLogin* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Login"));
            EXPECT_EQ(dialog->txtDir->text(), m_folder.path());
            // The login box arrives filled in, so only the password is typed.
            EXPECT_EQ(dialog->txtLogin->text(), QStringLiteral("admin"));
            EXPECT_EQ(dialog->txtPassword->echoMode(), QLineEdit::Password);
            EXPECT_EQ(dialog->lblMsg->text(),
                      QStringLiteral("Unless they have been changed, the initial Login Name of a "
                                     "new database is ADMIN and its initial Password is VORNE."));
            QTest::keyClicks(dialog->txtPassword, password);
            QTest::keyClick(dialog->txtPassword, Qt::Key_Return); // OK is the default button
        });
        ASSERT_TRUE(open()) << password.toStdString();
        EXPECT_TRUE(m_db.IsAdminUser());
        EXPECT_EQ(m_db.LoginID(), 1000);
        EXPECT_EQ(m_db.LoginName(), QStringLiteral("admin"));
        // Closing again makes the next pass through the loop show a fresh dialog.
        m_db.CloseDB();
    }
    // Logins that succeed, whatever the case of their password, record no prompt of any kind.
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(LoginDialogTest, WrongPasswordKeepsTheDialogForAnotherTry)
{
    whenModal<frmLogin>([&](frmLogin* dialog) {
        // Each wrong try must leave the dialog open with the password selected, so the next
        // keystrokes replace it.
        for (int i = 0; i < 3; ++i) {
            typeAndPressOK(dialog, QStringLiteral("admin"), QStringLiteral("wrong"));
            ASSERT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->txtPassword->selectedText(), QStringLiteral("wrong"));
        }
        // Typing over the selected password.
        QTest::keyClicks(dialog->txtPassword, QStringLiteral("vorne"));
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    ASSERT_TRUE(open());
    // One failure text per wrong try: three in all, each the same.
    EXPECT_EQ(messageWindowTexts(), QStringList(3, kLoginFailed));
    EXPECT_EQ(m_prompts.shown().first().style, 2);
}

TEST_F(LoginDialogTest, CancelClosesTheDatabaseAndKeepsTheLastFolder)
{
    m_db.SetLastDBDir(QStringLiteral("/before"));
    // Cancel first by button, then by Escape; both end with open() false.
    whenModal<frmLogin>([](frmLogin* dialog) { QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton); });
    EXPECT_FALSE(open());
    whenModal<frmLogin>([](frmLogin* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(open());
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_EQ(m_db.LoginID(), -1);
    // A cancelled login changes neither the remembered folder nor the remembered login name.
    EXPECT_EQ(m_db.GetLastDBDir(), QStringLiteral("/before"));
    EXPECT_TRUE(GetPrefString(QStringLiteral("LastLogin")).isEmpty());
}

TEST_F(LoginDialogTest, InactiveUserCannotLogIn)
{
    // Logs in directly as the administrator, ID 1000, only to add a user, then closes so the
    // dialog appears.
    m_db.startSession(m_folder.path(), 1000, QStringLiteral("admin"));
    // The false second argument gives the user this test is named for; the login below is refused
    // with the usual failure text and the dialog stays open.
    addUser(QStringLiteral("ina"), false);
    m_db.CloseDB();
    whenModal<frmLogin>([](frmLogin* dialog) {
        typeAndPressOK(dialog, QStringLiteral("ina"), QStringLiteral("ina"));
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(open());
    EXPECT_EQ(messageWindowTexts(), QStringList{kLoginFailed});
}

TEST_F(LoginDialogTest, BobNeverLogsInAsBobby)
{
    m_db.startSession(m_folder.path(), 1000, QStringLiteral("admin"));
    // The shorter name typed below is a prefix of this one; that first try must fail instead of
    // matching it.
    const int bobby = addUser(QStringLiteral("bobby"));
    ASSERT_TRUE(m_db.SetPassword(bobby, QStringLiteral("bob")));
    m_db.CloseDB();
    whenModal<frmLogin>([](frmLogin* dialog) {
        typeAndPressOK(dialog, QStringLiteral("bob"), QStringLiteral("bob"));
        EXPECT_TRUE(dialog->isVisible());
        // Name and password in cases other than the stored ones still log in as the same user.
        typeAndPressOK(dialog, QStringLiteral("BOBBY"), QStringLiteral("Bob"));
    });
    ASSERT_TRUE(open());
    EXPECT_EQ(m_db.LoginID(), bobby);
    // Only the prefix try failed.
    EXPECT_EQ(messageWindowTexts().size(), 1);
}

TEST_F(LoginDialogTest, EmptyBoxesAreAskedFor)
{
    whenModal<frmLogin>([](frmLogin* dialog) {
        // Blanks alone count as empty: two spaces as the login name and three as the password each
        // ask for their box.
        typeAndPressOK(dialog, QStringLiteral("  "), QString());
        typeAndPressOK(dialog, QStringLiteral("admin"), QStringLiteral("   "));
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(open());
    // Exactly two prompts, the empty-box notices, and no failure text for a refused login.
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown().at(0).text, QStringLiteral("Login Name must be entered!"));
    EXPECT_EQ(m_prompts.shown().at(0).style, MsgStyle::Exclamation);
    EXPECT_EQ(m_prompts.shown().at(0).title, QStringLiteral("Brindlemark"));
    EXPECT_EQ(m_prompts.shown().at(1).text, QStringLiteral("Password must be entered!"));
}

TEST_F(LoginDialogTest, CursorStartsWhereTypingIsNeeded)
{
    // A remembered login whose password has changed: the password box.
    SavePrefString(QStringLiteral("LastLogin"), QStringLiteral("Admin"));
    QString focused;
    QString offered;
    whenModal<frmLogin>([&](frmLogin* dialog) {
        // Records the object name of the focused widget, or an empty string when nothing has
        // focus.
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        offered = dialog->txtLogin->text();
    });
    // The result is not checked; only the state captured above matters.
    open();
    // The remembered 'Admin' is offered as 'admin', and the cursor waits in the password box.
    EXPECT_EQ(offered, QStringLiteral("admin"));
    EXPECT_EQ(focused, QStringLiteral("txtPassword"));

    // Two active users and nothing remembered: the empty login box.
    SavePrefString(QStringLiteral("LastLogin"), QString());
    m_db.startSession(m_folder.path(), 1000, QStringLiteral("admin"));
    addUser(QStringLiteral("zed"));
    m_db.CloseDB();
    whenModal<frmLogin>([&](frmLogin* dialog) {
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        offered = dialog->txtLogin->text();
    });
    open();
    EXPECT_EQ(offered, QString());
    // With two active users and nothing remembered, no name is offered and the cursor starts in
    // the login box.
    EXPECT_EQ(focused, QStringLiteral("txtLogin"));
}

} // namespace
} // namespace bmtest
