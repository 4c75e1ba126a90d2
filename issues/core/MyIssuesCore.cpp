/*
 * Lists the issues assigned to one user. LoadIssues seeks the user's id in the ASSIGNEDTO tag and
 * adds a row for each record whose status passes the filter, taking category, date and customer
 * texts from Lookups. Of its seven columns the short description is the row's own text and six are
 * shared. The submit date appears twice, once formatted for display and once as stored, so that
 * the hidden column sorts by date.
 */
#include "issues/core/MyIssuesCore.h"

#include "data/FieldText.h"
#include "data/TableWalk.h"
#include "xbase/IndexC4.h"

#include <string_view>

namespace MyIssuesCore {

using Source = IssueListModel::Source;

QStringList headings()
{
    return {QStringLiteral("Priority"),
            QStringLiteral("Status"),
            QStringLiteral("Submit"),
            QStringLiteral("Customer"),
            QStringLiteral("Short Description"),
            QStringLiteral("Product/Service"),
            QStringLiteral("Date Sorting")};
}

// Must agree with the list in LoadIssues: the six Shared columns take its indexes in this order.
QList<Source> columns()
{
    return {Source::Shared, Source::Shared, Source::Shared, Source::Shared,
            Source::Own,    Source::Shared, Source::Shared};
}

Result LoadIssues(DATA4* issues, DATA4* customers, DATA4* categories, qint32 assignedTo, qint32 status,
                  IssueListModel& model, const WalkYield& yield)
{
    Result result;
    IssueWalk::Lookups lookups(model, categories, customers);
    TableWalk walk(issues);
    walk.selectTag("ASSIGNEDTO");
    FIELD4* rowid = walk.field("rowid");
    FIELD4* priority = walk.field("priority");
    FIELD4* statusField = walk.field("status");
    FIELD4* submitdt = walk.field("submitdt");
    FIELD4* custid = walk.field("custid");
    FIELD4* shortdesc = walk.field("shortdesc");
    FIELD4* psid = walk.field("psid");
    walk.tick(IssueWalk::kRecordsBetweenYields, yield);
    // Ends at once when the walk failed above.
    for (walk.seek(double(assignedTo)); walk.valid(); walk.next()) {
        // A status of 0 or below lists every status.
        if (status <= 0 || qint32(f4long(statusField)) == status) {
            // Trimmed once and used for both date columns.
            const std::string_view stored = trimmedFieldBytes(submitdt);
            // Priority, status, shown submit date, customer, product/service and the stored submit
            // date, one index per Shared column.
            model.addRowBytes(qint32(f4long(rowid)),
                              {lookups.category(qint32(f4long(priority))),
                               lookups.category(qint32(f4long(statusField))), lookups.shownDate(stored),
                               lookups.customer(qint32(f4long(custid))), lookups.category(qint32(f4long(psid))),
                               lookups.sortDate(stored)},
                              trimmedFieldBytes(shortdesc));
        }
    }
    result.walked = walk.rows();
    const bool stopped = walk.stopped();
    result.error = walk.status();
    // The customers' names of the rows listed, even after a stop or a fault.
    lookups.finish(stopped ? WalkYield() : yield);
    return result;
}

} // namespace MyIssuesCore
