#!/usr/bin/env bash
# Where the keyboard is when a record window opens, under a window manager
# as on a desktop: a customer shown for viewing, its locked boxes and lists
# light yellow; F2 opens a new customer whose customer number takes what is
# typed at once; after Apply and Edit Data (Ctrl+E) the customer number has
# the keyboard again, and OK stores what was typed there. Lookup Customer
# takes a search typed at once, and Tab goes round it as it is laid out.
source "$(dirname "$0")/lib.sh"
e2e_init focus_and_look "$1" "$2" "${3:-}"
e2e_window_manager

e2e_start
E2E_ONLY=$E2E_PID
e2e_login "start"
e2e_main_fill "main window"
e2e_open_customer "customer"
e2e_shot "customer in view mode"

# F2 in the customer window: a new customer, typed into without a Tab.
e2e_key F2
e2e_window "new customer" '\[Customer Name\]$' >/dev/null
e2e_type "FL-4711"
e2e_tabs 3 && e2e_type "Fieldfirst"                # the last name
e2e_shot "new customer typed"
e2e_tabs 30 && e2e_key space                       # Apply
e2e_settle
e2e_window "new customer saved" '\[Customer: .*Fieldfirst @' >/dev/null
row=$(e2e_record bcccust LASTNAME Fieldfirst)
[ -n "$row" ] || e2e_fail "new customer row" "bmtool dump bcccust has no row with LASTNAME 'Fieldfirst'"
e2e_expect_in "new customer row" "the new customer's row" "$row" "  CUSTNO: FL-4711"

# Edit Data: the customer number has the keyboard, its text editable.
e2e_key ctrl+e && e2e_settle
e2e_key End && e2e_type "X"
e2e_shot "customer number edited"
e2e_tabs 33 && e2e_key space                       # OK: saved, the window closes
e2e_settle
e2e_window "edit saved" '\[Customer: Acme Tools @' >/dev/null
row=$(e2e_record bcccust LASTNAME Fieldfirst)
e2e_expect_in "edited row" "the new customer's row" "$row" "  CUSTNO: FL-4711X"

# Lookup Customer: what is typed at once is the search text; Tab follows the
# layout, round from Cancel to the search type (the last name, remembered),
# where Down chooses the company; Return searches.
e2e_key F5
e2e_window "lookup" '^Lookup Customer$' >/dev/null
e2e_type "acme"
e2e_tabs 4 && e2e_key Down                         # Clear, Search, Cancel, Search Type
e2e_shot "lookup by company"
e2e_key Return
e2e_window "company search" "\\[Customers \\(company='ACME'\\) @" >/dev/null
e2e_settle
e2e_key Return
e2e_window "customer found" '\[Customer: Acme Tools @' >/dev/null
e2e_ini "search remembered" LastCustSearchStr acme
echo "PASS focus_and_look (screenshots in $E2E_OUT)"
