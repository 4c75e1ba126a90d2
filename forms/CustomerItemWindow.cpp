/*
 * Shared behaviour for record windows owned by a customer. The customer label becomes a link
 * through this window's event filter. Edit mode is allowed only while DB().CheckIfRecExists still
 * finds the customer's row by m_custId.
 */
#include "forms/CustomerItemWindow.h"

#include "data/Schema.h"
#include "data/clsDB.h"
#include "forms/MainWindow.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

void CustomerItemWindow::makeCustomerLink(QLabel* label)
{
    lblCustomer = label;
    lblCustomer->setStyleSheet(QStringLiteral("color: #0000C0"));
    lblCustomer->setCursor(Qt::PointingHandCursor);
    lblCustomer->installEventFilter(this);
}

bool CustomerItemWindow::ownerStillThere(bool quiet)
{
    // The report of the missing row is a box, behind which this window may
    // be closed: then its own message is not said.
    const QPointer<CustomerItemWindow> alive(this);
    // `quiet` goes through to CheckIfRecExists. mayEnterEditMode passes true, so only
    // NoCustomerMsg speaks there.
    if (DB().CheckIfRecExists(DB().CustomerTable(), Schema::dataFileName(Schema::Table::Cust), m_custId, quiet))
        return true;
    if (alive)
        NoCustomerMsg();
    return false;
}

bool CustomerItemWindow::mayEnterEditMode() { return ownerStillThere(true); }

QString CustomerItemWindow::deleteQuestion() const
{
    return QStringLiteral("Are you sure you want to *DELETE*  '") + windowTitle()
        + QStringLiteral("' and all of its attachments (if any)?");
}

void CustomerItemWindow::lblCustomer_Click()
{
    // With no main window, the click does nothing.
    if (MainWindow* main = mainWindow())
        main->ShowCustomer(m_custId, false);
}

bool CustomerItemWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A release of any mouse button opens the customer. Returning true keeps the label from
    // handling the event further.
    if (watched == lblCustomer && event->type() == QEvent::MouseButtonRelease) {
        lblCustomer_Click();
        return true;
    }
    return TabbedRecordWindow::eventFilter(watched, event);
}
