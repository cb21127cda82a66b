#!/usr/bin/env bash
# Other programs that break the rules of the clipboard and of drag and drop (hostile_peer, a
# program of the tests) beside refhost on a bare X server, each with the bound
# refhost holds against it: clipboard owners that answer slowly, endlessly, wrongly or not at
# all, or die (the text is given up within the fetch deadline, at once when the owner goes, and
# resident memory stays within a bound); requestors that flood refhost's own clipboard text
# (transfers capped, memory bounded, refhost keeps answering, and a well-behaved reader still
# reads it whole); forged requests naming each of refhost's windows and the root (nothing is
# written on them, and the frame still takes clicks);
# a drop behind a modal dialog (refused); a drag left over a window that then closes (harmless,
# also under AddressSanitizer); floods of XDND positions and junk window-manager messages; quit,
# SIGINT and SIGTERM during a paste wait (answered within a second); and the X server killed
# with a dialog up (exit status 3, also under the leak checker). A build with the sanitizers
# fails the check at any report of theirs.
source "$(dirname "$0")/lib.sh"
peer=$build/bin/hostile_peer
[[ -x $peer ]] || { echo "live check: $peer is missing; build it first" >&2; exit 2; }

# The bounds the check holds refhost to: the fetch deadline (10 s, docs/refhost.md) and an owner
# that says nothing (3 s), each with room for a loaded machine; what a quit or signal may take
# during a wait; how much resident memory a flood may add (more with the sanitizers, whose
# allocator keeps freed memory a while).
fetch_deadline_ms=10000
silent_owner_ms=3000
slack_ms=3000
answer_ms=1000
# The sanitizers' build reads and prints a large text many times slower: its huge owner offers
# 4 MB instead of 40.
if grep -q '^SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  flood_kb=$((640 * 1024))
  huge_mb=4
else
  flood_kb=$((256 * 1024))
  huge_mb=40
fi

