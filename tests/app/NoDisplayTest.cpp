#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct DisplayCase {
    const char* what;
    const char* display;  // DISPLAY, or empty for none
    const char* platform; // QT_QPA_PLATFORM, or empty for none
};

// No display at all, a display that no server answers (an X display number
// nobody uses), and the X platform asked for by name without a display: the
// program says it needs a graphical desktop and ends with 1, never by the
// windowing library's abort.
const DisplayCase kCases[] = {
    {"no display named", "", ""},
    {"a display nobody serves", ":9871", ""},
    {"the X platform without a display", "", "xcb"},
};

TEST(NoDisplayTest, TheProgramSaysItNeedsAGraphicalDesktopAndEndsWithOne)
{
    bmtest::TempFolder home;
    for (const DisplayCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (*c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (*c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(bmtest::programDir() + QStringLiteral("/brindlemark"), {});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("Brindlemark needs a graphical desktop: "))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Reinstalling"))) << said.toStdString();
    }
}

} // namespace
