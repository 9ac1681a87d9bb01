# shellcheck shell=bash
# shellcheck disable=SC2034  # the package lists are read by the scripts that source this file
# Installs the Debian packages named as arguments when any of them is missing.
# Sourced by scripts/build, scripts/test, scripts/run and scripts/package.

# The named packages that are not installed, space-separated (one dpkg-query for all).
kirvo_missing_packages() {
    local installed pkg missing=()
    installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
                  awk '/ install ok installed$/ {printf "%s ", $1}') "
    for pkg in "$@"; do
        [[ $installed == *" $pkg "* ]] || missing+=("$pkg")
    done
    echo "${missing[@]}"
}

# The line an administrator runs to install the missing packages, on stderr.
kirvo_ask_administrator() {
    echo "Missing Debian packages: $1" >&2
    echo "Ask an administrator to install them:" >&2
    echo "    apt-get update && apt-get install -y --no-install-recommends $1" >&2
}

# The files apt and dpkg lock while they work.
KIRVO_APT_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# Whether a process holds a lock on one of KIRVO_APT_LOCKS. Read from
# /proc/locks (device:inode of every lock), which needs neither root nor a tool.
kirvo_package_manager_busy() {
    local lock inodes=" "
    for lock in "${KIRVO_APT_LOCKS[@]}"; do
        [ -e "$lock" ] && inodes+="$(stat -L -c %i "$lock") "
    done
    [ "$inodes" != " " ] && [ -r /proc/locks ] || return 1
    awk -v inodes="$inodes" '
        { for (i = 1; i <= NF; i++)
              if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) {
                  split($i, id, ":")
                  if (index(inodes, " " id[3] " ")) busy = 1
              } }
        END { exit !busy }' /proc/locks
}

# Waits, saying so, while another apt or dpkg works, at most $1 seconds:
# apt-get update does not wait for the package lists' lock on every apt version.
kirvo_wait_for_package_manager() {
    local waited=0
    kirvo_package_manager_busy || return 0
    echo "Waiting for the package manager…"
    while [ "$waited" -lt "$1" ] && kirvo_package_manager_busy; do
        sleep 1
        waited=$((waited + 1))
    done
}

# Installs the missing ones among the named packages, as root or through sudo;
# without either it prints the line for an administrator and fails. apt waits
# up to 10 minutes for another apt or dpkg to finish; when it fails all the
# same, its own error stands on stderr and the install is reported failed.
kirvo_need() {
    local missing sudo=""
    missing=$(kirvo_missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            kirvo_ask_administrator "$missing"
            return 1
        fi
        sudo="sudo"
    fi
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    kirvo_wait_for_package_manager 600
    local wait=(-o DPkg::Lock::Timeout=600)
    # shellcheck disable=SC2086
    if ! { $sudo apt-get "${wait[@]}" update -qq &&
           $sudo apt-get "${wait[@]}" install -y -qq --no-install-recommends $missing; }; then
        echo "Installing $missing failed; the error is above." >&2
        return 1
    fi
}

# What building the program and kirvo needs.
KIRVO_BUILD_PACKAGES=(cmake make ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libfontconfig-dev libcups2-dev
                      libqrencode-dev
                      fonts-wine fonts-liberation)
# What building the tests and the benchmarks needs on top.
KIRVO_DEV_PACKAGES=(libgtest-dev libgmock-dev googletest libbenchmark-dev)
# What the tests need on top: a real X server, a real printer, the tools that read their results,
# a FUSE file system that makes no unnamed files (bindfs), a QR code reader (zbar-tools).
KIRVO_TEST_PACKAGES=(xvfb xdotool x11-utils x11-apps imagemagick cups cups-client cups-bsd
                     printer-driver-cups-pdf poppler-utils locales librsvg2-bin xclip
                     python3-pyatspi at-spi2-core dbus-daemon bindfs zbar-tools)
# What building and checking the Debian package needs.
KIRVO_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream man-db groff-base bsdextrautils)
# The aarch64 cross build and its emulator (scripts/lib/aarch64.sh).
KIRVO_AARCH64_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static)
