#!/usr/bin/env bash
# Runs clang-tidy, with the checks of the committed .clang-tidy, over every source of the game, the
# platform layers, the tools and the tests, through the compile database of a build folder.
# Usage: Tools/tidy.sh [BUILD_FOLDER]   (default: build, configured with the default preset when
# it has no compile database yet). Its whole output goes to tidy.log in the build folder; it
# prints each finding and exits non-zero when there is any.
# QORVANE_TIDY_JOBS sets how many files are checked at once (default: every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
jobs=${QORVANE_TIDY_JOBS:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset default -S "$root" -B "$build" >/dev/null
fi
log="$build/tidy.log"
start=$(date +%s)
if run-clang-tidy -quiet -p "$build" -j "$jobs" "^$root/(Classes|Platform|Tools|Tests)/" >"$log" 2>&1; then
    echo "clang-tidy: no finding, in $(($(date +%s) - start)) s (its output: $log)"
    exit 0
fi
# The findings, without colours, each file's command line and clang-tidy's counts of what it left out.
sed 's/\x1b\[[0-9;]*m//g' "$log" |
    grep -vE '^clang-tidy[-0-9]* |^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' >&2 || true
echo "clang-tidy: the findings above, in $(($(date +%s) - start)) s (its whole output: $log)" >&2
exit 1
