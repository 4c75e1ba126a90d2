#!/usr/bin/env bash
# Two programs edit one customer, under a window manager as on a desktop.
# The first changes the work phone; the second edits anyway, changes the
# mobile phone and applies first; the first's Apply keeps that mobile phone
# and shows it. Then both change the mobile phone: the first's Apply asks
# "Record Changed by Another User"; Keep Editing stores nothing, Overwrite
# stores the first's number.
source "$(dirname "$0")/lib.sh"
e2e_init two_editors "$1" "$2" "${3:-}"
e2e_window_manager

# e2e_customer FIELD: the field of Acme Tools as stored.
e2e_customer() { e2e_field "$(e2e_record bcccust COMPANY "Acme Tools")" "$1"; }

# e2e_expect_customer STEP FIELD VALUE
e2e_expect_customer() {
    local got
    got=$(e2e_customer "$2")
    [ "$got" = "$3" ] || e2e_fail "$1" "bmtool dump bcccust: $2 of Acme Tools is '$got', expected '$3'"
}

# From the customer's first field (where the edit key leaves the focus):
# Tab reaches the work phone after 14 stops, the mobile phone after 16,
# and Apply after the 27 further stops of the first tab, Cancel Edit, the
# label, e-mail, print, delete, OK and Cancel buttons: 35.
work=14
mobile=16
apply=35

# e2e_edit STEP PID: the instance's customer window in front, into edit
# mode with the edit key.
e2e_edit() {
    E2E_ONLY=$2
    e2e_window "$1" '\[Customer: Acme Tools @' >/dev/null
    e2e_key ctrl+e && e2e_settle
}

# e2e_retype FROM STOPS TEXT: from stop FROM after the first field, Tab to stop
# STOPS, where the text typed replaces the field's.
e2e_retype() {
    e2e_tabs $(($2 - $1)) && e2e_key ctrl+a && e2e_type "$3"
}

e2e_expect_customer "start" MOBILPHONE ""
e2e_expect_customer "start" WORKPHONE ""

e2e_start
first=$E2E_PID
E2E_ONLY=$first
e2e_login "first"
e2e_main_fill "first: main window"
e2e_open_customer "first"
e2e_edit "first: edit" "$first"
e2e_retype 0 $work "(979) 555-2000"
e2e_shot "first: work phone typed"

e2e_start "$E2E_DB"
second=$E2E_PID
E2E_ONLY=$second
e2e_login "second"
e2e_main_fill "second: main window"
e2e_open_customer "second"
e2e_key ctrl+e
e2e_window "second: under edit" '^Record Currently Under Edit$' >/dev/null
e2e_shot "second: record currently under edit"
e2e_key alt+t                                       # "Edit the record anyway"
e2e_gone "second: edit anyway" '^Record Currently Under Edit$'
e2e_settle
e2e_retype 0 $mobile "0171 2223334"
e2e_tabs $((apply - mobile)) && e2e_key space
e2e_settle
e2e_expect_customer "second: applied" MOBILPHONE "0171 2223334"
e2e_expect_customer "second: applied" WORKPHONE ""
e2e_shot "second: mobile phone applied"

# The first applies its work phone: the second's mobile phone stays.
E2E_ONLY=$first
e2e_window "first: back" '\[Customer: Acme Tools @' >/dev/null
e2e_tabs $((apply - work)) && e2e_key space
e2e_settle
e2e_expect_customer "first: applied" WORKPHONE "(979) 555-2000"
e2e_expect_customer "first: applied" MOBILPHONE "0171 2223334"
e2e_shot "first: applied, showing the second's mobile phone"

# Both change the mobile phone; the second applies first.
e2e_edit "first: edit again" "$first"
e2e_retype 0 $mobile "0152 7778889"
E2E_ONLY=$second
e2e_window "second: edit again" '\[Customer: Acme Tools @' >/dev/null
e2e_key ctrl+e
e2e_window "second: under edit again" '^Record Currently Under Edit$' >/dev/null
e2e_key alt+t
e2e_gone "second: edit anyway again" '^Record Currently Under Edit$'
e2e_settle
e2e_retype 0 $mobile "0160 1112223"
e2e_tabs $((apply - mobile)) && e2e_key space
e2e_settle
e2e_expect_customer "second: applied again" MOBILPHONE "0160 1112223"

# The first's Apply asks; Keep Editing stores nothing.
E2E_ONLY=$first
e2e_window "first: back again" '\[Customer: Acme Tools @' >/dev/null
e2e_tabs $((apply - mobile)) && e2e_key space
e2e_window "first: changed by another user" '^Record Changed by Another User$' >/dev/null
e2e_shot "first: record changed by another user"
e2e_key Escape                                      # Keep Editing, the default
e2e_gone "first: keep editing" '^Record Changed by Another User$'
e2e_settle
e2e_expect_customer "first: kept editing" MOBILPHONE "0160 1112223"
e2e_shot "first: still editing"

# Apply again (the focus is back on Apply): Overwrite stores the first's
# number; the work phone stays as applied before.
e2e_window "first: apply again" '\[Customer: Acme Tools @' >/dev/null
e2e_key space
e2e_window "first: asked again" '^Record Changed by Another User$' >/dev/null
e2e_key alt+o
e2e_gone "first: overwritten" '^Record Changed by Another User$'
e2e_settle
e2e_expect_customer "first: overwritten" MOBILPHONE "0152 7778889"
e2e_expect_customer "first: overwritten" WORKPHONE "(979) 555-2000"
e2e_shot "first: overwritten"
echo "PASS two_editors (screenshots in $E2E_OUT)"
