#!/usr/bin/env bash
# Text exchanged with other programs on a bare X server: the clipboard with xclip (ASCII,
# Cyrillic, a text of more than 1 MB each way, Paste enabled as the X clipboard holds text or
# not), typed Cyrillic and accented letters through the input method (xdotool type, a dead key),
# and drag and drop with dnd_peer, a small XDND program of the tests, in both directions. The
# windows: the projection, the Sign treaty dialog and Cellpad, a test plug-in's table in which
# cells can be selected.
source "$(dirname "$0")/lib.sh"
live_start_x 1024x768
mkdir -p "$work/plugins"
ln -s "$build"/PLUGINS/*.so "$build"/live-plugins/libCellpad.so "$work/plugins/"
live_refhost "$work/home" --plugins "$work/plugins"
peer=$build/bin/dnd_peer
utf8() { iconv -f cp1251 -t utf-8; }
click() { xdotool mousemove "$1" "$2" click 1; }
# clip_is TEXT: the X clipboard holds TEXT (UTF-8), as another program reads it.
clip_is() { [[ "$(xclip -o -selection clipboard)" == "$1" ]]; }
# last: what the last run printed; here R,C: the screen point of a cell it printed.
last() { between $((marks - 1)) "$marks"; }
here() { point $((marks - 1)) "$marks" "$1"; }
# seen PATTERN: the last run printed a line that matches (read whole first: grep -q may stop
# early, and a long output must not fail the pipe).
seen() {
  local text
  text=$(last)
  grep -q -- "$1" <<<"$text"
}

# ---- The clipboard into the projection -------------------------------------------------------
run "load-games ../../../examples/games.txt" "select-planet 17" "command Growthmark" \
    "resize-window Grothmark 750 330"
run "cell 3 1" "cell 4 1"
read -r col12_x col12_y <<<"$(here 3,1)"
read -r col13_x col13_y <<<"$(here 4,1)"

# Paste follows the X clipboard: disabled while it holds no text, enabled when it does.
printf '\x89PNG' | xclip -selection clipboard -t image/png -i
click "$col12_x" "$col12_y"
run "display-wait 300" "edit paste"
seen "host: Paste is disabled" || fail "Paste was enabled while the X clipboard held a picture"
printf 42 | xclip -selection clipboard -i
run "display-wait 300" "edit paste" "table"
seen "disabled" && fail "Paste stayed disabled while the X clipboard held text"
seen "^  | 12 | 42.00 |" || fail "the pasted 42 is not in turn 12"
echo "live check: Paste follows the X clipboard; 42 from xclip pasted into the projection"

# More than 1 MB (it goes in pieces, INCR): Ctrl+V puts its first line into the focus cell,
# and the whole text arrives.
{
  echo 17
  for i in $(seq 100000); do echo "row $i	x"; done
  echo "the end"
} >"$work/big.txt"
xclip -selection clipboard -i <"$work/big.txt"
click "$col13_x" "$col13_y"
xdotool key ctrl+v
run "display-wait 300" "table" "clipboard"
seen "^  | 13 | 17.00 |" || fail "Ctrl+V of 1 MB did not put 17 into turn 13"
seen 'x\\nthe end\\n"$' || fail "the 1 MB text did not arrive whole"
echo "live check: $(wc -c <"$work/big.txt") bytes from xclip arrived whole; Ctrl+V put the first line in a cell"

# ...and out: refhost's clipboard text of more than 1 MB, in the code page, read by xclip.
perl -e 'print "clipboard \""; print "\xc6\xf3\xea $_\\t\\n" for 1 .. 80000; print "\"\n"' >"$work/big-command.txt"
run "$(cat "$work/big-command.txt")"
xclip -o -selection clipboard >"$work/big-out.txt"
perl -e 'print "\xc6\xf3\xea $_\t\n" for 1 .. 80000' | utf8 >"$work/big-expected.txt"
cmp -s "$work/big-out.txt" "$work/big-expected.txt" || fail "xclip did not read refhost's 1 MB clipboard text in UTF-8"
echo "live check: $(wc -c <"$work/big-out.txt") bytes of refhost's clipboard read by xclip in UTF-8"
run "close-window Grothmark"

# ---- The Sign treaty race field ----------------------------------------------------------------
# The dialog waits for the person; its command ends when the dialog does.
run "select-races Vex"
printf 'Жуки' | xclip -selection clipboard -i
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 xdotool search --name "^Sign treaty$" || fail "the Sign treaty dialog did not appear"
dialog=$(xdotool search --name "^Sign treaty$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
# The race field is the dialog's first line.
click $((X + 124)) $((Y + 42))
xdotool key End shift+Home ctrl+v
sleep 0.3
xdotool key End shift+Home ctrl+c
wait_for 3 clip_is "Жуки" || fail "Ctrl+C in the race field did not put the pasted race on the X clipboard"
xdotool key End
xdotool type --delay 40 " ёж"
xdotool key dead_acute Cyrillic_ka
xdotool type --delay 40 "é"
xdotool key Return
run "display-wait 300"
pacts=$work/home/PLUGINS/Allyledger.ini
grep -q "$(printf '\xc6\xf3\xea\xe8 \xb8\xe6\x9d,10,20')" "$pacts" ||
  fail "the race pasted and typed is not in the pact file in the code page: $(utf8 <"$pacts")"
echo "live check: the race pasted from xclip, typed on with ё and ќ (a dead key), is stored as \"$(utf8 <"$pacts" | grep ',10,20' | tr -d '\r')\" in the code page; é was refused"

# ---- Cellpad: typing in the grid editor, Ctrl+C, drops in and out ------------------------------
run "command Cellpad"
run "cell 1 1" "cell 2 2" "cell 3 1" "cell 5 3" "cell 0 1" "cell 4 3"
read -r a1_x a1_y <<<"$(here 1,1)"
read -r b2_x b2_y <<<"$(here 2,2)"
read -r a3_x a3_y <<<"$(here 3,1)"
read -r c5_x c5_y <<<"$(here 5,3)"
read -r head_x head_y <<<"$(here 0,1)"
read -r c4_x c4_y <<<"$(here 4,3)"

# A click on the focus cell opens its editor; Cyrillic and a composed letter typed into it.
click "$a1_x" "$a1_y"
sleep 0.7
click "$a1_x" "$a1_y"
xdotool type --delay 40 "Ёлка"
xdotool key dead_diaeresis Cyrillic_ie Return
run "display-wait 300" "table"
seen "^  | 1 | a1Ёлкаё | b1 | c1$" || fail "the text typed into the grid editor is not in the cell"
echo "live check: Cyrillic typed into the grid editor (and ё by a dead key) is in the cell"

# Ctrl+C of a block of cells: tabs and line feeds, in UTF-8.
click "$a1_x" "$a1_y"
xdotool keydown shift; click "$b2_x" "$b2_y"; xdotool keyup shift
xdotool key ctrl+c
wait_for 3 clip_is "$(printf 'a1Ёлкаё\tb1\na2\tb2')" ||
  fail "Ctrl+C of a block gave \"$(xclip -o -selection clipboard)\""
echo "live check: Ctrl+C of a block of cells read by xclip in UTF-8"

# A drag from another program: refused over a header and a locked cell, accepted over a cell,
# where the drop mark shows while it waits, and dropped there.
"$peer" source "$(printf 'Жук\t7\nx')" "$head_x,$head_y" "$c5_x,$c5_y" "$a3_x,$a3_y" move hold=2 >"$work/source.txt" &
source_pid=$!
wait_for 5 grep -q "status $a3_x,$a3_y" "$work/source.txt" || fail "dnd_peer's drag got no answer over cell 3,1"
run "cell 3 1"
seen "drop target" || fail "cell 3,1 did not show the drop mark while the drag was over it"
expected_statuses="status $head_x,$head_y refuse
status $c5_x,$c5_y refuse
status $a3_x,$a3_y accept XdndActionMove
finished accept XdndActionMove"
wait "$source_pid" || fail "dnd_peer's drag failed: $(cat "$work/source.txt")"
[[ "$(cat "$work/source.txt")" == "$expected_statuses" ]] || fail "dnd_peer's drag went otherwise: $(cat "$work/source.txt")"
run "display-wait 300" "table"
seen "^  | 3 | Жук | 7 | c3$" || fail "the dropped text is not in row 3"
seen "^  | 4 | x | b4 | c4$" || fail "the dropped text's second line is not in row 4"
echo "live check: a drag from dnd_peer was refused over a header and a locked cell, marked and dropped on a cell"

# A drag of the selected block out of refhost's windows to dnd_peer's window: the block's text
# arrives; a copy leaves the cells, a move empties them.
drag_out() {
  "$peer" target 800 300 200 200 "$1" >"$work/target.txt" &
  target_pid=$!
  wait_for 5 grep -q ready "$work/target.txt" || fail "dnd_peer's window did not appear"
  # A click on a selected cell would only clear the selection: first a cell outside the block.
  click "$c4_x" "$c4_y"
  click "$a1_x" "$a1_y"
  xdotool keydown shift; click "$b2_x" "$b2_y"; xdotool keyup shift
  xdotool mousemove "$a1_x" "$a1_y" mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((a1_x + (880 - a1_x) * step / 6)) $((a1_y + (380 - a1_y) * step / 6))
    sleep 0.1
  done
  xdotool mouseup 1
  wait "$target_pid" || fail "dnd_peer's window took no drop: $(cat "$work/target.txt")"
  [[ "$(cat "$work/target.txt")" == "$(printf "ready\ndropped %s as UTF8_STRING\na1Ёлкаё\tb1\na2\tb2" "$1")" ]] ||
    fail "dnd_peer received otherwise: $(cat "$work/target.txt")"
}
drag_out copy
run "display-wait 300" "table"
seen "^  | 1 | a1Ёлкаё | b1 | c1$" || fail "a copy dragged out changed the cells"
drag_out move
run "display-wait 300" "table"
seen "Ёлкаё\|b1\|a2\|b2" && fail "a move dragged out left cells of the block: $(last)"
seen "c2" || fail "a move dragged out took more than the block: $(last)"
echo "live check: the selected block dragged out to dnd_peer arrived in UTF-8; a move emptied the cells"

live_end || true
echo "live check: text exchange with other programs passed"
