#!/usr/bin/env bash
# The files opened last, under openbox, by the keys of a person: two game data files opened with
# File > Open; refhost quit and started again; the File menu lists them, the newest first; Alt+F
# then 1 loads the newest; a listed file deleted meanwhile is told in a message box when picked,
# and taken off the list, there and in the settings.
source "$(dirname "$0")/lib.sh"

# The File menu's recent files as `menu-bar` lists them.
recent() { looks menu-bar; listed=$(awk '/^File$/ {on = 1; next} /^[^ ]/ {on = 0} on && /^  [1-4] / {sub(/^  /, ""); print}' <<<"$seen"); }
start() {
  live_refhost "$work/home"
  run "echo started"
  frame=$(window_named refhost)
  [[ -n $frame ]] || fail "no X window for the main frame"
  xdotool windowactivate --sync "$frame" 2>/dev/null || xdotool windowfocus --sync "$frame"
  wait_for 10 bash -c "[[ \$(xdotool getwindowfocus) == $frame ]]" || fail "the main frame did not take the focus"
}
# open_file PATH: Ctrl+O, the path typed, Enter.
open_file() {
  xdotool key ctrl+o
  wait_for 5 active Open || fail "Ctrl+O opened no Open dialog"
  xdotool type --delay 15 "$1"
  xdotool key Return
}

mkdir -p "$work/data"
cp "$live_root/examples/games.txt" "$work/data/games.txt"
printf 'game Solo Reds 3\nrace Reds Krell\n' >"$work/data/solo.txt"
live_start_x 1280x1024 wm

start
open_file "$work/data/solo.txt"
until_looks 5 '^game Solo' games || fail "File > Open did not load solo.txt: $seen"
open_file "$work/data/games.txt"
wait_for 5 active Games || fail "no list of the file's games came up"
xdotool key Return
until_looks 5 '^game Nova.*(current)' games || fail "File > Open did not load games.txt: $seen"
recent
[[ $listed == $'1 games.txt\n2 solo.txt' ]] || fail "the File menu lists $listed"
live_quit
echo "live check: two files opened with File > Open are listed, the newest first"

# Started again: the list is kept; solo.txt goes meanwhile.
rm "$work/data/solo.txt"
start
recent
[[ $listed == $'1 games.txt\n2 solo.txt' ]] || fail "after a new start the File menu lists $listed"
xdotool key alt+f 1
wait_for 5 active Games || fail "Alt+F then 1 did not open games.txt (no Games list)"
xdotool key Return
until_looks 5 '^game Nova.*(current)' games || fail "Alt+F then 1 did not load games.txt: $seen"
echo "live check: started again, the File menu lists them, and Alt+F then 1 loaded games.txt"

# The message box has the program's name as its caption, as the frame has: a second such window.
xdotool key alt+f 2
message_box() { xdotool search --onlyvisible --name '^refhost$' | grep -vx "$frame" | head -1; }
wait_for 5 bash -c "xdotool search --onlyvisible --name '^refhost\$' | grep -vxq $frame" || fail "no message box for the file that is gone"
box=$(message_box)
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for 5 printed "host: message box 'refhost': The game data file $work/data/solo.txt is not there any more" ||
  fail "the message box did not tell that solo.txt is gone"
recent
[[ $listed == '1 games.txt' ]] || fail "solo.txt was not taken off the list: $listed"
live_quit
grep -q '^Recent File List\\\\File1=.*/data/games.txt$' "$work/home/refhost.settings" &&
  ! grep -q 'File2=' "$work/home/refhost.settings" || fail "the settings keep $(grep Recent "$work/home/refhost.settings")"
echo "live check: solo.txt, deleted meanwhile, was told in a message box when picked, and taken off the list"
