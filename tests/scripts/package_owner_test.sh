#!/usr/bin/env bash
# The package check and an installed kirvo-simulation: it goes on when the
# package is not installed, when the installed version is the one its marker
# names (it installed it itself) or when KIRVO_TEST_REPLACE_PACKAGE=1; else
# it says so and exits 77 before building or removing anything.
# Usage: package_owner_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The check runs from a copy of scripts/ whose package build is a stand-in
# that logs and stops; dpkg-query answers with $STUB_STATUS.
mkdir -p "$work/scripts/lib" "$work/tools"
cp "$here/../../scripts/lib/package-check.sh" "$here/../../scripts/lib/services.sh" \
   "$here/../../scripts/lib/package-owner.sh" "$work/scripts/lib/"
# shellcheck disable=SC2016  # the stubs expand them when they run
printf '#!/bin/sh\necho built >>"$STUB_LOG"\nexit 5\n' >"$work/scripts/package"
cat >"$work/tools/dpkg-query" <<'STUB'
#!/bin/sh
[ -n "$STUB_STATUS" ] || exit 1
echo "$STUB_STATUS"
STUB
# shellcheck disable=SC2016  # the stubs expand them when they run
for tool in apt-get dpkg-deb lintian; do
    printf '#!/bin/sh\necho "%s $*" >>"$STUB_LOG"\nexit 5\n' "$tool" >"$work/tools/$tool"
done
chmod +x "$work/scripts/package" "$work/tools"/*

skipped="is installed and scripts/test did not install it: the package check, which would remove it, is skipped"
# name | dpkg-query's answer | marker's text ("-": none) | KIRVO_TEST_REPLACE_PACKAGE | goes on (1/0)
cases=(
    "not installed||-||1"
    "only its settings left|deinstall ok config-files 1.2.0|-||1"
    "installed by someone else|install ok installed 1.2.0|-||0"
    "installed by the check|install ok installed 1.2.0|kirvo-simulation 1.2.0||1"
    "marker of another version|install ok installed 1.3.0|kirvo-simulation 1.2.0||0"
    "someone else's, told to go on|install ok installed 1.2.0|-|1|1"
    "someone else's, replace not 1|install ok installed 1.2.0|-|yes|0"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name status marker replace goes_on <<<"$entry"
    rm -f "$work/marker" "$work/log"
    [ "$marker" = - ] || echo "$marker" >"$work/marker"
    env PATH="$work/tools:$PATH" STUB_STATUS="$status" STUB_LOG="$work/log" KIRVO_PACKAGE_MARKER="$work/marker" \
        KIRVO_TEST_REPLACE_PACKAGE="$replace" bash "$work/scripts/lib/package-check.sh" >"$work/out" 2>&1
    code=$?
    if [ "$goes_on" = 1 ]; then
        # It goes on to build the package, which the stand-in fails.
        grep -qx built "$work/log" 2>/dev/null || fail "$name: the package was not built (status $code): $(cat "$work/out")"
        grep -qF "$skipped" "$work/out" && fail "$name: said it skipped"
    else
        [ "$code" -eq 77 ] || fail "$name: exit status $code, not 77: $(cat "$work/out")"
        [ ! -e "$work/log" ] || fail "$name: ran $(cat "$work/log")"
        grep -qF "kirvo-simulation ${status##* } $skipped" "$work/out" || fail "$name: no word of the skip: $(cat "$work/out")"
    fi
done

[ "$failed" -eq 0 ] && echo "package check and an installed package: all cases passed"
exit "$failed"
