#!/usr/bin/env bash
# The windows on a real X display: each check in tests/live/*-check.sh starts a virtual X server
# (Xvfb, installed by the project's package script, with openbox where a check needs a window
# manager), runs refhost with its windows live there, drives it with synthetic X input and
# checks what it does and shows. Expects a built tree (BUILD_DIR, default build; relative to the
# project or absolute). LIVE_CHECKS picks some of the checks by name ("projection wm").
set -euo pipefail
cd "$(dirname "$0")/.."
for check in tests/live/*-check.sh; do
  name=$(basename "$check" -check.sh)
  if [[ -n ${LIVE_CHECKS:-} && " $LIVE_CHECKS " != *" $name "* ]]; then
    continue
  fi
  echo "== live: $name"
  bash "$check"
done
echo "live check: passed"
