/*
 * Answers a few locale queries from the default QLocale. Only the neutral, user-default and
 * system-default ids are served, and all three read the same locale.
 */
#include "common/mdlWinAPI.h"

#include <QLocale>

namespace mdlWinAPI {

QString GetLocaleString(int localeId, int localeItem)
{
    if (localeId != kLocaleNeutral && localeId != kLocaleUserDefault && localeId != kLocaleSystemDefault)
        return QString();
    const QLocale locale;
    switch (localeItem) {
    case kLocaleDecimalSep:
    // The monetary separators give the same characters as the plain ones.
    case kLocaleMonetaryDecimalSep: return locale.decimalPoint();
    case kLocaleThousandSep:
    case kLocaleMonetaryThousandSep: return locale.groupSeparator();
    case kLocaleCurrencySymbol: return locale.currencySymbol(QLocale::CurrencySymbol);
    case kLocaleAMDesignator: return locale.amText();
    case kLocalePMDesignator: return locale.pmText();
    // An item not listed here gives an empty string.
    default: return QString();
    }
}

QString LocaleCurrencySymbol() { return GetLocaleString(kLocaleUserDefault, kLocaleCurrencySymbol); }

QString LocaleMonetaryThousandSep() { return GetLocaleString(kLocaleUserDefault, kLocaleMonetaryThousandSep); }

} // namespace mdlWinAPI
