# The steps of bench/real/run.sh, on top of tests/e2e/lib.sh: the seeded
# database and its report and file (made once), one measured run, the
# summary. They read run.sh's settings: state, bin, probe, csv, userHome,
# busy and the k* sizes.

# real_seed: the database, by bmtool, and the customer file, unless made.
real_seed() {
    local db=$state/db
    mkdir -p "$state"
    if [ ! -f "$state/seeded" ]; then
        echo "seeding $db: $kCustomers customers, $kIssues issues (once; takes minutes)"
        rm -rf "$db" && mkdir -p "$db"
        "$bin/bmtool" mkdb "$db" >/dev/null
        local started=$SECONDS
        "$bin/bmtool" seed "$db" --customers "$kCustomers" --issues "$kIssues" --closed-percent 80
        echo "seeded in $((SECONDS - started)) s"
        touch "$state/seeded"
    fi
    if [ ! -f "$csv" ]; then
        # The columns of the import benchmark's file; a field with a comma
        # or a quote is quoted.
        awk -v rows="$kCsvRows" 'BEGIN {
            srand(12345)
            printf "CUSTOMERNUMBER,FIRSTNAME,LASTNAME,COMPANY,ADDRESSLINE1,CITY,STATE,POSTALCODE,COUNTRY,WORKPHONE,EMAILDEFAULT,CATEGORY,NOTES\r\n"
            for (i = 1; i <= rows; i++)
                printf "C%d,First%d,Last%d,\"Company %d, Ltd\",%d Main Street,City %d,State %d,%d,Country %d,555-%d,user%d@example.com,Category %d,\"Notes of customer %d, \"\"imported\"\"\"\r\n",
                    i, int(rand() * 5000), int(rand() * 20000), int(rand() * 9000), int(rand() * 999), int(rand() * 700),
                    int(rand() * 300), 10000 + int(rand() * 89999), int(rand() * 200), 1000 + int(rand() * 8999), i,
                    int(rand() * 300), i
        }' >"$csv.part" && mv "$csv.part" "$csv"
    fi
    # The program opens the database and offers the admin's login.
    local ini=$state/config/Tarvelon/Brindlemark.ini
    if [ ! -f "$ini" ]; then
        mkdir -p "$(dirname "$ini")"
        printf '[Pref]\ndb=%s\nLastLogin=admin\n' "$db" >"$ini"
    fi
}

# real_define_report: the issue report, defined through the report window
# as a user would; its row identifier is kept in $state/report-id.
real_define_report() {
    [ -s "$state/report-id" ] && return 0
    local step="define the report"
    e2e_start
    e2e_login "$step"
    e2e_main_fill "$step: main window"
    e2e_key F3
    e2e_maximize "$step: report list" '\[All Reports @'
    e2e_key alt+i
    e2e_window "$step: new issue report" '\[Report Definition: New @' >/dev/null
    e2e_settle
    e2e_type "$kReportTitle"                        # the title, its first field
    e2e_tabs 2 && e2e_key space                     # Add
    e2e_window "$step: columns" '^Report - Columns to Display$' >/dev/null
    # Rows 0, 1, 3, 7, 9, 11, 12 of the list: Issue ID, Customer,
    # Product/Service, Assigned To, Status, Date Submitted, Date Responded.
    e2e_key ctrl+space
    local moves
    for moves in 1 2 4 2 2 1; do
        e2e_key $(printf 'ctrl+Down %.0s' $(seq "$moves")) ctrl+space
    done
    e2e_shot "$step: columns chosen"
    e2e_key Return
    e2e_gone "$step: columns taken" '^Report - Columns to Display$'
    e2e_window "$step: definition" '\[Report Definition: New @' >/dev/null
    e2e_tabs 11 && e2e_key space                    # OK
    e2e_window "$step: saved" '\[All Reports @' >/dev/null
    e2e_shot "$step: saved"
    e2e_stop_programs 200   # a program holding a million rows may take a while
    local rep def
    rep=$(e2e_record bccrep TITLE "$kReportTitle")
    def=$(e2e_field "$rep" DEF)
    e2e_expect_in "$step: columns stored" "the report's definition" "$def" "101~102~104~108~110~112~113"
    e2e_field "$rep" ROWID >"$state/report-id"
}

