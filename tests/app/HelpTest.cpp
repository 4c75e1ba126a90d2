/*
 * Drives the help system through the real help viewer and F1 handling. Topics are opened by number
 * through Sys(), through the Help menu actions and by F1 pressed in windows and dialogs, and each
 * test then checks the page, fragment and anchors the viewer shows. The fixture installs the
 * viewer before the F1 handler and removes them in the opposite order. Tests that point
 * BM_PROGRAM_DIR at a temporary folder restore it before their checks. Launches and message boxes
 * are checked through the fixture's m_launched and m_prompts records.
 */
#include "AppFixture.h"
#include "StandInPrograms.h"
#include "WaitFor.h"

#include "app/HelpBrowser.h"
#include "app/frmMain.h"
#include "common/HelpViewer.h"
#include "common/ProgramEnv.h"
#include "common/ShellRunner.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/frmMessage.h"
#include "data/ui/frmLogin.h"
#include "data/ui/frmUnderEditMsg.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <csignal>

namespace {

// Tail of each launch-failure message. The expected texts are built as "Unable to launch '" plus
// the full path plus this, so its first character is the quote that closes the path.
const QString kNoApplication = QStringLiteral("'! No application may be associated with this file type.");

// The anchors of the page the viewer shows, as Qt read them.
QStringList anchorsShown()
{
    QStringList names;
    const QTextDocument* doc = HelpBrowser::current()->txtPage->document();
    // Visits every fragment of every block, because an anchor name is carried by a character
    // format and not by the block. A page that lacks the anchor therefore fails the contains check
    // even when the address carries the fragment.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names += it.fragment().charFormat().anchorNames();
    }
    return names;
}

QString pageShown() { return HelpBrowser::current()->address().adjusted(QUrl::RemoveFragment).toLocalFile(); }

// Fragment without the '#'. It is empty when the address has none, as on the contents page.
QString anchorShown() { return HelpBrowser::current()->address().fragment(); }

// The real viewer and F1 handling over the help pages the build put into the
// program folder.
class HelpTest : public AppFixture {
protected:
    HelpTest()
    {
        HelpBrowser::install();
        HelpContext::installF1Handler();
    }
    ~HelpTest() override
    {
        HelpContext::removeF1Handler();
        HelpBrowser::uninstall();
    }

    // Computed at each call rather than stored, so a test can take a path before it moves the
    // program folder.
    QString programFile(const QString& name) const { return QDir(ProgramEnv::programFolder()).filePath(name); }

    // Waits until the main window is active so that key clicks sent to it reach the F1 handling.
    // On failure, ASSERT_TRUE returns only from this helper, not from the calling test.
    void showMain()
    {
        m_main.SetUI();
        // Clears any maximised or minimised state first, so the 800x600 resize takes effect.
        m_main.setWindowState(Qt::WindowNoState);
        m_main.resize(800, 600);
        m_main.show();
        m_main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    }

    frmMain m_main;
};

