#!/usr/bin/env bash
# Random input under a window manager: clicks, drags, double clicks, wheel notches, keys and
# typing anywhere on the screen, mixed with commands that open dialogs and message boxes, as a
# person at a terminal gives them (LIVE_RANDOM_EVENTS of them, 250 by default, from a fixed seed,
# LIVE_RANDOM_SEED). Whatever state that leaves, refhost is still alive, its prompt answers,
# and quit ends it with status 0: no dialog is stranded where nobody can reach it. (A click may
# land on the main frame's close box; the session then ends with status 0, which is as good.)
source "$(dirname "$0")/lib.sh"
live_start_x 1280x1024 wm
LIVE_TERMINAL=1 live_refhost "$work/home"
run "load-games ../../../examples/games.txt" "select-planet 17" "command Growthmark" "select-races Vex Krell"

RANDOM=${LIVE_RANDOM_SEED:-7}
keys=(Return Escape Tab space a 5 BackSpace Delete Up Down Left Right Prior Next y n ctrl+c ctrl+v)
commands=('command 51467 "Sign treaty"' 'command 51467 "Break treaty"' "command Growthmark" "windows"
          'command "Pact warnings"' "settings-open" "settings-cancel" "select-planet 23")
for _ in $(seq "${LIVE_RANDOM_EVENTS:-250}"); do
  x=$((RANDOM % 1280))
  y=$((RANDOM % 1024))
  case $((RANDOM % 10)) in
  0 | 1 | 2) xdotool mousemove "$x" "$y" click 1 ;;
  3) xdotool mousemove "$x" "$y" mousedown 1 mousemove $((x + RANDOM % 100)) $((y + RANDOM % 100)) mouseup 1 ;;
  4) xdotool key "${keys[$((RANDOM % ${#keys[@]}))]}" ;;
  5) xdotool mousemove "$x" "$y" click --repeat 2 1 ;;
  6) xdotool mousemove "$x" "$y" click $((4 + RANDOM % 2)) ;;
  7)
    kill -0 "$refhost_pid" 2>/dev/null || break
    echo "${commands[$((RANDOM % ${#commands[@]}))]}" >&3
    ;;
  8) xdotool type 7 ;;
  9) xdotool mousemove "$x" "$y" click 3 ;;
  esac
done
if kill -0 "$refhost_pid" 2>/dev/null; then
  echo "echo still here" >&3
  wait_for 20 grep -q "^\(refhost> \)*still here"$'\r''\?$' "$work/out" || fail "the prompt no longer answers after random input"
  echo quit >&3
fi
wait_for 20 bash -c "! kill -0 $refhost_pid" || fail "quit did not end refhost after random input"
status=0
wait "$refhost_pid" || status=$?
refhost_pid=""
[[ $status == 0 ]] || fail "quit after random input ended refhost with status $status"
echo "live check: after ${LIVE_RANDOM_EVENTS:-250} random events under a window manager, the prompt answered and quit ended refhost with 0"
