# Installs the Debian packages named as arguments when any of them is missing.
# Sourced by scripts/build, scripts/test and scripts/run.

kirvo_missing_packages() {
    local pkg missing=()
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    echo "${missing[@]}"
}

kirvo_need() {
    local missing
    missing=$(kirvo_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then sudo="sudo"; else
            echo "Missing packages ($missing) and no root rights to install them" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq || return 1
    # shellcheck disable=SC2086
    $sudo apt-get install -y -qq --no-install-recommends $missing || return 1
}

# What building needs.
KIRVO_BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev libgmock-dev
                      googletest libbenchmark-dev fonts-wine fonts-liberation)
# What the tests need on top: a real X server, a real printer, the tools that read their results.
KIRVO_TEST_PACKAGES=(xvfb xdotool x11-utils x11-apps imagemagick cups cups-client cups-bsd
                     printer-driver-cups-pdf poppler-utils locales xclip)
