#include "AppFixture.h"

#include "app/frmMain.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/frmProgress.h"
#include "data/BulkIssues.h"
#include "data/Schema.h"
#include "data/ShippedData.h"
#include "data/clsDB.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

class BulkIssuesCommandTest : public AppFixture {
protected:
    BulkIssuesCommandTest() { BulkIssues::setLastForTests(360000); }
    ~BulkIssuesCommandTest() override { BulkIssues::setLastForTests(std::nullopt); }

    static frmProgress* waitWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<frmProgress*>(w); wait && wait->isVisible())
                return wait;
        return nullptr;
    }

    frmMain m_main;
};

// The hidden Help entry runs the generator under the wait window, whose
// Cancel is seen at the next progress point.
TEST_F(BulkIssuesCommandTest, TheWaitWindowShowsTheRunAndItsCancelStopsIt)
{
    openNewDatabase();
    QString caption;
    QString message;
    bool barAndCancel = false;
    QTimer::singleShot(0, [&] {
        frmProgress* wait = waitWindow();
        if (!wait)
            return;
        caption = wait->windowTitle();
        message = wait->lblMsg->text();
        barAndCancel = !wait->pbar->isHidden() && !wait->cmdCancel->isHidden();
        wait->cmdCancel->click();
    });
    m_main.mnuHelpBulkIssues_Click();
    EXPECT_EQ(caption, QStringLiteral("Adding issues"));
    EXPECT_EQ(message, QStringLiteral("Please wait..."));
    EXPECT_TRUE(barAndCancel);
    EXPECT_EQ(waitWindow(), nullptr);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_EQ(DB().GetRecCount(DB().IssuesTable(), QStringLiteral("rowid")), 340000 - 330013 + 1);

    // Without Cancel a second run is refused: its identifiers are taken.
    m_main.mnuHelpBulkIssues_Click();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Issues numbered from 330013 on already exist or are the next "
                             "to be issued. No issues were added."));
    EXPECT_EQ(DB().GetRecCount(DB().IssuesTable(), QStringLiteral("rowid")), 340000 - 330013 + 1);
}

// A command of the main window that would close the database, given while
// the run serves the wait window's events: its menu item, key and a screen
// reader's press all end in the window's member; or the window's close.
struct CommandCase {
    const char* name;
    frmMain::Command command; // null: the main window is closed
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class BulkIssuesDuringACommand : public BulkIssuesCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(BulkIssuesDuringACommand, TheDatabaseStaysOpenUntilTheRunEnds)
{
    const CommandCase& c = GetParam();
    const QString folder = openNewDatabase();
    // The answers that would let the command go ahead: another database for
    // Open, a fresh folder for New, and a login.
    const QString other = makeDatabase(QStringLiteral("other"));
    const QString fresh = m_temp.file(QStringLiteral("fresh"));
    ASSERT_TRUE(QDir().mkpath(fresh));
    if (c.command == &frmMain::mnuFileOpen_Click)
        m_prompts.text(other);
    else if (c.command == &frmMain::mnuFileNew_Click)
        m_prompts.accept().text(fresh).accept();
    m_logins.login(QString::fromLatin1(ShippedData::admin().login), QString::fromLatin1(ShippedData::admin().password));

    m_main.SetUI();
    m_main.show();
    auto* child = new QWidget;
    setObjectTag(child, QStringLiteral("C1000"));
    m_main.addMdiChild(child);
    QSignalSpy unloaded(&m_main, &frmMain::unloaded);
    bool givenDuringTheRun = false;
    QTimer::singleShot(0, [&] {
        givenDuringTheRun = waitWindow() != nullptr;
        if (c.command)
            (m_main.*c.command)();
        else
            m_main.close();
    });
    m_main.mnuHelpBulkIssues_Click();

    EXPECT_TRUE(givenDuringTheRun);
    EXPECT_EQ(waitWindow(), nullptr);
    // Refused without a word: nothing asked, opened, made or closed.
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(m_logins.loginFolders, QStringList{folder});
    EXPECT_TRUE(m_maintenanceShown.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(fresh).filePath(QStringLiteral("bcccat.dbf"))));
    EXPECT_TRUE(m_main.isVisible());
    EXPECT_EQ(unloaded.count(), 0);
    EXPECT_EQ(m_main.openForms(), (QList<QWidget*>{&m_main, child}));
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_EQ(DB().DBPath(), folder);
    EXPECT_FALSE(DB().IsBusy());

    // The run went to its end, and the next issue numbers after it.
    EXPECT_EQ(DB().GetRecCount(DB().IssuesTable(), QStringLiteral("rowid")), 360000 - 330013 + 1);
    EXPECT_EQ(DB().GetNextID(Schema::dataFileName(Schema::Table::Issues)), 360001);

    // Once the run is over the command goes ahead again.
    m_main.mnuFileClose_Click();
    EXPECT_FALSE(DB().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BulkIssuesDuringACommand,
    ::testing::Values(CommandCase{"CloseDatabase", &frmMain::mnuFileClose_Click},
                      CommandCase{"OpenDatabase", &frmMain::mnuFileOpen_Click},
                      CommandCase{"NewDatabase", &frmMain::mnuFileNew_Click},
                      CommandCase{"DatabaseMaintenance", &frmMain::menuHelpDatabaseMaintenance_Click},
                      CommandCase{"Exit", &frmMain::mnuFileExit_Click}, CommandCase{"CloseOfTheMainWindow", nullptr}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

} // namespace
