#include "forms/MainWindow.h"

#include "common/clsSystem.h"
#include "common/mdlRegistry.h"

// The mail option chosen under View, Options..., and what the user is told
// when the mail program of that option cannot take a message. Windows of
// every part of the program tell it, with or without a main window.

namespace {

const QString kHandlerValue = QStringLiteral("emailhandler");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");
// Where the mail option is chosen (the Database Admin menu of View).
const QString kOptionsAdvice = QStringLiteral(
    "Please choose View, Database Admin, Email Options... to check or change your Email options.");

} // namespace

qint32 MainWindow::GetEmailHandler()
{
    const qint32 handler = GetPrefLong(kHandlerValue);
    return handler == 1 || handler == 2 ? handler : 0;
}

bool MainWindow::SetEmailHandler(qint32 handler)
{
    return RegWriteString(PrefKeyPath(), QString::number(handler), kHandlerValue);
}

void MainWindow::NoMAPIMsg()
{
    Sys().ShowMsg(QStringLiteral("Unable to initiate your email software! ") + kTwoBreaks
                      + QStringLiteral("The message is handed to the desktop's mail program, and no mail program "
                                       "could take it on your machine.")
                      + kTwoBreaks + kOptionsAdvice + kTwoBreaks,
                  MsgIcon::Critical, MsgHelp::None);
}

void MainWindow::NoMailMsg()
{
    if (GetEmailHandler() == 2)
        NoOutlookMsg();
    else
        NoMAPIMsg();
}

void MainWindow::NoOutlookMsg()
{
    Sys().ShowMsg(
        QStringLiteral("Unable to open the mailto: link!") + kTwoBreaks
            + QStringLiteral("If you intend to use a mailto: link, please make sure the desktop has a default "
                             "mail program for such links and that it is functioning properly.")
            + kTwoBreaks + kOptionsAdvice + kTwoBreaks,
        MsgIcon::Critical, MsgHelp::None);
}
