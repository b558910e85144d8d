#!/usr/bin/env bash
# Runs the benchmark several times and prints one Markdown table row of figures for each run, with
# the machine's load average (over one minute) as each run started and ended.
# Usage: Tools/Bench/runs.sh [--double-load] [RUNS] [BUILD_DIR]   (defaults: 5 build)
# --double-load keeps two busy workers on every core (stress --cpu, twice nproc) for the whole
# series, and a minute before it, so that the load average has risen when the first run starts.
# The status is 1 when any figure of any run fails; every run's whole output is then kept in a
# folder that it names. A series where every figure holds removes it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
load=""
if [ "${1:-}" = --double-load ]; then
    load=1
    shift
fi
runs=${1:-5}
build=$(cd "${2:-$root/build}" && pwd)
cmake --build "$build" --target qorvane-bench >/dev/null
work=$(mktemp -d)
stress_pid=""
finish() {
    local status=$?
    if [ -n "$stress_pid" ]; then kill -- "-$stress_pid" 2>/dev/null || true; fi
    if [ $status -eq 0 ]; then rm -rf "$work"; else echo "Each run's output is kept in $work" >&2; fi
}
trap finish EXIT
if [ -n "$load" ]; then
    command -v stress >/dev/null || { echo "stress is not installed (Tools/packages.txt lists it)" >&2; exit 2; }
    # A session of its own, so that the workers go with it when the series ends.
    setsid stress --cpu $((2 * $(nproc))) >/dev/null 2>&1 &
    stress_pid=$!
    sleep 60
fi
load_average() { cut -d' ' -f1 /proc/loadavg; }
# The figures' names, as the benchmark prints them, in the table's order.
figures=("first frame / bare window" "peak memory above the bare window's" "resident growth over the play"
    "frame time / bare GL" "draw calls in the frame" "heap allocations per frame at rest"
    "worst move CPU / 60 Hz display interval" "99th percentile frame CPU / median")
header="| run | load at start, end |"
rule="|---|---|"
for f in "${figures[@]}"; do
    header+=" $f |"
    rule+="---|"
done
echo "$header"
echo "$rule"
status=0
for run in $(seq 1 "$runs"); do
    before=$(load_average)
    "$build/qorvane-bench" >"$work/run$run.txt" 2>"$work/run$run.log" || status=1
    row="| $run | $before, $(load_average) |"
    for f in "${figures[@]}"; do
        # A figure's line: its name padded to 52 columns, its value, its unit, its limit, its verdict.
        value=$(awk -v name="$f" 'substr($0, 1, length(name)) == name && substr($0, length(name) + 1, 1) == " " {
                    split(substr($0, 53), w, " "); print w[1] ($NF == "FAILS" ? " (fails)" : ""); exit }' \
            "$work/run$run.txt")
        row+=" ${value:-none} |"
    done
    echo "$row"
done
exit $status
