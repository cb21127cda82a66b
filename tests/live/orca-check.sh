#!/usr/bin/env bash
# refhost with the screen reader blind users run: Orca (Debian's orca) on an accessibility bus
# of the check's own (dbus-run-session, with its own runtime folder, settings and home, so that
# nothing of the machine is read or changed), braille off and no speech server (speech on, so
# every sentence it would speak is logged as "SPEECH OUTPUT" in its debug log, the transcript). On a 1280 x 1024
# screen under openbox, driven by keys alone:
#   - Orca started first, then refhost: Orca keeps running and hears refhost's keys (key echo);
#     F10 and Down speak "Open game data"; View > Races, Down, Down speak "Krell" with its pact;
#     KP_Enter (where am I) repeats the row and opens nothing in refhost; Shift+F10 speaks the
#     context menu at once; in Sign treaty, Tab to From turn speaks its label and its 10, the
#     conditions list is spoken as "Additional conditions" with an item and its check mark, and
#     Space toggles it and is told; Plug-ins > Growthmark, then Down, speaks a cell with its
#     column's name and its turn, and Right a column with its value; the warnings' lines are
#     spoken; Settings reads its tree's item with its level, and Tab goes from the tree into the
#     page; the About box's text once;
#   - the same kinds of widget in GTK programs (zenity's entry and list, the menus of GTK's
#     demo application), so that a change in the desktop's own stack shows as such;
#   - refhost started first, then Orca: Orca keeps running and reads the menus;
#   - the time from a key that moves the focus to Orca's first word, refhost beside GTK, is
#     reported, not checked. LIVE_TRANSCRIPTS=DIR keeps what Orca said, and its debug logs.
if [[ -z ${ORCA_CHECK_BUS:-} ]]; then
  bash "$(dirname "$0")/../../scripts/deps.sh" dbus at-spi2-core python3-gi gir1.2-atspi-2.0 orca zenity gtk-3-examples >/dev/null
  private=$(mktemp -d)
  mkdir -p "$private/home" "$private/config" "$private/data" "$private/cache" "$private/runtime"
  chmod 700 "$private/runtime"
  # The bus starts the accessibility bus and the settings store, nothing else: the desktop
  # portals a GTK program would start mount a file system in the runtime folder and complain of
  # the display they cannot open.
  mkdir -p "$private/services"
  cp /usr/share/dbus-1/services/org.a11y.Bus.service /usr/share/dbus-1/services/ca.desrt.dconf.service "$private/services/"
  cat >"$private/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$private/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$private/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  status=0
  HOME=$private/home XDG_CONFIG_HOME=$private/config XDG_DATA_HOME=$private/data XDG_CACHE_HOME=$private/cache \
    XDG_RUNTIME_DIR=$private/runtime ORCA_CHECK_BUS=1 dbus-run-session --config-file="$private/bus.conf" -- bash "$0" "$@" || status=$?
  rm -rf "$private"
  exit $status
fi
source "$(dirname "$0")/lib.sh"

orca_pid=""
orca_log=""
# Orca ends on SIGTERM, after a while; one that does not is killed: a screen reader left running
# keeps another from starting for the same user.
orca_stop() {
  # LIVE_TRANSCRIPTS=DIR keeps what Orca said in each part, a sentence a line, and the whole log.
  if [[ -n ${LIVE_TRANSCRIPTS:-} && -n $orca_log && -f $orca_log ]]; then
    mkdir -p "$LIVE_TRANSCRIPTS"
    grep "SPEECH OUTPUT" "$orca_log" >"$LIVE_TRANSCRIPTS/$(basename "$orca_log" .log).txt" || true
    cp "$orca_log" "$LIVE_TRANSCRIPTS/full-$(basename "$orca_log")"
  fi
  if [[ -n $orca_pid ]]; then
    kill "$orca_pid" 2>/dev/null || true
    wait_for 5 bash -c "! kill -0 $orca_pid" || kill -9 "$orca_pid" 2>/dev/null || true
    wait "$orca_pid" 2>/dev/null || true
  fi
  orca_pid=""
}
trap 'orca_stop; live_cleanup' EXIT

# orca_start NAME: Orca with a debug log of its own ($work/NAME.log), written a line at a time;
# the check goes on once it listens.
orca_start() {
  orca_log=$work/$1.log
  /usr/bin/python3 "$live_root/tests/live/orca-launch.py" -u "$work/orca-settings" -d braille \
    --debug-file "$orca_log" >"$work/$1.out" 2>&1 &
  orca_pid=$!
  wait_for 30 grep -q "ORCA: Starting registry" "$orca_log" ||
    { cat "$work/$1.out" >&2; fail "Orca did not start"; }
}
orca_alive() { kill -0 "$orca_pid" 2>/dev/null; }

