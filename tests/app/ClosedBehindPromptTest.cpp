/*
 * Checks that a window's command stops quietly when the window is closed and deleted while
 * something the command started is still running: a prompt it opened, a read that failed or events
 * it serves. Each Row says how to open the window, what to script beforehand and which command to
 * run. Most scripts use closing(), whose next prompt calls closeNow. runRows runs each row, then
 * checks that the window is gone, that the prompts shown match the row's kinds and that the
 * database folder's bytes equal what closeNow recorded. takeAway hides a table file so a read
 * fails, and bringBack restores it. OpeningRow and runOpenings cover windows closed while still
 * opening.
 */
#include "ProgramWindowsFixture.h"

#include "common/ui/frmCalendar.h"
#include "common/ui/frmMessage.h"
#include "common/ui/frmRichEdit.h"
#include "forms/RecordFrame.h"
#include "issues/frmIssueAction.h"

#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QMap>

#include <string>

namespace {

using ShownKind = ShownPrompt::Kind;
// Short names for the prompt kinds, used in every row's expected list.
constexpr ShownKind kBox = ShownKind::MessageBox;
constexpr ShownKind kMessage = ShownKind::MessageWindow;
constexpr ShownKind kFile = ShownKind::FileDialog;
constexpr ShownKind kDialog = ShownKind::Dialog;

// The bytes of every file in the database folder (the attachments too), by
// path; not the tables' journals, which a read may touch too (a write shows
// in the table it wrote).
QMap<QString, QByteArray> databaseFiles()
{
    QMap<QString, QByteArray> files;
    // Hidden files are included, and subfolders are walked so that attachment folders are compared
    // too.
    QDirIterator it(DB().DBPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".jnl")))
            continue;
        QFile file(path);
        // A file that cannot be opened is recorded under a marker, so it still appears in the map
        // and a later comparison still sees it.
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(unreadable)"));
    }
    return files;
}

// The files whose bytes differ between the two, or that only one has.
QStringList changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    // The first loop catches files that changed or appeared. A file found only in after is
    // compared against the empty default value, so it counts as changed when it holds any bytes.
    // The second loop catches files that went away.
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed.append(it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            changed.append(it.key());
    }
    return changed;
}

// The kinds of prompts in order, as words for a failure's message.
std::string kindsOf(const QList<ShownKind>& kinds)
{
    // Each kind becomes a word with a trailing space: {kBox, kMessage} gives "box message-window
    // ". Rows compare these strings rather than the lists, so a failure prints readable kinds.
    std::string words;
    for (const ShownKind kind : kinds) {
        switch (kind) {
        case kBox: words += "box "; break;
        case kMessage: words += "message-window "; break;
        case kFile: words += "file-dialog "; break;
        case kDialog: words += "dialog "; break;
        // Any other kind counts as "other", so an unexpected prompt still shows up in the words.
        default: words += "other "; break;
        }
    }
    return words;
}

// Reduces the prompts actually shown to their kinds, so they can be compared with a row's expected
// list.
std::string kindsOf(const QList<ShownPrompt>& shown)
{
    QList<ShownKind> kinds;
    for (const ShownPrompt& p : shown)
        kinds.append(p.kind);
    return kindsOf(kinds);
}

// A window that is not a RecordForm counts as not in edit mode, so lists, wizards and dialogs get
// no discard answer scripted for them.
bool inEditMode(QWidget* window)
{
    const auto* form = dynamic_cast<RecordForm*>(window);
    return form && form->EM->InEditMode();
}

// One scenario for runRows. Rows are brace-initialised in field order, so the last three fields
// are given only by rows that need them.
struct Row {
    const char* name;
    // The window, ready for the command.
    std::function<QWidget*()> open;
    // Makes the prompt the command opens (or the events it serves) close
    // the window, and scripts the answers.
    std::function<void(QWidget*)> during;
    // Runs the command under test. It may serve events itself (a click followed by processEvents),
    // which is where the close can happen.
    std::function<void(QWidget*)> command;
    // Every prompt shown, the close's own discard question included.
    QList<ShownKind> shown;
    // What the user confirmed before the window went, and stays so.
    std::function<void()> kept = {};
    // A file the command would have written.
    QString notWritten = {};
    // The command puts right, after the window went, what it did to the
    // row before (an under-edit mark it set): `kept` checks it instead of
    // the files being left as they were.
    bool undoesItsMark = false;
};

// The rows rely on the window being of the named type, since the pointer is used without a check.
template <class W>
W* as(QWidget* w)
{
    return dynamic_cast<W*>(w);
}

// A screen reader's press reaches a window behind a modal prompt, so a
// window may be closed and deleted while a prompt it opened is up, or while
// a command of it serves events. Each row opens a window, runs one of its
// commands and has the window closed from inside the prompt (or the served
// events) that the command opens; the command then stops quietly: the
// window is gone, nothing crashed, no further prompt or window shows, and
// nothing is written after the window went. What the user had confirmed
// before it went stays done.
class ClosedBehindPromptTest : public ProgramWindowsTest {
protected:
    // Closes the window as its Cancel would (the discard question of a
    // record in edit mode is answered from the script), has it deleted at
    // once, and notes the database's files as they are then. A bare window
    // that no registry knows is deleted.
    void closeNow(QWidget* window)
    {
        // Hidden tables come back first, so anything the close reads finds its tables. The
        // snapshot below then holds the restored files; taken while a table was away, it would
        // later report that file as changed.
        bringBack();
        // Windows the main window's registry knows close through closeForm, as Cancel would. A
        // bare window, such as a dialog shown alone or a plain QWidget, is deleted directly.
        if (m_main.openForms().contains(window))
            (void)m_main.closeForm(window);
        else
            delete window;
        // Runs pending deleteLater deletions now, so the window is truly gone before control
        // returns to the command that opened the prompt.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // From this point on, any byte change in the database folder counts as a write after the
        // close.
        m_afterClose = databaseFiles();
        m_closed = true;
    }

    // Takes a table's file away, so that the next read of the table fails
    // and says so in a box. The file comes back when the window is closed
    // (from inside that box) or the row ends.
    void takeAway(const QString& table)
    {
        // An ASSERT in a void helper returns only from the helper, so a failed rename fails the
        // row while the row goes on with the table in place.
        ASSERT_TRUE(QFile::rename(table, table + QStringLiteral(".away"))) << table.toStdString();
        // Recorded so that bringBack renames exactly these tables back.
        m_away.append(table);
    }
    void bringBack()
    {
        // A failed rename is reported, but the remaining tables are still tried.
        for (const QString& table : std::as_const(m_away))
            EXPECT_TRUE(QFile::rename(table + QStringLiteral(".away"), table)) << table.toStdString();
        // Clearing the list makes a second call do nothing; closeNow and then runRows both call
        // bringBack.
        m_away.clear();
    }

    // The next prompt closes the window while it is open, then takes its
    // own answer from the entries that follow.
    ScriptedPrompts& closing(QWidget* window)
    {
        // The callback runs while the next prompt is up, which is the moment the window must go.
        m_prompts.meanwhile([this, window] { closeNow(window); });
        // A record in edit mode asks its discard question during the close, that is, inside the
        // current prompt. Its Yes must therefore be scripted before the caller's answer to the
        // prompt itself. For the customer Delete row the script is discard Yes, then confirmation
        // Yes, and the kinds shown are box, box.
        if (inEditMode(window))
            m_prompts.button(MsgAnswer::Yes);
        return m_prompts;
    }

    // The window closes at the first turn of the event loop, which the
    // command serves itself.
    void closingWhenEventsAreServed(QWidget* window)
    {
        // Scripted ahead, since the close comes before any prompt the command might show.
        if (inEditMode(window))
            m_prompts.button(MsgAnswer::Yes);
        // The call is queued on the application object, so it runs at the first event-loop turn
        // the command serves. The QPointer skips a window that was already deleted by then.
        QMetaObject::invokeMethod(
            qApp,
            [this, watched = QPointer<QWidget>(window)] {
                if (watched)
                    closeNow(watched);
            },
            Qt::QueuedConnection);
    }

    // An issue old enough for the purge wizard to list: submitted in 2020,
    // of the status its tests choose (405).
    qint32 addOldIssue()
    {
        // The submit date falls before the cutoff of 2020-12-31 that the purge rows type, so the
        // wizard lists this issue.
        return reporttest::save(DB().IssuesTable(), QStringLiteral("_issue"),
                                {{QStringLiteral("custid"), QString::number(m_cust)},
                                 {QStringLiteral("psid"), QString::number(m_hosting)},
                                 {QStringLiteral("shortdesc"), QStringLiteral("Old")},
                                 {QStringLiteral("assignedto"), QString::number(ShippedData::admin().rowid)},
                                 {QStringLiteral("status"), QStringLiteral("405")},
                                 {QStringLiteral("priority"), QStringLiteral("451")},
                                 {QStringLiteral("submitdt"), QStringLiteral("2020-01-01")}});
    }

