/*
 * Holds one process-wide sender function: set replaces it, installed tells whether it is
 * non-empty, and send calls it, which throws std::bad_function_call when it is empty.
 */
#include "common/MailSender.h"

namespace MailSender {
namespace {
Sender& current()
{
    static Sender sender;
    return sender;
}
} // namespace

void set(Sender sender) { current() = std::move(sender); }

bool installed() { return static_cast<bool>(current()); }

void send(const QString& to, const QString& subject, const QString& body) { current()(to, subject, body); }

} // namespace MailSender
