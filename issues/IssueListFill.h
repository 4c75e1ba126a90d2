#pragma once

#include "common/RunError.h"
#include "common/ui/LongWorkGuard.h"
#include "common/ui/YieldPacer.h"
#include "data/HeldTable.h"

#include <QString>

#include <functional>

class IssueListModel;
class QCloseEvent;
class QTreeView;
class QWidget;
class frmProgress;

// Opens the issue of the selected row (keyed "N"+rowid) in view mode.
void openSelectedIssue(QTreeView* lv);
// What the list's columns share of a window `windowWidth` wide: the width
// less the view's frame and a vertical scroll bar.
int listColumnsWidth(const QTreeView* lv, int windowWidth);

class IssueListFill;

// The tables an issue list's fill reads: all three open, or none. Each is
// closed with the object, unless a database closed during the fill took it
// along.
struct IssueListTables {
    HeldTable issues;
    HeldTable customers;
    HeldTable categories;
    // False, with nothing left open, when one of them can't be opened.
    bool open();
    void close();
};

// One fill of an issue list window at a time. While a walk yields to the
// event loop, the window may be asked to reload or to close: a reload is
// refused (the window can note it and run it afterwards) and a close is put
// off until the walk has let go of its tables, so that no window is ever
// deleted under its own fill. The database may also be closed meanwhile:
// the engine then took the tables with it, and the fill stops.
class IssueListFill {
public:
    IssueListFill(QTreeView* lv, IssueListModel* model);

    bool running() const { return m_work.running(); }
    // A window's close event during a fill: put off and ignored; the walk
    // stops at its next yield and end() tells the window to close. True when
    // it was put off.
    bool putOffClose(QCloseEvent* event) { return m_work.putOffClose(event); }
    bool closeAfterFill() const { return m_work.closeAsked(); }

    // Runs `walk` with painting held back and the rows shown in batches,
    // those the walk left unseen after it.
    // Unless `quiet`, the wait dialog shows `message` with a Cancel button.
    // An engine fault in the walk is shown under `errorLabel`. True when the
    // walk ran to its end or was stopped, false after a fault.
    using Walk = std::function<RunError(const WalkYield&)>;
    bool run(const QString& message, bool quiet, const QString& errorLabel, const Walk& walk);
    // False once the database that the fill read was closed.
    bool tablesStillOpen() const;
    // Starts a fill of the list over `tables`: false, with nothing begun,
    // while a fill runs or when a table cannot be opened. Otherwise the
    // tables are open, the fill has begun, `keptKey` holds the key of the
    // selected row and the list is empty.
    bool start(IssueListTables& tables, QString& keptKey);
    // Marks the start of a fill (the tables open) and its end; end() is
    // true when the window is to close now.
    void begin();
    bool end() { return m_work.end(); }

private:
    bool yieldToUser(frmProgress* wait);
    // Shows the rows not shown yet, IssueListModel::kBatchRows at a time,
    // serving the event loop after each batch.
    void showUnseenRows();

    QTreeView* m_lv = nullptr;
    IssueListModel* m_model = nullptr;
    YieldPacer m_pacer;
    LongWorkGuard m_work;
    const void* m_engine = nullptr;
};
