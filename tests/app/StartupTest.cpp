/*
 * Drives whole runs of the program through mdlStartup and checks what start-up leaves on screen
 * and in the stored preferences: the icon, command-line parsing, databases reopened by path or as
 * the last one, the tip, the single-copy check, the splash delay and the restored window position.
 * Each run is made by start() and ended by end(), which closes the main window the way a user
 * would before destroying the run, so a later run in the same test sees what the earlier one
 * saved. Logins and prompts are scripted through the fixture's m_logins and m_prompts before the
 * call that triggers them.
 */
#include "AppFixture.h"
#include "WaitFor.h"

#include "app/frmMain.h"
#include "app/frmOptions.h"
#include "app/frmSplash.h"
#include "app/frmTip.h"
#include "app/mdlStartup.h"
#include "common/mdlRegistry.h"
#include "data/clsDB.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QUuid>

namespace {

// Each test gets its own instance name, so the already-running check only sees copies started
// within that same test.
class StartupTest : public AppFixture {
protected:
    // A run of the program: its start-up over the command line.
    std::unique_ptr<mdlStartup> start(const QString& commandLine, bool expectRunning = true)
    {
        mdlStartup::Options options;
        // A 30 ms splash keeps the runs quick; only the splash test below uses the default length.
        options.splashMillis = 30;
        options.instanceName = m_instanceName;
        auto run = std::make_unique<mdlStartup>(options);
        // Main reports whether the program stays running; a second copy that only signals the
        // first one is expected to return false.
        EXPECT_EQ(run->Main(commandLine), expectRunning);
        return run;
    }

    // Ends a run as the user does, by closing its main window.
    void end(std::unique_ptr<mdlStartup>& run)
    {
        // close() must be accepted, so a run left with an unanswered question fails here instead
        // of leaving a window behind.
        ASSERT_TRUE(run->mainWindow()->close());
        // Destroying the run only after the close lets the next start() begin from what this run
        // saved.
        run.reset();
    }

    static bool tipShown(const frmMain* window)
    {
        // The tip is looked for among the main window's children, so a tip parented elsewhere
        // counts as not shown.
        const frmTip* tip = window->findChild<frmTip*>();
        return tip && tip->isVisible();
    }

