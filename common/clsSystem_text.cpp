/*
 * Small string helpers of clsSystem for line breaks, quoting, trimming, padding, character tests
 * and name joining. Each returns a new string and leaves its text argument as it was;
 * StrGetTextTilChar also cuts its `ch` argument down to one character. The character tests accept
 * only ASCII letters and digits, and an empty string passes every one of them.
 */
#include "common/clsSystem.h"

#include <algorithm>

namespace {

// A count of zero or less gives an empty string, so CRLF(0) and CRLF(-3) are both empty, while
// CRLF(2) gives "\r\n\r\n".
QString repeated(const QString& unit, int count) { return count < 1 ? QString() : unit.repeated(count); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Only ASCII letters count, so an accented letter such as 'é' fails.
bool isAlpha(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

template <typename Pred>
bool allOf(const QString& text, Pred pred)
{
    // std::all_of is true for an empty range, so "" counts as digits only, alpha only and both.
    return std::all_of(text.cbegin(), text.cend(), pred);
}

// Joins two name parts with `sep`, or gives whichever part is not empty.
QString joinNames(const QString& a, const QString& b, QLatin1String sep)
{
    if (!a.isEmpty() && !b.isEmpty())
        return a + sep + b;
    // When both parts are empty the result is empty.
    return a.isEmpty() ? b : a;
}

} // namespace

QString clsSystem::CRLF(int count) const { return repeated(QStringLiteral("\r\n"), count); }
QString clsSystem::LF(int count) const { return repeated(QStringLiteral("\n"), count); }
QString clsSystem::CR(int count) const { return repeated(QStringLiteral("\r"), count); }
QString clsSystem::DoubleQuote() const { return QStringLiteral("\""); }

QString clsSystem::QuoteStr(const QString& text, bool apostrophes) const
{
    const QChar q = apostrophes ? u'\'' : u'"';
    return q + text + q;
}

QString clsSystem::RemoveChar(const QString& text, const QString& ch) const
{
    // An empty ch removes nothing; otherwise every occurrence of the whole string ch is removed,
    // with case respected.
    if (ch.isEmpty())
        return text;
    return QString(text).remove(ch);
}

QString clsSystem::RemoveLastChar(const QString& text, const QString& ch) const
{
    if (text.isEmpty())
        return text;
    // An empty ch drops the last character whatever it is; otherwise it is dropped only when it
    // equals ch, so a ch longer than one character never matches.
    if (ch.isEmpty() || text.right(1) == ch)
        return text.left(text.size() - 1);
    return text;
}

QString clsSystem::RemoveSurroundingQuote(const QString& text) const
{
    // At least two characters are needed, so a lone quote is kept; only one pair is stripped, so
    // ""a"" gives "a" still quoted once.
    if (text.size() > 1 && text.front() == u'"' && text.back() == u'"')
        return text.mid(1, text.size() - 2);
    return text;
}

QString clsSystem::StrGetTextTilChar(const QString& text, QString& ch) const
{
    // The caller's ch is shortened to its first character, so "=x" becomes "=" and "key=value"
    // gives "key"; when the character is absent the whole text is returned.
    ch = ch.left(1);
    if (ch.isEmpty())
        return text;
    const qsizetype pos = text.indexOf(ch);
    return pos < 0 ? text : text.left(pos);
}

QString clsSystem::RemoveCRLF(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Each CR and each LF becomes two spaces, so "a\r\nb" becomes "a" and "b" with four spaces
        // between them.
        if (c == u'\r' || c == u'\n')
            out += QLatin1String("  ");
        else
            out += c;
    }
    return out;
}

QString clsSystem::StrTruncate(const QString& text, int maxLen) const
{
    maxLen = std::max(maxLen, 0);
    // The "..." is added beyond maxLen, so "abcdef" with 4 gives "abcd..."; a negative maxLen acts
    // as 0, giving "..." for any non-empty text.
    if (text.size() > maxLen)
        return text.left(maxLen) + QLatin1String("...");
    return text;
}

QString clsSystem::PadChar(const QString& text, int width, const QString& pad, int side) const
{
    width = std::max(width, 0);
    // Text that is as wide as width or wider is cut to width from the left, not padded.
    if (text.size() >= width)
        return text.left(width);
    // Only the first character of pad is used, and a space when pad is empty.
    const QString fill(width - text.size(), pad.isEmpty() ? QChar(u' ') : pad.front());
    // Only side 2 pads on the right; any other value pads on the left, so PadZeros("42", 5, 1)
    // gives "00042".
    return side == 2 ? text + fill : fill + text;
}

QString clsSystem::PadZeros(const QString& text, int width, int side) const
{
    return PadChar(text, width, QStringLiteral("0"), side);
}

QString clsSystem::PadSpaces(const QString& text, int width, int side) const
{
    return PadChar(text, width, QStringLiteral(" "), side);
}

bool clsSystem::StrDigitsOnly(const QString& text) const { return allOf(text, isDigit); }
bool clsSystem::StrAlphaOnly(const QString& text) const { return allOf(text, isAlpha); }

bool clsSystem::StrAlphaDigitOnly(const QString& text) const
{
    return allOf(text, [](QChar c) { return isDigit(c) || isAlpha(c); });
}

qint32 clsSystem::CharCountInStr(const QString& text, const QString& ch) const
{
    // Only a one-character ch is counted; an empty or longer ch gives 0.
    if (ch.size() != 1)
        return 0;
    return static_cast<qint32>(text.count(ch.front()));
}

bool clsSystem::EmailAddressIsValid(const QString& text) const
{
    // Only three checks are made: fewer than two '@', no '@' at the end, and no space, so "" and
    // "abc" both pass.
    return CharCountInStr(text, QStringLiteral("@")) < 2 && !text.endsWith(u'@') && !text.contains(u' ');
}

QString clsSystem::MakeFullName(const QString& first, const QString& last) const
{
    // The last name comes first, so ("Ann", "Lee") gives "Lee, Ann"; with one part empty only the
    // other is returned, without the comma.
    return joinNames(last, first, QLatin1String(", "));
}

QString clsSystem::MakeFullNameNoComma(const QString& first, const QString& last) const
{
    // ("Ann", "Lee") gives "Ann Lee", and one empty part gives the other alone.
    return joinNames(first, last, QLatin1String(" "));
}
