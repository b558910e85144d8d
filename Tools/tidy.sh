#!/usr/bin/env bash
# Runs clang-tidy, with the checks of the committed .clang-tidy, over every source of the game, the
# platform layers, the tools and the tests, through the compile database of a build folder.
# Usage: Tools/tidy.sh [BUILD_FOLDER]   (default: build, configured with the default preset when
# it has no compile database yet). Prints each finding and exits non-zero when there is any.
# QORVANE_TIDY_JOBS sets how many files are checked at once (default: every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
jobs=${QORVANE_TIDY_JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset default -S "$root" -B "$build" >/dev/null
fi
run-clang-tidy -quiet -p "$build" -j "$jobs" "^$root/(Classes|Platform|Tools|Tests)/"
