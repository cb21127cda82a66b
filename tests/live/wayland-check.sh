#!/usr/bin/env bash
# refhost as a native Wayland program on headless sway (the software renderer; sway refuses to run
# as root, so it runs as an unprivileged user), with no X server at all: keys from wtype (the
# compositor's virtual keyboard), the pointer from the check's own injector (its virtual pointer),
# the compositor's screen from grim. At scale 1, the frame tiled:
#   - refhost chosen Wayland by itself (WAYLAND_DISPLAY set, DISPLAY not), in the compositor's
#     client list as an xdg-shell window;
#   - the frame at the size the compositor gives it at map, the layout following: the
#     compositor's pixels of it are refhost's own picture, pixel for pixel;
#   - the projection opened by keys (Alt+P, G), a click on a Turn cell switches it, a typed
#     addition is computed;
#   - Alt+V opens View with the compositor's modifier state alone (no Alt key goes down);
#   - a menu opened by a click, an item in it chosen by a click, a click elsewhere closes another;
#   - the Sign treaty dialog over its owner and modal: a click on the owner changes nothing, the
#     dialog's pixels are refhost's picture, Escape cancels it; the settings window likewise;
#   - a wheel notch writes at most 1.1 times the band it uncovered into the buffers; idle, no
#     frame, no byte and no wakeup;
#   - the clipboard with wl-copy and wl-paste: ASCII, Cyrillic and 1 MB both ways in UTF-8 from
#     and into the code page, a reader that never reads holding nothing up, and the Sign treaty
#     race field pasted into, copied from and stored in the pact file; a small input method of
#     the check's own composing a race in that field (shown underlined at the caret) and then
#     committing it; a clipboard owner that
#     never writes given up at the deadline, the prompt's lines kept and run afterwards, and quit
#     during such a wait ending the session at once;
#   - drag and drop with a small window of the check's own (wayland_dnd_peer): a block of
#     Cellpad's cells (a test plug-in's table) dragged out, copied and moved as the peer asks; the
#     peer's text dragged into a cell, with the move it allowed taken; a drag within the grid; a
#     block dragged onto a GTK3 program's entry (zenity) as well;
#   - a drop behind a modal dialog refused; the primary selection both ways with wl-copy
#     --primary and wl-paste --primary;
#   - the compositor's close request on the frame ends refhost with status 0, the settings saved.
# Then floating at the frame's own size, where a drag on the caption moves the frame through the
# compositor and a click on the desktop outside refhost dismisses an open menu; at scale 2, the frame drawn anew at twice the density (not pixel-doubled) with the
# same layout, pixel for pixel the compositor's, beside a GTK3 dialog (zenity) that is native and
# drawn at 2 as well; and the compositor gone mid-session: status 3.
# LIVE_SCREENSHOTS names a folder for pictures of the compositor's screen. LIVE_BENCH=1 runs the live
# benchmark's Wayland mode afterwards (build/bin/bench_live --mode wayland: the same window natively
# and through XWayland on a compositor of its own).
source "$(dirname "$0")/lib.sh"

bash "$live_root/scripts/deps.sh" sway wtype grim wl-clipboard wayland-utils zenity >/dev/null
[[ -x $build/bin/wayland_injector && -x $build/bin/input_method_peer && -x $build/bin/silent_owner &&
  -x $build/bin/wayland_dnd_peer ]] || {
  echo "live check: the Wayland peers are missing from $build/bin (a build without the Wayland libraries?)" >&2
  exit 2
}

sway_pid=""
injector_pid=""
im_pid=""
owner_pid=""
peer_pid=""
gtk_pid=""
wayland_cleanup() {
  exec 4>&- 5>&- 2>/dev/null || true
  [[ -n $gtk_pid ]] && kill "$gtk_pid" 2>/dev/null || true
  [[ -n $peer_pid ]] && kill "$peer_pid" 2>/dev/null || true
  [[ -n $owner_pid ]] && kill "$owner_pid" 2>/dev/null || true
  [[ -n $im_pid ]] && kill "$im_pid" 2>/dev/null || true
  [[ -n $injector_pid ]] && kill "$injector_pid" 2>/dev/null || true
  [[ -n $refhost_pid ]] && kill "$refhost_pid" 2>/dev/null || true
  [[ -n $sway_pid ]] && kill "$sway_pid" 2>/dev/null || true
  live_cleanup
}
trap wayland_cleanup EXIT

# The compositor's user: the caller, or nobody when the check runs as root (as in CI). The work
# folder is opened to it for the configuration; its runtime folder is its own.
sway_user=()
chmod 755 "$work"
runtime="$work/runtime"
mkdir -p "$runtime"
if (($(id -u) == 0)); then
  sway_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$runtime"
fi
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY REFHOST_BACKEND SWAYSOCK

# sway_start WIDTH HEIGHT SCALE [floating]: headless sway with one output of that mode and scale,
# drawing nothing around the windows; refhost's windows float at their own size with "floating".
# The injector's pointer and keyboard join it and stay.
sway_start() {
  local width=$1 height=$2 scale=$3
  {
    echo "output HEADLESS-1 resolution ${width}x${height} scale $scale"
    echo "xwayland disable"
    echo "default_border none"
    echo "default_floating_border none"
    # The compositor draws its pointer into the screen's pixels: it hides it a moment after it
    # last moved, so that screenshots show the windows alone.
    echo "seat * hide_cursor 300"
    [[ ${4:-} == floating ]] && echo 'for_window [app_id="refhost"] floating enable'
  } >"$work/sway.config"
  chmod 644 "$work/sway.config"
  rm -f "$runtime"/wayland-* "$runtime"/sway-ipc.*
  env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${sway_user[@]}" sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  local deadline=$((SECONDS + 20))
  until compgen -G "$runtime/sway-ipc.*.sock" >/dev/null && compgen -G "$runtime/wayland-[0-9]" >/dev/null ||
    ((SECONDS >= deadline)); do
    sleep 0.05
  done
  compgen -G "$runtime/sway-ipc.*.sock" >/dev/null || { cat "$work/sway.log" >&2; echo "live check: sway did not start" >&2; exit 1; }
  WAYLAND_DISPLAY=$(basename "$(compgen -G "$runtime/wayland-[0-9]" | head -1)")
  SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -1)
  export WAYLAND_DISPLAY SWAYSOCK
  output_scale=$scale
  rm -f "$work/inject-in"
  mkfifo "$work/inject-in"
  : >"$work/inject-out"
  "$build/bin/wayland_injector" $((width / scale)) $((height / scale)) <"$work/inject-in" >"$work/inject-out" 2>&1 &
  injector_pid=$!
  exec 4>"$work/inject-in"
  wait_for 10 grep -q '^ready$' "$work/inject-out" || fail "the injector did not join the compositor: $(cat "$work/inject-out")"
}
sway_stop() {
  exec 4>&-
  wait "$injector_pid" 2>/dev/null || true
  injector_pid=""
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  sway_pid=""
}

