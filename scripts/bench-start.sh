#!/usr/bin/env bash
# The start benchmark beside its peers: installs Qt5's and FLTK 1.3's development packages (for
# the peer programs only; refhost needs neither), builds refhost, its plug-ins, the live
# benchmark and the peers into BUILD_DIR (default: build), and measures the starts. Arguments go
# to bench_live after --start (default: 9 starts each, locally and at a 40 ms round trip, with
# shared memory off and on).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh qtbase5-dev libfltk1.3-dev xvfb
TARGETS="refhost Growthmark Allyledger bench_live peer_qt_table peer_fltk_table" bash scripts/build.sh
build=${BUILD_DIR:-build}
(($#)) || set -- 9
"$build/bin/bench_live" --start "$@"
