#include "app/DisplayGuard.h"

#include "common/Product.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace DisplayGuard {
namespace {

QtMessageHandler g_previous = nullptr;

QString environmentValue(const char* name)
{
    return QString::fromLatin1(name) + QLatin1Char('=') + qEnvironmentVariable(name);
}

// The names of the display variables that are set, as "DISPLAY=:5".
QString displaysNamed()
{
    QStringList named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            named.append(environmentValue(name));
    return named.join(QStringLiteral(", "));
}

[[noreturn]] void refuse(const QString& why)
{
    std::fprintf(stderr, "%s needs a graphical desktop: %s\n", qPrintable(Product::name()), qPrintable(why));
    std::fflush(stderr);
    // The application object is half made: nothing may run its clean-up.
    std::_Exit(1);
}

// The windowing library ends the process with a fatal message when its
// platform cannot start; the warnings before it say why and go on as usual.
void watch(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        refuse(QStringLiteral("the display could not be opened (%1).").arg(displaysNamed()));
    g_previous(type, context, text);
}

} // namespace

void requireDisplay()
{
    if (displaysNamed().isEmpty())
        refuse(QStringLiteral("no display was found (DISPLAY and WAYLAND_DISPLAY are unset)."));
    g_previous = qInstallMessageHandler(watch);
}

void displayOpened()
{
    if (g_previous)
        qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

} // namespace DisplayGuard
