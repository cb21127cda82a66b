#!/usr/bin/env bash
# refhost as a desktop program under a window manager (openbox) on a 1280 x 1024 screen:
#   - the window manager moves the main frame, and a click on a Turn cell still changes that turn;
#     a drag on the frame's own caption moves it through the window manager;
#   - a cell whose screen position lies beyond 1024 x 768 takes a click and typed text;
#   - the window manager resizes the frame: the new area shows, and a click on a Turn cell lands;
#   - a message box shows live and a Return typed to it answers it, another one Alt+N;
#   - with a modal dialog up, a click on its owner leaves the dialog on top and focused, the
#     prompt still answers, and Escape then closes the dialog only;
#   - the properties a desktop reads (class, UTF-8 names from the code page, the dialog's owner);
#   - closing the main frame through the window manager ends refhost with status 0, the
#     settings saved; SIGTERM with a dialog up ends it with 143; a killed X server with 3, the
#     settings and pact files intact and no temporary file left.
# LIVE_SCREENSHOTS names a folder for pictures of the screen at the steps that show something.
source "$(dirname "$0")/lib.sh"

shot() {
  [[ -n ${LIVE_SCREENSHOTS:-} ]] || return 0
  mkdir -p "$LIVE_SCREENSHOTS"
  xwd -root -silent >"$work/shot.xwd"
  "$build/bin/picture_compare" --save "$work/shot.xwd" "$LIVE_SCREENSHOTS/$1.png"
}
# The picture a cell of the active window's table shows ("picture 1"), as `cell` reports it, in
# $picture (run counts its marks in this shell, so it is not called in a subshell).
picture_of() {
  run "cell $1 $2"
  picture=$(between $((marks - 1)) "$marks" | sed -n 's/.*: \(no picture\|picture [0-9]*\),.*/\1/p')
}
# The X window whose title is exactly the one given.
# Where the X server has the main frame: its top-left corner on the screen.
frame_at() { xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {print x, $NF}'; }
# cell_follows R,C X Y: refhost tells, within 10 s, that the cell's middle is at X,Y on the screen.
cell_follows() {
  until_seen 10 "^cell $1 at ($2,$3)" "cell ${1/,/ }"
}
# click_switches ROW COL WHEN: a click on a Turn cell switches its production (its picture
# changes); the pictures in $before and $after.
click_switches() {
  run "cell $1 $2"
  read -r x y <<<"$(point $((marks - 1)) "$marks" "$1,$2")"
  picture_of "$1" "$2"
  before=$picture
  xdotool mousemove "$x" "$y" click 1
  settle
  local deadline=$((SECONDS + 10))
  while picture_of "$1" "$2" && [[ $picture == "$before" ]]; do
    ((SECONDS < deadline)) || fail "a click on cell $1,$2 $3 changed nothing ($before)"
    sleep 0.1
  done
  after=$picture
}
# Waits at most 10 s for refhost to end; its exit status in $status.
await_end() {
  wait_for 10 bash -c "! kill -0 $refhost_pid" || fail "refhost did not end"
  status=0
  wait "$refhost_pid" || status=$?
  refhost_pid=""
}

live_start_x 1280x1024 wm
[[ -n $wm_pid ]] && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start: $(cat "$work/openbox.log")"

games="$live_root/examples/games.txt"
live_refhost "$work/home"
run "load-games $games"
frame=$(window_named refhost)
[[ -n $frame ]] || fail "no X window for the main frame"

# A message box shows live and a Return answers it: a projection needs a selected planet.
echo "command Growthmark" >&3
wait_for 10 bash -c "[[ \$(xdotool search --name '^refhost\$' | wc -l) -ge 2 ]]" || fail "no message box showed"
shot message-box
xdotool key Return
wait_for 10 grep -q "^\(refhost> \)*host: message box 'refhost': Select planet,pls. -> IDOK" "$work/out" ||
  fail "the message box was not answered by Return"
echo "live check: a message box showed live and Return answered it"

run "select-planet 17" "command Growthmark"

# The window manager moves the frame; a click on turn 11's picture still switches turn 11.
run "cell 2 0"
read -r turn_x turn_y <<<"$(point $((marks - 1)) "$marks" 2,0)"
read -r fx fy <<<"$(frame_at)"
xdotool windowmove --sync "$frame" 250 150
cell_follows 2,0 $((turn_x + 250 - fx)) $((turn_y + 150 - fy)) || fail "refhost did not follow the move by the window manager"
click_switches 2 0 "after the window manager moved the frame"
echo "live check: after a move by the window manager, a click on turn 11 switched it ($before -> $after)"
shot frame

# A drag on the frame's own caption: the window manager moves it by the drag.
read -r fx fy <<<"$(frame_at)"
run "cell 2 0"
read -r turn_x turn_y <<<"$(point $((marks - 1)) "$marks" 2,0)"
xdotool mousemove $((fx + 200)) $((fy + 8)) mousedown 1 sleep 0.3 mousemove $((fx + 230)) $((fy + 20)) sleep 0.1 \
  mousemove $((fx + 260)) $((fy + 38)) sleep 0.1 mouseup 1
wait_for 10 bash -c "[[ \"\$(xwininfo -id $frame | awk '/Absolute upper-left X/ {x=\$NF} /Absolute upper-left Y/ {print x, \$NF}')\" == '$((fx + 60)) $((fy + 30))' ]]" ||
  fail "a drag on the caption by (60,30) moved the frame from ($fx,$fy) to ($(frame_at | tr ' ' ','))"
cell_follows 2,0 $((turn_x + 60)) $((turn_y + 30)) || fail "refhost did not follow the move by the caption drag"
echo "live check: a drag on the frame's caption moved it by (60,30) through the window manager"

# A cell beyond 1024 x 768 takes a click and a typed addition.
run "cell 10 1"
read -r far_x far_y <<<"$(point $((marks - 1)) "$marks" 10,1)"
read -r fx fy <<<"$(frame_at)"
xdotool windowmove --sync "$frame" 980 560
far_x=$((far_x + 980 - fx))
far_y=$((far_y + 560 - fy))
cell_follows 10,1 "$far_x" "$far_y" || fail "refhost did not follow the move to (980,560)"
((far_x > 1024 && far_y > 768)) || fail "cell 10,1 is at ($far_x,$far_y), not beyond 1024 x 768"
xdotool mousemove "$far_x" "$far_y" click 1
xdotool type --delay 20 7
xdotool key Return
until_seen 10 "^  | 19 | 7.00 |" "table" || fail "7 typed into cell 10,1 at ($far_x,$far_y) did not reach the table"
echo "live check: a cell at ($far_x,$far_y) took a click and a typed 7"
xdotool windowmove --sync "$frame" 100 80
cell_follows 10,1 $((far_x + 100 - 980)) $((far_y + 80 - 560)) || fail "refhost did not follow the move to (100,80)"

# The window manager resizes the frame: refhost follows, paints the new area (the X server shows
# what refhost's picture of the frame shows), and a click on a turn lands where the turn is seen.
read -r fw fh <<<"$(xwininfo -id "$frame" | awk '/^  Width:/ {w=$NF} /^  Height:/ {print w, $NF}')"
wmctrl -i -r "$frame" -e "0,-1,-1,$((fw + 160)),$((fh + 120))"
wait_for 10 bash -c "xwininfo -id $frame | grep -q '^  Width: $((fw + 160))\$' && xwininfo -id $frame | grep -q '^  Height: $((fh + 120))\$'" ||
  fail "the window manager did not resize the frame"
read -r fx fy <<<"$(frame_at)"
until_same_pixels 10 frame-resized "$fx" "$fy" $((fx + fw + 160)) $((fy + fh + 120)) 0 0 ||
  fail "after a resize by the window manager, the X server's pixels of the frame differ from refhost's picture"
click_switches 2 0 "after the window manager resized the frame"
echo "live check: refhost followed a resize by the window manager to $((fw + 160)) x $((fh + 120)); the new area shows, and a click on turn 11 switched it ($before -> $after)"
shot resized

# Names a desktop reads.
xprop -id "$frame" WM_CLASS | grep -q '"refhost", "Refhost"' || fail "WM_CLASS is $(xprop -id "$frame" WM_CLASS)"
title=$(xprop -id "$frame" _NET_WM_NAME)
[[ $title == *'"refhost"'* ]] || fail "the frame's _NET_WM_NAME is $title"
echo "live check: WM_CLASS and _NET_WM_NAME are set ($title)"

# A modal dialog over its owner: a click on the owner leaves it on top with the focus, the
# prompt answers meanwhile, and Escape closes the dialog alone.
run "select-races Vex"
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 window_named "Sign treaty" || fail "the Sign treaty dialog did not show"
dialog=$(window_named "Sign treaty")
owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed 's/.*# //')
[[ $((owner)) == "$frame" ]] || fail "the dialog's WM_TRANSIENT_FOR is '$owner', not the main frame $frame"
xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the dialog is not typed a dialog"
xprop -id "$dialog" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the dialog is not modal"
xdotool mousemove 1000 800 click 1
settle
run "windows"
between $((marks - 1)) "$marks" | grep -q '^window "Sign treaty"' || fail "the prompt did not list the dialog while it was up"
# The window manager answers the click in its own time: the dialog is to be (or come back) on
# top and active.
dialog_in_front() {
  [[ $(xdotool getactivewindow) == "$dialog" ]] && [[ $(($(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //'))) == "$dialog" ]]
}
wait_for 10 dialog_in_front ||
  fail "after a click on the owner, the active window is $(xdotool getactivewindow) and the top one $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //'), not the dialog $dialog"
shot modal-dialog
xdotool key Escape
wait_for 10 grep -q "host: dialog 'Sign treaty': ended with IDCANCEL" "$work/out" || fail "Escape did not cancel the dialog"
run "documents"
between $((marks - 1)) "$marks" | grep -q '^document "Grothmark #17' || fail "Escape closed the projection window too"
echo "live check: with the dialog up, a click on its owner left it on top and focused; Escape closed it alone"

# Closing the main frame through the window manager ends the session as quit does.
wmctrl -i -c "$frame"
await_end
[[ $status == 0 ]] || fail "closing the main frame ended refhost with status $status"
grep -q 'Allyledger\\\\pos\\\\left' "$work/home/refhost.settings" || fail "the settings written at the end are not saved"
echo "live check: closing the main frame through the window manager ended refhost with 0, the settings saved"

# SIGTERM while a dialog waits: the dialog gives up, the plug-ins are told, status 143.
live_refhost "$work/home-term"
run "load-games $games" "select-races Vex"
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 window_named "Sign treaty" || fail "the Sign treaty dialog did not show"
kill -TERM "$refhost_pid"
await_end
[[ $status == 143 ]] || fail "SIGTERM ended refhost with status $status"
grep -q "terminated (SIGTERM); the session ends" "$work/err" || fail "no word of the signal"
grep -q 'Allyledger\\\\pos\\\\left' "$work/home-term/refhost.settings" || fail "the settings were not saved on SIGTERM"
echo "live check: SIGTERM with a dialog up ended refhost with 143, the settings saved"

# A killed X server: the session ends in order, with status 3.
live_refhost "$work/home-lost"
# A message box answered with Alt and a button's letter: breaking a pact asks first, and Alt+N
# keeps it.
run "load-games $games" "select-races Vex" "queue set-text 8004 25" "queue click 1" 'command 51467 "Sign treaty"'
grep -q '^Vex,' "$work/home-lost/PLUGINS/Allyledger.ini" || fail "no pact with Vex was signed"
echo 'command 51467 "Break treaty"' >&3
wait_for 10 window_named Allyledger || fail "breaking the pact asked nothing"
shot yes-no-box
xdotool key alt+n
wait_for 10 grep -q "^\(refhost> \)*host: message box 'Allyledger': .* -> IDNO" "$work/out" ||
  fail "Alt+N did not answer the message box with No"
run "echo the box is answered"
grep -q '^Vex,' "$work/home-lost/PLUGINS/Allyledger.ini" || fail "the pact with Vex was broken although Alt+N said no"
echo "live check: Alt+N answered a message box with No; the pact stayed"
run "select-planet 17" "command Growthmark"
pacts=$(cat "$work/home-lost/PLUGINS/Allyledger.ini")
kill "$xvfb_pid"
xvfb_pid=""
await_end
[[ $status == 3 ]] || fail "a killed X server ended refhost with status $status"
grep -q "went away; the session ends" "$work/err" || fail "no word of the lost display"
[[ $(cat "$work/home-lost/PLUGINS/Allyledger.ini") == "$pacts" ]] || fail "the pact file changed"
grep -q 'Allyledger\\\\pos\\\\left' "$work/home-lost/refhost.settings" || fail "the settings were not saved"
leftovers=$(find "$work/home-lost" -type f ! -name refhost.settings ! -name Allyledger.ini)
[[ -z $leftovers ]] || fail "files left behind: $leftovers"
echo "live check: a killed X server ended refhost with 3, the settings and pacts intact, nothing left behind"
