#include "ScriptedPrompts.h"
#include "common/HelpViewer.h"
#include "common/ProgramEnv.h"
#include "common/clsSystem.h"

#include "StandInPrograms.h"
#include "TestSupport.h"
#include "WaitFor.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Puts recording stand-ins for xdg-open and xdg-email first on PATH. Each
// writes its name and arguments to a log; a target containing "fail" makes
// it exit with an error, as the real helpers do when nothing can open it.
// The helpers run side by side, so their lines may come in any order.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray log = m_log.toLocal8Bit();
        for (const QString& name : {QStringLiteral("xdg-open"), QStringLiteral("xdg-email")})
            m_helpers.add(name,
                          "for a in \"$@\"; do printf '%s %s\\n' \"$(basename \"$0\")\" \"$a\" >> '" + log
                              + "'; done\ncase \"$1\" in *fail*) exit 4;; esac\nexit 0");
    }

    // The log's lines, sorted, once it holds `count`.
    QStringList launched(qsizetype count) const
    {
        QStringList lines;
        const bool complete = bmtest::waitFor([&] {
            QFile f(m_log);
            lines = f.open(QIODevice::ReadOnly)
                ? QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                : QStringList();
            return lines.size() >= count;
        });
        EXPECT_TRUE(complete) << lines.join(QLatin1Char('\n')).toStdString();
        lines.sort();
        return lines;
    }

    // The texts shown, sorted, once there are `count`.
    QStringList shownTexts(qsizetype count) const
    {
        EXPECT_TRUE(bmtest::waitFor([&] { return m_prompts.shown().size() >= count; }));
        QStringList texts;
        for (const ShownPrompt& p : m_prompts.shown())
            texts.append(p.text);
        texts.sort();
        return texts;
    }

    // Lets every helper started so far end and be heard of.
    void letHelpersEnd() const
    {
        EXPECT_TRUE(bmtest::waitFor([this] {
            for (const qint64 pid : m_helpers.started()) {
                if (::kill(pid_t(pid), 0) == 0)
                    return false;
            }
            return true;
        }));
    }

    bmtest::TempFolder m_temp;
    QString m_log = m_temp.file(QStringLiteral("launched.log"));
    bmtest::StandInPrograms m_helpers;
    ScriptedPrompts m_prompts;
};

TEST_F(ShellTest, LaunchesHandTheirTargetToTheDesktop)
{
    const QString file = m_temp.file(QStringLiteral("report.csv"));
    QFile(file).open(QIODevice::WriteOnly);
    Sys().ShowFolder(m_temp.path());
    Sys().GotoWebsite(QStringLiteral("https://www.tarvelon.example/support?a=1&b=2"));
    Sys().GotoWebsite(QStringLiteral("www.tarvelon.example"));
    Sys().LaunchFile(file, QStringLiteral("report"));
    QStringList expected{QStringLiteral("xdg-open ") + m_temp.path(),
                         QStringLiteral("xdg-open https://www.tarvelon.example/support?a=1&b=2"),
                         QStringLiteral("xdg-open http://www.tarvelon.example"), QStringLiteral("xdg-open ") + file};
    expected.sort();
    EXPECT_EQ(launched(4), expected);
    letHelpersEnd();
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

// Nothing to launch is told at once; a helper that fails, once it has
// ended: each in the box of its member.
TEST_F(ShellTest, FailedLaunchesShowTheirMessages)
{
    const QString missing = m_temp.file(QStringLiteral("gone.pdf"));
    const QString failing = m_temp.file(QStringLiteral("fail"));
    QFile(failing).open(QIODevice::WriteOnly);
    Sys().LaunchFile(missing, QStringLiteral("Contract scan"));
    Sys().LaunchFile(missing);
    Sys().ShowFolder(m_temp.file(QStringLiteral("nofolder")));
    EXPECT_EQ(m_prompts.shown().size(), 3);
    Sys().LaunchFile(failing);
    Sys().GotoWebsite(QStringLiteral("https://fail.example/"));
    EXPECT_EQ(m_prompts.shown().size(), 3);
    const QString tail = QStringLiteral("'! No application may be associated with this file type.");
    QStringList expected{
        QStringLiteral("Unable to launch 'Contract scan") + tail, QStringLiteral("Unable to launch '") + missing + tail,
        QStringLiteral("Unable to launch '") + failing + tail,
        QStringLiteral("Unable to launch 'https://fail.example/") + tail,
        QStringLiteral("Unable to open folder '") + m_temp.file(QStringLiteral("nofolder")) + QLatin1Char('\'')};
    expected.sort();
    EXPECT_EQ(shownTexts(5), expected);
    for (const ShownPrompt& p : m_prompts.shown()) {
        EXPECT_EQ(p.style, 48);
        EXPECT_EQ(p.title, QStringLiteral("Brindlemark"));
    }
}

// A failure shows nothing here; it is the caller's to tell in the words of
// the user's mail option.
TEST_F(ShellTest, SendEmailPercentEncodesTheAddressAndTellsTheCallerOfAFailure)
{
    QStringList failed;
    const auto failure = [&failed](const char* which) {
        return [&failed, which] { failed.append(QLatin1String(which)); };
    };
    Sys().SendEmail(QStringLiteral("anna smith@x.example?cc=boss@x.example&body=hi"), failure("anna"));
    Sys().SendEmail(QString(), failure("empty"));
    Sys().SendEmail(QStringLiteral("fail@x.example"), failure("fail"));
    QStringList expected{QStringLiteral("xdg-email mailto:anna%20smith@x.example%3Fcc%3Dboss@x.example%26body%3Dhi"),
                         QStringLiteral("xdg-email mailto:"), QStringLiteral("xdg-email mailto:fail@x.example")};
    expected.sort();
    EXPECT_EQ(launched(3), expected);
    letHelpersEnd();
    EXPECT_EQ(failed, QStringList{QStringLiteral("fail")});
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST(Environment, TitleVersionAndComputerName)
{
    EXPECT_EQ(Sys().GetVersionString(), QStringLiteral("1.0"));
    EXPECT_EQ(Sys().GetAppTitle(), QStringLiteral("Brindlemark - v1.0"));
    ProgramEnv::setComputerName(QString(300, QLatin1Char('s')));
    EXPECT_EQ(Sys().GetLocalComputerName(), QString(255, QLatin1Char('s')));
    ProgramEnv::setComputerName(std::nullopt);
    EXPECT_FALSE(Sys().GetLocalComputerName().isEmpty());
}

TEST(Help, TopicsGoToTheViewerOrSayNoHelpIsAvailable)
{
    ScriptedPrompts prompts;
    Sys().ShowHelpTopic(1310);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("No help is available."));

    QString file;
    long topic = -1;
    HelpViewer::set([&](const QString& f, long t, QString&) {
        file = f, topic = t;
        return true;
    });
    Sys().ShowHelpTopic(1310);
    EXPECT_EQ(topic, 1310);
    EXPECT_EQ(file, Sys().HelpFilename());
    Sys().ShowHelpContents();
    EXPECT_EQ(topic, 0);
    EXPECT_EQ(prompts.shown().size(), 1);

    // A page the viewer cannot read is reported as a file that cannot be launched.
    HelpViewer::set([](const QString&, long, QString& missing) {
        missing = QStringLiteral("/opt/bm/userman_issues.html");
        return false;
    });
    Sys().ShowHelpTopic(1310);
    HelpViewer::set({});
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to launch '/opt/bm/userman_issues.html'! No application may "
                             "be associated with this file type."));
    EXPECT_EQ(prompts.last().style, MsgStyle::Exclamation);
}

} // namespace
