#!/usr/bin/env bash
# refhost as a user starts it: --help, --version, a wrong option, every form of --display and
# --backend, the
# default home under the XDG data home, a session without plug-ins, and the rule for errors in
# commands that come from a terminal, a pipe or a script.
#   CommandLineTest.sh REFHOST VERSION
# Every run gets a home of its own (--home, or XDG_DATA_HOME) in a scratch folder: the test
# never touches the user's own data home.
set -uo pipefail
# The display is chosen from the environment: the cases below set what they need.
unset WAYLAND_DISPLAY REFHOST_BACKEND
refhost=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Runs refhost with the arguments given, standard input from $input; sets out, err and status.
input=/dev/null
run() {
  "$@" <"$input" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

expect() {  # what, expected, actual
  [[ $2 == "$3" ]] || fail "$1: expected [$2], got [$3]"
}

usage='usage: refhost [--home DIR] [--plugins DIR] [--trace] [--display[=NAME]] [--backend x11|wayland] [--accessibility] [--scale F] [SCRIPT]'

# --help: the usage and a line per option on standard output.
run "$refhost" --help
expect "--help status" 0 "$status"
expect "--help errors" "" "$err"
expect "--help first line" "$usage" "$(head -1 <<<"$out")"
for option in --home --plugins --trace --display --backend --scale --help --version; do
  grep -q -- "^  .*$option" <<<"$out" || fail "--help has no line for $option"
done
grep -q 'XDG_DATA_HOME' <<<"$out" || fail "--help does not name the default home"
grep -q 'ends the session' <<<"$out" || fail "--help does not tell the error rule"
tr '\n' ' ' <<<"$out" | grep -q 'a display it cannot open; and with status 3 when the display (the X server or the Wayland compositor) goes away' ||
  fail "--help does not tell the exit statuses 2 and 3 of the display"

run "$refhost" --version
expect "--version status" 0 "$status"
expect "--version" "refhost $version" "$out"

# The manual page is kept in the repository beside the help it is written from.
manual="$(dirname "$0")/../../docs/refhost.1"
grep -q "^\.TH REFHOST 1 .*\"refhost $version\"" "$manual" || fail "refhost.1 is not of version $version"
for option in --home --plugins --trace --display --backend --scale --help --version; do
  grep -qF -- "${option//-/\\-}" "$manual" || fail "refhost.1 does not describe $option"
done

# A wrong option is named, with the usage, on standard error; status 2 and nothing else.
while IFS='|' read -r words message; do
  read -ra argv <<<"$words"
  run "$refhost" --home "$work/never" "${argv[@]}"
  expect "$words: status" 2 "$status"
  expect "$words: output" "" "$out"
  expect "$words: errors" "refhost: $message"$'\n'"$usage" "$err"
done <<'CASES'
--x|unknown option --x
--x=1|unknown option --x
-q|unknown option -q
--trace=on|option --trace takes no value
--plugins|option --plugins needs a value (--plugins DIR)
--backend|option --backend needs a value (--backend x11|wayland)
--backend=mir|option --backend takes x11 or wayland, not 'mir'
one.script two.script|one script at most: 'one.script' and 'two.script' were given
CASES
[[ -e $work/never ]] && fail "a refused command line made the home folder"

# Every form of --display reaches the X display with the name given (no X server answers there).
while IFS='|' read -r words name; do
  read -ra argv <<<"$words"
  DISPLAY=:174 run "$refhost" --home "$work/display-home" "${argv[@]}"
  expect "$words: status" 2 "$status"
  if ! grep -q 'cannot show windows on X' <<<"$err"; then
    expect "$words: errors" "refhost: cannot open the X display \"$name\"" "$err"
  fi
done <<'CASES'
--display=:173|:173
--display :173|:173
--display localhost:173.0|localhost:173.0
--display|:174
CASES
# A bare --display without DISPLAY (unset or empty) says that DISPLAY is unset.
unset_display="refhost: cannot open the X display: DISPLAY is unset; name the display (--display=:0) or set DISPLAY"
run env -u DISPLAY "$refhost" --home "$work/display-home" --display
expect "--display, DISPLAY unset: status" 2 "$status"
expect "--display, DISPLAY unset: errors" "$unset_display" "$err"
run env DISPLAY= "$refhost" --home "$work/display-home" --display
expect "--display, DISPLAY empty: errors" "$unset_display" "$err"
# A Wayland compositor that is not there is told in one line with status 2, whether the desktop
# names it or --backend chooses it; a named X display goes with X alone.
for words in "--display" "--backend wayland"; do
  read -ra argv <<<"$words"
  run env XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=no-such-compositor DISPLAY=:174 "$refhost" --home "$work/display-home" "${argv[@]}"
  expect "$words, no compositor: status" 2 "$status"
  if ! grep -q 'cannot show windows on Wayland' <<<"$err"; then
    expect "$words, no compositor: errors" 'refhost: cannot connect to the Wayland compositor "no-such-compositor": No such file or directory' "$err"
  fi
done
run env -u XDG_RUNTIME_DIR "$refhost" --home "$work/display-home" --backend wayland
expect "--backend wayland without a runtime folder: status" 2 "$status"
if ! grep -q 'cannot show windows on Wayland' <<<"$err"; then
  expect "--backend wayland without a runtime folder: errors" 'refhost: cannot connect to the Wayland compositor "wayland-0": XDG_RUNTIME_DIR is unset' "$err"
fi
run env WAYLAND_DISPLAY=no-such-compositor "$refhost" --home "$work/display-home" --backend x11 --display :173
grep -q 'cannot show windows on X' <<<"$err" ||
  expect "--backend x11 --display :173: errors" 'refhost: cannot open the X display ":173"' "$err"
run env REFHOST_BACKEND=wayland "$refhost" --home "$work/display-home" --display :173
expect "REFHOST_BACKEND=wayland --display :173: status" 2 "$status"
expect "REFHOST_BACKEND=wayland --display :173: errors" "refhost: --display :173 names an X display, and the Wayland backend was chosen" "$err"
# A word after --display that is no display name is the script.
run "$refhost" --home "$work/display-home" --display no-such.script
expect "--display SCRIPT" "refhost: no-such.script: cannot open the script" "$err"

# Without --home: the XDG data home's refhost folder, else ~/.local/share/refhost; the current
# folder stays as it was. A session without plug-ins says so and where it looked.
mkdir -p "$work/cwd" "$work/user"
input="$work/plugins.in"
echo plugins >"$input"
while IFS='|' read -r xdg home; do
  (cd "$work/cwd" && env -u XDG_DATA_HOME ${xdg:+XDG_DATA_HOME=$xdg} HOME="$work/user" "$refhost" \
    <"$input" >"$work/out" 2>"$work/err")
  status=$?
  expect "home $home: status" 0 "$status"
  expect "home $home: output" "no plug-ins loaded; refhost looked in $home/PLUGINS" "$(cat "$work/out")"
  [[ -f $home/refhost.settings && -d $home/PLUGINS ]] || fail "home $home was not made"
  [[ -z $(ls -A "$work/cwd") ]] || fail "refhost wrote into the current folder: $(ls -A "$work/cwd")"
done <<CASES
$work/data|$work/data/refhost
|$work/user/.local/share/refhost
relative|$work/user/.local/share/refhost
CASES

# --accessibility without a display and without any bus to join: said once, and the session
# runs headless as it always does (a dialog without input is cancelled rather than waited for).
printf 'games\n' >"$work/access.in"
input="$work/access.in"
run env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$work/no-runtime" "$refhost" --home "$work/h" --accessibility
expect "--accessibility without a bus, status" 0 "$status"
expect "--accessibility without a bus, message" \
  "refhost: no accessibility bus to serve the windows on; the session runs headless as usual" "$err"

# Errors: a script and piped commands end at the first error, with status 1 and a message that
# says the session ends; typed at a terminal, the session goes on.
ending="refhost: this error ends the session: a script, or commands piped or redirected to refhost, stop at their first error (typed at a terminal, the session would go on)"
printf 'no-such-command\necho not reached\n' >"$work/bad.script"
input=/dev/null
run "$refhost" --home "$work/h" "$work/bad.script"
expect "script error: status" 1 "$status"
expect "script error: output" "" "$out"
expect "script error: errors" "refhost: $work/bad.script:1: unknown command 'no-such-command' (try help)"$'\n'"$ending" "$err"
input="$work/bad.script"
run "$refhost" --home "$work/h"
expect "piped error: status" 1 "$status"
expect "piped error: output" "" "$out"
expect "piped error: errors" "refhost: stdin:1: unknown command 'no-such-command' (try help)"$'\n'"$ending" "$err"
if command -v script >/dev/null; then
  printf 'no-such-command\nwrite-setting Typed\\After 33\nread-setting Typed\\After\nquit\n' >"$work/typed.in"
  script -qec "'$refhost' --home '$work/h'" /dev/null <"$work/typed.in" >"$work/out" 2>&1
  status=$?
  expect "typed error: status" 0 "$status"
  grep -q "stdin:1: unknown command 'no-such-command'" "$work/out" || fail "typed error: not reported"
  grep -q 'Typed\\After = 33' "$work/out" || fail "typed error: the session did not go on"
  grep -q 'ends the session' "$work/out" && fail "typed error: the session was said to end"
else
  echo "no 'script' command: the terminal case is not checked"
fi

# The prompt's help tells the same rule, where load-games takes a relative file from, and what
# size active-window prints.
input="$work/help.in"
echo help >"$input"
run "$refhost" --home "$work/h"
grep -q 'the first error ends the session' <<<"$out" || fail "help does not tell the error rule"
grep -q "relative FILE is taken from the script's folder, or at the prompt from the folder refhost was started in" <<<"$out" ||
  fail "help of load-games does not say where a relative file is taken from"
grep -q "whole window's width x height" <<<"$out" || fail "help of active-window does not say which size it prints"
# ... and load-games at the prompt does take it from there.
cp "$(dirname "$0")/../../examples/games.txt" "$work/cwd/games.txt"
printf 'load-games games.txt\ngames\n' >"$work/games.in"
(cd "$work/cwd" && "$refhost" --home "$work/h" <"$work/games.in" >"$work/out" 2>"$work/err")
grep -q '^game Nova: own race Reds' "$work/out" || fail "load-games at the prompt: $(cat "$work/err")"

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all command line checks passed"
