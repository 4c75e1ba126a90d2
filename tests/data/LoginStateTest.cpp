/*
 * Exercises the login side of the database object through the LoginTest fixture: checking a login
 * and password against the user rows, filling and clearing the session state, choosing the login
 * offered when a database is opened, the dialog loop of refused tries, and the user lookups,
 * password changes, type texts, user lists and admin check. Each test adds rows with addUser and
 * then calls the database object directly, or opens the database so that the scripted m_windows
 * answers the login dialog and records what it was offered. Messages shown to the user are read
 * back from m_prompts.
 */
#include "LoginFixture.h"

#include "common/clsSystem.h"
#include "common/mdlRegistry.h"

namespace bmtest {
namespace {

using LoginStateTest = LoginTest;

// The login must match whole but in any case, and so must the password: "bob" never matches
// "bobby". A user added with only a login is accepted with that login as password, and the
// inactive "carol" is refused even with the right password.
TEST_F(LoginStateTest, VerifyLoginMatchesTheWholeLoginAndThePasswordInAnyCase)
{
    addUser({QStringLiteral("bobby")});
    addUser({QStringLiteral("carol"), false});
    struct Case {
        QString login;
        QString password;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("admin"), QStringLiteral("VORNE"), true},
        {QStringLiteral("ADMIN"), QStringLiteral("vorne"), true},
        {QStringLiteral("Admin"), QStringLiteral("VoRnE"), true},
        {QStringLiteral("admin"), QStringLiteral("vorn"), false},
        {QStringLiteral("adm"), QStringLiteral("vorne"), false},
        {QStringLiteral("bobby"), QStringLiteral("BOBBY"), true},
        {QStringLiteral("bob"), QStringLiteral("bobby"), false},
        {QStringLiteral("bob"), QStringLiteral("bob"), false},
        {QStringLiteral("carol"), QStringLiteral("carol"), false}, // inactive
        {QStringLiteral("nobody"), QStringLiteral("nobody"), false},
    };
    for (const Case& c : cases) {
        // These values are planted before each call, but only perm is checked afterwards: a
        // refused login must leave it as it was.
        qint32 id = -7;
        bool admin = false;
        QString perm = QStringLiteral("untouched");
        EXPECT_EQ(m_db.VerifyLogin(c.login, c.password, id, admin, perm), c.accepted) << c.login.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(perm, QStringLiteral("untouched"));
        }
    }
}

// The type code "1" makes boss an administrator, whose permissions come back as thirty '1's
// although thirty '0's are stored. The ordinary clerk gets the stored string "1010" unchanged.
TEST_F(LoginStateTest, AdministratorHoldsEveryPermissionWhateverTheStoredString)
{
    const int boss = addUser({QStringLiteral("boss"), true, QStringLiteral("1"), QString(30, QLatin1Char('0'))});
    const int clerk = addUser({QStringLiteral("clerk"), true, QStringLiteral("0"), QStringLiteral("1010")});
    qint32 id = 0;
    bool admin = false;
    QString perm;
    ASSERT_TRUE(m_db.VerifyLogin(QStringLiteral("boss"), QStringLiteral("boss"), id, admin, perm));
    EXPECT_EQ(id, boss);
    EXPECT_TRUE(admin);
    EXPECT_EQ(perm, QString(30, QLatin1Char('1')));
    ASSERT_TRUE(m_db.VerifyLogin(QStringLiteral("clerk"), QStringLiteral("clerk"), id, admin, perm));
    EXPECT_EQ(id, clerk);
    EXPECT_FALSE(admin);
    EXPECT_EQ(perm, QStringLiteral("1010"));
}

// The typed " Fred " is trimmed to "Fred" for the session name and the remembered LastLogin, while
// the password is kept as typed, "FRED". CloseDB empties the name and sets the identifier back to
// -1.
TEST_F(LoginStateTest, AcceptedLoginFillsTheStateAndRemembersTheLoginAsTyped)
{
    const int id = addUser({QStringLiteral("Fred")});
    ASSERT_TRUE(logInAs(QStringLiteral(" Fred "), QStringLiteral("FRED")));
    EXPECT_EQ(m_db.LoginName(), QStringLiteral("Fred"));
    EXPECT_EQ(m_db.LoginID(), id);
    EXPECT_FALSE(m_db.IsAdminUser());
    EXPECT_EQ(m_db.password(), QStringLiteral("FRED"));
    EXPECT_EQ(GetPrefString(QStringLiteral("LastLogin")), QStringLiteral("Fred"));

    m_db.CloseDB();
    EXPECT_TRUE(m_db.LoginName().isEmpty());
    EXPECT_EQ(m_db.LoginID(), -1);
    // The next opening offers the remembered login in lower case; Fred still
    // has the initial password, so it is offered too.
    m_db.OpenDB(m_folder.path());
    EXPECT_EQ(m_windows.offers().last().login, QStringLiteral("fred"));
    EXPECT_EQ(m_windows.offers().last().password, QStringLiteral("fred"));
}

// With admin the only active user, its login is offered without a password, because that password
// differs from the login. startSession reopens the session as admin so that addUser can write the
// second user.
TEST_F(LoginStateTest, OfferedLoginDependsOnTheActiveUsers)
{
    // One active user: "admin", whose password is no longer the login.
    m_db.CloseDB();
    m_db.OpenDB(m_folder.path());
    EXPECT_EQ(m_windows.offers().last().login, QStringLiteral("admin"));
    EXPECT_TRUE(m_windows.offers().last().password.isEmpty());

    // Two active users and no remembered login: nothing offered.
    m_db.startSession(m_folder.path(), 1000, QStringLiteral("admin"));
    addUser({QStringLiteral("dana")});
    m_db.CloseDB();
    m_db.OpenDB(m_folder.path());
    EXPECT_TRUE(m_windows.offers().last().login.isEmpty());
    EXPECT_TRUE(m_windows.offers().last().password.isEmpty());
}

