/*
 * Test fixture that drives every window the main window can open. The constructor builds and shows
 * the main window over a new database, then seeds one record of each kind, each with "Zephyr" in
 * its text. `openings` lists each window kind as an Opening, and `closesWholeAndReopens` and
 * `withEveryWindow` step through that list. `holds` turns what the main window keeps open into one
 * string, so a test compares it before and after. For modal dialogs a `whenModal` handler is
 * registered before the command runs, because the command blocks until the dialog closes.
 */
#pragma once

#include "AppFixture.h"
#include "ModalScript.h"
#include "ReportTestRows.h"
#include "WhenModal.h"

#include "app/HelpBrowser.h"
#include "app/ProgramWindows.h"
#include "app/frmChangePWD.h"
#include "app/frmEditCategories.h"
#include "app/frmMain.h"
#include "app/frmOptions.h"
#include "app/frmPreferences.h"
#include "app/frmTip.h"
#include "app/frmUsers.h"
#include "app/frmWelcome.h"
#include "common/clsSystem.h"
#include "common/ui/AttachmentsCtl.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WidgetPrompts.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerList.h"
#include "customers/frmLookupCustomer.h"
#include "customers/frmPS.h"
#include "data/RecColl.h"
#include "data/ShippedData.h"
#include "data/clsDB.h"
#include "data/ui/clsDBUtil.h"
#include "data/ui/frmDBMaint.h"
#include "forms/EditModeCtl.h"
#include "forms/RecordWindow.h"
#include "forms/WindowCreators.h"
#include "import/frmDataImport.h"
#include "issues/IssueActionsCtl.h"
#include "issues/frmEditIssueTemplates.h"
#include "issues/frmIssue.h"
#include "issues/frmIssueList.h"
#include "issues/frmIssueTemplate.h"
#include "issues/frmMyIssues.h"
#include "issues/frmPurgeIssues.h"
#include "issues/frmSearchIssues.h"
#include "issues/frmSelectIssueTemplate.h"
#include "reports/ui/frmPSFilterDlg.h"
#include "reports/ui/frmProductReportDisplay.h"
#include "reports/ui/frmReportDef.h"
#include "reports/ui/frmReportDisplay.h"
#include "reports/ui/frmReportList.h"
#include "xbase/c4.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>

namespace {

using Kind = WindowCreators::Kind;

// Every text a window shows: its caption, labels, boxes, buttons and the
// cells of its lists and grids.
QStringList textsOf(const QWidget* window)
{
    // The caption comes first. `findChildren` searches recursively, so widgets nested in group
    // boxes, tabs and frames add their texts too.
    QStringList texts{window->windowTitle()};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Each widget adds at most one entry, from the first branch its type matches; widgets of
        // any other type add nothing.
        if (const auto* label = qobject_cast<const QLabel*>(w))
            texts.append(label->text());
        else if (const auto* box = qobject_cast<const QLineEdit*>(w))
            texts.append(box->text());
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            texts.append(combo->currentText());
        else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            texts.append(plain->toPlainText());
        else if (const auto* rich = qobject_cast<const QTextEdit*>(w))
            texts.append(rich->toPlainText());
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            // Reads at most 50 rows of each view, with all their columns, and no header text; a
            // 200-row, 3-column list adds 150 strings.
            for (int r = 0; r < qMin(model->rowCount(), 50); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    texts.append(model->index(r, c).data().toString());
        }
    }
    return texts;
}

// What a screen reader announces for `w` (not every test program asks).
inline QString accessibleName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    // Without an accessibility interface the name is empty, which the name checks count as a
    // missing name.
    return face ? face->text(QAccessible::Name) : QString();
}

bool shows(const QWidget* window, const QString& text)
{
    const QStringList texts = textsOf(window);
    // This is a case-sensitive substring test over every collected text, so "Zephyr" also matches
    // the seeded "Zephyrson" and "Zephyr Works".
    return std::any_of(texts.begin(), texts.end(), [&text](const QString& t) { return t.contains(text); });
}

enum class CloseBy { Button, Escape };

