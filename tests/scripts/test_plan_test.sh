#!/usr/bin/env bash
# What scripts/test says it will change, on a fresh machine and on one that
# is set up already with a kirvo-simulation someone else installed, with
# stand-ins for the tools that look at the machine.
# Usage: test_plan_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
# STUB_FRESH=1: nothing is there; else everything is, kirvo-simulation 1.2.0 included.
cat >"$tools/stub" <<'STUB'
#!/bin/sh
name=$(basename "$0")
if [ "$STUB_FRESH" = 1 ]; then
    case $name in dpkg-query) echo "xvfb ok not-installed"; exit 1 ;; *) exit 1 ;; esac
fi
case $name in
    dpkg-query) case "$*" in *kirvo-simulation*) echo "install ok installed 1.2.0" ;; *) echo "xvfb install ok installed" ;; esac ;;
    locale) echo de_DE.utf8 ;;
    lpstat) [ "$1" = -r ] && echo "scheduler is running" ;;
esac
exit 0
STUB
chmod +x "$tools/stub"
for tool in dpkg-query locale lpstat xdpyinfo id; do ln -s stub "$tools/$tool"; done

# name | fresh machine | lines the plan holds (;-separated) | lines it must not hold
cases=(
    "fresh machine|1|  - install Debian packages: xvfb;  - generate the de_DE.UTF-8 locale;  - start the CUPS scheduler (cupsd), which keeps running;  - add the printer queue Kirvo_PDF (cups-pdf);  - add the printer queue Kirvo_Reject (cups-pdf);  - start Xvfb on display :97, which keeps running;  - create the system user kirvo-check, to start the installed program as a normal user;  - install the kirvo-simulation package built here, then remove it|"
    "set up, someone else's package|0|  - nothing of the installed kirvo-simulation: kirvo-simulation 1.2.0 is installed and scripts/test did not install it|install Debian packages;start the CUPS;add the printer queue;start Xvfb;create the system user;install the kirvo-simulation"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name fresh want unwanted <<<"$entry"
    PATH="$tools:$PATH" STUB_FRESH=$fresh KIRVO_PACKAGE_MARKER="$tools/no-marker" bash -c '
        lib=$1/../../scripts/lib
        . "$lib/deps.sh"; . "$lib/services.sh"; . "$lib/package-owner.sh"; . "$lib/test-plan.sh"
        kirvo_test_plan xvfb' _ "$here" >"$tools/plan" 2>&1
    IFS=';' read -r -a lines <<<"$want"
    for line in "${lines[@]}" "  - enable Kirvo_PDF (accepting jobs) and Kirvo_Reject (refusing them); the default printer stays as it is"; do
        grep -qF -- "$line" "$tools/plan" || fail "$name: the plan lacks '$line': $(cat "$tools/plan")"
    done
    IFS=';' read -r -a lines <<<"$unwanted"
    for line in "${lines[@]}"; do
        grep -qF -- "$line" "$tools/plan" && fail "$name: the plan says '$line'"
    done
done

[ "$failed" -eq 0 ] && echo "scripts/test's plan: all cases passed"
exit "$failed"
