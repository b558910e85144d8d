# Shared by play.sh and test.sh: installs the Debian packages that are missing, then builds.
# Sourced, not run; expects QORVANE_ROOT to be set.

qorvane_install_packages() {
    local wanted missing=()
    wanted=$(grep -vE '^\s*(#|$)' "$QORVANE_ROOT/Tools/packages.txt")
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "These packages are missing and sudo is not available: ${missing[*]}" >&2; return 1; }
        sudo="sudo"
    fi
    # The package tools say a great deal: their output is kept in a log, shown only on failure.
    mkdir -p "$QORVANE_ROOT/build"
    local log="$QORVANE_ROOT/build/packages.log"
    echo "Installing ${missing[*]} (the package tools' output: build/packages.log)"
    if ! { $sudo env DEBIAN_FRONTEND=noninteractive apt-get update &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; } \
        >"$log" 2>&1 </dev/null; then
        cat "$log" >&2
        echo "Installing the packages failed; the output above is kept in $log" >&2
        return 1
    fi
}

qorvane_build() {
    local preset=$1
    cmake --preset "$preset" -S "$QORVANE_ROOT" >/dev/null || return 1
    cmake --build --preset "$preset" || return 1
}

# The build folder of a preset, as CMakePresets.json names it.
qorvane_build_dir() {
    if [ "$1" = default ]; then echo "$QORVANE_ROOT/build"; else echo "$QORVANE_ROOT/build-$1"; fi
}

# Prints the whole output of each test that failed in the last run in build folder $1.
qorvane_show_failed_tests() {
    local temporary="$1/Testing/Temporary"
    [ -s "$temporary/LastTestsFailed.log" ] || return 0
    # LastTest.log holds one block per test run, from its "N/M Testing: NAME" line to its
    # "time elapsed" line; a failed test's blocks are the ones that did not pass.
    awk 'NR == FNR { sub(/^[0-9]+:/, ""); failed[$0] = 1; next }
         /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); block = ""; passed = 0 }
         { block = block $0 "\n" }
         /^Test Passed\./ { passed = 1 }
         /" time elapsed: / && (name in failed) && !passed {
             printf "\n======== %s ========\n%s", name, block; name = "" }' \
        "$temporary/LastTestsFailed.log" "$temporary/LastTest.log"
}
