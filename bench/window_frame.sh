#!/usr/bin/env bash
# The windowed-frame benchmark in a virtual display: bench/window_frame.sh [BUILD_DIR] (default build-bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
exec xvfb-run -a -s "-screen 0 1920x1920x24" "$build/bin/window_frame_bench" "${@:2}"
