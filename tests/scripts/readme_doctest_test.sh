#!/usr/bin/env bash
# readme_doctest.sh on small READMEs: each must pass or fail as the table
# says, so that a wrong output, status, stderr or file, an elided output that
# does not fit, and an unmarked kirvo command are caught.
# Usage: readme_doctest_test.sh KIRVO
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kirvo=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Three lines of a run of two demes after their header, and the block that shows them.
run="    build/bin/kirvo --seed 1 --generations 3 --demes 2"
header="    generation fixed_demes average_q fst class_0 class_1 class_2 class_3 class_4 class_5 class_6 class_7 class_8 class_9 class_10"
line1="    1 0 0.425 -4.31462552528758E-17 0 0 0 0 0 2 0 0 0 0 0"
line2="    2 0 0.375 0.00266666666666673 0 0 0 0 1 1 0 0 0 0 0"
line3="    3 0 0.35 0.098901098901099 0 0 0 1 0 1 0 0 0 0 0"

# check NAME WANTED-STATUS README-LINES...
check() {
    local name=$1 want=$2 status=0
    shift 2
    printf '%s\n' "$@" >"$scratch/README.md"
    bash "$here/readme_doctest.sh" "$kirvo" "$scratch/README.md" >"$scratch/told" 2>&1 || status=$?
    if [ "$status" != "$want" ]; then
        echo "FAILED: $name: readme_doctest.sh exited $status, not $want:" >&2
        cat "$scratch/told" >&2
        failed=1
    fi
}

check "the whole output" 0 "<!-- doctest -->" "$run" "$header" "$line1" "$line2" "$line3"
check "a wrong line" 1 "<!-- doctest -->" "$run" "$header" "$line1" "${line2/0.375/0.376}" "$line3"
check "a missing line" 1 "<!-- doctest -->" "$run" "$header" "$line1" "$line3"
check "a fenced block" 0 "<!-- doctest -->" '```' "${run:4}" "${header:4}" "${line1:4}" "${line2:4}" "${line3:4}" '```'
check "an elided middle" 0 "<!-- doctest -->" "$run" "$header" "$line1" "    …" "$line3"
check "an ellipsis for no line" 0 "<!-- doctest -->" "$run" "$header" "$line1" "$line2" "    …" "$line3"
check "an elided start" 0 "<!-- doctest -->" "$run" "    …" "$line2" "$line3"
check "an elided end" 0 "<!-- doctest -->" "$run" "$header" "$line1" "    …"
check "a wrong line after an ellipsis" 1 "<!-- doctest -->" "$run" "$header" "$line1" "    …" "${line3/0.35/0.36}"
check "lines out of order around an ellipsis" 1 "<!-- doctest -->" "$run" "$line2" "    …" "$line1"
check "a usage error and its status" 0 "<!-- doctest status=2 -->" "    kirvo --every 0" \
    "    kirvo: --every needs a whole number of at least 1, not '0'" "    Try 'kirvo --help'."
check "a wrong status" 1 "<!-- doctest -->" "    kirvo --demes 0 --dry-run" "    Invalid floating point operation."
check "a run error's status" 0 "<!-- doctest status=1 -->" "    kirvo --demes 0 --dry-run" "    Invalid floating point operation."
check "a file and stderr" 0 "<!-- doctest: runs -->" "    kirvo --seed 1 --demes 0 > out.txt || kirvo --seed 1 --generations 1 --demes 2 > out.txt" \
    "" "<!-- doctest: file out.txt -->" "$header" "$line1" "" "<!-- doctest: stderr -->" "    Invalid floating point operation."
check "a wrong file" 1 "<!-- doctest: runs -->" "$run > out.txt" "" "<!-- doctest: file out.txt -->" "$line2"
check "a file not written" 1 "<!-- doctest: runs -->" "$run" "" "<!-- doctest: file out.txt -->" "$line1"
check "a command that fails" 1 "<!-- doctest: runs -->" "    kirvo --demes 0"
check "a wrong stderr" 1 "<!-- doctest: runs -->" "    kirvo --seed 1 --demes 0 > out.txt || true" \
    "" "<!-- doctest: stderr -->" "    Floating point division by zero."
check "an unmarked kirvo command" 1 "<!-- doctest -->" "$run" "$header" "$line1" "$line2" "$line3" "" "$run"
check "no marked block" 1 "text"
exit "$failed"
