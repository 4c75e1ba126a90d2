/*
 * A key/value collection that keeps insertion order in m_items and finds entries through m_index,
 * which maps each key to its position using case-insensitive hashing and comparison. add keeps the
 * first value of a key and set replaces it in place. remove renumbers the positions after the
 * removed item, so m_index keeps pointing into m_items. The table-path constructor seeds the four
 * underscore entries that name a row's table, row and record type.
 */
#include "data/RecColl.h"

#include <QFileInfo>

// Keys are short and mostly ASCII: hashing and comparing them a character at
// a time spares the folded copy that a lookup would otherwise build.
size_t RecColl::FoldedHash::operator()(const QString& key) const
{
    // Letters outside the basic plane fold as whole code points; the rare key
    // that holds one is hashed from its folded copy.
    size_t h = 0;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            // Upper-case ASCII is lowered by adding 32, so "Name" and "NAME" hash alike.
            h = h * 31 + (u >= 'A' && u <= 'Z' ? u + 32 : u);
            continue;
        }
        if (c.isSurrogate())
            return qHash(key.toCaseFolded());
        h = h * 31 + QChar::toCaseFolded(u);
    }
    return h;
}

bool RecColl::FoldedEqual::operator()(const QString& a, const QString& b) const
{
    // ASCII keys compare here; any other letter goes to Qt's folding.
    if (a.size() == b.size()) {
        const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
        const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
        qsizetype i = 0;
        for (; i < a.size(); ++i) {
            const char16_t u = x[i], v = y[i];
            if (u == v)
                continue;
            // A non-ASCII mismatch leaves the decision to Qt's folding below, as does any
            // difference in length.
            if (u >= 0x80 || v >= 0x80)
                break;
            const char16_t fu = u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u;
            const char16_t fv = v >= 'A' && v <= 'Z' ? char16_t(v + 32) : v;
            if (fu != fv)
                return false;
        }
        if (i == a.size())
            return true;
    }
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

RecColl::RecColl(const QString& tablePath, int rowid, const QString& rectype)
{
    add(QStringLiteral("_tablepath"), tablePath);
    add(QStringLiteral("_tablename"), QFileInfo(tablePath).fileName());
    add(QStringLiteral("_rowid"), rowid);
    add(QStringLiteral("_rectype"), rectype);
}

qsizetype RecColl::indexOf(const QString& key) const
{
    const auto it = m_index.find(key);
    return it == m_index.end() ? -1 : it->second;
}

void RecColl::clear()
{
    m_items.clear();
    m_index.clear();
}

bool RecColl::add(const QString& key, const QVariant& value)
{
    // try_emplace fails on a key already present under any casing: add("NAME") after add("Name")
    // returns false and keeps the first value.
    if (!m_index.try_emplace(key, m_items.size()).second)
        return false;
    m_items.append({key, value});
    return true;
}

void RecColl::set(const QString& key, const QVariant& value)
{
    // An existing key keeps its original spelling and position; only the value changes.
    const auto [it, added] = m_index.try_emplace(key, m_items.size());
    if (added)
        m_items.append({key, value});
    else
        m_items[it->second].second = value;
}

bool RecColl::remove(const QString& key)
{
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return false;
    const qsizetype i = it->second;
    m_index.erase(it);
    m_items.removeAt(i);
    // Every later item moved down one place, so its index entry is lowered to match.
    for (auto& [k, at] : m_index)
        if (at > i)
            --at;
    return true;
}

const QVariant* RecColl::find(const QString& key) const
{
    const qsizetype i = indexOf(key);
    // The pointer points into m_items, so it holds only until the collection next changes.
    return i < 0 ? nullptr : &m_items[i].second;
}

QVariant RecColl::value(const QString& key) const
{
    const QVariant* v = find(key);
    return v ? *v : QVariant();
}

QStringList RecColl::keys() const
{
    QStringList out;
    out.reserve(m_items.size());
    for (const auto& item : m_items)
        out.append(item.first);
    return out;
}
