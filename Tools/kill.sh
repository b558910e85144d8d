#!/usr/bin/env bash
# The kill harness's long run: 300 kills of the scripted-play driver in all, over three seeds run
# side by side. Builds the harness first.
# Usage: Tools/kill.sh [BUILD_DIR] [KILLS_IN_ALL]   (defaults: build 300)
# The status is 1 when any restart found a state that was neither before nor after an action, or
# a seed ended abnormally; the working folder, with each seed's commands, logs and data folders,
# is then kept and named. A run without a fault removes it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
kills=${2:-300}
cmake --build "$build" --target qorvane-kill -j3 >/dev/null
work=$(mktemp -d)
trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "The working folder is kept: $work" >&2; fi' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
per=$((kills / 3))
start=$(date +%s)
run_seed() {
    local seed=$1 status=0
    "$build/qorvane-kill" --work "$work/run$seed" --seed "$seed" --kills "$per" \
        --trace "$work/trace$seed.txt" >"$work/result$seed.txt" 2>&1 || status=$?
    # Status 1 comes with the faults' own lines; anything else printed no figures.
    if ((status != 0 && status != 1)); then
        echo "FAULT seed $seed ended with status $status" >>"$work/result$seed.txt"
    fi
}
for seed in 11 12 13; do
    run_seed "$seed" &
done
wait
cat "$work"/result*.txt
echo "$((per * 3)) kills asked for, in $(($(date +%s) - start)) s"
! grep -q '^FAULT' "$work"/result*.txt
