#!/usr/bin/env bash
# Builds everything and runs the example session: refhost in a fresh host folder under the
# build folder, with both plug-ins loaded from the build.
#   bash scripts/run-example.sh             headless: what the windows show is printed
#   bash scripts/run-example.sh --display   the windows on the X display, live
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build_dir=${BUILD_DIR:-build}
home="$build_dir/example-home"
rm -rf "$home"
mkdir -p "$home"
cp -r examples/home/. "$home"/ 2>/dev/null || true
# Extra arguments go to refhost: --display shows the windows on the X display and keeps the
# session going at the prompt after the script.
exec "$build_dir/bin/refhost" --home "$home" --plugins "$build_dir/PLUGINS" "$@" examples/session.script
