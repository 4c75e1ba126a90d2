#!/usr/bin/env bash
# A report: a customer report of three columns is defined (Ctrl+E in its
# edit mode changing nothing) and saved, run from the report list and saved
# as a comma-separated file.
source "$(dirname "$0")/lib.sh"
e2e_init report "$1" "$2"
csv=$E2E_OUT/customer-names.csv

e2e_start
e2e_login "start"
e2e_main_fill "main window"

e2e_key F3                                          # Reports
e2e_maximize "report list" '\[All Reports @'
e2e_shot "report list"

# New customer report: title, then three columns side by side in the list
# of columns (First Name, Last Name, Company).
e2e_key alt+c
e2e_window "new report definition" '\[Report Definition: New @' >/dev/null
e2e_settle
e2e_type "Customer names"                           # the title, its first field
# Ctrl+E in edit mode does nothing: no question, the title stays to be saved.
e2e_key ctrl+e
e2e_settle
if e2e_search '^Brindlemark$' >/dev/null; then
    e2e_fail "ctrl+e in edit mode" "a question came up: $(e2e_titles)"
fi
e2e_window "new report definition after ctrl+e" '\[Report Definition: New @' >/dev/null
e2e_tabs 2 && e2e_key space                         # Add
e2e_window "columns to display" '^Report - Columns to Display$' >/dev/null
e2e_key Down Down Down shift+Down shift+Down
e2e_shot "columns chosen"
e2e_key Return
e2e_gone "columns taken" '^Report - Columns to Display$'
e2e_window "report definition with its columns" '\[Report Definition: New @' >/dev/null
e2e_shot "report definition"
e2e_tabs 11 && e2e_key space                        # OK
e2e_window "report saved" '\[All Reports @' >/dev/null
e2e_settle
e2e_shot "report listed"

# View the saved report (selected in the list). Alt+V reaches the button
# only as far as the focus (the View menu shares it); Space presses it.
e2e_key alt+v && e2e_settle && e2e_key space
e2e_window "report output" '\[Customers Report: Customer names @' >/dev/null
e2e_settle
e2e_shot "report output"

e2e_key alt+s                                       # Save As
e2e_window "save as" '^Save As\.\.\.$' >/dev/null
e2e_type "$csv"
e2e_shot "save as"
e2e_key Return
e2e_window "saved, open it?" '^Brindlemark$' >/dev/null
e2e_shot "report saved"
e2e_key Escape                                      # Cancel: not opened
e2e_gone "question answered" '^Brindlemark$'

rep=$(e2e_record bccrep TITLE "Customer names")
[ -n "$rep" ] || e2e_fail "report row" "bmtool dump bccrep has no report titled 'Customer names'"
[ -f "$csv" ] || e2e_fail "saved file" "$csv was not written"
head=$(head -n1 "$csv" | tr -d '\r')
[ "$head" = '"Row","First Name","Last Name","Company"' ] || e2e_fail "saved file" "$csv starts with '$head'"
e2e_expect_in "saved file" "$csv" "$(cat "$csv")" '"Miller","Acme Tools"'
echo "PASS report (screenshots in $E2E_OUT)"
