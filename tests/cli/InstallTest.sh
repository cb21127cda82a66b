#!/usr/bin/env bash
# Installs the build into a scratch prefix with cmake --install --strip and runs the installed
# refhost as a new user would: from an empty folder, with an empty data home, without --home or
# --plugins, as a user without privileges. It must find libplatform.so in its private library
# folder through its own RUNPATH and both plug-ins in the installed plug-in folder, open the
# projection window headless, let a plug-in in the home's PLUGINS take the place of the installed
# one of the same file name, and run the installed example session as it is installed. Then
# cpack makes a Debian package of it, which dpkg installs into a scratch root and removes again
# without a trace, and which lintian (where it is installed) finds nothing wrong with.
#   InstallTest.sh BUILD_DIR BINDIR LIBDIR MANDIR DATAROOTDIR CPACK
set -uo pipefail
build=$1 bindir=$2 libdir=$3 mandir=$4 datarootdir=$5 cpack=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user without privileges reads the installed tree and works in a home of its own.
chmod 755 "$work"
prefix=$work/prefix
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  exit 1
fi

private=$libdir/refhost
doc=$datarootdir/doc/refhost
plugins_dir=$prefix/$private/plugins
for file in "$bindir/refhost" "$private/libplatform.so" "$private/plugins/libAllyledger.so" \
  "$private/plugins/libGrowthmark.so" "$doc/refhost.md" "$doc/copyright" "$doc/changelog.gz" \
  "$doc/examples/session.script" "$doc/examples/games.txt" "$doc/examples/home/PLUGINS/Allyledger.ini" \
  "$doc/examples/home/refhost.settings" "$mandir/man1/refhost.1.gz" \
  "$datarootdir/applications/refhost.desktop" "$datarootdir/icons/hicolor/scalable/apps/refhost.svg"; do
  [[ -f $prefix/$file ]] || fail "$file is not installed"
done
# Nothing of refhost's lies in the library folder itself, where another package's file could
# have the same name.
[[ -z $(find "$prefix/$libdir" -maxdepth 1 -type f) ]] || fail "files in $libdir itself: $(find "$prefix/$libdir" -maxdepth 1 -type f)"
for binary in "$bindir/refhost" "$private/libplatform.so" "$private/plugins/libGrowthmark.so"; do
  readelf -S "$prefix/$binary" | grep -q -e '\.symtab' -e '\.debug_info' && fail "$binary is not stripped"
done
gzip -t "$prefix/$mandir/man1/refhost.1.gz" || fail "the manual page is no gzip file"

