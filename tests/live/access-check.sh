#!/usr/bin/env bash
# refhost as a screen reader meets it, on a session bus of the check's own (dbus-run-session,
# with its own runtime folder, so that parallel runs never share a bus) and a 1280 x 1024 screen
# under openbox, through the client library of assistive technology (libatspi, from the system's
# python):
#   - refhost is on the accessibility bus while either of the desktop's two words for it is on:
#     it joins as it starts where only a screen reader runs (ScreenReaderEnabled), leaves when
#     that ends, and joins and leaves as IsEnabled alone is switched on and off;
#   - a message box is an alert whose text is read, and its OK button's click action answers it;
#   - the application "refhost" holds the frame, the projection window and its table; the table
#     has the projection's columns and headers, and its cells say what the table command prints,
#     for the first row, the last one, and the first again once scrolled out of view; a cell's
#     extents are where the cell is drawn;
#   - a Down key typed to the grid is told as an event that names the new focus cell;
#   - the Sign treaty dialog is a modal dialog whose fields are named by their labels; text
#     typed into a field is read back, and its Cancel button's click action closes it;
#   - the menu bar's menus and items are read with their keys; Alt+V and Down are told as the
#     focus moving to the item the keys reach; View > Races picked through its action opens the
#     race table, told as the active document window, read as race-table prints it;
#   - File > Settings... picked the same way shows the settings' tree with its pages;
#   - on a screen drawn at twice the scale, a cell's extents on the bus are its device pixels;
#   - without a display, forced, refhost serves its headless windows while its prompt waits: the
#     race table reads as on the screen.
if [[ -z ${ACCESS_CHECK_BUS:-} ]]; then
  bash "$(dirname "$0")/../../scripts/deps.sh" dbus at-spi2-core python3-gi gir1.2-atspi-2.0 >/dev/null
  runtime=$(mktemp -d)
  status=0
  # The desktop's settings are the check's own too: the accessibility service keeps the status
  # it is told in them, and must neither read the machine's nor write there.
  XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config ACCESS_CHECK_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit $status
fi
source "$(dirname "$0")/lib.sh"

client() { /usr/bin/python3 "$live_root/tests/live/access-client.py" "$@" 2>>"$work/client.log"; }
export -f client
export live_root work
# The lines of refhost's table command between two marks, "| " and all.
table_lines() { between "$1" "$2" | sed -n 's/^  | //p'; }
# listen_start FILE SECONDS: the client listens for events into FILE, for at most SECONDS;
# listen_stop ends it. told FILE EVENT WHAT: the check fails unless EVENT arrives soon.
listen_start() {
  events_file=$1
  client listen "$2" >"$events_file" &
  listener=$!
  wait_for 10 grep -q "^listening" "$events_file" || fail "the listener did not start"
}
listen_stop() {
  kill "$listener" 2>/dev/null || true
  wait "$listener" 2>/dev/null || true
}
told() {
  wait_for 10 grep -qF "event $2" "$1" || fail "$3 was not told ($2): $(cat "$1")"
}

live_start_x 1280x1024 wm
games="$live_root/examples/games.txt"

# set_status PROPERTY true|false: what the desktop tells of assistive technology. A screen reader
# that starts says that it runs (ScreenReaderEnabled, as Orca sets it); the desktop's
# accessibility setting says IsEnabled. The service here switches IsEnabled on with a screen
# reader, so the screen reader alone is a state set before refhost starts: IsEnabled taken back
# after it.
set_status() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status "string:$1" "variant:boolean:$2" >/dev/null
}
get_status() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Get \
    string:org.a11y.Status "string:$1" | sed -n 's/.*boolean //p'
}
on_bus() { client apps >"$work/apps" && grep -q "^app refhost$" "$work/apps"; }
off_bus() { client apps >"$work/apps" && ! grep -q "^app refhost$" "$work/apps"; }

