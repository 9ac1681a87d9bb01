#!/usr/bin/env bash
# scripts/lib/deps.sh: which packages are missing, and what a user without
# root and without sudo is told: the apt-get line for an administrator, and
# failure, with nothing installed. With root or sudo apt waits for another
# apt or dpkg to finish, and an apt failure is reported with apt's own error.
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
for tool in dpkg-query awk stat sleep; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
# shellcheck disable=SC2016  # the stub expands it when it runs
printf '#!/bin/sh\necho "${STUB_UID:-1000}"\n' >"$tools/id"
# apt-get as a busy machine's: without the option to wait it fails at the
# lock; APT_STUB=missing fails the install as apt does for an unknown package.
cat >"$tools/apt-get" <<'STUB'
#!/bin/sh
if [ -z "${APT_LOG:-}" ]; then echo "apt-get must not run" >&2; exit 3; fi
echo "$*$( [ -e "$APT_LOG.released" ] && echo ' (after the lock was released)')" >>"$APT_LOG"
case " $* " in
    *" -o DPkg::Lock::Timeout=600 "*) ;;
    *) echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
       exit 100 ;;
esac
case " $* " in
    *" install "*) if [ "${APT_STUB:-}" = missing ]; then
                       echo "E: Unable to locate package kirvo-no-such-package" >&2; exit 100
                   fi ;;
esac
exit 0
STUB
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

# Root, or a user with sudo, while another apt holds the lock, or with a
# package apt does not know: apt-get runs, told to wait for the lock, and
# what fails is told with apt's own error, never as a lack of rights.
with_sudo=$(mktemp -d)
trap 'rm -rf "$tools" "$with_sudo"' EXIT
# shellcheck disable=SC2016  # the stubs expand their variables when they run
printf '#!/bin/sh\necho sudo >>"$APT_LOG"\nexec "$@"\n' >"$with_sudo/sudo"
chmod +x "$with_sudo/sudo"
wait_option="-o DPkg::Lock::Timeout=600"
apt_calls="$wait_option update -qq
$wait_option install -y -qq --no-install-recommends kirvo-no-such-package"
# check_need UID SUDO(yes|no) APT-MODE(locked|missing) STATUS TOLD
check_need() {
    local log=$tools/apt.log path=$tools status=0 told case="uid $1, sudo $2, apt-get $3"
    rm -f "$log"
    [ "$2" = yes ] && path=$with_sudo:$tools
    told=$(PATH=$path STUB_UID=$1 APT_LOG=$log APT_STUB=$3 kirvo_need bash kirvo-no-such-package 2>&1 >/dev/null) ||
        status=$?
    [ "$status" = "$4" ] || fail "$case: kirvo_need returned $status, not $4; it told:
$told"
    [ "$(grep -v '^sudo$' "$log" 2>/dev/null || true)" = "$apt_calls" ] || fail "$case: apt-get ran as:
$(cat "$log" 2>/dev/null)"
    if [ "$2" = yes ]; then
        [ "$(grep -c '^sudo$' "$log")" -eq 2 ] || fail "$case: apt-get did not run through sudo"
    fi
    [ "$told" = "$5" ] || fail "$case: kirvo_need told:
$told"
}
missing_told="E: Unable to locate package kirvo-no-such-package
Installing kirvo-no-such-package failed; the error is above."
check_need 0 no locked 0 ""
check_need 1000 yes locked 0 ""
check_need 0 no missing 1 "$missing_told"
check_need 1000 yes missing 1 "$missing_told"

# While another process holds a lock of the package manager, kirvo_need says
# it waits and starts apt-get only when the lock is free.
lock=$tools/lock-frontend
: >"$lock"
log=$tools/apt.log
rm -f "$log" "$log.released"
flock "$lock" sh -c "sleep 2; : >'$log.released'" &
holder=$!
# shellcheck disable=SC2034  # read by kirvo_package_manager_busy
KIRVO_APT_LOCKS=("$lock")
for _ in $(seq 50); do kirvo_package_manager_busy && break; sleep 0.1; done
kirvo_package_manager_busy || fail "a held lock is not seen"
status=0
said=$(PATH=$tools STUB_UID=0 APT_LOG=$log kirvo_need bash kirvo-no-such-package 2>&1) || status=$?
wait "$holder"
[ "$status" -eq 0 ] || fail "kirvo_need behind a held lock returned $status"
[[ $said == *"Waiting for the package manager…"* ]] || fail "kirvo_need behind a held lock said:
$said"
[ "$(head -n 1 "$log")" = "$wait_option update -qq (after the lock was released)" ] ||
    fail "apt-get ran while the lock was held: $(cat "$log")"
kirvo_package_manager_busy && fail "a released lock is still seen as held"
exit "$failed"
