#!/usr/bin/env bash
# Assembles a site folder for the page's tests from web/, the page's core
# module (build-wasm-web/bin) and Debian's fonts, as the site build lays it
# out: index.html, style.css, src/, core/kirvo_module.{mjs,wasm}, fonts/.
# Usage: tests/web/make-test-site.sh [folder]   (default build-web/test-site)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=${1:-$root/build-web/test-site}
rm -rf "$site"
mkdir -p "$site/core" "$site/fonts"
cp -r "$root/web/index.html" "$root/web/style.css" "$root/web/src" "$site/"
cp "$root/build-wasm-web/bin/kirvo_module.mjs" "$root/build-wasm-web/bin/kirvo_module.wasm" "$site/core/"
cp /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf "$site/fonts/"
cp /usr/share/wine/fonts/ms_sans_serif.ttf "$site/fonts/"
echo "$site"