# Only a screen reader runs: refhost joins the accessibility bus as it starts.
set_status ScreenReaderEnabled true
set_status IsEnabled false
[[ $(get_status IsEnabled) == false && $(get_status ScreenReaderEnabled) == true ]] ||
  fail "the accessibility service did not take a screen reader without accessibility switched on"
live_refhost "$work/home"
run "load-games $games"
wait_for 10 on_bus || fail "refhost did not join the accessibility bus while a screen reader runs: $(cat "$work/apps" "$work/client.log")"
echo "live check: with only a screen reader running (ScreenReaderEnabled), refhost joins the accessibility bus as it starts"
# The screen reader ends: accessibility is off, and refhost leaves. Then IsEnabled alone switches
# it on and off while it runs.
set_status ScreenReaderEnabled false
wait_for 10 off_bus || fail "refhost stayed on the accessibility bus when the screen reader ended: $(cat "$work/apps")"
echo "live check: with accessibility off, refhost leaves the accessibility bus"
set_status IsEnabled true
wait_for 10 on_bus || fail "refhost did not join when accessibility was switched on"
set_status IsEnabled false
wait_for 10 off_bus || fail "refhost stayed on the accessibility bus when accessibility was switched off: $(cat "$work/apps")"
set_status IsEnabled true
wait_for 10 on_bus || fail "refhost did not join when accessibility was switched on again"
echo "live check: switched on, off and on again while it runs (IsEnabled), refhost joins, leaves and joins the accessibility bus"

# A message box: an alert whose text is read; its OK button's action answers it.
echo "command Growthmark" >&3
wait_for 10 bash -c 'client alert >/dev/null' || fail "no alert on the bus"
said=$(client alert)
[[ $said == "alert 'refhost' says 'Select planet,pls.'" ]] || fail "the message box reads: $said"
clicked=$(client click refhost OK)
[[ $clicked == "click click True" ]] || fail "the OK button's action: $clicked"
wait_for 10 grep -q "^\(refhost> \)*host: message box 'refhost': Select planet,pls. -> IDOK" "$work/out" ||
  fail "the OK button's click action did not answer the message box"
echo "live check: the message box is an alert whose text is read; its OK button's action answered it"

# The projection window and its table.
run "select-planet 17" "command Growthmark" "resize-window Grothmark 900 200"
# The bus is asked until the new window's table is on it.
read_path() { client path >"$work/path"; }
wait_for 10 read_path || fail "no table on the bus: $(cat "$work/client.log")"
grep -q "^path frame 'refhost'$" "$work/path" && grep -q "^path frame 'Grothmark #17 " "$work/path" &&
  grep -q "^path document spreadsheet 'Grothmark #17 " "$work/path" && grep -q "^path table 'Grothmark #17 " "$work/path" ||
  fail "the way to the table: $(cat "$work/path")"
echo "live check: application, frame, projection window and table: $(sed 's/^path //' "$work/path" | paste -sd '>' -)"

run "table"
table_lines $((marks - 1)) "$marks" >"$work/shown-first"
client table '0,*' '1,*' >"$work/bus-first" || fail "the table cannot be read: $(cat "$work/client.log")"
header=$(sed -n 1p "$work/shown-first")
[[ "Turn | $(sed -n 's/^headers //p' "$work/bus-first")" == "$header" ]] ||
  fail "column headers: $(grep headers "$work/bus-first") but the window shows $header"
[[ $(sed -n 's/^columns //p' "$work/bus-first") == $(($(awk -F' [|] ' '{print NF}' <<<"$header") - 1)) ]] ||
  fail "column count: $(grep columns "$work/bus-first") for the header $header"
for r in 0 1; do
  [[ $(sed -n "s/^row $r //p" "$work/bus-first") == "$(sed -n "$((r + 2))p" "$work/shown-first")" ]] ||
    fail "row $r: $(grep "^row $r " "$work/bus-first") but the window shows $(sed -n "$((r + 2))p" "$work/shown-first")"
