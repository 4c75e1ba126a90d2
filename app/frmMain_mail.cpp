#include "app/frmMain.h"

#include "app/ModalWindows.h"
#include "app/frmOptions.h"
#include "common/PromptService.h"
#include "common/RunError.h"
#include "common/clsSystem.h"
#include "common/mdlRegistry.h"

// Mail never leaves from here: the message goes to the user's mail program,
// where the user checks it and sends it (or not).

namespace {

const QString kHandlerValue = QStringLiteral("emailhandler");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
// Where the mail option is chosen (the Database Admin menu of View).
const QString kOptionsAdvice = QStringLiteral(
    "Please choose View, Database Admin, Email Options... to check or change your Email options.");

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

qint32 frmMain::GetEmailHandler()
{
    const qint32 handler = GetPrefLong(kHandlerValue);
    return handler == 1 || handler == 2 ? handler : 0;
}

bool frmMain::SetEmailHandler(qint32 handler)
{
    return RegWriteString(PrefKeyPath(), QString::number(handler), kHandlerValue);
}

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

void frmMain::NoMAPIMsg()
{
    Sys().ShowMsg(QStringLiteral("Unable to initiate your email software! ") + kTwoBreaks
                      + QStringLiteral("The message is handed to the desktop's mail program, and no mail program "
                                       "could take it on your machine.")
                      + kTwoBreaks + kOptionsAdvice + kTwoBreaks,
                  3, 0);
}

void frmMain::NoMailMsg()
{
    if (GetEmailHandler() == 2)
        NoOutlookMsg();
    else
        NoMAPIMsg();
}

void frmMain::NoOutlookMsg()
{
    Sys().ShowMsg(
        QStringLiteral("Unable to open the mailto: link!") + kTwoBreaks
            + QStringLiteral("If you intend to use a mailto: link, please make sure the desktop has a default "
                             "mail program for such links and that it is functioning properly.")
            + kTwoBreaks + kOptionsAdvice + kTwoBreaks,
        3, 0);
}
