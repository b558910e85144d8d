#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Needs no display or sound card.
# With "sanitize", builds and tests under the sanitizers in build-sanitize/ instead.
# The tests' whole output goes to a log in the build folder; the output of each failing test is
# shown at the end.
set -euo pipefail
QORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$QORVANE_ROOT/Tools/setup.sh"
usage="usage: ./test.sh [sanitize]"
case "$*" in
"") preset=default ;;
sanitize) preset=sanitize ;;
-h | --help)
    echo "$usage"
    exit 0
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
qorvane_install_packages
qorvane_build "$preset"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$QORVANE_ROOT"
build=$(qorvane_build_dir "$preset")
log="$build/tests.log"
echo "Running the tests (their output: ${log#"$QORVANE_ROOT"/})"
if ctest --preset "$preset" -j "$(nproc)" >"$log" 2>&1; then
    grep -E '^[0-9]+% tests passed' "$log"
    exit 0
fi
qorvane_show_failed_tests "$build"
sed -n '/^[0-9]*% tests passed/,$p' "$log"
exit 1
