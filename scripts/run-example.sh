#!/usr/bin/env bash
# Builds refhost and the plug-ins, and runs the example session: refhost in a fresh host folder
# under the build folder, with both plug-ins loaded from the build. The example brings its pact
# file and settings into that folder itself (examples/home). The tests and benchmarks are built
# by scripts/test.sh.
#   bash scripts/run-example.sh             headless: what the windows show is printed
#   bash scripts/run-example.sh --display   the windows on the X display, live
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
if [[ ! -x $build_dir/bin/refhost ]]; then
  echo "Building refhost and the plug-ins; a first build takes a while (README.md, \"Running it\")." >&2
fi
TARGETS=refhost bash scripts/build.sh
home="$build_dir/example-home"
rm -rf "$home"
mkdir -p "$home"
# Extra arguments go to refhost: --display shows the windows on the X display and keeps the
# session going at the prompt after the script.
exec "$build_dir/bin/refhost" --home "$home" --plugins "$build_dir/PLUGINS" "$@" examples/session.script
