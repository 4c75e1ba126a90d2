/*
 * Views reach records only through data(), which asks row() for the texts of one record. addRecord
 * stores only a record's file offset and row number, and a view sees new records only once flush()
 * or flushSome() raises m_shown inside beginInsertRows/endInsertRows. row() returns cached texts
 * when it has them. Otherwise it reads from the record's offset up to 64 records ahead and splits
 * each one with previewRow into the cache of 512 rows.
 */
#include "import/ImportPreviewModel.h"

#include <algorithm>

ImportPreviewModel::ImportPreviewModel(const QString& fileName, const QStringList& headings,
                                       const QList<bool>& relevant, const QStringList& columns, QObject* parent)
    : QAbstractTableModel(parent), m_headings(headings), m_relevant(relevant), m_columns(columns), m_reader(fileName),
      m_unread(columns.size())
{
}

// Field i sits under heading i and is shown only where relevant.at(i) is true, so `relevant` must
// have an entry for every heading index. For example, with relevant [_, true, false, true], 3
// columns and the record "x,y,z" on row 7, the result is ["7", "x", "z"].
QStringList ImportPreviewModel::previewRow(const QString& record, qint32 rowNumber, const QStringList& headings,
                                           const QList<bool>& relevant, int columns)
{
    // Filled with empty strings, so a column that gets no field shows blank rather than falling
    // out of range.
    QStringList row(columns);
    row[0] = QString::number(rowNumber);
    const QStringList fields = ImportFileReader::fields(record);
    const qsizetype fieldCount = fields.size() - 1;
    // A record with too many fields keeps only its row number; the checks report such a record as
    // a fault.
    if (fieldCount > headings.size() - 1)
        return row;
    int column = 0;
    for (qsizetype i = 1; i <= fieldCount; ++i) {
        // The `< columns` test stops a count of relevant fields larger than the column list from
        // writing past its end.
        if (relevant.at(i) && ++column < columns)
            row[column] = fields.at(i);
    }
    return row;
}

void ImportPreviewModel::addRecord(qint64 offset, qint32 row)
{
    m_offsets.push_back(offset);
    m_rows.push_back(row);
}

void ImportPreviewModel::flush()
{
    const int added = int(m_offsets.size());
    // beginInsertRows with an empty range is not allowed, so a flush with nothing waiting does
    // nothing.
    if (added == m_shown)
        return;
    beginInsertRows(QModelIndex(), m_shown, added - 1);
    m_shown = added;
    endInsertRows();
}

bool ImportPreviewModel::flushSome()
{
    // A view lays out every row shown at each batch: batches three times
    // the rows shown keep the layouts few and each of them short.
    constexpr int kLargestBatch = 256 * 1024;
    const int waiting = int(m_offsets.size()) - m_shown;
    // The first records flush at once; after that, with 1,000 rows shown, the next flush waits for
    // 3,000 records.
    if (waiting == 0 || (m_shown > 0 && waiting < std::min(3 * m_shown, kLargestBatch)))
        return false;
    flush();
    return true;
}

const QStringList& ImportPreviewModel::row(int row) const
{
    if (const QStringList* cached = m_cache.object(row))
        return *cached;
    // Opened on first need and tried again on each later call until it succeeds; while it fails,
    // every row reads as m_unread.
    if (!m_readerOpen)
        m_readerOpen = m_reader.open();
    // Views, saving and printing ask for rows in order: the rows that follow
    // are read in the same pass, which costs one seek for them all.
    constexpr int kReadAhead = 64;
    // Clipped to the shown rows: a request for row 100 with 130 rows shown reads rows 100 to 129.
    const int last = std::min(m_shown, row + kReadAhead) - 1;
    // Returned when the record itself cannot be read: it holds as many empty texts as there are
    // columns.
    const QStringList* wanted = &m_unread;
    QString record;
    for (int at = row; at <= last; ++at) {
        const qint64 offset = m_offsets[size_t(at)];
        const qint32 fileRow = m_rows[size_t(at)];
        // A seek happens only when the reader is not already at the record, so the records that
        // follow it are read in one pass.
        if (!m_readerOpen || (m_reader.pos() != offset && !m_reader.seek(offset, fileRow))
            || !m_reader.readRecord(record))
            break;
        auto* texts = new QStringList(previewRow(record, fileRow, m_headings, m_relevant, int(m_columns.size())));
        if (at == row)
            wanted = texts;
        // From here on the cache owns the list; a failed insert ends the read-ahead.
        if (!m_cache.insert(at, texts))
            break;
    }
    return *wanted;
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    // Rows that are not shown yet, or columns beyond the headings, yield no data.
    if (!index.isValid() || index.row() >= m_shown || index.column() >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section == 0)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}
