#!/usr/bin/env bash
# package_deb.sh BUILD WORK
# Makes the Debian package of the build with CPack into WORK and checks that
# its dependencies bring the Qt libraries the executables link, the platform
# plugins that open the display and the desktop's helpers, and that it
# holds the program folder, the links on the PATH, the desktop entry, and
# the copyright and changelog that Debian's policy asks of every package;
# then that lintian finds no error in it (its findings are printed).
# Without dpkg's tools there is no package to make: the test is skipped.
set -euo pipefail
build=$1 work=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
    echo "dpkg-deb or dpkg-shlibdeps missing: no package made"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >cpack.log 2>&1) \
    || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/brindlemark_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no brindlemark_*.deb: $(ls "$work")"

depends=$(dpkg-deb -f "${debs[0]}" Depends)
for need in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6network6 qt6-qpa-plugins xdg-utils; do
    grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "the package does not depend on $need: $depends"
done

contents=$(dpkg-deb -c "${debs[0]}")
for entry in './usr/bin/brindlemark -> ../lib/brindlemark/brindlemark' './usr/bin/bmtool -> ../lib/brindlemark/bmtool' \
    ./usr/lib/brindlemark/brindlemark ./usr/lib/brindlemark/bccuser.db_ ./usr/lib/brindlemark/TIPOFDAY.TXT \
    ./usr/share/applications/brindlemark.desktop ./usr/share/icons/hicolor/scalable/apps/brindlemark.svg \
    ./usr/share/doc/brindlemark/copyright ./usr/share/doc/brindlemark/changelog.gz \
    ./usr/share/man/man1/brindlemark.1.gz ./usr/share/man/man1/bmtool.1.gz; do
    grep -qF -- " $entry" <<<"$contents" || fail "the package lacks $entry"
done

command -v lintian >/dev/null || fail "lintian is missing: the package was not checked"
# Errors fail the test; warnings and the rest are shown.
if ! lintian --fail-on error --info "${debs[0]}" >"$work/lintian.log" 2>&1; then
    fail "lintian finds errors in the package: $(grep -v 'root privileges' "$work/lintian.log")"
fi
grep -v 'root privileges' "$work/lintian.log" || true
echo "PASS package_deb: ${debs[0]}"
