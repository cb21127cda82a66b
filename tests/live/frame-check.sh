#!/usr/bin/env bash
# The main frame as desktop users expect it, under openbox, worked with the X input of a person:
#   - Alt held down while another program has the focus, the focus moved to refhost, then V: the
#     View menu opens, as the key's own state says Alt is held;
#   - with the four views and the projection open, Alt+W lists them in the Window menu, 2 activates
#     the second, Ctrl+F6 and Ctrl+Shift+F6 go round them, Cascade, Tile Vertically and Tile
#     Horizontally place them where the arrangements say, and Ctrl+F4 closes the active one;
#   - with the frame in the screen's top-left corner, the Sign treaty dialog opens centred over it,
#     as a GTK3 dialog does over its owner.
# LIVE_SCREENSHOTS names a folder for pictures of the screen: the Window menu open, the tiles, and
# the dialog over the frame.
source "$(dirname "$0")/lib.sh"
bash "$live_root/scripts/deps.sh" python3-gi gir1.2-gtk-3.0 >/dev/null

shot() {
  [[ -n ${LIVE_SCREENSHOTS:-} ]] || return 0
  mkdir -p "$LIVE_SCREENSHOTS"
  xwd -root -silent >"$work/shot.xwd"
  "$build/bin/picture_compare" --save "$work/shot.xwd" "$LIVE_SCREENSHOTS/frame-$1.png"
}
focused() { [[ $(xdotool getwindowfocus) == "$1" ]]; }
# documents: the document windows' titles as `documents` lists them (the back one first) in
# $titles, and the active one's in $active. (Not in a subshell: the marks count on.)
documents() {
  looks documents
  titles=$(sed -n 's/^document "\(.*\)".*/\1/p' <<<"$seen")
  active=$(sed -n 's/^document "\(.*\)" (active).*/\1/p' <<<"$seen")
}
# geometry WINDOW: its left, top, width and height on the screen.
geometry() {
  xdotool getwindowgeometry "$1" |
    awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]} /Geometry/ {split($2, g, "x"); print x, y, g[1], g[2]}'
}

live_start_x 1280x1024 wm
live_refhost "$work/home"
run "load-games $live_root/examples/games.txt"
frame=$(window_named refhost)
[[ -n $frame ]] || fail "no X window for the main frame"

# Alt goes down while another program has the keyboard; the window then given the focus sees
# no press of it, only the state of the V that follows. A GTK3 program with a View menu is
# given the same keys first, as the desktop's programs take them.
xmessage -geometry 300x80+900+850 "another program" &
other_pid=$!
wait_for 10 bash -c "xdotool search --name '^xmessage\$' | grep -q ." || fail "the other program's window did not show"
other=$(window_named xmessage)
# alt_then_v WINDOW: Alt pressed in the other program, the focus moved to WINDOW, V, Alt let go, R.
alt_then_v() {
  xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
  wait_for 10 focused "$other" || fail "the other program did not take the focus"
  xdotool keydown alt
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  wait_for 10 focused "$1" || { xdotool keyup alt; fail "$1 did not take the focus"; }
  xdotool key v
  # The View menu's popup is mapped before Alt goes up.
  wait_for 5 bash -c "xdotool search --onlyvisible --name '' 2>/dev/null | while read -r w; do
    xprop -id \$w _NET_WM_WINDOW_TYPE 2>/dev/null; done | grep -q 'MENU'" || true
  xdotool keyup alt
  xdotool key r
}
cat >"$work/gtk-menu.py" <<'PEER'
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="gtk-menu")
window.set_default_size(300, 120)
bar = Gtk.MenuBar()
for title, items in (("_File", ("_Open",)), ("_View", ("_Races", "_Planets"))):
    top = Gtk.MenuItem.new_with_mnemonic(title)
    menu = Gtk.Menu()
    for label in items:
        item = Gtk.MenuItem.new_with_mnemonic(label)
        item.connect("activate", lambda _, l=label: (print("gtk: " + l.replace("_", ""), flush=True)))
        menu.append(item)
    top.set_submenu(menu)
    bar.append(top)
window.add(bar)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
PEER
NO_AT_BRIDGE=1 /usr/bin/python3 "$work/gtk-menu.py" >"$work/gtk.out" 2>"$work/gtk.err" &
gtk_pid=$!
wait_for 10 bash -c "xdotool search --name '^gtk-menu\$' | grep -q ." || fail "the GTK3 program did not show: $(cat "$work/gtk.err")"
alt_then_v "$(window_named gtk-menu)"
wait_for 5 grep -q '^gtk: Races$' "$work/gtk.out" || fail "the GTK3 program did not open View > Races from Alt held before its focus"
kill "$gtk_pid" 2>/dev/null || true
echo "live check: GTK3: Alt held while another program had the focus, then V and R: View > Races"
alt_then_v "$frame"
until_looks 5 '^document "Races" (active)' documents || fail "V with Alt held from before the focus came did not open View (R opened no race table): $seen"
kill "$other_pid" 2>/dev/null || true
echo "live check: refhost: Alt held while another program had the focus, then V and R: View > Races"

