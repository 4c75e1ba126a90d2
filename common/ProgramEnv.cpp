/*
 * programFolder prefers the BM_PROGRAM_DIR environment variable, then the application's folder,
 * then the folder of the resolved /proc/self/exe. computerName returns the name given to
 * setComputerName, or else the host name, cut to 255 characters. Passing std::nullopt to
 * setComputerName brings back the host name.
 */
#include "common/ProgramEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

namespace ProgramEnv {
namespace {
std::optional<QString>& computerNameOverride()
{
    static std::optional<QString> name;
    return name;
}
} // namespace

QString programFolder()
{
    const QString fromEnv = qEnvironmentVariable("BM_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // A command-line tool that makes no application object (bmtool).
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

QString computerName()
{
    const QString name = computerNameOverride() ? *computerNameOverride() : QSysInfo::machineHostName();
    return name.left(255);
}

void setComputerName(std::optional<QString> name) { computerNameOverride() = std::move(name); }

} // namespace ProgramEnv
