/*
 * Builds the customer search fixture: a new database, the customer windows registered, and
 * customer windows replaced by a stub that logs each opening into m_opened. Customers are stored
 * and deleted through the database, and each one is checked as it goes.
 */
#include "CustomerTestSupport.h"

#include "BlankRow.h"

#include "customers/CustomerWindows.h"

CustomerSearchFixture::CustomerSearchFixture()
{
    m_folder = openNewDatabase();
    registerCustomerWindows();
    // Set after registerCustomerWindows, so the stub is what the customer kind creates for these
    // tests.
    WindowCreators::set(WindowCreators::Kind::Customer, [this](QWidget*) { return new StubCustomerWindow(m_opened); });
}

CustomerSearchFixture::~CustomerSearchFixture()
{
    for (QMdiSubWindow* sub : subWindows())
        delete sub;
    WindowCreators::clear();
}

qint32 CustomerSearchFixture::addCustomer(const QList<std::pair<const char*, QString>>& fields)
{
    const qint32 id = bmtest::saveBlankRow(DB().CustomerTable(), QStringLiteral("_customer"), fields);
    EXPECT_NE(id, -1);
    return id;
}

void CustomerSearchFixture::deleteCustomer(qint32 id) { EXPECT_TRUE(DB().DeleteRecord(id, DB().CustomerTable())); }
