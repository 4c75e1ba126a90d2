/*
 * Tests the Help Center window that the main window's HelpCenter command opens. The fixture
 * records every help topic requested in m_topics. helpCenters scans the visible top-level windows,
 * and openHelpCenter expects exactly one Help Center afterwards. The tests cover what the window
 * shows with and without an open database, how closing it stores the startup choice, and that each
 * link label requests a help topic, shows a prompt, launches a file or opens the tip window.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "app/frmTip.h"
#include "app/frmWelcome.h"
#include "common/HelpViewer.h"
#include "common/mdlRegistry.h"
#include "common/ui/ObjectTag.h"
#include "data/clsDB.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

class HelpCenterTest : public AppFixture {
protected:
    HelpCenterTest()
    {
        // Each help request appends its topic number and reports success, so the tests read topics
        // from m_topics. The destructor installs an empty function so the lambda, which captures
        // this, is not called after the fixture is gone.
        HelpViewer::set([this](const QString&, long topic, QString&) {
            m_topics.append(topic);
            return true;
        });
    }
    ~HelpCenterTest() override { HelpViewer::set({}); }

    // The open Help Center windows.
    static QList<frmWelcome*> helpCenters()
    {
        QList<frmWelcome*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Hidden frmWelcome windows are skipped, so a closed Help Center that still exists as
            // a widget does not count.
            if (auto* welcome = qobject_cast<frmWelcome*>(w); welcome && !welcome->isHidden())
                found.append(welcome);
        }
        return found;
    }

    frmWelcome* openHelpCenter()
    {
        m_main.HelpCenter();
        const QList<frmWelcome*> open = helpCenters();
        // Returns null both when no window opened and when two are visible, so one ASSERT_NE
        // catches either case.
        return open.size() == 1 ? open.first() : nullptr;
    }

    QList<long> m_topics;
    frmMain m_main;
};

TEST_F(HelpCenterTest, ShowsTheLoginLineOnlyWithADatabaseOpen)
{
    // With no database open, the login and database lines stay hidden.
    frmWelcome* closedDb = openHelpCenter();
    ASSERT_NE(closedDb, nullptr);
    EXPECT_EQ(closedDb->windowTitle(), QStringLiteral("Help Center"));
    EXPECT_EQ(objectTag(closedDb), QStringLiteral("MAIN_HELP"));
    EXPECT_EQ(closedDb->lblWelcome->text(), QStringLiteral("Help Center"));
    EXPECT_TRUE(closedDb->lblLoginName->isHidden());
    EXPECT_TRUE(closedDb->lblDatabase0->isHidden());
    EXPECT_TRUE(closedDb->txtDatabase->isHidden());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Application Version: \\d+\\.\\d+ Rev\\. \\d+$"))
                    .match(closedDb->lblVer->text())
                    .hasMatch())
        << closedDb->lblVer->text().toStdString();
    // The timer interval is 45000 ms, that is 45 seconds.
    EXPECT_EQ(closedDb->Timer1->interval(), 45000);
    closedDb->cmdCancel->click();

    // openNewDatabase returns the database folder, which the window must show in txtDatabase.
    const QString folder = openNewDatabase();
    frmWelcome* window = openHelpCenter();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->lblLoginName->isHidden());
    EXPECT_EQ(window->lblLoginName->text(), QStringLiteral("You are logged in as 'admin' from machine 'testbox'"));
    EXPECT_EQ(window->lblDatabase0->text(), QStringLiteral("You are accessing Brindlemark database located at: "));
    EXPECT_EQ(window->txtDatabase->text(), folder);
    EXPECT_EQ(window->lblDatabase0->buddy(), window->txtDatabase);

    // A second call brings the same window up.
    m_main.HelpCenter();
    // Comparing against a one-element list checks that the second call opened no new window.
    EXPECT_EQ(helpCenters(), QList<frmWelcome*>{window});
}

TEST_F(HelpCenterTest, ClosingStoresTheStartupChoice)
{
    frmWelcome* window = openHelpCenter();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->ckDontShowAtStartup->isChecked());
    window->ckDontShowAtStartup->setChecked(true);
    window->cmdCancel->click();
    // The stored value follows the checkbox: checked stores 1 and unchecked stores 0, whichever
    // way the window is closed.
    EXPECT_EQ(GetPrefLong(QStringLiteral("WelcomeShowAtStartup")), 1);
    EXPECT_TRUE(helpCenters().isEmpty());

    window = openHelpCenter();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->ckDontShowAtStartup->isChecked());
    window->ckDontShowAtStartup->setChecked(false);
    window->close();
    EXPECT_EQ(GetPrefLong(QStringLiteral("WelcomeShowAtStartup")), 0);

    // Esc closes it as its Cancel does.
    window = openHelpCenter();
    ASSERT_NE(window, nullptr);
    window->ckDontShowAtStartup->setChecked(true);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(GetPrefLong(QStringLiteral("WelcomeShowAtStartup")), 1);
    EXPECT_TRUE(helpCenters().isEmpty());
}

TEST_F(HelpCenterTest, LinksRunTheHelpMenusCommands)
{
    frmWelcome* window = openHelpCenter();
    ASSERT_NE(window, nullptr);
    // Emits the label's signal directly and then processes events, so work queued by the handler
    // has run before the checks.
    const auto follow = [](QLabel* link) {
        emit link->linkActivated(QStringLiteral("#"));
        QCoreApplication::processEvents();
    };
    const struct {
        QLabel* link;
        const char* text;
    } links[] = {
        {window->lblTour, "Product Overview"},        {window->lblTutorial, "Tutorial"},
        {window->lblUserMan, "User Manual"},          {window->lblSpecSheet, "Spec Sheet (pdf)"},
        {window->lblTip, "Tip of the day"},           {window->lblBackup, "How to backup your data?"},
        {window->lblTarvelon, "Brindlemark Support"},
    };
    for (const auto& l : links)
        EXPECT_EQ(l.link->accessibleName(), QString::fromLatin1(l.text));

    follow(window->lblTour);
    follow(window->lblTutorial);
    follow(window->lblUserMan);
    // Topics arrive in click order: 1000 for the tour, 2000 for the tutorial and 0 for the user
    // manual.
    EXPECT_EQ(m_topics, (QList<long>{1000, 2000, 0}));

    follow(window->lblBackup);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::MessageWindow);
    EXPECT_EQ(m_prompts.last().helpContext, 1610);

    m_prompts.button(MsgAnswer::No);
    follow(window->lblTarvelon);
    EXPECT_TRUE(m_prompts.last().text.startsWith(QLatin1String("Support for Brindlemark can be obtained online at ")));

    // The sheet goes to the desktop; its absence is reported instead.
    const QString sheet = m_temp.file(QStringLiteral("brindlemark_specs.pdf"));
    QFile file(sheet);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The spec sheet is looked up in the folder named by BM_PROGRAM_DIR, so the variable points at
    // the temp folder holding an empty sheet. The old value is put back after the second attempt.
    const QByteArray oldProgramDir = qgetenv("BM_PROGRAM_DIR");
    qputenv("BM_PROGRAM_DIR", m_temp.path().toLocal8Bit());
    m_prompts.clear();
    m_launched.clear();
    follow(window->lblSpecSheet);
    // The existing sheet is opened with xdg-open and its full path, with no prompt shown.
    EXPECT_EQ(m_launched, QList<QStringList>{(QStringList{QStringLiteral("xdg-open"), sheet})});
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    EXPECT_TRUE(QFile::remove(sheet));
    // With the sheet removed, nothing more is launched (m_launched keeps its single entry) and a
    // message box names the path.
    follow(window->lblSpecSheet);
    qputenv("BM_PROGRAM_DIR", oldProgramDir);
    EXPECT_EQ(m_launched.size(), 1);
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageBox),
              QStringList{QStringLiteral("Unable to launch '") + sheet
                          + QStringLiteral("'! No application may be associated with this file type.")});

    follow(window->lblTip);
    bool tipShown = false;
    // The tip link counts only if a frmTip top-level window is now visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        tipShown = tipShown || (qobject_cast<frmTip*>(w) && !w->isHidden());
    EXPECT_TRUE(tipShown);
}

} // namespace