TEST_F(HelpTest, EveryHelpContextOfTheProgramHasItsAnchor)
{
    // Every context number the program uses must open a section page with the number as its
    // fragment, and that page must hold an anchor of the same name; e.g. 1000 needs an anchor
    // named "1000".
    const int contexts[] = {1000, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1210, 1220, 1230,
                            1300, 1310, 1320, 1335, 1400, 1410, 1500, 1510, 1600, 1610, 2000};
    for (int context : contexts) {
        Sys().ShowHelpTopic(context);
        ASSERT_NE(HelpBrowser::current(), nullptr);
        EXPECT_EQ(anchorShown(), QString::number(context));
        // A topic must land on its own section page and never on the contents, because an unlisted
        // number falls back to the contents and that would hide a missing anchor.
        EXPECT_NE(pageShown(), programFile(QStringLiteral("userman.html"))) << context;
        EXPECT_TRUE(anchorsShown().contains(QString::number(context))) << context;
        EXPECT_TRUE(HelpBrowser::current()->isVisible());
    }
    // No message box may appear for any of the topics.
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(HelpTest, HelpMenuItemsOpenTheirTopics)
{
    // Each Help menu action is found by object name and paired with the page and fragment it must
    // show. An empty anchor means the address carries no fragment.
    const struct {
        const char* item;
        const char* page;
        const char* anchor;
    } cases[] = {
        {"mnuHelpQuickTour", "userman_start.html", "1000"},
        {"mnuHelpTutorial", "userman_start.html", "2000"},
        {"mnuHelpUserManual", "userman.html", ""},
    };
    for (const auto& c : cases) {
        m_main.findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
        ASSERT_NE(HelpBrowser::current(), nullptr);
        EXPECT_EQ(pageShown(), programFile(QString::fromLatin1(c.page))) << c.item;
        EXPECT_EQ(anchorShown(), QString::fromLatin1(c.anchor)) << c.item;
    }
    // The title is checked once, on the viewer left by the last action.
    EXPECT_EQ(HelpBrowser::current()->windowTitle(), QStringLiteral("Brindlemark User Manual"));
}

TEST_F(HelpTest, F1OpensTheTopicOfTheWindowItIsPressedIn)
{
    // The main window itself has no context, so F1 there opens the contents with an empty
    // fragment.
    showMain();
    QTest::keyClick(&m_main, Qt::Key_F1);
    ASSERT_NE(HelpBrowser::current(), nullptr);
    EXPECT_EQ(pageShown(), programFile(QStringLiteral("userman.html")));
    EXPECT_EQ(anchorShown(), QString());

    // A bare form with context 1300 is added as an MDI child. F1 pressed in its child line edit
    // must climb to the form's context and open the page that holds anchor 1300.
    auto* form = new QWidget;
    auto* field = new QLineEdit(form);
    (new QVBoxLayout(form))->addWidget(field);
    HelpContext::set(form, 1300);
    m_main.addMdiChild(form);
    form->show();
    QTest::keyClick(field, Qt::Key_F1);
    EXPECT_EQ(pageShown(), programFile(QStringLiteral("userman_customers.html")));
    EXPECT_EQ(anchorShown(), QStringLiteral("1300"));

    // A dialog that the window owns has its own topic, or none.
    QDialog plain(form);
    // A dialog parented to the form but without a context of its own gives the contents, not the
    // form's 1300.
    QTest::keyClick(&plain, Qt::Key_F1);
    EXPECT_EQ(pageShown(), programFile(QStringLiteral("userman.html")));
    frmMessage notice(form);
    // The third Init argument sets the message's topic. With -1 below, the message has none and
    // its F1 gives an empty fragment.
    notice.Init(QStringLiteral("created"), 1, 1610);
    QTest::keyClick(&notice, Qt::Key_F1);
    EXPECT_EQ(anchorShown(), QStringLiteral("1610"));
    notice.Init(QStringLiteral("plain"), 1, -1);
    QTest::keyClick(&notice, Qt::Key_F1);
    EXPECT_EQ(anchorShown(), QString());

    // The login form is not an MDI child. F1 in its password box and its Help button must both
    // lead to 1040.
    frmLogin login;
    QTest::keyClick(login.txtPassword, Qt::Key_F1);
    EXPECT_EQ(anchorShown(), QStringLiteral("1040"));
    // Moving the viewer to the contents first makes the Help button's 1040 a fresh navigation
    // rather than the page already shown.
    HelpBrowser::current()->cmdContents->click();
    login.cmdHelp->click();
    EXPECT_EQ(anchorShown(), QStringLiteral("1040"));
    // Context 1050 comes from the form itself; the test adds none.
    frmUnderEditMsg underEdit;
    QTest::keyClick(&underEdit, Qt::Key_F1);
    EXPECT_EQ(anchorShown(), QStringLiteral("1050"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(HelpTest, F1InAWindowWithATopicDoesNotAlsoOpenTheContents)
{
    showMain();
    QList<long> topics;
    // Replaces the viewer with a recorder of the requested topics, where the contents show up as
    // 0. F1 in the form must give only 1320 and must not also send a 0. The second press, on the
    // main window, supplies the 0 that closes the expected list.
    HelpViewer::set([&topics](const QString&, long topic, QString&) {
        topics.append(topic);
        return true;
    });
    auto* form = new QLineEdit;
    HelpContext::set(form, 1320);
    m_main.addMdiChild(form);
    form->show();
    form->setFocus();
    QTest::keyClick(form, Qt::Key_F1);
    QTest::keyClick(&m_main, Qt::Key_F1);
    EXPECT_EQ(topics, (QList<long>{1320, 0}));
}

TEST_F(HelpTest, OpenedFromAModalDialogTheViewerTakesInputToo)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // Confirms that a modal dialog is really active before the topic opens.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    Sys().ShowHelpTopic(1040);
    // Opened while a modal dialog is active, the viewer becomes application modal itself. Opened
    // again after the dialog has closed, it must be non-modal and still visible.
    EXPECT_EQ(HelpBrowser::current()->windowModality(), Qt::ApplicationModal);
    dialog.close();
    Sys().ShowHelpContents();
    EXPECT_EQ(HelpBrowser::current()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(HelpBrowser::current()->isVisible());
}

TEST_F(HelpTest, TheViewerGoesBackAndToTheContents)
{
    Sys().ShowHelpTopic(1310);
    HelpBrowser* viewer = HelpBrowser::current();
    // A freshly opened topic has no history, so Back starts disabled. Contents adds one step,
    // after which Back returns to 1310 and Forward becomes available.
    EXPECT_FALSE(viewer->cmdBack->isEnabled());
    viewer->cmdContents->click();
    EXPECT_EQ(pageShown(), programFile(QStringLiteral("userman.html")));
    ASSERT_TRUE(viewer->cmdBack->isEnabled());
    viewer->cmdBack->click();
    EXPECT_EQ(anchorShown(), QStringLiteral("1310"));
    EXPECT_TRUE(viewer->cmdForward->isEnabled());
    viewer->cmdClose->click();
    EXPECT_FALSE(viewer->isVisible());
    // Every push button in the viewer must show a caption.
    for (QPushButton* b : viewer->findChildren<QPushButton*>())
        EXPECT_FALSE(b->text().isEmpty());
}

TEST_F(HelpTest, MissingPagesCannotBeLaunched)
{
    // Saves BM_PROGRAM_DIR and points it at an empty temporary program folder, so the help files
    // are looked up there. The variable is restored before the checks.
    const QByteArray oldProgramDir = qgetenv("BM_PROGRAM_DIR");
    // Taken before the variable changes, so it still names the file the build produced.
    const QString builtContents = programFile(QStringLiteral("userman.html"));
    const QString folder = m_temp.file(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(folder));
    qputenv("BM_PROGRAM_DIR", folder.toLocal8Bit());

    // Trace of the three calls: (1) the contents are missing, which gives the first message; (2)
    // after the copy, topic 1300 is listed by the contents but userman_customers.html is absent,
    // which gives the second message; (3) 4242 is unlisted and shows the copied contents without a
    // message.
    Sys().ShowHelpContents();
    ASSERT_TRUE(QFile::copy(builtContents, folder + QStringLiteral("/userman.html")));
    Sys().ShowHelpTopic(1300);
    // A number the contents do not list shows the contents.
    Sys().ShowHelpTopic(4242);
    qputenv("BM_PROGRAM_DIR", oldProgramDir);

    EXPECT_EQ(
        shownTexts(ShownPrompt::Kind::MessageBox),
        (QStringList{QStringLiteral("Unable to launch '") + folder + QStringLiteral("/userman.html") + kNoApplication,
                     QStringLiteral("Unable to launch '") + folder + QStringLiteral("/userman_customers.html")
                         + kNoApplication}));
    ASSERT_NE(HelpBrowser::current(), nullptr);
    // The last page shown is the copied contents, reached through 4242.
    EXPECT_EQ(pageShown(), folder + QStringLiteral("/userman.html"));
}

TEST_F(HelpTest, TheSpecificationsSheetIsLaunchedAndNamesTheProductAndVersion)
{
    // The sheet goes to xdg-open with its full path as the only argument, and no prompt appears.
    const QString sheet = programFile(QStringLiteral("brindlemark_specs.pdf"));
    m_main.findChild<QAction*>(QStringLiteral("mnuHelpSpecSheet"))->trigger();
    EXPECT_EQ(m_launched, QList<QStringList>{(QStringList{QStringLiteral("xdg-open"), sheet})});
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    // The text checks need pdftotext. Without it the test is skipped, but only after the launch
    // checks above have run.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")))
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess pdftotext;
    // "-" sends the extracted text to standard output. The 30000 ms wait bounds a converter that
    // hangs.
    pdftotext.start(QStringLiteral("/usr/bin/pdftotext"), {sheet, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    ASSERT_EQ(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The product name must be the first line of the extracted text.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Brindlemark\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Specifications Sheet")));
    EXPECT_TRUE(text.contains(QStringLiteral("Version 1.0 Rev. 0")));
    EXPECT_TRUE(text.contains(QStringLiteral("FoxPro-compatible xBase tables")));
}

// An opener that stays until its viewer is closed holds nothing up: a window
// asked for 200 ms after the launch is asked for on time and opens, while the
// opener still runs. On a quiet machine it is asked for within 300 ms of the
// launch; the bound leaves room for a loaded test machine and still fails a
// launch that waits on its helper for seconds.
TEST_F(HelpTest, TheProgramAnswersWhileTheSheetsOpenerStays)
{
    bmtest::StandInPrograms helpers;
    helpers.add(QStringLiteral("xdg-open"), "exec sleep 20");
    ShellRunner::setRunner({});
    QElapsedTimer clock;
    clock.start();
    m_main.findChild<QAction*>(QStringLiteral("mnuHelpSpecSheet"))->trigger();
    qint64 asked = -1;
    // The clock started before the trigger, so any time the launch blocks is added to asked. For
    // example, a launch that blocks for 1 s gives about 1200 ms and fails the 1000 ms bound.
    // PreciseTimer keeps the 200 ms delay close.
    QTimer::singleShot(200, Qt::PreciseTimer, &m_main, [this, &clock, &asked] {
        asked = clock.elapsed();
        m_main.findChild<QAction*>(QStringLiteral("mnuHelpUserManual"))->trigger();
    });
    // Waits up to 20000 ms for the manual's viewer to be visible; the timer above must have fired
    // for that to happen.
    ASSERT_TRUE(bmtest::waitFor([] { return HelpBrowser::current() && HelpBrowser::current()->isVisible(); }, 20000));
    EXPECT_GE(asked, 200);
    EXPECT_LT(asked, 1000);
    ASSERT_EQ(helpers.started().size(), 1);
    // Signal 0 sends nothing and only reports whether the process exists, so a result of 0 means
    // the opener still runs.
    EXPECT_EQ(::kill(pid_t(helpers.started().first()), 0), 0) << "the opener no longer runs";
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(HelpTest, AMissingSpecificationsSheetCannotBeLaunched)
{
    const QByteArray oldProgramDir = qgetenv("BM_PROGRAM_DIR");
    // Pointing the program folder at the empty temp folder makes the sheet missing. The handler is
    // called directly rather than through the menu action.
    qputenv("BM_PROGRAM_DIR", m_temp.path().toLocal8Bit());
    m_main.mnuHelpSpecSheet_Click();
    qputenv("BM_PROGRAM_DIR", oldProgramDir);
    // A missing sheet is refused before any launch, and the message names the path that was looked
    // up.
    EXPECT_TRUE(m_launched.isEmpty());
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageBox),
              QStringList{QStringLiteral("Unable to launch '") + m_temp.path()
                          + QStringLiteral("/brindlemark_specs.pdf") + kNoApplication});
}

} // namespace