    // A user's double-click on the cell of `index` (the press that selects
    // it, then the double-click), at its centre, as the view's viewport
    // gets it; then the turn of the event loop that runs its command.
    static void doubleClick(QAbstractItemView* view, const QModelIndex& index)
    {
        // An index that is not valid, such as a cellShowing that found nothing, fails here before
        // any click is made.
        ASSERT_TRUE(index.isValid());
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        // The single press comes first so the cell is current and selected, as a real user's first
        // press would make it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        // The double-click's command runs once the list is done with the click, so one turn of the
        // loop is needed to reach it.
        QCoreApplication::processEvents();
    }
    // The row form double-clicks the first column of that row.
    static void doubleClick(QAbstractItemView* view, int row) { doubleClick(view, view->model()->index(row, 0)); }
    // A user's click on a label's link (the label holds nothing else), then
    // the turn of the event loop that runs its command.
    static void clickLink(QLabel* label)
    {
        // The label's accessible name is taken as its link text. Clicking halfway across that
        // text's measured width lands on the link, whatever the label's own width.
        const int width = label->fontMetrics().horizontalAdvance(label->accessibleName());
        // The margin and indent move where the text starts inside the contents rectangle.
        const QPoint at(label->contentsRect().left() + label->margin() + label->indent() + width / 2,
                        label->contentsRect().center().y());
        QTest::mouseClick(label, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // A user's click on a heading of the view's header.
    static void clickHeading(QHeaderView* header, int section)
    {
        // The section's left edge in viewport coordinates plus half its width gives the middle of
        // the heading.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->viewport()->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // In edit mode the opening is handed to editing(). Otherwise the window is the one opened()
    // finds among the forms that were not in the registry before the call.
    QWidget* openRecord(const std::function<void()>& open, bool edit)
    {
        if (edit)
            return dynamic_cast<QWidget*>(editing(open));
        const QList<QWidget*> forms = m_main.openForms();
        open();
        return opened(forms);
    }
    QWidget* customer(bool edit)
    {
        return openRecord([this] { m_main.ShowCustomer(m_cust, false); }, edit);
    }
    QWidget* ps(bool edit)
    {
        return openRecord([this] { m_main.ShowPS(m_ps, m_cust, false); }, edit);
    }
    QWidget* issue(bool edit)
    {
        return openRecord([this] { m_main.ShowIssue(m_issue, -1, false, -1); }, edit);
    }
    QWidget* issueTemplate(bool edit)
    {
        return openRecord([this] { m_main.ShowIssueTemplate(m_template, false); }, edit);
    }
    QWidget* reportDef(bool edit)
    {
        return openRecord([this] { m_main.ShowReportDef(m_report, QStringLiteral("C"), false); }, edit);
    }
    // Like openRecord without edit mode, for windows that are not record forms (report output,
    // lists, wizards).
    QWidget* window(const std::function<void()>& open)
    {
        const QList<QWidget*> forms = m_main.openForms();
        open();
        return opened(forms);
    }

    // The first cell of the model that shows the text.
    static QModelIndex cellShowing(const QAbstractItemModel* model, const QString& text)
    {
        // Scans row by row, left to right, and returns the first cell whose text contains the
        // given text. It returns an invalid index when nothing matches, which doubleClick then
        // rejects.
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex cell = model->index(r, c);
                if (cell.data().toString().contains(text))
                    return cell;
            }
        }
        return {};
    }

    // Another user deletes the row while the window is open (the row is
    // gone from its table); the next prompt, the window's "record gone"
    // message, closes the window.
    void goneOnRefresh(QWidget* window, const std::function<bool()>& deleteRow)
    {
        // The delete must succeed first; otherwise the window's next read would still find the row
        // and no message would come.
        ASSERT_TRUE(deleteRow());
        // The window closes while the message is up, and the message itself is then accepted.
        m_prompts.meanwhile([this, window] { closeNow(window); }).accept();
    }

    // The next prompt closes the window being opened: the one top-level
    // window with a tag that was not there before.
    ScriptedPrompts& closingTheOpening()
    {
        // The list of windows is taken when the script is written, before the opening command
        // runs.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        m_prompts.meanwhile([this, before] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // Untagged top-level widgets are passed over, and only the first new tagged one is
                // closed.
                if (!before.contains(w) && !objectTag(w).isEmpty()) {
                    closeNow(w);
                    return;
                }
            }
            // Fails the row when no new window was found.
            ADD_FAILURE() << "no window was being opened";
        });
        return m_prompts;
    }

    // Opening a window (its command) that is closed behind a prompt of its
    // first reads: nothing is opened, and the prompts are those expected.
    struct OpeningRow {
        // Names the case in the trace of a failure.
        const char* name;
        // Scripts the prompts and deletes the row before the opening.
        std::function<void()> during;
        // The command that opens the window.
        std::function<void()> open;
        // The kinds of prompts expected, in order.
        QList<ShownKind> shown;
    };
    void runOpenings(const std::vector<OpeningRow>& openings)
    {
        for (const OpeningRow& o : openings) {
            SCOPED_TRACE(o.name);
            // Each opening starts with no close recorded, a settled event loop and an empty prompt
            // record, so only its own prompts count.
            m_closed = false;
            settle();
            m_prompts.clear();
            // The registry and the MDI frames are counted before the opening; both must be
            // unchanged afterwards, so no window and no empty frame is left behind.
            const QList<QWidget*> before = m_main.openForms();
            const int frames = m_main.mdiArea()->subWindowList().size();
            o.during();
            o.open();
            // Restores any table a case hid, whether or not closeNow ran.
            bringBack();
            settle();
            EXPECT_TRUE(m_closed) << "the window was not closed while it opened";
            EXPECT_EQ(kindsOf(m_prompts.shown()), kindsOf(o.shown));
            EXPECT_EQ(m_prompts.unscripted(), 0);
            EXPECT_EQ(m_prompts.scriptLeft(), 0);
            EXPECT_EQ(m_main.openForms(), before);
            EXPECT_EQ(m_main.mdiArea()->subWindowList().size(), frames);
            // Closes whatever the case left open, so the next case starts from the same windows.
            m_main.closeChildren();
            settle();
        }
    }

    // One file attached to the row's folder.
    static void attach(qint32 rowId, const QString& prefix)
    {
        // The row's attachment folder may not exist yet, so it is made first.
        const QString folder = DB().GetAttachmentSubDir(rowId, prefix);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("note.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file's content is not checked anywhere; only its name is.
        file.write("kept");
    }
    static QStringList attached(qint32 rowId, const QString& prefix)
    {
        // File names only, used to prove that Remove or rename left the note in place.
        return QDir(DB().GetAttachmentSubDir(rowId, prefix)).entryList(QDir::Files);
    }

    // The email is left empty unless a row needs a customer it can mail.
    qint32 addCustomer(const QString& lastName, const QString& email = QString())
    {
        return reporttest::save(DB().CustomerTable(), QStringLiteral("_customer"),
                                {{QStringLiteral("lastname"), lastName}, {QStringLiteral("emailname"), email}});
    }
    // The action type "Call", made at its first use.
    qint32 callAction()
    {
        // Made once per test and cached, so every action and every choice in the action dialog
        // uses the same category.
        if (m_call < 1)
            m_call = reporttest::category(CatType::IssueAction, QStringLiteral("Call"));
        return m_call;
    }
    qint32 addAction()
    {
        // Each action belongs to the fixture's issue and uses the Call type.
        const qint32 actionType = callAction();
        return reporttest::save(DB().IssuesActionsTable(), QStringLiteral("_issueaction"),
                                {{QStringLiteral("issueid"), QString::number(m_issue)},
                                 {QStringLiteral("date"), QStringLiteral("2020-01-02")},
                                 {QStringLiteral("action"), QString::number(actionType)},
                                 {QStringLiteral("desc"), QStringLiteral("Called")}});
    }
    static QString fieldOf(const QString& path, qint32 rowId, const QString& type, const QString& field)
    {
        RecColl coll(path, rowId, type);
        // Returns "(gone)" when the row cannot be read, so a deleted row gives a value distinct
        // from an empty field. Trimming keeps trailing blanks out of comparisons.
        return DB().ReadRecord(coll, true) ? coll.text(field).trimmed() : QStringLiteral("(gone)");
    }
    static bool stored(const QString& path, qint32 rowId, const QString& type)
    {
        // True while the row can still be read, which is how the Delete rows prove that their
        // confirmed delete did not happen.
        RecColl coll(path, rowId, type);
        return DB().ReadRecord(coll, true);
    }
    // Rows of their own, which a row may delete as another user would.
    qint32 addPS(qint32 custId)
    {
        // A customer of the row's choosing lets a row delete that customer under the plan.
        return reporttest::save(DB().Customers2PSTable(), QStringLiteral("_ps"),
                                {{QStringLiteral("custid"), QString::number(custId)},
                                 {QStringLiteral("psid"), QString::number(m_hosting)},
                                 {QStringLiteral("shortdesc"), QStringLiteral("Gone plan")}});
    }
    qint32 addIssue(qint32 custId)
    {
        // Distinct descriptions ("Gone issue", "Gone plan") let cellShowing find these rows in
        // lists that also hold the fixture's own rows.
        return reporttest::save(DB().IssuesTable(), QStringLiteral("_issue"),
                                {{QStringLiteral("custid"), QString::number(custId)},
                                 {QStringLiteral("psid"), QString::number(m_hosting)},
                                 {QStringLiteral("shortdesc"), QStringLiteral("Gone issue")},
                                 {QStringLiteral("assignedto"), QString::number(ShippedData::admin().rowid)},
                                 {QStringLiteral("status"), QStringLiteral("401")},
                                 {QStringLiteral("priority"), QStringLiteral("451")}});
    }
    qint32 addTemplate()
    {
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. A
        // table that fails to open yields identifier 0.
        DATA4* templates = DB().OpenTable(DB().IssuesTemplatesTable());
        EXPECT_NE(templates, nullptr);
        if (!templates)
            return 0;
        // The row is added through the open table handle, which is closed once the row is added.
        const qint32 id = DB().AddNamedRow(QStringLiteral("bccitempl.dbf"), QStringLiteral("name"),
                                           QStringLiteral("Gone template"), templates);
        d4close(templates);
        return id;
    }
    qint32 addReport()
    {
        // A customer report whose title the refresh rows can remove as another user would.
        return reporttest::save(DB().ReportTable(), QStringLiteral("_rptdef"),
                                {{QStringLiteral("title"), QStringLiteral("Gone report")},
                                 {QStringLiteral("type"), QStringLiteral("C")},
                                 {QStringLiteral("def"), QStringLiteral("0\n6~5\n\n\n\n1\n0")}});
    }
    static int rowsOf(const QString& path)
    {
        // Counts the rows not marked deleted, walking from the top until a move fails. A table
        // that cannot be opened counts as 0.
        DATA4* t = DB().OpenTable(path);
        int rows = 0;
        if (t) {
            for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1))
                rows += d4deleted(t) ? 0 : 1;
            d4close(t);
        }
        return rows;
    }

    // The customer and issue lists, opened as their commands open them.
    QWidget* customerList()
    {
        // The list is opened directly and registered with addMdiChild, so window() finds it among
        // the open forms.
        return window([this] {
            auto* list = new frmCustomerList;
            list->Init(QString(), 0);
            m_main.addMdiChild(list);
        });
    }
    QWidget* issueList()
    {
        // The search fields are set before Init, so the list's first fill already searches.
        return window([this] {
            auto* list = new frmIssueList;
            list->SetSearchFields(true, false, false);
            list->Init(QStringLiteral("Zephyr"), 1, -1);
            m_main.addMdiChild(list);
        });
    }
    // The list editor of the states, shown on its own (no window of the
    // registry), so that a close deletes it; so are the template dialogs in
    // the rows.
    static QWidget* statesEditor(MainWindow& main)
    {
        // Parented to the main window's handle but in no registry, so closeNow deletes it
        // directly.
        auto* editor = new frmEditCategories(main.hWnd());
        editor->Init(QStringLiteral("Edit States/Provinces"), QStringLiteral("States/Provinces"),
                     QStringLiteral("bcccat.dbf"), DB().CategoryTable(), QStringLiteral("rowid"),
                     QStringLiteral("desc"), CatType::State, DB().CustomerTable(), QStringLiteral("state"), QString(),
                     QString(), 0);
        editor->show();
        return editor;
    }

    // Runs each row: opens its window, has the row's prompt (or the events
    // its command serves) close it, runs the command and checks that the
    // command stopped quietly.
    void runRows(const std::vector<Row>& rows)
    {
        // Rows replace the calendar hook; it is saved once and restored after every row.
        const std::function<QString(const QString&)> calendar = RecordFrame::calendar();
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            // Resets what a previous row may have set: the close flag and the login script's
            // under-edit answers.
            m_closed = false;
            m_logins.editAnyway = false;
            m_logins.underEditAsked.clear();
            QWidget* w = r.open();
            // A row whose window does not open is reported and skipped; nothing else is checked
            // for it.
            if (!w) {
                ADD_FAILURE() << "the window did not open";
                continue;
            }
            // Prompts shown while the window opened are cleared, so only the command's prompts are
            // compared.
            settle();
            m_prompts.clear();
            // Every other window must still be open, and in the same order, once the row is done.
            QList<QWidget*> others = m_main.openForms();
            others.removeAll(w);
            const QPointer<QWidget> watched(w);
            // The script goes in before the command, since the close happens inside it.
            r.during(w);
            r.command(w);
            // Restores hidden tables when closeNow never ran.
            bringBack();
            // Deletions are flushed so that watched is null exactly when the window is gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(m_closed) << "the window was not closed during the command";
            EXPECT_TRUE(watched.isNull());
            EXPECT_EQ(kindsOf(m_prompts.shown()), kindsOf(r.shown));
            EXPECT_EQ(m_prompts.unscripted(), 0);
            EXPECT_EQ(m_prompts.scriptLeft(), 0);
            // Skipped when nothing was closed. It is also skipped for rows whose command clears
            // its own mark after the close; their kept check covers the row instead.
            if (m_closed && !r.undoesItsMark) {
                const QStringList changed = changedFiles(m_afterClose, databaseFiles());
                EXPECT_TRUE(changed.isEmpty()) << "written after the close: " << changed.join(u' ').toStdString();
            }
            // What the user confirmed before the close is checked after the file comparison.
            if (r.kept)
                r.kept();
            // A Save As target must not exist, which proves the command wrote nothing once its
            // window went.
            if (!r.notWritten.isEmpty()) {
                EXPECT_FALSE(QFile::exists(r.notWritten));
            }
            settle();
            // No window was opened or closed besides the row's own.
            EXPECT_EQ(m_main.openForms(), others);
            RecordFrame::calendar() = calendar;
            // watched is null when the close deleted the window, and deleting null does nothing,
            // so this only removes a window the row left open.
            m_main.closeChildren();
            settle();
            delete watched.data();
        }
    }

    // The folder's bytes at the moment of the close, which runRows compares with the folder after
    // the command.
    QMap<QString, QByteArray> m_afterClose;
    // Tables currently renamed away, for bringBack.
    QStringList m_away;
    // Set by closeNow; each row expects it to be true.
    bool m_closed = false;
    // A row made by a row itself (a lone customer, report or issue) that its kept check reads
    // back.
    qint32 m_lone = 0;
    // The Call action category, 0 until callAction first makes it.
    qint32 m_call = 0;
    // The old issue of the purge confirmation row, checked to still be stored.
    qint32 m_old = 0;
};

