/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text through one 256-entry decode table,
 * which is built at compile time from kHighControls. Encoding runs the other way through byteOf's
 * search of the same array. Upper-casing maps each character to its byte and uses the byte
 * upper-casing from xbase. Case-blind comparison and the prefix key read one lazily built folded
 * table, so both fold characters alike.
 */
#include "common/Win1252.h"

#include "xbase/LetterCase.h"

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Code points of the bytes 0x80..0x9F; the undefined bytes keep their own
// value so that they survive a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every byte first decodes to the code point of the same value. The second loop then overwrites
// only 0x80..0x9F, so it must run after the first.
constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<char16_t>(i);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = kHighControls[i];
    return table;
}

constexpr std::array<char16_t, 256> kTable = makeTable();

// The byte for `c`, or -1 when Windows-1252 has no such character.
int byteOf(char16_t c)
{
    // These ranges map to themselves. The 32 bytes in between are found by a linear search, where
    // index i gives byte 0x80 + i.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// Returns the byte for `c`, or '?' when Windows-1252 has no such character.
char encodeChar(char16_t c)
{
    const int byte = byteOf(c);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

} // namespace

void fromWin1252(const char* data, qsizetype len, char16_t* out)
{
    // Plain ASCII, the common case, is widened sixteen bytes at a time; a
    // stretch holding any byte of 0x80 and up goes through the table.
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // A nonzero movemask means some byte has its top bit set. The loop then stops at the start of
    // that 16-byte block, and the scalar loop below handles the rest of the input.
    for (; i + 16 <= len; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        // Unpacking with zero widens each byte into a 16-bit unit, eight per store.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < len; ++i)
        out[i] = kTable[static_cast<unsigned char>(data[i])];
}

QString fromWin1252(const char* data, qsizetype len)
{
    QString text;
    // A null pointer or a length of zero or less gives an empty QString.
    if (!data || len <= 0)
        return text;
    text.resize(len);
    // The characters are written straight into the resized buffer, one unit per byte.
    fromWin1252(data, len, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QString fromWin1252(const std::string& bytes)
{
    return fromWin1252(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toWin1252(const QString& text)
{
    std::string bytes;
    // One byte per UTF-16 unit is an upper bound, because a surrogate pair shrinks to one byte.
    bytes.reserve(static_cast<size_t>(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character and so becomes one "?".
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        // A lone surrogate of either half also becomes "?".
        bytes.push_back(c.isSurrogate() ? '?' : encodeChar(c.unicode()));
    }
    return bytes;
}

bool inWin1252(QChar c) { return byteOf(c.unicode()) >= 0; }

qsizetype firstNotInWin1252(const QString& text, qsizetype from)
{
    // A negative `from` starts the search at 0.
    for (qsizetype i = qMax<qsizetype>(from, 0); i < text.size(); ++i) {
        if (!inWin1252(text.at(i)))
            return i;
    }
    return -1;
}

QString firstCharacterNotInWin1252(const QString& text)
{
    const qsizetype at = firstNotInWin1252(text);
    if (at < 0)
        return QString();
    const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    return text.mid(at, pair ? 2 : 1);
}

QString upperWin1252(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        const char16_t code = c.unicode();
        const char byte = encodeChar(code);
        // A result of "?" counts as a real mapping only when the character itself was "?". Any
        // other character the code page lacks keeps its value.
        if (byte != '?' || code == u'?')
            c = QChar(kTable[xbase::upper1252(static_cast<unsigned char>(byte))]);
    }
    return upper;
}

namespace {

// Each byte's character folded as QString's case-blind comparison folds it.
const std::array<char16_t, 256>& foldedWin1252()
{
    // The lambda runs once, on the first call, when the static is initialised.
    static const std::array<char16_t, 256> folded = [] {
        std::array<char16_t, 256> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = QChar(kTable[i]).toCaseFolded().unicode();
        return t;
    }();
    return folded;
}

} // namespace

int compareWin1252IgnoringCase(std::string_view a, std::string_view b)
{
    const std::array<char16_t, 256>& folded = foldedWin1252();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t ca = folded[static_cast<unsigned char>(a[i])];
        const char16_t cb = folded[static_cast<unsigned char>(b[i])];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With an equal common prefix, the shorter text sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

quint64 win1252PrefixKey(std::string_view text)
{
    const std::array<char16_t, 256>& folded = foldedWin1252();
    quint64 key = 0;
    // Four 16-bit units fill 64 bits, and the first character goes in the top bits. For example,
    // "ab" packs its two folded units followed by 0, 0, so it sorts below "abc".
    for (size_t i = 0; i < 4; ++i)
        key = (key << 16) | (i < text.size() ? folded[static_cast<unsigned char>(text[i])] : 0);
    return key;
}