// Five wrong tries are queued ahead of the right one, so OpenDB succeeds only on the sixth answer,
// and the dialog counts exactly 5 refusals.
TEST_F(LoginStateTest, RefusedTriesKeepTheDialogUntilOneIsAccepted)
{
    m_db.CloseDB();
    for (int i = 0; i < 5; ++i)
        m_windows.tryLogin(QStringLiteral("admin"), QStringLiteral("wrong"));
    m_windows.tryLogin(QStringLiteral("admin"), QStringLiteral("vorne"));
    EXPECT_TRUE(m_db.OpenDB(m_folder.path()));
    EXPECT_EQ(m_windows.refusedTries(), 5);
    EXPECT_TRUE(m_db.IsAdminUser());
}

// GetUserPassword finds a user by the whole login in any case and returns the password in lower
// case. Setting "Secret" reads back as "secret", and setting an empty password makes the login the
// password again. Unknown logins and ids give an empty string and show no message.
// CreateAdminLogin returns false here, where the administrator row already exists.
TEST_F(LoginStateTest, UserServices)
{
    const int ann = addUser({QStringLiteral("ann")});
    EXPECT_EQ(m_db.GetUserPassword(QStringLiteral("ANN")), QStringLiteral("ann"));
    EXPECT_EQ(m_db.GetUserPassword(QStringLiteral("admin")), QStringLiteral("vorne"));
    EXPECT_EQ(m_db.GetUserPassword(QStringLiteral("an")), QString());
    EXPECT_EQ(m_db.GetUsername(ann), QStringLiteral("ann"));
    EXPECT_EQ(m_db.GetUsername(0), QString());
    EXPECT_EQ(m_db.GetUsername(4242), QString());
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    ASSERT_TRUE(m_db.SetPassword(ann, QStringLiteral("Secret")));
    EXPECT_EQ(m_db.GetUserPassword(QStringLiteral("ann")), QStringLiteral("secret"));
    ASSERT_TRUE(m_db.SetPassword(ann, QString()));
    EXPECT_EQ(m_db.GetUserPassword(QStringLiteral("ann")), QStringLiteral("ann"));
    EXPECT_FALSE(m_db.CreateAdminLogin());
}

// Only the first character decides: "1" and "1x" read as administrator, while " 1", "0" and an
// empty code read as user.
TEST_F(LoginStateTest, UserTypeTexts)
{
    const std::pair<QString, QString> cases[] = {{QStringLiteral("1"), QStringLiteral("administrator")},
                                                 {QStringLiteral("1x"), QStringLiteral("administrator")},
                                                 {QStringLiteral("0"), QStringLiteral("user")},
                                                 {QString(), QStringLiteral("user")},
                                                 {QStringLiteral(" 1"), QStringLiteral("user")}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(m_db.GetUserTypeStr(code), text) << code.toStdString();
}

// Rows come in login order, labelled "Last, First (login)", "Last (login)" when there is no first
// name, or the bare login when there are no names. userRows(true) drops the inactive cy, leaving
// the first three.
TEST_F(LoginStateTest, UserRowsShowNamesWithTheLoginInLoginOrder)
{
    const int ann = addUser(
        {QStringLiteral("ann"), true, QStringLiteral("0"), QString(), QStringLiteral("Ann"), QStringLiteral("Smith")});
    const int bea = addUser(
        {QStringLiteral("bea"), true, QStringLiteral("0"), QString(), QString(), QStringLiteral("Smith")});
    const int cy = addUser({QStringLiteral("cy"), false});
    const auto all = m_db.userRows(false);
    ASSERT_TRUE(all);
    // The shipped administrator has the last name "Administrator".
    const DbListRows expected{{1000, QStringLiteral("Administrator (admin)")},
                              {ann, QStringLiteral("Smith, Ann (ann)")},
                              {bea, QStringLiteral("Smith (bea)")},
                              {cy, QStringLiteral("cy")}};
    EXPECT_EQ(*all, expected);
    const auto active = m_db.userRows(true);
    ASSERT_TRUE(active);
    EXPECT_EQ(*active, expected.mid(0, 3));
}

// For an ordinary user CheckAdmin returns false and shows one message in style 2. For admin it
// returns true and shows nothing, so the count stays at 1.
TEST_F(LoginStateTest, CheckAdminRefusesOrdinaryUsers)
{
    addUser({QStringLiteral("eve")});
    ASSERT_TRUE(logInAs(QStringLiteral("eve"), QStringLiteral("eve")));
    EXPECT_FALSE(m_db.CheckAdmin());
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Only the users who have 'admin' role can perform this action!\r\n\r\nIf you believe you "
                             "should be able to perform this function, please ask your administrator to change your "
                             "role to 'admin' (See Database Admin, User Management icon)."));
    EXPECT_EQ(m_prompts.last().style, 2);
    ASSERT_TRUE(logInAs(QStringLiteral("admin"), QStringLiteral("vorne")));
    EXPECT_TRUE(m_db.CheckAdmin());
    EXPECT_EQ(m_prompts.shown().size(), 1);
}

} // namespace
} // namespace bmtest