done
rows=$(sed -n 's/^rows //p' "$work/bus-first")
echo "live check: the table has $rows rows and $(sed -n 's/^columns //p' "$work/bus-first") columns, headers and first rows as drawn"

# cell_on_bus SCALE: a cell's extents on the bus are where it is drawn, in the screen's device
# pixels (SCALE times the program's own): the cell command's middle point lies in them, and its
# size is theirs. The cell is the first of the second row that shows a text (the first columns
# show pictures); its place is left in col, mx and my, its extents in ex, ey, ew and eh.
cell_on_bus() {
  local scale=$1 w h
  read -r _ _ col _ <<<"$(client table '1,?' | grep '^cell ' | tr ',' ' ')"
  [[ -n $col ]] || fail "the second row shows no text on the bus"
  run "cell 2 $((col + 1))"
  read -r mx my <<<"$(point $((marks - 1)) "$marks" "2,$((col + 1))")"
  read -r w h <<<"$(between $((marks - 1)) "$marks" | sed -n 's/^cell [0-9]*,[0-9]* at ([0-9]*,[0-9]*), \([0-9]*\) x \([0-9]*\).*/\1 \2/p')"
  read -r _ _ _ _ _ _ ex ey ew eh <<<"$(client table "1,$col" | grep '^cell ')"
  ((scale * mx >= ex && scale * mx < ex + ew && scale * my >= ey && scale * my < ey + eh && ew == scale * w && eh == scale * h)) ||
    fail "cell 1,$col lies at $ex,$ey ${ew}x$eh on the bus, but is drawn around $((scale * mx)),$((scale * my)), $((scale * w)) x $((scale * h)) at scale $scale"
}
cell_on_bus 1
echo "live check: cell extents on the bus are where the cell is drawn ($ex,$ey ${ew}x$eh around $mx,$my)"

# A Down key typed to the grid: the event names the new focus cell. A click on that cell gives
# the grid the focus first.
xdotool mousemove "$mx" "$my" click 1
until_seen 10 "focus" "cell 2 $((col + 1))" || fail "a click on cell 2,$((col + 1)) did not give it the focus: $printed"
listen_start "$work/events" 10
xdotool key Down
below=$(client table "2,$col" | sed -n "s/^cell 2,$col table cell '\(.*\)' at .*/\1/p")
[[ -n $below ]] || fail "the cell below the clicked one reads nothing"
# The grid edits its cells: it is a sheet, named by its window.
sheet=$(sed -n "s/^path table \(.*\)$/\1/p" "$work/path")
told "$work/events" "object:active-descendant-changed table $sheet -> table cell '$below'" "the Down key's new focus cell"
told "$work/events" "object:state-changed:focused table cell '$below'" "the focus on the cell below"
listen_stop
echo "live check: a Down key moved the focus cell, and the event names it: '$below'"

# The last row, and the first one once scrolled out of view.
xdotool key ctrl+End
# The table's own rows count the header row, which the bus leaves out: its last row is $rows.
until_seen 10 "rows [0-9]* to $rows shown" "table-area" || fail "Ctrl+End did not bring the last row into view: $printed"
run "table"
table_lines $((marks - 1)) "$marks" >"$work/shown-last"
client table '-1,*' '0,*' >"$work/bus-last"
[[ $(sed -n "s/^row $((rows - 1)) //p" "$work/bus-last") == "$(tail -1 "$work/shown-last")" ]] ||
  fail "the last row: $(grep "^row $((rows - 1)) " "$work/bus-last") but the window shows $(tail -1 "$work/shown-last")"
! grep -qxF "$(sed -n 2p "$work/shown-first")" "$work/shown-last" || fail "the first row is still in view"
[[ $(sed -n 's/^row 0 //p' "$work/bus-last") == "$(sed -n 2p "$work/shown-first")" ]] ||
  fail "row 0 out of view: $(grep '^row 0 ' "$work/bus-last")"
