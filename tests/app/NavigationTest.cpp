/*
 * Tests frmMain's navigation: opening record, list and dialog windows, reusing windows found by
 * tag, refusing missing rows or absent permissions, and passing notices to open windows. The
 * fixture opens a new database and registers fake windows in WindowCreators for every kind. The
 * fakes append each call to m_log, so each test compares the log with the calls frmMain should
 * make and their order. Record fakes tag themselves with their kind letter and row, and frmMain
 * looks windows up by that tag. Fake dialogs return from exec at once with answers that m_prepare
 * sets when each dialog is made.
 */
#include "AppFixture.h"
#include "BlankRow.h"
#include "IdleForm.h"

#include "app/frmMain.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/frmCalendar.h"
#include "data/clsDB.h"
#include "forms/WindowCreators.h"
#include "forms/WindowInterfaces.h"
#include "forms/clsForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {

using Kind = WindowCreators::Kind;

// What the navigation did to the windows it made, in order.
using Log = QStringList;

// A window of any record kind that writes down what it is given.
class FakeRecordWindow : public QWidget,
                         public IdleForm,
                         public PSWindow,
                         public IssueWindow,
                         public ReportDefWindow,
                         public ReportDisplayWindow,
                         public NotifyCustomerTarget {
public:
    // The kind prefix becomes the start of the window's tag and of every log line.
    FakeRecordWindow(QString kind, Log& log) : m_kind(std::move(kind)), m_log(log) {}

    // The tag is kind plus row, e.g. "C1000" or "C-1" for a new record; EditMode is logged as 1 or
    // 0.
    void Init(qint32 RowID, bool EditMode) override
    {
        setObjectTag(this, m_kind + QString::number(RowID));
        m_log.append(QStringLiteral("%1 Init %2 %3").arg(m_kind).arg(RowID).arg(EditMode));
    }
    // The report display's Init: the tag and the log line carry the report id.
    void Init(qint32 RptID) override
    {
        setObjectTag(this, m_kind + QString::number(RptID));
        m_log.append(QStringLiteral("%1 Init %2").arg(m_kind).arg(RptID));
    }
    void SetCustID(qint32 id) override { m_log.append(QStringLiteral("%1 CustID %2").arg(m_kind).arg(id)); }
    void SetTemplateID(qint32 id) override { m_log.append(QStringLiteral("%1 TemplateID %2").arg(m_kind).arg(id)); }
    void SetRptType(const QString& type) override { m_log.append(m_kind + QStringLiteral(" RptType ") + type); }
    // Logs the tag, not the kind, so a test can tell which customer window received the notice.
    void LV_LoadIssues(qint32 id) override
    {
        m_log.append(QStringLiteral("%1 LV_LoadIssues %2").arg(objectTag(this)).arg(id));
    }
    void LV_LoadPS(qint32 id) override { m_log.append(QStringLiteral("%1 LV_LoadPS %2").arg(objectTag(this)).arg(id)); }

private:
    QString m_kind;
    Log& m_log;
};

// A list window (customer list, issue list, report list, single windows).
class FakeListWindow : public QWidget,
                       public CustomerListWindow,
                       public IssueListWindow,
                       public ReportListWindow,
                       public NotifyReportListTarget {
public:
    FakeListWindow(QString name, Log& log) : m_name(std::move(name)), m_log(log) {}
    // The text and type given to a list, e.g. "CustomerList Init Smith 2".
    void Init(const QString& text, int type) override
    {
        m_log.append(QStringLiteral("%1 Init %2 %3").arg(m_name, text).arg(type));
    }
    // The three flags are logged as digits, e.g. "101".
    void SetSearchFields(bool a, bool b, bool c) override
    {
        m_log.append(QStringLiteral("%1 Fields %2%3%4").arg(m_name).arg(a).arg(b).arg(c));
    }
    void Init(const QString& text, int type, qint32 psid) override
    {
        m_log.append(QStringLiteral("%1 Init %2 %3 %4").arg(m_name, text).arg(type).arg(psid));
    }
    // The no-argument Init, logged e.g. as "ReportList Init".
    void Init() override { m_log.append(m_name + QStringLiteral(" Init")); }
    void LoadData(qint32 id) override { m_log.append(QStringLiteral("%1 LoadData %2").arg(m_name).arg(id)); }

private:
    QString m_name;
    Log& m_log;
};

