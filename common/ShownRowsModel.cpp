/*
 * Answers a view about the first m_shown of the stored rows, lets further rows in by flushing them
 * in batches, and moves persistent indexes along when a new order is laid over the stored rows.
 * Subclasses supply the row count, column count, texts and row identifiers; data() turns these
 * into the display, icon and key roles.
 */
#include "common/ShownRowsModel.h"

#include <QHash>

#include <algorithm>

void ShownRowsModel::setHeadings(const QStringList& headings)
{
    m_headings = headings;
    if (columns() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns() - 1);
}

bool ShownRowsModel::flushAtMost(int rows)
{
    // Waiting rows are those stored but not yet announced to the view.
    const int waiting = int(storedRows()) - m_shown;
    if (waiting <= 0 || rows <= 0)
        return false;
    // With 10 shown, 25 stored and rows 8, 15 wait, rows 10 to 17 are inserted and m_shown becomes
    // 18.
    const int shown = m_shown + std::min(waiting, rows);
    beginInsertRows(QModelIndex(), m_shown, shown - 1);
    m_shown = shown;
    endInsertRows();
    return true;
}

QModelIndex ShownRowsModel::index(int row, int column, const QModelIndex& parent) const
{
    // Stored rows beyond m_shown are refused, so the view is never handed a row it has not been
    // told of.
    if (parent.isValid() || row < 0 || row >= m_shown || column < 0 || column >= columns())
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags ShownRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

int ShownRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

int ShownRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns(); }

QVariant ShownRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headings.size())
        return m_headings.at(section);
    return {};
}

QVariant ShownRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::DecorationRole: return index.column() == 0 ? m_icon : QVariant();
    case kKeyRole:
        // A row identifier of 42 gives the key N42.
        return index.column() == 0 ? QVariant(QStringLiteral("N") + QString::number(rowId(index.row()))) : QVariant();
    default: return {};
    }
}

void ShownRowsModel::reorder(RowOrder order)
{
    // After the swap, order holds the previous order, which maps the old shown positions to stored
    // rows.
    m_order.swap(order);
    const QModelIndexList from = persistentIndexList();
    if (from.isEmpty())
        return;
    const RowOrder& was = order;
    // Shown rows past the end of the old order were shown where they are stored, the same rule
    // stored() follows.
    const auto storedBefore = [&](int row) { return size_t(row) < was.size() ? was[size_t(row)] : quint32(row); };
    // Where the few stored rows that persistent indexes name are shown now:
    // marked, then found in one pass over the new order.
    std::vector<bool> named(storedRows());
    for (const QModelIndex& index : from)
        if (index.isValid() && index.row() < m_shown)
            named[storedBefore(index.row())] = true;
    // Only rows named by persistent indexes are put in the hash, so it stays small however many
    // rows are stored.
    QHash<quint32, int> shownAt;
    for (size_t row = 0; row < m_order.size(); ++row)
        if (named[m_order[row]])
            shownAt.insert(m_order[row], int(row));
    // Each index keeps its column and moves to where its stored row is shown now; an invalid
    // index, or one past the shown rows, becomes invalid.
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(index.isValid() && index.row() < m_shown
                      ? this->index(shownAt.value(storedBefore(index.row())), index.column())
                      : QModelIndex());
    changePersistentIndexList(from, to);
}
