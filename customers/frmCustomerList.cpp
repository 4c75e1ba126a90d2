/*
 * Fills a customer list window with the result of one search and keeps it consistent while that
 * search runs. LoadData opens the customer table, marks the fill as running and hands the walk to
 * runFill, which shows the wait window and calls back into yieldToUser, where events run and the
 * walk learns whether to stop. m_table points at the open table only during a fill, so a yield can
 * see a database that was closed meanwhile. A Close during the fill is put off by closeEvent and
 * carried out by LoadData once the table is let go.
 */
#include "customers/frmCustomerList.h"

#include "common/Product.h"
#include "common/RunError.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "customers/core/CustomerListModel.h"
#include "customers/core/CustomerListWalk.h"
#include "data/HeldTable.h"
#include "data/clsDB.h"
#include "forms/MainWindow.h"
#include "forms/clsCustomLabels.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTreeView>

namespace {

// Turns a twip amount into pixels in Form_Resize: 100 twips become 6 pixels by integer division.
constexpr int kTwipsPerPixel = 15;

} // namespace

frmCustomerList::frmCustomerList(QWidget* parent) : ListWindow(parent)
{
    setWindowTitle(QStringLiteral("Customer List"));
    setObjectTag(this, QStringLiteral("VIEW_CUSTOMERINFO"));

    m_model = new CustomerListModel;
    buildFrame(makeListView(this, m_model), {Command::Properties, Command::Print, Command::Refresh, Command::Cancel});
    lv->setAccessibleName(QStringLiteral("Customer List"));

    // Headings under the current field labels, and the rows' image.
    HelpContext::set(this, 1210);
    const auto label = [](const char* name) {
        return CustomLabels().GetCustomerLabelName(QString::fromLatin1(name), false);
    };
    m_model->setHeadings(
        {QStringLiteral("Name"), label("company"), label("custno"), label("workphone"), label("city")});
    // A null image leaves the model's own icon in place.
    if (const QIcon icon = listImage(0); !icon.isNull())
        m_model->setIcon(icon);
    resize(640, 400);
    Form_Resize();
    SetUI();
}

void frmCustomerList::Init(const QString& SearchStr, int SearchType)
{
    m_searchStr = SearchStr;
    m_searchType = SearchType;
    LoadData();
    SetUI();
}

void frmCustomerList::LoadData()
{
    // A second load while one runs is ignored; a yield could otherwise start a new fill under the
    // running one.
    if (m_fill.running())
        return;
    // Taken before the model is cleared, so the same customer can be selected again after the
    // fill.
    const QString keptKey = SysUI().LvGetSelectedItemKey(lv);
    HeldTable table(DB().CustomerTable());
    if (!table)
        return;
    // Read by yieldToUser while the walk runs; it points at a local, so it must be reset before
    // this method returns.
    m_table = &table;
    m_fill.begin();
    setCommandsEnabled(false);
    m_model->clear();
    // Stored back in its normalized form, so the walk and the window title both see the
    // upper-case, trimmed text.
    m_searchStr = upperWin1252(Sys().trimBlanks(m_searchStr));
    if (m_searchStr.isEmpty()) {
        LoadAllCustomers(table, 0);
    } else {
        // Any type other than 1 to 4 and 6 fills nothing, and the list stays empty.
        switch (m_searchType) {
        case 1: LoadCustomersWithTag(QStringLiteral("lastname"), table); break;
        case 2: LoadCustomersWithTag(QStringLiteral("company"), table); break;
        case 3: LoadCustomersWithTag(QStringLiteral("custno"), table); break;
        case 4: LoadCustomersWithTag(QStringLiteral("workphone"), table); break;
        case 6: LoadAllCustomers(table, 6); break;
        default: break;
        }
    }
    // A database closed meanwhile took the table with it.
    table.close();
    // Cleared with the table gone, so no later yield reads a dead local.
    m_table = nullptr;
    // The selection below lays every row out at once: the events that came
    // while the wait window went and the table closed are served first.
    YieldPacer::serveEvents();
    SysUI().LvSetSortKey(lv, 0, Qt::AscendingOrder);
    SysUI().LvSelectFirstItem(lv);
    // The first row stays selected unless the key kept from before is still in the list.
    SysUI().LvSelectItem(lv, keptKey);
    DisplayResultCnt();
    // True when a Close came during the fill; the window is then closed here, after the table is
    // released.
    const bool closing = m_fill.end();
    setCommandsEnabled(true);
    SetUI();
    if (closing)
        CancelButton_Click();
}

