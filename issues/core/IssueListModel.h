#pragma once

#include "common/BlockVector.h"
#include "common/ShownRowsModel.h"
#include "common/TextArena.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <string_view>
#include <vector>

// The rows of an issue list (My Issues, a search result, the purge preview)
// kept compact enough for a million rows: per row the issue's row
// identifier, one index per shared text (category descriptions, customer
// names, dates: texts that many rows repeat, each held once in the model's
// text pool) and at most one text of its own (the short description, held
// in large blocks as the engine's Windows-1252 bytes).
//
// A fill adds rows with addRow() and makes them visible with flush(), so
// that the view hears of them in batches rather than row by row.
class IssueListModel : public ShownRowsModel {
    Q_OBJECT
public:
    // Where a column's text comes from.
    enum class Source {
        Shared, // a text of the pool
        Own,    // the row's own text (one such column at most)
        RowId,  // the row identifier in decimal
        Fixed,  // one text for every row (setFixedText())
    };

    explicit IssueListModel(const QList<Source>& columns, QObject* parent = nullptr);
    ~IssueListModel() override;

    void setFixedText(int column, const QString& text);

    // Removes every row and empties the text pool.
    void clear();
    // The pool index of the text, added when new. Indexes stay valid until
    // clear().
    quint32 share(const QString& text);
    // A new pool entry, empty until setText() gives it its text; share()
    // never hands it out. For a text that rows name before it is known (a
    // fill looks such texts up all at once at its end).
    quint32 reserveText();
    void setText(quint32 index, const QString& text);
    // Tells the views that texts given by setText() may show in every row,
    // showing the rows added since the last flush() first.
    void textsChanged();
    // A row: the pool indexes of the Shared columns in column order, and
    // the text of the Own column (ignored when there is none), kept as
    // Windows-1252 holds it.
    void addRow(qint32 id, std::initializer_list<quint32> shared, QStringView own = {});
    // The same with the own text as the engine's Windows-1252 bytes, kept as
    // they are.
    void addRowBytes(qint32 id, std::initializer_list<quint32> shared, std::string_view own);
    // During a fill: flushes the first kFirstBatchRows rows at once, then
    // once kBatchRows rows wait. True when it flushed. Never while rows are
    // held for a sort.
    bool flushSome();
    // For a fill that sorts its rows at its end, with its view not painted
    // meanwhile (the purge preview): the rows added wait unseen until
    // flushed after sort() has put them in order, rather than reach the
    // view in batches during the walk that it lays out whole, each time
    // over every row it has, and lays out once more for the sort. Until
    // clear().
    void holdRowsForSort() { m_holdForSort = true; }
    // A view lays out every row it has at each batch it hears of, and what
    // costs it most is the memory for the rows new to it, touched for the
    // first time: batches of this many keep each of those layouts short.
    static constexpr int kFirstBatchRows = 100;
    static constexpr int kBatchRows = 64 * 1024;

    qint32 rowId(int row) const override { return m_ids[stored(row)]; }
    QString text(int row, int column) const override;
    // Rows added, flushed or not.
    int rowsAdded() const { return int(m_ids.size()); }
    // Memory the rows and their texts take (the pool's index included).
    qint64 bytesUsed() const;

    // By the column's text, ignoring case; rows with equal texts keep their
    // order. The selection follows its rows. Rows not shown yet are shown
    // too, unless none were: then the rows only take their sorted order and
    // wait unseen for a flush, so that a view lays them out as they reach
    // it and never again for the new order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Works out the order of a sort by a RowId column ahead, over every row
    // added, for the sort() that follows before another row is added: a
    // fill can then serve the event loop between the two.
    void prepareSort(int column, Qt::SortOrder order = Qt::AscendingOrder);

private:
    int columns() const override { return int(m_columns.size()); }
    size_t storedRows() const override { return m_ids.size(); }
    void addCells(qint32 id, std::initializer_list<quint32> shared, quint32 ownOffset);
    std::string_view ownBytes(size_t row) const;
    // The cell of (row, column): a pool index, or for the Own column the
    // offset of its text.
    quint32 cell(size_t row, int slot) const { return m_cells[row * size_t(m_stride) + size_t(slot)]; }
    // The stored rows sorted by the column (not by a RowId column whose
    // numbers sort faster on their own), rows with equal texts in the
    // order shown.
    RowOrder sortedBy(int column, bool ascending) const;
    // Every row's stored row, in the order shown (rows not shown yet after
    // the rest, as they are stored).
    RowOrder shownOrder() const;

    QList<Source> m_columns;
    QList<int> m_slot;  // per column: its first cell
    int m_stride = 0;   // cells per row
    int m_ownSlot = -1; // cell of the own text's offset
    bool m_holdForSort = false;
    QHash<int, QString> m_fixed; // per Fixed column: its text

    BlockVector<qint32> m_ids;
    BlockVector<quint32> m_cells;
    struct PreparedSort {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        RowOrder rows;
    } m_prepared;
    std::unique_ptr<TextArena> m_arena;
    std::vector<QString> m_pool;
    QHash<QString, quint32> m_poolIndex;
};