TEST_F(ClosedBehindPromptTest, ACommandWhoseWindowIsClosedBehindItsPromptStopsQuietly)
{
    // Gives the fixture's product/service one attachment, so the Remove, rename and open rows have
    // a file to act on.
    attach(m_ps, QStringLiteral("_ps"));
    // The file that the Attach and Browse dialogs are answered with.
    const QString source = m_temp.file(QStringLiteral("source.txt"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new");
    }
    // Save As targets. Rows name them in notWritten to prove that nothing was written after the
    // close.
    const QString csv = m_temp.file(QStringLiteral("grid.csv"));
    const QString rtf = m_temp.file(QStringLiteral("text.rtf"));
    // Rows over the windows of the program, then the helpers below them.
    const std::vector<Row> rows = {
        // --- Customer -----------------------------------------------------
        {"customer, states list editor",
         [this] { return customer(true); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmCustomer>(w)->cmdCatStates->click(); },
         {kDialog, kBox}},
        {"customer, quick entry list editor",
         [this] { return customer(true); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmCustomer>(w)->cmdCust1Cat->click(); },
         {kDialog, kBox}},
        {"customer, Delete confirmation",
         [this] {
             // A customer of its own with no other rows, so that its Delete reaches the
             // confirmation; kept checks that it is still stored.
             m_lone = addCustomer(QStringLiteral("Lonesome"));
             return openRecord([this] { m_main.ShowCustomer(m_lone, false); }, true);
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmCustomer>(w)->cmdDelete->click(); },
         {kBox, kBox},
         [this] { EXPECT_TRUE(stored(DB().CustomerTable(), m_lone, QStringLiteral("_customer"))); }},
        {"customer, OK over a duplicate customer number",
         [this] {
             // The fixture's customer takes the number first, so the twin's OK meets a duplicate
             // and shows a box.
             pokeField(DB().CustomerTable(), m_cust, "custno", QStringLiteral("Z-1"));
             const qint32 twin = addCustomer(QStringLiteral("Twin"));
             QWidget* w = openRecord([this, twin] { m_main.ShowCustomer(twin, false); }, true);
             as<frmCustomer>(w)->txtCustNo->setText(QStringLiteral("Z-1"));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmCustomer>(w)->OKButton->click(); },
         {kBox, kBox}},
        {"customer, OK over another user's change",
         [this] {
             // The edit is typed before another user changes the city, so OK finds the row
             // changed. kept checks that the other user's value survived.
             QWidget* w = customer(true);
             as<frmCustomer>(w)->txtCity->setText(QStringLiteral("Springfield"));
             pokeField(DB().CustomerTable(), m_cust, "city", QStringLiteral("Shelbyville"));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmCustomer>(w)->OKButton->click(); },
         {kBox, kBox},
         [this] {
             EXPECT_EQ(fieldOf(DB().CustomerTable(), m_cust, QStringLiteral("_customer"), QStringLiteral("city")),
                       QStringLiteral("Shelbyville"));
         }},
        {"customer, Edit of a row under edit",
         [this] {
             // Marks the row as under edit by the administrator, so Edit asks the login script
             // rather than a prompt. That is why no prompt kinds are expected.
             pokeField(DB().CustomerTable(), m_cust, "underedit", ShippedData::admin().rowid);
             return customer(false);
         },
         [this](QWidget* w) {
             // The window is closed while the question is open, and the answer given is to edit
             // anyway.
             m_logins.editAnyway = true;
             m_logins.whileAsked = [this, w] { closeNow(w); };
         },
         [](QWidget* w) { as<frmCustomer>(w)->lblEdit->click(); },
         {},
         [this] {
             // Asked once; the row's mark is left as it was, then cleared so later rows can edit
             // the customer.
             EXPECT_EQ(m_logins.underEditAsked.size(), 1);
             EXPECT_EQ(markOf(DB().CustomerTable(), m_cust), ShippedData::admin().rowid);
             pokeField(DB().CustomerTable(), m_cust, "underedit", 0);
         }},
        {"customer, Cancel Edit's discard question",
         [this] { return customer(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmCustomer>(w)->lblEdit->click(); },
         {kBox, kBox}},
        {"customer, Cancel's discard question",
         [this] { return customer(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmCustomer>(w)->CancelButton->click(); },
         {kBox, kBox}},
        {"customer, New Issue's template choice",
         [this] {
             // Turns on template choice for New Issue; kept turns it off again.
             EXPECT_TRUE(DB().SetParamValue(QStringLiteral("ENABLE_ISSUE_TEMPLATES"), QStringLiteral("1")));
             return customer(false);
         },
         [this](QWidget* w) {
             // The window is closed while the choice dialog is up, and a template is then chosen.
             // No prompt may follow for the window that went.
             bmtest::whenModal<frmSelectIssueTemplate>([this, w](frmSelectIssueTemplate* d) {
                 closeNow(w);
                 SysUI().LvSelectFirstItem(d->lv);
                 d->cmdOK->click();
             });
         },
         [](QWidget* w) { as<frmCustomer>(w)->cmdNewIssue->click(); },
         {},
         [] { EXPECT_TRUE(DB().SetParamValue(QStringLiteral("ENABLE_ISSUE_TEMPLATES"), QStringLiteral("0"))); }},
        {"customer, New Issue's template chosen by a double-click",
         [this] {
             EXPECT_TRUE(DB().SetParamValue(QStringLiteral("ENABLE_ISSUE_TEMPLATES"), QStringLiteral("1")));
             return customer(false);
         },
         [this](QWidget* w) {
             bmtest::whenModal<frmSelectIssueTemplate>([this, w](frmSelectIssueTemplate* d) {
                 closeNow(w);
                 // Chooses by double-click on the list's second row instead of OK.
                 doubleClick(d->lv, 1);
             });
         },
         [](QWidget* w) { as<frmCustomer>(w)->cmdNewIssue->click(); },
         {},
         [] { EXPECT_TRUE(DB().SetParamValue(QStringLiteral("ENABLE_ISSUE_TEMPLATES"), QStringLiteral("0"))); }},
        // A double-click's command runs once the list is done with the
        // click. A read that fails says so in a box, and the opening then
        // that the row cannot be reached.
        {"customer, double-click on a product/service whose read fails",
         [this] {
             QWidget* w = customer(false);
             as<frmCustomer>(w)->TabCtl->setCurrentIndex(2);
             return w;
         },
         [this](QWidget* w) {
             // Hidden only after the window opened, so only the double-click's read fails.
             takeAway(DB().Customers2PSTable());
             // Two answers: one for the failed read's box, during which the window closes, and one
             // for the message that follows it.
             closing(w).accept().accept();
         },
         [](QWidget* w) { doubleClick(as<frmCustomer>(w)->lvPS, 0); },
         {kBox, kMessage}},
        {"customer, double-click on an issue whose read fails",
         [this] {
             QWidget* w = customer(false);
             as<frmCustomer>(w)->TabCtl->setCurrentIndex(3);
             return w;
         },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) { doubleClick(as<frmCustomer>(w)->lvIssues, 0); },
         {kBox, kMessage}},

        // --- Product/service ------------------------------------------------
        {"product/service, list editor",
         [this] { return ps(true); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmPS>(w)->cmdCatPS->click(); },
         {kDialog, kBox}},
        {"product/service, quick entry list editor",
         [this] { return ps(true); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmPS>(w)->cmdCust1Cat->click(); },
         {kDialog, kBox}},
        {"product/service, calendar",
         [this] { return ps(true); },
         [this](QWidget* w) {
             // The only prompt is the discard question asked during the close.
             m_prompts.button(MsgAnswer::Yes);
             // The calendar hook closes the window and then returns a date, as if the user had
             // picked one.
             RecordFrame::calendar() = [this, w](const QString&) {
                 closeNow(w);
                 return QStringLiteral("2020-01-02");
             };
         },
         [](QWidget* w) { as<frmPS>(w)->cmdCalendar0->click(); },
         {kBox}},
        {"product/service, Delete confirmation",
         [this] { return ps(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmPS>(w)->cmdDelete->click(); },
         {kBox, kBox},
         [this] {
             // The confirmed delete never ran: the row and its attachment are both still there.
             EXPECT_TRUE(stored(DB().Customers2PSTable(), m_ps, QStringLiteral("_ps")));
             EXPECT_EQ(attached(m_ps, QStringLiteral("_ps")), QStringList{QStringLiteral("note.txt")});
         }},
        {"product/service, OK over another user's change",
         [this] {
             QWidget* w = ps(true);
             as<frmPS>(w)->txtShortDesc->setText(QStringLiteral("Mine"));
             pokeField(DB().Customers2PSTable(), m_ps, "shortdesc", QStringLiteral("Theirs"));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmPS>(w)->OKButton->click(); },
         {kBox, kBox},
         [this] {
             EXPECT_EQ(fieldOf(DB().Customers2PSTable(), m_ps, QStringLiteral("_ps"), QStringLiteral("shortdesc")),
                       QStringLiteral("Theirs"));
         }},
        {"product/service, OK while the customer's list fills",
         [this] {
             // With the customer's window open, the product/service's OK also fills the customer's
             // list, and that fill serves the events in which the window is closed.
             m_main.ShowCustomer(m_cust, false);
             QWidget* w = ps(true);
             as<frmPS>(w)->txtShortDesc->setText(QStringLiteral("Saved before the close"));
             return w;
         },
         [this](QWidget* w) { closingWhenEventsAreServed(w); },
         [](QWidget* w) { as<frmPS>(w)->OKButton->click(); },
         {kBox},
         [this] {
             // The save finished before the close, so the new description is stored.
             EXPECT_EQ(fieldOf(DB().Customers2PSTable(), m_ps, QStringLiteral("_ps"), QStringLiteral("shortdesc")),
                       QStringLiteral("Saved before the close"));
         }},
        {"product/service, Refresh while the attachments fill",
         [this] { return ps(false); },
         [this](QWidget* w) { closingWhenEventsAreServed(w); },
         [](QWidget* w) { as<frmPS>(w)->cmdRefresh->click(); },
         {}},
        {"product/service, Edit while the attachments fill",
         [this] { return ps(false); },
         [this](QWidget* w) { closingWhenEventsAreServed(w); },
         [](QWidget* w) { as<frmPS>(w)->lblEdit->click(); },
         {},
         [this] { EXPECT_EQ(markOf(DB().Customers2PSTable(), m_ps), 0); },
         QString(),
         true},
        {"product/service, Attach's file dialog",
         [this] { return ps(true); },
         [this, source](QWidget* w) { closing(w).text(source); },
         [](QWidget* w) { as<frmPS>(w)->ACtl->cmdAttach->click(); },
         {kFile, kBox}},
        {"product/service, Remove attachment's question",
         [this] { return ps(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmPS>(w)->ACtl->cmdRemove->click(); },
         {kBox, kBox}},
        {"product/service, rename attachment's question",
         [this] { return ps(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) {
             // Setting the item's text starts the rename, whose question comes on the next event
             // turn.
             as<frmPS>(w)->ACtl->lv->topLevelItem(0)->setText(0, QStringLiteral("renamed.txt"));
             QCoreApplication::processEvents();
         },
         {kBox, kBox},
         [this] { EXPECT_EQ(attached(m_ps, QStringLiteral("_ps")), QStringList{QStringLiteral("note.txt")}); }},
        {"product/service, rename typed into the attachments' list",
         [this] {
             QWidget* w = ps(true);
             as<frmPS>(w)->TabCtl->setCurrentIndex(2);
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) {
             QTreeWidget* list = as<frmPS>(w)->ACtl->lv;
             list->setFocus();
             list->setCurrentItem(list->topLevelItem(0));
             QTest::keyClick(list, Qt::Key_F2);
             auto* editor = list->viewport()->findChild<QLineEdit*>();
             ASSERT_NE(editor, nullptr);
             QTest::keyClicks(editor, QStringLiteral("renamed.txt"));
             // The editor commits at the next turn of the event loop, and
             // the question comes at the turn after it.
             QTest::keyClick(editor, Qt::Key_Return);
             // Two turns of the loop: one for the commit and one for the question.
             QCoreApplication::processEvents();
             QCoreApplication::processEvents();
         },
         {kBox, kBox},
         [this] { EXPECT_EQ(attached(m_ps, QStringLiteral("_ps")), QStringList{QStringLiteral("note.txt")}); }},
        {"product/service, double-click on a missing attachment",
         [this] {
             QWidget* w = ps(false);
             as<frmPS>(w)->TabCtl->setCurrentIndex(2);
             // The attachment is moved out of its folder, so the double-click finds it missing;
             // kept moves it back.
             EXPECT_TRUE(
                 QFile::rename(DB().GetAttachmentSubDir(m_ps, QStringLiteral("_ps")) + QStringLiteral("/note.txt"),
                               m_temp.file(QStringLiteral("note.txt"))));
             return w;
         },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { doubleClick(as<frmPS>(w)->ACtl->lv, 0); },
         {kBox},
         [this] {
             EXPECT_TRUE(
                 QFile::rename(m_temp.file(QStringLiteral("note.txt")),
                               DB().GetAttachmentSubDir(m_ps, QStringLiteral("_ps")) + QStringLiteral("/note.txt")));
         }},

        // --- Issue ----------------------------------------------------------
        {"issue, status list editor",
         [this] { return issue(true); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmIssue>(w)->cmdCatStatus->click(); },
         {kDialog, kBox}},
        {"issue, quick entry list editor",
         [this] { return issue(true); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmIssue>(w)->cmdCust1Cat->click(); },
         {kDialog, kBox}},
        {"issue, calendar",
         [this] { return issue(true); },
         [this](QWidget* w) {
             m_prompts.button(MsgAnswer::Yes);
             RecordFrame::calendar() = [this, w](const QString&) {
                 closeNow(w);
                 return QStringLiteral("2020-01-02");
             };
         },
         [](QWidget* w) { as<frmIssue>(w)->cmdCalendar1->click(); },
         {kBox}},
        {"issue, Delete confirmation",
         [this] { return issue(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmIssue>(w)->cmdDelete->click(); },
         {kBox, kBox},
         [this] { EXPECT_TRUE(stored(DB().IssuesTable(), m_issue, QStringLiteral("_issue"))); }},
        {"issue, OK over another user's change",
         [this] {
             QWidget* w = issue(true);
             as<frmIssue>(w)->txtShortDesc->setText(QStringLiteral("Mine"));
             pokeField(DB().IssuesTable(), m_issue, "shortdesc", QStringLiteral("Theirs"));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmIssue>(w)->OKButton->click(); },
         {kBox, kBox}},
        {"issue, OK while the customer's list fills",
         [this] {
             m_main.ShowCustomer(m_cust, false);
             QWidget* w = issue(true);
             as<frmIssue>(w)->txtShortDesc->setText(QStringLiteral("Saved before the close"));
             return w;
         },
         [this](QWidget* w) { closingWhenEventsAreServed(w); },
         [](QWidget* w) { as<frmIssue>(w)->OKButton->click(); },
         {kBox},
         [this] {
             EXPECT_EQ(fieldOf(DB().IssuesTable(), m_issue, QStringLiteral("_issue"), QStringLiteral("shortdesc")),
                       QStringLiteral("Saved before the close"));
         }},
        {"issue, Refresh while the actions fill",
         [this] {
             addAction();
             return issue(false);
         },
         [this](QWidget* w) { closingWhenEventsAreServed(w); },
         [](QWidget* w) { as<frmIssue>(w)->cmdRefresh->click(); },
         {}},
        {"issue, Add action's dialog",
         [this] {
             callAction();
             return issue(true);
         },
         [this](QWidget* w) {
             // The dialog's OK must add exactly one action before the window closes, which proves
             // the save came first.
             const int before = rowsOf(DB().IssuesActionsTable());
             m_prompts
                 .meanwhile([this, w, before] {
                     auto* dialog = m_main.findChild<frmIssueAction*>();
                     ASSERT_NE(dialog, nullptr);
                     dialog->txtDate->setText(QStringLiteral("2020-01-03"));
                     SysUI().cboSelectAtID(dialog->cboAction, callAction());
                     dialog->OKButton->click();
                     EXPECT_EQ(rowsOf(DB().IssuesActionsTable()), before + 1);
                     // Closed after the action is saved; the Yes answers the discard question and
                     // the accept answers the box.
                     closeNow(w);
                 })
                 .button(MsgAnswer::Yes)
                 .accept();
         },
         [](QWidget* w) { as<frmIssue>(w)->IACtl->cmdAdd->click(); },
         {kDialog, kBox}},
        {"issue, double-click on an action",
         [this] {
             addAction();
             QWidget* w = issue(false);
             as<frmIssue>(w)->TabCtl->setCurrentIndex(1);
             return w;
         },
         [this](QWidget* w) { closing(w).cancel(); },
         [](QWidget* w) { doubleClick(as<frmIssue>(w)->IACtl->lv, 0); },
         {kDialog}},
        {"issue, Delete action's dialog",
         [this] {
             addAction();
             return issue(true);
         },
         [this](QWidget* w) {
             // The dialog's OK, then the close; two Yes answers and an accept follow, for the
             // three prompts expected after the dialog.
             m_prompts
                 .meanwhile([this, w] {
                     auto* dialog = m_main.findChild<frmIssueAction*>();
                     ASSERT_NE(dialog, nullptr);
                     dialog->OKButton->click();
                     closeNow(w);
                 })
                 .button(MsgAnswer::Yes)
                 .button(MsgAnswer::Yes)
                 .accept();
         },
         [](QWidget* w) { as<frmIssue>(w)->IACtl->cmdDel->click(); },
         {kDialog, kBox, kBox}},
        {"issue, a double-clicked action's dialog",
         [this] {
             addAction();
             QWidget* w = issue(false);
             as<frmIssue>(w)->TabCtl->setCurrentIndex(1);
             return w;
         },
         [this](QWidget* w) { closing(w).cancel(); },
         [](QWidget* w) {
             QTreeWidget* list = as<frmIssue>(w)->IACtl->lv;
             // Finds the action by its text rather than by a fixed row.
             doubleClick(list, cellShowing(list->model(), QStringLiteral("Called")));
         },
         {kDialog}},

        // --- Issue template -------------------------------------------------
        {"issue template, priority list editor",
         [this] { return issueTemplate(true); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmIssueTemplate>(w)->cmdCatPriority->click(); },
         {kDialog, kBox}},
        {"issue template, Delete confirmation",
         [this] { return issueTemplate(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmIssueTemplate>(w)->cmdDelete->click(); },
         {kBox, kBox},
         [this] { EXPECT_TRUE(stored(DB().IssuesTemplatesTable(), m_template, QStringLiteral("_issuetemplate"))); }},
        {"issue template, OK over another user's change",
         [this] {
             QWidget* w = issueTemplate(true);
             as<frmIssueTemplate>(w)->txtShortDesc->setText(QStringLiteral("Mine"));
             pokeField(DB().IssuesTemplatesTable(), m_template, "shortdesc", QStringLiteral("Theirs"));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmIssueTemplate>(w)->OKButton->click(); },
         {kBox, kBox}},

        // --- Report definition ----------------------------------------------
        {"report definition, display columns picker",
         [this] { return reportDef(true); },
         [this](QWidget* w) { closing(w).cancel(); },
         [](QWidget* w) { as<frmReportDef>(w)->cmdDisplayCols->click(); },
         {kDialog, kBox}},
        {"report definition, display columns chosen by a double-click",
         [this] { return reportDef(true); },
         [this](QWidget* w) {
             // The window is closed first; the picker is then shown and its first column
             // double-clicked, which must still count as OK.
             m_prompts
                 .meanwhile([this, w] {
                     closeNow(w);
                     auto* picker = m_main.findChild<frmRptDisplayColumns*>();
                     ASSERT_NE(picker, nullptr);
                     picker->show();
                     doubleClick(picker->lstRptCols, 0);
                     EXPECT_TRUE(picker->OKPressed);
                 })
                 .button(MsgAnswer::Yes)
                 .accept();
         },
         [](QWidget* w) { as<frmReportDef>(w)->cmdDisplayCols->click(); },
         {kDialog, kBox}},
        {"report definition, filter picker",
         [this] { return reportDef(true); },
         [this](QWidget* w) { closing(w).cancel(); },
         [](QWidget* w) { as<frmReportDef>(w)->cmdAddFilter->click(); },
         {kDialog, kBox}},
        {"report definition, delete column without a selection",
         [this] {
             QWidget* w = reportDef(true);
             // No column selected, so the delete shows a box instead of deleting.
             as<frmReportDef>(w)->lstColumns->setCurrentRow(-1);
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Ok); },
         [](QWidget* w) { as<frmReportDef>(w)->cmdDelDispCol->click(); },
         {kBox, kBox}},
        {"report definition, delete filter without a selection",
         [this] { return reportDef(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Ok); },
         [](QWidget* w) { as<frmReportDef>(w)->cmdDelFilter->click(); },
         {kBox, kBox}},
        {"report definition, Delete confirmation",
         [this] { return reportDef(true); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmReportDef>(w)->cmdDelete->click(); },
         {kBox, kBox},
         [this] { EXPECT_TRUE(stored(DB().ReportTable(), m_report, QStringLiteral("_rptdef"))); }},
        {"report definition, OK over another user's change",
         [this] {
             QWidget* w = reportDef(true);
             as<frmReportDef>(w)->txtRptTitle->setText(QStringLiteral("Mine"));
             pokeField(DB().ReportTable(), m_report, "title", QStringLiteral("Theirs"));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmReportDef>(w)->cmdOK->click(); },
         {kBox, kBox}},

        // --- Report output, product/service report, report list ------------
        {"report output, Save As",
         [this] { return window([this] { m_main.ShowReport(m_report); }); },
         [this, csv](QWidget* w) { closing(w).text(csv); },
         [](QWidget* w) { as<frmReportDisplay>(w)->cmdSaveAs->click(); },
         {kFile},
         {},
         csv},
        {"report output, Find's offer to search from the top",
         [this] {
             addCustomer(QStringLiteral("Second"));
             QWidget* w = window([this] { m_main.ShowReport(m_report); });
             auto* report = as<frmReportDisplay>(w);
             // The current cell starts on the second row, so a search that finds nothing reaches
             // the end and offers to search from the top.
             report->grd->setCurrentIndex(report->grd->model()->index(1, 1));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) {
             bool upwards = false;
             // Searches downwards from the current cell.
             as<frmReportDisplay>(w)->Find(QStringLiteral("Nowhere"), false, false, upwards);
         },
         {kBox}},
        {"report output, a grouped report's refused sort",
         [this] {
             // A report whose definition makes it grouped, so sorting by a heading is refused with
             // a box.
             const qint32 grouped = reporttest::save(DB().ReportTable(), QStringLiteral("_rptdef"),
                                                     {{QStringLiteral("title"), QStringLiteral("Grouped")},
                                                      {QStringLiteral("type"), QStringLiteral("C")},
                                                      {QStringLiteral("def"), QStringLiteral("1\n8~5\n\n\n\n0\n0")}});
             return window([this, grouped] { m_main.ShowReport(grouped); });
         },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) {
             QHeaderView* header = as<frmReportDisplay>(w)->grd->horizontalHeader();
             // Clicks five pixels into the second heading.
             const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
             QCoreApplication::processEvents();
         },
         {kBox}},
        {"report output, Mail Merge's notice",
         [this] { return window([this] { m_main.ShowReport(m_report); }); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmReportDisplay>(w)->cmdMailMerge->click(); },
         {kMessage}},
        {"report output, Mail Merge's question",
         [this] { return window([this] { m_main.ShowReport(m_report); }); },
         [this](QWidget* w) {
             // The notice is accepted first; the close comes at the question after it.
             m_prompts.accept();
             closing(w).button(MsgAnswer::Yes);
         },
         [](QWidget* w) { as<frmReportDisplay>(w)->cmdMailMerge->click(); },
         {kMessage, kBox}},
        {"report output, Mail Merge's file dialog",
         [this] { return window([this] { m_main.ShowReport(m_report); }); },
         [this](QWidget* w) {
             // The notice and the question are answered, and the close comes at the file dialog,
             // whose file must then not exist.
             m_prompts.accept().button(MsgAnswer::Yes);
             closing(w).text(m_temp.file(QStringLiteral("merge.dbf")));
         },
         [](QWidget* w) { as<frmReportDisplay>(w)->cmdMailMerge->click(); },
         {kMessage, kBox, kFile},
         {},
         m_temp.file(QStringLiteral("merge.dbf"))},
        {"report output, E-mail's question",
         [this] {
             // A customer with an email address, so E-mail has someone to ask about.
             addCustomer(QStringLiteral("Mailable"), QStringLiteral("ann@example.com"));
             return window([this] { m_main.ShowReport(m_report); });
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmReportDisplay>(w)->cmdEmail->click(); },
         {kBox}},
        {"report output, double-click on a customer whose read fails",
         [this] { return window([this] { m_main.ShowReport(m_report); }); },
         [this](QWidget* w) {
             takeAway(DB().CustomerTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) {
             auto* report = as<frmReportDisplay>(w);
             doubleClick(report->grd, report->grd->model()->index(0, 1));
         },
         {kBox, kMessage}},
        {"report output, heading click on a report that cannot be re-sorted",
         [this] {
             const qint32 grouped = reporttest::save(DB().ReportTable(), QStringLiteral("_rptdef"),
                                                     {{QStringLiteral("title"), QStringLiteral("Grouped")},
                                                      {QStringLiteral("type"), QStringLiteral("C")},
                                                      {QStringLiteral("def"), QStringLiteral("1\n8~5\n\n\n\n0\n0")}});
             return window([this, grouped] { m_main.ShowReport(grouped); });
         },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { clickHeading(as<frmReportDisplay>(w)->grd->horizontalHeader(), 1); },
         {kBox}},
        {"product/service report, double-click on a product/service whose read fails",
         [this] {
             // The report list is opened first, before productReport() opens the report.
             m_main.Reports();
             return window([this] { productReport(); });
         },
         [this](QWidget* w) {
             takeAway(DB().Customers2PSTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) {
             auto* report = as<frmProductReportDisplay>(w);
             doubleClick(report->grd, report->grd->model()->index(0, 1));
         },
         {kBox, kMessage}},
        {"product/service report, Save As",
         [this] {
             m_main.Reports();
             return window([this] { productReport(); });
         },
         [this, csv](QWidget* w) { closing(w).text(csv); },
         [](QWidget* w) { as<frmProductReportDisplay>(w)->cmdSaveAs->click(); },
         {kFile},
         {},
         csv},
        {"product/service report, Find's offer to search from the top",
         [this] {
             // A second plan, so the Find row has a row to start from that is below the first.
             reporttest::save(DB().Customers2PSTable(), QStringLiteral("_ps"),
                              {{QStringLiteral("custid"), QString::number(m_cust)},
                               {QStringLiteral("psid"), QString::number(m_hosting)},
                               {QStringLiteral("shortdesc"), QStringLiteral("Second plan")}});
             m_main.Reports();
             QWidget* w = window([this] { productReport(); });
             auto* report = as<frmProductReportDisplay>(w);
             report->grd->setCurrentIndex(report->grd->model()->index(1, 1));
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) {
             bool upwards = false;
             as<frmProductReportDisplay>(w)->Find(QStringLiteral("Nowhere"), false, false, upwards);
         },
         {kBox}},
        {"report list, Copy's question",
         [this] { return window([this] { m_main.Reports(); }); },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmReportList>(w)->cmdCopy->click(); },
         {kBox}},
        {"report list, the product/service report's filter dialog",
         [this] { return window([this] { m_main.Reports(); }); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { as<frmReportList>(w)->cmdNewProductReport->click(); },
         {kDialog}},
        {"report list, double-click on a report whose read fails",
         [this] { return window([this] { m_main.Reports(); }); },
         [this](QWidget* w) {
             takeAway(DB().ReportTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) { doubleClick(as<frmReportList>(w)->lv, 0); },
         {kBox, kMessage}},

        // --- Customer list, issue list, My Issues ---------------------------
        {"customer list, double-click on a customer whose read fails",
         [this] { return window([this] { lookupCustomers(m_main); }); },
         [this](QWidget* w) {
             takeAway(DB().CustomerTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) { doubleClick(as<frmCustomerList>(w)->lv, 0); },
         {kBox, kMessage}},
        {"issue list, double-click on an issue whose read fails",
         [this] { return window([this] { searchIssues(m_main); }); },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) { doubleClick(as<frmIssueList>(w)->lv, 0); },
         {kBox, kMessage}},
        {"my issues, double-click on an issue whose read fails",
         [this] { return window([this] { m_main.MyIssues(); }); },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) { doubleClick(as<frmMyIssues>(w)->lv, 0); },
         {kBox, kMessage}},
        {"my issues, status chosen while the issues cannot be read",
         [this] { return window([this] { m_main.MyIssues(); }); },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).accept();
         },
         [](QWidget* w) {
             QComboBox* statuses = as<frmMyIssues>(w)->cboStatus;
             statuses->setFocus();
             QTest::keyClick(statuses, Qt::Key_Down);
             QCoreApplication::processEvents();
         },
         {kBox}},

        // --- Purge and import wizards ---------------------------------------
        {"purge wizard, Purge Now's confirmation",
         [this] {
             // An old issue, so the wizard reaches its last step with something to purge; kept
             // checks that it is still stored.
             m_old = reporttest::save(DB().IssuesTable(), QStringLiteral("_issue"),
                                      {{QStringLiteral("custid"), QString::number(m_cust)},
                                       {QStringLiteral("psid"), QString::number(m_hosting)},
                                       {QStringLiteral("shortdesc"), QStringLiteral("Old")},
                                       {QStringLiteral("assignedto"), QString::number(ShippedData::admin().rowid)},
                                       {QStringLiteral("status"), QStringLiteral("405")},
                                       {QStringLiteral("priority"), QStringLiteral("451")},
                                       {QStringLiteral("submitdt"), QStringLiteral("2020-01-01")}});
             QWidget* w = window([this] { m_main.PurgeOldIssues(); });
             auto* wizard = as<frmPurgeIssues>(w);
             wizard->cmdNext->click();
             wizard->txtDateSubmit->setText(QStringLiteral("2020-12-31"));
             // Chooses status 405 by its data, and the wizard must be on step 2 before Purge Now.
             wizard->cboStatus->setCurrentIndex(wizard->cboStatus->findData(405));
             wizard->cmdNext->click();
             EXPECT_EQ(wizard->step(), 2);
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmPurgeIssues>(w)->cmdNext->click(); },
         {kBox},
         [this] { EXPECT_TRUE(stored(DB().IssuesTable(), m_old, QStringLiteral("_issue"))); }},
        {"purge wizard, calendar",
         [this] {
             QWidget* w = window([this] { m_main.PurgeOldIssues(); });
             as<frmPurgeIssues>(w)->cmdNext->click();
             return w;
         },
         [this](QWidget* w) {
             // The window is closed while the calendar is up, and the calendar's OK then returns
             // into a command whose window went.
             bmtest::whenModal<frmCalendar>([this, w](frmCalendar* calendar) {
                 closeNow(w);
                 calendar->OKButton->click();
             });
         },
         [](QWidget* w) { as<frmPurgeIssues>(w)->cmdCalendar->click(); },
         {}},
        {"purge wizard, double-click on an issue whose read fails",
         [this] {
             addOldIssue();
             QWidget* w = window([this] { m_main.PurgeOldIssues(); });
             auto* wizard = as<frmPurgeIssues>(w);
             wizard->cmdNext->click();
             wizard->txtDateSubmit->setText(QStringLiteral("2020-12-31"));
             wizard->cboStatus->setCurrentIndex(wizard->cboStatus->findData(405));
             wizard->cmdNext->click();
             EXPECT_EQ(wizard->step(), 2);
             return w;
         },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).accept().accept();
         },
         [](QWidget* w) { doubleClick(as<frmPurgeIssues>(w)->lv, 0); },
         {kBox, kMessage}},
        {"purge wizard, backup link",
         [this] { return window([this] { m_main.PurgeOldIssues(); }); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { clickLink(as<frmPurgeIssues>(w)->lblBackup); },
         {kMessage}},
        {"import wizard, format help's click",
         [this] { return window([this] { m_main.ImportData(); }); },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) {
             // Clicks the cell at row 2, column 1 of the targets grid.
             QTableWidget* targets = as<frmDataImport>(w)->grdImport;
             QTest::mouseClick(targets->viewport(), Qt::LeftButton, {},
                               targets->visualRect(targets->model()->index(2, 1)).center());
             QCoreApplication::processEvents();
         },
         {kMessage}},
        {"import wizard, format help's Enter",
         [this] { return window([this] { m_main.ImportData(); }); },
         [this](QWidget* w) { closing(w).accept(); },
         [this](QWidget* w) {
             QTableWidget* targets = as<frmDataImport>(w)->grdImport;
             // The main window must be active for the key to reach the grid.
             m_main.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&m_main));
             targets->setFocus();
             targets->setCurrentCell(2, 1);
             QTest::keyClick(targets, Qt::Key_Return);
             QCoreApplication::processEvents();
         },
         {kMessage}},
        {"import wizard, Browse's file dialog",
         [this] { return window([this] { m_main.ImportData(); }); },
         [this, source](QWidget* w) { closing(w).text(source); },
         [](QWidget* w) { as<frmDataImport>(w)->cmdBrowse->click(); },
         {kFile}},
        {"import wizard, a long file's question",
         [this] {
             // A header line and 5001 item lines make up the file that leads to the question.
             QByteArray content = "DESCRIPTION\r\n";
             for (int i = 1; i <= 5001; ++i)
                 content += "Item " + QByteArray::number(i) + "\r\n";
             const QString big = m_temp.file(QStringLiteral("big.csv"));
             QFile file(big);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(content);
             file.close();
             QWidget* w = window([this] { m_main.ImportData(); });
             auto* wizard = as<frmDataImport>(w);
             wizard->grdImport->setCurrentCell(5, 0);
             wizard->cmdNext->click();
             wizard->txtFilename->setText(big);
             wizard->cmdNext->click();
             EXPECT_EQ(wizard->step(), 2);
             return w;
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::Yes); },
         [](QWidget* w) { as<frmDataImport>(w)->cmdNext->click(); },
         {kBox}},

        // --- Help Center, users ------------------------------------------------
        {"Help Center, backup link",
         [this] {
             m_main.HelpCenter();
             // The Help Center window is found as a child of the main window after it opens.
             return static_cast<QWidget*>(m_main.findChild<frmWelcome*>());
         },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { clickLink(as<frmWelcome>(w)->lblBackup); },
         {kMessage}},
        {"Help Center, support link",
         [this] {
             m_main.HelpCenter();
             return static_cast<QWidget*>(m_main.findChild<frmWelcome*>());
         },
         [this](QWidget* w) { closing(w).button(MsgAnswer::No); },
         [](QWidget* w) { clickLink(as<frmWelcome>(w)->lblTarvelon); },
         {kBox}},
        {"users, double-click on the system account",
         [] {
             // Made bare and shown, with no registry entry, so closeNow deletes it.
             auto* w = new frmUsers;
             w->show();
             return static_cast<QWidget*>(w);
         },
         [this](QWidget* w) { closing(w).accept(); },
         [](QWidget* w) { doubleClick(as<frmUsers>(w)->lv, 0); },
         {kMessage}},

        // --- Below the windows ----------------------------------------------
        {"preview window, Save As",
         [] {
             // Shown on its own, so the close deletes it directly.
             auto* w = new frmRichEdit;
             w->Init(QStringLiteral("Label"), QStringLiteral("Ann Zephyrson"));
             w->show();
             return static_cast<QWidget*>(w);
         },
         [this, rtf](QWidget* w) { closing(w).text(rtf); },
         [](QWidget* w) { as<frmRichEdit>(w)->cmdSaveAs->click(); },
         {kFile},
         {},
         rtf},
        {"message window, Save As",
         [] {
             auto* w = new frmMessage;
             w->Init(QStringLiteral("Something to keep"), 1, 0);
             return static_cast<QWidget*>(w);
         },
         [this, rtf](QWidget* w) { closing(w).text(rtf); },
         [](QWidget* w) { as<frmMessage>(w)->cmdSaveAs->click(); },
         {kFile},
         {},
         rtf},
        {"a grid's Save As",
         [] {
             // A plain widget holding a grid, so Save As is driven through the shared helper
             // rather than through a program window.
             auto* w = new QWidget;
             auto* grid = new QTableWidget(2, 1, w);
             grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Ann")));
             return w;
         },
         [this, csv](QWidget* w) { closing(w).text(csv); },
         [](QWidget* w) { SysUI().SaveGrid(w->findChild<QTableWidget*>()); },
         {kFile},
         {},
         csv},
        {"a rich text box's Save As",
         [] {
             // The same for a rich text box.
             auto* w = new QWidget;
             (new QTextEdit(w))->setPlainText(QStringLiteral("Ann"));
             return w;
         },
         [this, rtf](QWidget* w) { closing(w).text(rtf); },
         [](QWidget* w) { SysUI().SaveRTB_GetFileName(w->findChild<QTextEdit*>()); },
         {kFile},
         {},
         rtf},
    };

    // Runs every row in order; rows share the fixture's database, so one row's leftovers can
    // affect the next.
    runRows(rows);
}

