#!/usr/bin/env bash
# packager_configure.sh SOURCE WORK
# A packager's configuration (-DBUILD_TESTING=OFF) of the source into WORK:
# it must look for none of what only the tests and benchmarks use
# (GoogleTest, Qt Test, SQLite, Google Benchmark) and declare no test or
# benchmark, while the program, bmtool and the package stay buildable.
set -euo pipefail
src=$1 work=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
cmake -S "$src" -B "$work" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >"$work.log" 2>&1 \
    || fail "the configuration failed: $(cat "$work.log")"

found=$(grep -E '^(GTest|GMock|Qt6Test|SQLite3|benchmark)[A-Za-z0-9_]*:' "$work/CMakeCache.txt" || true)
[ -z "$found" ] || fail "the packager's configuration looked for test tools: $found"

targets=$(ninja -C "$work" -t targets all | cut -d: -f1)
for need in brindlemark bmtool bm_program package; do
    grep -qx "$need" <<<"$targets" || fail "no target $need"
done
unwanted=$(grep -E '^(test_|bench_|bm_testsupport|bm_testmain)' <<<"$targets" || true)
[ -z "$unwanted" ] || fail "test or benchmark targets declared: $(head -n3 <<<"$unwanted")"
[ ! -f "$work/CTestTestfile.cmake" ] || fail "tests were declared: $work/CTestTestfile.cmake"
echo "PASS packager_configure"