// A dialog that "runs" without blocking and hands back set answers.
class FakeDialog : public QDialog,
                   public LookupCustomerDialog,
                   public SearchIssuesDialog,
                   public EditIssueTemplatesDialog,
                   public SelectIssueTemplateDialog {
public:
    FakeDialog(QWidget* parent, QString name, Log& log) : QDialog(parent), m_name(std::move(name)), m_log(log) {}
    // The "unloaded" line proves frmMain deleted the dialog, and where that falls in the order.
    ~FakeDialog() override { m_log.append(m_name + QStringLiteral(" unloaded")); }
    // Returns at once: logs, runs the optional hook, then reports Accepted only if ok is set.
    int exec() override
    {
        m_log.append(m_name + QStringLiteral(" shown"));
        if (onExec)
            onExec();
        return ok ? Accepted : Rejected;
    }

    // Every answer comes from the public fields below, and their defaults mean cancelled.
    bool OKPressed() const override { return ok; }
    QString SearchStr() const override { return text; }
    QString SearchText() const override { return text; }
    int SearchType() const override { return type; }
    // A fixed product/service id of 77, which appears in the issue list's Init.
    qint32 PSID() const override { return 77; }
    // Together with the next two lines these give the flags true, false, true, logged as "101".
    bool SearchShortDesc() const override { return true; }
    bool SearchDescription() const override { return false; }
    bool SearchResolution() const override { return true; }
    qint32 TemplateID() const override { return id; }

    bool ok = false;
    QString text;
    int type = 0;
    qint32 id = 0;
    std::function<void()> onExec;

private:
    QString m_name;
    Log& m_log;
};

class NavigationTest : public AppFixture {
protected:
    NavigationTest()
    {
        // Every test starts with an open, empty database.
        openNewDatabase();
        const std::pair<Kind, const char*> records[] = {
            {Kind::Customer, "C"},
            {Kind::PS, "P"},
            {Kind::Issue, "I"},
            {Kind::IssueTemplate, "T"},
            {Kind::ReportDef, "REPORTDEF"},
            {Kind::ReportDisplay, "REPORTDISPLAY"},
        };
        for (const auto& [kind, tag] : records) {
            const QString name = QString::fromLatin1(tag);
            // Record fakes log nothing when made; only their Init and setter calls appear.
            WindowCreators::set(kind, [this, name](QWidget*) { return new FakeRecordWindow(name, m_log); });
        }
        const std::pair<Kind, const char*> lists[] = {
            {Kind::CustomerList, "CustomerList"}, {Kind::IssueList, "IssueList"}, {Kind::ReportList, "ReportList"},
            {Kind::MyIssues, "MyIssues"},         {Kind::PurgeIssues, "Purge"},   {Kind::DataImport, "Import"},
        };
        for (const auto& [kind, tag] : lists) {
            const QString name = QString::fromLatin1(tag);
            WindowCreators::set(kind, [this, name](QWidget*) {
                // Logged so that tests can see a single window was made only once.
                m_log.append(name + QStringLiteral(" made"));
                return new FakeListWindow(name, m_log);
            });
        }
        const std::pair<Kind, const char*> dialogs[] = {
            {Kind::LookupCustomer, "Lookup"},
            {Kind::SearchIssues, "Search"},
            {Kind::EditIssueTemplates, "Templates"},
            {Kind::SelectIssueTemplate, "Picker"},
            {Kind::Users, "Users"},
        };
        for (const auto& [kind, tag] : dialogs) {
            const QString name = QString::fromLatin1(tag);
            WindowCreators::set(kind, [this, name](QWidget* parent) {
                // Dialogs must be parented to the main window.
                EXPECT_EQ(parent, &m_main) << name.toStdString();
                auto* dialog = new FakeDialog(parent, name, m_log);
                // Sets each new dialog's answers before frmMain runs it.
                if (m_prepare)
                    m_prepare(*dialog);
                return dialog;
            });
        }
    }
    // Removes the fakes so later tests get the real creators.
    ~NavigationTest() override { WindowCreators::clear(); }

