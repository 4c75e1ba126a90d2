/*
 * Validates text as Windows-1252, keeping the refused text from the last validate until
 * takeRefused hands it over once.
 */
#include "common/ui/Win1252Validator.h"

#include "common/Win1252.h"

#include <utility>

Win1252Validator::Win1252Validator(QObject* parent) : QValidator(parent) {}

QValidator::State Win1252Validator::validate(QString& input, int&) const
{
    m_refused = firstCharacterNotInWin1252(input);
    if (!m_refused.isEmpty())
        return Invalid;
    // Control characters below 0x20, such as tabs or line breaks, are turned into spaces in the
    // input itself.
    for (QChar& c : input) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    return Acceptable;
}

QString Win1252Validator::takeRefused() { return std::exchange(m_refused, QString()); }
