#!/usr/bin/env bash
# The menus on a real X display under a window manager, worked with the X input of a person:
# Alt and a letter open a menu and a letter picks in it, F10 and the arrows walk the bar, a click
# on a menu's title opens it as a popup of its own (typed as a menu, left alone by the window
# manager), a click in another program's window closes it, and File > Exit ends the session
# with status 0 and the settings saved.
source "$(dirname "$0")/lib.sh"

# Whether the main frame holds a document window whose title holds the text.
has_document() { run "documents"; between $((marks - 1)) $marks | grep -q "$1"; }

live_start_x 1280x1024 wm
live_refhost "$work/home"
run "load-games $live_root/examples/games.txt" "select-planet 17"
frame=$(window_named refhost)
[[ -n $frame ]] || fail "no X window for the main frame"
xdotool windowactivate --sync "$frame" 2>/dev/null || xdotool windowfocus --sync "$frame"
# The keys go where the X server has the focus: they wait until it is the main frame's.
frame_focused() { [[ $(xdotool getwindowfocus) == "$frame" ]]; }
wait_for 10 frame_focused || fail "the main frame did not take the focus"

# Alt+P opens Plug-ins; P picks Pact warnings in it, as `command "Pact warnings"` would.
xdotool key alt+p
wait_for 5 menu_open || fail "Alt+P showed no menu popup"
xdotool key p
wait_for 5 has_document "Pact expiry warnings" || fail "Plug-ins > Pact warnings opened no warnings window"
echo "live check: Alt+P and P picked Pact warnings"

# F10 selects the bar, Right Right reaches Plug-ins, Down opens it, Down Enter picks Growthmark.
xdotool key F10 Right Right Down Down Return
wait_for 5 has_document "Grothmark #17" || fail "F10 and the arrows did not reach Plug-ins > Growthmark"
echo "live check: F10 and the arrows picked Growthmark"

# A click on File's title opens it; a click in another program's window closes it, and nothing
# is picked.
read -r fx fy < <(xdotool getwindowgeometry "$frame" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
xdotool mousemove $((fx + 18)) $((fy + 4 + 18 + 9)) click 1
wait_for 5 menu_open || fail "a click on File's title showed no menu popup"
xmessage -geometry 200x60+1000+900 "another program" &
other=$!
wait_for 5 bash -c "xdotool search --name '^xmessage\$' | grep -q ." || fail "the other program's window did not show"
xdotool mousemove 1100 930 click 1
wait_for 5 menu_closed || fail "a click in another program's window did not close the menu"
kill "$other" 2>/dev/null || true
echo "live check: a click elsewhere closed the menu"

# File > Exit by keys ends the session as quit does.
xdotool windowactivate --sync "$frame" 2>/dev/null || xdotool windowfocus --sync "$frame"
xdotool key alt+f x
status=0
wait_for 10 bash -c "! kill -0 $refhost_pid" || fail "File > Exit did not end refhost"
wait "$refhost_pid" || status=$?
refhost_pid=""
exec 3>&- 2>/dev/null || true
[[ $status == 0 ]] || fail "File > Exit ended with status $status"
[[ -s $work/home/refhost.settings ]] || fail "the settings were not saved"
echo "live check: File > Exit ended the session with status 0"
