/*
 * Turns dates and times into display text for the default locale, and builds the eight-digit
 * year-month-day texts that are stored. Display date formats pass through displayDateFormat, which
 * widens short year fields, and times pass through formatTimeAMPM with a 12-hour clock. The
 * current date and time come from Clock. MakeDateRange builds the stored first and last days of a
 * period, then converts both back through DBDateToDislayDate, so its output follows the same
 * display rules.
 */
#include "common/clsSystem.h"

#include "common/Clock.h"

namespace {

// Zero-pads to at least two digits, so 7 becomes "07"; values of 100 or more are not cut.
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// "h:mm:ss AMPM" (or "h:mm AMPM") with the locale's designators; a locale
// without designators gets AM and PM so that the hour stays unambiguous.
QString formatTimeAMPM(const QTime& time, bool withSeconds)
{
    const QLocale locale;
    const bool morning = time.hour() < 12;
    QString designator = morning ? locale.amText() : locale.pmText();
    if (designator.isEmpty())
        designator = morning ? QStringLiteral("AM") : QStringLiteral("PM");
    // Hours 0 and 12 both map to 12, so hour 0 reads 12 AM and hour 13 reads 1 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    QString text = QString::number(hour) + u':' + twoDigits(time.minute());
    if (withSeconds)
        text += u':' + twoDigits(time.second());
    return text + u' ' + designator;
}

QString formatDate(const QDate& date, QLocale::FormatType type)
{
    // Uses the widened format, so a year never shows as two digits.
    return QLocale().toString(date, clsSystem::instance().displayDateFormat(type));
}

QString storedDate(int year, int month, int day)
{
    // Builds the stored form: a zero-padded four-digit year, then a two-digit month and a
    // two-digit day.
    return QString::number(year).rightJustified(4, u'0') + twoDigits(month) + twoDigits(day);
}

} // namespace

QString clsSystem::displayDateFormat(QLocale::FormatType type) const
{
    // A stored 2035 shown as "35" would be read back as 1935; widen the year.
    const QString format = QLocale().dateFormat(type);
    QString out;
    bool quoted = false;
    // Quoted literals are copied as they are. Each run of one to three y letters becomes yyyy and
    // longer runs stay, so dd.MM.yy turns into dd.MM.yyyy. The quote character itself is copied
    // and only flips the quoted state.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'y') {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format.at(i + run) == u'y')
            ++run;
        out += run < 4 ? QStringLiteral("yyyy") : format.mid(i, run);
        i += run;
    }
    return out;
}

QString clsSystem::DBDateToDislayDate(const QString& stored, const QString& formatName) const
{
    // The whole four-digit year is taken, so every stored year shows as stored.
    const QString text = stored.trimmed();
    // Anything but exactly eight digits after trimming gives an empty text, as does a month or day
    // the calendar rejects, such as a thirteenth month.
    if (text.size() != 8 || !StrDigitsOnly(text))
        return QString();
    const QDate date(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    if (!date.isValid())
        return QString();
    // Only the name Long Date, in any case, picks the long format; every other name falls back to
    // short.
    const bool isLong = formatName.compare(QLatin1String("Long Date"), Qt::CaseInsensitive) == 0;
    return formatDate(date, isLong ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString clsSystem::DBTimeToDislayTime(const QString& stored) const
{
    // An unreadable stored time yields an empty text rather than a default time.
    const QTime time = readTime(stored);
    return time.isValid() ? formatTimeAMPM(time, true) : QString();
}

QString clsSystem::CurrTimeAMPM() const { return formatTimeAMPM(Clock::now().time(), true); }
QString clsSystem::CurrDateShort() const { return formatDate(Clock::today(), QLocale::ShortFormat); }
QString clsSystem::CurrDateLong() const { return formatDate(Clock::today(), QLocale::LongFormat); }

QString clsSystem::CurrDateTimeShort() const
{
    const QDateTime now = Clock::now();
    return formatDate(now.date(), QLocale::ShortFormat) + QLatin1String(" @ ") + formatTimeAMPM(now.time(), true);
}

QString clsSystem::CurrDateTimeLong() const
{
    const QDateTime now = Clock::now();
    // The long form drops the seconds; the short form above keeps them.
    return formatDate(now.date(), QLocale::LongFormat) + QLatin1String(" @ ") + formatTimeAMPM(now.time(), false);
}

QString clsSystem::ShortDate() const { return CurrDateShort(); }
QString clsSystem::LongDate() const { return CurrDateLong(); }

// A fixed pattern with a two-digit year, unlike displayDateFormat; only the month abbreviation
// follows the locale.
QString clsSystem::NeutralShortDate() const { return QLocale().toString(Clock::today(), QStringLiteral("MMM-dd-yy")); }

QString clsSystem::PrePad2Zeros(const QString& text) const { return PadChar(text, 2, QStringLiteral("0"), 1); }

int clsSystem::GetNumDaysInMonth(int month, int year) const
{
    // Any month number not listed, including out-of-range ones such as 0 or 13, gets 30 days.
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 30;
    }
}

// Century years count only when they divide by 400.
bool clsSystem::IsLeapYear(int year) const { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool clsSystem::MakeDateRange(qint32 kind, QString& from, QString& to) const
{
    // Both outputs first hold the current date and time, so an unknown kind leaves them set to
    // that and returns false.
    from = CurrDateTimeShort();
    to = from;
    const QDate today = Clock::today();
    const int y = today.year();
    const int m = today.month();
    // In January the previous month is December of the year before, and prevMonthYear carries that
    // back.
    const int prevMonth = m == 1 ? 12 : m - 1;
    const int prevMonthYear = prevMonth == 12 ? y - 1 : y;
    QString first, last;
    // clang-format off
    switch (kind) {
    // Kinds 1 and 2 are the current month and year, and 11 and 12 are the previous month and year.
    // A month's last day comes from GetNumDaysInMonth, so February follows the leap rule.
    case 1:  first = storedDate(y, m, 1); last = storedDate(y, m, GetNumDaysInMonth(m, y)); break;
    case 2:  first = storedDate(y, 1, 1); last = storedDate(y, 12, 31); break;
    case 11: first = storedDate(prevMonthYear, prevMonth, 1);
             last = storedDate(prevMonthYear, prevMonth, GetNumDaysInMonth(prevMonth, prevMonthYear)); break;
    case 12: first = storedDate(y - 1, 1, 1); last = storedDate(y - 1, 12, 31); break;
    default: return false;
    }
    // clang-format on
    from = DBDateToDislayDate(first, QStringLiteral("Short Date"));
    to = DBDateToDislayDate(last, QStringLiteral("Short Date"));
    return true;
}
