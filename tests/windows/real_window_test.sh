#!/usr/bin/env bash
# The program on a real X display, driven like a user with xdotool and read
# back from screenshots: the main window's place, a run typed and clicked in,
# the plot and the result line on the screen, the error box of a bad text, the
# end of the program when the main window is closed, and the window on a
# screen scaled by 2: its text twice as large, its plot sharp.
#
# The display is an Xvfb without a window manager (KIRVO_TEST_DISPLAY, started
# by scripts/test). Without a window manager windows have no frame, so the
# window's client area lies at the designed outer corner (77, 67).
#
# Usage: real_window_test.sh <Project2> <SendWindowClose or "none">
# Exit status: 0 passed, 77 skipped (no display given, or a tool missing), else failed.
set -u -o pipefail

program=${1:?usage: real_window_test.sh <Project2> <SendWindowClose>}
closer=${2:?usage: real_window_test.sh <Project2> <SendWindowClose>}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

[ -n "${KIRVO_TEST_DISPLAY:-}" ] || skip "KIRVO_TEST_DISPLAY is not set"
for tool in xdotool xprop xdpyinfo import convert od md5sum; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
done
[ -x "$closer" ] || skip "no window closer (SendWindowClose needs the X11 headers)"
[ -x "$program" ] || fail "no program at $program"

export DISPLAY=$KIRVO_TEST_DISPLAY
export QT_QPA_PLATFORM=xcb
xdpyinfo >/dev/null 2>&1 || fail "cannot open display $DISPLAY"
if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    skip "a window manager runs on $DISPLAY; the places checked here are those without one"
fi

work=$(mktemp -d)
pid=""
finish() {
    local status=$?
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -s "$work/program.log" ]; then
        echo "--- program output" >&2
        cat "$work/program.log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

# Runs "$@" every 0.1 s until it succeeds; false after $1 seconds.
poll() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Client-area size and its place on the screen (set once the window is found).
client_w=963
client_h=621
ox=0
oy=0

# Screenshot of the whole screen as $work/<name>.png, and of the client area as raw RGB bytes.
shoot() {
    import -window root "$work/$1.png" || fail "screenshot failed"
    convert "$work/$1.png" -crop "${client_w}x${client_h}+${ox}+${oy}" +repage -depth 8 "rgb:$work/$1.rgb" \
        || fail "cannot crop the screenshot"
}

# Colour of client pixel (x, y) of screenshot <name>, as rrggbb.
pixel() {
    od -An -v -tx1 -j $((($3 * client_w + $2) * 3)) -N3 "$work/$1.rgb" | tr -d ' \n'
}

# Pixels of client area (x, y, w, h) in screenshot <name> whose colour (rrggbb) matches, or with -v does not.
count_colour() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 invert=${7:-}
    convert "$work/$name.png" -crop "${w}x${h}+$((ox + x))+$((oy + y))" +repage -depth 8 rgb:- \
        | od -An -v -tx1 -w3 | tr -d ' ' | grep -c $invert "^$colour\$"
}

# Checksum of client area (x, y, w, h) of screenshot <name>.
area_sum() {
    convert "$work/$1.png" -crop "$4x$5+$((ox + $2))+$((oy + $3))" +repage -depth 8 rgb:- | md5sum
}

# Width and height of the ink in client area (x, y, w, h) of screenshot <name>
# at ratio r (default 1): what is left after trimming the background.
ink_size() {
    local name=$1 x=$2 y=$3 w=$4 h=$5 r=${6:-1}
    convert "$work/$name.png" -crop "$((w * r))x$((h * r))+$((ox + x * r))+$((oy + y * r))" +repage \
        -fuzz 20% -trim -format '%w %h' info:
}

# Whether a is within 15 % of b.
about() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= 0.85 * b && a <= 1.15 * b) }'; }

expect_pixel() {
    local seen
    seen=$(pixel "$1" "$2" "$3")
    [ "$seen" = "$4" ] || fail "client pixel $2,$3 of '$1' is $seen, expected $4 ($5)"
}