    // Id128 gives the UUID without braces or dashes, so the name holds only hex digits after the
    // prefix.
    QString m_instanceName = QStringLiteral("bmtest-") + QUuid::createUuid().toString(QUuid::Id128);
};

// The program's windows and dialogs carry its icon from start-up on, not the
// toolkit's logo (which a window without an icon shows).
TEST_F(StartupTest, EveryWindowCarriesTheProgramsIcon)
{
    // Both images go to one pixel format so that == compares pixels rather than storage formats.
    const auto image = [](const QImage& i) { return i.convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    const QImage shipped = image(QImage(QStringLiteral(":/icons/brindlemark-32.png")));
    ASSERT_FALSE(shipped.isNull());
    // A null icon fails at once; otherwise the icon is drawn at 32×32 with a device pixel ratio of
    // 1.0 to match the shipped image's size.
    const auto isProgramIcon = [&](const QWidget& window) {
        return !window.windowIcon().isNull()
            && image(window.windowIcon().pixmap(QSize(32, 32), 1.0).toImage()) == shipped;
    };
    auto run = start(QString());
    EXPECT_TRUE(isProgramIcon(*run->mainWindow()));
    {
        frmOptions dialog(run->mainWindow());
        EXPECT_TRUE(isProgramIcon(dialog));
        // A bare QWidget made after start-up passes too, which only holds if the icon is set for
        // the whole application, not per window.
        QWidget window;
        EXPECT_TRUE(isProgramIcon(window));
    }
    end(run);
    // Clears the application-wide icon so later tests don't inherit it.
    QApplication::setWindowIcon(QIcon());
}

TEST_F(StartupTest, TheCommandLineIsTrimmedAndUnquotedOnce)
{
    // commandLineText joins the arguments with single spaces, so a path split at its blank comes
    // back whole.
    EXPECT_EQ(mdlStartup::commandLineText({QStringLiteral("/data/my"), QStringLiteral("db")}),
              QStringLiteral("/data/my db"));
    // The folder name holds a space, so the unquoted case only opens if the command line isn't
    // split at blanks.
    const QString folder = makeDatabase(QStringLiteral("my db"));
    // Closed so that each run has to open the database from its own command line.
    DB().CloseDB();
    // Blanks alone and an empty pair of quotes open nothing; a quoted or bare path with blanks
    // around it opens the folder, which shows the quotes and outer blanks are taken off once.
    const struct {
        QString commandLine;
        bool opens;
    } cases[] = {
        {QStringLiteral("   "), false},
        {QStringLiteral("\"\""), false},
        {QStringLiteral("  \"") + folder + QStringLiteral("\"  "), true},
        {QStringLiteral(" ") + folder + QStringLiteral(" "), true},
    };
    for (const auto& c : cases) {
        // Every run logs in when it opens a database, so a login is scripted for each case, even
        // those that open nothing.
        m_logins.login(QStringLiteral("admin"), QStringLiteral("vorne"));
        auto run = start(c.commandLine);
        EXPECT_EQ(DB().IsOpen(), c.opens) << c.commandLine.toStdString();
        if (c.opens) {
            EXPECT_EQ(DB().DBPath(), folder);
        }
        end(run);
        // Runs without an argument open the last database from now on.
        SavePrefString(QStringLiteral("db"), QString());
    }
}

// New Database in the first run, the command line in the second, the last
// database in the third.
TEST_F(StartupTest, ADatabaseMadeInOneRunReopensByCommandLineAndAsTheLastOne)
{
    const QString folder = m_temp.file(QStringLiteral("shop"));
    ASSERT_TRUE(QDir().mkpath(folder));

    auto run = start(QString());
    frmMain* window = run->mainWindow();
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_EQ(window->statusText(1), QStringLiteral("Choose File menu to open or create database."));
    // Scripts the New Database prompts in the order they come: accept, enter the folder, accept.
    m_prompts.accept().text(folder).accept();
    m_logins.login(QStringLiteral("admin"), QStringLiteral("vorne"));
    window->findChild<QAction*>(QStringLiteral("mnuFileNew"))->trigger();
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_EQ(window->statusText(1), QStringLiteral("Database Location: ") + folder);
    EXPECT_EQ(window->statusText(2), QStringLiteral("User: TESTBOX\\admin  "));
    window->findChild<QAction*>(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_EQ(window->statusText(1), QStringLiteral("Choose File menu to open or create database."));
    end(run);

    // Clears the saved last database so the second run can only reach the folder through its
    // command line.
    SavePrefString(QStringLiteral("db"), QString());
    m_logins.login(QStringLiteral("admin"), QStringLiteral("vorne"));
    run = start(QLatin1Char('"') + folder + QLatin1Char('"'));
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_EQ(run->mainWindow()->statusText(1), QStringLiteral("Database Location: ") + folder);
    end(run);
    EXPECT_FALSE(DB().IsOpen());

    // Nothing is cleared before this run: the second run stored the folder as the last database,
    // so a start without an argument opens it.
    m_logins.login(QStringLiteral("admin"), QStringLiteral("vorne"));
    run = start(QString());
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_EQ(run->mainWindow()->statusText(1), QStringLiteral("Database Location: ") + folder);
    // One login per run, all three into the same folder.
    EXPECT_EQ(m_logins.loginFolders, (QStringList{folder, folder, folder}));
    // Every prompt of the three runs was answered by the script.
    EXPECT_EQ(m_prompts.unscripted(), 0);
    end(run);
}

TEST_F(StartupTest, TheTipIsOfferedUnlessSwitchedOffWithOrWithoutADatabase)
{
    auto run = start(QString());
    EXPECT_TRUE(tipShown(run->mainWindow()));
    end(run);

    // A folder that cannot be reached: its message, and still the tip.
    run = start(m_temp.file(QStringLiteral("gone")));
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_TRUE(m_prompts.last().text.startsWith(QLatin1String("OPEN FAILED!")));
    EXPECT_TRUE(tipShown(run->mainWindow()));
    end(run);

    // With this preference stored, the tip stays closed.
    SavePrefLong(QStringLiteral("TipsShowAtStartup"), 1);
    run = start(QString());
    EXPECT_FALSE(tipShown(run->mainWindow()));
    end(run);
}

TEST_F(StartupTest, ASecondCopyWithoutArgumentSaysSoAndBringsTheFirstForward)
{
    auto first = start(QString());
    // Minimized first, so being brought forward shows as a change of state.
    first->mainWindow()->showMinimized();
    ASSERT_TRUE(first->mainWindow()->isMinimized());

    auto second = start(QString(), false);
    EXPECT_EQ(second->mainWindow(), nullptr);
    const ShownPrompt box = m_prompts.last();
    EXPECT_EQ(box.kind, ShownPrompt::Kind::MessageBox);
    EXPECT_EQ(box.text, QStringLiteral("Brindlemark is already running!"));
    EXPECT_EQ(box.title, QStringLiteral("Brindlemark"));
    EXPECT_EQ(box.style, 48);
    // waitFor polls because the first copy is restored through the event loop, not within the
    // second copy's Main.
    EXPECT_TRUE(bmtest::waitFor([&] { return !first->mainWindow()->isMinimized(); }));

    // With a folder named, a further copy starts.
    const QString folder = makeDatabase();
    m_logins.login(QStringLiteral("admin"), QStringLiteral("vorne"));
    auto third = start(folder);
    ASSERT_NE(third->mainWindow(), nullptr);
    EXPECT_TRUE(DB().IsOpen());
    end(third);
    end(first);
}

// The dialog the user has to answer stays in front of the main window.
TEST_F(StartupTest, ACopyBroughtForwardActivatesItsModalDialog)
{
    auto first = start(QString());
    // An application-modal dialog stands for a question the user must answer before using the main
    // window.
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // Waits until Qt reports the dialog as the active modal widget before the main window is
    // minimized.
    EXPECT_TRUE(bmtest::waitForValue([] { return QApplication::activeModalWidget(); }, &dialog));
    first->mainWindow()->showMinimized();
    // With no active window, the dialog can only become active again through the second copy's
    // request.
    QApplication::setActiveWindow(nullptr);

    auto second = start(QString(), false);
    EXPECT_TRUE(bmtest::waitFor([&] { return !first->mainWindow()->isMinimized(); }));
    // The dialog, not the main window, ends up active.
    EXPECT_TRUE(bmtest::waitForValue([] { return QApplication::activeWindow(); }, &dialog));
    dialog.close();
    end(first);
}

TEST_F(StartupTest, TheMainWindowAppearsOnlyAfterTheSplashsThreeSeconds)
{
    // Default options here, so the splash runs its full length.
    mdlStartup::Options options;
    options.instanceName = m_instanceName;
    mdlStartup run(options);
    bool splashUpWindowHidden = false;
    // Fires while Main is still running, which works because Main keeps the event loop turning
    // during the splash; 2500 ms falls inside its three seconds.
    QTimer::singleShot(2500, [&] {
        bool splashShown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            splashShown = splashShown || (qobject_cast<frmSplash*>(w) && w->isVisible());
        // Records the state at that moment: a visible splash, and a main window already made but
        // still hidden.
        splashUpWindowHidden = splashShown && run.mainWindow() && !run.mainWindow()->isVisible();
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run.Main(QString()));
    // Main returns only once the splash's three seconds are over.
    EXPECT_GE(clock.elapsed(), 3000);
    EXPECT_TRUE(splashUpWindowHidden);
    EXPECT_TRUE(run.mainWindow()->isVisible());
    // No splash is left among the top-level widgets after Main.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmSplash*>(w), nullptr);
    // Closed directly, since this run lives on the stack and isn't passed to end().
    run.mainWindow()->close();
}

TEST_F(StartupTest, ThePositionSurvivesARestartAndOneOffTheScreenOpensMaximized)
{
    auto run = start(QString());
    frmMain* window = run->mainWindow();
    // Normal state first, so setGeometry sets the restored position rather than a maximized one.
    window->setWindowState(Qt::WindowNoState);
    window->setGeometry(60, 50, 640, 480);
    // Reads back what the window reports rather than the numbers given to setGeometry, since pos()
    // counts the frame.
    const QPoint pos = window->pos();
    const QSize size = window->size();
    end(run);

    run = start(QString());
    EXPECT_FALSE(run->mainWindow()->isMaximized());
    EXPECT_EQ(run->mainWindow()->pos(), pos);
    EXPECT_EQ(run->mainWindow()->size(), size);
    // Ending while maximized stores that state for the next run.
    run->mainWindow()->showMaximized();
    end(run);

    run = start(QString());
    EXPECT_TRUE(run->mainWindow()->isMaximized());
    end(run);

    const QRect screen = QApplication::primaryScreen()->virtualGeometry();
    SavePrefLong(QStringLiteral("windowstate"), 0);
    // A normal window state with a left value computed from a point 100 past the virtual desktop's
    // right edge; the next run can't place the window there and opens it maximized.
    SavePrefLong(QStringLiteral("left"), (screen.right() + 100) * 15);
    run = start(QString());
    EXPECT_TRUE(run->mainWindow()->isMaximized());
    end(run);
}

} // namespace
