# The steps of bench/real/run.sh, on top of tests/e2e/lib.sh: the seeded
# database and its report and file (made once), one measured run, the
# summary. They read run.sh's settings: state, bin, probe, csv, userHome and
# the k* sizes.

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
    e2e_tabs 1 && e2e_type "$kReportTitle"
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

# real_start_a11y_bus: the AT-SPI bus of this D-Bus session, running before
# the program starts, and Qt told to talk to it (it then does whatever the
# desktop says). The session ends with the bench, and the bus with it.
real_start_a11y_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    local i
    for i in $(seq 50); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
        || { echo "the accessibility bus did not start" >&2; exit 1; }
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
}

# real_run SCENARIO RUN: one run in a new program; REAL_LINE is the probe's
# line of figures.
real_run() {
    local scenario=$1 step="$1 run $2" out probePid i
    e2e_start
    e2e_login "$step"
    e2e_main_fill "$step: main window"
    case $scenario in
    report)
        e2e_key F3
        e2e_maximize "$step: report list" '\[All Reports @'
        e2e_settle
        e2e_key alt+v && e2e_settle ;;              # the View button; Space presses it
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
    out=$E2E_OUT/$scenario-$2.probe
    "$probe" "$E2E_PID" "Brindlemark - v1.0" >"$out" 2>&1 &
    probePid=$!
    for i in $(seq 150); do
        grep -q '^ready' "$out" && break
        kill -0 "$probePid" 2>/dev/null || e2e_fail "$step: probe" "$(cat "$out")"
        sleep 0.1
    done
    grep -q '^ready' "$out" || e2e_fail "$step: probe" "no answer to its pings within 15 s"
    local perfPid=""
    if [ -n "${REAL_PERF:-}" ]; then
        perf record -q -F 2000 -g -p "$E2E_PID" -o "$E2E_OUT/$scenario-$2.perf" >/dev/null 2>&1 &
        perfPid=$!
        sleep 0.5
    fi
    case $scenario in
    report) e2e_key space ;;
    import) e2e_key alt+n ;;                        # the file's checks, then its preview
    customers) e2e_key Return ;;                    # nothing typed: every customer
    myissues) e2e_key F7 ;;
    esac
    wait "$probePid" || e2e_fail "$step: probe" "$(cat "$out")"
    [ -z "$perfPid" ] || { kill -INT "$perfPid"; wait "$perfPid" || true; }
    REAL_LINE=$(tail -n1 "$out")
    [ "$scenario" != report ] || e2e_window "$step: report shown" "\\[Issues Report: $kReportTitle @" >/dev/null
    if e2e_search '^Brindlemark$' >/dev/null; then
        e2e_fail "$step: done" "a message box is open"
    fi
    e2e_shot "$step"
    e2e_stop_programs 200   # a program holding a million rows may take a while
}

# real_value LINE KEY: the number after KEY= in a probe's line.
real_value() { sed -n "s/.*\\b$2=\\([0-9]*\\).*/\\1/p" <<<"$1"; }

# real_minmed VALUES...: "min / median" of the numbers (the upper median).
real_minmed() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s", v[1], v[int(NR / 2) + 1] }'
}

# real_summary SCENARIO LINES...: min / median of each figure over the runs.
real_summary() {
    local scenario=$1 line idle=() longest=() grown=() ratio=() yard=0 what=""
    shift
    case $scenario in
    report) read -r _ yard <"$state/report-texts"; what="2x the UTF-16 size of the shown texts" ;;
    import) yard=$(stat -c %s "$csv"); what="2x the file's size" ;;
    esac
    for line in "$@"; do
        idle+=("$(awk -v v="$(real_value "$line" idle_ms)" 'BEGIN { printf "%.2f", v / 1000 }')")
        longest+=("$(real_value "$line" longest_ms)")
        local kb=$(($(real_value "$line" rss_kb_after) - $(real_value "$line" rss_kb_before)))
        grown+=("$(awk -v v="$kb" 'BEGIN { printf "%.1f", v / 1024 }')")
        [ "$yard" -eq 0 ] || ratio+=("$(awk -v v="$kb" -v y="$yard" 'BEGIN { printf "%.2f", v * 1024 / y }')")
    done
    echo "$scenario (min / median of $# runs): to idle $(real_minmed "${idle[@]}") s;" \
        "longest freeze $(real_minmed "${longest[@]}") ms (goal at most 100);" \
        "resident memory grew $(real_minmed "${grown[@]}") MB"
    if [ "$yard" -ne 0 ]; then
        echo "  memory against the yardstick: $(real_minmed "${ratio[@]}") of $(awk -v y="$yard" 'BEGIN { printf "%.1f", y / 1048576 }') MB" \
            "(goal at most 2: $what)"
    fi
}
