#!/usr/bin/env bash
# The real program over a million rows, measured from outside as a user meets
# it. A benchmark, not a test: ctest does not run it.
#
# Usage: bench/real/run.sh [--runs N] [--build DIR] [--a11y on|off|both] [--busy N] [SCENARIO ...]
#   SCENARIO  report | purge | import | customers | myissues (default: all)
#   --runs    runs of each scenario, each in a new program (default 3)
#   --build   the build folder whose bin/brindlemark, bin/bmtool and
#             bench/stall_probe are used (default: build/ of this tree)
#   --a11y    on: the program talks to a running accessibility bus, as on a
#             desktop with assistive technologies enabled (GNOME, a screen
#             reader): the bench runs in a D-Bus session of its own
#             (dbus-run-session) with the AT-SPI bus launched in it, and Qt
#             is told to use it; each run checks that the program registered
#             itself with the bus's registry and fails loudly when not.
#             off (the default): no bus, and each run checks that the
#             program is not on one. both: off and on alternately, run by
#             run, in the same session, with a summary for each.
#   --busy    N busy loops run beside the program from the key that starts
#             the work to the end of the run, as on a machine at a load of
#             about N more than it had (default 0)
# The database, settings and screenshots live in $BM_BENCH_DB (default
# benchdb/ of this tree); the first call seeds it, later calls reuse it:
# 100,000 customers and 1,000,000 issues (80 % closed) by bmtool seed, an
# issue report (Issue ID, Customer, Product/Service, Assigned To, Status, Date
# Submitted, Date Responded) defined through the report window, and a
# 200,000-row customer file for the import wizard.
#
# Each run starts the program under its own Xvfb display, logs in as admin,
# makes the main window fill the screen and then, driven by keyboard:
#   report     Reports (F3), the list maximized, View of the issue report
#   purge      Purge Old Issues Wizard (View, Database Admin), maximized,
#              status "Closed" on or before 2099-12-31 (every closed issue,
#              about 834,000): the preview
#   import     Import Data Wizard, Customers, the file: its checks and preview
#   customers  Lookup Customer (F5) with nothing typed: every customer
#   myissues   My Issues (F7): the admin's issues (about 38,000)
# From the key that starts the work, stall_probe pings the main window every
# 10 ms and times the answers, which the program sends from its event loop.
# Printed per run and as min / median over the runs: the time to idle (the
# main thread's CPU quiet for a second), the longest freeze (the longest
# wait for an answer; goal: at most 100 ms), the most CPU time the main
# thread took within one freeze (the program's own part of it; on a busy
# machine the rest is waiting for a processor), the freezes over 100 ms
# (start since the key:+length) and the growth of the resident memory, beside the
# yardstick of its goal: for the report twice the UTF-16 size of its shown
# texts (from the same report saved by bmtool report), for the preview twice
# the file's size. With REAL_PERF=1 in the environment, perf records the
# program during each measured run into $BM_BENCH_DB/out/real/SCENARIO-RUN.perf
# (its figures then count perf's cost too).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=3
build=$root/build
a11y=off
busy=0
scenarios=()
args=("$@")
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --a11y) a11y=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    report | purge | import | customers | myissues) scenarios+=("$1"); shift ;;
    *) echo "usage: $0 [--runs N] [--build DIR] [--a11y on|off|both] [--busy N] [report|purge|import|customers|myissues ...]" >&2
       exit 2 ;;
    esac
done
case $a11y in
on | off) modes=("$a11y") ;;
both) modes=(off on) ;;
*) echo "--a11y takes on, off or both" >&2; exit 2 ;;
esac
[ ${#scenarios[@]} -gt 0 ] || scenarios=(report purge import customers myissues)
# The accessibility bus lives in a D-Bus session of the bench's own.
if [ "$a11y" != off ] && [ -z "${REAL_A11Y_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] \
        || { echo "--a11y on needs dbus-run-session and at-spi2-core" >&2; exit 2; }
    # The bus launcher puts the bus's socket into the runtime folder, by
    # default one path for every session of the user: one of our own keeps
    # benches and other sessions from taking each other's bus.
    # It goes when the session ends, however the bench ended.
    REAL_A11Y_RUNTIME=$(mktemp -d)
    export REAL_A11Y_RUNTIME
    status=0
    REAL_A11Y_SESSION=1 XDG_RUNTIME_DIR=$REAL_A11Y_RUNTIME dbus-run-session -- "$0" "${args[@]}" || status=$?
    rm -rf "$REAL_A11Y_RUNTIME"
    exit $status
fi
state=${BM_BENCH_DB:-$root/benchdb}
bin=$build/bin
probe=$build/bench/stall_probe
for f in "$bin/brindlemark" "$bin/bmtool" "$probe"; do
    [ -x "$f" ] || { echo "missing $f: build brindlemark, bmtool and stall_probe first" >&2; exit 2; }
done

kCustomers=100000
kIssues=1000000
kCsvRows=200000
kReportTitle="Every issue"
kPurgeStatus=Closed
kPurgeCutoff=2099-12-31     # ISO: read so whatever the locale
csv=$state/customers-$kCsvRows.csv
userHome=$HOME

source "$root/tests/e2e/lib.sh"
source "$here/lib.sh"
real_a11y_init "$a11y"

real_seed
e2e_init real "$state" "$bin"
real_define_report
real_report_texts

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); program $bin/brindlemark;" \
    "accessibility bus $a11y${REAL_SESSION_BUS:+ (at $(real_a11y_address))}; $busy busy loops beside each run"
for scenario in "${scenarios[@]}"; do
    declare -A results=()
    for run in $(seq "$runs"); do
        for mode in "${modes[@]}"; do
            real_run "$scenario" "$run" "$mode"
            echo "$scenario run $run, accessibility bus $mode: $REAL_LINE"
            results[$mode]+="$REAL_LINE"$'\n'
        done
    done
    for mode in "${modes[@]}"; do
        mapfile -t lines < <(printf '%s' "${results[$mode]}")
        real_summary "$scenario" "$mode" "${lines[@]}"
    done
    unset results
done
real_a11y_stop
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