# inject COMMAND...: pointer commands, each answered once the compositor has handled it.
inject() {
  local command done
  for command in "$@"; do
    done=$(grep -c . "$work/inject-out" || true)
    echo "$command" >&4
    local deadline=$((SECONDS + 10))
    until (($(grep -c . "$work/inject-out" || true) > done)); do
      ((SECONDS < deadline)) || fail "the injector did not answer '$command'"
      sleep 0.02
    done
  done
}
# The compositor has handled what the injector and wtype gave it before refhost takes its next
# command; refhost takes what waits on its connection before it reads the next command.
settle() { inject wait; }
keys() { wtype "$@"; }

# The compositor's place of a window of refhost's (logical pixels, "x y width height"), by title.
placed() {
  swaymsg -t get_tree | python3 -c '
import json, sys
title = sys.argv[1]
def walk(node):
    if node.get("app_id") == "refhost" and node.get("name") == title:
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"], node.get("shell", ""), node.get("type", ""))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}
# where [TITLE]: where refhost has a window (logical pixels): the main frame, or by title; in
# $wx $wy $ww $wh. (It runs a command, so it is never called in a subshell: the marks would be
# lost.)
where() {
  run "window-rect${1:+ \"$1\"}"
  read -r wx wy ww wh <<<"$(between $((marks - 1)) "$marks" |
    sed -n 's/.* at (\(-*[0-9]*\),\(-*[0-9]*\)), \([0-9]*\) x \([0-9]*\)$/\1 \2 \3 \4/p')"
}
# on_screen X Y [TITLE]: the compositor's point of refhost's screen point X,Y in its window TITLE
# (the main frame by default); in $sx $sy.
on_screen() {
  local cx cy
  where "${3:-}"
  read -r cx cy _ <<<"$(placed "${3:-refhost}")"
  sx=$((cx + $1 - wx))
  sy=$((cy + $2 - wy))
}
# The pointer comes to the point by a move from beside it: a window that appeared under a pointer
# that has not moved since is not told of the pointer, and its click would go nowhere.
click_at() {
  on_screen "$1" "$2" "${3:-}"
  inject "move $((sx + 1)) $sy" "move $sx $sy" "click left"
}
shot() {
  [[ -n ${LIVE_SCREENSHOTS:-} ]] || return 0
  mkdir -p "$LIVE_SCREENSHOTS"
  grim -t png "$LIVE_SCREENSHOTS/$1.png"
}
# same_pixels SECONDS SHOT [TITLE]: refhost's own picture of its window TITLE (the main frame by
# default) and the compositor's
# screen where the compositor has that window agree, pixel for pixel (device pixels), within
# SECONDS (the compositor hides its pointer soon after it last moved).
same_pixels() {
  local seconds=$1 shot=$2 title=${3:-} x y w h
  local deadline=$((SECONDS + seconds))
  while :; do
    settle
    run "screenshot $shot.png${title:+ \"$title\"}"
    read -r x y w h _ <<<"$(placed "${title:-refhost}")"
    grim -t ppm "$work/$shot.ppm"
    local s=$output_scale
    if "$build/bin/picture_compare" "$work/$shot.ppm" "$home/$shot.png" $((x * s)) $((y * s)) $(((x + w) * s)) $(((y + h) * s)) 0 0 \
      >"$work/compare.txt" 2>&1; then
      cat "$work/compare.txt"
      return 0
    fi
    if ((SECONDS >= deadline)); then
      cat "$work/compare.txt" >&2
      return 1
    fi
    sleep 0.2
  done
}
picture_of() {
  run "cell $1 $2"
  picture=$(between $((marks - 1)) "$marks" | sed -n 's/.*: \(no picture\|picture [0-9]*\),.*/\1/p')
}
# race_field: the Sign treaty dialog opened (the one before gone from the compositor first, so
# that the waits below see the new one) and a click in its race field, at $field_x $field_y. The compositor takes input
# for a new window once it shows it: its pixels are waited for before the click.
race_field() {
  wait_for 10 bash -c "! swaymsg -t get_tree | grep -q '\"name\": \"Sign treaty\"'" || fail "the dialog before did not go"
  echo 'command 51467 "Sign treaty"' >&3
  wait_for 10 bash -c "[[ \$(swaymsg -t get_tree | grep -c '\"name\": \"Sign treaty\"') == 1 ]]" || fail "the Sign treaty dialog did not show"
  same_pixels 10 race-dialog "Sign treaty" >/dev/null || fail "the compositor did not show the Sign treaty dialog as refhost draws it"
  where "Sign treaty"
  field_x=$((wx + 124)) field_y=$((wy + 42))
  click_at "$field_x" "$field_y" "Sign treaty"
}
# The frame at the compositor's size: refhost's window and the compositor's agree in size.
frame_follows() {
  local cw ch
  where
  read -r _ _ cw ch _ <<<"$(placed refhost)"
  [[ -n $cw && $ww == "$cw" && $wh == "$ch" ]]
}
menu_open() { run windows; between $((marks - 1)) "$marks" | grep -q "$1"; }
menu_closed() { ! menu_open "$1"; }
await_end() {
  wait_for 10 bash -c "! kill -0 $refhost_pid" || fail "refhost did not end"
  status=0
  wait "$refhost_pid" || status=$?
  refhost_pid=""
  exec 3>&-
}
games="$live_root/examples/games.txt"
# A bare --display, with WAYLAND_DISPLAY set and no DISPLAY: the desktop's display is Wayland.
live_display_options=(--display)

