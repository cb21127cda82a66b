#!/usr/bin/env bash
# The windows on a real X display: each check in tests/live/*-check.sh starts a virtual X server
# (Xvfb, installed by the project's package script, with openbox where a check needs a window
# manager), runs refhost with its windows live there, drives it with synthetic X input and
# checks what it does and shows; the Wayland check does the same on a headless Wayland compositor
# (sway, run as an unprivileged user when the checks run as root). Expects a built tree
# (BUILD_DIR, default build; relative to the project's folder, or absolute). LIVE_CHECKS picks
# some of the checks by name ("projection wm").
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$PWD/$build"
for built in bin/refhost bin/picture_compare PLUGINS/libGrowthmark.so; do
  if [[ ! -e $build/$built ]]; then
    echo "live check: $build/$built is missing; build it first with: BUILD_DIR=$build bash scripts/build.sh" >&2
    exit 2
  fi
done
export BUILD_DIR=$build
for check in tests/live/*-check.sh; do
  name=$(basename "$check" -check.sh)
  if [[ -n ${LIVE_CHECKS:-} && " $LIVE_CHECKS " != *" $name "* ]]; then
    continue
  fi
  echo "== live: $name"
  bash "$check"
done
echo "live check: passed"
