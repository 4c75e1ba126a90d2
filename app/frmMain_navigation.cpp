/*
 * Opens the application's windows. Record windows for customers, products/services, issues,
 * templates and reports are first raised when a window with the same tag is already loaded.
 * Otherwise the record is checked in its table when its identifier is 1 or more, and then a window
 * is created through WindowCreators, initialised and added to the MDI area. Lookup and search
 * dialogs run modally through runDialog, and their results are read before the dialog is
 * destroyed. Single windows carry fixed tags so that only one of each is open.
 */
#include "app/frmMain.h"

#include "app/frmWelcome.h"
#include "common/Product.h"
#include "common/PromptService.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "data/Schema.h"
#include "data/clsDB.h"
#include "forms/WindowInterfaces.h"
#include "forms/clsForm.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

// Opening windows: record windows on a row, the single windows, and the
// lookups, searches and administration dialogs that lead to them.

using Kind = WindowCreators::Kind;

namespace {

// A typed row identifier: a whole number from 1 to 2147483647, blanks
// around it allowed. Anything else (a sign, a fraction, letters, zero, a
// number too large) is no identifier.
std::optional<qint32> rowIdentifier(const QString& typed)
{
    // Example: " 42 " gives 42, while "-5", "+5", "4.2", "0" and "2147483648" all give no
    // identifier.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Checking for digits first keeps signs and other characters out, which toLongLong would
    // otherwise accept.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // A digit string too long for a 64-bit value fails conversion and ok is false. The range check
    // keeps the value inside qint32.
    if (!ok || value < 1 || value > 2147483647LL)
        return std::nullopt;
    return qint32(value);
}

// Shows the database object's message when the row is not there.
bool rowExists(const QString& path, Schema::Table table, qint32 id)
{
    // Passes the table's file name and path to the database object, which reports a missing row
    // itself.
    return DB().CheckIfRecExists(path, Schema::dataFileName(table), id, false);
}

} // namespace

bool frmMain::bringForward(const QString& tag)
{
    if (!SysUI().IsFormLoaded(tag))
        return false;
    SysUI().BringFormToTop(tag);
    return true;
}

QWidget* frmMain::makeWindow(Kind kind, QWidget* parent) { return WindowCreators::create(kind, parent); }

// The unique_ptr deletes a window that is not a QDialog, and null is returned. For a dialog,
// ownership moves to the returned pointer, so the caller can read results after exec until it
// resets or drops the pointer.
std::unique_ptr<QDialog> frmMain::runDialog(Kind kind)
{
    std::unique_ptr<QWidget> window(makeWindow(kind, this));
    std::unique_ptr<QDialog> dialog(qobject_cast<QDialog*>(window.get()));
    if (!dialog)
        return nullptr;
    (void)window.release();
    dialog->exec();
    return dialog;
}

// The window's first reads may fail in a box (its row or its customer gone,
// a table out of reach), behind which it may be closed: then it is not put
// in the window area.
void frmMain::openRecordWindow(QWidget* window, qint32 rowId, bool editMode)
{
    // The QPointer becomes null if Init deletes the window, so a deleted window is never added.
    const QPointer<QWidget> alive(window);
    if (auto* form = dynamic_cast<clsForm*>(window))
        form->Init(rowId, editMode);
    if (alive)
        addMdiChild(window);
}

void frmMain::ShowCustomer(qint32 CustID, bool EditMode)
{
    // Tags are a letter plus the identifier, for example "C17" for customer 17.
    if (bringForward(QStringLiteral("C%1").arg(CustID)))
        return;
    // Identifiers below 1 skip the existence check. NewCustomer passes -1 for a blank record.
    if (CustID >= 1 && !rowExists(DB().CustomerTable(), Schema::Table::Cust, CustID))
        return;
    if (QWidget* window = makeWindow(Kind::Customer))
        openRecordWindow(window, CustID, EditMode);
}

void frmMain::ShowPS(qint32 PSID, qint32 CustID, bool EditMode)
{
    // A product/service needs a customer. A customer id below 1 opens nothing, not even a raised
    // window.
    if (CustID < 1)
        return;
    if (bringForward(QStringLiteral("P%1").arg(PSID)))
        return;
    // For an existing product/service, both its customer row and its own row must be present.
    if (PSID >= 1
        && (!rowExists(DB().CustomerTable(), Schema::Table::Cust, CustID)
            || !rowExists(DB().Customers2PSTable(), Schema::Table::CustPs, PSID)))
        return;
    QWidget* window = makeWindow(Kind::PS);
    if (!window)
        return;
    if (auto* ps = dynamic_cast<PSWindow*>(window))
        ps->SetCustID(CustID);
    openRecordWindow(window, PSID, EditMode);
}

void frmMain::ShowIssue(qint32 IssueID, qint32 CustID, bool EditMode, qint32 TemplateID)
{
    if (bringForward(QStringLiteral("I%1").arg(IssueID)))
        return;
    if (IssueID >= 1 && !rowExists(DB().IssuesTable(), Schema::Table::Issues, IssueID))
        return;
    QWidget* window = makeWindow(Kind::Issue);
    if (!window)
        return;
    // Customer and template identifiers pass through unchanged. Lookups by issue number pass -1
    // for both.
    if (auto* issue = dynamic_cast<IssueWindow*>(window)) {
        issue->SetCustID(CustID);
        issue->SetTemplateID(TemplateID);
    }
    openRecordWindow(window, IssueID, EditMode);
}