# The four views and the projection.
run "view planets" "view fromto" 'command "Pact warnings"' "select-planet 17" "command Growthmark"
documents
[[ $(wc -l <<<"$titles") == 5 ]] || fail "not five document windows: $seen"
wait_for 10 focused "$frame" || xdotool windowactivate --sync "$frame"

# Alt+W lists them, numbered, the active one checked; 2 activates the second.
xdotool key alt+w
wait_for 5 menu_open || fail "Alt+W showed no menu popup"
looks menu-bar
listed=$(awk '/^Window$/ {on = 1; next} /^[^ ]/ {on = 0} on && /^  [1-9] / {sub(/^  /, ""); print}' <<<"$seen")
[[ $(wc -l <<<"$listed") == 5 ]] || fail "the Window menu does not list the five windows: $seen"
[[ $(grep '(checked)$' <<<"$listed") == [1-9]" $active (checked)" ]] ||
  fail "the active window $active is not the one checked in the list: $listed"
shot window-menu
second=$(sed -n '2s/^2 \(.*\)$/\1/p' <<<"$listed" | sed 's/ (checked)$//')
xdotool key 2
until_looks 5 "^document \"$second\" (active)" documents || fail "2 in the Window menu did not activate $second: $seen"
echo "live check: Alt+W listed the five windows, the active one checked; 2 activated $second"

# Ctrl+F6 brings forward the window behind the active one, five times round to the start;
# Ctrl+Shift+F6 the one at the back.
documents
start=$active
visited=()
for _ in 1 2 3 4 5; do
  documents
  next=$(tail -2 <<<"$titles" | head -1)
  xdotool key ctrl+F6
  until_looks 5 "^document \"$next\" (active)" documents || fail "Ctrl+F6 did not activate $next: $seen"
  visited+=("$next")
done
[[ ${visited[4]} == "$start" ]] || fail "five Ctrl+F6 did not come back to $start: ${visited[*]}"
[[ $(printf '%s\n' "${visited[@]}" | sort -u | wc -l) == 5 ]] || fail "Ctrl+F6 did not visit every window: ${visited[*]}"
documents
back=$(head -1 <<<"$titles")
xdotool key ctrl+shift+F6
until_looks 5 "^document \"$back\" (active)" documents || fail "Ctrl+Shift+F6 did not activate $back: $seen"
echo "live check: Ctrl+F6 went round the five windows, Ctrl+Shift+F6 back to $back"

# expected KIND: the places the arrangement gives the windows of `documents places` (in $seen),
# one "TITLE|X|Y|WIDTH|HEIGHT" a line in its order. Tiles go to the windows front first; a
# cascade goes from the back one, a caption (18) and a sizing border (4) apart.
expected() {
  awk -v kind="$1" '
    /^document area / { W = $3; H = $5; next }
    /^document "/ { n++; t[n] = $0; sub(/^document "/, "", t[n]); sub(/".*/, "", t[n]) }
    END {
      if (kind == "cascade") {
        cx = int(W * 3 / 4); cy = int(H * 3 / 4); slot = 0
        for (i = 1; i <= n; i++) {
          if (slot > 0 && (slot * 22 + cx > W || slot * 22 + cy > H)) slot = 0
          print t[i] "|" slot * 22 "|" slot * 22 "|" cx "|" cy; slot++
        }
        exit
      }
      lines = n <= 3 ? n : int(sqrt(n)); if (lines * lines < n && n > 3) lines++
      across = kind == "vertical" ? W : H; along = kind == "vertical" ? H : W
      share = int(across / lines); k = n
      for (line = 0; line < lines; line++) {
        inLine = int(n / lines) + (line >= lines - n % lines ? 1 : 0)
        a0 = line * share; a1 = line + 1 == lines ? across : (line + 1) * share
        part = int(along / inLine)
        for (j = 0; j < inLine; j++) {
          b0 = j * part; b1 = j + 1 == inLine ? along : (j + 1) * part
          if (kind == "vertical") print t[k] "|" a0 "|" b0 "|" a1 - a0 "|" b1 - b0
          else print t[k] "|" b0 "|" a0 "|" b1 - b0 "|" a1 - a0
          k--
        }
      }
    }' <<<"$seen" | sort
}
placed() { sed -n 's/^document "\(.*\)"\( (active)\)\? at (\([0-9]*\),\([0-9]*\)) \([0-9]*\) x \([0-9]*\)$/\1|\3|\4|\5|\6/p' <<<"$seen" | sort; }
for arrangement in "v vertical Tile Vertically" "h horizontal Tile Horizontally" "c cascade Cascade"; do
  read -r key kind name <<<"$arrangement"
  xdotool key alt+w "$key"
  deadline=$((SECONDS + 5))
  until looks "documents places" && [[ $(placed) == "$(expected "$kind")" ]]; do
    ((SECONDS < deadline)) || fail "$name did not place the windows as it should: $(placed) instead of $(expected "$kind")"
    sleep 0.1
  done
  [[ $kind == vertical ]] && shot tiles
  echo "live check: Window > $name placed the five windows where the arrangement says"
