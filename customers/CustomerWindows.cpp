/*
 * Fills the main window's creator table with one factory for each customer window kind. Only the
 * lookup window is given the parent that is passed in; the other windows are made without a
 * parent.
 */
#include "customers/CustomerWindows.h"

#include "customers/frmCustomer.h"
#include "customers/frmCustomerList.h"
#include "customers/frmLookupCustomer.h"
#include "customers/frmPS.h"
#include "forms/WindowCreators.h"

void registerCustomerWindows()
{
    using WindowCreators::Kind;
    WindowCreators::set(Kind::Customer, [](QWidget*) -> QWidget* { return new frmCustomer; });
    WindowCreators::set(Kind::PS, [](QWidget*) -> QWidget* { return new frmPS; });
    WindowCreators::set(Kind::LookupCustomer, [](QWidget* parent) { return new frmLookupCustomer(parent); });
    WindowCreators::set(Kind::CustomerList, [](QWidget*) { return new frmCustomerList; });
}
