/*
 * Fills a CustomerListModel from the customer table through TableWalk. withTag seeks the search
 * key under a chosen tag and adds the rows whose keys begin with it. all goes through every row in
 * last-name order and can keep only rows where one of eight address or telephone fields contains a
 * text. Both resolve the shown fields once before walking and build each model row with addRow.
 */
#include "customers/core/CustomerListWalk.h"

#include "common/Module1.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "customers/core/CustomerListModel.h"
#include "data/TableWalk.h"

#include <string>

namespace CustomerListWalk {

namespace {

QString trimmedField(FIELD4* f) { return Sys().trimBlanks(Module1::FieldStr(f)); }

// The fields a row shows, in the order of the model's row.
constexpr const char* kShown[] = {"rowid", "firstname", "lastname", "company", "custno", "workphone", "city"};
using Shown = std::array<FIELD4*, std::size(kShown)>;

void addRow(CustomerListModel& model, const Shown& f)
{
    CustomerListModel::Row row;
    row.id = qint32(f4long(f[0]));
    // The name column holds first and last name joined by MakeFullName, so sorting by name follows
    // that joined text.
    row.name = Sys().MakeFullName(trimmedField(f[1]), trimmedField(f[2]));
    row.company = trimmedField(f[3]);
    row.custno = trimmedField(f[4]);
    row.workphone = trimmedField(f[5]);
    row.city = trimmedField(f[6]);
    model.add(std::move(row));
}

// Fields of the contains match, in the order they are tried.
constexpr const char* kContains[] = {"address1",  "address2",  "city",       "postalcode",
                                     "workphone", "homephone", "mobilphone", "faxphone"};

// Tries the fields in the order of kContains and stops at the first one that holds the search
// text. Empty fields never match.
bool anyContains(const std::array<FIELD4*, std::size(kContains)>& fields, const QString& search)
{
    for (FIELD4* f : fields) {
        // The field is upper-cased as Windows-1252 before the case-blind check, so it is compared
        // in the same form as the upper-case search text.
        const QString value = upperWin1252(trimmedField(f));
        if (!value.isEmpty() && value.contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

RunError withTag(xbase::Table* table, const char* tag, const QString& search, CustomerListModel& model,
                 const WalkYield& yield)
{
    TableWalk walk(table);
    walk.selectTag(tag);
    walk.top();
    const Shown shown = walk.fields(kShown);
    // When the fields resolved, yield is asked once before the seek. A false answer ends the walk
    // with no error and no rows.
    if (walk.ok() && !yield())
        return {};
    // The key is sought as Windows-1252 bytes, the form in which the engine holds its texts.
    const std::string key = toWin1252(search);
    // From here on, yield is called every kRowsBetweenYields rows during the walk.
    walk.tick(TableWalk::kRowsBetweenYields, yield);
    walk.eachKey(key.c_str(), [&] {
        addRow(model, shown);
        return true;
    });
    return walk.status();
}

RunError all(xbase::Table* table, const QString* contains, CustomerListModel& model, const WalkYield& yield)
{
    TableWalk walk(table);
    walk.selectTag("lastname");
    const Shown shown = walk.fields(kShown);
    // These fields are resolved even when `contains` is null; in that case they are never read.
    const auto fields = walk.fields(kContains);
    walk.tick(TableWalk::kRowsBetweenYields, yield);
    walk.eachRow([&] {
        if (!contains || anyContains(fields, *contains))
            addRow(model, shown);
        return true;
    });
    return walk.status();
}

} // namespace CustomerListWalk
