#!/usr/bin/env bash
# Starts Brindlemark: checks for a display first, installs what building and
# running the program need, and builds the program folder alone (the
# program, bmtool and what stands beside them; ./test.sh builds the rest).
# A new build folder is configured without the tests, so nothing that only
# the tests use is needed; one that ./test.sh configured keeps them.
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Brindlemark needs a graphical desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are unset)."
  exit 1
fi
source scripts/setup.sh
bm_install_packages
[ -f build/CMakeCache.txt ] || export BM_TESTING=OFF
bm_build bm_program
exec ./build/bin/brindlemark "$@"
