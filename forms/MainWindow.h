#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QMdiSubWindow;
class QWidget;

// What the windows of the program ask of the main window: the records and
// windows it opens, the notices it passes on, the pickers and list editors
// it shows, and mail. The main window implements it; a window finds it with
// mainWindow() and knows nothing else of it.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    // The owner of the program's dialogs.
    virtual QWidget* hWnd() = 0;

    // --- Records and windows ----------------------------------------------
    // One window per record, found by its whole tag (kind and row
    // identifier): an open one comes forward, unchanged. A stored row (1 or
    // more) must exist (the database object tells the user when it does not);
    // below 1 opens a new record.
    virtual void ShowCustomer(qint32 CustID, bool EditMode) = 0;
    // Nothing for a customer below 1; a stored product/service also needs
    // its customer.
    virtual void ShowPS(qint32 PSID, qint32 CustID, bool EditMode) = 0;
    virtual void ShowIssue(qint32 IssueID, qint32 CustID, bool EditMode, qint32 TemplateID) = 0;
    // The type goes to a new definition only.
    virtual void ShowReportDef(qint32 RptID, const QString& RptType, bool EditMode) = 0;
    // Stored reports only: nothing below 1.
    virtual void ShowReport(qint32 RptID) = 0;
    // Opens `form` (tagged, owned by the main window's work area from now
    // on) as a child window of the main window and shows it.
    virtual QMdiSubWindow* addMdiChild(QWidget* form) = 0;

    // --- List editors -------------------------------------------------------
    virtual void EditCustomerCategory() = 0;
    virtual void EditProductServiceCategory() = 0;
    virtual void EditContractTypesCategory() = 0;
    virtual void EditContractDurationsCategory() = 0;
    virtual void EditStateCategory() = 0;
    virtual void EditCountryCategory() = 0;
    virtual void EditIssueStatusCategory() = 0;
    virtual void EditIssueActionsCategory() = 0;
    virtual void EditIssuePriorityCategory() = 0;
    virtual void EditIssueCategory() = 0;
    // The quick entry list of a custom field (category types 200 to 205).
    virtual void EditCustomFieldCategory(qint32 catType) = 0;

    // --- Notices and pickers ------------------------------------------------
    // The open window of customer `CustID` reloads its issue list (`What` 1)
    // or its product/service list (2), selecting `RowID`; anything else, or
    // no such window, does nothing.
    virtual void NotifyCustomer(qint32 CustID, int What, qint32 RowID) = 0;
    // The open report list reloads, selecting `RptID`.
    virtual void NotifyReportList(qint32 RptID) = 0;
    // The date picker over `initialDate`: the chosen short date, or "" when
    // cancelled.
    virtual QString GetShortDateFromPopupCalendar(const QString& initialDate) = 0;
    // The template picker: on OK `TemplateID` becomes the chosen template
    // (-1 "Blank Issue") and the result is true; otherwise it is left alone.
    virtual bool GetIssueTemplateID(qint32& TemplateID) = 0;
    // The backup advice for `dataDir` (empty: the open database's folder).
    virtual QString BackupMsg(const QString& dataDir = QString()) const = 0;
    // The image of list rows at `index` of the main window's list images;
    // a null icon for an index it does not have.
    virtual QIcon listImage(int index) const = 0;

    // --- E-mail -------------------------------------------------------------
    // Hands the message to the user's mail program through the chosen
    // handler (asking for it first while none is chosen; handler 1 when the
    // user chooses none) and returns without waiting for the program. When
    // the program has ended having taken the message (which says nothing
    // about its being sent), the main window comes forward; when it could
    // not take it, the error box and the handler's failure message are
    // shown then, and `failed` (may be empty) runs after them.
    virtual void SendMail(const QString& toAddress, const QString& subject, const QString& body,
                          std::function<void()> failed = {}) = 0;
    // The failure messages of the two handlers.
    static void NoMAPIMsg();
    static void NoOutlookMsg();
    // The failure message of the chosen mail option: NoOutlookMsg for
    // handler 2, else NoMAPIMsg (handler 1 is also what serves while none
    // is chosen).
    static void NoMailMsg();
    // The stored handler: 1 or 2, any other value 0 (none chosen).
    static qint32 GetEmailHandler();
    // Stores the handler; False when the settings could not be written.
    static bool SetEmailHandler(qint32 handler);
};

// The program's main window, as the window registry knows it; null when
// there is none (a window built alone, or before the main window is up).
// Windows reach the main window's services through it only.
MainWindow* mainWindow();

// The main window's image of the list rows of `index` (MainWindow::
// listImage); a null icon without a main window.
QIcon listImage(int index);
