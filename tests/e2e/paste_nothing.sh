#!/usr/bin/env bash
# Nothing on the clipboard, as after copying in a program that has since
# closed (on a fresh display no program owns it): a middle click, Ctrl+V
# and Shift+Insert into a customer's Notes put nothing in, the program
# lives, and the notes typed around them are saved with Apply, which ends
# the under-edit mark.
source "$(dirname "$0")/lib.sh"
e2e_init paste_nothing "$1" "$2" "${3:-}"

admin=$(e2e_field "$(e2e_record bccuser LOGIN admin)" ROWID)

# alive STEP: the program is still running.
alive() {
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "$1" "the program has ended; its output: $(tail -n5 "$E2E_OUT/program.log")"
}

e2e_start
E2E_ONLY=$E2E_PID
e2e_login "start"
e2e_main_fill "main window"
e2e_open_customer "customer"
e2e_key ctrl+e && e2e_settle
e2e_expect_in "edit mode" "bmtool dump bcccust" "$(e2e_customer_mark)" "  UNDEREDIT: $admin"

# The Notes tab gives its box the focus; a middle click into it pastes the
# selection, which nobody holds either.
e2e_key alt+n && e2e_settle
xdotool mousemove 640 400 click 2
alive "middle click with no selection held"
e2e_key ctrl+a && e2e_type "Call back"
e2e_key ctrl+v
alive "Ctrl+V with nothing on the clipboard"
e2e_key shift+Insert
alive "Shift+Insert with nothing on the clipboard"
e2e_type " on Monday"
e2e_shot "notes after pasting nothing"

# Apply: back past the date stamp button and the row of tabs to the end of
# the button bar.
e2e_key shift+Tab shift+Tab shift+Tab && e2e_key space
e2e_settle
alive "apply"
e2e_window "saved" '\[Customer: Acme Tools @' >/dev/null
e2e_shot "notes saved"
cust=$(e2e_record bcccust COMPANY "Acme Tools")
[ "$(e2e_field "$cust" NOTES)" = "Call back on Monday" ] || e2e_fail "saved" "the notes are not what was typed: $cust"
grep -qE '^  UNDEREDIT: *[1-9]' <<<"$(e2e_customer_mark)" && e2e_fail "saved" "the mark stays after Apply: $(e2e_customer_mark)"
echo "PASS paste_nothing (screenshots in $E2E_OUT)"
