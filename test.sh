#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Needs no display or sound card.
# With a preset name as the first argument ("sanitize"), builds and tests that configuration.
set -euo pipefail
QORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$QORVANE_ROOT/Tools/setup.sh"
preset=${1:-default}
qorvane_install_packages
qorvane_build "$preset"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$QORVANE_ROOT"
ctest --preset "$preset" -j "$(nproc)"
