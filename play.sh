#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
QORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$QORVANE_ROOT/Tools/setup.sh"
qorvane_install_packages
qorvane_build default
exec "$QORVANE_ROOT/build/qorvane" "$@"
