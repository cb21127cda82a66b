# Shared by the live checks: a virtual X server (and a window manager when asked), refhost with
# its windows on it and its commands from a pipe, and helpers to talk to it. Source this file,
# then call live_start. Expects a built tree (BUILD_DIR, default build); everything started here
# is stopped at exit, whatever happens.
set -euo pipefail

live_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$live_root/$build"
for built in bin/refhost bin/picture_compare bin/key_presser PLUGINS/libGrowthmark.so; do
  if [[ ! -e $build/$built ]]; then
    echo "live check: $build/$built is missing; build it first with: BUILD_DIR=$build bash scripts/build.sh" >&2
    exit 2
  fi
done

bash "$live_root/scripts/deps.sh" xvfb xdotool x11-apps x11-utils x11-xserver-utils openbox wmctrl xclip >/dev/null

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
refhost_pid=""
live_cleanup() {
  exec 3>&- 2>/dev/null || true
  [[ -n $refhost_pid ]] && kill "$refhost_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap live_cleanup EXIT

# live_start_x GEOMETRY [wm]: a virtual X server on a display number it picks itself (so that
# checks never meet a server left over), and openbox on it with "wm". LIVE_XVFB_OPTIONS adds
# options of the server's ("-extension MIT-SHM" switches shared memory off).
live_start_x() {
  rm -f "$work/display-number"
  # -noreset: a server that resets when its last client leaves refuses connections while it
  # does, and forgets the root's properties (the resources a check sets), so that a window
  # manager or a client that connects at that moment fails.
  Xvfb -displayfd 5 -screen 0 "$1x24" -nolisten tcp -noreset ${LIVE_XVFB_OPTIONS:-} 5>"$work/display-number" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # Deadlines are generous: on a loaded machine a server or window manager may take seconds.
  local deadline=$((SECONDS + 20))
  until [[ -s $work/display-number ]] || ((SECONDS >= deadline)); do sleep 0.05; done
  [[ -s $work/display-number ]] || { cat "$work/xvfb.log" >&2; echo "live check: Xvfb did not start" >&2; exit 1; }
  display=":$(cat "$work/display-number")"
  export DISPLAY=$display
  # The server may tell its number a moment before it takes clients: the check goes on once one
  # is taken, so that nothing after (the window manager, a resource set on the root) is lost.
  deadline=$((SECONDS + 20))
  until xset q >/dev/null 2>&1 || ((SECONDS >= deadline)); do sleep 0.05; done
  xset q >/dev/null 2>&1 || { cat "$work/xvfb.log" >&2; echo "live check: Xvfb at $display takes no clients" >&2; exit 1; }
  # No key repeats by itself: under load, xdotool may hold a key down longer than the delay
  # before the server repeats it.
  xset r off
  if [[ ${2:-} == wm ]]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    deadline=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || ((SECONDS >= deadline)); do
      sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
      { cat "$work/openbox.log" >&2; echo "live check: openbox did not start" >&2; exit 1; }
  fi
}

# How refhost is told which display to show its windows on: the X server live_start_x started,
# unless a check (the Wayland one) sets this otherwise before it calls live_refhost.
live_display_options=()
# live_refhost HOME-FOLDER [ARGS...]: refhost on the display, from the projection scenario's
# folder, reading commands from a pipe that stays open while the check talks to it; the folder is
# $home afterwards. With LIVE_TERMINAL=1 its input is a terminal (through script(1)) instead, where
# an error does not end the session. LIVE_WRAPPER runs refhost through a command of its own that
# then runs it in its place ("unshare --ipc": in an IPC namespace of its own).
live_refhost() {
  home=$1
  shift
  local display_options=(--display "${display:-}")
  ((${#live_display_options[@]})) && display_options=("${live_display_options[@]}")
  mkdir -p "$home"
  rm -f "$work/in"
  mkfifo "$work/in"
  : >"$work/out"
  if [[ ${LIVE_TERMINAL:-0} == 1 ]]; then
    local command
    printf -v command '%q ' "$build/bin/refhost" "${display_options[@]}" --home "$home" --plugins "$build/PLUGINS" "$@"
    (cd "$live_root/tests/e2e/projection_window" &&
      exec script -qfec "stty -echo; exec $command 2>$(printf '%q' "$work/err")" /dev/null <"$work/in" >"$work/out") &
  else
    (cd "$live_root/tests/e2e/projection_window" &&
      exec ${LIVE_WRAPPER:-} "$build/bin/refhost" "${display_options[@]}" --home "$home" --plugins "$build/PLUGINS" "$@" \
        <"$work/in" >"$work/out" 2>"$work/err") &
  fi
  refhost_pid=$!
  exec 3>"$work/in"
  marks=0
}

# run COMMAND...: sends commands and waits until refhost has run them (it echoes a mark after), for
# at most 30 s.
run() {
  marks=$((marks + 1))
  for command in "$@"; do echo "$command" >&3; done
  echo "echo mark $marks" >&3
  local deadline=$((SECONDS + 30))
  until grep -q "^\(refhost> \)*mark $marks"$'\r\\?$' "$work/out"; do
    ((SECONDS < deadline)) || {
      echo "live check: refhost did not answer; its output:" >&2
      cat "$work/out" "$work/err" >&2
      exit 1
    }
    sleep 0.1
  done
  return 0
}
# between M N: what refhost printed between two marks.
between() { tr -d '\r' <"$work/out" | sed -n "/mark $1\$/,/mark $2\$/p" | sed '1d;$d' | sed 's/^\(refhost> \)*//'; }
# point M N R,C: the screen point of a cell, from "cell R C" run between marks M and N.
point() { between "$1" "$2" | grep "^cell $3 at" | sed 's/.* at (\([0-9]*\),\([0-9]*\)).*/\1 \2/'; }
# wait_for SECONDS COMMAND...: runs the command until it succeeds, for at most SECONDS.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# window_named TITLE: the first X window of that title.
window_named() { xdotool search --name "^$1\$" | head -1; }
# active TITLE: the window of that title is the one the window manager made active.
active() { local w; w=$(window_named "$1") && [[ -n $w && $(xdotool getactivewindow) == "$w" ]]; }
# looks COMMAND...: runs prompt commands that only look, and leaves what they printed in $seen.
looks() {
  run "$@"
  seen=$(between $((marks - 1)) "$marks")
}
# until_looks SECONDS PATTERN COMMAND...: looks until what the commands print holds PATTERN, for at
# most SECONDS; FALSE when it never did.
until_looks() {
  local seconds=$1 pattern=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while :; do
    looks "$@"
    grep -q -- "$pattern" <<<"$seen" && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
# printed TEXT: refhost has printed TEXT (what it prints as it happens is flushed by a command).
printed() { run "echo"; grep -qF -- "$1" "$work/out"; }
# Whether refhost shows a menu: a popup of its own typed as a popup menu.
menu_open() {
  local id
  for id in $(xdotool search --all --onlyvisible --classname refhost 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU && return 0
  done
  return 1
}
menu_closed() { ! menu_open; }
# settle: a round trip to the X server, so that the input given to it before (by xdotool or
# xclip, which may leave before the server has taken all of their requests) has been turned into
# events on refhost's connection before the next command reaches refhost. refhost takes what waits
# on its connection before it reads its next command.
settle() { xdotool getmouselocation >/dev/null; }
# until_seen SECONDS PATTERN COMMAND...: runs the commands until what they print matches PATTERN
# (a grep pattern, matched byte for byte: refhost prints some texts in the code page), for at most
# SECONDS; FALSE when it never did. What they printed last is in $printed.
until_seen() {
  local seconds=$1 pattern=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  settle
  while :; do
    run "$@"
    printed=$(between $((marks - 1)) "$marks")
    LC_ALL=C grep -q -- "$pattern" <<<"$printed" && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
# until_same_pixels SECONDS SHOT LEFT TOP RIGHT BOTTOM [PICTURE-LEFT PICTURE-TOP]: takes refhost's
# picture of the main frame (SHOT.png in its home) and a dump of the X server's screen until they
# agree over the rectangle, pixel for pixel, as picture_compare compares them; for at most
# SECONDS. FALSE when they never did, with picture_compare's word on the last look.
until_same_pixels() {
  local seconds=$1 shot=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  settle
  while :; do
    run "screenshot $shot.png"
    xwd -root -silent >"$work/$shot.xwd"
    if "$build/bin/picture_compare" "$work/$shot.xwd" "$home/$shot.png" "$@" >"$work/compare.txt" 2>&1; then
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
# live_end: quits refhost and returns its exit status.
live_end() {
  echo "quit" >&3
  exec 3>&-
  local status=0
  wait "$refhost_pid" || status=$?
  refhost_pid=""
  return $status
}
# live_quit: quits refhost; the check fails unless the session ended with status 0.
live_quit() {
  local status=0
  live_end || status=$?
  ((status == 0)) || fail "quit ended refhost with status $status"
}
fail() {
  echo "live check: $*" >&2
  echo "--- refhost's output:" >&2
  cat "$work/out" "$work/err" >&2 || true
  exit 1
}
