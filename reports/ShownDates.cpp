/*
 * Turns a date field's stored bytes into its short display text and a QDate, working each distinct
 * value out once and caching it under those bytes.
 */
#include "reports/ShownDates.h"

#include "common/clsSystem.h"

#include <cstring>

const ShownDates::Shown& ShownDates::of(FIELD4* field)
{
    const char* stored = f4ptr(field);
    const qsizetype length = qMin<qsizetype>(f4len_v(field), 8);
    quint64 key = 0;
    // A field shorter than eight bytes leaves the key's upper bytes zero.
    std::memcpy(&key, stored, size_t(length));
    auto it = m_known.constFind(key);
    if (it != m_known.constEnd())
        return it.value();
    Shown shown;
    shown.text = Sys().DBDateToDislayDate(QString::fromLatin1(stored, length), QStringLiteral("Short Date"));
    if (!shown.text.isEmpty())
        shown.date = QDate::fromString(QString::fromLatin1(stored, length), QStringLiteral("yyyyMMdd"));
    return m_known.insert(key, shown).value();
}
