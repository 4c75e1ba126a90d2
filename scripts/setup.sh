#!/usr/bin/env bash
# Shared by run.sh, test.sh and CI: makes sure the Debian packages the build
# needs are there, then configures and builds incrementally in ./build.
set -euo pipefail

BM_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev
  python3-dbfread libdbd-xbase-perl poppler-utils unrtf odt2txt
  clang libclang-rt-14-dev clang-format
  xvfb xdotool imagemagick openbox
  dbus-daemon dbus-bin at-spi2-core python3-dbus python3-gi
  xdg-utils desktop-file-utils dpkg-dev lintian
)

bm_missing_packages() {
  local missing=()
  for p in "${BM_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

bm_install_packages() {
  local missing
  missing=$(bm_missing_packages)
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

# bm_build [TARGET...]: configures ./build when it is not yet, with warnings
# as errors as the project's own builds have them (the build type is
# RelWithDebInfo, or BM_BUILD_TYPE when set), and builds the targets named,
# or everything.
bm_build() {
  local top build cache
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build=$top/build
  cache=$build/CMakeCache.txt
  local args=(-DBM_WERROR=ON ${BM_BUILD_TYPE:+-DCMAKE_BUILD_TYPE="$BM_BUILD_TYPE"})
  if [ ! -f "$build/build.ninja" ] || ! grep -qx 'BM_WERROR:BOOL=ON' "$cache" \
    || { [ -n "${BM_BUILD_TYPE:-}" ] && ! grep -qx "CMAKE_BUILD_TYPE:STRING=$BM_BUILD_TYPE" "$cache"; }; then
    cmake -S "$top" -B "$build" -G Ninja "${args[@]}"
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$(nproc)" --target "$@"
  else
    cmake --build "$build" -j "$(nproc)"
  fi
}