# real_report_texts: the rows of the report and the UTF-16 size of its shown
# texts (row numbers left out), from the report saved by bmtool, kept in
# $state/report-texts as "ROWS BYTES".
real_report_texts() {
    [ -s "$state/report-texts" ] && return 0
    local saved=$state/report.csv
    "$bin/bmtool" report "$E2E_DB" "$(cat "$state/report-id")" --csv "$saved" >/dev/null
    HOME=$userHome python3 - "$saved" >"$state/report-texts" <<'EOF'
import csv, sys
rows = chars = 0
with open(sys.argv[1], newline="", encoding="cp1252") as f:
    reader = csv.reader(f)
    first = 1 if next(reader)[:1] == ["Row"] else 0
    for row in reader:
        rows += 1
        chars += sum(len(cell) for cell in row[first:])
print(rows, chars * 2)
EOF
    rm -f "$saved"
}

# real_a11y_init on|off|both: with the bus on in any run, the AT-SPI bus of
# this D-Bus session, running before the program starts, and a listener on
# it that asks for every event as a screen reader does (a11y_listener.py).
# The session ends with the bench, and the bus with it. REAL_SESSION_BUS
# keeps the session's address for the runs with the bus on.
real_a11y_init() {
    REAL_SESSION_BUS=${DBUS_SESSION_BUS_ADDRESS:-}
    REAL_EVENTS="" REAL_LISTENER=""
    [ "$1" = off ] && return 0
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    local i
    for i in $(seq 50); do
        real_a11y_address >/dev/null && break
        sleep 0.1
    done
    real_a11y_address >/dev/null || { echo "the accessibility bus did not start" >&2; exit 1; }
    REAL_EVENTS=${REAL_A11Y_RUNTIME:-/tmp}/a11y-events-$$
    "$here/a11y_listener.py" "$(real_a11y_address)" "$REAL_EVENTS" &
    REAL_LISTENER=$!
    for i in $(seq 50); do
        [ -s "$REAL_EVENTS" ] && return 0
        sleep 0.1
    done
    echo "the listener on the accessibility bus did not start" >&2
    exit 1
}

# real_a11y_stop: the listener ends.
real_a11y_stop() {
    [ -n "${REAL_LISTENER:-}" ] || return 0
    kill "$REAL_LISTENER" 2>/dev/null || true
    wait "$REAL_LISTENER" 2>/dev/null || true
    rm -f "$REAL_EVENTS"
}

# real_a11y_events: how many events the listener has received so far; 0
# when there is none (the bus off in every run).
real_a11y_events() { { [ -n "$REAL_EVENTS" ] && cat "$REAL_EVENTS" 2>/dev/null; } || echo 0; }

# real_a11y_env on|off: the environment of the next program. On: the
# session bus, and Qt told to talk to the accessibility bus whatever the
# desktop's settings say; off: no session bus, so no accessibility bus.
real_a11y_env() {
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
    [ "$1" = on ] || return 0
    export DBUS_SESSION_BUS_ADDRESS=$REAL_SESSION_BUS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
}

# real_a11y_address: the accessibility bus's address, as the session's bus
# launcher gives it to applications; fails when there is none.
real_a11y_address() {
    [ -n "$REAL_SESSION_BUS" ] || return 1
    DBUS_SESSION_BUS_ADDRESS=$REAL_SESSION_BUS gdbus call --timeout 5 --session --dest org.a11y.Bus \
        --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^('\(.*\)',)\$/\1/p" | grep .
}

# real_a11y_apps: "PID NAME" of each application registered with the
# accessibility bus's registry: what a screen reader finds there.
real_a11y_apps() {
    local address name
    address=$(real_a11y_address) || return 0
    for name in $(gdbus call --timeout 5 --address "$address" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/accessible/root --method org.a11y.atspi.Accessible.GetChildren 2>/dev/null \
        | grep -o "':[0-9.]*'" | tr -d "'"); do
        printf '%s %s\n' \
            "$(gdbus call --timeout 5 --address "$address" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
                --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null \
                | sed -n 's/.*uint32 \([0-9]*\).*/\1/p')" \
            "$(gdbus call --timeout 5 --address "$address" --dest "$name" --object-path /org/a11y/atspi/accessible/root \
                --method org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name 2>/dev/null \
                | sed -n "s/^(<'\(.*\)'>,)\$/\1/p")"
    done
}

