# shellcheck shell=bash
# What scripts/test will change on this machine, said before it starts.
# Sourced by scripts/test after deps.sh, services.sh and package-owner.sh.

# Prints, one line each, what running the tests will change on this machine;
# $@: the Debian packages the tests need.
kirvo_test_plan() {
    local missing queue
    echo "scripts/test will change this machine:"
    missing=$(kirvo_missing_packages "$@")
    [ -z "$missing" ] || echo "  - install Debian packages: $missing"
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || echo "  - generate the de_DE.UTF-8 locale"
    lpstat -r 2>/dev/null | grep -q "is running" || echo "  - start the CUPS scheduler (cupsd), which keeps running"
    for queue in "$KIRVO_PRINTER" "$KIRVO_REJECTING_PRINTER"; do
        lpstat -p "$queue" >/dev/null 2>&1 || echo "  - add the printer queue $queue (cups-pdf)"
    done
    echo "  - enable $KIRVO_PRINTER (accepting jobs) and $KIRVO_REJECTING_PRINTER (refusing them); the default printer stays as it is"
    xdpyinfo -display "$KIRVO_XVFB_DISPLAY" >/dev/null 2>&1 ||
        echo "  - start Xvfb on display $KIRVO_XVFB_DISPLAY, which keeps running"
    kirvo_package_plan
    echo "  - build into build/, build-soft/, build-aarch64/, build-wasm/, build-wasm-web/, build-web/ and build-asan/ here,"
    echo "    and install the page's pinned tools into node_modules/"
}

# The package check's line of the plan.
kirvo_package_plan() {
    local reason
    if reason=$(kirvo_package_check_allowed "$KIRVO_PACKAGE_NAME"); then
        id kirvo-check >/dev/null 2>&1 || echo "  - create the system user kirvo-check, to start the installed program as a normal user"
        if [ -n "$(kirvo_installed_version "$KIRVO_PACKAGE_NAME")" ]; then
            echo "  - remove the installed $KIRVO_PACKAGE_NAME, install the one built here, then remove it"
        else
            echo "  - install the $KIRVO_PACKAGE_NAME package built here, then remove it"
        fi
    else
        echo "  - nothing of the installed $KIRVO_PACKAGE_NAME: $reason"
    fi
}