# --- Scale 1, tiled ---
sway_start 1280 800 1
mkdir -p "$work/home" "$work/plugins"
printf 'Growthmark\\\\row=50\n' >"$work/home/refhost.settings"
ln -s "$build"/PLUGINS/*.so "$build"/live-plugins/libCellpad.so "$work/plugins/"
live_refhost "$work/home" --plugins "$work/plugins"
run "load-games $games" "select-planet 17"
wait_for 10 frame_follows || fail "the frame did not take the size the compositor gave it at map ($wx,$wy $ww x $wh against $(placed refhost))"
read -r _ _ _ _ shell type <<<"$(placed refhost)"
[[ $shell == xdg_shell ]] || fail "the compositor lists the frame as '$shell', not an xdg-shell window"
! pgrep -x Xwayland >/dev/null || fail "an X server runs"
where
fw=$ww fh=$wh
echo "live check: refhost runs natively ($shell), the frame at the compositor's $fw x $fh"
same_pixels 10 frame || fail "the compositor's pixels of the frame differ from refhost's picture"
shot tiled-frame

# The projection by keys: Plug-ins > Growthmark.
keys -M alt -k p -m alt
keys g
until_seen 10 '^document "Grothmark #17' documents || fail "Alt+P, G opened no projection: $printed"
run "resize-window Grothmark 900 330"
echo "live check: Alt+P and G opened the projection"

# A click on turn 11's picture switches it; 5 typed into turn 12's COL is computed.
run "cell 2 0" "cell 3 1"
read -r turn_x turn_y <<<"$(point $((marks - 1)) "$marks" 2,0)"
read -r add_x add_y <<<"$(point $((marks - 1)) "$marks" 3,1)"
picture_of 2 0
before=$picture
click_at "$turn_x" "$turn_y"
until_seen 10 "picture" "cell 2 0" && picture_of 2 0
deadline=$((SECONDS + 10))
while [[ $picture == "$before" ]] && ((SECONDS < deadline)); do sleep 0.1; picture_of 2 0; done
[[ $picture != "$before" ]] || fail "a click on turn 11's picture changed nothing ($before)"
click_at "$add_x" "$add_y"
keys 5
keys -k Return
until_seen 10 "^  | 12 | 5.00 |" "table" || fail "the typed 5 did not reach turn 12: $printed"
echo "live check: a click switched turn 11 ($before -> $picture), a typed 5 reached turn 12"

# Alt+V with the compositor's modifier state alone.
keys -M alt -k v -m alt
wait_for 10 menu_open '&Planets' || fail "Alt+V (the modifier state alone) opened no View menu"
shot view-menu
keys -k Escape -k Escape
wait_for 10 menu_closed '&Planets' || fail "Escape did not close the View menu"
echo "live check: Alt+V opened View with the compositor's modifier state alone"

# A menu by a click on its title, an item by a click; another menu closed by a click elsewhere.
# The bar's titles lie below the caption: File at 18, View at 49 from the frame's left.
where
fx=$wx fy=$wy
bar_y=$((fy + 4 + 18 + 9))
click_at $((fx + 49)) "$bar_y"
wait_for 10 menu_open '&Planets' || fail "a click on View's title opened no menu"
click_at $((fx + 67)) $((bar_y + 21))
until_seen 10 '^document "Races"' documents || fail "a click on View > Races opened no race table: $printed"
run "close-window Races"
click_at $((fx + 18)) "$bar_y"
wait_for 10 menu_open 'Open game data' || fail "a click on File's title opened no menu"
click_at $((fx + fw - 100)) $((fy + fh - 100))
wait_for 10 menu_closed 'Open game data' || fail "a click elsewhere in the frame did not close the File menu"
echo "live check: a click opened View, a click chose Races, a click elsewhere closed File"

# The Sign treaty dialog over its owner, modal: a click on turn 11 while it is up switches
# nothing, as its picture after the dialog shows.
picture_of 2 0
before=$picture
run "select-races Vex"
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 bash -c "swaymsg -t get_tree | grep -q '\"name\": \"Sign treaty\"'" || fail "the Sign treaty dialog did not show"
read -r dx dy dw dh _ dtype <<<"$(placed "Sign treaty")"
[[ $dtype == floating_con ]] || fail "the dialog is a '$dtype', not floating over its owner"
((dx >= 0 && dy >= 0 && dx + dw <= 1280 && dy + dh <= 800)) || fail "the dialog is not over the frame ($dx,$dy)"
click_at "$turn_x" "$turn_y"
settle
same_pixels 10 dialog "Sign treaty" || fail "the compositor's pixels of the dialog differ from refhost's picture"
shot dialog
keys -k Escape
wait_for 10 grep -q "host: dialog 'Sign treaty': ended with IDCANCEL" "$work/out" || fail "Escape did not cancel the dialog"
picture_of 2 0
[[ $picture == "$before" ]] || fail "the owner took a click while the dialog was up ($before -> $picture)"
echo "live check: the dialog floated over its owner at ($dx,$dy), the owner took no click, Escape cancelled it"

# The settings window.
keys -M alt -k f -m alt
keys s
until_seen 10 'Default pact length' windows || fail "File > Settings showed no page: $printed"
same_pixels 10 settings "Settings" || fail "the compositor's pixels of the settings window differ from refhost's picture"
shot settings
keys -k Escape
wait_for 10 menu_closed 'Default pact length' || fail "Escape did not close the settings window"
echo "live check: the settings window showed pixel for pixel"

# A wheel notch over the projection: the band it uncovered, and little more, written.
run "table-area" "cell 2 1"
read -r left top width height <<<"$(between $((marks - 1)) "$marks" | grep '^table area' |
  sed 's/table area at (\([0-9]*\),\([0-9]*\)), \([0-9]*\) x \([0-9]*\).*/\1 \2 \3 \4/')"