echo "live check: the last row, and the first scrolled out of view, say what the table command prints"

# The Sign treaty dialog: modal, its fields named by their labels; typed text is read back; its
# Cancel button's action closes it.
run "select-races Vex"
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 bash -c 'client window "Sign treaty" >/dev/null' || fail "no Sign treaty dialog on the bus"
client window "Sign treaty" >"$work/dialog"
grep -q "^window dialog 'Sign treaty' modal active$" "$work/dialog" || fail "the dialog: $(head -1 "$work/dialog")"
for field in "combo box 'With' labelled-by 'With'" "spin button 'From turn' labelled-by 'From turn'" \
  "spin button 'till the turn' labelled-by 'till the turn'" "push button 'Cancel'"; do
  grep -qxF "control $field" "$work/dialog" || fail "no $field in the dialog: $(cat "$work/dialog")"
done
echo "live check: the Sign treaty dialog is a modal dialog, its fields named by their labels"
# The focus moves after the request has been answered: the keys wait until the bus tells it.
listen_start "$work/focus-events" 10
[[ $(client grab "Sign treaty" "till the turn") == "grab True" ]] || fail "the field took no focus"
told "$work/focus-events" "object:state-changed:focused spin button 'till the turn'" "the focus on the field"
listen_stop
xdotool key End shift+Home
xdotool type "31"
# The typed keys reach the field in their own time: it is read until it holds them.
field_holds_typed() {
  typed=$(client text "Sign treaty" "till the turn")
  [[ $typed == "text '31' caret 2" ]]
}
wait_for 10 field_holds_typed || fail "typed 31 into 'till the turn', read back: $typed"
echo "live check: typed text is read back through the Text interface: $typed"
placed=$(client characters "Sign treaty" "till the turn")
[[ $(head -1 <<<"$placed") == "characters word '31' placed True" ]] || fail "the field's characters: $placed"
echo "live check: each character of the field lies where it is drawn, and is found at its middle"
[[ $(client click "Sign treaty" Cancel) == "click click True" ]] || fail "the Cancel button has no click action"
wait_for 10 grep -q "^\(refhost> \)*host: dialog 'Sign treaty': ended with IDCANCEL" "$work/out" ||
  fail "the Cancel button's click action did not close the dialog"
echo "live check: the Cancel button's click action closed the dialog"

# The menu bar, and the items that keys reach told as the focus.
client menus >"$work/menus" || fail "no menu bar on the bus: $(cat "$work/client.log")"
for menu in "menu 'File': menu item 'Open game data...' keys o;;<Control>o, menu item 'Settings...' keys s;;, separator '', menu item '1 games.txt' keys 1;;, separator '', menu item 'Exit' keys x;;" \
  "menu 'View': menu item 'Races' keys r;;, menu item 'Planets' keys p;;, menu item 'From/To list' keys f;;" \
  "menu 'Plug-ins': menu item 'Pact warnings' keys ;;, menu item 'Growthmark' keys ;;"; do
  grep -qxF "$menu" "$work/menus" || fail "the menu bar reads $(cat "$work/menus"), without $menu"
done
echo "live check: the menu bar's menus and items are read with their keys"
listen_start "$work/menu-events" 60
xdotool key alt+v
told "$work/menu-events" "object:state-changed:focused menu item 'Races'" "Alt+V"
xdotool key Down
told "$work/menu-events" "object:state-changed:focused menu item 'Planets'" "Down in the View menu"
xdotool key Escape Escape
echo "live check: Alt+V, then Down, were told as the focus on 'Races', then 'Planets'"