# What Orca said after line N of its log, a sentence a line (the voice it names left out).
spoken_since() {
  tail -n +"$(($1 + 1))" "$orca_log" | sed -nE "s/^[0-9:.]* - SPEECH OUTPUT: '(.*)' ?(\[?\{.*\}\]?)?\$/\1/p"
}
heard() { spoken_since "$since" | grep -qE -- "$1"; }
export -f spoken_since heard
log_lines() { wc -l <"$orca_log"; }
# key KEYS...: presses keys (xdotool's names); what Orca says from then on is heard by `hear`.
key() {
  since=$(log_lines)
  export since orca_log
  key_time=$(date +%s.%N)
  xdotool key "$@"
}
# hear PATTERN WHAT: the check fails unless Orca says something matching PATTERN (grep -E)
# after the last key, within 20 s.
hear() {
  wait_for 20 heard "$1" || fail "Orca did not say $2 (/$1/); it said: $(spoken_since "$since" | paste -sd '|' -)"
}
# first_word_after PATTERN: seconds from the last key to Orca's first sentence matching PATTERN.
first_word_after() {
  local line
  line=$(tail -n +$((since + 1)) "$orca_log" | grep -E -- "SPEECH OUTPUT: '${1#^}" | head -1)
  # The log stamps the time of day.
  awk -v stamp="${line%% - *}" -v key="$key_time" -v midnight="$(date -d 'today 00:00' +%s)" \
    'BEGIN { split(stamp, t, ":"); printf "%.3f", midnight + t[1] * 3600 + t[2] * 60 + t[3] - key }'
}
# moves: Down, Down, Up, Up from Krell in a table of the example's races, each heard with the row
# it reaches; the median time from the key to Orca's first word, in seconds.
moves() {
  local times=() race
  for race in "Down Vex" "Down Oomi" "Up Vex" "Up Krell"; do
    key ${race%% *}
    hear "^${race#* }" "the row of ${race#* }"
    times+=("$(first_word_after "^${race#* }")")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", (t[2] + t[3]) / 2 }'
}

live_start_x 1280x1024 wm
# Accessibility switched on as a desktop switches it on.
for property in IsEnabled ScreenReaderEnabled; do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:$property variant:boolean:true >/dev/null
done
games="$live_root/examples/games.txt"
start_refhost() {
  rm -rf "$work/home"
  mkdir -p "$work/home"
  cp -r "$live_root/examples/home/." "$work/home/"
  live_refhost "$work/home"
  run "load-games $games" "select-planet 17"
}

# Orca first, as in a desktop session.
orca_start orca-first
start_refhost
wait_for 20 grep -q "children-changed:add for \[desktop frame | main\].*application | refhost" "$orca_log" ||
  fail "Orca never saw refhost join the desktop"
orca_alive || fail "Orca ended when refhost started: $(tail -5 "$work/orca-first.out")"
echo "live check: Orca started first keeps running when refhost starts"

# Joined, refhost tells where the keys are, so that the first key already has a place.
since=0
export since orca_log
wait_for 20 heard "^refhost frame" || fail "Orca was not told where the keys are in refhost: $(spoken_since 0 | paste -sd '|' -)"
key F10
hear "^F10 $" "the F10 key (key echo)"
hear "^File menu" "the File menu"
refhost_menu=$(spoken_since "$since" | paste -sd ' ' -)
key Down
hear "^Open game data" "the item Down reaches"
refhost_menu="$refhost_menu $(spoken_since "$since" | paste -sd ' ' -)"
echo "live check: Orca hears refhost's keys (F10 echoed); F10 and Down speak '$refhost_menu'"
key Escape Escape

key alt+v
hear "^Races" "View's first item"
key Return
hear "^table with 5 rows 5 columns" "the race table"
key Down
key Down
hear "^Krell" "the second race"
hear "^Pact\(12\)" "Krell's pact"
echo "live check: View > Races, Down, Down speak the row 'Krell Pact(12)': $(spoken_since "$since" | paste -sd ' ' -)"
races_move=$(moves)

run "windows"
before=$(between $((marks - 1)) "$marks")
key KP_Enter
hear "^column 1 of 5 row 2 of 5" "where the focus is (KP_Enter)"
run "windows"
[[ $(between $((marks - 1)) "$marks") == "$before" ]] || fail "KP_Enter, Orca's own key, reached refhost"
echo "live check: KP_Enter is Orca's: it says '$(spoken_since "$since" | paste -sd ' ' -)' and refhost opens nothing"

key shift+F10
hear "^Allyledger menu" "the context menu as it opens"
echo "live check: Shift+F10 speaks the context menu at once: $(spoken_since "$since" | grep -v '^[a-z0-9 ]* $' | paste -sd ' ' -)"
key Return
hear "^Sign treaty" "the submenu's first item"
key Return
hear "^Sign treaty dialog" "the Sign treaty dialog"
for _ in 1 2 3 4; do
  key Tab
  wait_for 20 heard "push button|combo box|spin button" || true
  heard "^From turn" && break
done
hear "^From turn 10 spin button" "the From turn field with its value"
echo "live check: in Sign treaty, Tab to From turn speaks '$(spoken_since "$since" | grep "^From turn")'"
key Tab
hear "^till the turn" "the till field"
key Tab
hear "^Additional conditions" "the conditions list by its label"
hear "(not )?checked" "a condition's check mark"
conditions=$(spoken_since "$since" | grep -v '^tab $' | paste -sd ' ' -)
key space
hear "^(not )?checked" "the toggled check mark"
echo "live check: the conditions list reads '$conditions'; Space toggles the item: '$(spoken_since "$since" | grep checked)'"
key Escape
hear "^Races" "the race table again once the dialog is gone"

key alt+p
hear "^Pact warnings" "the Plug-ins menu"
key Down
hear "^Growthmark" "the Growthmark item"
key Return
opened=$since
hear "COL column header" "the first cell's column"
key Down
hear "^11 row header" "the next turn"
projection_move=$(first_word_after "^11 row header")
echo "live check: Plug-ins > Growthmark, then Down, speak the cell's column and its turn: $(spoken_since "$opened" | grep -E 'row header|column header' | paste -sd ' ' -)"
# The additions are empty; the room for colonists, three columns on, holds a value.
key Right Right Right
hear "^\+COL column header 57\.50" "the column moved to with the cell's value"
echo "live check: Right, Right, Right speak the column and the value: $(spoken_since "$since" | grep "^+COL")"
key Escape

key alt+p
hear "^Pact warnings" "the Plug-ins menu"
key Return
hear "^Pact with Vex will expire at the turn 10 \(after 0 turns\)" "the first warning"
key Down
hear "No special conditions" "the warning's condition line"
key Down
hear "^Pact with Krell will expire at the turn 12 \(after 2 turns\)" "the second warning"
echo "live check: the warnings' lines are spoken as the keys move through them"

key alt+f
hear "^File menu" "the File menu"
key s
hear "^Settings tree" "the settings window's tree"
hear "^tree level 2" "the page's item with its level"
tree=$(spoken_since "$since" | grep -vE '^[a-z] $' | paste -sd ' ' -)
key Tab
hear "^Default pact length 10 spin button" "the page's first field after the tree"
echo "live check: Settings reads '$tree'; Tab goes into the page: '$(spoken_since "$since" | grep "^Default")'"
key Escape
hear "^refhost frame" "the frame once the settings window is gone"

key alt+h
hear "^About refhost" "the Help menu"
key Return
hear "^OK push button" "the About box's button"
about=$(spoken_since "$since" | grep -c "^refhost 1\.0\.0")
((about == 1)) || fail "the About box's text was spoken $about times: $(spoken_since "$since" | paste -sd '|' -)"
echo "live check: the About box's text is spoken once"
key Return
orca_alive || fail "Orca ended during the session"
live_quit
orca_stop

# The same widgets in a GTK program, read by the same Orca.
orca_start gtk
zenity --entry --title "Sign" --text "From turn" --entry-text 10 >/dev/null 2>&1 &
zenity_pid=$!
since=0
export since orca_log
hear "^From turn text" "GTK's entry by its label"
hear "^10 selected" "GTK's entry's value"
gtk_entry=$(spoken_since 0 | grep -E "^From turn|^10 " | paste -sd ' ' -)
kill "$zenity_pid"
zenity --list --title "Races" --column Race --column Status --column Custom1 --column Custom2 --column Custom3 \
  Reds "" "" "" "" Krell "Pact(12)" N/X "" "" Vex "Pact(10)" "" "" "" Oomi "Pact(16)" "" "" "" \
  "Blue Moon" "Pact(40)" T "" "" >/dev/null 2>&1 &
zenity_pid=$!
hear "^table with 5 rows 5 columns" "GTK's list"
key Down
hear "^Krell" "GTK's list's second row"
gtk_row=$(spoken_since "$since" | grep -v '^down $' | paste -sd ' ' -)
gtk_move=$(moves)
kill "$zenity_pid"
since=$(log_lines)
export since orca_log
gtk3-demo-application >/dev/null 2>&1 &
gtk_pid=$!
# Orca speaks the window, or only the button that takes the focus when the window's activation
# comes while it is busy.
hear "^(Application Class frame|push button)" "GTK's application window"
key F10
hear "menu\.?$" "GTK's first menu"
gtk_menu=$(spoken_since "$since" | paste -sd ' ' -)
key Down
hear "^New Ctrl\+N" "GTK's first menu item"
gtk_menu="$gtk_menu $(spoken_since "$since" | paste -sd ' ' -)"
key Escape Escape
kill "$gtk_pid"
orca_stop
echo "live check: GTK beside refhost: its entry reads '$gtk_entry', Down in its list '$gtk_row', F10 and Down in its menus '$gtk_menu'"
echo "live check: from a key to Orca's first word, the median of four moves between rows: refhost's race table ${races_move} s, GTK's list of the same rows ${gtk_move} s (a move in the projection ${projection_move} s)"

# refhost first, then Orca.
start_refhost
orca_start refhost-first
key F10
hear "^File menu" "the File menu of a refhost that ran before Orca"
key Down
hear "^Open game data" "the File menu's first item"
orca_alive || fail "Orca ended"
echo "live check: refhost started first, then Orca: Orca keeps running and reads the menus"
key Escape Escape
live_quit
orca_stop
echo "live check: orca passed"