// Another user deletes the row the window shows; the window's next read of
// it says so ("record gone"), and the window is closed behind that message.
// Refresh, Cancel Edit and the opening of a window then stop there: nothing
// is shown or read through the window that went, and no frame is left for it.
TEST_F(ClosedBehindPromptTest, AWindowClosedBehindTheRecordGoneMessageStops)
{
    // Both commands read the row again, so each meets the row that another user deleted.
    const auto refresh = [](QWidget* w) { dynamic_cast<RecordForm*>(w)->cmdRefresh->click(); };
    const auto cancelEdit = [](QWidget* w) { dynamic_cast<RecordForm*>(w)->lblEdit->click(); };
    // Cancel Edit's discard question is answered first.
    const auto discarding = [this](const std::function<bool()>& deleteRow) {
        // The discard question comes first, since Cancel Edit asks it before the read.
        return [this, deleteRow](QWidget* w) {
            m_prompts.button(MsgAnswer::Yes);
            goneOnRefresh(w, deleteRow);
        };
    };
    const auto gone = [this](const std::function<bool()>& deleteRow) {
        return [this, deleteRow](QWidget* w) { goneOnRefresh(w, deleteRow); };
    };
    // Shared by reference: each row's open sets id before its delete reads it.
    qint32 id = 0;
    const auto customerRow = [this, &id] { return DB().DeleteRecord(id, DB().CustomerTable()); };
    const auto psRow = [this, &id] { return DB().DeleteRecord(id, DB().Customers2PSTable()); };
    const auto issueRow = [&id] { return DB().DeleteIssue(id); };
    const auto templateRow = [&id] { return DB().DeleteRecord(id, DB().IssuesTemplatesTable()); };
    const auto reportRow = [&id] { return DB().DeleteRecord(id, DB().ReportTable()); };
    // Stores the new row's identifier and then opens its window.
    const auto opening = [this, &id](qint32 rowId, const std::function<void()>& open, bool edit) {
        id = rowId;
        return openRecord(open, edit);
    };
    const std::vector<Row> rows = {
        {"customer, Refresh",
         [&] {
             return opening(
                 addCustomer(QStringLiteral("Gone")), [&] { m_main.ShowCustomer(id, false); }, false);
         },
         gone(customerRow),
         refresh,
         {kMessage}},
        {"customer, Cancel Edit",
         [&] {
             return opening(
                 addCustomer(QStringLiteral("Gone")), [&] { m_main.ShowCustomer(id, false); }, true);
         },
         discarding(customerRow),
         cancelEdit,
         {kBox, kMessage}},
        {"product/service, Refresh",
         [&] {
             return opening(
                 addPS(m_cust), [&] { m_main.ShowPS(id, m_cust, false); }, false);
         },
         gone(psRow),
         refresh,
         {kMessage}},
        {"product/service, Cancel Edit",
         [&] {
             return opening(
                 addPS(m_cust), [&] { m_main.ShowPS(id, m_cust, false); }, true);
         },
         discarding(psRow),
         cancelEdit,
         {kBox, kMessage}},
        {"issue, Refresh",
         [&] {
             return opening(
                 addIssue(m_cust), [&] { m_main.ShowIssue(id, -1, false, -1); }, false);
         },
         gone(issueRow),
         refresh,
         {kMessage}},
        {"issue, Cancel Edit",
         [&] {
             return opening(
                 addIssue(m_cust), [&] { m_main.ShowIssue(id, -1, false, -1); }, true);
         },
         discarding(issueRow),
         cancelEdit,
         {kBox, kMessage}},
        {"issue template, Refresh",
         [&] {
             return opening(
                 addTemplate(), [&] { m_main.ShowIssueTemplate(id, false); }, false);
         },
         gone(templateRow),
         refresh,
         {kMessage}},
        {"issue template, Cancel Edit",
         [&] {
             return opening(
                 addTemplate(), [&] { m_main.ShowIssueTemplate(id, false); }, true);
         },
         discarding(templateRow),
         cancelEdit,
         {kBox, kMessage}},
        {"report definition, Refresh",
         [&] {
             return opening(
                 addReport(), [&] { m_main.ShowReportDef(id, QStringLiteral("C"), false); }, false);
         },
         gone(reportRow),
         refresh,
         {kMessage}},
        {"report definition, Cancel Edit",
         [&] {
             return opening(
                 addReport(), [&] { m_main.ShowReportDef(id, QStringLiteral("C"), false); }, true);
         },
         discarding(reportRow),
         cancelEdit,
         {kBox, kMessage}},
        {"product/service, OK over its customer another user deleted",
         [&] {
             // A customer and a plan of its own. The customer is deleted while the plan's window
             // is in edit mode.
             id = addCustomer(QStringLiteral("Gone"));
             const qint32 plan = addPS(id);
             return openRecord([&, plan] { m_main.ShowPS(plan, id, false); }, true);
         },
         [&](QWidget* w) {
             // OK shows the message about the gone customer, the window closes behind it, the
             // discard question is answered Yes and the message is then accepted.
             ASSERT_TRUE(customerRow());
             m_prompts.meanwhile([this, w] { closeNow(w); }).button(MsgAnswer::Yes).accept();
         },
         [](QWidget* w) { as<frmPS>(w)->OKButton->click(); },
         {kMessage, kBox}},
        {"report output, Refresh",
         [&] {
             id = addReport();
             return window([&] { m_main.ShowReport(id); });
         },
         gone(reportRow),
         [](QWidget* w) { as<frmReportDisplay>(w)->cmdRefresh->click(); },
         {kMessage}},
        // A double-click opens the row once the list is done with it: the
        // window is closed behind the opening's message about the gone row.
        {"customer, double-click on a product/service",
         [&] {
             id = addPS(m_cust);
             QWidget* w = customer(false);
             as<frmCustomer>(w)->TabCtl->setCurrentIndex(2);
             return w;
         },
         gone(psRow),
         [](QWidget* w) {
             QTreeWidget* list = as<frmCustomer>(w)->lvPS;
             doubleClick(list, cellShowing(list->model(), QStringLiteral("Gone plan")));
         },
         {kMessage}},
        {"customer, double-click on an issue",
         [&] {
             id = addIssue(m_cust);
             QWidget* w = customer(false);
             as<frmCustomer>(w)->TabCtl->setCurrentIndex(3);
             return w;
         },
         gone(issueRow),
         [](QWidget* w) {
             QTreeWidget* list = as<frmCustomer>(w)->lvIssues;
             doubleClick(list, cellShowing(list->model(), QStringLiteral("Gone issue")));
         },
         {kMessage}},
        {"report output, double-click on a customer",
         [&] {
             id = addCustomer(QStringLiteral("Gone"));
             return window([this] { m_main.ShowReport(m_report); });
         },
         gone(customerRow),
         [](QWidget* w) {
             QTableView* grid = as<frmReportDisplay>(w)->grd;
             doubleClick(grid, cellShowing(grid->model(), QStringLiteral("Gone")));
         },
         {kMessage}},
        {"product/service report, double-click on a product/service",
         [&] {
             id = addPS(m_cust);
             m_main.Reports();
             return window([this] { productReport(); });
         },
         gone(psRow),
         [](QWidget* w) {
             QTableView* grid = as<frmProductReportDisplay>(w)->grd;
             doubleClick(grid, cellShowing(grid->model(), QStringLiteral("Gone plan")));
         },
         {kMessage}},
    };
    // The rows for windows already open are run first; the openings follow.
    runRows(rows);

    // Windows that meet the gone row while they open.
    const std::vector<OpeningRow> openings = {
        {"a new issue for a customer that is gone",
         [&] {
             // The customer is deleted before the opening, so the new issue's first read finds it
             // gone and says so; the opening window is closed behind that message.
             id = addCustomer(QStringLiteral("Gone"));
             ASSERT_TRUE(customerRow());
             closingTheOpening().accept();
         },
         [&] { m_main.ShowIssue(-1, id, true, -1); },
         {kMessage}},
        {"a new product/service for a customer that is gone",
         [&] {
             id = addCustomer(QStringLiteral("Gone"));
             ASSERT_TRUE(customerRow());
             closingTheOpening().accept();
         },
         [&] { m_main.ShowPS(-1, id, true); },
         {kMessage}},
        {"an issue opened from the list of its customer that is gone",
         [&] {
             id = addCustomer(QStringLiteral("Gone"));
             // An issue under that customer, kept in m_lone so the open call can reach it.
             m_lone = addIssue(id);
             ASSERT_TRUE(customerRow());
             closingTheOpening().accept();
         },
         [&] { m_main.ShowIssue(m_lone, id, false, -1); },
         {kMessage}},
    };
    // Nothing must be left open, neither in the registry nor as an empty frame.
    runOpenings(openings);
}