first=$(between $((marks - 1)) "$marks" | grep '^table area' | sed 's/.*rows \([0-9]*\) to.*/\1/')
row_height=$(between $((marks - 1)) "$marks" | grep "^cell 2,1 at" | sed 's/.*), [0-9]* x \([0-9]*\):.*/\1/')
read -r focus_x focus_y <<<"$(point $((marks - 1)) "$marks" 2,1)"
click_at "$focus_x" "$focus_y"
until_seen 10 "focus" "cell 2 1" || fail "a click on cell 2,1 did not give it the focus: $printed"
on_screen $((left + 5)) $((top + 3 * row_height))
inject "move $sx $sy"
settle
run "display-stats reset"
inject "wheel 1"
until_seen 10 "rows $((first + 3)) to" "table-area" || fail "the notch did not scroll three rows: $printed"
run "display-stats"
stats=$(between $((marks - 1)) "$marks" | grep "^display:")
bytes=$(sed 's/display: \([0-9]*\) bytes.*/\1/' <<<"$stats")
band=$((3 * row_height * width * 4))
((10 * bytes <= 11 * band)) || fail "a notch wrote $bytes bytes, more than 1.1 times the band's $band ($stats)"
echo "live check: a wheel notch wrote $bytes bytes of new pixels; the band it uncovered is $band bytes ($stats)"

# Idle with the windows shown: no frame, no byte, no wakeup.
switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "/proc/$refhost_pid/status"; }
# What the notch began ends first (the compositor's answer to the last frame).
quiet() {
  local from
  from=$(switches)
  sleep 0.3
  [[ $(switches) == "$from" ]]
}
wait_for 10 quiet || fail "refhost did not come to rest after the notch"
run "display-stats reset"
idle_from=$(switches)
# An idle program is watched for a while: it is the absence of events that is measured.
sleep 2
idle_to=$(switches)
run "display-stats"
stats=$(between $((marks - 1)) "$marks" | grep "^display:")
# The prompt's own round trip wakes refhost: the switches are counted before it.
((idle_to == idle_from)) || fail "idle, refhost woke $((idle_to - idle_from)) times"
[[ $stats == "display: 0 bytes in 0 frame(s);"* ]] || fail "idle, refhost drew: $stats"
echo "live check: idle for 2 s: $stats, no wakeup"

# The clipboard with other programs: wl-copy's text pasted into a cell, and refhost's copies read
# by wl-paste, in UTF-8 from the code page, 1 MB too; a reader that never reads holds nothing up.
utf8() { iconv -f CP1251 -t UTF-8; }
run "cell 4 1"
read -r col13_x col13_y <<<"$(point $((marks - 1)) "$marks" 4,1)"
wl-copy 42
click_at "$col13_x" "$col13_y"
until_seen 10 "^  | 13 | 42.00 |" "edit paste" "table" || fail "Paste did not put 42 from wl-copy into turn 13: $printed"
{
  echo 17
  for i in $(seq 100000); do echo "строка $i	x"; done
  echo "the end"
} >"$work/big.txt"
wl-copy <"$work/big.txt"
until_seen 20 'x\\nthe end\\n"$' "clipboard" || fail "the 1 MB text from wl-copy did not arrive whole"
run "clipboard"
between $((marks - 1)) "$marks" | LC_ALL=C grep -q "$(printf '\xf1\xf2\xf0\xee\xea\xe0') 99999" ||
  fail "the Cyrillic of wl-copy's text did not come into the code page"
echo "live check: $(wc -c <"$work/big.txt") bytes of Cyrillic text from wl-copy arrived whole, in the code page"
perl -e 'print "clipboard \""; print "\xc6\xf3\xea $_\\t\\n" for 1 .. 80000; print "\"\n"' >"$work/big-command.txt"
# The compositor gives the clipboard to a program for an input of the person's newer than what
# holds it (wl-copy's): a click first, as a person would act before refhost's copy.
click_at "$col13_x" "$col13_y"
settle
run "$(cat "$work/big-command.txt")"
# A reader that never reads: its pipe fills, and refhost goes on answering.
(timeout 20 wl-paste | sleep 20) &
stuck=$!
run "echo refhost still answers"
wl-paste --no-newline >"$work/big-out.txt"
perl -e 'print "\xc6\xf3\xea $_\t\n" for 1 .. 80000' | utf8 >"$work/big-expected.txt"
cmp -s "$work/big-out.txt" "$work/big-expected.txt" || fail "wl-paste did not read refhost's 1 MB clipboard text in UTF-8"
kill "$stuck" 2>/dev/null || true
wait "$stuck" 2>/dev/null || true
echo "live check: $(wc -c <"$work/big-out.txt") bytes of refhost's clipboard read by wl-paste in UTF-8, beside a reader that never read"

# The Sign treaty race field: a race pasted from wl-copy, copied back with Ctrl+C and read by
# wl-paste, stored in the pact file in the code page.
run "select-races Vex"
wl-copy 'Жуки'
race_field
keys -k End -M shift -k Home -m shift -M ctrl -k v -m ctrl
until_seen 10 "Жуки" "windows" || fail "Ctrl+V did not paste the race into the field: $printed"
wl-copy other
keys -k End -M shift -k Home -m shift -M ctrl -k c -m ctrl
wait_for 10 bash -c '[[ $(wl-paste --no-newline) == Жуки ]]' || fail "Ctrl+C in the race field gave wl-paste \"$(wl-paste --no-newline)\""
keys -k Return
pacts=$work/home/PLUGINS/Allyledger.ini
wait_for 10 grep -q "$(printf '\xc6\xf3\xea\xe8,10,20')" "$pacts" ||
  fail "the race pasted is not in the pact file in the code page: $(utf8 <"$pacts")"