void frmMain::ShowIssueTemplate(qint32 TemplateID, bool EditMode)
{
    // Only positive template identifiers are accepted, so no blank template is opened here.
    if (TemplateID < 1 || bringForward(QStringLiteral("T%1").arg(TemplateID)))
        return;
    if (!rowExists(DB().IssuesTemplatesTable(), Schema::Table::ITempl, TemplateID))
        return;
    if (QWidget* window = makeWindow(Kind::IssueTemplate))
        openRecordWindow(window, TemplateID, EditMode);
}

void frmMain::ShowReportDef(qint32 RptID, const QString& RptType, bool EditMode)
{
    if (bringForward(QStringLiteral("REPORTDEF%1").arg(RptID)))
        return;
    if (RptID >= 1 && !rowExists(DB().ReportTable(), Schema::Table::Rep, RptID))
        return;
    QWidget* window = makeWindow(Kind::ReportDef);
    if (!window)
        return;
    // The report type is set only for a new definition, whose identifier is below 1.
    if (auto* def = dynamic_cast<ReportDefWindow*>(window); def && RptID < 1)
        def->SetRptType(RptType);
    openRecordWindow(window, RptID, EditMode);
}

void frmMain::ShowReport(qint32 RptID)
{
    if (RptID < 1 || bringForward(QStringLiteral("REPORTDISPLAY%1").arg(RptID)))
        return;
    if (!rowExists(DB().ReportTable(), Schema::Table::Rep, RptID))
        return;
    QWidget* window = makeWindow(Kind::ReportDisplay);
    if (!window)
        return;
    // Same deletion guard as openRecordWindow. Report windows take only the identifier and no edit
    // mode.
    const QPointer<QWidget> alive(window);
    if (auto* report = dynamic_cast<ReportDisplayWindow*>(window))
        report->Init(RptID);
    if (alive)
        addMdiChild(window);
}

void frmMain::NewCustomer()
{
    // Needs the customer permission. -1 opens a blank customer in edit mode.
    if (DB().Perm_Customers())
        ShowCustomer(-1, true);
}

void frmMain::LookupCustomer()
{
    std::unique_ptr<QDialog> dialog = runDialog(Kind::LookupCustomer);
    const auto* lookup = dynamic_cast<LookupCustomerDialog*>(dialog.get());
    if (!lookup || !lookup->OKPressed())
        return;
    const QString searchStr = lookup->SearchStr();
    const int searchType = lookup->SearchType();
    // Both results are copied before the dialog is destroyed.
    dialog.reset();
    // For search type 5, the trimmed search text is converted with toInt and shown read-only.
    // Every other type opens a customer list.
    if (searchType == 5) {
        ShowCustomer(searchStr.trimmed().toInt(), false);
        return;
    }
    QWidget* list = makeWindow(Kind::CustomerList);
    if (!list)
        return;
    if (auto* customers = dynamic_cast<CustomerListWindow*>(list))
        customers->Init(searchStr, searchType);
    addMdiChild(list);
}

void frmMain::SearchIssues()
{
    std::unique_ptr<QDialog> dialog = runDialog(Kind::SearchIssues);
    const auto* search = dynamic_cast<SearchIssuesDialog*>(dialog.get());
    if (!search || !search->OKPressed())
        return;
    QWidget* list = makeWindow(Kind::IssueList);
    if (!list)
        return;
    if (auto* issues = dynamic_cast<IssueListWindow*>(list)) {
        issues->SetSearchFields(search->SearchShortDesc(), search->SearchDescription(), search->SearchResolution());
        issues->Init(search->SearchText(), search->SearchType(), search->PSID());
    }
    // The dialog stays alive until the list has read its search values. Only then is it destroyed.
    dialog.reset();
    addMdiChild(list);
}

qint32 frmMain::promptRowIdentifier(const QString& what, int helpContext)
{
    // Asks again after each invalid entry. An empty answer or a cancelled box returns 0, which
    // callers treat as no identifier.
    for (;;) {
        const std::optional<QString> answer = Prompts().inputBox(QStringLiteral("Enter ") + what, Product::name(),
                                                                 QString(), helpContext);
        const QString typed = answer.value_or(QString()).trimmed();
        if (typed.isEmpty())
            return 0;
        if (const std::optional<qint32> id = rowIdentifier(typed))
            return *id;
        MsgBox(QStringLiteral("Please enter a numeric value for ") + what + QLatin1Char('!'), MsgStyle::Exclamation);
    }
}

void frmMain::LookupByIssueNumber()
{
    // -1 is passed for both the customer and the template.
    if (const qint32 id = promptRowIdentifier(QStringLiteral("Issue ID"), 1220))
        ShowIssue(id, -1, false, -1);
}

void frmMain::LookupByCustomerNumber()
{
    if (const qint32 id = promptRowIdentifier(QStringLiteral("Customer ID"), 1210))
        ShowCustomer(id, false);
}

void frmMain::openSingleWindow(Kind kind, const QString& tag)
{
    if (bringForward(tag))
        return;
    QWidget* window = makeWindow(kind);
    if (!window)
        return;
    // The tag lets bringForward find this window on the next request.
    setObjectTag(window, tag);
    // Only the report list receives an Init call, and only when the window has that type.
    if (auto* reports = dynamic_cast<ReportListWindow*>(window); reports && kind == Kind::ReportList)
        reports->Init();
    addMdiChild(window);
}

void frmMain::MyIssues() { openSingleWindow(Kind::MyIssues, QStringLiteral("MYISSUES")); }

void frmMain::Reports() { openSingleWindow(Kind::ReportList, QStringLiteral("REPORTS")); }

// A loaded window under the tag "MAIN_HELP" is raised. Otherwise a new welcome window is shown
// modeless, parented to the main window.
void frmMain::HelpCenter()
{
    if (bringForward(QStringLiteral("MAIN_HELP")))
        return;
    auto* welcome = new frmWelcome(this);
    welcome->show();
}
