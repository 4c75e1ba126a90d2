#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// Reads an import file line by line, or record by record: UTF-8 (a
// byte-order mark at the start is skipped), or Windows-1252 for a line that
// is not valid UTF-8; lines end in CR LF, LF or CR alone. Fields are read as
// spreadsheets write them: a field that begins with a double quote (blanks
// before it aside) runs to the next lone double quote, holding commas, line
// breaks and doubled double quotes, each pair one double quote; in a field
// that does not begin with one, a double quote is a character like any
// other. A record is one line, or, while a quoted field is still open at the
// end of a line, that line and the following ones up to the one that closes
// the field, joined by CR LF whatever line ends the file used. Rows are
// counted as a spreadsheet shows the file: each line read alone and each
// record is one row, however many lines its quoted values span. The file
// stays open while the reader lives or until close().
class ImportFileReader {
public:
    // What a file holds that no reader of text can read.
    enum class Unreadable { No, Utf16, Utf32, NotText };

    explicit ImportFileReader(const QString& path) : m_file(path) {}

    // Whether the file at `path` is text this reader can read, judged by its
    // first few thousand bytes: a UTF-16 or UTF-32 byte-order mark, or NUL
    // bytes, which no text of UTF-8 or Windows-1252 holds. A file that
    // cannot be opened counts as readable (the reading then fails).
    static Unreadable unreadable(const QString& path);

    // The values of a record's fields, at 1..n (element 0 is an unused ""):
    // a quoted value without its quotes and with each doubled double quote
    // made one; an unquoted one trimmed of blanks. A record ending in a
    // comma has a last, empty field.
    static QStringList fields(const QString& record);

    // False when the file cannot be opened for reading.
    bool open();
    bool atEnd() const { return m_at == m_buffer.size() && m_file.atEnd(); }
    // The next line without its line end, as one row; false at the end of
    // the file or on a read error (error() tells which).
    bool readLine(QString& line);
    // The next record, as one row, as readLine.
    bool readRecord(QString& record);
    // The rows read so far: the row (from 1) of the last line or record read.
    qint32 rowsRead() const { return m_rows; }
    // True when the last record ran to the end of the file inside a quoted
    // field that was never closed.
    bool recordUnclosed() const { return m_unclosed; }
    // True when the number of the next row to read is a multiple of `every`
    // (callers that let events run every so many rows ask this after each
    // record).
    bool reachedMultipleOf(qint32 every) const { return (m_rows + 1) % every == 0; }
    bool error() const { return m_file.error() != QFileDevice::NoError; }
    // Where the next line begins in the file, in bytes.
    qint64 pos() const { return m_file.pos() - (m_buffer.size() - m_at); }
    // Goes back or on to a place that pos() answered before a record began,
    // the record of row `row`; the record read next is the one read from
    // there before. False when the file cannot go there.
    bool seek(qint64 offset, qint32 row);
    void close() { m_file.close(); }

private:
    // The next line, as readLine, but no row of its own.
    bool nextLine(QString& line);
    // The bytes of the next line without its line end.
    void readLineBytes(QByteArray& bytes);
    // Reads on when every byte read so far is used; false at the end.
    bool fill();

    QFile m_file;
    QByteArray m_buffer; // read from the file; the bytes from m_at on are unused
    qsizetype m_at = 0;
    bool m_first = true;
    qint32 m_rows = 0;
    bool m_unclosed = false;
};
