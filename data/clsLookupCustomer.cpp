/*
 * Counts the other customers whose stored customer number equals a given one, by seeking the
 * upper-cased number in the "custno" tag and walking forward from there.
 */
#include "data/clsLookupCustomer.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/clsDB.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

qint32 clsLookupCustomer::CustomersWithCustomerNumber(const QString& number, qint32 ownRowid) const
{
    // The number as the customer window stores it: without surrounding blanks.
    const QString trimmed = trimBlanks(number);
    const QString key = upperWin1252(trimmed);
    // A number that is empty after trimming matches nothing, and no table is opened.
    if (key.isEmpty())
        return 0;
    qint32 count = 0;
    try {
        HeldTable table(nullptr, DB().OpenTable(DB().CustomerTable()));
        if (!table)
            return 0;
        DATA4* t = table.get();
        selectTag(t, "custno");
        FIELD4* rowid = needField(t, "rowid");
        FIELD4* custno = needField(t, "custno");
        const std::string bytes = toWin1252(key);
        TableWalk walk(t);
        for (walk.seek(bytes.c_str()); walk.valid(); walk.next()) {
            const QString stored = trimBlanks(fieldText(custno));
            // The customer's own row is left out by its rowid, and blank numbers never count. The
            // comparison with the trimmed number is exact, so case matters even though the seek
            // key is upper-cased.
            if (qint32(f4long(rowid)) != ownRowid && !stored.isEmpty() && stored == trimmed)
                Sys().IncL(count);
        }
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        // After a fault, the count gathered so far is returned.
        Sys().ShowError(QStringLiteral("clsLookupCustomer_CustomersWithCustomerNumber"), f.error);
    }
    return count;
}
