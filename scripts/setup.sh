#!/usr/bin/env bash
# Shared by run.sh, test.sh and CI: makes sure the Debian packages the build
# needs are there, then configures and builds incrementally in ./build.
set -euo pipefail

# What building and running the program needs (./run.sh), and what only the
# tests, the benchmarks and CI use on top of it (./test.sh).
BM_PACKAGES=(
  cmake ninja-build g++ qt6-base-dev libgl-dev
  xdg-utils
)
BM_TEST_PACKAGES=(
  pkg-config qt6-base-dev-tools
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  python3-dbfread libdbd-xbase-perl poppler-utils unrtf odt2txt
  clang libclang-rt-14-dev clang-format
  xvfb xdotool imagemagick openbox
  dbus-daemon dbus-bin at-spi2-core python3-dbus python3-gi
  desktop-file-utils dpkg-dev lintian
)

# bm_missing_packages [test]: the packages of the program's list, or of both
# lists, that are not installed.
bm_missing_packages() {
  local missing=() wanted=("${BM_PACKAGES[@]}")
  [ "${1:-}" = test ] && wanted+=("${BM_TEST_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

# bm_install_packages [test]: installs what the program needs, and with
# "test" what the tests need too; without root it names them and stops.
bm_install_packages() {
  local missing
  missing=$(bm_missing_packages "${1:-}")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# bm_build [TARGET...]: configures ./build with warnings as errors, as the
# project's own builds have them, and builds the targets named, or
# everything. The build type is RelWithDebInfo, or BM_BUILD_TYPE when set;
# BM_TESTING (ON or OFF) sets CTest's BUILD_TESTING, and unset leaves it as
# the folder has it (ON in a new one). A folder configured with other
# values is configured again, so that it never keeps old flags.
bm_build() {
  local top build
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build=$top/build
  local args=(-DBM_WERROR=ON ${BM_BUILD_TYPE:+-DCMAKE_BUILD_TYPE="$BM_BUILD_TYPE"}
    ${BM_TESTING:+-DBUILD_TESTING="$BM_TESTING"})
  if [ ! -f "$build/build.ninja" ] || ! bm_configured_with "$build" "${args[@]}"; then
    cmake -S "$top" -B "$build" -G Ninja "${args[@]}"
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$(nproc)" --target "$@"
  else
    cmake --build "$build" -j "$(nproc)"
  fi
}

# bm_configured_with BUILD -DNAME=VALUE...: whether the cache of BUILD
# holds each of those values.
bm_configured_with() {
  local cache=$1/CMakeCache.txt arg name value
  shift
  [ -f "$cache" ] || return 1
  for arg in "$@"; do
    arg=${arg#-D}
    name=${arg%%=*}
    value=${arg#*=}
    [ "$(sed -n "s/^$name:[A-Z]*=//p" "$cache")" = "$value" ] || return 1
  done
}
