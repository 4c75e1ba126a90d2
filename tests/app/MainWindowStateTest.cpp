/*
 * Checks frmMain's visible state: which top-level menus and toolbar show with and without an open
 * database, how File items enable, the status bar texts, the menu captions and shortcuts, the
 * toolbar layout, and the list-management labels taken from database parameters. The fixture's own
 * frmMain is inspected through object names, so the tests depend on those names rather than on
 * menu positions. A database is opened through openNewDatabase, and SetUI or SetCustomMenuLabels
 * is called to refresh the window after its state changes.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "data/clsDB.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

class MainWindowStateTest : public AppFixture {
protected:
    // Object names of the visible top-level menu-bar actions, in menu-bar order.
    QStringList shownMenus() const
    {
        QStringList names;
        for (QAction* action : m_main.menuBar()->actions()) {
            if (action->isVisible())
                names.append(action->objectName());
        }
        return names;
    }

    bool enabled(const char* name) const
    {
        // Searches all descendants of the menu bar; a missing name fails the test and counts as
        // disabled.
        auto* action = m_main.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action && action->isEnabled();
    }

    // New and Open are enabled only while no database is open; Close, the data folder and the
    // password change only while one is open; Exit is always enabled.
    void expectFileItems(bool open)
    {
        EXPECT_EQ(enabled("mnuFileNew"), !open);
        EXPECT_EQ(enabled("mnuFileOpen"), !open);
        EXPECT_EQ(enabled("mnuFileClose"), open);
        EXPECT_EQ(enabled("mnuDisplayDataFolder"), open);
        EXPECT_EQ(enabled("mnuFileChangePWD"), open);
        EXPECT_TRUE(enabled("mnuFileExit"));
    }

    frmMain m_main;
};

TEST_F(MainWindowStateTest, WithoutADatabaseOnlyFileAndHelpShowAndTheStatusBarPromptsForOne)
{
    m_main.show();
    // Only File and Help are visible without a database.
    EXPECT_EQ(shownMenus(), (QStringList{QStringLiteral("mnuFile"), QStringLiteral("mnuHelp")}));
    EXPECT_FALSE(m_main.toolBar()->isVisible());
    expectFileItems(false);
    // Status bar slot 1 shows the prompt or the database location, and slot 2 shows the machine or
    // the user.
    EXPECT_EQ(m_main.statusText(1), QStringLiteral("Choose File menu to open or create database."));
    EXPECT_EQ(m_main.statusText(2), QStringLiteral("Machine: TESTBOX  "));
    EXPECT_EQ(m_main.windowTitle(), QStringLiteral("Brindlemark - v1.0"));
    EXPECT_EQ(m_main.objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(m_main.property("tag").toString(), QStringLiteral("MAINFORM"));
}

TEST_F(MainWindowStateTest, AnOpenDatabaseShowsViewWindowToolbarLocationAndUserUntilItIsClosed)
{
    m_main.show();
    const QString folder = openNewDatabase();
    // SetUI refreshes menus, toolbar and status bar for the newly opened database.
    m_main.SetUI();
    EXPECT_EQ(shownMenus(),
              (QStringList{QStringLiteral("mnuFile"), QStringLiteral("mnuView"), QStringLiteral("mnuWindow"),
                           QStringLiteral("mnuHelp")}));
    EXPECT_TRUE(m_main.toolBar()->isVisible());
    expectFileItems(true);
    EXPECT_EQ(m_main.statusText(1), QStringLiteral("Database Location: ") + folder);
    // The computer name is upper-cased, the login shown as typed.
    EXPECT_EQ(m_main.statusText(2), QStringLiteral("User: TESTBOX\\admin  "));

    // Closing through the menu item has to close the database as well as reset the window.
    m_main.findChild<QAction*>(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_EQ(shownMenus(), (QStringList{QStringLiteral("mnuFile"), QStringLiteral("mnuHelp")}));
    EXPECT_FALSE(m_main.toolBar()->isVisible());
    expectFileItems(false);
    EXPECT_EQ(m_main.statusText(1), QStringLiteral("Choose File menu to open or create database."));
}

TEST_F(MainWindowStateTest, MenusCarryTheirCaptionsAndShortcuts)
{
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } cases[] = {
        {"mnuFileOpen", "&Open Database...", "Ctrl+O"},
        {"mnuFileExit", "E&xit", "Ctrl+Q"},
        {"mnuViewLookupCustomer", "&Lookup Customer...", "F5"},
        {"mnuViewNewCustomer", "&New Customer", "F2"},
        {"mnuViewSearchIssues", "Search &Issues...", "F6"},
        {"mnuViewLookupByIssueNumber", "Lookup by Issue ID...", "Ctrl+I"},
        {"mnuViewMyIssues", "&My Issues", "F7"},
        {"mnuViewReports", "&Reports", "F3"},
        {"mnuViewLMPS", "Products && Services...", ""},
        {"mnuViewDatabaseAdminUserMgmt", "User Management...", "Ctrl+U"},
        {"mnuWindowCloseAll", "&Close All", "Ctrl+X"},
        {"mnuHelpUserManual", "&User Manual", "F1"},
    };
    for (const auto& c : cases) {
        auto* action = m_main.findChild<QAction*>(QString::fromLatin1(c.name));
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.name;
    }
    // Hidden in every state.
    EXPECT_FALSE(m_main.findChild<QAction*>(QStringLiteral("mnuHelpBulkIssues"))->isVisible());
}

TEST_F(MainWindowStateTest, ToolbarHasTenButtonsInOrderWithTheirMenus)
{
    QStringList keys;
    for (QAction* action : m_main.toolBar()->actions()) {
        // Separators show as "-"; actions whose widget is not a QToolButton are skipped.
        if (action->isSeparator())
            keys.append(QStringLiteral("-"));
        else if (auto* button = qobject_cast<QToolButton*>(m_main.toolBar()->widgetForAction(action)))
            keys.append(button->objectName());
    }
    EXPECT_EQ(keys.join(QLatin1Char(' ')),
              QStringLiteral("NEWCUST LOOKUPCUST - SEARCHISSUES MYISSUES - REPORTS - LISTMGMT ADMIN"));
    EXPECT_EQ(m_main.toolButton(QStringLiteral("NEWCUST"))->defaultAction()->toolTip(),
              QStringLiteral("Add a new customer"));
    // These three buttons have a drop-down menu next to their main action, and an icon.
    for (const char* key : {"SEARCHISSUES", "LISTMGMT", "ADMIN"}) {
        QToolButton* button = m_main.toolButton(QString::fromLatin1(key));
        ASSERT_NE(button->menu(), nullptr) << key;
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup) << key;
        EXPECT_FALSE(button->defaultAction()->icon().isNull()) << key;
    }
    // Ten entries in list management and seven in the administration menu.
    EXPECT_EQ(m_main.toolButton(QStringLiteral("LISTMGMT"))->menu()->actions().size(), 10);
    EXPECT_EQ(m_main.toolButton(QStringLiteral("ADMIN"))->menu()->actions().size(), 7);
    EXPECT_EQ(m_main.buttonMenuEntry(QStringLiteral("LISTMGMT"), QStringLiteral("CATSTATES"))->text(),
              QStringLiteral("States && Provinces"));
}

TEST_F(MainWindowStateTest, ListManagementEntriesTakeTheDatabasesLabels)
{
    // A new database, so the labels start from the built-in names.
    openNewDatabase();
    // Opening a database renames them to the built-in field names.
    const auto menuText = [this](const char* name) {
        return m_main.findChild<QAction*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(menuText("mnuViewLMCustCat"), QStringLiteral("Customer Category..."));
    EXPECT_EQ(menuText("mnuViewLMStatesProvinces"), QStringLiteral("State..."));
    EXPECT_EQ(menuText("mnuViewLMPS"), QStringLiteral("Products && Services..."));

    // Each parameter value replaces the category word in its menu item.
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust.dbf_custcat"), QStringLiteral("Segment")));
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("BCCISSUES.DBF_ISSUECAT"), QStringLiteral("R&D Area")));
    // Labels update only when SetCustomMenuLabels is called.
    m_main.SetCustomMenuLabels();
    EXPECT_EQ(menuText("mnuViewLMCustCat"), QStringLiteral("Customer Segment..."));
    // The toolbar menu entry carries the same label without the trailing "...".
    EXPECT_EQ(m_main.buttonMenuEntry(QStringLiteral("LISTMGMT"), QStringLiteral("CATCUST"))->text(),
              QStringLiteral("Customer Segment"));
    // The '&' in "R&D" is doubled so that it shows instead of becoming a mnemonic.
    EXPECT_EQ(menuText("mnuViewLMIssueCategory"), QStringLiteral("Issue R&&D Area..."));
}

} // namespace
