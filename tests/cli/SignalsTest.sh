#!/usr/bin/env bash
# SIGINT and SIGTERM end a headless session the way quit does, whether refhost waits at its
# prompt or works through a script: the plug-ins are told (Allyledger stores its window's place
# when told), the settings are saved, no temporary file is left, and the status is 128 and the
# signal's number, with a line that says the session ends.
#   SignalsTest.sh REFHOST PLUGIN-FOLDER GAMES-FILE
set -uo pipefail
refhost=$1
plugins=$2
games=$3
work=$(mktemp -d)
trap 'exec 4>&- 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

while read -r signal number said; do
  home="$work/home-$signal"
  rm -f "$work/in"
  mkfifo "$work/in"
  "$refhost" --home "$home" --plugins "$plugins" <"$work/in" >"$work/out" 2>"$work/err" &
  pid=$!
  exec 4>"$work/in"
  echo "load-games $games" >&4
  echo "echo ready" >&4
  for _ in $(seq 100); do
    grep -q "^ready$" "$work/out" && break
    sleep 0.05
  done
  kill "-$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  exec 4>&-
  [[ $status == "$number" ]] || fail "$signal: status $status, expected $number"
  grep -qx "refhost: $said; the session ends" "$work/err" || fail "$signal: said [$(cat "$work/err")]"
  grep -q 'Allyledger\\\\pos\\\\left' "$home/refhost.settings" 2>/dev/null || fail "$signal: the settings were not saved at the end"
  leftovers=$(find "$home" -type f ! -name refhost.settings)
  [[ -z $leftovers ]] || fail "$signal: files left behind: $leftovers"
done <<CASES
TERM 143 terminated (SIGTERM)
INT 130 interrupted (SIGINT)
CASES
exit $((failures > 0))
