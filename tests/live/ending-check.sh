#!/usr/bin/env bash
# An error that ends a piped session ends it at once, whatever waits for the person: with File
# left highlighted in the menu bar after Escape, with the Open dialog up, and with a menu open,
# an unknown command piped in ends refhost within 2 s, with status 1.
source "$(dirname "$0")/lib.sh"


# start: a new refhost, its frame active.
start() {
  live_refhost "$work/home"
  run "echo started"
  frame=$(window_named refhost)
  [[ -n $frame ]] || fail "no X window for the main frame"
  xdotool windowactivate --sync "$frame" 2>/dev/null || xdotool windowfocus --sync "$frame"
  wait_for 10 bash -c "[[ \$(xdotool getwindowfocus) == $frame ]]" || fail "the main frame did not take the focus"
  read -r fx fy < <(xdotool getwindowgeometry "$frame" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
}
# fails_at_once WHAT: pipes an unknown command; refhost is to end within 2 s with status 1.
fails_at_once() {
  local started=$EPOCHREALTIME
  echo "no-such-command" >&3
  wait_for 10 bash -c "! kill -0 $refhost_pid" || fail "$1: the error did not end refhost"
  local ended=$EPOCHREALTIME status=0
  wait "$refhost_pid" || status=$?
  refhost_pid=""
  exec 3>&- 2>/dev/null || true
  local took
  took=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.2f", b - a }')
  [[ $status == 1 ]] || fail "$1: refhost ended with status $status, not 1"
  grep -q "this error ends the session" "$work/err" || fail "$1: refhost did not say that the error ends the session"
  awk -v t="$took" 'BEGIN { exit !(t <= 2) }' || fail "$1: refhost took $took s to end"
  echo "live check: $1: the piped error ended refhost in $took s with status 1"
}

live_start_x 1280x1024 wm

# A click on File's title opens it; Escape closes the popup and leaves File highlighted in the bar.
start
xdotool mousemove $((fx + 18)) $((fy + 4 + 18 + 9)) click 1
wait_for 5 menu_open || fail "a click on File's title showed no menu popup"
xdotool key Escape
wait_for 5 menu_closed || fail "Escape did not close the File menu"
fails_at_once "File highlighted in the bar"

# The Open dialog, modal, waits for the person.
start
xdotool key ctrl+o
wait_for 5 active Open || fail "Ctrl+O opened no Open dialog"
fails_at_once "the Open dialog up"

# The File menu open by its keys.
start
xdotool key alt+f
wait_for 5 menu_open || fail "Alt+F showed no menu popup"
fails_at_once "the File menu open"
