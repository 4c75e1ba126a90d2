#pragma once

#include "data/HeldTable.h"

#include <QStringList>

#include <functional>
#include <initializer_list>

// The walk of the rows a customer has in one table (products/services,
// issues) that the customer window lists.
namespace CustomerItemsWalk {

// A column of the list: a field's trimmed text, or for a category field the
// description of the category it names.
struct Column {
    const char* field;
    bool category = false;
};
inline constexpr int kMostColumns = 8;

// Gets each row's identifier and the texts of its columns; false stops.
using Row = std::function<bool(qint32 rowId, const QStringList& texts)>;

// The rows of `table` whose CUSTID is `custId`, in that tag's order, each
// given to `row` (categories described from `categories`). The error that
// ended the walk, if any: missingTableLayout(), before any row, when the
// table lacks the tag, the ROWID field or a column's field (or more than
// kMostColumns are asked for); an engine failure.
RunError walk(xbase::Table* table, xbase::Table* categories, qint32 custId, std::initializer_list<Column> columns,
              const Row& row);

} // namespace CustomerItemsWalk
