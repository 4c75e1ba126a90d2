/*
 * Fills a record collection for a customer with no row yet: path, file name, rowid -1 and record
 * type first, then each field the customer reader reads, whole numbers as 0 and all else as empty
 * text.
 */
#include "data/clsDB.h"

#include "data/Schema.h"

bool clsDB::NewCustomerRecColl(RecColl& coll) const
{
    coll.add(QStringLiteral("_tablepath"), CustomerTable());
    coll.add(QStringLiteral("_tablename"), Schema::dataFileName(Schema::Table::Cust));
    coll.add(QStringLiteral("_rowid"), -1);
    coll.add(QStringLiteral("_rectype"), QStringLiteral("_customer"));
    // The reader's order: the memos come last.
    for (const Schema::KindField& f : Schema::recordType(QStringLiteral("_customer"))->reads)
        coll.add(QLatin1String(f.name), f.kind == Schema::fkWhole ? QVariant(0) : QVariant(QString()));
    return true;
}