    // A stored row of `rectype` with every written field blank but those
    // given; its identifier.
    qint32 addRow(const QString& path, const char* rectype, const QList<std::pair<const char*, QString>>& fields = {})
    {
        // A failed save gives -1, which is reported and still returned.
        const qint32 id = bmtest::saveBlankRow(path, QString::fromLatin1(rectype), fields);
        EXPECT_NE(id, -1);
        return id;
    }

    // In a new database the first customer is 1000, as the first test asserts.
    qint32 addCustomer() { return addRow(DB().CustomerTable(), "_customer"); }

    // Counts MDI subwindows, including plain widgets added directly.
    int windowCount() const { return int(m_main.mdiArea()->subWindowList().size()); }

    QStringList boxes() const { return shownTexts(ShownPrompt::Kind::MessageBox); }

    Log m_log;
    frmMain m_main;
    std::function<void(FakeDialog&)> m_prepare;
};

// The message shown for a row that is missing or cannot be read.
const QString kGone = QStringLiteral(
    "Record cannot be accessed or no longer exists. It may have been deleted by another user.");

TEST_F(NavigationTest, OneWindowPerRecordFoundByItsWholeTag)
{
    // A new customer (-1) twice: the second call finds the window tagged "C-1" and does not Init
    // again.
    m_main.ShowCustomer(-1, true);
    m_main.ShowCustomer(-1, true);
    EXPECT_EQ(m_log, Log{QStringLiteral("C Init -1 1")});
    EXPECT_EQ(windowCount(), 1);

    // "C100" and "C10000" are other customers than 1000.
    const qint32 id = addCustomer();
    ASSERT_EQ(id, 1000);
    // "C100" and "C10000" share a prefix with "C1000", so only a whole-tag comparison keeps them
    // apart.
    for (const char* tag : {"C100", "C10000"}) {
        auto* other = new QWidget;
        setObjectTag(other, QString::fromLatin1(tag));
        m_main.addMdiChild(other);
    }
    m_log.clear();
    m_main.ShowCustomer(1000, false);
    // The open window is reused even with a different edit mode, so Init still appears once, with
    // 0.
    m_main.ShowCustomer(1000, true);
    EXPECT_EQ(m_log, Log{QStringLiteral("C Init 1000 0")});
    // The windows are C-1, C100, C10000 and C1000.
    EXPECT_EQ(windowCount(), 4);
    EXPECT_EQ(objectTag(m_main.mdiArea()->activeSubWindow()->widget()), QStringLiteral("C1000"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(NavigationTest, StoredRowsMustExistAndRowlessCallsOpenNothing)
{
    const qint32 customer = addCustomer();
    const qint32 ps = addRow(DB().Customers2PSTable(), "_ps", {{"custid", QString::number(customer)}});
    const qint32 report = addRow(DB().ReportTable(), "_rptdef", {{"type", QStringLiteral("C")}});

    // Nothing at all: a product/service without a customer, report output
    // and templates below 1.
    m_main.ShowPS(-1, 0, true);
    // A customer id of -1 also opens nothing.
    m_main.ShowPS(ps, -1, false);
    m_main.ShowReport(0);
    m_main.ShowIssueTemplate(-1, true);
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    // Rows that are not there: the database object's message, no window.
    m_main.ShowIssue(4711, -1, false, -1);
    m_main.ShowReport(4711);
    m_main.ShowIssueTemplate(4711, true);
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageWindow), QStringList(3, kGone));

    // Values set before Init, in order; the type only for a new definition.
    m_main.ShowPS(-1, customer, true);
    // The customer and the template are set before Init; the template is 5.
    m_main.ShowIssue(-1, customer, true, 5);
    // A new definition (id 0) gets its type before Init.
    m_main.ShowReportDef(0, QStringLiteral("I"), true);
    // An existing definition keeps its own type, so no RptType line appears.
    m_main.ShowReportDef(report, QStringLiteral("I"), false);
    m_main.ShowReport(report);
    const Log expected{
        QStringLiteral("P CustID 1000"),
        QStringLiteral("P Init -1 1"),
        QStringLiteral("I CustID 1000"),
        QStringLiteral("I TemplateID 5"),
        QStringLiteral("I Init -1 1"),
        QStringLiteral("REPORTDEF RptType I"),
        QStringLiteral("REPORTDEF Init 0 1"),
        QStringLiteral("REPORTDEF Init %1 0").arg(report),
        QStringLiteral("REPORTDISPLAY Init %1").arg(report),
    };
    EXPECT_EQ(m_log, expected);

    // A stored product/service whose customer was deleted opens nothing.
    m_log.clear();
    m_prompts.clear();
    ASSERT_TRUE(DB().DeleteRecord(customer, DB().CustomerTable()));
    // The row exists, but its customer is gone.
    m_main.ShowPS(ps, customer, false);
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageWindow), QStringList{kGone});
}

