# shellcheck shell=bash
# shellcheck disable=SC2034  # the package name is read by the scripts that source this file
# Whether the package check may replace an installed kirvo-simulation: it
# removes the package when it is done, so it goes on only when the package is
# not installed, when the check installed it itself (the marker it writes
# before installing names the installed version), or when told to go on.
# Sourced by scripts/test and scripts/lib/package-check.sh.

KIRVO_PACKAGE_NAME=kirvo-simulation
# Written by the package check before it installs the package ("name version"),
# removed once it has removed it. Outside /usr, /etc and /opt, whose files the
# check compares before and after.
KIRVO_PACKAGE_MARKER=${KIRVO_PACKAGE_MARKER:-/var/lib/kirvo-test/package-installed}

# The installed version of package $1; empty when it is not installed.
kirvo_installed_version() {
    dpkg-query -W -f='${Status} ${Version}\n' "$1" 2>/dev/null |
        awk '$1 == "install" && $3 == "installed" {print $4}'
}

# Succeeds when the package check may install and remove package $1; else
# says on stdout why it is skipped and fails. KIRVO_TEST_REPLACE_PACKAGE=1
# lets it replace a package it did not install.
kirvo_package_check_allowed() {
    local version
    version=$(kirvo_installed_version "$1")
    [ -n "$version" ] || return 0
    [ "${KIRVO_TEST_REPLACE_PACKAGE:-}" = 1 ] && return 0
    [ -f "$KIRVO_PACKAGE_MARKER" ] && [ "$(cat "$KIRVO_PACKAGE_MARKER")" = "$1 $version" ] && return 0
    echo "$1 $version is installed and scripts/test did not install it: the package check, which would remove it, is skipped (scripts/test --replace-package or KIRVO_TEST_REPLACE_PACKAGE=1 lets it replace the package)."
    return 1
}