// A read that fails says so in a box (its table out of reach), and the
// window is closed behind the box: the command stops at that read.
TEST_F(ClosedBehindPromptTest, AWindowClosedBehindAFailedReadStops)
{
    // Refresh rereads the tables that each row hides.
    const auto refresh = [](QWidget* w) { dynamic_cast<RecordForm*>(w)->cmdRefresh->click(); };
    // Hides the table only after the window opened, then closes the window at the box of the
    // failed read.
    const auto away = [this](const QString& table) {
        return [this, table](QWidget* w) {
            takeAway(table);
            closing(w).accept();
        };
    };
    const std::vector<Row> rows = {
        {"customer, Refresh with the lists away",
         [this] { return customer(false); },
         away(DB().CategoryTable()),
         refresh,
         {kBox}},
        {"product/service, Refresh with the lists away",
         [this] { return ps(false); },
         away(DB().CategoryTable()),
         refresh,
         {kBox}},
        {"issue, Refresh with the lists away",
         [this] { return issue(false); },
         away(DB().CategoryTable()),
         refresh,
         {kBox}},
        {"issue template, Refresh with the lists away",
         [this] { return issueTemplate(false); },
         away(DB().CategoryTable()),
         refresh,
         {kBox}},
        {"report definition, Refresh with the users away",
         [this] { return reportDef(false); },
         away(DB().UserTable()),
         refresh,
         {kBox}},
        {"product/service, Edit with the customers away",
         [this] { return ps(false); },
         away(DB().CustomerTable()),
         [](QWidget* w) { as<frmPS>(w)->lblEdit->click(); },
         {kBox}},
        {"issue, Apply with the lists away",
         [this] {
             // One action, so the actions list has a row to read after the save.
             addAction();
             return issue(true);
         },
         // Saved, and back in view mode when the actions' list is read.
         [this](QWidget* w) {
             // The save goes through, then the list's read fails. The window is closed at that
             // box, and the box is then accepted.
             takeAway(DB().CategoryTable());
             m_prompts.meanwhile([this, w] { closeNow(w); }).accept();
         },
         [](QWidget* w) { as<frmIssue>(w)->cmdApply->click(); },
         {kBox}},
        {"issue, Print with the actions away",
         [this] { return issue(false); },
         away(DB().IssuesActionsTable()),
         [](QWidget* w) { as<frmIssue>(w)->cmdPrint->click(); },
         {kBox}},
        {"issue, Email with the customers away",
         [this] { return issue(false); },
         away(DB().CustomerTable()),
         [](QWidget* w) { as<frmIssue>(w)->cmdEmail->click(); },
         {kBox}},
        {"issue, Email with the actions away",
         [this] { return issue(false); },
         away(DB().IssuesActionsTable()),
         [](QWidget* w) { as<frmIssue>(w)->cmdEmail->click(); },
         {kBox}},
        {"product/service, Email with the customers away",
         [this] { return ps(false); },
         away(DB().CustomerTable()),
         [](QWidget* w) { as<frmPS>(w)->cmdEmail->click(); },
         {kBox}},
        {"report definition, display columns with the catalogue away",
         [this] { return reportDef(true); },
         away(DB().ReportColumnsTable()),
         [](QWidget* w) { as<frmReportDef>(w)->cmdDisplayCols->click(); },
         {kBox, kBox}},
        {"report definition, criteria with the catalogue away",
         [this] { return reportDef(true); },
         away(DB().ReportColumnsTable()),
         [](QWidget* w) { as<frmReportDef>(w)->cmdAddFilter->click(); },
         {kBox, kBox}},
        {"report definition, OK while the report list fills again",
         [this] {
             // The report list is open, so OK fills it again, and that fill reads the hidden user
             // table.
             m_main.Reports();
             return reportDef(true);
         },
         away(DB().UserTable()),
         [](QWidget* w) { as<frmReportDef>(w)->cmdOK->click(); },
         {kBox, kBox}},
        {"report definition, Apply while the report list fills again",
         [this] {
             m_main.Reports();
             return reportDef(true);
         },
         away(DB().UserTable()),
         [](QWidget* w) { as<frmReportDef>(w)->cmdApply->click(); },
         {kBox, kBox}},
        {"report definition, Delete while the report list fills again",
         [this] {
             m_main.Reports();
             // A report of its own. Its Delete is confirmed with Yes before the user table is
             // hidden, so kept finds the report deleted.
             m_lone = addReport();
             return openRecord([this] { m_main.ShowReportDef(m_lone, QStringLiteral("C"), false); }, true);
         },
         [this](QWidget* w) {
             m_prompts.button(MsgAnswer::Yes);
             takeAway(DB().UserTable());
             closing(w).accept();
         },
         [](QWidget* w) { as<frmReportDef>(w)->cmdDelete->click(); },
         {kBox, kBox, kBox},
         [this] { EXPECT_FALSE(stored(DB().ReportTable(), m_lone, QStringLiteral("_rptdef"))); }},
    };
    // Every command stops at its failed read.
    runRows(rows);
}

