#!/usr/bin/env bash
# refhost as a desktop host under openbox, driven only by the X input a person gives (xdotool
# keys and clicks) once it has started; its prompt is used only to look:
#   - Ctrl+O opens the Open dialog; a typed path and Enter load the example's games, and the
#     game picked in the Games list is the one the views and the status bar show;
#   - View > Races shows the race table with its pact marks;
#   - a race picked with the keyboard, Shift+F10, Allyledger > Sign treaty, Enter: the pact is in
#     the pact file and the race's row shows it;
#   - View > Planets, a planet picked, Plug-ins > Growthmark opens its projection;
#   - Plug-ins > Pact warnings opens the warnings;
#   - File > Settings opens the settings window with a page shown;
#   - File > Exit ends refhost with status 0, the settings saved.
# LIVE_SCREENSHOTS names a folder for pictures of the screen: the frame with its menu bar and
# views, an open menu and a context menu.
source "$(dirname "$0")/lib.sh"

shot() {
  [[ -n ${LIVE_SCREENSHOTS:-} ]] || return 0
  mkdir -p "$LIVE_SCREENSHOTS"
  xwd -root -silent >"$work/shot.xwd"
  "$build/bin/picture_compare" --save "$work/shot.xwd" "$LIVE_SCREENSHOTS/desktop-$1.png"
}
# until_seen SECONDS PATTERN COMMAND...: looks until what the commands print holds PATTERN.
until_seen() {
  local seconds=$1 pattern=$2
  shift 2
  for _ in $(seq $((seconds * 5))); do
    looks "$@"
    grep -q -- "$pattern" <<<"$seen" && return 0
    sleep 0.2
  done
  return 1
}
# keys KEY...: each key pressed in turn, as a person types them.
keys() { xdotool key --delay 60 "$@"; }
await_end() {
  wait_for 10 bash -c "! kill -0 $refhost_pid" || fail "refhost did not end"
  status=0
  wait "$refhost_pid" || status=$?
  refhost_pid=""
}

live_start_x 1280x1024 wm
[[ -n $wm_pid ]] || fail "openbox did not start"

# A pact file from before: Krell's pact shows in the race table at once.
mkdir -p "$work/home/PLUGINS"
cp "$live_root/tests/e2e/pact_column/home/PLUGINS/Allyledger.ini" "$work/home/PLUGINS/"
live_refhost "$work/home"
run "echo started"
frame=$(window_named refhost)
[[ -n $frame ]] || fail "no X window for the main frame"
wait_for 5 bash -c "[[ \$(xdotool getactivewindow) == $frame ]]" || xdotool windowactivate --sync "$frame"

# Ctrl+O, the path typed into the Open dialog, Enter; the Games list takes Enter for Nova.
keys ctrl+o
wait_for 5 active Open || fail "Ctrl+O opened no Open dialog"
xdotool type --delay 15 "$live_root/examples/games.txt"
keys Return
wait_for 5 active Games || fail "no list of the file's games came up"
keys Return
until_seen 5 '^game Nova.*(current)' games || fail "the games were not loaded: $seen"
echo "live check: Ctrl+O, a typed path and Enter loaded the example's games"

# View > Races by its mnemonics: the race table with Krell's pact mark.
keys alt+v r
until_seen 5 '^document "Races" (active)' documents || fail "View > Races opened no race table: $seen"
looks table
grep -q '^  | Krell | Pact(20) | T$' <<<"$seen" || fail "the race table shows no pact mark for Krell: $seen"
echo "live check: View > Races shows the race table with its pact marks"
shot races

# Oomi picked with the keyboard; Shift+F10 opens the view's context menu, where a typed letter
# picks the item it begins: Allyledger, then Sign treaty; Enter takes the dialog as it comes.
keys Home Down Down Down
keys shift+F10
until_seen 5 'Allyledger' windows || fail "Shift+F10 opened no context menu: $seen"
shot context-menu
keys a
until_seen 5 'Sign treaty' windows || fail "the Allyledger submenu did not open: $seen"
shot context-submenu
keys s
wait_for 5 active "Sign treaty" || fail "Allyledger > Sign treaty opened no dialog"
keys Return
until_seen 5 "host: dialog 'Sign treaty': ended with IDOK" "echo" || fail "Enter did not end the Sign treaty dialog"
tr -d '\r' <"$work/home/PLUGINS/Allyledger.ini" | awk '/^@/ {game = $0} game == "@Nova/Reds" && /^Oomi,/ {found = 1} END {exit !found}' ||
  fail "the pact with Oomi is not in the pact file: $(cat "$work/home/PLUGINS/Allyledger.ini")"
until_seen 5 '^  | Oomi | Pact(' table || fail "Oomi's row shows no pact: $seen"
echo "live check: Oomi picked by keyboard, Shift+F10 > Allyledger > Sign treaty, Enter: the pact is filed and shown"

# View > Planets, Kessel picked, Plug-ins > Growthmark.
keys alt+v p
until_seen 5 '^document "Planets" (active)' documents || fail "View > Planets opened no planet list: $seen"
keys Home Down
keys alt+p g
until_seen 5 '^document "Grothmark #23' documents || fail "Plug-ins > Growthmark opened no projection of Kessel: $seen"
echo "live check: View > Planets, a planet picked, Plug-ins > Growthmark opened its projection"
shot frame

# Plug-ins > Pact warnings.
keys alt+p p
until_seen 5 '^window "Pact' windows || fail "Plug-ins > Pact warnings opened no warnings: $seen"
echo "live check: Plug-ins > Pact warnings opened the warnings"

# An open menu, for the picture, closed with Escape.
keys alt+f
until_seen 5 'Open game data' windows || fail "Alt+F opened no File menu: $seen"
shot open-menu
keys Escape Escape

# File > Settings: the settings window with a page shown.
keys alt+f s
until_seen 5 'Default pact length' windows || fail "File > Settings showed no page: $seen"
echo "live check: File > Settings opened the settings window with a page shown"
shot settings
keys Escape
until_seen 5 '^no windows open$\|^window "Pact' windows || true

# File > Exit.
keys alt+f x
await_end
[[ $status == 0 ]] || fail "File > Exit ended refhost with status $status"
grep -q 'Allyledger\\\\pos\\\\left' "$work/home/refhost.settings" || fail "the settings were not saved at the end"
echo "live check: File > Exit ended refhost with 0, the settings saved"
