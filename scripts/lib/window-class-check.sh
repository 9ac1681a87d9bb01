#!/usr/bin/env bash
# The installed program on a real X display, started by a normal user through
# its launcher: the window's class matches the desktop entry's StartupWMClass
# (so the taskbar does not show "Project2"), the window has its designed
# caption, and an error box still has the caption "Project2". Ends the program.
# Usage: window-class-check.sh DISPLAY USER DESKTOP_ENTRY
set -euo pipefail
export DISPLAY=$1
user=$2
desktop=$3
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
launcher=$(sed -n 's/^Exec=//p' "$desktop")

runuser -u "$user" -- env HOME="/tmp/$user" XDG_RUNTIME_DIR="/tmp/$user" DISPLAY="$DISPLAY" "$launcher" \
    >/dev/null 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kirvo Simulation $' | head -n 1)
# WM_CLASS is (instance, class); the taskbar matches the class, the instance follows the command's name.
class=$(xprop -id "$window" WM_CLASS)
echo "$class"
[[ $class == *", \"$wm_class\"" ]] || { echo "window class is not $wm_class" >&2; exit 1; }

# An unusable "No of Demes" and Run: the error box carries the program file's name.
xdotool mousemove --window "$window" 840 505 click 1 key ctrl+a type 'abc'
xdotool mousemove --window "$window" 60 548 click 1
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Project2$' | head -n 1)
[ -n "$box" ] || { echo "no error box captioned Project2" >&2; exit 1; }
echo "error box: $(xprop -id "$box" WM_NAME)"