click_client() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    # A move to where the pointer already is would wait for a motion that never comes.
    if [ "$X,$Y" != "$((ox + $1)),$((oy + $2))" ]; then
        xdotool mousemove --sync $((ox + $1)) $((oy + $2))
    fi
    xdotool click 1
}

# Replaces the text of the box at client (x, y) by typing.
type_into_box() {
    click_client "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
}

error_box() {
    xdotool search --all --onlyvisible --pid "$pid" --name '^Project2$' 2>/dev/null | head -1
}
error_box_up() { [ -n "$(error_box)" ]; }
no_error_box() { [ -z "$(error_box)" ]; }
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# The button face of Qt's default palette, on a display without a desktop theme.
background=efefef
black=000000
white=ffffff
red=ff0000

# --- start: the main window at its place, bare
"$program" >"$work/program.log" 2>&1 &
pid=$!
main=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Kirvo Simulation $' | head -1)
[ -n "$main" ] || fail "no window 'Kirvo Simulation ' appeared"
[ "$(xdotool getwindowname "$main")" = "Kirvo Simulation " ] || fail "caption is '$(xdotool getwindowname "$main")'"
eval "$(xdotool getwindowgeometry --shell "$main")"
# No frame: the outer 971 x 648 less the assumed 4-pixel frame and 19-pixel caption bar.
[ "$X,$Y" = "77,67" ] || fail "window at $X,$Y, expected 77,67"
[ "${WIDTH}x${HEIGHT}" = "963x621" ] || fail "window is ${WIDTH}x${HEIGHT}, expected 963x621"
ox=$X
oy=$Y
ok "window 'Kirvo Simulation ' at 77,67, 963x621"

poll 10 focus_is "$main" || fail "the main window did not get the keyboard focus"
shoot start
expect_pixel start 300 200 "$background" "no plot box before the first run"
expect_pixel start 0 0 "$background" "no plot box before the first run"
[ "$(count_colour start 88 496 23 13 "$background" -v)" -eq 0 ] || fail "the Generation result is not empty at start"
ok "bare window, empty result line"
# The bitmap font at 96 dpi: the ink of "Result Summary" and of "No of Demes" exactly as designed.
read -r summary_w summary_h <<<"$(ink_size start 24 472 76 13)"
read -r demes_w demes_h <<<"$(ink_size start 704 496 62 13)"
[ "$summary_w,$summary_h" = "75,11" ] || fail "the ink of 'Result Summary' is ${summary_w}x$summary_h, expected 75x11"
[ "$demes_w,$demes_h" = "61,9" ] || fail "the ink of 'No of Demes' is ${demes_w}x$demes_h, expected 61x9"
ok "96-dpi texts in the bitmap font at their designed widths"

# --- a run: 25 demes typed into "No of Demes", then Run
type_into_box 844 506 25
click_client 61 548
label_written() {
    shoot run
    [ "$(count_colour run 88 496 23 13 "$background" -v)" -gt 0 ]
}
poll 30 label_written || fail "the Generation result never showed after Run"
no_error_box || fail "an error box came up for a sound run"
expect_pixel run 0 0 "$black" "plot box top-left corner"
expect_pixel run 684 439 "$black" "plot box bottom-right corner"
expect_pixel run 684 0 "$black" "plot box top-right corner"
expect_pixel run 0 439 "$black" "plot box bottom-left corner"
expect_pixel run 100 400 "$black" "x axis"
expect_pixel run 40 300 "$black" "Q axis"
# Where no deme's line can go: left of the Q axis, right of the last generation, under the x axis.
expect_pixel run 20 100 "$white" "inside the box, left of the Q axis"
expect_pixel run 670 100 "$white" "inside the box, right of the last generation"
expect_pixel run 300 420 "$white" "inside the box, under the x axis"
expect_pixel run 685 200 "$background" "right of the plot box"
expect_pixel run 300 440 "$background" "under the plot box"
[ "$(count_colour run 704 40 257 385 "$red")" -gt 0 ] || fail "the chart shows no red bars"
ok "plot box, result line and chart on the screen"

