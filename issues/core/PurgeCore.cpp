#include "issues/core/PurgeCore.h"

#include "data/FieldText.h"
#include "data/TableWalk.h"
#include "data/clsDB.h"
#include "xbase/IndexC4.h"

#include <QByteArray>

#include <cmath>
#include <string_view>

namespace PurgeCore {

using Source = IssueListModel::Source;

QStringList headings()
{
    return {QStringLiteral("Issue No."), QStringLiteral("Submit Date"), QStringLiteral("Status"),
            QStringLiteral("Short Description")};
}

QList<Source> columns() { return {Source::RowId, Source::Shared, Source::Fixed, Source::Own}; }

Result LoadIssues(DATA4* issues, qint32 status, const QString& statusText, const QString& cutoff, IssueListModel& model,
                  const WalkYield& yield)
{
    Result result;
    TableWalk walk(issues);
    walk.selectTag("status");
    FIELD4* rowid = walk.field("rowid");
    FIELD4* submitdt = walk.field("submitdt");
    FIELD4* shortdesc = walk.field("shortdesc");
    if (!walk.ok()) {
        result.error = walk.status();
        return result;
    }
    IssueWalk::Lookups lookups(model, nullptr, nullptr);
    model.setFixedText(kStatusColumn, statusText);
    // The preview lists its rows in text order of the issue number, so
    // none is shown before the sort that follows the walk.
    model.holdRowsForSort();
    // Dates are digits: compared byte by byte as their texts compare.
    const QByteArray cutoffBytes = cutoff.toLatin1();
    const std::string_view last(cutoffBytes.constData(), size_t(cutoffBytes.size()));
    walk.tick(IssueWalk::kRecordsBetweenYields, yield);
    for (walk.seek(double(status)); walk.valid(); walk.next()) {
        const std::string_view stored = trimmedFieldBytes(submitdt);
        if (stored.compare(last) <= 0)
            model.addRowBytes(qint32(f4long(rowid)), {lookups.shownDate(stored)}, trimmedFieldBytes(shortdesc));
    }
    result.walked = walk.rows();
    if (walk.stopped())
        return result;
    result.error = walk.status();
    if (result.error.isError())
        return result;
    // The order is worked out here and the event loop served before the
    // sort shows every row at once, which the view then lays out once:
    // no one of these keeps it waiting long.
    model.prepareSort(kIssueNoColumn, Qt::AscendingOrder);
    yield();
    return result;
}

Deletion DeleteIssues(const QList<qint32>& ids, Progress& progress)
{
    Deletion deletion;
    clsDB& db = DB();
    const HeldTable issues(db.IssuesTable());
    if (!issues)
        return deletion;
    const HeldTable actions(db.IssuesActionsTable());
    if (!actions)
        return deletion;
    deletion.ran = true;
    const qsizetype count = ids.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 id = ids.at(i);
        if (db.deleteIssueWithActions(id, issues.get(), actions.get())) {
            ++deletion.deleted;
            db.DeleteAttachments(id, QStringLiteral("_i"));
        } else {
            deletion.left.append(id);
        }
        (void)progress.report(int(std::lround(double(i + 1) / double(count) * 100.0)));
    }
    return deletion;
}

} // namespace PurgeCore