# Each binary finds what it links beside itself, and nothing in the build tree.
runpath() { readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p'; }
[[ $(runpath "$prefix/$bindir/refhost") == '$ORIGIN/../'"$private" ]] ||
  fail "refhost's RUNPATH is '$(runpath "$prefix/$bindir/refhost")'"
for plugin in libAllyledger.so libGrowthmark.so; do
  [[ $(runpath "$plugins_dir/$plugin") == '$ORIGIN/..' ]] || fail "$plugin's RUNPATH is '$(runpath "$plugins_dir/$plugin")'"
done
[[ -z $(runpath "$prefix/$private/libplatform.so") ]] ||
  fail "libplatform.so needs no RUNPATH, it has '$(runpath "$prefix/$private/libplatform.so")'"
for binary in "$prefix/$bindir/refhost" "$plugins_dir/libGrowthmark.so"; do
  found=$(env -u LD_LIBRARY_PATH ldd "$binary" | sed -n 's/.*libplatform.so => \([^ ]*\).*/\1/p')
  [[ $(realpath "$found" 2>/dev/null) == "$(realpath "$prefix/$private/libplatform.so")" ]] ||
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
load-games $prefix/$doc/examples/games.txt
select-planet 17
command Growthmark
active-window
SESSION
# The user without privileges: the one running the test, or nobody when that is root.
as_user=()
mkdir -p "$work/data" "$work/user" "$work/example-user"
if [[ $(id -u) == 0 ]]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$work/cwd" "$work/data" "$work/user" "$work/example-user"
fi
run_installed() {
  (cd "$work/cwd" && env -u LD_LIBRARY_PATH -u DISPLAY XDG_DATA_HOME="$work/data" HOME="$work/user" \
    "${as_user[@]}" "$prefix/$bindir/refhost" <"$work/session.in" >"$work/out" 2>"$work/err")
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

# The installed example, typed by a user whose refhost home is still empty: it brings its pact
# file and settings into that home, runs to its end, and names the printed files where they are.
example_home=$work/example-user/.local/share/refhost
(cd "$work/cwd" && env -u LD_LIBRARY_PATH -u DISPLAY -u XDG_DATA_HOME HOME="$work/example-user" \
  "${as_user[@]}" "$prefix/$bindir/refhost" "$prefix/$doc/examples/session.script" >"$work/out" 2>"$work/err")
status=$?
[[ $status == 0 && ! -s $work/err ]] || fail "the installed example ended with $status: $(cat "$work/err")"
grep -qx 'window "Pact expiry warnings (Nova/Reds turn 10)"' "$work/out" ||
  fail "the installed example shows no expiry warnings: $(cat "$work/out")"
# It runs as the example of the source tree runs from the build (scripts/run-example.sh), but
# for where the host folder is.
project=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$work/source-home"
"$build/bin/refhost" --home "$work/source-home" --plugins "$build/PLUGINS" "$project/examples/session.script" \
  >"$work/source.out" 2>&1
diff <(sed "s|$example_home/|HOME/|g" "$work/out") <(sed "s|$work/source-home/|HOME/|g" "$work/source.out") >"$work/diff" ||
  fail "the installed example runs otherwise than the one in the source tree: $(cat "$work/diff")"
grep -qxF "host: printed 1 page to $example_home/projection-1.png and $example_home/projection.pdf" "$work/out" ||
  fail "the installed example does not say where it printed: $(grep printed "$work/out")"
for file in PLUGINS/Allyledger.ini refhost.settings warnings.png projection.png projection-1.png; do
  [[ -f $example_home/$file ]] || fail "the installed example left no $file in its home"
done
[[ -z $(ls -A "$work/cwd") ]] || fail "the installed example wrote into the current folder"

# The Debian package holds the same tree under /usr. dpkg installs it into a scratch root (as
# into /, with a database of its own) and removes it, and nothing is left of it.
if command -v dpkg-deb >/dev/null; then
  if "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
    deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
    contents=$(dpkg-deb -c "$deb" 2>/dev/null)
    for file in "usr/$bindir/refhost" "usr/$private/libplatform.so" "usr/$private/plugins/libGrowthmark.so" \
      "usr/$datarootdir/applications/refhost.desktop" "usr/$mandir/man1/refhost.1.gz" "usr/$doc/copyright" \
      "usr/$doc/changelog.gz" "usr/$doc/examples/home/PLUGINS/Allyledger.ini"; do
      grep -q "\./$file\$" <<<"$contents" || fail "the package lacks /$file"
    done
    [[ $(dpkg-deb -f "$deb" Package) == refhost ]] || fail "the package is not named refhost"
    if [[ $(id -u) == 0 ]]; then
      root=$work/root
      mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
      touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
      listing() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort); }
      before=$(listing)
      if dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1; then
        [[ -x $root/usr/$bindir/refhost ]] || fail "dpkg installed no refhost"
        (cd "$work/cwd" && env -u LD_LIBRARY_PATH -u DISPLAY XDG_DATA_HOME="$work/data" HOME="$work/user" \
          "${as_user[@]}" "$root/usr/$bindir/refhost" --version >"$work/out" 2>&1) || fail "the packaged refhost does not start: $(cat "$work/out")"
        dpkg --root="$root" --purge refhost >>"$work/dpkg.log" 2>&1 || fail "dpkg did not remove the package: $(cat "$work/dpkg.log")"
        left=$(listing)
        [[ $left == "$before" ]] || fail "the package left: $(comm -13 <(echo "$before") <(echo "$left"))"
        dpkg-query --admindir="$root/var/lib/dpkg" -s refhost >/dev/null 2>&1 && fail "dpkg still knows refhost"
        compgen -G "$root/var/lib/dpkg/info/refhost.*" >/dev/null && fail "dpkg kept refhost's lists"
      else
        fail "dpkg did not install the package: $(cat "$work/dpkg.log")"
      fi
    else
      echo "not run by root: the package is not installed with dpkg"
    fi
    # lintian, where it is installed (the continuous integration installs it), finds no error and
    # no warning in a package of the build a distribution makes (not the sanitizers' one).
    if grep -q '^SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
      echo "a build with the sanitizers: the package is not checked with lintian"
    elif command -v lintian >/dev/null; then
      lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
    else
      echo "no lintian: the package is not checked"
    fi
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
