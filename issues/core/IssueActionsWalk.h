#pragma once

#include "data/HeldTable.h"

#include <QString>

#include <functional>
#include <optional>

// The reads of an issue's actions: the rows of its actions list, the notes
// of all its actions and one action's stored values. Each answers the error
// that ended it, if any, for the caller to show: missingTableLayout() for a
// table without the tag or a field, or an engine failure.
namespace IssueActionsWalk {

// An action as stored: the date, description and notes trimmed.
struct Action {
    qint32 rowId = 0;
    qint32 issueId = 0;
    QString date;
    QString desc;
    qint32 action = 0;
    qint32 perfby = 0;
    double duration = 0;
    QString notes;
};

// Gets each action of the issue in turn; false stops.
using Visit = std::function<bool(const Action& action)>;

// The actions of the issue in the order of the issueid tag, without notes.
RunError eachAction(xbase::Table* actions, qint32 issueId, const Visit& visit);
// Each action's date and notes only, in the same order.
RunError eachNote(xbase::Table* actions, qint32 issueId, const Visit& visit);
// The action with the row identifier, with its notes; none when there is
// no such row.
RunError readAction(xbase::Table* actions, qint32 actionId, std::optional<Action>& found);

} // namespace IssueActionsWalk
