#!/usr/bin/env bash
# The main window's picture menu on a real X display, driven with xdotool: a
# run, a right click on the result line, "Copy Picture" chosen from the menu;
# the clipboard's PNG must equal the window's client area as the screen shows
# it, pixel for pixel.
#
# Usage: picture_menu_test.sh <Project2>
# Exit status: 0 passed, 77 skipped (no display given, or a tool missing), else failed.
set -u -o pipefail

program=${1:?usage: picture_menu_test.sh <Project2>}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

[ -n "${KIRVO_TEST_DISPLAY:-}" ] || skip "KIRVO_TEST_DISPLAY is not set"
for tool in xdotool xdpyinfo xclip import compare; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
done
[ -x "$program" ] || fail "no program at $program"

export DISPLAY=$KIRVO_TEST_DISPLAY
export QT_QPA_PLATFORM=xcb
xdpyinfo >/dev/null 2>&1 || fail "cannot open display $DISPLAY"

work=$(mktemp -d)
pid=""
finish() {
    local status=$?
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -s "$work/program.log" ] && cat "$work/program.log" >&2
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

"$program" >"$work/program.log" 2>&1 &
pid=$!
main=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Kirvo Simulation $' | head -1)
[ -n "$main" ] || fail "the main window did not show"
eval "$(xdotool getwindowgeometry --shell "$main")"
ox=$X
oy=$Y
client="${WIDTH}x${HEIGHT}+${ox}+${oy}"

at_client() { xdotool mousemove --sync $((ox + $1)) $((oy + $2)); }

# Run with the boxes' texts, then wait for the result line to settle.
at_client 61 548
xdotool click 1
sleep 1.5

# Right click on the "Result Summary" heading: the menu opens; its first entry copies.
at_client 40 478
xdotool click 3
sleep 0.5
menu=$(xdotool search --all --onlyvisible --pid "$pid" --class '' 2>/dev/null | grep -v "^$main\$" | head -1)
[ -n "$menu" ] || fail "no menu after a right click"
ok "a right click opens the menu"
xdotool key Down Return
sleep 1

xclip -selection clipboard -t TARGETS -o | grep -qx 'image/png' || fail "the clipboard holds no image"
xclip -selection clipboard -t image/png -o >"$work/clip.png" || fail "cannot read the clipboard"
# The pointer rests on a label, which shows no hover; the screenshot has no cursor.
import -window root -crop "$client" +repage "$work/screen.png" || fail "screenshot failed"
differing=$(compare -metric AE "$work/clip.png" "$work/screen.png" null: 2>&1) || true
[ "$differing" = "0" ] || fail "clipboard image and screen differ in $differing pixels (client $client)"
ok "Copy Picture puts the window's client area on the clipboard, pixel for pixel"
