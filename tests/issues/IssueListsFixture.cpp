/*
 * Supports the issue-list tests. An application-wide event filter, installed in the constructor
 * and removed in the destructor, counts every progress dialog that shows. A direct read of the
 * issues table through the xbase engine gives a list of stored issues to check the windows
 * against. The other helpers seed the database with bmtool, read ids and row texts from an
 * IssueListModel, select rows by key, and run a step from the event loop while a list fills.
 * makeIssue creates issues with chosen field values on top of the base fixture's addIssue and
 * readIssue.
 */
#include "IssueListsFixture.h"

#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "issues/core/IssueListModel.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QTreeView>

namespace {

// Counts the wait dialogs that show.
class WaitWatcher : public QObject {
public:
    // The watcher keeps a reference to the fixture's counter, so the fixture must remove and
    // delete it in its destructor before that counter goes away.
    explicit WaitWatcher(int& count) : m_count(count) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Show events of frmProgress widgets count, since qobject_cast gives null for any
        // other object; a dialog shown twice counts twice.
        if (event->type() == QEvent::Show && qobject_cast<frmProgress*>(watched))
            ++m_count;
        // Returning false passes the event on unchanged, so the filter only observes.
        return false;
    }

private:
    int& m_count;
};

// Fixed-width character fields come back padded with blanks, so trimming gives the value, and an
// all-blank field gives an empty string.
QString text(FIELD4* f) { return QString::fromLatin1(f4ptr(f), f4len_v(f)).trimmed(); }

} // namespace

IssueListsFixture::IssueListsFixture()
{
    // Installed on qApp so it sees dialogs shown anywhere, including during the constructors of
    // derived fixtures, which run after this one.
    m_waitWatcher = new WaitWatcher(m_waitShown);
    qApp->installEventFilter(m_waitWatcher);
}

IssueListsFixture::~IssueListsFixture()
{
    qApp->removeEventFilter(m_waitWatcher);
    delete m_waitWatcher;
}

QList<IssueListsFixture::StoredIssue> IssueListsFixture::storedIssues()
{
    QList<StoredIssue> issues;
    // The table is opened by path through a handle of its own, apart from the windows under test;
    // if it cannot be opened, the list comes back empty.
    DATA4* t = d4open(DB().CBEngine(), DB().IssuesTable().toLocal8Bit().constData());
    if (!t)
        return issues;
    // With no tag selected, d4top and d4skip walk records in physical order, so a damaged index
    // does not affect this reading.
    d4tagSelect(t, nullptr);
    // Ends on the first non-zero code from d4top or d4skip; for an empty table that is the first
    // call.
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
        // Rows marked deleted but still in the file are left out.
        if (d4deleted(t))
            continue;
        StoredIssue issue;
        issue.id = qint32(f4long(d4field(t, "rowid")));
        issue.assignedTo = qint32(f4long(d4field(t, "assignedto")));
        issue.status = qint32(f4long(d4field(t, "status")));
        issue.psid = qint32(f4long(d4field(t, "psid")));
        issue.custId = qint32(f4long(d4field(t, "custid")));
        issue.submitdt = text(d4field(t, "submitdt"));
        issue.shortdesc = text(d4field(t, "shortdesc"));
        issues.append(issue);
    }
    d4close(t);
    return issues;
}

QSet<qint32> IssueListsFixture::idsWhere(const std::function<bool(const StoredIssue&)>& test)
{
    QSet<qint32> ids;
    for (const StoredIssue& issue : storedIssues()) {
        if (test(issue))
            ids.insert(issue.id);
    }
    return ids;
}

void IssueListsFixture::seed(int customers, int issues, int closedPercent)
{
    QStringList args{QStringLiteral("seed"),        DB().DBPath(),
                     QStringLiteral("--customers"), QString::number(customers),
                     QStringLiteral("--issues"),    QString::number(issues)};
    if (closedPercent >= 0)
        args << QStringLiteral("--closed-percent") << QString::number(closedPercent);
    const bmtest::ToolRun run = bmtest::runBmtool(args);
    // An ASSERT in a void helper returns only from seed, not from the test, so callers go on even
    // after bmtool fails; the message carries all of the tool's output.
    ASSERT_EQ(run.exitCode, 0) << run.all().toStdString();
}

QList<qint32> IssueListsFixture::listedIds(const IssueListModel* model)
{
    QList<qint32> ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids.append(model->rowId(row));
    return ids;
}

QString IssueListsFixture::rowText(const IssueListModel* model, int row)
{
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts.append(model->index(row, column).data().toString());
    return texts.join(QLatin1Char('|'));
}

QString IssueListsFixture::selectedKey(QTreeView* lv) { return SysUI().LvGetSelectedItemKey(lv); }

void IssueListsFixture::selectIssue(QTreeView* lv, qint32 id)
{
    // Rows are keyed as N followed by the issue id, so issue 7 is looked for as N7.
    ASSERT_TRUE(SysUI().LvSelectItem(lv, QStringLiteral("N%1").arg(id)));
}

void IssueListsFixture::duringFill(const std::function<bool()>& step)
{
    // Parented to qApp rather than to the fixture. A zero interval makes it fire each time the
    // event loop gets to run, which during a fill happens only when the filling code yields to
    // events; duringFill must therefore be called before the call that starts the fill.
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        if (step()) {
            timer->stop();
            // deleteLater is used rather than delete because this runs inside the timer's own
            // timeout signal.
            timer->deleteLater();
        }
    });
    timer->start();
}

qint32 IssueListsFixture::makeIssue(const QString& shortDesc, qint32 assignedTo, qint32 status, const QString& submitdt,
                                    const QString& desc, const QString& resolution, qint32 psid)
{
    const qint32 id = addIssue(m_cust, shortDesc);
    RecColl coll = readIssue(id);
    coll.set(QStringLiteral("assignedto"), assignedTo);
    coll.set(QStringLiteral("status"), status);
    coll.set(QStringLiteral("priority"), 452);
    // A psid of zero or below, including the default -1, files the issue under the fixture's
    // m_hardware.
    coll.set(QStringLiteral("psid"), psid > 0 ? psid : m_hardware);
    coll.set(QStringLiteral("submitdt"), submitdt);
    coll.set(QStringLiteral("desc"), desc);
    coll.set(QStringLiteral("resolution"), resolution);
    // After this save, an empty date is written straight into the table as eight blanks, and an
    // eight-character date without a slash is written as given, replacing what the save stored.
    EXPECT_TRUE(DB().SaveRecord(coll, false));
    // An empty date or one in stored form goes in as it is.
    if (submitdt.isEmpty() || (submitdt.size() == 8 && !submitdt.contains(QLatin1Char('/'))))
        pokeField(DB().IssuesTable(), id, "submitdt", submitdt.isEmpty() ? QStringLiteral("        ") : submitdt);
    return id;
}
