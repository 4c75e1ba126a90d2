#!/bin/bash
# Runs a command on an X display of its own under the openbox window manager,
# as on a desktop, and ends as the command ends:
#   under_window_manager.sh OUT WIDTHxHEIGHT COMMAND [ARGS...]
# OUT keeps the logs of the display and of openbox.
source "$(dirname "$0")/../e2e/lib.sh"
E2E_NAME=window-manager
E2E_OUT=$1
E2E_PIDS=()
rm -rf "$E2E_OUT"
mkdir -p "$E2E_OUT"
trap e2e_cleanup EXIT
e2e_display "$2"
e2e_window_manager
shift 2
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit $status
