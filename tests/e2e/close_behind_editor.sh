#!/usr/bin/env bash
# A screen reader's press reaches a window behind a modal dialog. With the
# list editor of states open from a new customer ("Modify list: states"),
# the customer window's Cancel is pressed through the accessibility bus and
# the discard question answered Yes: the customer window closes behind the
# editor. Escape closes the editor; the program goes on running and
# answering (New Customer opens another window), the first customer window
# stays gone and nothing of it was saved. Under a window manager, as on a
# desktop, with the accessibility bus of a D-Bus session of the scenario's
# own, as a desktop with a screen reader runs it.
if [ -z "${E2E_A11Y_SESSION:-}" ]; then
    E2E_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
e2e_init close_behind_editor "$1" "$2" "${3:-}"
e2e_window_manager
a11y=$(dirname "$0")/a11y.py

# The accessibility bus, before the program starts; Qt is told to use it
# whatever the desktop's settings say. It ends with the scenario.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'e2e_cleanup; kill "$launcher" 2>/dev/null || true; wait "$launcher" 2>/dev/null || true' EXIT
a11y_bus() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
for i in $(seq 100); do
    a11y_bus && break
    sleep 0.1
done
a11y_bus || e2e_fail "accessibility bus" "at-spi-bus-launcher gave no bus address within 10 s"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

# alive STEP: the program is still running; when it has ended, how.
alive() {
    kill -0 "$E2E_PID" 2>/dev/null && return 0
    local status=0 said
    wait "$E2E_PID" || status=$?
    [ "$status" -gt 128 ] && status="$status (signal $(kill -l "$status"))"
    said=$(tail -n5 "$E2E_OUT/program.log")
    e2e_fail "$1" "the program has ended with status $status; its output: ${said:-none}"
}

# a11y_windows STEP: A11Y_WINDOWS, the names of the program's windows as the
# accessibility bus lists them, one a line; the step fails when the program
# does not answer.
a11y_windows() {
    A11Y_WINDOWS=$("$a11y" windows "$E2E_PID" 2>&1) || { alive "$1"; e2e_fail "$1" "$A11Y_WINDOWS"; }
}

# a11y_window STEP NAME: waits up to 20 s for the program's window of that
# name on the accessibility bus.
a11y_window() {
    local until=$((SECONDS + 20))
    while :; do
        a11y_windows "$1"
        grep -qxF -- "$2" <<<"$A11Y_WINDOWS" && return 0
        [ "$SECONDS" -lt "$until" ] || break
        sleep 0.5
    done
    e2e_fail "$1" "no window '$2' on the accessibility bus; windows: ${A11Y_WINDOWS//$'\n'/|}"
}

# a11y_no_window STEP NAME: the program has no window of that name.
a11y_no_window() {
    a11y_windows "$1"
    ! grep -qxF -- "$2" <<<"$A11Y_WINDOWS" ||
        e2e_fail "$1" "window '$2' is still there; windows: ${A11Y_WINDOWS//$'\n'/|}"
}

# a11y_press STEP WINDOW BUTTON: the button of the window named WINDOW (a
# regular expression) pressed through the bus.
a11y_press() {
    local said
    said=$("$a11y" press "$E2E_PID" "$2" "$3" 2>&1) || { alive "$1"; e2e_fail "$1" "$said"; }
}

# count: how many customers are stored.
count() { "$E2E_BIN/bmtool" dump "$E2E_DB/bcccust.dbf" --count; }
customers=$(count)

e2e_start
E2E_ONLY=$E2E_PID
e2e_login "start"
e2e_window "main window" '^Brindlemark - v1\.0' >/dev/null

# New Customer (F2): the customer number has the keyboard; the last name is
# three stops on.
e2e_key F2
a11y_window "new customer" "Customer Name"
e2e_tabs 3 && e2e_type "Behindmodal"
a11y_press "modify list" '^Customer Name$' "Modify list: states"
e2e_window "list editor" '^Edit States/Provinces - ' >/dev/null
e2e_shot "list editor over the new customer"

# Cancel behind the editor, through the bus; the keyboard stays with the
# editor until the discard question takes it.
a11y_press "cancel behind the editor" '^Customer Name$' "Cancel"
e2e_window "discard question" '^Brindlemark$' >/dev/null
e2e_shot "discard question over the editor"
e2e_key alt+y
e2e_gone "discard answered" '^Brindlemark$'
alive "discard answered"
e2e_window "editor still open" '^Edit States/Provinces - ' >/dev/null
sleep 0.5
a11y_no_window "customer window closed behind the editor" "Customer Name"

# The editor closes: the program lives on and answers.
e2e_key Escape
e2e_gone "editor closed" '^Edit States/Provinces - '
sleep 1
alive "editor closed"
a11y_no_window "after the editor" "Customer Name"
e2e_settle
e2e_key F2
a11y_window "another new customer" "Customer Name"
e2e_shot "another new customer"
alive "another new customer"

[ "$(count)" = "$customers" ] || e2e_fail "nothing saved" "bmtool dump bcccust --count: $(count), before: $customers"
[ -z "$(e2e_record bcccust LASTNAME Behindmodal)" ] ||
    e2e_fail "nothing saved" "a row holds the cancelled last name: $(e2e_record bcccust LASTNAME Behindmodal)"
echo "PASS close_behind_editor (screenshots in $E2E_OUT)"