bool frmCustomerList::yieldToUser(frmProgress* wait)
{
    m_model->flush();
    YieldPacer::serveEvents();
    // Only valid during a fill: it reads m_table, which LoadData sets for that time only.
    return !wait->m_bCancel && !m_fill.closeAsked() && m_table->stillOpen();
}

bool frmCustomerList::runFill(const QString& message, const QString& errorLabel,
                              const std::function<RunError(frmProgress*)>& walk)
{
    WaitDialog wait(Product::name(), message, false, true);
    lv->setUpdatesEnabled(false);
    // The rows found so far are flushed and painting comes back whatever the walk returns.
    const RunError failure = walk(&wait.window());
    m_model->flush();
    lv->setUpdatesEnabled(true);
    wait.remove();
    if (failure.isError()) {
        Sys().ShowError(errorLabel, failure);
        return false;
    }
    return true;
}

void frmCustomerList::LoadCustomersWithTag(const QString& tagName, const HeldTable& table)
{
    // A blank tag name fills nothing and leaves the title as it was.
    if (Sys().trimBlanks(tagName).isEmpty())
        return;
    const bool done = runFill(QStringLiteral("Searching Customers. Please wait..."),
                              QStringLiteral("frmCustomerList_LoadCustomersWithTag"), [&](frmProgress* wait) {
                                  return CustomerListWalk::withTag(table.get(), tagName.toLatin1().constData(),
                                                                   m_searchStr, *m_model,
                                                                   [&] { return yieldToUser(wait); });
                              });
    // The title carries the field and the normalized text, e.g. Customers (lastname='SMITH') @ and
    // the time.
    if (done)
        setWindowTitle(QStringLiteral("Customers (") + tagName + QStringLiteral("='") + m_searchStr
                       + QStringLiteral("') @") + Sys().CurrTimeAMPM());
}

void frmCustomerList::LoadAllCustomers(const HeldTable& table, int searchType)
{
    const bool done = runFill(QStringLiteral("Listing Customers. Please wait..."),
                              QStringLiteral("frmCustomerList_LoadAllCustomers"), [&](frmProgress* wait) {
                                  // Type 6 hands the search text to the walk as an address filter;
                                  // any other type lists all customers.
                                  return CustomerListWalk::all(table.get(), searchType == 6 ? &m_searchStr : nullptr,
                                                               *m_model, [&] { return yieldToUser(wait); });
                              });
    if (!done)
        return;
    const QString at = QStringLiteral(" @") + Sys().CurrTimeAMPM();
    setWindowTitle(searchType == 6
                       ? QStringLiteral("Customers (Address contains '") + m_searchStr + QStringLiteral("')") + at
                       : QStringLiteral("All Customers") + at);
}

void frmCustomerList::DisplayResultCnt()
{
    lblCust->setText(QString::number(m_model->rowCount()) + QStringLiteral(" Customer(s)"));
}

void frmCustomerList::openSelected()
{
    const QString key = SysUI().LvGetSelectedItemKey(lv);
    if (key.isEmpty())
        return;
    // The key is one character before the row identifier; mid(1) drops it and toInt reads the
    // number.
    if (MainWindow* main = mainWindow())
        main->ShowCustomer(key.mid(1).toInt(), false);
}

void frmCustomerList::reload()
{
    // The window may be closed behind the box of a read that fails.
    const QPointer<frmCustomerList> alive(this);
    // LoadData may show an error box, and the window may close while it is up.
    LoadData();
    if (alive)
        SetUI();
}

void frmCustomerList::closeEvent(QCloseEvent* event)
{
    // The search lets go of the table first; the window closes after it.
    if (!m_fill.putOffClose(event))
        event->accept();
}

void frmCustomerList::Form_Resize()
{
    // The list spans the window's inner width; the columns share what its
    // frame and vertical scroll bar leave, so that no horizontal one shows.
    const int inner = width() - 2 * lv->frameWidth()
        - lv->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv);
    // With, say, width 640, a frame of 1 and a scroll bar of 17, inner is 621, each of the first
    // four columns gets 124 and the last 118, 614 pixels in all.
    const int fifth = std::max(0, inner) / 5;
    for (int column = 0; column < 4; ++column)
        lv->setColumnWidth(column, fifth);
    lv->setColumnWidth(4, std::max(0, fifth - 100 / kTwipsPerPixel));
}
