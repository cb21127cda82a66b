#!/usr/bin/env bash
# Files dropped on the main frame by another program over XDND, as a file manager drops them (a
# text/uri-list), under openbox; dnd_peer, the check's own small XDND program, drags them:
#   - one file:// URI (a path with a space, percent-encoded) over the frame's document area is
#     taken as a copy and opens as File > Open opens it: its two games bring up the Games list,
#     Enter takes the first, and the status bar tells that game;
#   - two URIs, and a URI that is no file of this computer, are taken by the frame and refused
#     with a message box that says why, and load nothing.
# LIVE_SCREENSHOTS names a folder for pictures of the screen: the message box over the frame, and
# the frame once the file is open.
source "$(dirname "$0")/lib.sh"
peer=$build/bin/dnd_peer
[[ -x $peer ]] || { echo "live check: $peer is missing" >&2; exit 2; }

shot() {
  [[ -n ${LIVE_SCREENSHOTS:-} ]] || return 0
  mkdir -p "$LIVE_SCREENSHOTS"
  xwd -root -silent >"$work/shot.xwd"
  "$build/bin/picture_compare" --save "$work/shot.xwd" "$LIVE_SCREENSHOTS/drop-$1.png"
}
# drag TEXT X Y: dnd_peer drags TEXT as a uri-list to a point and drops it; what it printed is in
# $dragged. Its moves are answered by refhost's loop, which runs while the prompt waits. A window
# that has just gone (a message box) may leave the window manager's frame of it there for a
# moment, where the peer finds nobody to drag to: it drags again then.
drag() {
  local deadline=$((SECONDS + 10)) status
  while :; do
    status=0
    "$peer" source "$1" "$2,$3" uri-list >"$work/drag.txt" 2>&1 || status=$?
    dragged=$(cat "$work/drag.txt")
    [[ $dragged == "status $2,$3 nobody"* || $dragged == *BadWindow* ]] && ((SECONDS < deadline)) || break
    sleep 0.1
  done
  ((status == 0)) || fail "dnd_peer's drag failed: $dragged"
}
# message_box TEXT [SHOT]: a message box that says TEXT came up (in a picture named SHOT); Enter
# answers it. The box bears the frame's name: the frame is the window found before any box came
# ($frame), as a search now may find the box first.
message_box() {
  local box
  wait_for 10 bash -c "xdotool search --onlyvisible --name '^refhost\$' | grep -vxq $frame" || fail "no message box for: $1 (the drag: $dragged)"
  box=$(xdotool search --onlyvisible --name '^refhost$' | grep -vx "$frame" | head -1)
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  [[ -z ${2:-} ]] || shot "$2"
  xdotool key Return
  wait_for 10 printed "host: message box 'refhost': $1" || fail "the message box did not say: $1"
  wait_for 10 bash -c "! xdotool search --name '^refhost\$' | grep -qx $box" || fail "the message box did not go"
}

mkdir -p "$work/data/My Games"
cp "$live_root/examples/games.txt" "$work/data/My Games/games.txt"
uri="file://${work// /%20}/data/My%20Games/games.txt"

live_start_x 1280x1024 wm
live_refhost "$work/home"
run "echo started"
frame=$(window_named refhost)
[[ -n $frame ]] || fail "no X window for the main frame"
read -r fx fy fw fh < <(xdotool getwindowgeometry "$frame" |
  awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]} /Geometry/ {split($2, g, "x"); print x, y, g[1], g[2]}')
cx=$((fx + fw / 2))
cy=$((fy + fh / 2))

# Two URIs, then a URI of the web: each refused with a word why.
drag "$uri"$'\r\n'"$uri" "$cx" "$cy"
[[ $dragged == $'status '"$cx,$cy"$' accept XdndActionCopy\nfinished accept XdndActionCopy' ]] ||
  fail "the frame did not take the drop of two URIs: $dragged"
message_box "2 items were dropped; drop one game data file at a time." two-items
drag "https://example.org/games.txt" "$cx" "$cy"
message_box "https://example.org/games.txt is not a file of this computer"
looks games
[[ -z $seen ]] || fail "a refused drop loaded games: $seen"
echo "live check: a drop of two URIs, and one of a web URI, were refused with a message box saying why"

# One file: its games load; the Games list takes Enter; the status bar tells the game.
drag "$uri" "$cx" "$cy"
[[ $dragged == $'status '"$cx,$cy"$' accept XdndActionCopy\nfinished accept XdndActionCopy' ]] ||
  fail "the frame did not take the drop of the file: $dragged"
wait_for 10 bash -c "xdotool search --onlyvisible --name '^Games\$' | grep -q ." || fail "no Games list for the dropped file"
xdotool windowactivate --sync "$(window_named Games)" 2>/dev/null || true
xdotool key Return
until_looks 10 '^status bar: Game Nova    Race Reds    Turn 10$' status-bar || fail "the status bar does not tell the dropped file's game: $seen"
looks menu-bar
grep -q '^  1 games.txt$' <<<"$seen" || fail "the dropped file is not first among the recent files: $seen"
shot opened
echo "live check: a file dropped on the frame opened as File > Open opens it; the status bar tells Game Nova"

live_quit
