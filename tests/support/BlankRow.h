#pragma once

// For the test programs that link the data store: rows made and saved the
// way a window makes a new record.

#include "data/RecColl.h"
#include "data/Schema.h"
#include "data/clsDB.h"

#include <QLatin1String>
#include <QString>
#include <QVariant>

namespace bmtest {

// A new collection for `rectype` on the table file `path`, with every
// writer field of the type set to "".
inline RecColl blankRow(const QString& path, const QString& rectype, int rowid = -1)
{
    RecColl coll(path, rowid, rectype);
    if (const Schema::RecordType* rt = Schema::recordType(rectype))
        for (const Schema::KindField& f : rt->writes)
            coll.add(QLatin1String(f.name), QString());
    return coll;
}

inline QString fieldKey(const char* name) { return QLatin1String(name); }
inline const QString& fieldKey(const QString& name) { return name; }

// Saves a new row of `rectype` on `path` (through `table` when given), its
// written fields blank but the (name, value) pairs of `fields`; the row's
// identifier, or -1 when the save was refused.
template <class Fields>
qint32 saveBlankRow(const QString& path, const QString& rectype, const Fields& fields, DATA4* table = nullptr)
{
    RecColl coll = blankRow(path, rectype);
    for (const auto& [name, value] : fields)
        coll.set(fieldKey(name), QVariant(value));
    if (!DB().SaveRecord(coll, false, table))
        return -1;
    return coll.value(QStringLiteral("_rowid")).toInt();
}

} // namespace bmtest
