# shellcheck shell=bash
# The page in the browser: builds the site (build-web/site/) and the single
# file (build-web/kirvo-simulation.html) from web/ and the page's WebAssembly
# module, and runs the end-to-end tests of both in Chromium. Sourced by
# scripts/web and scripts/test, after deps.sh and wasm.sh.

# What building the page needs on top of the WebAssembly module's packages:
# the fonts the page carries and rsvg-convert for the app icons (node's
# package manager comes with kirvo_web_tools).
KIRVO_WEB_PACKAGES=(fonts-liberation fonts-wine librsvg2-bin)
# What the end-to-end tests need on top: the browsers they drive, and
# zbarimg, which reads the setup code's QR symbol back from the screen.
KIRVO_WEB_TEST_PACKAGES=(chromium firefox-esr zbar-tools)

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

# Every test of the page, timed: its types (tsc --checkJs), node's test runner
# for its own modules (tests/web/*.test.mjs), then the site and the single
# file built into build-web/ and driven in Chromium and firefox-esr, headless
# and offline, against the native kirvo of build/: the window
# (tests/web/e2e/) and the site, offline and by file:// (tests/web/site/).
kirvo_web_test() {
    local root=$1 start=$SECONDS
    kirvo_need "${KIRVO_WEB_TEST_PACKAGES[@]}"
    kirvo_web_build "$root"
    (cd "$root" && npx tsc -p web/tsconfig.json)
    # playwright-core needs node's fetch, which emscripten's environment turns off.
    NODE_OPTIONS="" node --test "$root"/tests/web/*.test.mjs
    NODE_OPTIONS="" KIRVO_SITE="$root/build-web/site" KIRVO_MODULE_DIR="$root/build-wasm-web/bin" \
        KIRVO_SINGLE_FILE="$root/build-web/kirvo-simulation.html" KIRVO="$root/build/bin/kirvo" \
        KIRVO_SCREENSHOTS="$root/build-web/screenshots" \
        node --experimental-websocket --test --test-concurrency=1 "$root"/tests/web/e2e/*.e2e.mjs "$root"/tests/web/site/*.e2e.mjs
    echo "The page: built and tested in Chromium and firefox-esr: $((SECONDS - start)) s"
}
