/*
 * Wraps desktop shell actions and product facts for clsSystem: folders, web addresses and files go
 * to xdg-open, mail goes to xdg-email, and help goes to the help viewer. Each launch starts the
 * helper without waiting for it. A failure is reported later, from the helper's exit code, through
 * the callback given to launch, which is usually a message box. The version string is the
 * product's version cut to its major and minor parts.
 */
#include "common/clsSystem.h"

#include "common/HelpViewer.h"
#include "common/Product.h"
#include "common/ProgramEnv.h"
#include "common/PromptService.h"
#include "common/ShellRunner.h"

#include <QFileInfo>
#include <QUrl>
#include <QVersionNumber>

namespace {

const QString kOpener = QStringLiteral("xdg-open");
const QString kMailer = QStringLiteral("xdg-email");

QString noApplication(const QString& name)
{
    return QStringLiteral("Unable to launch '") + name
        + QStringLiteral("'! No application may be associated with this file type.");
}

// Hands the target to the helper and returns; `failed` runs once the helper
// has ended without success.
void launch(const QString& program, const QString& target, std::function<void()> failed)
{
    // The callback takes ownership of `failed` by move, so it stays usable when the helper ends;
    // an exit code of zero reports nothing.
    ShellRunner::start(program, {target}, [failed = std::move(failed)](int exitCode) {
        if (exitCode != 0 && failed)
            failed();
    });
}

void showHelp(long topic)
{
    if (!HelpViewer::installed()) {
        MsgBox(QStringLiteral("No help is available."), MsgStyle::Information);
        return;
    }
    QString missing;
    // When the viewer cannot show the file, the message names whatever it put into `missing`.
    if (!HelpViewer::show(Sys().HelpFilename(), topic, missing))
        MsgBox(noApplication(missing), MsgStyle::Exclamation);
}

} // namespace

QString clsSystem::GetVersionString() const
{
    // A version such as "3.7.12" gives "3.7", "3" gives "3.0", and a text that does not parse
    // gives "0.0".
    const QVersionNumber version = QVersionNumber::fromString(Product::version());
    return QStringLiteral("%1.%2").arg(version.majorVersion()).arg(version.minorVersion());
}

QString clsSystem::GetAppTitle() const { return Product::name() + QStringLiteral(" - v") + GetVersionString(); }

QString clsSystem::cTvWebsite() const { return Product::website(); }

void clsSystem::ShowFolder(const QString& folder) const
{
    const auto unable = [folder] {
        MsgBox(QStringLiteral("Unable to open folder '") + folder + QLatin1Char('\''), MsgStyle::Exclamation);
    };
    // A folder that does not exist is reported at once, without starting the helper.
    if (DirExists(folder))
        launch(kOpener, folder, unable);
    else
        unable();
}

void clsSystem::GotoWebsite(const QString& address) const
{
    // The shell took "www.example.com" for a web page; xdg-open wants a scheme.
    const QString target = QUrl(address).scheme().isEmpty() ? QUrl::fromUserInput(address).toString() : address;
    const auto unable = [address] { MsgBox(noApplication(address), MsgStyle::Exclamation); };
    // A blank address is reported without launching, and the message names the address as given,
    // not the rewritten target.
    if (address.trimmed().isEmpty())
        unable();
    else
        launch(kOpener, target, unable);
}

void clsSystem::LaunchFile(const QString& file, const QString& nameToShow) const
{
    // The message names nameToShow when it is given, else the full path.
    const QString shown = nameToShow.isEmpty() ? file : nameToShow;
    const auto unable = [shown] { MsgBox(noApplication(shown), MsgStyle::Exclamation); };
    // xdg-open takes a missing file for a web address; ask about it first.
    if (QFileInfo::exists(file))
        launch(kOpener, file, unable);
    else
        unable();
}

void clsSystem::SendEmail(const QString& address, std::function<void()> failed) const
{
    const QByteArray encoded = QUrl::toPercentEncoding(address, QByteArrayLiteral("@"));
    launch(kMailer, QStringLiteral("mailto:") + QString::fromLatin1(encoded), std::move(failed));
}

void clsSystem::GotoTVWebsite() const { GotoWebsite(cTvWebsite()); }

QString clsSystem::GetLocalComputerName() const { return ProgramEnv::computerName(); }

QString clsSystem::HelpFilename() const
{
    // The help file is userman.html in the program's folder.
    return MakePath(ProgramEnv::programFolder(), QStringLiteral("userman.html"));
}

// Topic 0 is what the contents request passes to the viewer.
void clsSystem::ShowHelpContents() const { showHelp(0); }

void clsSystem::ShowHelpTopic(long topic) const { showHelp(topic); }
