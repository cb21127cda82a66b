#!/usr/bin/env bash
# refhost on a high-density screen (3840 x 2160 under openbox, the server's shared memory off so
# that pixels go through the connection): once at the classic density on a 1920 x 1080 screen of
# the same logical size, then
# with the server at -dpi 192 and Xft.dpi 192 in the resources, then with GDK_SCALE=2 and no
# Xft.dpi. At twice the density:
#   - the main frame's X window, the Sign treaty dialog's and a message box's are twice the size
#     they have at the classic density;
#   - a click at a cell's device position changes that cell, and a typed digit lands in it;
#   - the message box takes Return, the dialog takes Escape;
#   - a wheel notch sends at most 1.1 times the device pixels of the band it uncovered.
# LIVE_SCREENSHOTS names a folder for pictures of the screen at the steps that show something.
source "$(dirname "$0")/lib.sh"

shot() {
  [[ -n ${LIVE_SCREENSHOTS:-} ]] || return 0
  mkdir -p "$LIVE_SCREENSHOTS"
  xwd -root -silent >"$work/shot.xwd"
  "$build/bin/picture_compare" --save "$work/shot.xwd" "$LIVE_SCREENSHOTS/$1.png"
}
size_of() { xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {print w "x" $2}'; }
picture_of() {
  run "cell $1 $2"
  picture=$(between $((marks - 1)) "$marks" | sed -n 's/.*: \(no picture\|picture [0-9]*\),.*/\1/p')
}
twice() { local w=${1%x*} h=${1#*x}; echo "$((2 * w))x$((2 * h))"; }

games="$live_root/examples/games.txt"

# What a wheel notch down sends over the connection (the server's shared memory is off): the
# band it uncovered, three rows high in device pixels, and at twice the density at most a tenth
# more.
notch_cost() {
  local label=$1 factor=$2
  run "table-area" "cell 2 1"
  local left top width height row_height
  read -r left top width height <<<"$(between $((marks - 1)) "$marks" | grep '^table area' |
    sed 's/table area at (\([0-9]*\),\([0-9]*\)), \([0-9]*\) x \([0-9]*\).*/\1 \2 \3 \4/')"
  row_height=$(between $((marks - 1)) "$marks" | grep "^cell 2,1 at" | sed 's/.*), [0-9]* x \([0-9]*\):.*/\1/')
  [[ -n $left && -n $row_height ]] || fail "$label: refhost did not tell where its table is"
  local first
  first=$(between $((marks - 1)) "$marks" | grep '^table area' | sed 's/.*rows \([0-9]*\) to.*/\1/')
  run "display-stats reset"
  xdotool mousemove $(((left + 5) * factor)) $(((top + 3 * row_height) * factor)) click 5
  until_seen 10 "rows $((first + 3)) to" "table-area" || fail "$label: the notch did not scroll three rows: $printed"
  run "display-stats" "table-area"
  local stats bytes band now
  stats=$(between $((marks - 1)) "$marks" | grep "^display:")
  now=$(between $((marks - 1)) "$marks" | grep '^table area' | sed 's/.*rows \([0-9]*\) to.*/\1/')
  bytes=$(sed 's/display: \([0-9]*\) bytes.*/\1/' <<<"$stats")
  band=$((3 * row_height * factor * width * factor * 4))
  ((now == first + 3)) || fail "$label: the notch did not scroll three rows ($first to $now)"
  # At the classic density the scroll bar's few pixels weigh more against the band.
  local most=$((factor > 1 ? 11 : 15))
  ((10 * bytes <= most * band)) || fail "$label: a notch sent $bytes bytes, more than $most tenths of the band's $band"
  echo "live check: $label: a wheel notch sent $bytes bytes of pixels; the band it uncovered is $band bytes"
}

# One session: a message box answered by Return, the projection window's turn 11 clicked at its
# device position and an addition typed, the Sign treaty dialog closed by Escape. The sizes of
# the three X windows are left in frame_size, box_size and dialog_size.
session() {
  local label=$1 factor=$2
  mkdir -p "$work/home-$label"
  printf 'Growthmark\\\\row=50\n' >"$work/home-$label/refhost.settings"
  live_refhost "$work/home-$label"
  run "load-games $games"
  local frame
  frame=$(window_named refhost)
  [[ -n $frame ]] || fail "$label: no X window for the main frame"
  frame_size=$(size_of "$frame")

  echo "command Growthmark" >&3
  wait_for 10 bash -c "[[ \$(xdotool search --name '^refhost\$' | wc -l) -ge 2 ]]" || fail "$label: no message box showed"
  local box
  box=$(xdotool search --name '^refhost$' | grep -v "^$frame\$" | head -1)
  box_size=$(size_of "$box")
  shot "$label-message-box"
  xdotool key Return
  wait_for 10 grep -q "^\(refhost> \)*host: message box 'refhost': Select planet,pls. -> IDOK" "$work/out" ||
    fail "$label: the message box was not answered by Return"

  run "select-planet 17" "command Growthmark" "resize-window Grothmark 900 330" "cell 2 0"
  local x y
  read -r x y <<<"$(point $((marks - 1)) "$marks" 2,0)"
  picture_of 2 0
  local before=$picture
  # The cell's screen position is logical; the server's pointer is in device pixels.
  xdotool mousemove $((x * factor)) $((y * factor)) click 1
  settle
  local deadline=$((SECONDS + 10))
  while picture_of 2 0 && [[ $picture == "$before" ]] && ((SECONDS < deadline)); do sleep 0.1; done
  [[ $before != "$picture" ]] || fail "$label: a click at turn 11's device position changed nothing ($before)"
  run "cell 4 1"
  read -r x y <<<"$(point $((marks - 1)) "$marks" 4,1)"
  xdotool mousemove $((x * factor)) $((y * factor)) click 1
  xdotool type --delay 20 7
  xdotool key Return
  until_seen 10 "^  | 13 | 7.00 |" "table" || fail "$label: a typed 7 did not land in cell 4,1"
  shot "$label-projection"
  notch_cost "$label" "$factor"

  run "select-races Vex"
  echo 'command 51467 "Sign treaty"' >&3
  wait_for 10 window_named "Sign treaty" || fail "$label: the Sign treaty dialog did not show"
  dialog_size=$(size_of "$(window_named "Sign treaty")")
  shot "$label-dialog"
  xdotool key Escape
  wait_for 10 grep -q "host: dialog 'Sign treaty': ended with IDCANCEL" "$work/out" || fail "$label: Escape did not cancel the dialog"
  live_end || fail "$label: refhost ended with status $?"
}

# The resources a desktop sets with xrdb live in the root's RESOURCE_MANAGER property.
set_resources() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$1" || fail "the resources could not be set"; }
clear_resources() { xprop -root -remove RESOURCE_MANAGER; }

# The classic density, on a screen of the same logical size (1920 x 1080): no resource and no
# variable say otherwise.
LIVE_XVFB_OPTIONS="-extension MIT-SHM" live_start_x 1920x1080 wm
[[ -n $wm_pid ]] || fail "openbox did not start"
clear_resources
unset GDK_SCALE
session classic 1
plain_frame=$frame_size plain_box=$box_size plain_dialog=$dialog_size
echo "live check: at the classic density the frame is $plain_frame, the message box $plain_box, the dialog $plain_dialog"

check_twice() {
  local label=$1
  [[ $frame_size == "$(twice "$plain_frame")" ]] || fail "$label: the frame is $frame_size, not twice $plain_frame"
  [[ $box_size == "$(twice "$plain_box")" ]] || fail "$label: the message box is $box_size, not twice $plain_box"
  [[ $dialog_size == "$(twice "$plain_dialog")" ]] || fail "$label: the dialog is $dialog_size, not twice $plain_dialog"
  echo "live check: $label: the frame ($frame_size), the message box ($box_size) and the dialog ($dialog_size) are twice the size; clicks, a typed digit, Return and Escape reached them"
}

# Twice the density: the server at 192 dots an inch, the desktop's resources saying so too.
kill "$wm_pid" "$xvfb_pid"
wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true
wm_pid="" xvfb_pid=""
LIVE_XVFB_OPTIONS="-dpi 192 -extension MIT-SHM" live_start_x 3840x2160 wm
[[ -n $wm_pid ]] || fail "openbox did not start"
set_resources $'Xft.dpi:\t192\n'

session xft 2
check_twice "Xft.dpi 192"

clear_resources
GDK_SCALE=2 session gdk 2
check_twice "GDK_SCALE=2"
