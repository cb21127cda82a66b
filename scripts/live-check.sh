#!/usr/bin/env bash
# The projection window on a real X display: starts a virtual X server (Xvfb), runs refhost
# with its windows live there, clicks a turn and types an addition into the table with synthetic
# X input (xdotool), and checks that
#   - the table changes exactly as the same steps change it headless;
#   - the X server's own screen dump (xwd) shows the table pixel for pixel as refhost's own
#     screenshot does;
#   - a one-cell change (the editor opening over a cell) sends about one cell of pixels.
# The X server is stopped at the end, whatever happens. Expects a built tree (BUILD_DIR, default
# build; relative to the project's folder, or absolute).
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$here/$build"

for built in bin/refhost bin/picture_compare PLUGINS/libGrowthmark.so; do
  if [[ ! -e $build/$built ]]; then
    echo "live check: $build/$built is missing; build it first with: BUILD_DIR=$build bash scripts/build.sh" >&2
    exit 2
  fi
done

bash scripts/deps.sh xvfb xdotool x11-apps

work=$(mktemp -d)
display=":${LIVE_DISPLAY:-87}"
xvfb_pid=""
refhost_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  [[ -n $refhost_pid ]] && kill "$refhost_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=$display

# refhost takes its commands from a pipe that stays open while the check talks to it.
mkfifo "$work/in"
mkdir -p "$work/home"
(cd tests/e2e/projection_window &&
  exec "$build/bin/refhost" --display "$display" --home "$work/home" --plugins "$build/PLUGINS" \
    <"$work/in" >"$work/out" 2>"$work/err") &
refhost_pid=$!
exec 3>"$work/in"

marks=0
# Sends commands and waits until refhost has run them (it echoes a mark after them).
run() {
  marks=$((marks + 1))
  for command in "$@"; do echo "$command" >&3; done
  echo "echo mark $marks" >&3
  for _ in $(seq 100); do
    grep -q "^\(refhost> \)*mark $marks$" "$work/out" && return 0
    sleep 0.1
  done
  echo "live check: refhost did not answer; its output:" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}
# What refhost printed between two marks.
between() { sed -n "/mark $1\$/,/mark $2\$/p" "$work/out" | sed '1d;$d' | sed 's/^\(refhost> \)*//'; }
point() { between "$1" "$2" | grep "^cell $3 at" | sed 's/.* at (\([0-9]*\),\([0-9]*\)).*/\1 \2/'; }

run "load-games ../../../examples/games.txt" "select-planet 17" "command Growthmark" \
    "resize-window Grothmark 750 330"
run "cell 2 0" "cell 3 1" "cell 4 1" "cell 0 0" "cell 10 13"
read -r turn_x turn_y <<<"$(point 1 2 2,0)"
read -r add_x add_y <<<"$(point 1 2 3,1)"
read -r next_x next_y <<<"$(point 1 2 4,1)"
read -r first_x first_y <<<"$(point 1 2 0,0)"
read -r last_x last_y <<<"$(point 1 2 10,13)"
cell_size=$(between 1 2 | grep "^cell 4,1 at" | sed 's/.*), \([0-9]*\) x \([0-9]*\):.*/\1 \2/')

# A click on the turn's picture and an addition typed into a cell, as a person gives them.
xdotool mousemove "$turn_x" "$turn_y" click 1
run "display-wait 300"
xdotool mousemove "$add_x" "$add_y" click 1
xdotool type --delay 20 5
xdotool key Return
run "display-wait 300" "table"
between 3 4 >"$work/live-table.txt"

# The same steps headless.
cat >"$work/headless.script" <<SCRIPT
load-games $here/examples/games.txt
select-planet 17
command Growthmark
resize-window Grothmark 750 330
click-cell 2 0
click-cell 3 1
type 5
key enter
table
SCRIPT
mkdir -p "$work/headless-home"
(cd tests/e2e/projection_window &&
  "$build/bin/refhost" --home "$work/headless-home" --plugins "$build/PLUGINS" "$work/headless.script") \
  >"$work/headless-table.txt"
if ! diff -u "$work/headless-table.txt" "$work/live-table.txt"; then
  echo "live check: the table on the X display differs from the headless one" >&2
  exit 1
fi
echo "live check: the table after a click on a turn and a typed addition is the headless one"

# The X server's screen against refhost's own picture of the main frame, over the table.
run "screenshot live-frame.png"
xwd -root -silent >"$work/screen.xwd"
"$build/bin/picture_compare" "$work/screen.xwd" "$work/home/live-frame.png" \
  $((first_x - 20)) $((first_y - 9)) $((last_x + 20)) $((last_y + 9)) $((first_x - 20)) $((first_y - 9))
# LIVE_SCREENSHOT names a file for a picture of the X server's screen.
if [[ -n ${LIVE_SCREENSHOT:-} ]]; then
  "$build/bin/picture_compare" --save "$work/screen.xwd" "$LIVE_SCREENSHOT"
fi

# A one-cell change: the editor opens over one cell as a key is typed there.
xdotool mousemove "$next_x" "$next_y" click 1
run "display-wait 300" "display-stats reset"
xdotool type --delay 20 7
run "display-wait 300" "display-stats"
read -r cell_w cell_h <<<"$cell_size"
bytes=$(between 6 7 | grep "^display:" | sed 's/display: \([0-9]*\) bytes.*/\1/')
echo "live check: one-cell change sent $bytes bytes; the cell is ${cell_w} x ${cell_h} pixels ($((cell_w * cell_h * 4)) bytes at 4 bytes a pixel)"
if ((bytes > 2 * cell_w * cell_h * 4)); then
  echo "live check: more than twice the cell's pixels were sent" >&2
  exit 1
fi
echo "quit" >&3
wait "$refhost_pid" || true
refhost_pid=""
echo "live check: passed"
