# shellcheck shell=bash
# The aarch64 build: cross-compiles the core, kirvo and the core tests into
# build-aarch64/ with Debian's g++-aarch64-linux-gnu, runs the tests under
# qemu-aarch64-static, and checks that kirvo prints the same bytes there as
# on this machine with every kernel it runs. Sourced by scripts/test, after
# deps.sh and after the Release build (build/bin/kirvo).

KIRVO_AARCH64_SYSROOT=/usr/aarch64-linux-gnu

# GoogleTest for arm64, built once from the system's own source.
kirvo_aarch64_googletest() {
    local root=$1 build=$1/build-aarch64/googletest
    [ -f "$build/install/lib/cmake/GTest/GTestConfig.cmake" ] && return 0
    cmake -S /usr/src/googletest -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake" \
        -DCMAKE_INSTALL_PREFIX="$build/install" -DBUILD_GMOCK=ON >/dev/null
    cmake --build "$build" -j "$(nproc)" >/dev/null
    cmake --install "$build" >/dev/null
}

kirvo_aarch64_build() {
    local root=$1 dir=$1/build-aarch64
    kirvo_aarch64_googletest "$root"
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake" \
        -DKIRVO_WINDOWS=OFF -DKIRVO_BENCH=OFF \
        -DGTest_DIR="$dir/googletest/install/lib/cmake/GTest" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# kirvo with fixed seeds (CSV with every deme's Q, and the program's own
# number texts): byte for byte the same on x86-64 with every kernel this
# processor runs and on aarch64 with each of its kernels (NEON, portable).
kirvo_aarch64_same_output() {
    local root=$1 out run kernel arm status=0
    out=$(mktemp -d)
    local -a runs=("--csv --demes-q --seed 11"
                   "--csv --demes-q --seed 7 --demes 100 --size 1000 --initial-q 0.3 --generations 400"
                   "--csv --demes-q --seed 3 --demes 37 --size 1 --initial-q 0.05 --generations 50"
                   "--demes-q --seed 5 --demes 20 --size 500 --initial-q 0.123456789 --generations 300")
    for run in "${runs[@]}"; do
        for kernel in portable avx2 avx512; do
            # shellcheck disable=SC2086
            "$root/build/bin/kirvo" --kernel "$kernel" $run >"$out/$kernel.csv" 2>/dev/null || rm -f "$out/$kernel.csv"
        done
        for arm in neon portable; do
            # shellcheck disable=SC2086
            QEMU_LD_PREFIX=$KIRVO_AARCH64_SYSROOT qemu-aarch64-static "$root/build-aarch64/bin/kirvo" \
                --kernel "$arm" $run >"$out/aarch64.csv"
            for kernel in portable avx2 avx512; do
                [ -f "$out/$kernel.csv" ] || continue
                if cmp -s "$out/$kernel.csv" "$out/aarch64.csv"; then
                    echo "kirvo $run: x86-64 $kernel = aarch64 $arm ($(wc -l <"$out/aarch64.csv") lines, $(wc -c <"$out/aarch64.csv") bytes)"
                else
                    echo "kirvo $run: x86-64 $kernel differs from aarch64 $arm" >&2
                    status=1
                fi
            done
        done
    done
    rm -rf "$out"
    return $status
}

# Everything above, timed; further arguments go to ctest.
kirvo_aarch64_test() {
    local root=$1 start=$SECONDS
    shift
    kirvo_need "${KIRVO_AARCH64_PACKAGES[@]}"
    kirvo_aarch64_build "$root"
    QEMU_LD_PREFIX=$KIRVO_AARCH64_SYSROOT ctest --test-dir "$root/build-aarch64" --output-on-failure -j "$(nproc)" "$@"
    kirvo_aarch64_same_output "$root"
    echo "aarch64 build and tests: $((SECONDS - start)) s"
}
