/*
 * Runs bmtool as a child process for each command in the shared usage table. --help and -h must
 * print exactly that command's usage line and exit 0. A table or folder name that starts with a
 * dash must be refused with exit code 2, the usage line, and nothing created. mkdb and seed, run
 * without BM_PROGRAM_DIR, must still succeed and leave standard error empty.
 */
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Pairs a command with the exact text its help prints; both tests that check usage read these
// pairs.
struct CommandUsage {
    const char* command;
    const char* usage;
};

// Each command's usage line as its users are told it.
const CommandUsage kUsages[] = {
    {"dump", "usage: bmtool dump TABLE [--count | --structure]\n"},
    {"check", "usage: bmtool check TABLE | FOLDER\n"},
    {"reindex", "usage: bmtool reindex TABLE\n"},
    {"mkdb", "usage: bmtool mkdb FOLDER\n"},
    {"seed", "usage: bmtool seed FOLDER --customers N --issues M [--seed S] [--closed-percent P]\n"},
    {"report", "usage: bmtool report FOLDER ID --csv FILE\n"},
};

} // namespace

TEST(ToolUsage, EveryCommandAnswersHelpWithItsUsageAndDoesNothingElse)
{
    for (const CommandUsage& c : kUsages)
        for (const char* ask : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(c.command) + " " + ask);
            const bmtest::ToolRun r = bmtest::runBmtool({QString::fromLatin1(c.command), QString::fromLatin1(ask)});
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(r.out, QString::fromLatin1(c.usage));
            // The help flag must not have been taken as a name and created in the working
            // directory.
            EXPECT_FALSE(QDir::current().exists(QString::fromLatin1(ask)));
        }
    const bmtest::ToolRun whole = bmtest::runBmtool({QStringLiteral("--help")});
    EXPECT_EQ(whole.exitCode, 0);
    EXPECT_TRUE(whole.out.startsWith(QStringLiteral("usage: bmtool COMMAND [ARGUMENTS]\n"))) << whole.out.toStdString();
    EXPECT_TRUE(whole.out.contains(QStringLiteral("  bmtool mkdb FOLDER\n"))) << whole.out.toStdString();
}

TEST(ToolUsage, AFolderOrTableNameBeginningWithADashIsRefused)
{
    bmtest::TempFolder dir;
    const QString dashed = QStringLiteral("-made-by-mistake");
    for (const CommandUsage& c : kUsages) {
        SCOPED_TRACE(c.command);
        QStringList args{QString::fromLatin1(c.command), dashed};
        // report also gets its ID and --csv FILE, so the dashed name is the only thing wrong with
        // its arguments.
        if (QByteArray(c.command) == "report")
            args << QStringLiteral("1") << QStringLiteral("--csv") << dir.file(QStringLiteral("out.csv"));
        const bmtest::ToolRun r = bmtest::runBmtool(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("may not begin with \"-\": -made-by-mistake")))
            << r.err.toStdString();
        // The refusal repeats the usage line on standard error.
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.usage))) << r.err.toStdString();
        EXPECT_FALSE(QDir::current().exists(dashed));
    }
}

// Run as an installed tool is (no BM_PROGRAM_DIR), the commands that make and
// fill a database find the program folder themselves and say nothing on
// their error stream when they succeed: scripts read it for errors.
TEST(ToolUsage, MakingAndFillingADatabaseWritesNothingToTheErrorStream)
{
    bmtest::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("db"));
    const QStringList commands[] = {
        {QStringLiteral("mkdb"), folder},
        {QStringLiteral("seed"), folder, QStringLiteral("--customers"), QStringLiteral("3"), QStringLiteral("--issues"),
         QStringLiteral("5")},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.first().toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("BM_PROGRAM_DIR"));
        p.setProcessEnvironment(env);
        p.start(QDir(bmtest::programDir()).filePath(QStringLiteral("bmtool")), args);
        // A hung tool fails this command after 60 seconds instead of blocking the run.
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(p.readAllStandardError().toStdString(), "");
    }
}