# real_a11y_check STEP on|off: the program (E2E_PID) is registered with the
# accessibility bus when on (given 10 s) and not when off; anything else
# fails the run. REAL_A11Y says what was found.
real_a11y_check() {
    local step=$1 mode=$2 apps="" i
    for i in $(seq 100); do
        apps=$(real_a11y_apps)
        { [ "$mode" = off ] || grep -q "^$E2E_PID " <<<"$apps"; } && break
        sleep 0.1
    done
    local mine
    mine=$(grep "^$E2E_PID " <<<"$apps" | cut -d' ' -f2- || true)
    if [ "$mode" = on ]; then
        [ -n "$mine" ] || e2e_fail "$step: accessibility bus" \
            "the program (pid $E2E_PID) did not register with the accessibility bus; registered: ${apps:-none}"
        REAL_A11Y="the program is registered with the accessibility bus as \"$mine\" (pid $E2E_PID)"
    elif [ -n "$mine" ]; then
        e2e_fail "$step: accessibility bus" "the program (pid $E2E_PID) is on the accessibility bus with the bus off"
    elif real_a11y_address >/dev/null; then
        REAL_A11Y="the program is not on the accessibility bus (running beside it)"
    else
        REAL_A11Y="no accessibility bus"
    fi
}

# real_purge_done STEP: the preview was loaded: the program worked after
# Next, and the wizard is still the window in front. The end of the fill
# is the probe's: the main thread quiet for a second.
real_purge_done() {
    [ "$(real_value "$REAL_LINE" busy)" = 1 ] || e2e_fail "$1: preview" "the program did no work after Next"
    e2e_search '\[Purge \(Delete\) Old Issues Wizard\]' >/dev/null \
        || e2e_fail "$1: preview" "the wizard is no longer in front; windows: $(e2e_titles)"
}

# real_purge_criteria STEP: in the purge wizard just opened (the keyboard in
# its first step), Next, the cutoff date and the status; the keyboard is
# left on Next, whose press loads the preview.
real_purge_criteria() {
    # The keyboard goes round the wizard's controls in their order (the
    # hidden steps' ones left out): the link, Help, Cancel, Next; on the
    # criteria step backwards from Next: Cancel, Previous, Help, the status.
    e2e_tabs 4 && e2e_key space && e2e_settle
    e2e_key shift+Tab shift+Tab shift+Tab shift+Tab
    e2e_type "$kPurgeStatus"                        # the list picks it as typed
    e2e_key shift+Tab shift+Tab
    e2e_type "$kPurgeCutoff"
    e2e_shot "$1: criteria"
    e2e_tabs 6                                      # the calendar, the status, Help, Previous, Cancel, Next
}

# real_run SCENARIO RUN on|off: one run in a new program, with the
# accessibility bus on or off; REAL_LINE is the probe's line of figures.
real_run() {
    local scenario=$1 step="$1 run $2, accessibility bus $3" out probePid i
    real_a11y_env "$3"
    e2e_start
    e2e_login "$step"
    e2e_main_fill "$step: main window"
    real_a11y_check "$step" "$3"
    echo "$step: $REAL_A11Y"
    case $scenario in
    report)
        e2e_key F3
        e2e_maximize "$step: report list" '\[All Reports @'
        e2e_settle
        # The list has the keyboard: Return views the report. (Not Alt+V,
        # which the main window's View menu shares: with the accessibility
        # bus on, Qt hands key events to the bus and back, and the lone
        # Alt then opened the menu bar now and again.)
        ;;
    purge)
        # View, Database Admin, Purge Old Issues Wizard: each menu is given
        # time to open before the keys meant for it (on a busy machine, and
        # with the keys passing through the accessibility bus, keys sent at
        # once now and then reached the main window before its menu opened).
        e2e_key alt+v && sleep 0.5
        e2e_key Up Right && sleep 0.5
        e2e_key Down Down Down Down Down Return
        e2e_maximize "$step: purge wizard" '\[Purge \(Delete\) Old Issues Wizard\]'
        real_purge_criteria "$step" ;;
    import)
        e2e_key alt+v Up Right Down Down Return       # View, Database Admin, Import Data Wizard
        sleep 1
        e2e_key alt+n                               # Customers
        sleep 0.5
        e2e_type "$csv" ;;
    customers)
        e2e_key F5
        e2e_window "$step: lookup customer" '^Lookup Customer$' >/dev/null ;;
    myissues) ;;
    esac
    sleep 1
    out=$E2E_OUT/$scenario-$2-$3.probe
    "$probe" "$E2E_PID" "Brindlemark - v1.0" >"$out" 2>&1 &
    probePid=$!
    for i in $(seq 150); do
        grep -q '^ready' "$out" && break
        kill -0 "$probePid" 2>/dev/null || e2e_fail "$step: probe" "$(cat "$out")"
        sleep 0.1
    done
    grep -q '^ready' "$out" || e2e_fail "$step: probe" "no answer to its pings within 15 s"
    local perfPid="" events
    events=$(real_a11y_events)
    if [ -n "${REAL_PERF:-}" ]; then
        perf record -q -F 2000 -g -p "$E2E_PID" -o "$E2E_OUT/$scenario-$2-$3.perf" >/dev/null 2>&1 &
        perfPid=$!
        sleep 0.5
    fi
    real_busy_start
    case $scenario in
    report) e2e_key Return ;;                     # View
    purge) e2e_key space ;;                        # Next on the criteria
    import) e2e_key alt+n ;;                        # the file's checks, then its preview
    customers) e2e_key Return ;;                    # nothing typed: every customer
    myissues) e2e_key F7 ;;
    esac
    wait "$probePid" || e2e_fail "$step: probe" "$(cat "$out")"
    real_busy_stop
    [ -z "$perfPid" ] || { kill -INT "$perfPid"; wait "$perfPid" || true; }
    REAL_LINE=$(tail -n1 "$out")
    [ -z "${REAL_LISTENER:-}" ] || echo "$step: the listener on the accessibility bus received" \
        "$(($(real_a11y_events) - events)) events during the work"
    [ "$scenario" != report ] || e2e_window "$step: report shown" "\\[Issues Report: $kReportTitle @" >/dev/null
    if e2e_search '^Brindlemark$' >/dev/null; then
        e2e_fail "$step: done" "a message box is open"
    fi
    [ "$scenario" != purge ] || real_purge_done "$step"
    e2e_shot "$step"
    e2e_stop_programs 200   # a program holding a million rows may take a while
}

