#pragma once

#include "xbase/RecordObserver.h"
#include "xbase/TableExtension.h"

#include <string>

namespace xbase {

// Stands for the structural index of a table whose header says it has one
// while the index file is not there (files copied without it, or removed).
// The table stays readable in record order, but every record write is
// refused: a row written now would lack its keys, and the index, once back,
// would no longer find it. Tag look-ups report the missing file too, rather
// than "no such tag". Re-indexing (Index::create) replaces it with the index.
class MissingIndex final : public TableExtension, public RecordObserver {
public:
    explicit MissingIndex(std::string indexPath) : m_indexPath(std::move(indexPath)) {}

    // The table's stand-in, or null when its index is attached or it has none.
    static MissingIndex* of(Table& table);
    // Takes the stand-in away once the table's index is there again, or is
    // to be made by whoever created the table: writes go ahead.
    static void dropFrom(Table& table);

    const std::string& indexPath() const { return m_indexPath; }
    // What a write or a tag look-up on the table fails with: NotFound,
    // naming the index file.
    Status status() const;

    Status beforeWrite(Table& table, uint32_t recno, const uint8_t* oldImage, const uint8_t* newImage) override;

private:
    std::string m_indexPath;
};

} // namespace xbase
