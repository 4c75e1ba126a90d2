#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the tests headless.
# Arguments go to ctest: ./test.sh -L e2e, ./test.sh -R Login.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
bm_install_packages test
BM_TESTING=ON bm_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
