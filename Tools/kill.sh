#!/usr/bin/env bash
# The kill harness's long run: 300 kills of the scripted-play tool in all, over three seeds run
# side by side. Builds the harness and the tool first.
# Usage: Tools/kill.sh [BUILD_DIR] [KILLS_IN_ALL]   (defaults: build 300)
# The status is 1 when any restart found a state that was neither before nor after an action.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
kills=${2:-300}
cmake --build "$build" --target qorvane-kill qorvane-drive -j3 >/dev/null
work=$(mktemp -d)
echo "Working folder: $work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
per=$((kills / 3))
start=$(date +%s)
for seed in 11 12 13; do
    "$build/qorvane-kill" --work "$work/run$seed" --seed "$seed" --kills "$per" \
        --trace "$work/trace$seed.txt" >"$work/result$seed.txt" 2>&1 &
done
wait
cat "$work"/result*.txt
echo "$((per * 3)) kills asked for, in $(($(date +%s) - start)) s"
! grep -q '^FAULT' "$work"/result*.txt
