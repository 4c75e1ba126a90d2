#include "common/ShellRunner.h"

#include "StandInPrograms.h"
#include "TestSupport.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

// Set in the copy of this test program that the exit test starts.
constexpr char kExitRole[] = "BM_SHELL_RUNNER_EXIT_ROLE";

// Every launch returns before anything is known of its helper, even of one
// that cannot be started; each outcome comes once, when its helper ends.
TEST(ShellRunner, EachOutcomeComesOnceWhenItsHelperHasEnded)
{
    bmtest::StandInPrograms helpers;
    const struct {
        const char* name;
        QByteArray body;
        int exitCode;
    } cases[] = {
        {"took-it", "exit 0", 0},
        {"refused", "exit 3", 3},
        {"late", "sleep 1\nexit 4", 4},
        {"killed", "kill -9 $$", -1},
        {"bm-no-such-helper", QByteArray(), -1},
    };
    QMap<QString, QList<int>> outcomes;
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name);
        if (!c.body.isEmpty())
            helpers.add(name, c.body);
        ShellRunner::start(name, {QStringLiteral("target")},
                           [&outcomes, name](int code) { outcomes[name].append(code); });
    }
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_TRUE(bmtest::waitFor([&] { return outcomes.size() == qsizetype(std::size(cases)); }, 10000));
    // Nothing comes twice.
    EXPECT_FALSE(bmtest::waitFor([&] { return outcomes.value(QStringLiteral("late")).size() > 1; }, 300));
    for (const auto& c : cases)
        EXPECT_EQ(outcomes.value(QLatin1String(c.name)), QList<int>{c.exitCode}) << c.name;
}

// An ended helper is reaped, not left as a zombie that holds its number.
TEST(ShellRunner, AnEndedHelperLeavesNoZombie)
{
    bmtest::StandInPrograms helpers;
    helpers.add(QStringLiteral("quick"), "exit 0");
    bool ended = false;
    ShellRunner::start(QStringLiteral("quick"), {}, [&ended](int) { ended = true; });
    ASSERT_TRUE(bmtest::waitFor([&ended] { return ended; }));
    ASSERT_EQ(helpers.started().size(), 1);
    EXPECT_EQ(::kill(pid_t(helpers.started().first()), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// A program that ends while its helper still runs (an opener waiting on its
// viewer) leaves the helper running and ends at once and cleanly; a
// sanitized build reports anything of the launch left unreleased at the
// end. This test starts a copy of its own program to play that program.
TEST(ShellRunner, AProgramThatEndsWhileItsHelperRunsLeavesItRunning)
{
    if (qEnvironmentVariableIsSet(kExitRole)) {
        ShellRunner::start(QStringLiteral("viewer"), {}, [](int) { ADD_FAILURE() << "the helper cannot have ended"; });
        return;
    }
    bmtest::StandInPrograms helpers;
    helpers.add(QStringLiteral("viewer"), "exec sleep 30");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kExitRole), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=ShellRunner.AProgramThatEndsWhileItsHelperRunsLeavesItRunning")});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    ASSERT_TRUE(bmtest::waitFor([&helpers] { return !helpers.started().isEmpty(); }));
    const pid_t viewer = pid_t(helpers.started().first());
    ASSERT_GT(viewer, 1);
    EXPECT_EQ(::kill(viewer, 0), 0) << "the helper was ended with its program";
    ::kill(viewer, SIGKILL);
}

} // namespace
