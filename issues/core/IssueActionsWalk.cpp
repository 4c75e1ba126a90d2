/*
 * Reads action records through TableWalk over one index tag. Each public read chooses the tag, the
 * key and whether the notes memo is read. readRow turns the current record into an Action.
 */
#include "issues/core/IssueActionsWalk.h"

#include "common/Module1.h"
#include "data/TableWalk.h"

#include <array>

namespace IssueActionsWalk {

namespace {

// The fields an action is read from, in the order of `Field`.
constexpr const char* kFields[] = {"rowid", "issueid", "date", "desc", "action", "perfby", "duration", "notes"};
// These must stay in the order of kFields; kCount sizes the pointer array that prepare fills.
enum Field { RowId, IssueId, Date, Desc, Act, PerfBy, Duration, Notes, kCount };
using Fields = std::array<FIELD4*, kCount>;

QString trimmed(FIELD4* f) { return Module1::FieldStr(f).trimmed(); }

Action readRow(const Fields& f, bool withNotes)
{
    Action a;
    a.rowId = qint32(f4long(f[RowId]));
    a.issueId = qint32(f4long(f[IssueId]));
    a.date = trimmed(f[Date]);
    a.desc = trimmed(f[Desc]);
    a.action = qint32(f4long(f[Act]));
    a.perfby = qint32(f4long(f[PerfBy]));
    a.duration = f4double(f[Duration]);
    // The memo is read only when it is asked for, so the plain actions list never loads notes.
    if (withNotes)
        a.notes = Module1::MemoFieldStr(f[Notes]).trimmed();
    return a;
}

RunError walk(xbase::Table* actions, const char* tag, qint32 key, bool withNotes, const Visit& visit)
{
    Fields f{};
    // This fails when the tag or any of the fields is missing; the table layout error is then
    // returned before any record is read.
    if (!TableWalk::prepare(actions, tag, kFields, f.data()))
        return missingTableLayout();
    TableWalk walk(actions);
    // Visits each record that has this key in the tag's order, until visit returns false.
    walk.eachKey(double(key), [&] { return visit(readRow(f, withNotes)); });
    return walk.status();
}

} // namespace

RunError eachAction(xbase::Table* actions, qint32 issueId, const Visit& visit)
{
    return walk(actions, "issueid", issueId, false, visit);
}

RunError eachNote(xbase::Table* actions, qint32 issueId, const Visit& visit)
{
    return walk(actions, "issueid", issueId, true, visit);
}

RunError readAction(xbase::Table* actions, qint32 actionId, std::optional<Action>& found)
{
    // Cleared first, so a missing row leaves the result empty even if a value was passed in.
    found.reset();
    return walk(actions, "rowid", actionId, true, [&](const Action& action) {
        found = action;
        // Returning false stops the walk at the first row with that rowid.
        return false;
    });
}

} // namespace IssueActionsWalk
