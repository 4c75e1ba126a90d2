#include "import/ImportFileReader.h"

#include "common/Win1252.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr qint64 kSniffed = 4096;

// Reads the fields of one record, character by character, as spreadsheets
// write them; may be fed a record a line at a time. With a list given, the
// value of each field ended is appended to it.
class FieldScanner {
public:
    explicit FieldScanner(QStringList* values = nullptr) : m_values(values) {}

    void read(QStringView text)
    {
        for (const QChar c : text)
            step(c);
    }
    // The record ends: so does its last field.
    void end() { take(); }
    // Inside a quoted field that the text so far has not closed.
    bool inQuotes() const { return m_at == At::Quoted; }

private:
    enum class At { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterQuoted };

    void step(QChar c)
    {
        switch (m_at) {
        case At::FieldStart:
            if (c == u'"')
                m_at = At::Quoted;
            else if (c == u',')
                take();
            else if (c != u' ')
                m_at = At::Unquoted, append(c);
            return;
        case At::Quoted:
            if (c == u'"')
                m_at = At::QuoteInQuoted;
            else
                append(c);
            return;
        case At::QuoteInQuoted:
            if (c == u'"') {
                m_at = At::Quoted;
                append(c);
                return;
            }
            closeQuotes();
            [[fallthrough]];
        case At::Unquoted:
        case At::AfterQuoted:
            if (c == u',')
                take();
            else
                append(c);
            return;
        }
    }

    void append(QChar c)
    {
        if (m_values)
            m_value += c;
    }

    // The quoted part ends; what follows it up to the comma is kept, blanks
    // at its end aside.
    void closeQuotes()
    {
        m_at = At::AfterQuoted;
        m_quoted = m_value.size();
    }

    void take()
    {
        if (m_at == At::QuoteInQuoted)
            closeQuotes();
        if (m_values) {
            qsizetype keep = m_value.size();
            while (keep > m_quoted && m_value.at(keep - 1) == u' ')
                --keep;
            m_values->append(m_value.left(keep));
        }
        m_value.clear();
        m_quoted = 0;
        m_at = At::FieldStart;
    }

    QStringList* m_values;
    At m_at = At::FieldStart;
    QString m_value;
    qsizetype m_quoted = 0; // the characters of m_value that came between quotes
};

} // namespace

ImportFileReader::Unreadable ImportFileReader::unreadable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable::No;
    const QByteArray head = file.read(kSniffed);
    if (head.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || head.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return Unreadable::Utf32;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return Unreadable::Utf16;
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head.at(i) == '\0')
            ++(i % 2 ? odd : even);
    }
    if (even + odd == 0)
        return Unreadable::No;
    // Text of Latin letters in UTF-16 has a NUL in most of the bytes on one
    // side of each pair, and hardly any on the other.
    const qsizetype more = std::max(even, odd);
    const qsizetype fewer = std::min(even, odd);
    return more >= head.size() / 4 && fewer * 8 <= more ? Unreadable::Utf16 : Unreadable::NotText;
}

QStringList ImportFileReader::fields(const QString& record)
{
    QStringList values{QString()};
    FieldScanner scanner(&values);
    scanner.read(record);
    scanner.end();
    return values;
}

bool ImportFileReader::open()
{
    m_first = true;
    m_rows = 0;
    m_unclosed = false;
    m_buffer.clear();
    m_at = 0;
    return m_file.open(QIODevice::ReadOnly);
}

bool ImportFileReader::seek(qint64 offset, qint32 row)
{
    m_buffer.clear();
    m_at = 0;
    if (!m_file.seek(offset))
        return false;
    m_first = offset == 0;
    m_rows = row - 1;
    m_unclosed = false;
    return true;
}

bool ImportFileReader::fill()
{
    if (m_at < m_buffer.size())
        return true;
    m_buffer = m_file.read(kChunk);
    m_at = 0;
    return !m_buffer.isEmpty();
}

void ImportFileReader::readLineBytes(QByteArray& bytes)
{
    bytes.clear();
    while (fill()) {
        const char* data = m_buffer.constData();
        qsizetype end = m_at;
        while (end < m_buffer.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        bytes.append(data + m_at, end - m_at);
        m_at = end;
        if (end == m_buffer.size())
            continue;
        ++m_at;
        // CR LF is one line end, CR alone another.
        if (data[end] == '\r' && fill() && m_buffer.at(m_at) == '\n')
            ++m_at;
        return;
    }
}

bool ImportFileReader::readLine(QString& line)
{
    if (!nextLine(line))
        return false;
    ++m_rows;
    m_unclosed = false;
    return true;
}

bool ImportFileReader::nextLine(QString& line)
{
    if (atEnd())
        return false;
    QByteArray bytes;
    readLineBytes(bytes);
    if (bytes.isEmpty() && error())
        return false;
    if (m_first && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    m_first = false;
    // Each line on its own: a file saved by another program may be either.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    line = utf8.decode(bytes);
    if (utf8.hasError())
        line = fromWin1252(bytes.constData(), bytes.size());
    return true;
}

bool ImportFileReader::readRecord(QString& record)
{
    if (!readLine(record))
        return false;
    FieldScanner scanner;
    scanner.read(record);
    QString line;
    while (scanner.inQuotes()) {
        if (!nextLine(line)) {
            m_unclosed = !error();
            return !error();
        }
        scanner.read(line);
        record += QStringLiteral("\r\n") + line;
    }
    return true;
}
