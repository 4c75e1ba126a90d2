/*
 * Stores each row as an identifier in m_ids and five offsets in m_cells. The offsets point into a
 * text arena of Windows-1252 bytes, and only a text that is asked for gets decoded. Rows come in
 * through add(). Which stored rows are shown, and in what order, is kept by ShownRowsModel through
 * stored(), m_shown and reorder().
 */
#include "customers/core/CustomerListModel.h"

#include "common/Win1252.h"

#include <algorithm>
#include <numeric>

CustomerListModel::CustomerListModel(QObject* parent) : ShownRowsModel(parent), m_texts(std::make_unique<TextArena>())
{
}

CustomerListModel::~CustomerListModel() = default;

void CustomerListModel::clear()
{
    // Views are told of a reset only when some rows were shown. Rows that were added but never
    // flushed are dropped without notice.
    const bool shown = m_shown > 0;
    if (shown)
        beginResetModel();
    m_ids.clear();
    m_cells.clear();
    // Swapping with an empty order releases its memory instead of only setting its size to zero.
    RowOrder().swap(m_order);
    // A fresh arena drops every old text at once; this is possible because the cells only hold
    // offsets into it.
    m_texts = std::make_unique<TextArena>();
    m_shown = 0;
    if (shown)
        endResetModel();
}

void CustomerListModel::add(const Row& row)
{
    m_ids.push_back(row.id);
    for (const QString* text : {&row.name, &row.company, &row.custno, &row.workphone, &row.city})
        m_cells.push_back(m_texts->add(toWin1252(*text)));
}

QString CustomerListModel::text(int row, int column) const
{
    if (row < 0 || row >= m_shown || column < 0 || column >= kColumns)
        return QString();
    // stored() maps the shown row to its stored row, so sorting never moves any text.
    const std::string_view text = bytes(stored(row), column);
    return fromWin1252(text.data(), qsizetype(text.size()));
}

qint64 CustomerListModel::bytesUsed() const
{
    // Capacities are counted rather than sizes, because capacity is what the vectors actually hold
    // in memory.
    return qint64(m_ids.capacity() * sizeof(qint32) + m_cells.capacity() * sizeof(quint32)
                  + m_order.capacity() * sizeof(quint32))
        + m_texts->bytes();
}

void CustomerListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumns)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Every shown row's stored row, in the order shown.
    RowOrder sorted(static_cast<size_t>(m_shown));
    for (size_t row = 0; row < sorted.size(); ++row)
        sorted[row] = quint32(stored(int(row)));
    // Most rows differ in their first characters: those are compared as
    // one number, read once a row.
    std::vector<quint64> prefix(m_ids.size());
    for (const quint32 at : sorted)
        prefix[at] = win1252PrefixKey(bytes(at, column));
    std::stable_sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
        // When two prefix keys are equal, the full case-blind comparison decides. In descending
        // order, c > 0 puts the greater text first. In both directions, stable_sort keeps rows
        // with equal texts in their current shown order.
        const int c = prefix[a] != prefix[b] ? (prefix[a] < prefix[b] ? -1 : 1)
                                             : compareWin1252IgnoringCase(bytes(a, column), bytes(b, column));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    reorder(std::move(sorted));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