// Closes the window as a user would: its own button, or Esc where the focus
// is (in the window itself when the focus is elsewhere).
void closeWindow(QWidget* window, QAbstractButton* button, CloseBy how)
{
    if (how == CloseBy::Button) {
        // A fatal assertion only returns from this function, so a missing button fails the test
        // and closes nothing.
        ASSERT_NE(button, nullptr);
        button->click();
        return;
    }
    // Esc goes to the focused widget, so the window's own key handling runs as it would for a
    // user. If the focus is outside this window, or nowhere, the key goes to the window itself.
    QWidget* target = QApplication::focusWidget();
    if (!target || (target != window && !window->isAncestorOf(target)))
        target = window;
    QTest::keyClick(target, Qt::Key_Escape);
}

using ButtonOf = std::function<QAbstractButton*(QWidget*)>;

// The button `member` of a window of the class W.
template <class W>
ButtonOf own(QPushButton* W::*member)
{
    // Yields null when the window is not a W, which fails the assertion in `closeWindow` only when
    // closing by button; Esc ignores the button.
    return [member](QWidget* window) -> QAbstractButton* {
        auto* w = dynamic_cast<W*>(window);
        return w ? w->*member : nullptr;
    };
}

// A window kind: how it is opened, a text it shows when open, and the
// button of its own that closes it. A dialog is shown modally by the
// command itself.
struct Opening {
    const char* name;
    std::function<void()> open;
    // A substring that `shows` must find among the window's texts.
    QString shows;
    ButtonOf button;
    // True when the command shows the window modally itself, so `open` does not return until the
    // window closes.
    bool dialog = false;
    // Run before the baseline is taken; the product/service report needs the report list open,
    // because `productReport` clicks a button found in it.
    std::function<void()> opener = {}; // the window it is opened from
};

// An administration command whose window is shown modally as the program
// shows it (ModalWindows.h), for as long as the user keeps it open.
std::function<void()> shownModally(std::function<void()> command)
{
    // The script lives only while `command` runs; its one step execs the dialog, which blocks
    // until the caller's `whenModal` handler closes it.
    return [command] {
        ModalScript script;
        script.then([](QDialog& dialog) { dialog.exec(); });
        command();
    };
}

// Searches that open their result lists: every row, searched for nothing.
void lookupCustomers(frmMain& main)
{
    // The handler is set first because `LookupCustomer` does not return while this dialog is up;
    // OK with no criteria lists every customer, the seeded one included.
    bmtest::whenModal<frmLookupCustomer>([](frmLookupCustomer* d) { d->OKButton->click(); });
    main.LookupCustomer();
}

void searchIssues(frmMain& main)
{
    // Same pattern as the customer lookup: empty criteria, so the list holds the seeded issue.
    bmtest::whenModal<frmSearchIssues>([](frmSearchIssues* d) { d->OKButton->click(); });
    main.SearchIssues();
}

