# shellcheck shell=bash
# The core with extended precision in software on x86-64 too: build-soft/
# (no windows, no benchmarks) and its tests, which must pass exactly as on
# the hardware path. Sourced by scripts/test after deps.sh.

# Builds and tests build-soft; further arguments go to ctest.
kirvo_soft_extended_test() {
    local root=$1
    shift
    KIRVO_BUILD_DIR="$root/build-soft" "$root/scripts/build" \
        -DKIRVO_SOFT_EXTENDED=ON -DKIRVO_WINDOWS=OFF -DKIRVO_BENCH=OFF
    ctest --test-dir "$root/build-soft" --output-on-failure -j "$(nproc)" "$@"
}
