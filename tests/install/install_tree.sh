#!/usr/bin/env bash
# install_tree.sh SOURCE BUILD WORK MKTEMPLATES
# Installs the build as a desk's install does (prefix /usr/local, into
# WORK/root through DESTDIR) and checks what landed: the program folder whole
# under lib/brindlemark, brindlemark and bmtool on the PATH as links into it,
# the desktop entry with its icon, the copyright, the changelog and the
# manual pages, and nothing else; the executables linked hardened. Then the
# installed bmtool, started through its link, makes a database, and the
# installed program, started through its link under a display of its own,
# makes a database and logs in (the end-to-end scenario of a new user).
set -euo pipefail
src=$1 build=$2 work=$3 mktemplates=$4
root=$work/root
prefix=$root/usr/local
program=$prefix/lib/brindlemark

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
DESTDIR=$root cmake --install "$build" --prefix /usr/local >"$work/install.log" \
    || fail "cmake --install failed: $(cat "$work/install.log")"

# Every file the program folder must hold: the executables, the templates
# and the catalogue the template writer makes, the tips, one help page per
# page source, the specifications sheet and the sample import files.
{
    printf '%s\n' bin/brindlemark bin/bmtool share/applications/brindlemark.desktop \
        share/icons/hicolor/scalable/apps/brindlemark.svg share/doc/brindlemark/copyright \
        share/doc/brindlemark/changelog.gz share/man/man1/brindlemark.1.gz share/man/man1/bmtool.1.gz
    for f in brindlemark bmtool TIPOFDAY.TXT brindlemark_specs.pdf $("$mktemplates" --list); do
        echo "lib/brindlemark/$f"
    done
    for page in "$src"/help/pages/*.html; do echo "lib/brindlemark/$(basename "$page")"; done
    for sample in "$src"/import/samples/*.csv; do echo "lib/brindlemark/$(basename "$sample")"; done
} | sort >"$work/expected"
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's#^\./##' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" >"$work/files.diff" \
    || fail "installed files differ from the program's (- missing, + extra): $(cat "$work/files.diff")"

for tool in brindlemark bmtool; do
    [ -L "$prefix/bin/$tool" ] || fail "bin/$tool is no link"
    [ "$(readlink -f "$prefix/bin/$tool")" = "$(readlink -f "$program/$tool")" ] \
        || fail "bin/$tool leads to $(readlink -f "$prefix/bin/$tool"), not into the program folder"
    [ -x "$program/$tool" ] || fail "$program/$tool is not executable"
    # Relocations read-only once resolved at start, and the stack guarded.
    headers=$(readelf -lW "$program/$tool")
    dynamic=$(readelf -dW "$program/$tool")
    grep -q GNU_RELRO <<<"$headers" || fail "$tool is linked without -z relro"
    grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "$tool is linked without -z now"
    symbols=$(readelf -sW --dyn-syms "$program/$tool")
    grep -q __stack_chk_fail <<<"$symbols" || fail "$tool has no stack protector"
done

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/brindlemark.desktop" || fail "the desktop entry is not valid"
fi
grep -qx 'Icon=brindlemark' "$prefix/share/applications/brindlemark.desktop" || fail "the desktop entry names another icon"
grep -qx 'Exec=brindlemark' "$prefix/share/applications/brindlemark.desktop" || fail "the desktop entry starts another program"

# The installed tool finds its templates beside its real path, not beside
# the link, nor through the build's program folder.
unset BM_PROGRAM_DIR
out=$("$prefix/bin/bmtool" mkdb "$work/db" 2>&1) || fail "installed bmtool mkdb failed: $out"
[ "$out" = "28 files made in $work/db" ] || fail "installed bmtool mkdb said: $out"
count=$("$prefix/bin/bmtool" dump "$work/db/bccuser" --count 2>&1) || fail "installed bmtool dump failed: $count"
[ "$count" = 1 ] || fail "the new database holds $count users, expected the administrator alone"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    bash "$src/tests/e2e/create_and_login.sh" "$work/e2e" "$prefix/bin" \
        || fail "the installed program did not make a database and log in (see $work/e2e/out)"
else
    echo "Xvfb or xdotool missing: the installed program was not started"
fi
echo "PASS install_tree"