echo "live check: the race pasted from wl-copy, copied back to wl-paste with Ctrl+C, is stored in the code page"

# Typing through an input method: the check's own composes a race once refhost's text input
# activates it, and the Sign treaty dialog's empty field shows it at its caret, underlined;
# committed, the field takes it as typed, drawn where the composing text was: the compositor's
# pixels of the two differ in the underline alone. (A race without a pact:
# the one the paste signed with has one now.)
run "select-races Krell"
race_field
keys -k End -M shift -k Home -m shift -k Delete
same_pixels 10 ime-before "Sign treaty" >/dev/null || fail "the compositor's pixels of the emptied field differ from refhost's picture"
read -r dx dy dw dh _ <<<"$(placed "Sign treaty")"
dialog_rect=("$dx" "$dy" $((dx + dw)) $((dy + dh)))
rm -f "$work/im-in"
mkfifo "$work/im-in"
"$build/bin/input_method_peer" 'Оми' <"$work/im-in" >"$work/im-out" 2>&1 &
im_pid=$!
exec 5>"$work/im-in"
wait_for 10 grep -q '^ready$' "$work/im-out" || fail "the input method did not join the compositor: $(cat "$work/im-out")"
wait_for 10 grep -q '^composing$' "$work/im-out" || fail "refhost's text input never activated the input method"
composing_shown() {
  same_pixels 1 ime-composing "Sign treaty" &&
    ! "$build/bin/picture_compare" "$work/ime-composing.ppm" "$home/ime-before.png" "${dialog_rect[@]}" 0 0
}
wait_for 10 composing_shown || fail "the field did not show the text being composed"
until_seen 10 "Оми" "windows" || fail "the field does not show the text being composed: $printed"
shot composing
echo commit >&5
wait_for 10 grep -q '^committed$' "$work/im-out" || fail "the input method did not commit"
until_seen 10 "Оми" "windows" || fail "the input method's text did not reach the dialog's field: $printed"
same_pixels 10 ime-committed "Sign treaty" >/dev/null || fail "the compositor's pixels of the committed field differ from refhost's picture"
underline=$("$build/bin/picture_compare" "$work/ime-composing.ppm" "$home/ime-committed.png" "${dialog_rect[@]}" 0 0 2>&1 || true)
underline_pixels=$(sed -n 's/.*, \([0-9]*\) differ$/\1/p' <<<"$underline")
((underline_pixels > 0 && underline_pixels < 60)) ||
  fail "the composing field and the committed one differ otherwise than by an underline: $underline"
keys -k Escape
wait_for 10 bash -c "(( \$(grep -c \"host: dialog 'Sign treaty': ended with IDCANCEL\" '$work/out') >= 2 ))" ||
  fail "Escape did not cancel the dialog the input method typed into"
exec 5>&-
kill "$im_pid" 2>/dev/null || true
wait "$im_pid" 2>/dev/null || true
im_pid=""
echo "live check: an input method's race shown underlined in the field while composed ($underline_pixels pixels of underline against the committed field), then committed into it"