now_ms() { date +%s%3N; }
# within SECONDS COMMAND...: like run, with its own deadline; `took` is the time it took (ms).
within() {
  local seconds=$1
  shift
  marks=$((marks + 1))
  local start
  start=$(now_ms)
  for command in "$@"; do echo "$command" >&3; done
  echo "echo mark $marks" >&3
  while (($(now_ms) < start + seconds * 1000)); do
    if tail -c 4096 "$work/out" | grep -q "^\(refhost> \)*mark $marks"$'\r\\?$'; then
      took=$(($(now_ms) - start))
      return 0
    fi
    sleep 0.05
  done
  fail "refhost did not answer $* within $seconds s"
}
# last: what the last run printed; seen PATTERN: a line of it matches (through a file: the text
# may be the 40 MB the huge owner gave).
last() { tr -d '\r' <"$work/out" | sed -n "/mark $((marks - 1))\$/,/mark $marks\$/p" | sed '1d;$d'; }
seen() {
  last >"$work/last.txt"
  grep -q -- "$1" "$work/last.txt"
}
# refhost's output may hold a text of 40 MB: a failure shows its end only.
fail() {
  echo "live check: $*" >&2
  echo "--- the end of refhost's output:" >&2
  tail -c 20000 "$work/out" >&2 || true
  tail -c 20000 "$work/err" >&2 || true
  echo "--- the X server's log:" >&2
  tail -20 "$work/xvfb.log" >&2 || true
  exit 1
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$refhost_pid/status"; }
# Resident size sampled in the background while a flood runs; most_rss: the largest sample.
sampler_pid=""
start_sampling() {
  : >"$work/rss"
  (while kill -0 "$refhost_pid" 2>/dev/null; do rss_kb >>"$work/rss" 2>/dev/null || true; sleep 0.05; done) &
  sampler_pid=$!
}
most_rss() {
  [[ -n $sampler_pid ]] && kill "$sampler_pid" 2>/dev/null && wait "$sampler_pid" 2>/dev/null || true
  sampler_pid=""
  rss_kb >>"$work/rss"
  sort -n "$work/rss" | tail -1
}
# A peer in the background, its output in $work/NAME.txt; peer_pid is its process.
peer_pid=""
start_peer() {
  local name=$1
  shift
  "$peer" "$@" >"$work/$name.txt" 2>&1 &
  peer_pid=$!
}
stop_peer() {
  kill "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" 2>/dev/null || true
  peer_pid=""
}
click() { xdotool mousemove "$1" "$2" click 1; }
no_sanitizer_report() {
  ! grep -q "Sanitizer\|runtime error:" "$work/err" || fail "the sanitizers reported: $(grep -m3 "Sanitizer\|runtime error:" "$work/err")"
}

live_start_x 1024x768
live_refhost "$work/home"
run "load-games ../../../examples/games.txt" "select-planet 17" "command Growthmark" "resize-window Grothmark 750 330"
run "cell 3 1" "cell 4 1"
read -r col12_x col12_y <<<"$(point $((marks - 1)) "$marks" 3,1)"
read -r col13_x col13_y <<<"$(point $((marks - 1)) "$marks" 4,1)"
frame=$(xdotool search --name "^refhost$" | head -1)
[[ -n $frame ]] || fail "refhost's main frame is not on the X server"

# ---- Clipboard owners that break the rules ------------------------------------------------------
# Each owner takes CLIPBOARD; refhost reads it ("clipboard") and must come back in time, with
# what the owner's answer allows, and no more memory than the bound.
owner_case() {
  local kind=$1 most_ms=$2 expected=$3
  start_peer "owner-$kind" owner "$kind" "$huge_mb"
  wait_for 10 grep -q ready "$work/owner-$kind.txt" || fail "hostile_peer did not take the clipboard ($kind)"
  local before
  before=$(rss_kb)
  start_sampling
  within $((most_ms / 1000 + 10)) "clipboard"
  local grown=$(($(most_rss) - before))
  stop_peer
  ((took <= most_ms)) || fail "reading the clipboard of an owner that is $kind took $took ms (at most $most_ms)"
  ((grown <= flood_kb)) || fail "reading the clipboard of an owner that is $kind grew refhost by $grown kB (at most $flood_kb)"
  seen "$expected" || fail "reading the clipboard of an owner that is $kind printed: $(cut -c1-200 "$work/last.txt")"
  echo "live check: an owner that is $kind: the clipboard read in $took ms (bound $most_ms), +$((grown / 1024)) MB resident"
}
owner_case wrongtype "$slack_ms" '^clipboard: \(no text\|""\)$'
owner_case badutf8 "$slack_ms" '^clipboard: "ok ?.* end"$'
owner_case noproperty "$slack_ms" '^clipboard: \(no text\|""\)$'
owner_case silent $((silent_owner_ms + slack_ms)) "^clipboard: no text"
# A large text in one property: its time is mostly the owner's writing it and refhost's printing it.
owner_case huge 60000 '^clipboard: "hhhhhhhh'
# Dying after taking the request ends the wait at once, well before an owner is thought silent.
owner_case dies "$silent_owner_ms" "^clipboard: no text"
owner_case trickle $((fetch_deadline_ms + slack_ms)) "^clipboard: no text"
owner_case flood $((fetch_deadline_ms + slack_ms)) "^clipboard: no text"
seen "refused a text of more than 64 MB" || fail "a flood of pieces past the size cap was not refused with a message"

# ---- Requestors that flood refhost's clipboard text -------------------------------------------
perl -e 'print "clipboard \""; print "row $_\\tx\\n" for 1 .. 80000; print "\"\n"' >"$work/big-command.txt"
run "$(cat "$work/big-command.txt")"
perl -e 'print "row $_\tx\n" for 1 .. 80000' >"$work/big-expected.txt"
reads_whole() {
  timeout 10 xclip -o -selection clipboard >"$work/big-out.txt" 2>/dev/null && cmp -s "$work/big-out.txt" "$work/big-expected.txt"
}
before=$(rss_kb)
start_sampling
start_peer ask-keep ask 400 keep
wait_for 60 grep -q "^answers" "$work/ask-keep.txt" || fail "hostile_peer's 400 requests got no answers: $(cat "$work/ask-keep.txt")"
within 5 "echo alive"
answer_took=$took
grown=$(($(most_rss) - before))
read -r _ answered _ whole _ pieces _ refused <<<"$(tr -d ':,' <"$work/ask-keep.txt")"
[[ $answered == 400 && $whole == 0 ]] && ((pieces <= 16 && pieces + refused == 400)) ||
  fail "400 requests never read were answered otherwise: $(cat "$work/ask-keep.txt")"
((grown <= flood_kb)) || fail "400 requests never read grew refhost by $grown kB (at most $flood_kb)"
# The transfers go with the requestor's windows: a reader that keeps to the rules reads it all.
stop_peer
wait_for 20 reads_whole || fail "xclip could not read refhost's clipboard whole after the flood of requests ended"
echo "live check: 400 requests never read: $pieces transfers in pieces, $refused refused, +$((grown / 1024)) MB resident, the prompt answered in $answer_took ms; xclip then read the text whole"

start_peer ask-destroy ask 400 destroy
wait_for 20 grep -q "^asked" "$work/ask-destroy.txt" || fail "hostile_peer's requests from windows destroyed at once went wrong"
within 10 "echo alive"
wait_for 20 reads_whole || fail "xclip could not read refhost's clipboard whole after requests from windows destroyed at once"
stop_peer
echo "live check: 400 requests from windows destroyed at once left the clipboard readable whole"

before=$(rss_kb)
start_sampling
"$peer" multiple 512 >"$work/multiple.txt" 2>&1 || fail "hostile_peer's MULTIPLE failed: $(cat "$work/multiple.txt")"
"$peer" multiple 8 >>"$work/multiple.txt" 2>&1 || fail "hostile_peer's MULTIPLE failed: $(cat "$work/multiple.txt")"
"$peer" garbage-multiple >>"$work/multiple.txt" 2>&1 || fail "hostile_peer's garbage MULTIPLE failed: $(cat "$work/multiple.txt")"
within 5 "echo alive"
grown=$(($(most_rss) - before))
grep -q "^multiple: refused" "$work/multiple.txt" || fail "a MULTIPLE of 512 pairs was not refused: $(cat "$work/multiple.txt")"
grep -q "^multiple: answered 4 of 8" "$work/multiple.txt" || fail "a MULTIPLE of 8 large texts was not capped at 4: $(cat "$work/multiple.txt")"
((grown <= flood_kb)) || fail "MULTIPLE requests grew refhost by $grown kB (at most $flood_kb)"
wait_for 20 reads_whole || fail "xclip could not read refhost's clipboard whole after MULTIPLE requests"
echo "live check: MULTIPLE of 512 pairs refused, of 8 large texts capped at 4, garbage answered ($(grep -c . "$work/multiple.txt") answers), +$((grown / 1024)) MB resident"

# ---- A forged request naming refhost's own windows ------------------------------------------------
# Every window refhost made (the frame, the window that owns its selections, the input method's,
# which comes with the first key) and the root are named as the requestor; refhost writes on none
# of them.
xdotool mousemove "$col12_x" "$col12_y" key shift
own_windows() {
  "$peer" windows-of "$frame" >"$work/own-windows.txt"
  (($(grep -c . "$work/own-windows.txt") >= 3))
}
wait_for 10 own_windows || fail "refhost has fewer windows than a frame, its selections' and its input method's: $(cat "$work/own-windows.txt")"
"$peer" forge $(cat "$work/own-windows.txt") root >"$work/forge.txt" 2>&1 || fail "hostile_peer could not forge the requests: $(cat "$work/forge.txt")"
! grep -q "^written" "$work/forge.txt" || fail "refhost wrote on windows a forged request named: $(grep "^written" "$work/forge.txt" | paste -sd' ')"
(($(grep -c "^untouched" "$work/forge.txt") == $(grep -c . "$work/own-windows.txt") + 1)) || fail "hostile_peer looked at the wrong windows: $(cat "$work/forge.txt")"
within 5 "echo alive"
xwininfo -id "$frame" -events | grep -q "ButtonPress" || fail "refhost's main frame no longer asks for clicks: $(xwininfo -id "$frame" -events)"
click "$col13_x" "$col13_y"
until_seen 10 "focus" "cell 4 1" || fail "the frame took no click after the forged requests: $(last)"
click "$col12_x" "$col12_y"
until_seen 10 "focus" "cell 3 1" || fail "the frame took no second click after the forged requests: $(last)"
wait_for 20 reads_whole || fail "xclip could not read refhost's clipboard after the forged requests"
echo "live check: requests forged to name refhost's $(grep -c . "$work/own-windows.txt") windows and the root were refused, nothing written on them; the frame still takes clicks"

# ---- Drag and drop: behind a modal dialog, and over a window that closes -------------------------
# The pointer leaves refhost's windows, and the drags wait until the frame is the only window at
# turn 12's cell (a tip the clicks above popped up goes).
xdotool mousemove 1000 750
frame_alone_at() {
  local id
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    ((id == frame)) && continue
    xwininfo -id "$id" | grep -q "Map State: IsViewable" || continue
    eval "$(xdotool getwindowgeometry --shell "$id")"
    ((X <= $1 && $1 < X + WIDTH && Y <= $2 && $2 < Y + HEIGHT)) && return 1
  done
  return 0
}
wait_for 10 frame_alone_at "$col12_x" "$col12_y" || fail "another window stays over turn 12's cell: $(xwininfo -root -children)"
run "table"
seen "^  | 12 | " || fail "turn 12 is not in the projection"
turn12=$(grep "^  | 12 | " "$work/last.txt")
run "select-races Vex"
echo 'command 51467 "Sign treaty"' >&3
# The dialog is shown where it stays, away from turn 12's cell.
dialog_settled() {
  local id
  id=$(xdotool search --onlyvisible --name "^Sign treaty$" | head -1)
  [[ -n $id ]] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  ((col12_x < X || col12_x >= X + WIDTH || col12_y < Y || col12_y >= Y + HEIGHT))
}
wait_for 10 dialog_settled || fail "the Sign treaty dialog did not appear away from turn 12"
printf 'drop\nend\n' | "$peer" drag "$col12_x,$col12_y" >"$work/modal-drop.txt" 2>&1 || fail "hostile_peer's drag failed: $(cat "$work/modal-drop.txt")"
[[ "$(cat "$work/modal-drop.txt")" == "$(printf 'over %s\nstatus refuse\nfinished refuse' "$frame")" ]] ||
  fail "a drag behind the modal dialog went otherwise: $(cat "$work/modal-drop.txt")"
# The dialog's race field takes a click, and Escape cancels the dialog.
dialog=$(xdotool search --onlyvisible --name "^Sign treaty$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click $((X + 124)) $((Y + 42))
xdotool key Escape
wait_for 10 bash -c "! xdotool search --name '^Sign treaty\$'" || fail "the Sign treaty dialog did not close"
run "table"
last >"$work/last.txt"
[[ "$(grep "^  | 12 | " "$work/last.txt")" == "$turn12" ]] || fail "a drop behind the modal dialog changed turn 12: $(grep "^  | 12 | " "$work/last.txt")"
echo "live check: a drop on the projection behind the modal Sign treaty dialog was refused; turn 12 unchanged"

mkfifo "$work/drag-in"
"$peer" drag "$col12_x,$col12_y" <"$work/drag-in" >"$work/drag.txt" 2>&1 &
drag_pid=$!
exec 4>"$work/drag-in"
drag_says() {
  local before
  before=$(grep -c . "$work/drag.txt" || true)
  echo "$1" >&4
  wait_for 10 bash -c "(( \$(grep -c . '$work/drag.txt') > $before ))" || fail "hostile_peer's drag did not go on after $1"
  tail -1 "$work/drag.txt"
}
wait_for 10 grep -q "^status" "$work/drag.txt" || fail "hostile_peer's drag got no answer: $(cat "$work/drag.txt")"
grep -q "^status accept" "$work/drag.txt" || fail "the projection refused hostile_peer's drag: $(cat "$work/drag.txt")"
# close-window posts the close to the window, which goes once refhost has taken it.
run "close-window Grothmark"
until_seen 10 "^no document windows$" "documents" || fail "close-window left the projection open: $(last)"
[[ "$(drag_says "position $col12_x,$col12_y")" == "status refuse" ]] || fail "a move over the closed window was not refused: $(cat "$work/drag.txt")"
drag_says leave >/dev/null
drag_says enter >/dev/null
[[ "$(drag_says "position $col13_x,$col13_y")" == "status refuse" ]] || fail "a new drag over the closed window was not refused"
[[ "$(drag_says drop)" == "finished refuse" ]] || fail "a drop where the window was closed was not refused: $(cat "$work/drag.txt")"
echo end >&4
exec 4>&-
wait "$drag_pid" || true
within 5 "echo alive"
no_sanitizer_report
echo "live check: a drag left over the projection as it closed: every later message refused, nothing read of the closed window"

"$peer" positions 10000 "$col12_x,$col12_y" noenter >"$work/positions.txt" 2>&1 || fail "hostile_peer's positions failed"
"$peer" positions 10000 "$col12_x,$col12_y" >>"$work/positions.txt" 2>&1 || fail "hostile_peer's positions failed"
within 10 "echo alive"
[[ "$(head -1 "$work/positions.txt")" == "answers 0" ]] || fail "positions without XdndEnter were answered: $(cat "$work/positions.txt")"
echo "live check: 10,000 XDND positions without XdndEnter went unanswered, 10,000 after one got $(tail -1 "$work/positions.txt" | cut -d' ' -f2) answers; refhost answered in $took ms"

"$peer" junk "$frame" >"$work/junk.txt" 2>&1 || fail "hostile_peer's junk failed"
within 10 "echo alive"
click "$col13_x" "$col13_y"
echo "live check: junk window-manager messages and properties left refhost answering"
status=0
live_end || status=$?
((status == 0)) || fail "refhost ended with status $status after the hostile peers"
no_sanitizer_report

# ---- Quit, SIGINT and SIGTERM while another program keeps a paste waiting ---------------------------
for ending in quit INT TERM; do
  live_refhost "$work/home-$ending"
  run "echo up"
  start_peer "trickle-$ending" owner trickle
  wait_for 10 grep -q ready "$work/trickle-$ending.txt" || fail "hostile_peer did not take the clipboard"
  echo "clipboard" >&3
  wait_for 10 grep -q "asked UTF8_STRING" "$work/trickle-$ending.txt" || fail "refhost did not ask hostile_peer for its text"
  start=$(now_ms)
  if [[ $ending == quit ]]; then echo "quit" >&3; else kill -"$ending" "$refhost_pid"; fi
  while kill -0 "$refhost_pid" 2>/dev/null && (($(now_ms) < start + answer_ms + slack_ms)); do sleep 0.02; done
  took=$(($(now_ms) - start))
  kill -0 "$refhost_pid" 2>/dev/null && fail "refhost was still waiting for the paste $took ms after $ending"
  status=0
  wait "$refhost_pid" || status=$?
  refhost_pid=""
  exec 3>&-
  stop_peer
  case $ending in quit) expected=0 ;; INT) expected=130 ;; TERM) expected=143 ;; esac
  ((status == expected)) || fail "refhost ended with status $status after $ending during a paste wait (expected $expected)"
  no_sanitizer_report
  ((took <= answer_ms + slack_ms)) || fail "$ending during a paste wait took $took ms"
  echo "live check: $ending during a paste wait ended refhost in $took ms with status $status"
done

# ---- The X server killed with a dialog up ----------------------------------------------------------
live_refhost "$work/home-lost"
run "load-games ../../../examples/games.txt" "select-races Vex"
echo 'command 51467 "Sign treaty"' >&3
wait_for 10 xdotool search --name "^Sign treaty$" || fail "the Sign treaty dialog did not appear"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
status=0
for _ in $(seq 200); do kill -0 "$refhost_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$refhost_pid" 2>/dev/null && fail "refhost did not end after the X server was killed"
wait "$refhost_pid" || status=$?
refhost_pid=""
exec 3>&-
((status == 3)) || fail "refhost ended with status $status, not 3, when the X server was killed with a dialog up"
no_sanitizer_report
echo "live check: the X server killed with a dialog up: refhost ended with status 3 (ASAN_OPTIONS=${ASAN_OPTIONS:-})"
echo "live check: other programs that break the rules passed"
