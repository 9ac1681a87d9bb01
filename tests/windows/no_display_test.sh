#!/usr/bin/env bash
# The program without a display it can open: one plain sentence on stderr and
# exit status 1 (Qt alone would abort with status 134); the offscreen platform,
# which needs no display, still starts the window.
#
# Usage: no_display_test.sh <Project2>
# Exit status: 0 passed, else failed.
set -u -o pipefail

program=${1:?usage: no_display_test.sh <Project2>}
expected='Kirvo Simulation needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set or cannot be opened); `kirvo` runs without one.'

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

[ -x "$program" ] || fail "no program at $program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An X display number with no server: no socket for it.
free_display=99
while [ -e "/tmp/.X11-unix/X$free_display" ]; do free_display=$((free_display + 1)); done

# name | environment for the program (env arguments: unset first, then set)
cases=(
    "DISPLAY and WAYLAND_DISPLAY unset|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE"
    "DISPLAY naming a display without a server|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE DISPLAY=:$free_display"
    "Wayland session whose socket is missing|-u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=kirvo-no-such-socket XDG_RUNTIME_DIR=$work XDG_SESSION_TYPE=wayland"
    "xcb asked for by QT_QPA_PLATFORM, no DISPLAY|-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    # shellcheck disable=SC2086  # the environment is a list of env arguments
    timeout 20 env ${entry#*|} "$program" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1; stderr: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "$expected" ] || fail "$name: stderr is \"$(cat "$work/err")\""
    [ -s "$work/out" ] && fail "$name: stdout is \"$(cat "$work/out")\""
    ok "$name: the sentence on stderr, status 1"
done

# The offscreen platform needs no display: the program runs until stopped.
timeout 3 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 124 ] || fail "offscreen: the program ended with status $status; stderr: $(cat "$work/err")"
grep -qF "$expected" "$work/err" && fail "offscreen: the program asked for a display"
ok "the offscreen platform starts without a display"
