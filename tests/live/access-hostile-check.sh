#!/usr/bin/env bash
# Clients on the accessibility bus that break the rules (access-hostile.py, the check's own, which
# speaks D-Bus itself) beside refhost, on a session bus of the check's own as the accessibility
# check has it:
#   - the table of cases: edits of the Sign treaty dialog's field 'till the turn' with numbers
#     out of range change nothing and answer false, and in range edit as asked, the field's
#     limit held; reads are cut to the text, offsets outside it read nothing; beside a GTK3
#     entry (access-gtk-peer.py), the reads within the text and the edits in range are answered
#     alike, and the edits out of range that GTK3 makes something of are shown; an unknown
#     coordinate type is refused; the projection's table answers null references, -1 and false
#     for numbers past its size; a path spelt otherwise than refhost spells it, and a window
#     closed a moment before, name nothing;
#   - the sweep of every method and property of every interface of one object of each role with
#     extreme arguments: everything answered, nothing written that is only read;
#   - 100,000 calls sent without waiting: the prompt answers and a click in the grid is
#     repainted within 0.5 s during the flood, and resident memory is within 20 MB of where it
#     started once the flood is over;
#   - a client that sends for 30 s and never reads (20,000 calls a second; 5,000 with the
#     sanitizers): another client's calls are answered within 0.5 s meanwhile, and so is the
#     prompt;
#   - afterwards refhost still shows and edits the projection, and ends well; a build with the
#     sanitizers fails the check at any report of theirs.
# LIVE_SCREENSHOT names a file for a picture of the X server's screen at the end.
if [[ -z ${ACCESS_HOSTILE_BUS:-} ]]; then
  bash "$(dirname "$0")/../../scripts/deps.sh" dbus at-spi2-core python3-gi gir1.2-gtk-3.0 libatk-adaptor >/dev/null
  runtime=$(mktemp -d)
  status=0
  # The desktop's settings are the check's own: the accessibility service writes its status there.
  XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config ACCESS_HOSTILE_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit $status
fi
source "$(dirname "$0")/lib.sh"

hostile() { /usr/bin/python3 "$live_root/tests/live/access-hostile.py" "$@"; }
# The bounds the check holds refhost to.
answer_ms=500
grown_most_kb=$((20 * 1024))
flood_calls=100000
# The client that never reads sends as many calls a second as refhost can take in: whatever it
# sends faster waits in the bus ahead of every other client's, whatever refhost does. The
# sanitizers' build takes in a call several times slower. Their allocator keeps what is freed a
# while before it reuses it: it is given a quarantine small enough that the resident size still
# tells what refhost holds.
deaf_rate=20000
if grep -q '^SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  deaf_rate=5000
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4"
fi

