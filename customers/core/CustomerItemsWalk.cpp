/*
 * Walks a customer's rows in one table through its CUSTID tag. It resolves ROWID and the requested
 * fields once, then turns each row into the column texts and hands them, with the row's
 * identifier, to the callback.
 */
#include "customers/core/CustomerItemsWalk.h"

#include "common/Module1.h"
#include "data/TableWalk.h"
#include "data/clsDB.h"

#include <array>

namespace CustomerItemsWalk {

RunError walk(xbase::Table* table, xbase::Table* categories, qint32 custId, std::initializer_list<Column> columns,
              const Row& row)
{
    // Slot 0 of both arrays holds ROWID, so at most kMostColumns columns fit after it.
    if (columns.size() > size_t(kMostColumns))
        return missingTableLayout();
    std::array<const char*, kMostColumns + 1> names{"ROWID"};
    std::array<FIELD4*, kMostColumns + 1> fields{};
    size_t count = 1;
    for (const Column& column : columns)
        names[count++] = column.field;
    // prepare resolves the tag and every named field into `fields`. Slot 0 is ROWID and the
    // columns follow in the order given.
    if (!TableWalk::prepare(table, "CUSTID", std::span(names.data(), count), fields.data()))
        return missingTableLayout();
    QStringList texts;
    TableWalk walk(table);
    walk.eachKey(double(custId), [&] {
        // The same list is reused for every row, so it is emptied before each row is filled.
        texts.clear();
        size_t i = 1;
        for (const Column& column : columns) {
            FIELD4* f = fields[i++];
            texts.append(column.category ? DB().GetCategoryDesc(qint32(f4long(f)), categories)
                                         : Module1::FieldStr(f).trimmed());
        }
        // The callback's answer goes back to the walk, so returning false ends it.
        return row(qint32(f4long(fields[0])), texts);
    });
    return walk.status();
}

} // namespace CustomerItemsWalk
