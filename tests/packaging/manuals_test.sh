#!/usr/bin/env bash
# The manuals against the program: kirvo(1) lists exactly the options of
# kirvo --help with their argument names and names no option kirvo does not
# know; its OUTPUT and EXAMPLES sections and the window's menu and settings
# file are there; every page carries kirvo's version and formats without a
# groff warning.
# Usage: manuals_test.sh KIRVO PAGE_FOLDER
set -euo pipefail
kirvo=$1
pages=$2
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

for page in "$pages"/*.1; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
done

rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$pages/kirvo.1" 2>/dev/null | col -b)
# "--name ARG" of every option, from --help and from the manual's OPTIONS section.
help_tags=$("$kirvo" --help | sed -n -E 's/^  +(--[^ ]+( [A-Z_]+)?)( .*)?$/\1/p' | sort)
page_tags=$(echo "$rendered" | sed -n '/^OPTIONS$/,/^[A-Z]/p' |
            sed -n -E 's/^       (--[^ ]+( [A-Z_]+)?)( .*)?$/\1/p' | sort)
[ -n "$help_tags" ] || fail "kirvo --help lists no options"
if [ "$help_tags" != "$page_tags" ]; then
    fail "kirvo(1) and kirvo --help differ in their options (< --help, > manual):
$(diff <(echo "$help_tags") <(echo "$page_tags") | grep '^[<>]')"
fi

# Every option the manual names anywhere (the examples too) is one kirvo knows.
help_names=$(echo "$help_tags" | cut -d' ' -f1)
for name in $(echo "$rendered" | grep -o -E -- '--[a-z][a-z-]*' | sort -u); do
    grep -qx -- "$name" <<<"$help_names" || fail "kirvo(1) names $name, which kirvo --help does not list"
done

# The sections a reader looks for: kirvo(1) says what the output's columns
# are and shows the figure, theory and replicate commands; the window's page
# tells the right-click menu and the settings file of its save dialog.
# section NAME RENDERED: the lines of the manual's section NAME.
section() { echo "$2" | sed -n "/^$1\$/,/^[A-Z]/p" | sed '1d;$d'; }
output=$(section OUTPUT "$rendered")
for column in generation fixed_demes average_q class_10 expected_class_10 q_1; do
    grep -q -- "$column" <<<"$output" || fail "kirvo(1) has no OUTPUT section naming the column $column"
done
examples=$(section EXAMPLES "$rendered")
for option in --image --image-scale --image-part --theory --replicates; do
    grep -q -E -- "^[[:space:]]*kirvo .*$option " <<<"$examples" || fail "kirvo(1) has no example of $option"
done
# A build without the windows has no window page.
if [ -f "$pages/kirvo-simulation.1" ]; then
    window=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$pages/kirvo-simulation.1" 2>/dev/null | col -b)
    for text in "right click" "Copy Picture" "Save Picture As" "QtProject.conf"; do
        grep -q -- "$text" <<<"$window" || fail "kirvo-simulation(1) does not mention $text"
    done
fi

version=$("$kirvo" --version | cut -d' ' -f2)
for page in "$pages"/*.1; do
    grep -q "^\.TH [A-Z-]* 1 \"[0-9-]*\" \"Kirvo Simulation $version\"" "$page" || fail "$page is not of version $version"
done

exit "$failed"
