#pragma once

#include <QString>

#include <functional>

// The program's mail sending, which the main window installs here: a
// message handed to it goes to the user's mail program by the mail option
// the user chose, and the user is told when no mail program takes it. Lower
// layers reach it through this.
namespace MailSender {

// An empty address gives no recipient: the user adds one in the mail program.
using Sender = std::function<void(const QString& to, const QString& subject, const QString& body)>;

// Installs the sender; an empty function removes it.
void set(Sender sender);

bool installed();

// Sends through the installed sender (which must be installed).
void send(const QString& to, const QString& subject, const QString& body);

} // namespace MailSender
