/*
 * Exercises the File and Help commands of frmMain that create, open, close and maintain a
 * database. m_prompts answers message windows and folder dialogs in script order and records what
 * was shown. m_logins scripts the login and records the folders logged into, while m_launched and
 * m_maintenanceShown record desktop launches and the maintenance window. StubbornForm is an MDI
 * child that can veto its close. RealFolderBrowser shows the real folder dialog while every other
 * prompt stays scripted.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "common/ui/FolderDialog.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WidgetPrompts.h"
#include "data/clsDB.h"

#include "WhenModal.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A record window in edit mode whose user keeps the edit: it refuses to close.
class StubbornForm : public QWidget {
public:
    // The object tag comes from the argument; the tests pass "C1000".
    explicit StubbornForm(const QString& tag) { setObjectTag(this, tag); }
    // A new form refuses by default; the tests clear this flag to let the close go through.
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // An ignored close event leaves the window open, and the command that asked must then
        // stop.
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

// The real folder browser, every other prompt answered from the script.
class RealFolderBrowser final : public ScriptedBesides {
public:
    using ScriptedBesides::ScriptedBesides;
    QString folderDialog(const QString& t, const QString& s, bool f, FolderUse u) override
    {
        // Only folder dialogs go to the real WidgetPrompts; every other prompt goes to the base
        // class and its script.
        return m_real.folderDialog(t, s, f, u);
    }

private:
    WidgetPrompts m_real;
};

class FileCommandsTest : public AppFixture {
protected:
    // A path inside the test's temporary folder, which may not exist.
    QString folderOf(const char* name) { return m_temp.file(QString::fromLatin1(name)); }
    // What Open Database says of a folder that is not there: every one of the
    // 22 files a database cannot open without is missing from it.
    static QString everyFileMissingText(const QString& folder)
    {
        // The text is compared whole, with CRLF breaks. The first list holds the 22 files the open
        // checks for. The second, of 28 files, adds the bcciactions and bccitempl files. The
        // attachment path from DB() ends it.
        return QStringLiteral("OPEN FAILED!\r\n\r\nThe following data files are missing from the directory '") + folder
            + QStringLiteral(
                   "':\r\n\r\n"
                   "bcccat.dbf\r\nbcccat.cdx\r\nbcccust.dbf\r\nbcccust.cdx\r\nbcccust.fpt\r\nbcccust_ps.dbf\r\n"
                   "bcccust_ps.cdx\r\nbcccust_ps.fpt\r\nbccid.dbf\r\nbccid.cdx\r\nbccissues.dbf\r\nbccissues.cdx\r\n"
                   "bccissues.fpt\r\nbccuser.dbf\r\nbccuser.cdx\r\nbccuser.fpt\r\nbccrep.dbf\r\nbccrep.cdx\r\n"
                   "bccrep.fpt\r\nbccparam.dbf\r\nbccparam.cdx\r\nbccparam.fpt\r\n\r\n"
                   "If you have not previously created Brindlemark database, please choose File, New Database... "
                   "menu or if you have moved the Brindlemark database files to another location choose File, Open "
                   "Database... menu and select the directory that contains these files.\r\n\r\n"
                   "Brindlemark database consists of the following 28 files. All these files must exist together "
                   "in a directory before a database can be opened. All these files must be BACKed up together as "
                   "a unit and if needed, RESTOREd together as a unit from a single backup archive. For example, if "
                   "you backup on a weekly basis, do NOT restore some files from the backup archive made this week "
                   "and other files from the backup archive from last week. Instead, restore all files from either "
                   "this week's or last week's backup archive. \r\n\r\n"
                   "bcccat.dbf\r\nbcccat.cdx\r\nbcccust.dbf\r\nbcccust.cdx\r\nbcccust.fpt\r\nbcccust_ps.dbf\r\n"
                   "bcccust_ps.cdx\r\nbcccust_ps.fpt\r\nbccid.dbf\r\nbccid.cdx\r\nbccissues.dbf\r\nbccissues.cdx\r\n"
                   "bccissues.fpt\r\nbcciactions.dbf\r\nbcciactions.cdx\r\nbcciactions.fpt\r\nbccitempl.dbf\r\n"
                   "bccitempl.cdx\r\nbccitempl.fpt\r\nbccuser.dbf\r\nbccuser.cdx\r\nbccuser.fpt\r\nbccrep.dbf\r\n"
                   "bccrep.cdx\r\nbccrep.fpt\r\nbccparam.dbf\r\nbccparam.cdx\r\nbccparam.fpt\r\n\r\n"
                   "IMPORTANT: The attachments for a Brindlemark are saved in a folder called 'bccattach' under your "
                   "Customer Data directory. Therefore, you will also need to back up all directories and files "
                   "under ")
            + DB().AttachPath() + QStringLiteral("\r\n");
    }

    frmMain m_main;
};

TEST_F(FileCommandsTest, CancellingTheFolderChoiceOfNewDatabaseOnlyMakesTheDefaultFolder)
{
    // The default folder is still created even though the folder choice is cancelled; nothing
    // opens and no login runs.
    m_prompts.accept().cancel(); // the introduction, then the folder dialog
    m_main.mnuFileNew_Click();
    ASSERT_EQ(m_prompts.shown().size(), 2);
    const ShownPrompt intro = m_prompts.shown().at(0);
    EXPECT_EQ(intro.kind, ShownPrompt::Kind::MessageWindow);
    // The introduction uses help context 1600, and the creation notice later uses 1610.
    EXPECT_EQ(intro.helpContext, 1600);
    EXPECT_TRUE(intro.text.startsWith(QLatin1String("You are about to create a NEW Brindlemark Database.\r\n\r\n")));
    EXPECT_EQ(m_prompts.shown().at(1).kind, ShownPrompt::Kind::FolderDialog);
    EXPECT_EQ(m_prompts.shown().at(1).text, DB().DBDefaultPath());
    EXPECT_TRUE(QDir(m_temp.file(QStringLiteral("BMKData"))).exists());
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_TRUE(m_logins.loginFolders.isEmpty());
}

TEST_F(FileCommandsTest, NewDatabaseInAFolderThatHoldsOneCreatesAndOpensNothing)
{
    const QString folder = makeDatabase();
    m_prompts.accept().text(folder);
    m_main.mnuFileNew_Click();
    const QStringList windows = shownTexts(ShownPrompt::Kind::MessageWindow);
    ASSERT_EQ(windows.size(), 2);
    // The first message window is the introduction; the second refuses because the folder already
    // holds a database.
    EXPECT_TRUE(windows.at(1).startsWith(QLatin1String("NEW DATABASE CREATION FAILED!")));
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_TRUE(m_logins.loginFolders.isEmpty());
    // New Database stays enabled, so the user can try again.
    EXPECT_TRUE(m_main.findChild<QAction*>(QStringLiteral("mnuFileNew"))->isEnabled());
}

TEST_F(FileCommandsTest, TheCreationNoticeNamesTheLoginAndTheFolderBeforeTheLogin)
{
    const QString folder = folderOf("fresh");
    QDir().mkpath(folder);
    // The script accepts the introduction, gives the folder, then accepts the creation notice.
    m_prompts.accept().text(folder).accept();
    m_logins.login(QStringLiteral("admin"), QStringLiteral("vorne"));
    m_main.mnuFileNew_Click();
    const ShownPrompt notice = m_prompts.last();
    EXPECT_EQ(notice.helpContext, 1610);
    EXPECT_TRUE(notice.text.startsWith(QLatin1String("NEW DATABASE CREATED!")));
    EXPECT_TRUE(notice.text.contains(QLatin1String("'admin'")));
    // The test expects the password in upper case in the notice.
    EXPECT_TRUE(notice.text.contains(QLatin1String("VORNE")));
    EXPECT_TRUE(notice.text.contains(QStringLiteral("\r\n\r\n") + folder + QStringLiteral("\r\n\r\n")));
    // It is shown before the database opens, so its advice has no folder yet.
    EXPECT_TRUE(notice.text.contains(
        QLatin1String("[The data directory will be specified here once you create/open a Brindlemark]")));
    EXPECT_TRUE(notice.text.endsWith(QLatin1String("Next you will login into the new database...")));
    // The database is open, and the login ran once on the new folder.
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_EQ(m_logins.loginFolders, QStringList{folder});
}

TEST_F(FileCommandsTest, BackupAdviceNamesTheOpenFolderOrThePlaceholder)
{
    // With no database open, the advice shows the placeholder and ends with the DBMSFiles list.
    m_main.mnuHelpBackup_Click();
    EXPECT_EQ(m_prompts.last().helpContext, 1610);
    EXPECT_TRUE(m_prompts.last().text.startsWith(QLatin1String("BACKING UP, COPYING OR MOVING YOUR DATABASE\r\n\r\n")));
    EXPECT_TRUE(m_prompts.last().text.contains(QLatin1String("[The data directory will be specified here")));
    EXPECT_TRUE(m_prompts.last().text.endsWith(DB().DBMSFiles()));

    // Once a database is open, the same advice names its folder instead of the placeholder.
    const QString folder = openNewDatabase();
    m_main.mnuHelpBackup_Click();
    EXPECT_TRUE(
        m_prompts.last().text.contains(QStringLiteral("directory:\r\n\r\n") + folder + QStringLiteral("\r\n\r\n")));
    EXPECT_FALSE(m_prompts.last().text.contains(QLatin1String("[The data directory")));
}

TEST_F(FileCommandsTest, OpenDatabaseOpensTheChosenFolderAndCancelChangesNothing)
{
    const QString folder = makeDatabase();
    // Cancel in the folder dialog opens nothing, and this browser does not create the default
    // BMKData folder.
    m_prompts.cancel();
    m_main.mnuFileOpen_Click();
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_FALSE(QDir(m_temp.file(QStringLiteral("BMKData"))).exists());

    m_prompts.text(folder);
    m_logins.login(QStringLiteral("admin"), QStringLiteral("vorne"));
    m_main.mnuFileOpen_Click();
    EXPECT_TRUE(DB().IsOpen());
    // Status pane 1 shows the opened location.
    EXPECT_EQ(m_main.statusText(1), QStringLiteral("Database Location: ") + folder);
}

// Open Database looks for a folder that holds a database: its browser makes
// none, not even the default folder it opens on. A folder that is not there
// goes to the open like any other, whose check finds every required file
// missing. New Database's browser may make one.
TEST_F(FileCommandsTest, OpenDatabaseOnAFolderThatIsNotThereListsEveryRequiredFileAndMakesNothing)
{
    // Neither BMKData nor its shop subfolder exists before the open.
    const QString absent = folderOf("BMKData/shop");
    m_prompts.text(absent);
    m_main.mnuFileOpen_Click();
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown().at(0).kind, ShownPrompt::Kind::FolderDialog);
    // Open Database asks for a folder to read from; New Database, below, asks for one to write
    // into.
    EXPECT_EQ(m_prompts.shown().at(0).folderUse, FolderUse::ReadFrom);
    const ShownPrompt refusal = m_prompts.shown().at(1);
    EXPECT_EQ(refusal.kind, ShownPrompt::Kind::MessageWindow);
    EXPECT_EQ(refusal.text, everyFileMissingText(absent)) << refusal.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_temp.file(QStringLiteral("BMKData"))));
    EXPECT_FALSE(QFileInfo::exists(DB().DBDefaultPath()));
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_TRUE(m_logins.loginFolders.isEmpty());

    // Clearing makes the New Database prompts start again at index 0.
    m_prompts.clear();
    m_prompts.accept().cancel();
    m_main.mnuFileNew_Click();
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown().at(1).folderUse, FolderUse::WriteInto);
}

// The same through the real browser, on an account without the default
// folder: the browser opens with it chosen, and Return there asks nothing
// and makes nothing; the open lists every required file as missing.
TEST_F(FileCommandsTest, ReturnInOpenDatabasesBrowserOnAMissingDefaultFolderMakesNothing)
{
    // The test relies on the default folder being absent at start.
    ASSERT_FALSE(QFileInfo::exists(DB().DBDefaultPath()));
    RealFolderBrowser browser(m_prompts);
    QString start;
    // The callback runs once the real FolderDialog is modal. It records the path selected at
    // start, then presses Return in the file-name box.
    bmtest::whenModal<FolderDialog>([&](FolderDialog* dialog) {
        auto* files = dialog->findChild<QFileDialog*>();
        start = files->selectedFiles().value(0);
        QTest::keyClick(files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    m_main.mnuFileOpen_Click();
    EXPECT_EQ(QDir::cleanPath(start), QDir::cleanPath(DB().DBDefaultPath()));
    const QStringList shown = shownTexts();
    // Only the refusal is recorded as shown text; nothing else is asked.
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(shown.first(), everyFileMissingText(DB().DBDefaultPath())) << shown.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(DB().DBDefaultPath()));
    EXPECT_FALSE(DB().IsOpen());
}

TEST_F(FileCommandsTest, DisplayDataFolderHandsTheFolderToTheDesktop)
{
    const QString folder = openNewDatabase();
    m_main.mnuDisplayDataFolder_Click();
    ASSERT_EQ(m_launched.size(), 1);
    // The folder is handed to xdg-open as a recorded launch, not a real one.
    EXPECT_EQ(m_launched.first(), (QStringList{QStringLiteral("xdg-open"), folder}));
}

// While the window refuses, Close, Exit and Database Maintenance all leave the database open and
// show no prompt, and unloaded is not emitted. Once refuse is cleared, Exit closes the database,
// hides the main window and emits unloaded once.
TEST_F(FileCommandsTest, AWindowThatRefusesToCloseKeepsTheDatabaseOpenOnCloseAndExit)
{
    openNewDatabase();
    m_main.show();
    auto* form = new StubbornForm(QStringLiteral("C1000"));
    m_main.addMdiChild(form);
    // The spy counts emissions of unloaded from here on.
    QSignalSpy unloaded(&m_main, &frmMain::unloaded);

    m_main.mnuFileClose_Click();
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(m_main.findChild<QAction*>(QStringLiteral("mnuFileClose"))->isEnabled());

    m_main.mnuFileExit_Click();
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_TRUE(m_main.isVisible());
    EXPECT_EQ(unloaded.count(), 0);

    m_main.menuHelpDatabaseMaintenance_Click();
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    // With refusal off, the next Exit can close the child and finish.
    form->refuse = false;
    m_main.mnuFileExit_Click();
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_FALSE(m_main.isVisible());
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(FileCommandsTest, DatabaseMaintenanceClosesEveryOtherWindowFirst)
{
    openNewDatabase();
    m_main.show();
    auto* form = new StubbornForm(QStringLiteral("C1000"));
    form->refuse = false;
    m_main.addMdiChild(form);
    m_main.menuHelpDatabaseMaintenance_Click();
    // The child closed before maintenance ran, and the database is still open afterwards.
    EXPECT_EQ(m_main.openForms().size(), 1);
    EXPECT_TRUE(DB().IsOpen());
    // The window came up once, listing the ten data files of the database.
    ASSERT_EQ(m_maintenanceShown.size(), 1);
    QStringList tables;
    for (const clsDBFile& file : DB().DataFilePaths())
        tables.append(file.Table);
    // The maintenance window received the table names of DataFilePaths in their order.
    EXPECT_EQ(m_maintenanceShown.first(), tables);
    EXPECT_EQ(tables.size(), 10);
}

// Without a database the notice comes first: there is no login whose
// permission could be refused.
TEST_F(FileCommandsTest, DatabaseMaintenanceWithoutADatabaseSaysSoFirst)
{
    ASSERT_FALSE(DB().IsOpen());
    // No login exists without a database, so only the "no database" box appears.
    m_main.menuHelpDatabaseMaintenance_Click();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    const ShownPrompt box = m_prompts.last();
    EXPECT_EQ(box.kind, ShownPrompt::Kind::MessageBox);
    EXPECT_EQ(box.text, QStringLiteral("No database is currently open. See File menu."));
    EXPECT_EQ(box.title, QStringLiteral("No Database Open"));
    EXPECT_EQ(box.style, 64);
}

} // namespace