// The same with the program's real boxes, each in its own event loop: the
// product/service's Delete confirmation is open when the window's Cancel is
// pressed behind it and the discard question answered Yes, so the window is
// deleted under the confirmation; its Yes then deletes nothing.
TEST_F(ClosedBehindPromptTest, ARealDeleteConfirmationThatOutlivesItsWindowDeletesNothing)
{
    // The fixture's product/service, opened in edit mode.
    QWidget* w = ps(true);
    ASSERT_NE(w, nullptr);
    const QPointer<QWidget> watched(w);
    // The program's own boxes replace the script for this test only; the script is put back after
    // the command.
    WidgetPrompts real;
    PromptService* scripted = setPrompts(&real);
    QString asked;
    QString discard;
    bool goneWhileAsked = false;
    // The outer handler runs at the Delete confirmation. It arms the handler for the discard
    // question before pressing Cancel behind the confirmation.
    bmtest::whenModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        bmtest::whenModal<QMessageBox>([&discard](QMessageBox* question) {
            discard = question->text();
            question->button(QMessageBox::Yes)->click();
        });
        as<frmPS>(w)->CancelButton->click();
        // The window is deleted while the confirmation is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        goneWhileAsked = watched.isNull();
        // The confirmation's Yes arrives after its window went.
        box->button(QMessageBox::Yes)->click();
    });
    as<frmPS>(w)->cmdDelete->click();
    setPrompts(scripted);

    EXPECT_TRUE(asked.startsWith(QStringLiteral("Are you sure you want to *DELETE*  'Product/Service: Hosting")))
        << asked.toStdString();
    EXPECT_EQ(discard, QStringLiteral("Do you wish to discard your changes (if any)?"));
    EXPECT_TRUE(goneWhileAsked);
    // The row is still there and carries no under-edit mark.
    EXPECT_TRUE(stored(DB().Customers2PSTable(), m_ps, QStringLiteral("_ps")));
    EXPECT_EQ(markOf(DB().Customers2PSTable(), m_ps), 0);
    // No box is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The same when the command's read fails: the table it reads cannot be
