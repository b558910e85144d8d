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
    echo "Installing missing packages: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

qorvane_build() {
    local preset=$1
    cmake --preset "$preset" -S "$QORVANE_ROOT" >/dev/null || return 1
    cmake --build --preset "$preset" || return 1
}
