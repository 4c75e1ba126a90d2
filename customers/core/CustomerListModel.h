#pragma once

#include "common/BlockVector.h"
#include "common/ShownRowsModel.h"
#include "common/TextArena.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>
#include <vector>

// The rows of a customer list: the customer's row identifier and the five
// texts shown (name, company, customer number, work telephone, city).
//
// Kept compact enough for a hundred thousand rows: per row its identifier
// and five offsets into large blocks of text, each text held as the engine's
// Windows-1252 bytes and decoded when shown.
//
// A fill adds rows with add() and makes them visible with flush(), so that
// the view hears of them in batches rather than row by row.
class CustomerListModel : public ShownRowsModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;

    struct Row {
        qint32 id = 0;
        QString name;
        QString company;
        QString custno;
        QString workphone;
        QString city;
    };

    explicit CustomerListModel(QObject* parent = nullptr);
    ~CustomerListModel() override;

    // Removes every row, the ones not yet flushed too.
    void clear();
    // A row, its texts kept as Windows-1252 holds them.
    void add(const Row& row);

    qint32 rowId(int row) const override { return m_ids[stored(row)]; }
    QString text(int row, int column) const override;
    // Memory the rows and their texts take.
    qint64 bytesUsed() const;

    // By the column's text, ignoring case; rows with equal texts keep their
    // order. The selection follows its rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    int columns() const override { return kColumns; }
    size_t storedRows() const override { return m_ids.size(); }
    std::string_view bytes(size_t storedRow, int column) const
    {
        return m_texts->at(m_cells[storedRow * kColumns + size_t(column)]);
    }

    BlockVector<qint32> m_ids;
    BlockVector<quint32> m_cells; // kColumns text offsets a row
    std::unique_ptr<TextArena> m_texts;
};
