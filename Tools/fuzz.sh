#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and searches with each for a while.
# Usage: Tools/fuzz.sh [SECONDS_PER_TARGET]   (default 100: about twelve minutes over the seven targets)
# The seeds in Tests/Fuzz/corpus are copied, never changed. The status is 1 when any target found
# a crash; the working folder, with each target's corpus, log and crashing inputs, is then kept
# and named. A run that found nothing removes it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-100}
targets=$(sed -n 's/^set(QORVANE_FUZZ_TARGETS \(.*\))$/\1/p' "$root/Tests/Fuzz/CMakeLists.txt")
cmake --preset fuzz -S "$root" >/dev/null
# shellcheck disable=SC2046
cmake --build "$root/build-fuzz" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
work=$(mktemp -d)
trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "The working folder is kept: $work" >&2; fi' EXIT
export UBSAN_OPTIONS="suppressions=$root/Tests/Fuzz/ubsan.supp:halt_on_error=1:print_stacktrace=1"
status=0
fast=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && fast=/dev/shm
for t in $targets; do
    mkdir -p "$work/$t"
    cp "$root/Tests/Fuzz/corpus/$t"/* "$work/$t/"
    # The targets keep their settings store under the temporary folder, which syncs every commit:
    # in memory, when the system has such a folder, it keeps up with the search.
    if (cd "$work" && TMPDIR=$fast "$root/build-fuzz/Tests/Fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
            "$work/$t" >"$work/$t.log" 2>&1); then
        result=ok
    else
        result=FAILED
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
    echo "$t: $result, $runs inputs in ${seconds}s"
done
exit $status