done

# Ctrl+F4 closes the active window.
documents
closing=$active
xdotool key ctrl+F4
deadline=$((SECONDS + 5))
until documents && [[ $(wc -l <<<"$titles") == 4 ]] && ! grep -qxF "$closing" <<<"$titles"; do
  ((SECONDS < deadline)) || fail "Ctrl+F4 did not close $closing: $seen"
  sleep 0.1
done
echo "live check: Ctrl+F4 closed $closing"

# A GTK3 dialog over its owner in the corner (centred on its parent) opens over the owner's
# middle too; the window manager's decorations, which the GTK windows' own geometry leaves out,
# put it a little lower.
cat >"$work/gtk-dialog.py" <<'PEER'
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, GLib
owner = Gtk.Window(title="gtk-owner")
owner.set_default_size(900, 760)
owner.move(0, 0)
owner.show_all()
def open_dialog():
    dialog = Gtk.Dialog(title="gtk-dialog", transient_for=owner)
    dialog.set_default_size(270, 230)
    dialog.set_position(Gtk.WindowPosition.CENTER_ON_PARENT)
    dialog.show_all()
    return False
GLib.timeout_add(200, open_dialog)
Gtk.main()
PEER
NO_AT_BRIDGE=1 /usr/bin/python3 "$work/gtk-dialog.py" 2>"$work/gtk.err" &
gtk_pid=$!
wait_for 10 bash -c "xdotool search --onlyvisible --name '^gtk-dialog\$' | grep -q ." || fail "the GTK3 dialog did not show: $(cat "$work/gtk.err")"
# offset OWNER DIALOG: how far the dialog's middle lies from the owner's, "X Y".
offset() {
  local ox oy ow oh dx dy dw dh
  read -r ox oy ow oh < <(geometry "$1")
  read -r dx dy dw dh < <(geometry "$2")
  echo $((dx + dw / 2 - ox - ow / 2)) $((dy + dh / 2 - oy - oh / 2))
}
gtk_centred() {
  read -r gx gy < <(offset "$(window_named gtk-owner)" "$(window_named gtk-dialog)")
  ((${gx#-} <= 10 && ${gy#-} <= 30))
}
wait_for 5 gtk_centred || fail "the GTK3 dialog is $gx,$gy off its owner's middle"
kill "$gtk_pid" 2>/dev/null || true
echo "live check: GTK3: a dialog over its owner in the corner opened $gx,$gy off the owner's middle"

# The frame in the screen's top-left corner; the Sign treaty dialog opens centred over it.
xdotool windowmove --sync "$frame" 0 0 2>/dev/null || xdotool windowmove "$frame" 0 0
wait_for 5 bash -c "xdotool getwindowgeometry $frame | grep -q 'Position: 0,0'" || fail "the frame did not move to the corner"
run "view races" "select-races Oomi"
# The dialog waits for the person: the command is sent alone, and the check goes on once it shows.
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 bash -c "xdotool search --name '^Sign treaty\$' | grep -q ." || fail "no Sign treaty dialog"
dialog=$(window_named "Sign treaty")
read -r wl wt ww wh < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
read -r fx fy fw fh < <(geometry "$frame")
centred() {
  read -r dx dy dw dh < <(geometry "$dialog")
  # The frame's centre, moved in as far as the dialog needs to stay within the work area.
  local cx=$((fx + fw / 2)) cy=$((fy + fh / 2))
  ((cx < wl + dw / 2)) && cx=$((wl + dw / 2))
  ((cy < wt + dh / 2)) && cy=$((wt + dh / 2))
  ((cx > wl + ww - dw / 2)) && cx=$((wl + ww - dw / 2))
  ((cy > wt + wh - dh / 2)) && cy=$((wt + wh - dh / 2))
  local ox=$((dx + dw / 2 - cx)) oy=$((dy + dh / 2 - cy))
  ((${ox#-} <= 10 && ${oy#-} <= 10))
}
wait_for 5 centred || fail "the dialog at $(geometry "$dialog") is not centred over the frame at $fx $fy $fw $fh"
shot dialog
echo "live check: the Sign treaty dialog opened over the frame in the corner, $(offset "$frame" "$dialog" | tr ' ' ,) off its middle"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Escape
wait_for 10 printed "host: dialog 'Sign treaty': ended with IDCANCEL" || fail "Escape did not close the dialog"
live_quit