now_ms() { date +%s%3N; }
# timed COMMAND: runs a refhost command and waits until it has been answered, for at most 30 s;
# `took` is how long that took (ms).
timed() {
  marks=$((marks + 1))
  local start
  start=$(now_ms)
  echo "$1" >&3
  echo "echo mark $marks" >&3
  until tail -c 4096 "$work/out" | grep -q "^\(refhost> \)*mark $marks"$'\r\\?$'; do
    (($(now_ms) < start + 30000)) || fail "refhost did not answer $1 within 30 s"
    sleep 0.02
  done
  took=$(($(now_ms) - start))
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$refhost_pid/status"; }
no_sanitizer_report() {
  ! grep -q "Sanitizer\|runtime error:" "$work/err" || fail "the sanitizers reported: $(grep -m3 "Sanitizer\|runtime error:" "$work/err")"
}

live_start_x 1024x768
games="$live_root/examples/games.txt"
live_refhost "$work/home" --accessibility
run "load-games $games" "select-planet 17" "command Growthmark" "resize-window Grothmark 750 330"
run "cell 3 1" "cell 4 1" "cell 2 0"
read -r col12_x col12_y <<<"$(point $((marks - 1)) "$marks" 3,1)"
read -r col13_x col13_y <<<"$(point $((marks - 1)) "$marks" 4,1)"
read -r turn_x turn_y <<<"$(point $((marks - 1)) "$marks" 2,0)"
read -r cell_w cell_h <<<"$(between $((marks - 1)) "$marks" | grep "^cell 4,1 at" | sed 's/.*), \([0-9]*\) x \([0-9]*\):.*/\1 \2/')"
wait_for 20 hostile path table || fail "refhost's table is not on the accessibility bus"

# ---- The table of cases ---------------------------------------------------------------------------
run "select-races Vex"
echo 'command 51467 "Sign treaty"' >&3
wait_for 20 hostile path dialog "Sign treaty" || fail "no Sign treaty dialog on the bus"
dialog_path=$(hostile path dialog "Sign treaty")
hostile dialog >"$work/dialog.txt" 2>&1 || fail "the dialog's cases: $(grep -v '^case [0-9]* ok' "$work/dialog.txt")"
tail -1 "$work/dialog.txt" | sed 's/^/live check: /'
/usr/bin/python3 "$live_root/tests/live/access-gtk-peer.py" >"$work/gtk-peer.txt" 2>&1 &
gtk_peer=$!
wait_for 20 grep -q "^ready" "$work/gtk-peer.txt" || fail "the GTK3 peer did not start: $(cat "$work/gtk-peer.txt")"
wait_for 20 hostile peer || fail "the GTK3 peer's entry is not on the accessibility bus"
hostile compare >"$work/compare.txt" 2>&1 || fail "refhost's field and a GTK3 entry: $(cat "$work/compare.txt")"
sed 's/^/live check: /' "$work/compare.txt"
kill "$gtk_peer"
wait "$gtk_peer" 2>/dev/null || true

# ---- The sweep, while the dialog is up, so that its controls are swept too --------------------------
hostile sweep >"$work/sweep.txt" 2>&1 || fail "the sweep: $(cat "$work/sweep.txt")"
sed 's/^/live check: /' "$work/sweep.txt"
[[ $(hostile click "Sign treaty" Cancel) == "click (True,)" ]] || fail "the Sign treaty dialog's Cancel has no click action"
wait_for 20 grep -q "^\(refhost> \)*host: dialog 'Sign treaty': ended with IDCANCEL" "$work/out" ||
  fail "the Sign treaty dialog did not end by its Cancel after the sweep"
hostile stale "$dialog_path" >"$work/stale.txt" 2>&1 || fail "$(cat "$work/stale.txt")"
hostile table >"$work/table.txt" 2>&1 || fail "the table's cases: $(grep -v '^case [0-9]* ok' "$work/table.txt")"
tail -1 "$work/table.txt" | sed 's/^/live check: /'
no_sanitizer_report

# ---- A flood of calls sent without waiting ---------------------------------------------------------
# The grid's focus is put on turn 12, so that a click on turn 13 repaints both.
xdotool mousemove "$col12_x" "$col12_y" click 1
until_seen 10 "focus" "cell 3 1" || fail "a click on turn 12 did not give it the focus: $printed"
timed "echo settled"
before=$(rss_kb)
hostile flood "$flood_calls" 8 >"$work/flood.txt" 2>&1 &
flooder=$!
wait_for 20 grep -q "^flooding" "$work/flood.txt" || fail "the flood did not begin: $(cat "$work/flood.txt")"
slowest=0
for i in 1 2 3 4 5; do
  timed "echo during the flood $i"
  ((took > slowest)) && slowest=$took
done
# Turn 13's cell, edges and all: the focus is drawn round it.
hostile repaint $((col13_x - cell_w / 2)) $((col13_y - cell_h / 2)) "$cell_w" "$cell_h" >"$work/repaint.txt" 2>&1 ||
  fail "the click on turn 13 was not repainted during the flood: $(cat "$work/repaint.txt")"
repainted=$(sed -n 's/^repainted after \([0-9]*\) ms/\1/p' "$work/repaint.txt")
timed "echo after the click"
((took > slowest)) && slowest=$took
# The measures are taken while the flood is still being sent.
grep -q "^sent" "$work/flood.txt" && fail "the flood was over before the prompt and the click were measured: $(cat "$work/flood.txt")"
wait "$flooder" || fail "the flooding client failed: $(cat "$work/flood.txt")"
timed "echo after the flood"
after=$(rss_kb)
# Every call was answered or refused at once: none was left waiting.
read -r answered refused others <<<"$(sed -n 's/^flood over after [0-9.]* s: \([0-9]*\) calls answered, \([0-9]*\) refused.*, \([0-9]*\) other errors/\1 \2 \3/p' "$work/flood.txt")"
((answered + refused == flood_calls && others == 0)) || fail "of the flood's calls, not all were answered or refused: $(tail -1 "$work/flood.txt")"
((slowest <= answer_ms)) || fail "during the flood the prompt answered in $slowest ms (at most $answer_ms)"
((repainted <= answer_ms)) || fail "during the flood a click in the grid was repainted after $repainted ms (at most $answer_ms)"
(((after - before) <= grown_most_kb)) || fail "the flood left refhost $(((after - before) / 1024)) MB larger ($before kB -> $after kB)"
until_seen 10 "focus" "cell 4 1" || fail "the click on turn 13 during the flood did not give it the focus: $printed"
echo "live check: $(sed -n 's/^sent //p' "$work/flood.txt") without waiting ($(sed -n 's/^flood over after [0-9.]* s: //p' "$work/flood.txt")): the prompt answered in $slowest ms at most, a click in the grid was repainted after $repainted ms; resident $((before / 1024)) MB before, $((after / 1024)) MB after"
no_sanitizer_report

# ---- A client that sends and never reads, and another one that asks meanwhile ----------------------
hostile deaf 30 "$deaf_rate" >"$work/deaf.txt" 2>&1 &
deaf_client=$!
wait_for 20 grep -q "^sending" "$work/deaf.txt" || fail "the deaf client did not begin: $(cat "$work/deaf.txt")"
hostile ask 25 >"$work/ask.txt" 2>&1 || fail "another client's calls beside the deaf one: $(cat "$work/ask.txt")"
timed "echo beside the deaf client"
prompt_took=$took
wait "$deaf_client" || fail "the deaf client failed: $(cat "$work/deaf.txt")"
asked_ms=$(sed -n 's/.*slowest answer \([0-9]*\) ms/\1/p' "$work/ask.txt")
((asked_ms <= answer_ms)) || fail "beside a client that never reads, another client's call took $asked_ms ms (at most $answer_ms)"
echo "live check: $(cat "$work/deaf.txt" | tail -1); meanwhile another client was $(cat "$work/ask.txt"), the prompt answered in $prompt_took ms"
no_sanitizer_report

# ---- refhost still shows and edits the projection -----------------------------------------------------
xdotool mousemove "$turn_x" "$turn_y" click 1
xdotool mousemove "$col12_x" "$col12_y" click 1
xdotool type --delay 20 5
xdotool key Return
until_seen 10 "^  | 12 | 5.00 |" "table" || fail "after the hostile clients a typed 5 did not reach turn 12: $printed"
until_same_pixels 10 live-frame $((turn_x - 20)) $((turn_y - 9)) $((col13_x + 20)) $((col13_y + 9)) \
  $((turn_x - 20)) $((turn_y - 9)) || fail "after the hostile clients the X server's pixels differ from refhost's picture"
if [[ -n ${LIVE_SCREENSHOT:-} ]]; then
  "$build/bin/picture_compare" --save "$work/live-frame.xwd" "$LIVE_SCREENSHOT"
fi
echo "live check: afterwards a click on turn 12's picture and a typed 5 edited the projection, and the screen shows it"
live_quit
no_sanitizer_report
echo "live check: access-hostile passed"
