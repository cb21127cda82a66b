#!/usr/bin/env bash
# scripts/live-check.sh given a build folder without the programs it runs, absolute or relative:
# it names the missing file with how to build it, and stops before it installs or starts anything.
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
while IFS='|' read -r given named; do
  BUILD_DIR=$given bash "$project/scripts/live-check.sh" >"$work/out" 2>"$work/err"
  status=$?
  expected="live check: $named/bin/refhost is missing; build it first with: BUILD_DIR=$named bash scripts/build.sh"
  if [[ $status != 2 || $(cat "$work/err") != "$expected" || -s $work/out ]]; then
    echo "FAILED: BUILD_DIR=$given: status $status, errors [$(cat "$work/err")], output [$(cat "$work/out")]" >&2
    echo "        expected [$expected]" >&2
    failures=$((failures + 1))
  fi
done <<CASES
$work/empty-build|$work/empty-build
no-such-build-folder|$project/no-such-build-folder
CASES
exit $((failures > 0))