# View > Races through its action: the race table opens, is told active, and reads as printed.
[[ $(client pick View Races) == "pick click True" ]] || fail "View > Races has no click action"
told "$work/menu-events" "window:activate frame 'Races'" "the Races window's activation"
run "race-table"
between $((marks - 1)) "$marks" | sed -n '/^race table of /,$p' | sed '1d; s/^ *//; s/ *| */|/g; s/|*$//' >"$work/shown-races"
client view Races >"$work/bus-races" || fail "no race table on the bus: $(cat "$work/client.log")"
[[ $(sed -n 's/^header //p' "$work/bus-races") == "$(sed -n 1p "$work/shown-races")" ]] ||
  fail "the race table's header reads $(grep header "$work/bus-races"), race-table prints $(sed -n 1p "$work/shown-races")"
sed -n 's/^row [0-9]* //p' "$work/bus-races" | diff - <(sed 1d "$work/shown-races") >"$work/races-diff" ||
  fail "the race table's rows read otherwise than race-table prints them: $(cat "$work/races-diff")"
echo "live check: View > Races through its action opened the race table, told active, read as race-table prints it ($(grep -c '^row ' "$work/bus-races") rows)"

# The race table's context menu: the keys move through it as through the menu bar's.
xdotool key shift+F10 Down
told "$work/menu-events" "object:state-changed:focused menu 'Allyledger'" "Shift+F10 and Down on the race table"
xdotool key Right
told "$work/menu-events" "object:state-changed:focused menu item 'Sign treaty'" "Right on Allyledger"
xdotool key Escape Escape
listen_stop
echo "live check: the race table's context menu: Down, then Right, told as the focus on 'Allyledger', then 'Sign treaty'"

# File > Settings... through its action: the tree of pages.
[[ $(client pick File Settings...) == "pick click True" ]] || fail "File > Settings... has no click action"
wait_for 10 bash -c 'client tree Settings >"$work/tree"' || fail "no settings tree on the bus: $(cat "$work/client.log")"
for item in "tree item 'Plug-ins' expanded" "  tree item 'Allyledger' selected" "  tree item 'Growth Mark'"; do
  grep -qxF "$item" "$work/tree" || fail "the settings tree reads $(cat "$work/tree"), without $item"
done
[[ $(client click Settings Cancel) == "click click True" ]] || fail "the settings' Cancel has no click action"
wait_for 10 bash -c '! client window Settings' || fail "the settings' Cancel action did not close them"
echo "live check: File > Settings... through its action showed the tree of pages: $(paste -sd ',' "$work/tree")"

live_end || fail "refhost ended with status $?"

# At twice the scale a client is told device pixels.
live_refhost "$work/home-2x" --scale 2 --accessibility
run "load-games $games" "select-planet 17" "command Growthmark" "resize-window Grothmark 500 150"
wait_for 10 read_path || fail "no table on the bus at twice the scale: $(cat "$work/client.log")"
cell_on_bus 2
echo "live check: at twice the scale the cell's extents are its device pixels ($ex,$ey ${ew}x$eh around $((2 * mx)),$((2 * my)))"
live_quit

# Without a display: forced, the bridge serves the headless windows while the prompt waits.
mkfifo "$work/in-headless"
(cd "$work" && exec "$build/bin/refhost" --home "$work/home-headless" --plugins "$build/PLUGINS" --accessibility \
  <"$work/in-headless" >"$work/out-headless" 2>&1) &
headless=$!
exec 4>"$work/in-headless"
printf '%s\n' "load-games $games" "view races" >&4
wait_for 10 bash -c 'client view Races >"$work/bus-headless"' || fail "no headless race table on the bus: $(cat "$work/client.log")"
diff <(grep -v '^selected' "$work/bus-races") <(grep -v '^selected' "$work/bus-headless") >"$work/headless-diff" ||
  fail "the headless race table reads otherwise than on the screen: $(cat "$work/headless-diff")"
echo quit >&4
exec 4>&-
status=0
wait "$headless" || status=$?
((status == 0)) || fail "the headless session ended with status $status: $(cat "$work/out-headless")"
echo "live check: without a display, forced, the race table is served and reads as on the screen"
echo "live check: access passed"
