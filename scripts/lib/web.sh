# shellcheck shell=bash
# The page in the browser: builds the site (build-web/site/) and the single
# file (build-web/kirvo-simulation.html) from web/ and the page's WebAssembly
# module, and runs the end-to-end tests of both in Chromium. Sourced by
# scripts/web and scripts/test, after deps.sh and wasm.sh.

# What building the page needs on top of the WebAssembly module's packages:
# node's package manager for the pinned tools, the fonts the page carries and
# rsvg-convert for the app icons.
KIRVO_WEB_PACKAGES=(npm fonts-liberation fonts-wine librsvg2-bin)
# What the end-to-end tests need on top: the browsers they drive.
KIRVO_WEB_TEST_PACKAGES=(chromium firefox-esr)

# The pinned tools of package-lock.json in node_modules/, installed again
# when the lock file is newer than the last install.
kirvo_web_tools() {
    local root=$1
    if [ ! -f "$root/node_modules/.package-lock.json" ] ||
       [ "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]; then
        (cd "$root" && npm ci --no-audit --no-fund)
    fi
}

# The site and the single file from the page's sources in $2 (web/ by
# default) into the folder $3 (build-web/ by default): $3/site/ and
# $3/kirvo-simulation.html. The module is built first (build-wasm-web/).
kirvo_web_build() {
    local root=$1 source=${2:-$1/web} out=${3:-$1/build-web}
    kirvo_need "${KIRVO_WASM_PACKAGES[@]}" "${KIRVO_WEB_PACKAGES[@]}"
    kirvo_web_tools "$root"
    kirvo_wasm_module_build "$root"
    mkdir -p "$out"
    node "$root/web/tools/build-site.mjs" --source "$source" --module "$root/build-wasm-web/bin" \
        --icon "$root/packaging/icons/kirvo-simulation.svg" --site "$out/site" --single "$out/kirvo-simulation.html"
}

# The end-to-end tests (tests/web/site/*.e2e.mjs) in Chromium, headless and
# offline, against the test page's site and single file built into
# build-web/fixture/ and the native kirvo of build/; timed.
kirvo_web_test() {
    local root=$1 start=$SECONDS
    kirvo_need "${KIRVO_WEB_TEST_PACKAGES[@]}"
    kirvo_web_build "$root" "$root/tests/web/fixture-site" "$root/build-web/fixture"
    # playwright-core needs node's fetch, which emscripten's environment turns off.
    NODE_OPTIONS="" KIRVO_SITE="$root/build-web/fixture/site" KIRVO_MODULE_DIR="$root/build-wasm-web/bin" KIRVO_SINGLE_FILE="$root/build-web/fixture/kirvo-simulation.html" \
        KIRVO="$root/build/bin/kirvo" node --experimental-websocket --test --test-concurrency=1 "$root"/tests/web/site/*.e2e.mjs
    echo "The page's site and single file, built and tested in Chromium: $((SECONDS - start)) s"
}
