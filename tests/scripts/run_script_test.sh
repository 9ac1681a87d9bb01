#!/usr/bin/env bash
# scripts/run with a stand-in cmake: the first build says it is the first and
# how long it takes, the build tool's [done/total] lines are shown, a failed
# build shows its log; without a display kirvo is built all the same and its
# path is printed, with a display the window is started with the arguments;
# on a terminal one line shows the latest step.
# Usage: run_script_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../scripts/run
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tools"
# cmake as the build sees it: configuring writes the cache; building prints
# ninja's progress lines and leaves the two programs, or fails with
# CMAKE_STUB=fail. Every call is logged.
cat >"$work/tools/cmake" <<'STUB'
#!/bin/bash
echo "$*" >>"$CMAKE_LOG"
if [ "$1" = -S ]; then mkdir -p "$4" && touch "$4/CMakeCache.txt"; exit 0; fi
dir=$2
if [ "${CMAKE_STUB:-}" = fail ]; then echo "[1/2] Building CXX object a.o"; echo "a.cpp:1: error: expected ';'"; exit 1; fi
printf '%s\n' "[1/3] Building CXX object a.o" "[2/3] Building CXX object b.o" "[3/3] Linking CXX executable bin/kirvo"
mkdir -p "$dir/bin"
printf '#!/bin/sh\necho "window $*"\n' >"$dir/bin/Project2"
printf '#!/bin/sh\necho kirvo\n' >"$dir/bin/kirvo"
chmod +x "$dir/bin/Project2" "$dir/bin/kirvo"
STUB
chmod +x "$work/tools/cmake"

no_display="-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
# name | build folder | environment (env arguments) | arguments | exit status | configured (1/0)
#   | lines stdout holds (;-separated) | text stderr holds
cases=(
    "first build, no display|b1|$no_display|-x|1|1|First build into $work/b1: 10 to 20 minutes;[1/3] Building CXX object a.o;[3/3] Linking CXX executable bin/kirvo;kirvo runs without one:  $work/b1/bin/kirvo --help|building kirvo, the command-line runner, all the same"
    "built tree, no display|b1|$no_display|-x|1|0|kirvo runs without one:  $work/b1/bin/kirvo --help|No graphical display"
    "build fails|b2|$no_display CMAKE_STUB=fail|-x|1|1|[1/2] Building CXX object a.o|a.cpp:1: error: expected ';'"
    "display: the window starts|b3|-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen|--seed 7|0|1|[3/3] Linking CXX executable bin/kirvo;window --seed 7|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name folder environment arguments want_status want_configured want_out want_err <<<"$entry"
    build=$work/$folder
    : >"$work/cmake.log"
    # shellcheck disable=SC2086  # environment and arguments are word lists
    env $environment PATH="$work/tools:$PATH" CMAKE_LOG="$work/cmake.log" KIRVO_RUN_BUILD_DIR="$build" \
        bash "$run" $arguments >"$work/out" 2>"$work/err" </dev/null
    status=$?
    [ "$status" -eq "$want_status" ] || fail "$name: exit status $status, not $want_status; stderr: $(cat "$work/err")"
    IFS=';' read -r -a lines <<<"$want_out"
    for line in "${lines[@]}"; do
        grep -qF -- "$line" "$work/out" || fail "$name: stdout lacks '$line': $(cat "$work/out")"
    done
    [ -z "$want_err" ] || grep -qF -- "$want_err" "$work/err" || fail "$name: stderr lacks '$want_err': $(cat "$work/err")"
    grep -q -- '--build .* --target Project2 kirvo' "$work/cmake.log" || fail "$name: Project2 and kirvo not built"
    # Only a new build folder is configured, and only then is the first build announced.
    configured=$(grep -c -- '^-S' "$work/cmake.log")
    [ "$configured" -eq "$want_configured" ] || fail "$name: configured $configured times"
    announced=$(grep -c '^First build' "$work/out")
    [ "$announced" -eq "$want_configured" ] || fail "$name: the first build announced $announced times"
done

# On a terminal (script gives it one) one line shows the latest step instead.
: >"$work/cmake.log"
script -qec "env $no_display PATH='$work/tools:$PATH' CMAKE_LOG='$work/cmake.log' KIRVO_RUN_BUILD_DIR='$work/b4' bash '$run'" \
    /dev/null >"$work/out" 2>&1 </dev/null
grep -qF $'\rBuilding [3/3] ' "$work/out" || fail "terminal: no progress line: $(cat -A "$work/out")"
grep -qF 'Building CXX object' "$work/out" && fail "terminal: the build's lines are printed: $(cat -A "$work/out")"

[ "$failed" -eq 0 ] && echo "scripts/run: all cases passed"
exit "$failed"
