/*
 * Exposes only the first m_shown rows of a ReportGrid to a view. reload resets the view to up to
 * `batch` more rows, while showMore adds rows by insertion, so the view keeps its state.
 */
#include "reports/ui/ReportGridModel.h"

#include "common/ui/clsSystemUI.h"
#include "reports/ReportGrid.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

ReportGridModel::ReportGridModel(const ReportGrid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}

void ReportGridModel::reload(int batch)
{
    beginResetModel();
    // The 64-bit sum keeps reload() from overflowing when it passes the int maximum, and a
    // negative batch counts as 0. If the grid shrank, the count shrinks with it: shown 1000 with a
    // new 300-row grid gives 300.
    m_shown = int(std::min<qint64>(m_grid.rowCount(), qint64(m_shown) + std::max(batch, 0)));
    endResetModel();
}

bool ReportGridModel::showMore(int batch)
{
    const int rows = m_grid.rowCount();
    if (m_shown >= rows || batch <= 0)
        return false;
    const int shown = int(std::min<qint64>(rows, qint64(m_shown) + batch));
    // E.g. shown 100, 250 rows and batch 100 inserts rows 100 to 199 and leaves m_shown at 200.
    beginInsertRows(QModelIndex(), m_shown, shown - 1);
    m_shown = shown;
    endInsertRows();
    return true;
}

int ReportGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

int ReportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const
{
    // Checks the grid's own count too, because the grid may shrink before the next reload.
    if (!index.isValid() || index.row() >= m_shown || index.row() >= m_grid.rowCount()
        || index.column() >= m_grid.columnCount())
        return {};
    const bool rowNumbers = m_grid.hasRowNumbers() && index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_grid.text(index.row(), index.column());
    case kDataRole: return m_grid.rowData(index.row());
    case Qt::TextAlignmentRole:
        if (rowNumbers)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        if (rowNumbers)
            return QApplication::palette().button();
        return {};
    default: return {};
    }
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid.columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_grid.column(section).heading;
    if (role == kDataRole)
        return m_grid.column(section).data;
    if (role == clsSystemUI::kColumnNumberRole)
        return m_grid.column(section).numbers;
    return {};
}