# --- a bad text: the error box, which blocks the main window until OK
type_into_box 844 506 abc
click_client 61 548
poll 10 error_box_up || fail "no error box 'Project2' appeared for 'abc'"
box=$(error_box)
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the error box is not modal"
shoot error
[ "$(count_colour error 0 0 685 440 "$black")" -gt 0 ] || fail "the plot is gone while the error box is up"
# A click on Run while the box is up does nothing.
click_client 61 548
poll 10 focus_is "$box" || xdotool windowfocus --sync "$box"
xdotool key Return
poll 10 no_error_box || fail "the error box did not close on Return"
sleep 0.5
no_error_box || fail "an error box came up again: Run worked behind the modal box"
poll 10 focus_is "$main" || fail "the main window is not active again after the error box"
ok "error box 'Project2' for 'abc', closed with Return"

# The window shows what it showed before the error, the plot where the box covered it included.
poll 10 eval 'shoot after; [ "$(area_sum after 0 0 685 440)" = "$(area_sum run 0 0 685 440)" ]' \
    || fail "the plot box changed after the failed run"
[ "$(area_sum after 0 470 690 40)" = "$(area_sum run 0 470 690 40)" ] || fail "the result line changed after the failed run"
[ "$(area_sum after 704 40 257 385)" = "$(area_sum run 704 40 257 385)" ] || fail "the chart changed after the failed run"
ok "plot, result line and chart unchanged by the failed run"

# --- closing the main window ends the program
"$closer" "$main" || fail "could not ask the main window to close"
poll 15 program_ended || fail "the program still runs after its main window was closed"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
ok "closing the main window ended the program (status 0)"

# --- a screen scaled by 2: the window is twice as large, and so are its texts
QT_SCALE_FACTOR=2 "$program" >"$work/program.log" 2>&1 &
pid=$!
main=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Kirvo Simulation $' | head -1)
[ -n "$main" ] || fail "no window at scale 2"
# It opens at (154, 134), twice its designed place; moved to the corner, its lower left part is on the screen.
xdotool windowmove --sync "$main" 0 0
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "${WIDTH}x${HEIGHT}" = "1926x1242" ] || fail "window at scale 2 is ${WIDTH}x${HEIGHT}, expected 1926x1242"
ox=$X
oy=$Y
poll 10 focus_is "$main" || xdotool windowfocus --sync "$main"
xdotool key Return
sleep 1
shoot scale2
read -r w h <<<"$(ink_size scale2 24 472 76 13 2)"
about "$w" $((2 * summary_w)) && about "$h" $((2 * summary_h)) \
    || fail "the ink of 'Result Summary' at scale 2 is ${w}x$h, at scale 1 ${summary_w}x$summary_h"
ok "'Result Summary' at scale 2: ink ${w}x$h, at scale 1 ${summary_w}x$summary_h"
# The axes are two whole screen pixels wide, with white beside them where no
# deme's line can be: under the x axis (client row 400) and left of the Q axis (client column 40).
for spot in 1200,800,$black 1200,801,$black 1200,802,$white 1200,803,$white \
            78,600,$white 79,600,$white 80,600,$black 81,600,$black; do
    IFS=, read -r sx sy expected <<<"$spot"
    seen=$(convert "$work/scale2.png" -crop "1x1+$((ox + sx))+$((oy + sy))" +repage -depth 8 rgb:- | od -An -tx1 | tr -d ' \n')
    [ "$seen" = "$expected" ] || fail "screen pixel $sx,$sy of the window at scale 2 is $seen, expected $expected"
done
ok "the plot's axes at scale 2: two sharp screen pixels wide"
"$closer" "$main" || fail "could not ask the main window at scale 2 to close"
poll 15 program_ended || fail "the program at scale 2 still runs after its main window was closed"
wait "$pid"
pid=""
