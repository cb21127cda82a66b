#!/usr/bin/env bash
# What the display sends follows what changed, and stays right: a projection of 50 turns (the
# most the settings page allows) in its default window on a bare X server is scrolled by the
# wheel, the keyboard and both scroll bars, and has a turn clicked and a digit typed; the X
# server's screen is then compared with
# refhost's own picture, pixel for pixel. So it is while another X window hides part of the
# table as it scrolls (the server tells what it could not copy) and after that window goes. A
# wheel notch sends at most 1.5 times the pixels of the band it uncovered. The check runs with
# the server's shared memory (MIT-SHM) switched off, pixels going through the connection as to a
# remote display, then on, and then on but out of the server's reach: refhost runs in an IPC
# namespace of its own (unshare --ipc), the server cannot attach its segment, and the pixels go
# through the connection all the same. LIVE_BENCH=1 runs the live path's benchmark afterwards
# (build/bin/bench_live, which starts servers of its own and shows 9,999 turns).
source "$(dirname "$0")/lib.sh"
mode=${1:-both}
if [[ $mode == both ]]; then
  LIVE_XVFB_OPTIONS="-extension MIT-SHM" bash "$0" connection
  bash "$0" shared
  LIVE_WRAPPER="unshare --ipc" bash "$0" detached
  if [[ ${LIVE_BENCH:-0} == 1 ]]; then
    "$build/bin/bench_live"
  else
    echo "live check: the live path's benchmark runs with LIVE_BENCH=1 (or by hand: $build/bin/bench_live)"
  fi
  exit 0
fi

live_start_x 1024x768
mkdir -p "$work/home"
printf 'Growthmark\\\\row=50\n' >"$work/home/refhost.settings"
live_refhost "$work/home"
run "load-games ../../../examples/games.txt" "select-planet 17" "command Growthmark"
run "table-area" "cell 2 0" "cell 2 1"
read -r left top width height <<<"$(between 1 2 | grep '^table area' |
  sed 's/table area at (\([0-9]*\),\([0-9]*\)), \([0-9]*\) x \([0-9]*\).*/\1 \2 \3 \4/')"
row_height=$(between 1 2 | grep "^cell 2,1 at" | sed 's/.*), [0-9]* x \([0-9]*\):.*/\1/')
[[ -n $left && -n $row_height ]] || fail "refhost did not tell where its table is"
right=$((left + width))
bottom=$((top + height))
middle_x=$((left + width / 2))
# The wheel is turned over the turn numbers, which always fit their cells: over a value that does
# not fit, the title tip would come up under the pointer and take the wheel.
wheel_x=$((left + 5))
wheel_y=$((top + 3 * row_height))

# look_at_rows [CONDITION]: sets shown_row to the first row the table shows now; with a
# condition (an arithmetic expression of shown_row), looks again until it holds, for at most 10 s.
look_at_rows() {
  local deadline=$((SECONDS + 10))
  settle
  while :; do
    run "table-area"
    shown_row=$(between $((marks - 1)) $marks | grep '^table area' | sed 's/.*rows \([0-9]*\) to.*/\1/')
    (("${1:-1}")) && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

shots=0
# same_pixels WHAT [LEFT TOP RIGHT BOTTOM]: the X server's screen against refhost's picture of
# the main frame (which sits at the screen's corner), over the table or the rectangle given.
same_pixels() {
  shots=$((shots + 1))
  until_same_pixels 10 "shot-$shots" "${2:-$left}" "${3:-$top}" "${4:-$right}" "${5:-$bottom}" ||
    fail "after $1 the X server's pixels differ from refhost's picture ($mode)"
}

# Scrolls of every kind: the arrows of the horizontal bar there and back (so that the additions
# show again), wheel notches both ways, page and line keys, the arrows of the vertical bar.
xdotool mousemove "$middle_x" "$wheel_y" click 1
xdotool mousemove $((right - 8)) $((bottom + 8)) click --repeat 3 --delay 40 1
same_pixels "scrolls to the right"
xdotool mousemove $((left + 8)) $((bottom + 8)) click --repeat 3 --delay 40 1
same_pixels "scrolls back to the first columns"
xdotool mousemove "$wheel_x" "$wheel_y" click --repeat 7 --delay 40 5 click --repeat 3 --delay 40 4
xdotool key Next Down Down Next Prior
xdotool mousemove $((right + 8)) $((bottom - 8)) click --repeat 4 --delay 40 1
same_pixels "scrolls down and up"

# A click on a turn recomputes every turn after it; the rows come into view painted anew.
look_at_rows "shown_row > 1" || fail "the scrolls did not scroll"
row=$shown_row
run "cell $((row + 1)) 0" "cell $((row + 2)) 1"
read -r turn_x turn_y <<<"$(point $((marks - 1)) $marks $((row + 1)),0)"
read -r add_x add_y <<<"$(point $((marks - 1)) $marks $((row + 2)),1)"
xdotool mousemove "$turn_x" "$turn_y" click 1
xdotool mousemove "$add_x" "$add_y" click 1
xdotool type --delay 40 42
xdotool key Return
xdotool mousemove "$wheel_x" "$wheel_y" click --repeat 2 --delay 40 5
look_at_rows "shown_row > row" || fail "the wheel did not scroll after the typed addition"
same_pixels "a click on a turn, a typed addition and more scrolls"

# Another X window over the lower part of the table while it scrolls: what the server could not
# copy from under it is sent again, and what it hid is shown again once it goes.
xclock -geometry 300x120+$((left + 40))+$((bottom - 120)) >/dev/null 2>&1 &
clock_pid=$!
wait_for 10 xwininfo -name xclock || fail "xclock did not show"
look_at_rows
row=$shown_row
xdotool mousemove "$wheel_x" "$wheel_y" click --repeat 2 --delay 40 5
look_at_rows "shown_row > row" || fail "the wheel did not scroll under the other window"
same_pixels "scrolls under another window" "$left" "$top" "$right" $((bottom - 121))
kill "$clock_pid"
wait "$clock_pid" 2>/dev/null || true
same_pixels "the other window went"

# What a wheel notch costs: the band it uncovered, three rows high, and little more (a notch
# back up, as the table is near its end).
look_at_rows
row=$shown_row
run "display-stats reset"
xdotool click 4
look_at_rows "shown_row == row - 3" || fail "the notch did not scroll three rows"
run "display-stats"
stats=$(between $((marks - 1)) $marks | grep "^display:")
bytes=$(sed 's/display: \([0-9]*\) bytes.*/\1/' <<<"$stats")
shared=$(sed 's/.*, \([0-9]*\) of them through shared memory.*/\1/' <<<"$stats")
copies=$(sed 's/.*; \([0-9]*\) copies/\1/' <<<"$stats")
band=$((3 * row_height * width * 4))
echo "live check ($mode): a wheel notch sent $bytes bytes of pixels ($shared through shared memory) and made $copies copies; the band it uncovered is $band bytes"
((copies > 0)) || fail "the notch made no copy on the server"
((2 * bytes <= 3 * band)) || fail "a notch sent more than 1.5 times the band's pixels"
if [[ $mode == shared ]]; then
  ((shared == bytes)) || fail "with MIT-SHM on, pixels went through the connection"
else
  ((shared == 0)) || fail "with MIT-SHM off or out of the server's reach, pixels went through shared memory"
fi
live_quit
echo "live check: scrolling and the cost of a notch ($mode) passed"