TEST_F(NavigationTest, TheIdentifierPromptTakesOnlyARowIdentifier)
{
    // Customers 1000 to 1005.
    for (int i = 0; i < 6; ++i)
        addCustomer();
    // Each rejected entry is followed by an OK on the error box; zero, a negative, a decimal, a
    // number too large for qint32 and a leading '+' are all refused.
    for (const char* typed : {"abc", "0", "-3", "1.5", "99999999999", "+7"})
        m_prompts.text(QString::fromLatin1(typed)).button(MsgAnswer::Ok);
    // Blanks around the number are accepted.
    m_prompts.text(QStringLiteral(" 1005 "));
    m_main.LookupByCustomerNumber();
    EXPECT_EQ(m_log, Log{QStringLiteral("C Init 1005 0")});
    const QList<ShownPrompt>& shown = m_prompts.shown();
    // 13 prompts: six input boxes each followed by an error box, then the accepted input.
    ASSERT_EQ(shown.size(), 13);
    for (int i = 0; i < shown.size(); ++i) {
        const ShownPrompt& p = shown.at(i);
        EXPECT_EQ(p.title, QStringLiteral("Brindlemark"));
        // Input boxes sit at even positions and error boxes at odd ones.
        if (i % 2 == 0) {
            EXPECT_EQ(p.kind, ShownPrompt::Kind::InputBox);
            EXPECT_EQ(p.text, QStringLiteral("Enter Customer ID"));
            EXPECT_EQ(p.defaultText, QString());
            EXPECT_EQ(p.helpContext, 1210);
        } else {
            EXPECT_EQ(p.text, QStringLiteral("Please enter a numeric value for Customer ID!"));
            EXPECT_EQ(p.style, MsgStyle::Exclamation);
        }
    }

    // An empty answer or Cancel ends quietly; a row that is not there gets
    // the database object's message only.
    m_log.clear();
    m_prompts.clear();
    // The blank answer ends the customer lookup, Cancel ends the first issue lookup, and 4711 is
    // no stored issue.
    m_prompts.text(QStringLiteral("   ")).cancel().text(QStringLiteral("4711"));
    m_main.LookupByCustomerNumber();
    m_main.LookupByIssueNumber();
    m_main.LookupByIssueNumber();
    EXPECT_TRUE(m_log.isEmpty());
    // Three input boxes and one missing-row message.
    ASSERT_EQ(m_prompts.shown().size(), 4);
    EXPECT_EQ(m_prompts.shown().at(1).text, QStringLiteral("Enter Issue ID"));
    EXPECT_EQ(m_prompts.shown().at(1).helpContext, 1220);
    EXPECT_EQ(m_prompts.last().text, kGone);

    m_prompts.clear();
    m_prompts.text(QStringLiteral("x")).button(MsgAnswer::Ok);
    m_main.LookupByIssueNumber();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Please enter a numeric value for Issue ID!")});
}