// opened, which is said in a box, and the window is closed behind that box.
// The command stops there: no further box for the rows it was reading, no
// dialog or window opened for a window that went.
TEST_F(ClosedBehindPromptTest, ACommandWhoseReadFailsBehindWhichItsWindowClosesStopsQuietly)
{
    // The number of reports before Copy, for the Copy row's kept check.
    int reports = 0;
    const std::vector<Row> rows = {
        // --- List windows ---------------------------------------------------
        {"customer list, Refresh",
         [this] { return customerList(); },
         [this](QWidget* w) {
             takeAway(DB().CustomerTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmCustomerList>(w)->cmdRefresh->click(); },
         {kBox}},
        {"issue list, Refresh",
         [this] { return issueList(); },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmIssueList>(w)->cmdRefresh->click(); },
         {kBox}},
        {"My Issues, Refresh",
         [this] { return window([this] { m_main.MyIssues(); }); },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmMyIssues>(w)->cmdRefresh->click(); },
         {kBox}},

        // --- Report list ----------------------------------------------------
        {"report list, Refresh",
         [this] { return window([this] { m_main.Reports(); }); },
         [this](QWidget* w) {
             takeAway(DB().ReportTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmReportList>(w)->cmdRefresh->click(); },
         {kBox}},
        {"report list, Refresh reading the rows' user names",
         [this] {
             // Two more reports with a last-modified user, so the refresh reads user names row by
             // row after the user table is hidden.
             for (const char* title : {"Second report", "Third report"})
                 reporttest::save(DB().ReportTable(), QStringLiteral("_rptdef"),
                                  {{QStringLiteral("title"), QString::fromLatin1(title)},
                                   {QStringLiteral("type"), QStringLiteral("C")},
                                   {QStringLiteral("lastmodby"), QString::number(ShippedData::admin().rowid)}});
             return window([this] { m_main.Reports(); });
         },
         [this](QWidget* w) {
             takeAway(DB().UserTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmReportList>(w)->cmdRefresh->click(); },
         {kBox}},
        {"report list, the list filled again after Copy",
         [this, &reports] {
             // Counted before the window opens.
             reports = rowsOf(DB().ReportTable());
             return window([this] { m_main.Reports(); });
         },
         [this](QWidget* w) {
             // Copy's Yes comes first. The user table is hidden after that, so the copy is made
             // and the list's fill then fails.
             m_prompts.button(MsgAnswer::Yes);
             takeAway(DB().UserTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmReportList>(w)->cmdCopy->click(); },
         {kBox, kBox},
         [this, &reports] { EXPECT_EQ(rowsOf(DB().ReportTable()), reports + 1); }},
        {"report list, the product/service report's filter list",
         [this] { return window([this] { m_main.Reports(); }); },
         [this](QWidget* w) {
             takeAway(DB().CategoryTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmReportList>(w)->cmdNewProductReport->click(); },
         {kBox}},

        // --- Wizards and dialogs --------------------------------------------
        {"purge wizard, the preview",
         [this] {
             // The wizard is left one step before its preview, with date and status filled in, so
             // Next reads the hidden issues.
             QWidget* w = window([this] { m_main.PurgeOldIssues(); });
             auto* wizard = as<frmPurgeIssues>(w);
             wizard->cmdNext->click();
             wizard->txtDateSubmit->setText(QStringLiteral("2020-12-31"));
             wizard->cboStatus->setCurrentIndex(wizard->cboStatus->findData(405));
             return w;
         },
         [this](QWidget* w) {
             takeAway(DB().IssuesTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmPurgeIssues>(w)->cmdNext->click(); },
         {kBox}},
        {"issue, the action dialog's lists",
         [this] { return issue(true); },
         [this](QWidget* w) {
             takeAway(DB().CategoryTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmIssue>(w)->IACtl->cmdAdd->click(); },
         {kBox, kBox}},

        // --- List editors ---------------------------------------------------
        {"list editor, Refresh",
         [this] { return statesEditor(m_main); },
         [this](QWidget* w) {
             takeAway(DB().CategoryTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmEditCategories>(w)->cmdRefresh->click(); },
         {kBox}},
        {"list editor, Delete All asking whether an entry is in use",
         [this] {
             // Two states, so Delete All has entries to check for use by customers, whose table is
             // then hidden.
             reporttest::category(CatType::State, QStringLiteral("Alaska"));
             reporttest::category(CatType::State, QStringLiteral("Alabama"));
             return statesEditor(m_main);
         },
         [this](QWidget* w) {
             // The Yes confirms Delete All before the in-use check fails.
             m_prompts.button(MsgAnswer::Yes);
             takeAway(DB().CustomerTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmEditCategories>(w)->cmdDeleteAll->click(); },
         {kBox, kBox}},
        {"issue templates editor, Refresh",
         [this] {
             auto* editor = new frmEditIssueTemplates(m_main.hWnd());
             setObjectTag(editor, QString());
             editor->show();
             return static_cast<QWidget*>(editor);
         },
         [this](QWidget* w) {
             takeAway(DB().IssuesTemplatesTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmEditIssueTemplates>(w)->cmdRefresh->click(); },
         {kBox}},
        {"issue template choice, Refresh",
         [this] {
             auto* choice = new frmSelectIssueTemplate(m_main.hWnd());
             setObjectTag(choice, QString());
             choice->show();
             return static_cast<QWidget*>(choice);
         },
         [this](QWidget* w) {
             takeAway(DB().IssuesTemplatesTable());
             closing(w).button(MsgAnswer::Ok);
         },
         [](QWidget* w) { as<frmSelectIssueTemplate>(w)->cmdRefresh->click(); },
         {kBox}},
    };

    // Runs the rows for the list, wizard and editor windows.
    runRows(rows);
}

} // namespace
