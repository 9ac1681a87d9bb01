#!/usr/bin/env bash
# Save Picture As on a real X display, driven with xdotool: typing /proc/ into
# the file name lists /proc, where /proc/kmsg blocks every read until the
# kernel logs more; the dialog must stay responsive and close on Escape.
# Only root may read /proc/kmsg, so only root sees the fault.
#
# Usage: save_dialog_proc_test.sh <Project2>
# Exit status: 0 passed, 77 skipped (no display given, a tool missing, not root), else failed.
set -u -o pipefail

program=${1:?usage: save_dialog_proc_test.sh <Project2>}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

[ -n "${KIRVO_TEST_DISPLAY:-}" ] || skip "KIRVO_TEST_DISPLAY is not set"
for tool in xdotool xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
done
[ "$(id -u)" -eq 0 ] || skip "only root can read /proc/kmsg"
[ -x "$program" ] || fail "no program at $program"

export DISPLAY=$KIRVO_TEST_DISPLAY
export QT_QPA_PLATFORM=xcb
xdpyinfo >/dev/null 2>&1 || fail "cannot open display $DISPLAY"

work=$(mktemp -d)
pid=""
finish() {
    local status=$?
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        # A program stuck in a read of /proc/kmsg ends only with SIGKILL.
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -s "$work/program.log" ] && cat "$work/program.log" >&2
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

# The first visible window of the program named $1 (a regular expression),
# waiting up to $2 seconds; empty if none. xdotool's own --sync fails when a
# window it looks at closes meanwhile (the menu), so this asks again.
find_window() {
    local found=""
    for _ in $(seq 0 $(($2 * 10))); do
        found=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1)
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}
# Qt's file dialog starts in the folder last visited: keep the user's settings out of it.
export XDG_CONFIG_HOME=$work/config
"$program" >"$work/program.log" 2>&1 &
pid=$!
main=$(find_window '^Kirvo Simulation $' 60)
[ -n "$main" ] || fail "the main window did not show"
eval "$(xdotool getwindowgeometry --shell "$main")"

# Right click on the "Result Summary" heading; the menu's second entry saves.
xdotool mousemove --sync $((X + 40)) $((Y + 478))
xdotool click 3
sleep 1.5
xdotool key Down Down Return
dialog=$(find_window '^Save Picture As$' 30)
[ -n "$dialog" ] || fail "Save Picture As did not open"
ok "Save Picture As opens"

# The completer lists /proc as the name is typed.
xdotool type --delay 40 "/proc/"
sleep 3
# The first Escape closes the completer's list, the next the dialog; on a
# busy machine a key may come before the dialog takes it, so Escape is
# pressed again, once a second, for up to 20 seconds: a dialog stuck in a
# read never closes.
for _ in $(seq 20); do
    xdotool key Escape
    sleep 1
    [ -z "$(find_window '^Save Picture As$' 0)" ] && break
done
[ -n "$(find_window '^Save Picture As$' 0)" ] &&
    fail "the dialog hangs after /proc/ was typed: Escape does not close it (program in $(cat "/proc/$pid/wchan" 2>/dev/null))"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
ok "after /proc/ is typed the dialog still answers: Escape closes it"
