#!/usr/bin/env bash
# The projection window on a bare X server (no window manager): a click on a turn and an
# addition typed into the table with synthetic X input (xdotool), checked against the same steps
# headless; the X server's own screen dump (xwd) against refhost's picture, pixel for pixel; and a
# one-cell change (the editor opening over a cell) sends about one cell of pixels.
source "$(dirname "$0")/lib.sh"
live_start_x 1024x768
live_refhost "$work/home"

run "load-games ../../../examples/games.txt" "select-planet 17" "command Growthmark" \
    "resize-window Grothmark 750 330"
run "cell 2 0" "cell 3 1" "cell 4 1" "cell 0 0" "cell 10 13"
read -r turn_x turn_y <<<"$(point 1 2 2,0)"
read -r add_x add_y <<<"$(point 1 2 3,1)"
read -r next_x next_y <<<"$(point 1 2 4,1)"
read -r first_x first_y <<<"$(point 1 2 0,0)"
read -r last_x last_y <<<"$(point 1 2 10,13)"
cell_size=$(between 1 2 | grep "^cell 4,1 at" | sed 's/.*), \([0-9]*\) x \([0-9]*\):.*/\1 \2/')

# The same steps headless.
cat >"$work/headless.script" <<SCRIPT
load-games $live_root/examples/games.txt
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
(cd "$live_root/tests/e2e/projection_window" &&
  "$build/bin/refhost" --home "$work/headless-home" --plugins "$build/PLUGINS" "$work/headless.script") \
  >"$work/headless-table.txt"

# A click on the turn's picture and an addition typed into a cell, as a person gives them; the
# table is looked at until the addition shows (the turn's click came before it).
xdotool mousemove "$turn_x" "$turn_y" click 1
xdotool mousemove "$add_x" "$add_y" click 1
xdotool type --delay 20 5
xdotool key Return
until_seen 10 "^  | 12 | 5.00 |" "table" || fail "the typed 5 did not reach turn 12: $printed"
printf '%s\n' "$printed" >"$work/live-table.txt"
if ! diff -u "$work/headless-table.txt" "$work/live-table.txt"; then
  fail "the table on the X display differs from the headless one"
fi
echo "live check: the table after a click on a turn and a typed addition is the headless one"

# The X server's screen against refhost's own picture of the main frame, over the table.
until_same_pixels 10 live-frame $((first_x - 20)) $((first_y - 9)) $((last_x + 20)) $((last_y + 9)) \
  $((first_x - 20)) $((first_y - 9)) || fail "the X server's pixels differ from refhost's picture"
# LIVE_SCREENSHOT names a file for a picture of the X server's screen.
if [[ -n ${LIVE_SCREENSHOT:-} ]]; then
  "$build/bin/picture_compare" --save "$work/live-frame.xwd" "$LIVE_SCREENSHOT"
fi

# A one-cell change: the editor opens over one cell as a key is typed there.
xdotool mousemove "$next_x" "$next_y" click 1
until_seen 10 "focus" "cell 4 1" || fail "a click on cell 4,1 did not give it the focus: $printed"
run "display-stats reset"
xdotool type --delay 20 7
until_seen 10 "^  | 7$" "table" || fail "the editor did not open with the typed 7: $printed"
run "display-stats"
read -r cell_w cell_h <<<"$cell_size"
bytes=$(between $((marks - 1)) "$marks" | grep "^display:" | sed 's/display: \([0-9]*\) bytes.*/\1/')
echo "live check: one-cell change sent $bytes bytes; the cell is ${cell_w} x ${cell_h} pixels ($((cell_w * cell_h * 4)) bytes at 4 bytes a pixel)"
if ((bytes > 2 * cell_w * cell_h * 4)); then
  fail "more than twice the cell's pixels were sent"
fi
live_quit
echo "live check: the projection window on a bare X server passed"
