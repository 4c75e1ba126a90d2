#include "xbase/MissingIndex.h"

#include "xbase/Table.h"

namespace xbase {

MissingIndex* MissingIndex::of(Table& table) { return table.extension<MissingIndex>(); }

void MissingIndex::dropFrom(Table& table)
{
    if (MissingIndex* missing = of(table)) {
        table.removeObserver(missing);
        table.removeExtension(missing);
    }
}

Status MissingIndex::status() const
{
    return Status::notFound(m_indexPath + ": the index file is missing; re-index the table with Database Maintenance");
}

Status MissingIndex::beforeWrite(Table&, uint32_t, const uint8_t*, const uint8_t*) { return status(); }

} // namespace xbase
