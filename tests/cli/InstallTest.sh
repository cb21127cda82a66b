#!/usr/bin/env bash
# Installs the build into a scratch prefix with cmake --install and runs the installed refhost as
# a new user would: from an empty folder, with an empty data home, without --home or --plugins.
# It must find libplatform.so through its own RUNPATH and both plug-ins in the installed plug-in
# folder, open the projection window headless, and let a plug-in in the home's PLUGINS take the
# place of the installed one of the same file name. Then cpack makes a Debian package of it.
#   InstallTest.sh BUILD_DIR BINDIR LIBDIR MANDIR DATAROOTDIR CPACK
set -uo pipefail
build=$1 bindir=$2 libdir=$3 mandir=$4 datarootdir=$5 cpack=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  exit 1
fi

plugins_dir=$prefix/$libdir/refhost/plugins
for file in "$bindir/refhost" "$libdir/libplatform.so" "$libdir/refhost/plugins/libAllyledger.so" \
  "$libdir/refhost/plugins/libGrowthmark.so" "$datarootdir/doc/refhost/refhost.md" "$mandir/man1/refhost.1" \
  "$datarootdir/applications/refhost.desktop" "$datarootdir/icons/hicolor/scalable/apps/refhost.svg"; do
  [[ -f $prefix/$file ]] || fail "$file is not installed"
done

# Each binary finds what it links beside itself, and nothing in the build tree.
runpath() { readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p'; }
[[ $(runpath "$prefix/$bindir/refhost") == '$ORIGIN/../'"$libdir" ]] ||
  fail "refhost's RUNPATH is '$(runpath "$prefix/$bindir/refhost")'"
for plugin in libAllyledger.so libGrowthmark.so; do
  [[ $(runpath "$plugins_dir/$plugin") == '$ORIGIN/../..' ]] || fail "$plugin's RUNPATH is '$(runpath "$plugins_dir/$plugin")'"
done
[[ -z $(runpath "$prefix/$libdir/libplatform.so") ]] ||
  fail "libplatform.so needs no RUNPATH, it has '$(runpath "$prefix/$libdir/libplatform.so")'"
for binary in "$prefix/$bindir/refhost" "$plugins_dir/libGrowthmark.so"; do
  found=$(env -u LD_LIBRARY_PATH ldd "$binary" | sed -n 's/.*libplatform.so => \([^ ]*\).*/\1/p')
  [[ $(realpath "$found" 2>/dev/null) == "$(realpath "$prefix/$libdir/libplatform.so")" ]] ||
    fail "$binary finds libplatform.so at '$found'"
done
grep -q '^Exec=refhost --display' "$prefix/$datarootdir/applications/refhost.desktop" ||
  fail "the desktop entry does not start refhost --display"
grep -q '^Icon=refhost$' "$prefix/$datarootdir/applications/refhost.desktop" || fail "the desktop entry has no icon"

# An empty folder and an empty data home: both plug-ins load from the installed folder, and the
# projection window opens headless.
mkdir -p "$work/cwd"
cat >"$work/session.in" <<SESSION
plugins
load-games $prefix/$datarootdir/doc/refhost/examples/games.txt
select-planet 17
command Growthmark
active-window
SESSION
run_installed() {
  (cd "$work/cwd" && env -u LD_LIBRARY_PATH -u DISPLAY XDG_DATA_HOME="$work/data" HOME="$work/user" \
    "$prefix/$bindir/refhost" <"$work/session.in" >"$work/out" 2>"$work/err")
}
run_installed
status=$?
[[ $status == 0 && ! -s $work/err ]] || fail "the installed refhost ended with $status: $(cat "$work/err")"
[[ $(grep -c '^plug-in ' "$work/out") == 2 ]] && grep -q '^plug-in Allyledger$' "$work/out" &&
  grep -q '^plug-in Growthmark$' "$work/out" || fail "the installed refhost does not list both plug-ins: $(cat "$work/out")"
grep -q '^active window "Grothmark #17  Terra  (Nova:10)", ' "$work/out" ||
  fail "the installed refhost opened no projection window: $(cat "$work/out")"
[[ -f $work/data/refhost/refhost.settings ]] || fail "the home is not the XDG data home's refhost folder"
[[ -z $(ls -A "$work/cwd") ]] || fail "the installed refhost wrote into the current folder"

# A plug-in file in the home's PLUGINS comes before the installed one of the same name: here
# a libGrowthmark.so that is in truth Allyledger, so that its entries tell where it came from.
cp "$plugins_dir/libAllyledger.so" "$work/data/refhost/PLUGINS/libGrowthmark.so"
echo plugins >"$work/session.in"
run_installed
[[ $(grep -c '^plug-in Growthmark$' "$work/out") == 1 ]] || fail "Growthmark is not loaded once: $(cat "$work/out")"
sed -n '/^plug-in Growthmark$/,/^plug-in /p' "$work/out" | grep -q '^  about Name: Allyledger$' ||
  fail "Growthmark did not load from the home: $(cat "$work/out")"

# The Debian package holds the same tree under /usr.
if command -v dpkg-deb >/dev/null; then
  if "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
    deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
    contents=$(dpkg-deb -c "$deb" 2>/dev/null)
    for file in "usr/$bindir/refhost" "usr/$libdir/libplatform.so" "usr/$libdir/refhost/plugins/libGrowthmark.so" \
      "usr/$datarootdir/applications/refhost.desktop" "usr/$mandir/man1/refhost.1"; do
      grep -q "\./$file\$" <<<"$contents" || fail "the package lacks /$file"
    done
    [[ $(dpkg-deb -f "$deb" Package) == refhost ]] || fail "the package is not named refhost"
  else
    cat "$work/cpack.log" >&2
    fail "cpack made no package"
  fi
else
  echo "no dpkg-deb: the package is not made"
fi

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed and ran"