class ProgramWindowsTest : public AppFixture {
protected:
    ProgramWindowsTest()
    {
        // Order matters: the window creators are registered before anything opens, and the
        // database is open before `SetUI` and `seed`. The fixed size keeps the column width checks
        // repeatable. Waiting until the window is active lets focus and key clicks reach its
        // children.
        registerProgramWindows();
        openNewDatabase();
        m_main.SetUI();
        m_main.setWindowState(Qt::WindowNoState);
        m_main.resize(1000, 700);
        m_main.show();
        m_main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_main));
        seed();
    }
    ~ProgramWindowsTest() override
    {
        // Children close while the creators are still registered; `settle` then deletes them
        // before the registry is cleared.
        m_main.closeChildren();
        settle();
        WindowCreators::clear();
    }

    // One of each record, each showing "Zephyr" somewhere.
    void seed()
    {
        using reporttest::save;
        // The issue is assigned to the shipped admin account, which the "my issues" opening
        // expects to list it.
        const QString admin = QString::number(ShippedData::admin().rowid);
        // The "Hosting" category is the product/service that both the customer's plan and the
        // issue point to.
        m_hosting = reporttest::category(2, QStringLiteral("Hosting"));
        m_cust = save(DB().CustomerTable(), QStringLiteral("_customer"),
                      {{QStringLiteral("lastname"), QStringLiteral("Zephyrson")},
                       {QStringLiteral("firstname"), QStringLiteral("Ann")},
                       {QStringLiteral("company"), QStringLiteral("Zephyr Works")}});
        m_ps = save(DB().Customers2PSTable(), QStringLiteral("_ps"),
                    {{QStringLiteral("custid"), QString::number(m_cust)},
                     {QStringLiteral("psid"), QString::number(m_hosting)},
                     {QStringLiteral("shortdesc"), QStringLiteral("Zephyr hosting plan")}});
        m_issue = save(DB().IssuesTable(), QStringLiteral("_issue"),
                       {{QStringLiteral("custid"), QString::number(m_cust)},
                        {QStringLiteral("psid"), QString::number(m_hosting)},
                        {QStringLiteral("shortdesc"), QStringLiteral("Zephyr outage")},
                        {QStringLiteral("assignedto"), admin},
                        {QStringLiteral("status"), QStringLiteral("401")},
                        {QStringLiteral("priority"), QStringLiteral("451")}});
        // A fatal assertion here returns from `seed` only, leaving the template and report ids at
        // 0.
        DATA4* templates = DB().OpenTable(DB().IssuesTemplatesTable());
        ASSERT_NE(templates, nullptr);
        // Adds the template by name through the opened table, which is closed right after.
        m_template = DB().AddNamedRow(QStringLiteral("bccitempl.dbf"), QStringLiteral("name"),
                                      QStringLiteral("Zephyr template"), templates);
        d4close(templates);
        // Type "C" matches the type the report definition opening passes to `ShowReportDef`.
        m_report = save(DB().ReportTable(), QStringLiteral("_rptdef"),
                        {{QStringLiteral("title"), QStringLiteral("Zephyr report")},
                         {QStringLiteral("type"), QStringLiteral("C")},
                         {QStringLiteral("def"), QStringLiteral("0\n6~5\n\n\n\n1\n0")}});
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        // `processEvents` does not run `deleteLater` deletions on its own, so this call is needed;
        // without it, closed frames would still be counted by `holds`.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the main window holds open: the frames in its area, the entries
    // of its Window menu and the windows its registry knows.
    std::string holds()
    {
        QStringList held;
        for (const QMdiSubWindow* sub : m_main.mdiArea()->subWindowList(QMdiArea::CreationOrder))
            held.append(QStringLiteral("frame ") + (sub->widget() ? objectTag(sub->widget()) : QString()));
        QMenu* menu = m_main.findChild<QMenu*>(QStringLiteral("mnuWindow"));
        // Emitting `aboutToShow` makes the menu rebuild its window list as if the user opened it,
        // without showing the menu.
        emit menu->aboutToShow();
        for (const QAction* action : menu->actions()) {
            if (action->objectName().startsWith(QLatin1String("mnuWindowList")))
                held.append(QStringLiteral("menu ") + action->text());
        }
        for (const QWidget* form : m_main.openForms())
            held.append(QStringLiteral("form ") + (objectTag(form).isEmpty() ? form->objectName() : objectTag(form)));
        // One string, so a failing `EXPECT_EQ` prints everything left open.
        return held.join(QStringLiteral(", ")).toStdString();
    }

    // The one window that is open now and was not among `before`.
    QWidget* opened(const QList<QWidget*>& before)
    {
        QList<QWidget*> added;
        for (QWidget* form : m_main.openForms()) {
            if (!before.contains(form))
                added.append(form);
        }
        // Null when no window or more than one window opened, so a command that opens two windows
        // fails the caller's check.
        return added.size() == 1 ? added.first() : nullptr;
    }

    void productReport()
    {
        ModalScript filter;
        // The step assumes the dialog it gets is the product/service filter, and accepts it with
        // its defaults.
        filter.then([](QDialog& d) { static_cast<frmPSFilterDlg&>(d).OKButton->click(); });
        // Needs the report list open; `findChild` returns null otherwise.
        m_main.findChild<frmReportList*>()->cmdNewProductReport->click();
    }

    std::vector<Opening> openings()
    {
        const QString zephyr = QStringLiteral("Zephyr");
        return {
            {"customer", [this] { m_main.ShowCustomer(m_cust, false); }, zephyr, own(&frmCustomer::CancelButton)},
            {"product/service", [this] { m_main.ShowPS(m_ps, m_cust, false); }, zephyr, own(&frmPS::CancelButton)},
            {"issue", [this] { m_main.ShowIssue(m_issue, -1, false, -1); }, zephyr, own(&frmIssue::CancelButton)},
            {"issue template", [this] { m_main.ShowIssueTemplate(m_template, false); }, zephyr,
             own(&frmIssueTemplate::CancelButton)},
            {"report definition", [this] { m_main.ShowReportDef(m_report, QStringLiteral("C"), false); }, zephyr,
             own(&frmReportDef::CancelButton)},
            {"report output", [this] { m_main.ShowReport(m_report); }, zephyr, own(&frmReportDisplay::CancelButton)},
            {"report list", [this] { m_main.Reports(); }, zephyr, own(&frmReportList::CancelButton)},
            {"customer list", [this] { lookupCustomers(m_main); }, zephyr, own(&frmCustomerList::CancelButton)},
            {"issue list", [this] { searchIssues(m_main); }, zephyr, own(&frmIssueList::CancelButton)},
            {"my issues", [this] { m_main.MyIssues(); }, zephyr, own(&frmMyIssues::CancelButton)},
            {"purge wizard", [this] { m_main.PurgeOldIssues(); }, QStringLiteral("Purge (Delete) Old Issues Wizard"),
             own(&frmPurgeIssues::CancelButton)},
            {"import wizard", [this] { m_main.ImportData(); }, QStringLiteral("Import Data Wizard"),
             own(&frmDataImport::CancelButton)},
            {"product/service report", [this] { productReport(); }, zephyr, own(&frmProductReportDisplay::CancelButton),
             false, [this] { m_main.Reports(); }},
            {"help center", [this] { m_main.HelpCenter(); }, QStringLiteral("Help Center"),
             own(&frmWelcome::cmdCancel)},
            {"lookup customer", [this] { m_main.LookupCustomer(); }, QStringLiteral("Lookup Customer"),
             own(&frmLookupCustomer::CancelButton), true},
            {"search issues", [this] { m_main.SearchIssues(); }, QStringLiteral("Search Issues"),
             own(&frmSearchIssues::CancelButton), true},
            {"issue templates", [this] { m_main.ManageIssueTemplates(); }, zephyr,
             own(&frmEditIssueTemplates::cmdClose), true},
            {"template choice",
             [this] {
                 // The chosen id is ignored; only the dialog matters here.
                 qint32 id = 0;
                 (void)m_main.GetIssueTemplateID(id);
             },
             zephyr, own(&frmSelectIssueTemplate::cmdCancel), true},
            {"users", [this] { m_main.UserManagement(); }, QString::fromLatin1(ShippedData::admin().login),
             own(&frmUsers::OKButton), true},
            {"customizations", shownModally([this] { m_main.Customizations(); }), QStringLiteral("Customizations"),
             own(&frmPreferences::CancelButton), true},
            {"list editor", shownModally([this] { m_main.EditCustomerCategory(); }),
             QStringLiteral("Customer Categories"), own(&frmEditCategories::cmdClose), true},
            {"e-mail options", shownModally([this] { m_main.EmailHandlerDlg(); }), QStringLiteral("Options"),
             own(&frmOptions::CancelButton), true},
            {"change password", shownModally([this] { m_main.ChangePassword(); }), QStringLiteral("*CURRENT* Password"),
             own(&frmChangePWD::cmdCancel), true},
        };
    }

    // Opens the window, closes it, and opens it once more: nothing of it
    // may stay behind after a close, and the new one shows its content.
    void closesWholeAndReopens(const Opening& o, CloseBy how)
    {
        SCOPED_TRACE(o.name);
        // The opener's window opens before the baseline, so it counts as already held.
        if (o.opener)
            o.opener();
        const std::string before = holds();
        const QList<QWidget*> forms = m_main.openForms();
        if (o.dialog) {
            // Two passes: first with the requested way of closing, then with the button. The Esc
            // test therefore closes once by Esc and once by button, and both passes must leave the
            // main window as it was.
            for (CloseBy pass : {how, CloseBy::Button}) {
                bool seen = false;
                // The handler records what the dialog shows and closes it while `open` is blocked.
                bmtest::whenModal<QDialog>([&](QDialog* d) {
                    seen = shows(d, o.shows);
                    closeWindow(d, o.button(d), pass);
                });
                o.open();
                settle();
                EXPECT_TRUE(seen);
                // After the dialog closes, no modal widget may remain.
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                EXPECT_EQ(holds(), before);
            }
            return;
        }
        for (CloseBy pass : {how, CloseBy::Button}) {
            o.open();
            // `forms` is taken once; after the first pass closes everything it added, the reopened
            // window is again the only new form.
            QWidget* window = opened(forms);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(shows(window, o.shows));
            closeWindow(window, o.button(window), pass);
            // Deferred deletions run before comparing, so a closed frame that lingers fails the
            // check.
            settle();
            EXPECT_EQ(holds(), before);
        }
    }

    void closesWholeAndReopens(CloseBy how)
    {
        for (const Opening& o : openings()) {
            closesWholeAndReopens(o, how);
            // Clears what the opener left, so the next kind's baseline starts from an empty area.
            m_main.closeChildren();
            settle();
        }
    }

    // Opens every window kind in turn (after `before`, when given) and runs
    // `check` on it while it is open (a dialog while it is shown modally),
    // then closes every window.
    void withEveryWindow(const std::function<void(QWidget* window)>& check, const std::function<void()>& before = {})
    {
        for (const Opening& o : openings()) {
            SCOPED_TRACE(o.name);
            if (before)
                before();
            if (o.opener)
                o.opener();
            if (o.dialog) {
                bool shown = false;
                bmtest::whenModal<QDialog>([&](QDialog* d) {
                    shown = true;
                    // Pending show and layout events are handled before `check` inspects the
                    // dialog.
                    settle();
                    check(d);
                });
                o.open();
                settle();
                EXPECT_TRUE(shown);
            } else {
                const QList<QWidget*> forms = m_main.openForms();
                o.open();
                QWidget* window = opened(forms);
                // A non-fatal check, so the remaining kinds still run when one opens nothing.
                EXPECT_NE(window, nullptr);
                if (window) {
                    settle();
                    check(window);
                }
            }
            m_main.closeChildren();
            settle();
        }
    }

    // The user whose under-edit mark the row carries (0: none).
    static qint32 markOf(const QString& table, qint32 rowId)
    {
        // Reads only the row's `_lockinfo` fields; `underedit` holds the rowid of the user editing
        // it.
        RecColl coll(table, rowId, QStringLiteral("_lockinfo"));
        EXPECT_TRUE(DB().ReadRecord(coll, true));
        return coll.value(QStringLiteral("underedit")).toInt();
    }

    // A stored record's window, opened and put in edit mode by its edit
    // button.
    RecordForm* editing(const std::function<void()>& open)
    {
        const QList<QWidget*> forms = m_main.openForms();
        open();
        QWidget* window = opened(forms);
        auto* form = dynamic_cast<RecordForm*>(window);
        if (!form)
            return nullptr;
        // Clicking the edit label is the user's way into edit mode. The result is null if the
        // window is not a RecordForm or stays out of edit mode, so callers assert on it.
        form->lblEdit->click();
        return form->EM->InEditMode() ? form : nullptr;
    }

    frmMain m_main;
    // Record ids stay 0 until `seed` fills them in the constructor.
    qint32 m_hosting = 0, m_cust = 0, m_ps = 0, m_issue = 0, m_template = 0, m_report = 0;
};

} // namespace
