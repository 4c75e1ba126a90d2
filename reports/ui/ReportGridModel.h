#pragma once

#include <QAbstractTableModel>

#include <limits>

class ReportGrid;

// The report grid as a table model for a view: the columns' headings as
// horizontal headings, the cell texts, the row number column right aligned
// on the heading colour. kDataRole gives a row's record identifier (any
// column) and, as heading data, a column's catalogue identifier (-1000 for
// row numbers); clsSystemUI::kColumnNumberRole, as heading data, whether the
// column holds numbers.
class ReportGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kDataRole = Qt::UserRole + 1;

    explicit ReportGridModel(const ReportGrid& grid, QObject* parent = nullptr);

    // The grid changed as a whole (a new run or a sort): the view hears of
    // its rows anew, all of them.
    void reload() { reload(std::numeric_limits<int>::max()); }
    // The same for a grid that may have grown since the view last heard of
    // it (a new run): the view hears of at most `batch` rows more than it
    // knew, and showMore() shows the rest. A view keeps an item for each
    // row it knows (its row heading), and the memory of those new to it is
    // touched for the first time, which on a busy machine costs many times
    // what it costs on a quiet one.
    void reload(int batch);
    // Shows up to `batch` more of the grid's rows; false when none were left.
    bool showMore(int batch);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ReportGrid& m_grid;
    int m_shown = 0; // the grid's first rows, those the view knows
};
