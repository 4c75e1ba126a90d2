#include "app/frmMain.h"

#include "app/frmOptions.h"
#include "common/PromptService.h"
#include "common/RunError.h"
#include "common/clsSystem.h"
#include "forms/ModalWindows.h"

// Mail never leaves from here: the message goes to the user's mail program,
// where the user checks it and sends it (or not).

namespace {

const QString kTwoBreaks = QStringLiteral("\r\n\r\n");

// Hands the message over and returns. Once the program has ended: when it
// took the message, `taken` runs; when it could not, the error box, the mail
// option's failure message and `failed` follow.
void handOff(const MailMessage& message, bool asUrl, const QString& errorLabel, void (*failureMessage)(),
             std::function<void()> failed, std::function<void()> taken = {})
{
    Prompts().mailHandOff(message, asUrl, [=](const RunError& failure) {
        if (!failure.isError()) {
            if (taken)
                taken();
            return;
        }
        Sys().ShowError(errorLabel, failure);
        failureMessage();
        if (failed)
            failed();
    });
}

} // namespace

void frmMain::EmailHandlerDlg()
{
    frmOptions options(this);
    ModalWindows::exec(options);
}

void frmMain::SendMail(const QString& toAddress, const QString& subject, const QString& body,
                       std::function<void()> failed)
{
    if (GetEmailHandler() == 0)
        EmailHandlerDlg();
    if (GetEmailHandler() == 2)
        SendMailLink(toAddress, subject, body, std::move(failed));
    else
        SendMailProgram(toAddress, subject, body, std::move(failed));
}

void frmMain::SendMailProgram(const QString& toAddress, const QString& subject, const QString& body,
                              std::function<void()> failed)
{
    // An empty address gives no recipient: the user adds one in the mail program.
    const MailMessage message{toAddress.isEmpty() ? QStringList() : QStringList{toAddress}, subject, body};
    // The program may end long after this window has gone.
    const QPointer<frmMain> self(this);
    handOff(message, false, QStringLiteral("frmMain_SendMailMAPI"), &frmMain::NoMAPIMsg, std::move(failed), [self] {
        if (self) {
            self->raise();
            self->activateWindow();
        }
    });
}

void frmMain::SendMailLink(const QString& toAddress, const QString& subject, const QString& body,
                           std::function<void()> failed)
{
    // An empty address gives no recipient; the parts are taken as they are.
    const QStringList to = toAddress.isEmpty() ? QStringList() : toAddress.split(QLatin1Char(','));
    const MailMessage message{to, subject, body + kTwoBreaks};
    handOff(message, true, QStringLiteral("frmMain_SendMailOutlook"), &frmMain::NoOutlookMsg, std::move(failed));
}