# real_busy_start: $busy busy loops, each ending once real_busy_stop ran
# or the bench ended, however it ended.
real_busy_start() {
    REAL_BUSY=$E2E_OUT/busy-$$
    [ "$busy" -gt 0 ] || return 0
    touch "$REAL_BUSY"
    local i
    for i in $(seq "$busy"); do
        (while [ -e "$REAL_BUSY" ] && kill -0 $$ 2>/dev/null; do :; done) &
    done
}
real_busy_stop() { rm -f "$REAL_BUSY"; }

# real_value LINE KEY: the number after KEY= in a probe's line.
real_value() { sed -n "s/.*\\b$2=\\([0-9]*\\).*/\\1/p" <<<"$1"; }

# real_spread VALUES...: "min / median / max" of the numbers (the upper
# median).
real_spread() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int(NR / 2) + 1], v[NR] }'
}

# real_summary SCENARIO on|off LINES...: min / median / max of each figure
# over the runs with the accessibility bus on or off, and the verdict on the
# freezes: met when no run froze over 100 ms.
real_summary() {
    local scenario=$1 mode=$2 line idle=() longest=() cpu=() over=() grown=() ratio=() yard=0 what=""
    shift 2
    case $scenario in
    report) read -r _ yard <"$state/report-texts"; what="2x the UTF-16 size of the shown texts" ;;
    import) yard=$(stat -c %s "$csv"); what="2x the file's size" ;;
    esac
    for line in "$@"; do
        idle+=("$(awk -v v="$(real_value "$line" idle_ms)" 'BEGIN { printf "%.2f", v / 1000 }')")
        longest+=("$(real_value "$line" longest_ms)")
        cpu+=("$(real_value "$line" longest_cpu_ms)")
        over+=("$(real_value "$line" over_100)")
        local kb=$(($(real_value "$line" rss_kb_after) - $(real_value "$line" rss_kb_before)))
        grown+=("$(awk -v v="$kb" 'BEGIN { printf "%.1f", v / 1024 }')")
        [ "$yard" -eq 0 ] || ratio+=("$(awk -v v="$kb" -v y="$yard" 'BEGIN { printf "%.2f", v * 1024 / y }')")
    done
    local worst verdict="met"
    worst=$(printf '%s\n' "${longest[@]}" | sort -g | tail -n1)
    [ "$worst" -le 100 ] || verdict="MISSED"
    echo "$scenario, accessibility bus $mode (min / median / max of $# runs): to idle $(real_spread "${idle[@]}") s;" \
        "longest freeze $(real_spread "${longest[@]}") ms (the main thread's CPU time in one freeze at most" \
        "$(real_spread "${cpu[@]}") ms); freezes over 100 ms $(real_spread "${over[@]}");" \
        "resident memory grew $(real_spread "${grown[@]}") MB"
    echo "  verdict: no freeze over 100 ms (goal), accessibility bus $mode: $verdict (longest of all runs $worst ms)"
    if [ "$yard" -ne 0 ]; then
        echo "  memory against the yardstick: $(real_spread "${ratio[@]}") of $(awk -v y="$yard" 'BEGIN { printf "%.1f", y / 1048576 }') MB" \
            "(goal at most 2: $what)"
    fi
}
