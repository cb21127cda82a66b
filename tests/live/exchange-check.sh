#!/usr/bin/env bash
# Text exchanged with other programs on a bare X server: the clipboard with xclip (ASCII,
# Cyrillic, a text of more than 1 MB each way, Paste enabled as the X clipboard holds text or
# not), the primary selection with xclip both ways, typed Cyrillic and accented letters through
# the input method (keys of those letters, a dead key), and drag and drop with dnd_peer, a small
# XDND program of the tests, in both directions. The windows: the projection, the Sign treaty
# dialog and Cellpad, a test plug-in's table in which cells can be selected.
source "$(dirname "$0")/lib.sh"
live_start_x 1024x768
mkdir -p "$work/plugins"
ln -s "$build"/PLUGINS/*.so "$build"/live-plugins/libCellpad.so "$work/plugins/"
live_refhost "$work/home" --plugins "$work/plugins"
peer=$build/bin/dnd_peer
# Letters a US keyboard lacks are pressed by key_presser, which never takes a key away again.
keys=$build/bin/key_presser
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

# Paste follows the X clipboard: enabled while it holds text, disabled when it holds a picture.
printf 42 | xclip -selection clipboard -i
click "$col12_x" "$col12_y"
until_seen 10 "^  | 12 | 42.00 |" "edit paste" "table" || fail "Paste did not put 42 from the X clipboard into turn 12: $printed"
printf '\x89PNG' | xclip -selection clipboard -t image/png -i
until_seen 10 "host: Paste is disabled" "edit paste" || fail "Paste stayed enabled while the X clipboard held a picture"
echo "live check: Paste follows the X clipboard; 42 from xclip pasted into the projection"

# STRING, the type older programs offer and ask for, carries Latin-1 both ways: ©, ° and « are
# one byte each, which the code page has too.
latin1=$'Latin-1 \xa9 2024, 20\xb0, \xabq\xbb'
printf '%s' "$latin1" | xclip -selection clipboard -t STRING -i
# refhost prints the clipboard in the code page, where these letters have the same bytes.
until_seen 10 "^clipboard: \"$latin1\"\$" "clipboard" ||
  fail "the text xclip offered as STRING did not arrive as Latin-1: $printed"
run "clipboard \"$latin1\""
xclip -o -selection clipboard -t STRING >"$work/string-out.txt"
printf '%s' "$latin1" | cmp -s - "$work/string-out.txt" ||
  fail "refhost's text asked for as STRING did not come in Latin-1: $(od -An -c "$work/string-out.txt")"
echo "live check: text in STRING from xclip came in as Latin-1, and went out to xclip so"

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
until_seen 20 "^  | 13 | 17.00 |" "table" || fail "Ctrl+V of 1 MB did not put 17 into turn 13"
run "clipboard"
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
until_seen 10 "Жуки" "windows" || fail "Ctrl+V did not paste the race into the field: $printed"
# Another text on the X clipboard first, so that only the copy can bring the race back.
printf 'other' | xclip -selection clipboard -i
wait_for 10 clip_is "other" || fail "xclip did not take the clipboard"
xdotool key End shift+Home ctrl+c
wait_for 10 clip_is "Жуки" || fail "Ctrl+C in the race field did not put the pasted race on the X clipboard"
xdotool key End
"$keys" space Cyrillic_io Cyrillic_zhe
"$keys" dead_acute Cyrillic_ka
"$keys" eacute
xdotool key Return
pacts=$work/home/PLUGINS/Allyledger.ini
wait_for 10 grep -q "$(printf '\xc6\xf3\xea\xe8 \xb8\xe6\x9d,10,20')" "$pacts" ||
  fail "the race pasted and typed is not in the pact file in the code page: $(utf8 <"$pacts")"
echo "live check: the race pasted from xclip, typed on with ё and ќ (a dead key), is stored as \"$(utf8 <"$pacts" | grep ',10,20' | tr -d '\r')\" in the code page; é was refused"

# The primary selection in the race field: xclip's PRIMARY pasted by a middle click where the
# pointer is, and the field's text, selected by keys, read back by xclip from PRIMARY. (The field
# is emptied first: selecting its text offers it.)
primary_is() { [[ "$(xclip -o -selection primary)" == "$1" ]]; }
run "select-races Krell"
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 xdotool search --name "^Sign treaty$" || fail "the Sign treaty dialog did not appear"
dialog=$(xdotool search --name "^Sign treaty$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click $((X + 124)) $((Y + 42))
xdotool key End shift+Home Delete
# refhost has taken the keys (and offered the selection they made) before xclip takes PRIMARY.
settle
run "echo"
printf 'Ящер' | xclip -selection primary -i
wait_for 10 primary_is "Ящер" || fail "xclip did not take the primary selection"
xdotool click 2
until_seen 10 "Ящер" "windows" || fail "a middle click did not paste xclip's primary selection into the field: $printed"
xdotool key space 2 End shift+Home
wait_for 10 primary_is "Ящер 2" || fail "the text selected in the race field gave xclip \"$(xclip -o -selection primary)\" from PRIMARY"
xdotool key Escape
wait_for 10 grep -q "host: dialog 'Sign treaty': ended with IDCANCEL" "$work/out" || fail "Escape did not cancel the dialog"
echo "live check: xclip's primary selection pasted by a middle click into the race field; the field's selection read by xclip from PRIMARY"

# ---- Cellpad: typing in the grid editor, Ctrl+C, drops in and out ------------------------------
run "command Cellpad"
run "cell 1 1" "cell 2 2" "cell 3 1" "cell 5 3" "cell 0 1" "cell 4 3"
read -r a1_x a1_y <<<"$(here 1,1)"
read -r b2_x b2_y <<<"$(here 2,2)"
read -r a3_x a3_y <<<"$(here 3,1)"
read -r c5_x c5_y <<<"$(here 5,3)"
read -r head_x head_y <<<"$(here 0,1)"
read -r c4_x c4_y <<<"$(here 4,3)"

# A click on the focus cell opens its editor; Cyrillic and a composed letter typed into it. The
# two clicks are further apart than a double click.
click "$a1_x" "$a1_y"
until_seen 10 "focus" "cell 1 1" || fail "a click on cell 1,1 did not give it the focus: $printed"
sleep 0.7
click "$a1_x" "$a1_y"
# The editor shows the cell's text on a line of its own once it is open.
until_seen 10 "^  | a1$" "table" || fail "a second click on cell 1,1 did not open its editor: $printed"
# The pointer leaves the cell, so that no title tip comes up over it while the keys go in.
xdotool mousemove 1000 700
"$keys" Cyrillic_IO Cyrillic_el Cyrillic_ka Cyrillic_a
"$keys" dead_diaeresis Cyrillic_ie Return
until_seen 10 "^  | 1 | a1Ёлкаё | b1 | c1$" "table" || fail "the text typed into the grid editor is not in the cell: $printed"
echo "live check: Cyrillic typed into the grid editor (and ё by a dead key) is in the cell"

# Ctrl+C of a block of cells: tabs and line feeds, in UTF-8.
click "$a1_x" "$a1_y"
xdotool keydown shift; click "$b2_x" "$b2_y"; xdotool keyup shift
xdotool key ctrl+c
wait_for 10 clip_is "$(printf 'a1Ёлкаё\tb1\na2\tb2')" ||
  fail "Ctrl+C of a block gave \"$(xclip -o -selection clipboard)\""
echo "live check: Ctrl+C of a block of cells read by xclip in UTF-8"

# A drag from another program: refused over a header and a locked cell, accepted over a cell,
# where the drop mark shows while it waits, and dropped there.
"$peer" source "$(printf 'Жук\t7\nx')" "$head_x,$head_y" "$c5_x,$c5_y" "$a3_x,$a3_y" move hold=2 >"$work/source.txt" &
source_pid=$!
wait_for 10 grep -q "status $a3_x,$a3_y" "$work/source.txt" || fail "dnd_peer's drag got no answer over cell 3,1"
run "cell 3 1"
seen "drop target" || fail "cell 3,1 did not show the drop mark while the drag was over it"
expected_statuses="status $head_x,$head_y refuse
status $c5_x,$c5_y refuse
status $a3_x,$a3_y accept XdndActionMove
finished accept XdndActionMove"
wait "$source_pid" || fail "dnd_peer's drag failed: $(cat "$work/source.txt")"
[[ "$(cat "$work/source.txt")" == "$expected_statuses" ]] || fail "dnd_peer's drag went otherwise: $(cat "$work/source.txt")"
until_seen 10 "^  | 3 | Жук | 7 | c3$" "table" || fail "the dropped text is not in row 3: $printed"
seen "^  | 4 | x | b4 | c4$" || fail "the dropped text's second line is not in row 4"
echo "live check: a drag from dnd_peer was refused over a header and a locked cell, marked and dropped on a cell"

# A drag of the selected block out of refhost's windows to dnd_peer's window: the block's text
# arrives; a copy leaves the cells, a move empties them. drag_out ANSWER ASKED: dnd_peer answers
# with ANSWER, and refhost is to ask for ASKED (a drag without Ctrl asks for a move).
drag_out() {
  "$peer" target 800 300 200 200 "$1" >"$work/target.txt" &
  target_pid=$!
  wait_for 10 grep -q ready "$work/target.txt" || fail "dnd_peer's window did not appear"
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
  [[ "$(cat "$work/target.txt")" == "$(printf "ready\ndropped %s as UTF8_STRING, asked %s\na1Ёлкаё\tb1\na2\tb2" "$1" "$2")" ]] ||
    fail "dnd_peer received otherwise: $(cat "$work/target.txt")"
}
# A copy changes nothing to wait for; the move after it fails as well when the copy took the
# cells (it would carry no text).
drag_out copy move
settle
run "table"
seen "^  | 1 | a1Ёлкаё | b1 | c1$" || fail "a copy dragged out changed the cells"
drag_out move move
until_seen 10 "^  | 2 | c2$" "table" || fail "a move dragged out did not empty the block: $printed"
seen "Ёлкаё\|b1\|a2\|b2" && fail "a move dragged out left cells of the block: $(last)"
seen "c2" || fail "a move dragged out took more than the block: $(last)"
echo "live check: the selected block dragged out to dnd_peer arrived in UTF-8; a move emptied the cells"

live_quit
echo "live check: text exchange with other programs passed"
