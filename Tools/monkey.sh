#!/usr/bin/env bash
# The monkey's long run: 200,000 events of random play in all, spread over seeds (half from a
# first run, half from an advanced save), three at a time. Builds the monkey first.
# Usage: Tools/monkey.sh [BUILD_DIR] [EVENTS_IN_ALL] [SEEDS]   (defaults: build 200000 6)
# Each seed's figures and faults are printed. The status is 1 when any seed found a fault or
# ended abnormally; the working folder, with each seed's commands (to replay a fault), log and
# data folder, is then kept and named. A run without a fault removes it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
events=${2:-200000}
seeds=${3:-6}
cmake --build "$build" --target qorvane-monkey -j3 >/dev/null
work=$(mktemp -d)
trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "The working folder is kept: $work" >&2; fi' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
per=$((events / seeds))
extra=$((events - per * seeds)) # the first seed plays what does not divide evenly
start=$(date +%s)
run_seed() {
    local seed=$1 mode=() count=$per status=0
    if ((seed % 2 == 0)); then mode=(--advanced); fi
    if ((seed == 1)); then count=$((per + extra)); fi
    "$build/qorvane-monkey" --data "$work/data$seed" --seed "$seed" --events "$count" "${mode[@]}" \
        --trace "$work/trace$seed.txt" >"$work/result$seed.txt" 2>"$work/log$seed.txt" || status=$?
    # Status 1 comes with the faults' own lines; anything else (a crash, a sanitizer's report)
    # printed no figures.
    if ((status != 0 && status != 1)); then
        echo "FAULT seed $seed ended with status $status (its log: log$seed.txt)" >>"$work/result$seed.txt"
    fi
}
export -f run_seed
export build work per extra
seq 1 "$seeds" | xargs -P 3 -I{} bash -c 'run_seed {}'
cat "$work"/result*.txt
echo "$events events over $seeds seeds in $(($(date +%s) - start)) s"
! grep -q '^FAULT' "$work"/result*.txt
