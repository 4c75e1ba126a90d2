#!/usr/bin/env bash
# Additional contacts typed the moment their cell is clicked: row 1 and the
# name of row 3 go in by keyboard; the user clicks into the Notes and types
# there, clicks back on the title cell of row 3 (still the grid's current
# cell) and types a title at once that starts as row 1's title does. The
# title lands in row 3, row 1 keeps its own, and Apply stores both.
source "$(dirname "$0")/lib.sh"
e2e_init contacts_typing "$1" "$2" "${3:-}"

thorn=$(printf '\303\276') # the cell separator, as bmtool dump writes it

# contact_line N: line N of the customer's stored contacts.
contact_line() {
    e2e_field "$(e2e_record bcccust COMPANY "Acme Tools")" CONTACTS | sed 's/\\r/\n/g' | sed -n "$1p"
}

# current_cell STEP: the middle of the grid's current cell, the one cell
# in the lower half of the screen drawn in the selection's colour, as "X Y".
current_cell() {
    local shot=$E2E_OUT/current-cell.png box
    import -window root "$shot"
    box=$(convert "$shot" -crop 1280x512+0+512 +repage -fill black +opaque '#308cc6' -fill white -opaque '#308cc6' \
        -format '%@' info: 2>/dev/null || true)
    rm -f "$shot"
    # WIDTHxHEIGHT+X+Y of the blue pixels, or nothing when there are none.
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || e2e_fail "$1" "no current cell seen in the grid"
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [ "$w" -ge 20 ] && [ "$w" -le 300 ] && [ "$h" -ge 10 ] && [ "$h" -le 60 ] ||
        e2e_fail "$1" "the selection's colour covers ${w}x$h, not one cell"
    echo "$((x + w / 2)) $((512 + y + h / 2))"
}

e2e_start
E2E_ONLY=$E2E_PID
e2e_login "start"
e2e_main_fill "main window"
e2e_open_customer "customer"
e2e_key ctrl+e && e2e_settle

# The Notes tab gives its box the focus; Tab goes on to the grid, whose
# first cell opens for typing, and Tab from cell to cell.
e2e_key alt+n && e2e_settle
e2e_key Tab && e2e_type "Bill"
e2e_key Tab && e2e_type "Buyer"
e2e_tabs 9 && e2e_type "Ann"
e2e_key Tab
e2e_shot "row 3 typed"

# Into the Notes with a click, some typing, a pause.
xdotool mousemove 640 300 click 1
e2e_type "Met Ann"
sleep 1
read -r x y < <(current_cell "title of row 3 current")
e2e_shot "notes typed, the grid's current cell shown"

# A click on the current cell and the title at once.
xdotool mousemove "$x" "$y" click 1 type --delay 10 "Boss"
e2e_shot "title typed at once"

# Back into the Notes (the cell's edit ends), then Apply: past the date
# stamp button and the row of tabs to the end of the button bar.
xdotool mousemove 640 300 click 1
e2e_key shift+Tab shift+Tab shift+Tab && e2e_key space
e2e_settle
e2e_window "saved" '\[Customer: Acme Tools @' >/dev/null
e2e_shot "saved"

[ "$(contact_line 3)" = "Ann${thorn}Boss${thorn}${thorn}${thorn}" ] ||
    e2e_fail "saved" "row 3 of the contacts holds '$(contact_line 3)', not Ann and Boss"
[ "$(contact_line 1)" = "Bill${thorn}Buyer${thorn}${thorn}${thorn}" ] ||
    e2e_fail "saved" "row 1 of the contacts holds '$(contact_line 1)', not Bill and Buyer"
[ "$(e2e_field "$(e2e_record bcccust COMPANY "Acme Tools")" NOTES)" = "Met Ann" ] ||
    e2e_fail "saved" "the notes are not what was typed"
echo "PASS contacts_typing (screenshots in $E2E_OUT)"