# Drag and drop with another program: wayland_dnd_peer, a small window of the check's own on the
# compositor's data device. Cellpad's cells: a block dragged out to the peer, copied and moved
# as the peer asks, and the peer's text dragged into a cell.
run "command Cellpad"
run "cell 2 1" "cell 2 2" "cell 3 1" "cell 4 3"
read -r a2_x a2_y <<<"$(point $((marks - 1)) "$marks" 2,1)"
read -r b2_x b2_y <<<"$(point $((marks - 1)) "$marks" 2,2)"
read -r a3_x a3_y <<<"$(point $((marks - 1)) "$marks" 3,1)"
read -r c4_x c4_y <<<"$(point $((marks - 1)) "$marks" 4,3)"
peer_placed() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "dnd-peer":
        r = node["rect"]
        print(r["x"] + r["width"] // 2, r["y"] + r["height"] // 2)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
# dnd_peer MODE ARGS...: the peer started and shown; its output in $work/peer.txt, the middle of
# its window in $px $py.
dnd_peer() {
  "$build/bin/wayland_dnd_peer" "$@" >"$work/peer.txt" 2>&1 &
  peer_pid=$!
  wait_for 10 grep -q '^ready$' "$work/peer.txt" || fail "the drag and drop peer did not show: $(cat "$work/peer.txt")"
  read -r px py <<<"$(peer_placed)"
}
peer_ended() {
  wait_for 10 bash -c "! kill -0 $peer_pid" || fail "the drag and drop peer did not end: $(cat "$work/peer.txt")"
  wait "$peer_pid" || fail "the drag and drop peer failed: $(cat "$work/peer.txt")"
  peer_pid=""
}
# drag_out ACTION: the block a1:b2 selected (a click on a2, Shift+Up, Shift+Right: the focus on
# b1, so that a press on b2 drags and the press is no double click), dragged by the pointer to the
# peer, which prefers ACTION; refhost allows both.
drag_out() {
  dnd_peer target "$1"
  click_at "$c4_x" "$c4_y"
  click_at "$a2_x" "$a2_y"
  keys -M shift -k Up -k Right -m shift
  on_screen "$b2_x" "$b2_y"
  inject "move $sx $sy" "press left" "move $((sx + 10)) $((sy + 5))" "move $((sx + 20)) $((sy + 10))" \
    "move $(((sx + px) / 2)) $(((sy + py) / 2))" "move $px $py" "release left"
  peer_ended
  [[ "$(cat "$work/peer.txt")" == "$(printf "ready\ndropped %s as text/plain;charset=utf-8, offered copy+move\na1\tb1\na2\tb2" "$1")" ]] ||
    fail "the peer took otherwise: $(cat "$work/peer.txt")"
}
drag_out copy
settle
until_seen 10 "^  | 1 | a1 | b1 | c1$" "table" || fail "a copy dragged out changed the cells: $printed"
drag_out move
until_seen 10 "^  | 2 | c2$" "table" || fail "a move dragged out did not empty the block: $printed"
echo "live check: the block a1:b2 dragged out to the peer, copy and move offered: copied as it asked, then moved, which emptied the cells"

# A drag from the peer, which allows a move only, over cell 3,1: the drop mark while it is there,
# and the text in rows 3 and 4 after the drop; the peer hears the move taken and finished.
dnd_peer source "$(printf 'Жук\t7\nx')" move
# The pointer comes into the new window by a move of its own, so that the window hears of it.
inject "move $((px - 30)) $((py - 30))" "move $px $py"
wait_for 10 grep -q '^pointer in$' "$work/peer.txt" || fail "the pointer did not come into the peer's window: $(cat "$work/peer.txt")"
inject "press left"
wait_for 10 grep -q '^dragging$' "$work/peer.txt" || fail "the peer did not begin its drag: $(cat "$work/peer.txt")"
on_screen "$a3_x" "$a3_y"
inject "move $(((sx + px) / 2)) $(((sy + py) / 2))" "move $sx $sy"
until_seen 10 "drop target" "cell 3 1" || fail "cell 3,1 showed no drop mark under the peer's drag: $printed"
inject "release left"
peer_ended
[[ "$(cat "$work/peer.txt")" == $'ready\npointer in\ndragging\naction move\ndropped\nfinished' ]] ||
  fail "the peer's drag went otherwise: $(cat "$work/peer.txt")"
until_seen 10 "^  | 3 | Жук | 7 | c3$" "table" || fail "the dropped text is not in row 3: $printed"
LC_ALL=C grep -q "^  | 4 | x | b4 | c4$" <<<"$printed" || fail "the dropped text's second line is not in row 4: $printed"
echo "live check: the peer's text dragged into cell 3,1, marked there, dropped as the move it allowed, and finished"

# Within refhost the compositor carries the drag too, and the grid takes it as its own: the
# block b3:b4 (selected from c4 by keys, so that the press on b4 is no double click) moved onto
# c1.
run "cell 4 2" "cell 1 3"
read -r b4_x b4_y <<<"$(point $((marks - 1)) "$marks" 4,2)"
read -r c1_x c1_y <<<"$(point $((marks - 1)) "$marks" 1,3)"
click_at "$c4_x" "$c4_y"
keys -k Left -M shift -k Up -m shift
on_screen "$b4_x" "$b4_y"
inject "move $sx $sy" "press left" "move $((sx + 10)) $((sy + 5))" "move $((sx + 20)) $((sy + 10))"
on_screen "$c1_x" "$c1_y"
inject "move $sx $sy" "release left"
until_seen 10 "^  | 1 | 7$" "table" || fail "the block b3:b4 dragged within the grid did not reach c1: $printed"
LC_ALL=C grep -q "^  | 2 | b4$" <<<"$printed" && LC_ALL=C grep -q "^  | 3 | Жук | c3$" <<<"$printed" ||
  fail "the move within the grid left otherwise: $printed"
echo "live check: the block b3:b4 dragged within the grid onto c1, carried by the compositor, moved there"

# Beside the peer, a GTK3 program's text field (zenity's entry, native too) takes the block a5:b5
# (selected from c4 by keys: b4 was pressed last) dragged onto it, as the peer did; zenity's OK
# prints what it holds.
run "cell 5 2"
read -r b5_x b5_y <<<"$(point $((marks - 1)) "$marks" 5,2)"
# pixel X Y: the compositor's pixel there, as "R G B".
pixel() { grim -t ppm -g "$1,$2 1x1" - | tail -c 3 | od -An -tu1 | xargs; }
# zenity tiles beside the frame, over the right half of the screen, its field at 53 from the top.
entry_pixel=$(pixel 960 53)
zenity --entry --title "GTK entry" --text "Race" >"$work/zenity.txt" 2>/dev/null &
gtk_pid=$!
gtk_entry() { swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == "GTK entry" and node.get("pid"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'; }
wait_for 20 bash -c "swaymsg -t get_tree | grep -q '\"name\": \"GTK entry\"'" || fail "zenity's entry did not show"
read -r gx gy gw gh <<<"$(gtk_entry)"
# Its first frame may come a moment after it maps, and the compositor gives it input once shown.
gtk_drawn() { [[ $(pixel $((gx + gw / 2)) $((gy + 53))) != "$entry_pixel" ]]; }
wait_for 10 gtk_drawn || fail "zenity's entry was not drawn"
click_at "$c4_x" "$c4_y"
keys -k Left -k Down -M shift -k Left -m shift
on_screen "$b5_x" "$b5_y"
# The entry's field lies under its label, across the window.
ex=$((gx + gw / 2)) ey=$((gy + 53))
inject "move $sx $sy" "press left" "move $((sx + 10)) $((sy + 5))" "move $((sx + 20)) $((sy + 10))" \
  "move $(((sx + ex) / 2)) $(((sy + ey) / 2))" "move $ex $ey" "move $((ex + 1)) $ey" "release left"
settle
run "echo"
# OK, at the window's bottom right corner.
inject "move $((gx + gw - 53)) $((gy + gh - 25))" "move $((gx + gw - 54)) $((gy + gh - 25))" "click left"
wait_for 10 bash -c "! kill -0 $gtk_pid" || fail "zenity did not end at its OK"
gtk_pid=""
[[ "$(cat "$work/zenity.txt")" == "$(printf 'a5\tb5')" ]] || fail "zenity's entry took otherwise: \"$(cat "$work/zenity.txt")\""
until_seen 10 "^  | 5 |" "table" || fail "no row 5: $printed"
gtk_action=copy
LC_ALL=C grep -q "^  | 5 | a5 | b5 | c5$" <<<"$printed" || gtk_action=move
echo "live check: GTK3's entry (zenity) took the block a5:b5 dragged onto it, as a $gtk_action"

# The primary selection both ways in the Sign treaty dialog's race field: wl-copy --primary's
# text pasted by a middle click, and the field's text, selected by keys, read by wl-paste
# --primary.
run "select-races Krell"
race_field
# While the dialog is up, a drag of the peer's over Cellpad's cell 3,1 behind it is refused, as a
# click there is: the peer's drag is cancelled and the cell keeps its text.
dnd_peer source "refused" move
inject "move $((px - 30)) $((py - 30))" "move $px $py"
wait_for 10 grep -q '^pointer in$' "$work/peer.txt" || fail "the pointer did not come into the peer's window: $(cat "$work/peer.txt")"
inject "press left"
wait_for 10 grep -q '^dragging$' "$work/peer.txt" || fail "the peer did not begin its drag: $(cat "$work/peer.txt")"
on_screen "$a3_x" "$a3_y"
inject "move $(((sx + px) / 2)) $(((sy + py) / 2))" "move $sx $sy" "release left"
peer_ended
[[ "$(sed -n '/^dragging$/,$p' "$work/peer.txt" | grep -v '^action none$')" == $'dragging\ncancelled' ]] ||
  fail "a drop behind the modal dialog was not refused: $(cat "$work/peer.txt")"
settle
until_seen 10 "^  | 3 | Жук | c3$" "table" || fail "the cell behind the modal dialog changed: $printed"
echo "live check: a drag of the peer's over a cell behind the modal Sign treaty dialog was refused and cancelled"
click_at "$field_x" "$field_y" "Sign treaty"
keys -k End -M shift -k Home -m shift -k Delete
# refhost has taken the keys (and offered the selection they made) before wl-copy takes the
# primary selection.
settle
run "echo"
wl-copy --primary 'Ящер'
settle
inject "click middle"
until_seen 10 "Ящер" "windows" || fail "a middle click did not paste wl-copy's primary selection into the field: $printed"
keys ' 2' -k End -M shift -k Home -m shift
wait_for 10 bash -c '[[ $(wl-paste --primary --no-newline) == "Ящер 2" ]]' ||
  fail "the text selected in the race field gave wl-paste --primary \"$(wl-paste --primary --no-newline)\""
keys -k Escape
wait_for 10 bash -c "! swaymsg -t get_tree | grep -q '\"name\": \"Sign treaty\"'" || fail "Escape did not close the dialog"
echo "live check: wl-copy --primary's Cyrillic pasted by a middle click into the race field; the field's selection read by wl-paste --primary"

# A clipboard owner that offers text and never writes it: a paste waits for it to the deadline
# and gives up, and the prompt's lines that came meanwhile run afterwards, none lost.
"$build/bin/silent_owner" >"$work/owner-out" 2>&1 &
owner_pid=$!
wait_for 10 grep -q '^ready$' "$work/owner-out" || fail "the silent owner did not take the clipboard: $(cat "$work/owner-out")"
waited_from=$SECONDS
marks=$((marks + 1))
echo "clipboard" >&3
wait_for 10 grep -q '^asked$' "$work/owner-out" || fail "refhost did not ask the silent owner for its text"
echo "echo kept" >&3
echo "echo mark $marks" >&3
wait_for 30 grep -q "^\(refhost> \)*mark $marks\$" "$work/out" || fail "refhost did not answer after the paste's wait"
waited=$((SECONDS - waited_from))
between $((marks - 1)) "$marks" | tail -1 | grep -q '^kept$' || fail "the line that came during the wait was lost: $(between $((marks - 1)) "$marks")"
((waited >= 9)) || fail "the paste gave up after $waited s, before the owner's deadline"
kill "$owner_pid" 2>/dev/null || true
wait "$owner_pid" 2>/dev/null || true
owner_pid=""
echo "live check: a clipboard owner that never wrote was given up after $waited s; the line that came meanwhile ran afterwards"

# The compositor's close request on the frame ends the session as quit does.
swaymsg '[app_id="refhost" title="^refhost$"] kill' >/dev/null
await_end
[[ $status == 0 ]] || fail "the compositor's close request ended refhost with status $status"
grep -q 'Allyledger\\\\pos\\\\left' "$work/home/refhost.settings" || fail "the settings were not saved"
echo "live check: the compositor's close request ended refhost with 0, the settings saved"
sway_stop

# --- Floating at the frame's own size; a click on the desktop dismisses a menu ---
sway_start 1280 800 1 floating
live_refhost "$work/home-floating"
run "load-games $games"
wait_for 10 frame_follows || fail "floating: the frame's size is not the compositor's ($wx,$wy $ww x $wh against $(placed refhost))"
read -r cx cy cw ch _ ctype <<<"$(placed refhost)"
[[ $ctype == floating_con ]] || fail "floating: the frame is a '$ctype'"
same_pixels 10 floating-frame || fail "floating: the compositor's pixels of the frame differ from refhost's picture"
# A drag on the frame's own caption: the compositor moves the window by the drag.
inject "move $((cx + 300)) $((cy + 8))" "press left"
# refhost hands the drag over once it has taken the press: two answers of the prompt, the second
# after a turn of its loop that took what had arrived from the compositor.
run "echo"
run "echo the press is taken"
inject "move $((cx + 330)) $((cy + 23))" "move $((cx + 360)) $((cy + 38))" "release left"
moved_by_drag() { [[ $(placed refhost | cut -d' ' -f1,2) == "$((cx + 60)) $((cy + 30))" ]]; }
wait_for 10 moved_by_drag || fail "floating: a drag on the caption by (60,30) moved the frame from ($cx,$cy) to ($(placed refhost | cut -d' ' -f1,2))"
echo "live check: floating: a drag on the frame's caption moved it by (60,30) through the compositor"
read -r cx cy _ <<<"$(placed refhost)"
where
fx=$wx fy=$wy
click_at $((fx + 18)) $((fy + 4 + 18 + 9))
wait_for 10 menu_open 'Open game data' || fail "floating: a click on File's title opened no menu"
shot floating-menu
# The desktop's corner is nobody's window.
inject "move 2 2" "click left"
wait_for 10 menu_closed 'Open game data' || fail "floating: a click outside refhost did not close the menu"
echo "live check: floating at ($cx,$cy), $cw x $ch; a click outside refhost dismissed the menu"
# quit while a paste waits for an owner that never writes ends the session at once.
"$build/bin/silent_owner" >"$work/owner-out" 2>&1 &
owner_pid=$!
wait_for 10 grep -q '^ready$' "$work/owner-out" || fail "the silent owner did not take the clipboard: $(cat "$work/owner-out")"
echo "clipboard" >&3
wait_for 10 grep -q '^asked$' "$work/owner-out" || fail "refhost did not ask the silent owner for its text"
quit_from=$SECONDS
echo "quit" >&3
await_end
[[ $status == 0 ]] || fail "quit during a paste's wait ended refhost with status $status"
(((SECONDS - quit_from) <= 5)) || fail "quit during a paste's wait took $((SECONDS - quit_from)) s"
kill "$owner_pid" 2>/dev/null || true
wait "$owner_pid" 2>/dev/null || true
owner_pid=""
echo "live check: quit while a paste waited for an owner that never wrote ended refhost at once with 0"
sway_stop

# --- Scale 2: the same layout drawn anew at twice the density ---
sway_start 2560 1600 2
live_refhost "$work/home-scale2"
run "load-games $games" "select-planet 17"
wait_for 10 frame_follows || fail "scale 2: the frame's size is not the compositor's"
where
fw2=$ww fh2=$wh
[[ "$fw2 x $fh2" == "$fw x $fh" ]] || fail "scale 2: the frame is $fw2 x $fh2 logical pixels, not $fw x $fh as at scale 1"
same_pixels 10 frame-2x || fail "scale 2: the compositor's pixels of the frame differ from refhost's picture"
blocks=$("$build/bin/picture_compare" --blocks "$home/frame-2x.png")
mixed=$(sed 's/picture_compare: \([0-9]*\) of.*/\1/' <<<"$blocks")
((mixed > 100)) || fail "scale 2: the picture looks pixel-doubled ($blocks)"
keys -M alt -k p -m alt
keys g
until_seen 10 '^document "Grothmark #17' documents || fail "scale 2: Alt+P, G opened no projection"
run "resize-window Grothmark 900 330" "cell 3 1"
read -r add2_x add2_y <<<"$(point $((marks - 1)) "$marks" 3,1)"
[[ "$add2_x $add2_y" == "$add_x $add_y" ]] || fail "scale 2: cell 3,1 is at ($add2_x,$add2_y), not ($add_x,$add_y) as at scale 1"
click_at "$add2_x" "$add2_y"
keys 7
keys -k Return
until_seen 10 "^  | 12 | 7.00 |" "table" || fail "scale 2: a typed 7 did not reach turn 12: $printed"
shot scale-2
echo "live check: scale 2: the frame $fw2 x $fh2 as at scale 1, drawn anew ($blocks), cells where they were; a click and a typed 7 landed"

# Beside it a GTK3 program's dialog on the same output, native too: drawn at 2 as refhost's is.
zenity --info --title "GTK dialog" --text "Sign treaty" >/dev/null 2>&1 &
gtk_pid=$!
gtk_placed() { swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == "GTK dialog" and node.get("pid"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"], node.get("shell", ""))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'; }
wait_for 20 bash -c "swaymsg -t get_tree | grep -q '\"name\": \"GTK dialog\"'" || fail "the GTK3 dialog did not show"
read -r gx gy gw gh gshell <<<"$(gtk_placed)"
# Its first frame may come a moment after it maps.
gtk_drawn_sharp() {
  grim -t ppm "$work/gtk.ppm"
  local counted
  counted=$("$build/bin/picture_compare" --blocks "$work/gtk.ppm" $((gx * 2)) $((gy * 2)) $(((gx + gw) * 2)) $(((gy + gh) * 2)))
  gtk_blocks=$counted
  (($(sed 's/picture_compare: \([0-9]*\) of.*/\1/' <<<"$counted") > 100))
}
wait_for 10 gtk_drawn_sharp || fail "the GTK3 dialog looks pixel-doubled too ($gtk_blocks)"
[[ $gshell == xdg_shell ]] || fail "the GTK3 dialog is a '$gshell' window"
shot scale-2-with-gtk
kill "$gtk_pid" 2>/dev/null || true
wait "$gtk_pid" 2>/dev/null || true
gtk_pid=""
echo "live check: scale 2: GTK3's zenity beside it, natively ($gshell) at 2 too: $gtk_blocks; refhost's frame: $blocks"

# The compositor gone mid-session: refhost's own word, status 3, the settings kept.
kill "$sway_pid"
wait "$sway_pid" 2>/dev/null || true
sway_pid=""
await_end
[[ $status == 3 ]] || fail "the compositor gone ended refhost with status $status"
grep -q "refhost: the Wayland display $WAYLAND_DISPLAY went away; the session ends" "$work/err" ||
  fail "no word of the compositor gone: $(cat "$work/err")"
grep -q 'Allyledger\\\\pos\\\\left' "$work/home-scale2/refhost.settings" || fail "the settings were not saved"
echo "live check: the compositor gone ended refhost with status 3, the settings saved"
if [[ ${LIVE_BENCH:-0} == 1 ]]; then
  bash "$live_root/scripts/deps.sh" xwayland >/dev/null
  "$build/bin/bench_live" --mode wayland
else
  echo "live check: the benchmark's Wayland mode runs with LIVE_BENCH=1 (or by hand: $build/bin/bench_live --mode wayland)"
fi
echo "live check: refhost on Wayland passed"
