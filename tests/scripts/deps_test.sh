#!/usr/bin/env bash
# scripts/lib/deps.sh: which packages are missing, and what a user without
# root and without sudo is told: the apt-get line for an administrator, and
# failure, with nothing installed.
# Usage: deps_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/lib/deps.sh
. "$here/../../scripts/lib/deps.sh"
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

# bash and dpkg are installed on every Debian system; the others are not packages.
missing=$(kirvo_missing_packages bash kirvo-no-such-package dpkg kirvo-no-such-other)
[ "$missing" = "kirvo-no-such-package kirvo-no-such-other" ] || fail "missing packages: '$missing'"
[ -z "$(kirvo_missing_packages bash dpkg)" ] || fail "installed packages reported missing"

# A normal user on a machine without sudo: only the tools deps.sh needs are on PATH.
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
for tool in dpkg-query awk; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$tools/id"
printf '#!/bin/sh\necho "apt-get must not run" >&2\nexit 3\n' >"$tools/apt-get"
chmod +x "$tools/id" "$tools/apt-get"
status=0
told=$(PATH=$tools kirvo_need bash kirvo-no-such-package 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "kirvo_need without root and sudo returned $status, not 1"
expected="Missing Debian packages: kirvo-no-such-package
Ask an administrator to install them:
    apt-get update && apt-get install -y --no-install-recommends kirvo-no-such-package"
[ "$told" = "$expected" ] || fail "kirvo_need told:
$told"
PATH=$tools kirvo_need bash dpkg || fail "kirvo_need fails with nothing missing"
exit "$failed"
