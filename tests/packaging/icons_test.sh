#!/usr/bin/env bash
# The icon theme's pictures: every PNG has its size, and the SVG drawing shows
# the same picture as the program's icon (drawn by the program's code), so the
# two cannot drift apart.
# Usage: icons_test.sh PNG_FOLDER SVG_FILE
set -euo pipefail
pngs=$1
svg=$2
for tool in rsvg-convert compare identify; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing"; exit 77; }
done
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$pngs/256.png" ] || fail "no 256-pixel picture"
for png in "$pngs"/*.png; do
    side=$(basename "$png" .png)
    size=$(identify -format '%wx%h' "$png")
    [ "$size" = "${side}x$side" ] || fail "$side.png is $size"
done

# The SVG's lines are smooth and the code's are pixel steps, so the two are
# compared as 16 x 16 averages of their 256-pixel pictures: the same picture
# differs by about 0.05 (root mean square, 0 to 1), one line less by 0.09.
rsvg-convert -w 256 -h 256 -b white "$svg" -o "$work/svg.png"
for picture in "$pngs/256.png" "$work/svg.png"; do
    convert "$picture" -background white -flatten -filter box -resize 16x16 "$work/$(basename "$picture" .png)-16.png"
done
difference=$(compare -metric RMSE "$work/256-16.png" "$work/svg-16.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true)
echo "difference of the SVG from the program's icon: $difference"
if ! [[ $difference =~ ^[0-9.]+(e-?[0-9]+)?$ ]] || ! awk -v d="$difference" 'BEGIN { exit !(d < 0.07) }'; then
    fail "the SVG does not show the program's icon ($difference)"
fi
exit "$failed"
