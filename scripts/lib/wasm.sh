# shellcheck shell=bash
# The WebAssembly build: compiles the core, kirvo and the core tests with
# Debian's emscripten into build-wasm/, runs the tests under node, and checks
# that kirvo under node prints the same bytes, error texts and exit statuses
# as on this machine with every kernel. Sourced by scripts/test, after
# deps.sh and after the Release build (build/bin/kirvo).

KIRVO_WASM_PACKAGES=(emscripten nodejs)

# What emscripten's tools and the programs need of node on Debian: its
# JavaScript modules (acorn, …) live in /usr/share/nodejs, and node 20's
# fetch would make emscripten's loader try to fetch the module from a URL.
kirvo_wasm_environment() {
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
}

# GoogleTest for wasm, built once from the system's own source.
kirvo_wasm_googletest() {
    local root=$1 build=$1/build-wasm/googletest
    [ -f "$build/install/lib/cmake/GTest/GTestConfig.cmake" ] && return 0
    cmake -S /usr/src/googletest -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/wasm32-emscripten.cmake" \
        -DCMAKE_INSTALL_PREFIX="$build/install" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF >/dev/null
    cmake --build "$build" -j "$(nproc)" >/dev/null
    cmake --install "$build" >/dev/null
}

# Installs what it needs and builds build-wasm/; afterwards
# `node build-wasm/bin/kirvo.js ARGS` runs kirvo (with kirvo_wasm_environment).
kirvo_wasm_build() {
    local root=$1 dir=$1/build-wasm
    kirvo_need "${KIRVO_WASM_PACKAGES[@]}"
    kirvo_wasm_environment
    kirvo_wasm_googletest "$root"
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/wasm32-emscripten.cmake" \
        -DKIRVO_WINDOWS=OFF -DKIRVO_BENCH=OFF -DKIRVO_SOFT_EXTENDED=ON \
        -DGTest_DIR="$dir/googletest/install/lib/cmake/GTest" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# kirvo on fixed seeds, in every form it prints (CSV with every deme's Q,
# the number texts, the theory columns, replicates with their summary, the
# designed errors, help): stdout, stderr and exit status the same bytes on
# x86-64 with every kernel this processor runs and under node with each of
# the module's kernels (SIMD128, portable).
kirvo_wasm_same_output() {
    local root=$1 out run kernel wasm code status=0 compared=0
    out=$(mktemp -d)
    local -a runs=("--csv --demes-q --seed 11"
                   "--csv --demes-q --seed 7 --demes 100 --size 1000 --initial-q 0.3 --generations 400"
                   "--csv --demes-q --seed 3 --demes 37 --size 1 --initial-q 0.05 --generations 50"
                   "--demes-q --seed 5 --demes 20 --size 500 --initial-q 0.123456789 --generations 300"
                   "--seed 9 --demes 100 --size 16383 --initial-q 0.5 --generations 200 --every 20"
                   "--theory --seed 4 --demes 30 --size 25 --generations 120"
                   "--csv --theory --seed 4 --demes 30 --size 25 --generations 120"
                   "--replicates 300 --demes 10 --size 20 --generations 32767 --seed 1"
                   "--replicates 50 --demes 6 --size 10 --initial-q 0.3 --generations 40 --seed 2 --threads 3"
                   "--seed 1 --size 0"
                   "--seed 1 --initial-q abc"
                   "--seed 1 --demes 101"
                   "--dry-run --size \$14"
                   "--bogus"
                   "--help")
    for run in "${runs[@]}"; do
        for kernel in portable avx2 avx512; do
            code=0
            # shellcheck disable=SC2086
            "$root/build/bin/kirvo" --kernel "$kernel" $run >"$out/$kernel.out" 2>"$out/$kernel.err" || code=$?
            echo "$code" >>"$out/$kernel.err"
            # A kernel this processor lacks is refused: nothing to compare with.
            grep -q "cannot run the $kernel kernel" "$out/$kernel.err" && rm "$out/$kernel.out"
        done
        for wasm in portable simd128; do
            code=0
            # shellcheck disable=SC2086
            node "$root/build-wasm/bin/kirvo.js" --kernel "$wasm" $run >"$out/wasm.out" 2>"$out/wasm.err" || code=$?
            echo "$code" >>"$out/wasm.err"
            for kernel in portable avx2 avx512; do
                [ -f "$out/$kernel.out" ] || continue
                compared=$((compared + 1))
                if cmp -s "$out/$kernel.out" "$out/wasm.out" && cmp -s "$out/$kernel.err" "$out/wasm.err"; then
                    echo "kirvo $run: x86-64 $kernel = wasm $wasm ($(wc -c <"$out/wasm.out") + $(wc -c <"$out/wasm.err") bytes)"
                else
                    echo "kirvo $run: x86-64 $kernel differs from wasm $wasm" >&2
                    diff <(cat "$out/$kernel.out" "$out/$kernel.err") <(cat "$out/wasm.out" "$out/wasm.err") | head -5 >&2
                    status=1
                fi
            done
        done
    done
    rm -rf "$out"
    [ "$compared" -gt 0 ] || { echo "no kirvo output was compared" >&2; return 1; }
    return $status
}


# The page's module without threads into build-wasm-web/ (kirvo_module.mjs and
# .wasm in build-wasm-web/bin/), and its tests under node's test runner.
kirvo_wasm_module_build() {
    local root=$1 dir=$1/build-wasm-web
    kirvo_need "${KIRVO_WASM_PACKAGES[@]}"
    kirvo_wasm_environment
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/wasm32-emscripten.cmake" -DKIRVO_WASM_THREADS=OFF \
        -DKIRVO_WINDOWS=OFF -DKIRVO_BENCH=OFF -DKIRVO_TESTS=OFF -DKIRVO_SOFT_EXTENDED=ON >/dev/null
    cmake --build "$dir" -j "$(nproc)" --target kirvo_module
}

# kirvo under node in a batch job, as the process tests check it natively: a
# closed pipe and a full disk end the run with status 1 and the message, and
# a killed run leaves the lines it printed.
kirvo_wasm_process_checks() {
    local root=$1 out status=0 err code
    out=$(mktemp -d)
    local -a kirvo=(node "$root/build-wasm/bin/kirvo.js" --seed 1 --generations 32767 --initial-q 0)
    code=0
    err=$("${kirvo[@]}" 2>&1 >/dev/full) || code=$?
    [ "$code:$err" = "1:kirvo: cannot write the output" ] || { echo "wasm kirvo onto /dev/full: $code $err" >&2; status=1; }
    { code=0; "${kirvo[@]}" 2>"$out/err" || code=$?; echo "$code" >"$out/status"; } | head -c 100 >/dev/null
    [ "$(cat "$out/status"):$(cat "$out/err")" = "1:kirvo: cannot write the output" ] ||
        { echo "wasm kirvo into a closed pipe: $(cat "$out/status") $(cat "$out/err")" >&2; status=1; }
    # Every deme's Q on each line: the run lasts well beyond the kill.
    (timeout -s KILL 2 "${kirvo[@]}" --demes 100 --demes-q >"$out/lines") 2>/dev/null || true
    { "$root/build/bin/kirvo" --seed 1 --generations 32767 --initial-q 0 --demes 100 --demes-q 2>/dev/null || true; } |
        head -n "$(wc -l <"$out/lines")" >"$out/native"
    if [ "$(wc -l <"$out/lines")" -gt 0 ] && [ "$(wc -l <"$out/lines")" -lt 32767 ] && cmp -s "$out/lines" "$out/native"; then
        echo "wasm kirvo killed after $(wc -l <"$out/lines") of 32767 lines: every line whole and as printed natively"
    else
        echo "wasm kirvo killed: its lines are not those printed natively" >&2
        status=1
    fi
    rm -rf "$out"
    [ $status = 0 ] && echo "wasm kirvo: a full disk and a closed pipe end the run with status 1 and the message"
    return $status
}

# The pinned tools of package-lock.json in node_modules/, installed again
# when the lock file is newer than the last install. npm comes with node on
# some machines (NodeSource's nodejs, which Debian's npm package conflicts
# with): Debian's is installed only when there is none.
kirvo_web_tools() {
    local root=$1
    command -v npm >/dev/null || kirvo_need npm
    if [ ! -f "$root/node_modules/.package-lock.json" ] ||
       [ "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]; then
        (cd "$root" && npm ci --no-audit --no-fund)
    fi
}

# The module's tests (tests/wasm/*.test.mjs) under node's test runner, against
# the native kirvo of build/ (its pictures read with the pinned pngjs).
kirvo_wasm_module_test() {
    local root=$1
    kirvo_web_tools "$root"
    kirvo_wasm_environment
    KIRVO_MODULE="$root/build-wasm-web/bin/kirvo_module.mjs" KIRVO="$root/build/bin/kirvo" \
        node --test "$root"/tests/wasm/*.test.mjs
}

# Everything above, timed; further arguments go to ctest.
kirvo_wasm_test() {
    local root=$1 start=$SECONDS
    shift
    kirvo_wasm_build "$root"
    ctest --test-dir "$root/build-wasm" --output-on-failure -j "$(nproc)" "$@"
    kirvo_wasm_same_output "$root"
    kirvo_wasm_process_checks "$root"
    kirvo_wasm_module_build "$root"
    kirvo_wasm_module_test "$root"
    echo "WebAssembly builds and tests: $((SECONDS - start)) s"
}
