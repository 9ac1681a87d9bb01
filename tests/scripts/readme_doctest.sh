#!/usr/bin/env bash
# The README's examples: every code block marked with an HTML comment (which
# Markdown does not show) is run with the built kirvo and must give what the
# README shows, so that a change of the random stream or of a message fails
# here instead of leaving the README wrong.
#
# A marker is the line right before the block (blank lines may come between),
# an indented or a ``` fenced block:
#   <!-- doctest -->            the block's first line is a command, the others
#                               its output: what it writes to stdout, then what
#                               it writes to stderr; it must exit 0
#   <!-- doctest status=N -->   the same, exiting with status N
#   <!-- doctest: runs -->      every line is a command that must exit 0 (its
#                               output is not shown)
#   <!-- doctest: stderr -->    the block is what the last command wrote to stderr
#   <!-- doctest: file NAME --> the block is the content of the file NAME
# A kirvo command in an unmarked indented block fails the test: every example
# is checked. A line that is only "…" in an expected text stands for any number of lines,
# none included. The commands run in order through bash in one scratch
# directory, in the C locale, where build/bin/kirvo and kirvo on the PATH are
# the kirvo under test; files they write land there.
# Usage: readme_doctest.sh KIRVO [README]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kirvo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
readme=${2:-$here/../../README.md}
[ -x "$kirvo" ] || { echo "readme_doctest: no kirvo at '$1'" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/run/build/bin" "$scratch/path"
ln -s "$kirvo" "$scratch/run/build/bin/kirvo"
ln -s "$kirvo" "$scratch/path/kirvo"
export LC_ALL=C PATH="$scratch/path:$PATH"

failed=0
checked=0
last_stderr=$scratch/last-stderr
: >"$last_stderr"

# Whether the lines of file $2 are the expected lines of file $1, where an
# expected line "…" matches any number of lines.
kirvo_doctest_matches() {
    local -a exp act seg
    local line pos=0 i j k n found
    mapfile -t exp <"$1"
    mapfile -t act <"$2"
    # Split the expected lines into the runs between the ellipses; a leading
    # (trailing) ellipsis lets the first (last) run start (end) anywhere.
    local anchored_start=1 anchored_end=1
    [ "${#exp[@]}" -gt 0 ] && [ "${exp[0]}" = "…" ] && anchored_start=0
    [ "${#exp[@]}" -gt 0 ] && [ "${exp[-1]}" = "…" ] && anchored_end=0
    local -a runs=() starts=()
    seg=()
    for line in "${exp[@]}" "…"; do
        if [ "$line" = "…" ]; then
            [ "${#seg[@]}" -gt 0 ] && { starts+=("${#runs[@]}"); runs+=("${seg[@]}"); starts+=("${#runs[@]}"); }
            seg=()
        else
            seg+=("$line")
        fi
    done
    n=$(( ${#starts[@]} / 2 ))
    [ "$n" -eq 0 ] && { [ "$anchored_start" -eq 0 ] || [ "${#act[@]}" -eq 0 ]; return; }
    for ((i = 0; i < n; i++)); do
        local from=${starts[2*i]} to=${starts[2*i+1]}
        local len=$((to - from))
        local first=$pos last=$(( ${#act[@]} - len ))
        if [ "$i" -eq 0 ] && [ "$anchored_start" -eq 1 ]; then last=$((pos < last ? pos : last)); fi
        if [ "$i" -eq $((n - 1)) ] && [ "$anchored_end" -eq 1 ]; then first=$(( ${#act[@]} - len )); fi
        [ "$first" -lt "$pos" ] && return 1
        found=-1
        for ((j = first; j <= last && found < 0; j++)); do
            found=$j
            for ((k = 0; k < len; k++)); do
                [ "${act[j+k]}" = "${runs[from+k]}" ] || { found=-1; break; }
            done
        done
        [ "$found" -ge 0 ] || return 1
        pos=$((found + len))
    done
}

# Runs one command line in the scratch directory; its stdout and stderr land
# in $scratch/stdout and $last_stderr, its exit status is printed.
kirvo_doctest_run() {
    local status=0
    (cd "$scratch/run" && bash -c "$1") >"$scratch/stdout" 2>"$last_stderr" || status=$?
    echo "$status"
}

# Compares the expected lines (file $2) with what came (file $3) for the block
# at README line $1, and says what differs.
kirvo_doctest_compare() {
    if ! kirvo_doctest_matches "$2" "$3"; then
        echo "FAILED: README.md:$1: $4 differs (- README, + now):" >&2
        diff -u "$2" "$3" | tail -n +3 >&2 || true
        failed=1
    fi
}

# The arguments, one a line; nothing for none.
kirvo_doctest_lines() {
    [ "$#" -eq 0 ] || printf '%s\n' "$@"
}

# Checks one marked block: $1 its marker's arguments, $2 the README line of its
# first line; the block's lines are in the array block.
kirvo_doctest_block() {
    local marker=$1 at=$2 status expected_status=0 cmd
    checked=$((checked + 1))
    case "$marker" in
        ""|status=*)
            [ -n "$marker" ] && expected_status=${marker#status=}
            cmd=${block[0]}
            kirvo_doctest_lines "${block[@]:1}" >"$scratch/expected"
            status=$(kirvo_doctest_run "$cmd")
            cat "$scratch/stdout" "$last_stderr" >"$scratch/actual"
            [ "$status" = "$expected_status" ] ||
                { echo "FAILED: README.md:$at: '$cmd' exited $status, not $expected_status" >&2; failed=1; }
            kirvo_doctest_compare "$at" "$scratch/expected" "$scratch/actual" "the output of '$cmd'"
            ;;
        ": runs")
            for cmd in "${block[@]}"; do
                status=$(kirvo_doctest_run "$cmd")
                [ "$status" = 0 ] || { echo "FAILED: README.md:$at: '$cmd' exited $status:" >&2
                                       cat "$last_stderr" >&2; failed=1; }
            done
            ;;
        ": stderr")
            kirvo_doctest_lines "${block[@]}" >"$scratch/expected"
            kirvo_doctest_compare "$at" "$scratch/expected" "$last_stderr" "stderr"
            ;;
        ": file "*)
            local name=${marker#: file }
            kirvo_doctest_lines "${block[@]}" >"$scratch/expected"
            if [ -f "$scratch/run/$name" ]; then
                kirvo_doctest_compare "$at" "$scratch/expected" "$scratch/run/$name" "the file $name"
            else
                echo "FAILED: README.md:$at: no file $name was written" >&2; failed=1
            fi
            ;;
        *) echo "FAILED: README.md:$at: unknown marker '<!-- doctest$marker -->'" >&2; failed=1 ;;
    esac
}

mapfile -t lines <"$readme"
total=${#lines[@]}
for ((i = 0; i < total; i++)); do
    if [[ ${lines[i]} =~ ^'    '(build/bin/)?'kirvo ' ]]; then
        echo "FAILED: README.md:$((i + 1)): a kirvo command outside a marked block: mark it" >&2
        failed=1
    fi
    [[ ${lines[i]} =~ ^'<!-- doctest'(.*)' -->'$ ]] || continue
    marker=${BASH_REMATCH[1]# }
    for ((i++; i < total; i++)); do [ -n "${lines[i]}" ] && break; done
    start=$((i + 1))
    block=()
    if [[ ${lines[i]:-} == '```'* ]]; then
        for ((i++; i < total; i++)); do
            [[ ${lines[i]} == '```'* ]] && break
            block+=("${lines[i]}")
        done
    else
        for (( ; i < total; i++)); do
            [[ ${lines[i]} == '    '* ]] || break
            block+=("${lines[i]:4}")
        done
    fi
    if [ "${#block[@]}" -eq 0 ]; then
        echo "FAILED: README.md:$start: a doctest marker without a code block after it" >&2
        failed=1
        continue
    fi
    kirvo_doctest_block "$marker" "$start"
done
[ "$checked" -gt 0 ] || { echo "FAILED: no marked block in $readme" >&2; failed=1; }
exit "$failed"
