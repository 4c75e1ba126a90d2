#pragma once

#include "common/BlockVector.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <vector>

// A flat list of many rows: rows are stored in the order added, the view's
// order lies over them, and rows added reach the view when flushed, in
// batches rather than row by row. A view lays every row out again after a
// fill, so the index of a row, its flags and the counts are answered here
// without asking back.
//
// Each row stands for a table row: column 0 answers the row's key ("N" and
// its row identifier) under kKeyRole, the role that the shared list helpers
// read, and shows the icon given, if any, before its text.
class ShownRowsModel : public QAbstractTableModel {
public:
    static constexpr int kKeyRole = Qt::UserRole + 1;

    // Stored rows in the order shown.
    using RowOrder = std::vector<quint32, MappedAllocator<quint32>>;

    void setHeadings(const QStringList& headings);
    // The icon (a QIcon) shown in column 0 of every row.
    void setIcon(const QVariant& icon) { m_icon = icon; }
    // Shows the rows added since the last flush, after those shown.
    void flush() { (void)flushAtMost(std::numeric_limits<int>::max()); }
    // The same for the first `rows` of them at most; false when none waited.
    bool flushAtMost(int rows);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The row identifier and the text of a shown row.
    virtual qint32 rowId(int row) const = 0;
    virtual QString text(int row, int column) const = 0;

protected:
    using QAbstractTableModel::QAbstractTableModel;

    virtual int columns() const = 0;
    // Rows added so far, shown or not.
    virtual size_t storedRows() const = 0;

    // The stored row shown as `row`; rows added since the last order was
    // laid are shown where they are stored.
    size_t stored(int row) const { return size_t(row) < m_order.size() ? m_order[size_t(row)] : size_t(row); }
    // Lays `order` over the stored rows; persistent indexes follow their
    // rows. The caller announces the change of layout around it.
    void reorder(RowOrder order);

    RowOrder m_order;
    int m_shown = 0;

private:
    QStringList m_headings;
    QVariant m_icon;
};