TEST_F(NavigationTest, AdministrationCommandsRefuseWithoutTheirPermission)
{
    const QString folder = DB().DBPath();
    // The new user gets a permission string of 30 zeros.
    addUser(QStringLiteral("clerk"), QString(30, QLatin1Char('0')));
    DB().CloseDB();
    // The next database open runs as the clerk.
    m_logins.login(QStringLiteral("clerk"), QStringLiteral("clerk"));
    ASSERT_TRUE(DB().OpenDB(folder));
    using F = frmMain;
    // Member-function pointers, so every command is tried the same way.
    for (frmMain::Command command : {&F::PurgeOldIssues, &F::ImportData, &F::ManageIssueTemplates, &F::UserManagement,
                                     &F::Customizations, &F::NewCustomer}) {
        m_prompts.clear();
        (m_main.*command)();
        ASSERT_EQ(m_prompts.shown().size(), 1);
        EXPECT_TRUE(m_prompts.last().text.startsWith(QLatin1String("Sorry, you are not permitted")));
    }
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(NavigationTest, SingleWindowsOpenOnceAndDialogsAreUnloadedAfterUse)
{
    m_main.MyIssues();
    // A second call reuses the open window, so each kind is made once; the report list is also
    // Init'ed once.
    m_main.MyIssues();
    m_main.Reports();
    m_main.Reports();
    m_main.PurgeOldIssues();
    m_main.ImportData();
    m_main.ImportData();
    const Log expected{QStringLiteral("MyIssues made"), QStringLiteral("ReportList made"),
                       QStringLiteral("ReportList Init"), QStringLiteral("Purge made"), QStringLiteral("Import made")};
    EXPECT_EQ(m_log, expected);
    QStringList tags;
    // Tags in the order the windows were opened.
    for (QMdiSubWindow* sub : m_main.mdiArea()->subWindowList())
        tags.append(objectTag(sub->widget()));
    EXPECT_EQ(tags,
              (QStringList{QStringLiteral("MYISSUES"), QStringLiteral("REPORTS"), QStringLiteral("PURGEISSUES"),
                           QStringLiteral("IMPORTDATA")}));

    // The template manager opens a template only for an identifier above 0.
    const qint32 templ = addRow(DB().IssuesTemplatesTable(), "_issuetemplate");
    // 0 and -1 open no template; a stored id opens it in edit mode after the manager is unloaded.
    for (const qint32 id : {0, -1, templ}) {
        m_log.clear();
        m_prepare = [id](FakeDialog& d) { d.id = id; };
        m_main.ManageIssueTemplates();
        Log want{QStringLiteral("Templates shown"), QStringLiteral("Templates unloaded")};
        if (id > 0)
            want.append(QStringLiteral("T Init %1 1").arg(id));
        EXPECT_EQ(m_log, want) << id;
    }

    // Users: shown and unloaded.
    m_log.clear();
    m_main.UserManagement();
    EXPECT_EQ(m_log, (Log{QStringLiteral("Users shown"), QStringLiteral("Users unloaded")}));
}

TEST_F(NavigationTest, SearchesHandTheirAnswersToANewList)
{
    const qint32 customer = addCustomer();
    // Cancelled: nothing but the dialog.
    m_main.LookupCustomer();
    m_main.SearchIssues();
    EXPECT_EQ(m_log,
              (Log{QStringLiteral("Lookup shown"), QStringLiteral("Lookup unloaded"), QStringLiteral("Search shown"),
                   QStringLiteral("Search unloaded")}));

    // Type 5 is a customer row; other types fill a customer list.
    m_log.clear();
    m_prepare = [customer](FakeDialog& d) {
        d.ok = true;
        // Type 5 makes the text a customer id, which opens that customer directly.
        d.type = 5;
        d.text = QString::number(customer);
    };
    m_main.LookupCustomer();
    // This preparation also applies to the issue search below.
    m_prepare = [](FakeDialog& d) {
        d.ok = true;
        d.type = 2;
        d.text = QStringLiteral("Smith");
    };
    m_main.LookupCustomer();
    // The search dialog is unloaded only after the issue list has its flags and Init, so its
    // answers are read while it still exists.
    m_main.SearchIssues();
    // clang-format off
    const Log expected{
        QStringLiteral("Lookup shown"),        QStringLiteral("Lookup unloaded"),
        QStringLiteral("C Init 1000 0"),       QStringLiteral("Lookup shown"),
        QStringLiteral("Lookup unloaded"),     QStringLiteral("CustomerList made"),
        QStringLiteral("CustomerList Init Smith 2"), QStringLiteral("Search shown"),
        QStringLiteral("IssueList made"),      QStringLiteral("IssueList Fields 101"),
        QStringLiteral("IssueList Init Smith 2 77"), QStringLiteral("Search unloaded"),
    };
    // clang-format on
    EXPECT_EQ(m_log, expected);
    // The windows are C1000, the customer list and the issue list.
    EXPECT_EQ(windowCount(), 3);
}

TEST_F(NavigationTest, ANoticeReloadsOnlyTheNamedListOfOneWindow)
{
    const qint32 first = addCustomer();
    const qint32 second = addCustomer();
    m_main.ShowCustomer(first, false);
    m_main.ShowCustomer(second, false);
    // Shares the "C4711" tag form but has no notice interface, so it is skipped.
    auto* plain = new QWidget; // a window without the notice interface
    setObjectTag(plain, QStringLiteral("C4711"));
    m_main.addMdiChild(plain);
    m_main.Reports();
    m_log.clear();

    // Kind 1 reloads issues, kind 2 reloads products/services, and kind 3 does nothing.
    m_main.NotifyCustomer(second, 1, 88);
    m_main.NotifyCustomer(first, 2, 99);
    m_main.NotifyCustomer(first, 3, 99);
    // Found by its tag but lacking the interface: nothing happens.
    m_main.NotifyCustomer(4711, 1, 5);
    // No window has this tag: nothing happens.
    m_main.NotifyCustomer(4712, 1, 5);
    m_main.NotifyReportList(42);
    const Log expected{QStringLiteral("C1001 LV_LoadIssues 88"), QStringLiteral("C1000 LV_LoadPS 99"),
                       QStringLiteral("ReportList LoadData 42")};
    EXPECT_EQ(m_log, expected);

    // No report list open: nothing.
    m_log.clear();
    // Closes every window, including the report list.
    m_main.mnuWindowCloseAll_Click();
    m_main.NotifyReportList(42);
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(NavigationTest, TemplatePickerAndCalendarGiveNothingWhenCancelled)
{
    qint32 templateId = -1;
    // Cancelled: false is returned and the output is left at -1.
    EXPECT_FALSE(m_main.GetIssueTemplateID(templateId));
    EXPECT_EQ(templateId, -1);
    m_prepare = [](FakeDialog& d) {
        d.ok = true;
        d.id = 1003;
    };
    EXPECT_TRUE(m_main.GetIssueTemplateID(templateId));
    EXPECT_EQ(templateId, 1003);
    EXPECT_EQ(m_log,
              (Log{QStringLiteral("Picker shown"), QStringLiteral("Picker unloaded"), QStringLiteral("Picker shown"),
                   QStringLiteral("Picker unloaded")}));

    // A fixed US English locale, so the date text and the button caption are predictable.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto pressOnCalendar = [](bool ok) {
        // Queued before the modal calendar starts, so it fires inside the calendar's own event
        // loop.
        QTimer::singleShot(0, [ok] {
            auto* calendar = qobject_cast<frmCalendar*>(QApplication::activeModalWidget());
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(calendar->OKButton->text(), QStringLiteral("OK"));
            (ok ? calendar->OKButton : calendar->CancelButton)->click();
        });
    };
    pressOnCalendar(false);
    // Cancel gives an empty string.
    EXPECT_EQ(m_main.GetShortDateFromPopupCalendar(QStringLiteral("3/1/2024")), QString());
    pressOnCalendar(true);
    // OK returns the date that was passed in, unchanged.
    EXPECT_EQ(m_main.GetShortDateFromPopupCalendar(QStringLiteral("3/1/2024")), QStringLiteral("3/1/2024"));
    // Resets the default locale for the tests that follow.
    QLocale::setDefault(QLocale::system());
}

} // namespace
