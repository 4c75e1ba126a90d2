#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// How long a copy may take to do what a test waits for, also on a machine
// busy with other tests; a wait ends as soon as it is done.
constexpr int kPatienceMs = 60000;

// The environment of a copy of the program, offscreen, in a home of its own,
// with `runtime` as the user's runtime folder. The program's log is on, one
// event a line on its standard error: "brindlemark.program: EVENT".
QProcessEnvironment programEnvironment(const bmtest::TempFolder& home, const QString& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brindlemark.program.info=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    return env;
}

QString answeringOn(const QString& socket) { return QStringLiteral("answering on ") + socket; }

// A running copy of the program, ended for good when the test ends.
class Copy {
public:
    Copy(const QProcessEnvironment& env, const QStringList& arguments)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setProgram(bmtest::programDir() + QStringLiteral("/brindlemark"));
        m_process.setArguments(arguments);
        m_process.start();
        EXPECT_TRUE(m_process.waitForStarted(kPatienceMs));
    }
    ~Copy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kPatienceMs);
        }
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    bool running() const { return m_process.state() == QProcess::Running; }

    // Whether the copy has logged a line that starts with `event` by now.
    bool hasTold(const QString& event)
    {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        const QString line = QStringLiteral("brindlemark.program: ") + event;
        return m_output.startsWith(line) || m_output.contains(QLatin1Char('\n') + line);
    }
    // Waits until it has, while it runs; what it wrote so far goes with a
    // failure.
    ::testing::AssertionResult told(const QString& event)
    {
        const QDeadlineTimer deadline(kPatienceMs);
        while (!hasTold(event)) {
            if (!running() || deadline.hasExpired())
                return ::testing::AssertionFailure() << "never told \"" << event.toStdString() << "\"; it wrote:\n"
                                                     << m_output.toStdString();
            m_process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        }
        return ::testing::AssertionSuccess();
    }

    // Asks the copy to end as the desktop does; its exit code, or -1 when it
    // did not end normally in time.
    int terminate()
    {
        // A copy that has ended has no process id: kill(0) would signal
        // every test that ctest runs beside this one.
        if (m_process.processId() <= 0)
            return -1;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(kPatienceMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

private:
    QProcess m_process;
    QString m_output;
};

// Every running copy counts, also one started with a folder: when the first
// copy ends, the one with the folder answers, and a third copy without an
// argument is refused. A copy in another runtime folder (another login
// session's) is not.
TEST(ProgramTest, EveryRunningCopyCountsAndTheFirstToFindTheNameFreeAnswers)
{
    bmtest::TempFolder home;
    bmtest::TempFolder runtime;
    const QString socket = runtime.file(QStringLiteral("brindlemark"));
    const QProcessEnvironment env = programEnvironment(home, runtime.path());

    Copy first(env, {});
    ASSERT_TRUE(first.told(answeringOn(socket)));
    // Another runtime folder is another session: that copy starts whatever
    // runs in this one.
    bmtest::TempFolder otherRuntime;
    Copy elsewhere(programEnvironment(home, otherRuntime.path()), {});

    // The second names a folder that is not there: it waits on its message,
    // while the first still answers.
    const QString missing = home.file(QStringLiteral("no such folder"));
    Copy second(env, {missing});
    ASSERT_TRUE(second.told(QStringLiteral("message window: OPEN FAILED! Directory '") + missing
                            + QStringLiteral("' does not exist OR is NOT accessible at this time.")));
    ASSERT_TRUE(second.running());
    EXPECT_FALSE(second.hasTold(QStringLiteral("answering on")));
    EXPECT_EQ(first.terminate(), 0);
    EXPECT_TRUE(second.told(answeringOn(socket)));

    // The third is refused: it shows its message and ends with 1 once the
    // message is closed.
    Copy third(env, {});
    ASSERT_TRUE(third.told(QStringLiteral("message box: Brindlemark is already running!")));
    EXPECT_EQ(third.terminate(), 1);
    EXPECT_FALSE(third.hasTold(QStringLiteral("main window shown")));
    EXPECT_TRUE(QFile::exists(socket)); // the third removed nobody's socket

    EXPECT_TRUE(elsewhere.told(answeringOn(otherRuntime.file(QStringLiteral("brindlemark")))));
    EXPECT_TRUE(elsewhere.told(QStringLiteral("main window shown")));
    EXPECT_EQ(elsewhere.terminate(), 0);
}

// The program itself, offscreen, in a home of its own: it starts, shows its
// window, and ends cleanly when asked to close.
TEST(ProgramTest, StartsShowsItsWindowAndEndsCleanlyWhenClosed)
{
    bmtest::TempFolder home;
    Copy program(programEnvironment(home, home.path()), {});
    // The window shows after the splash's three seconds.
    ASSERT_TRUE(program.told(QStringLiteral("main window shown")));
    EXPECT_EQ(program.terminate(), 0);
    // Closing the main window saved where it was.
    QSettings settings(home.file(QStringLiteral("config/Tarvelon/Brindlemark.ini")), QSettings::IniFormat);
    EXPECT_TRUE(settings.contains(QStringLiteral("Pref/windowstate")));
    EXPECT_TRUE(settings.contains(QStringLiteral("Pref/width")));
}

} // namespace
