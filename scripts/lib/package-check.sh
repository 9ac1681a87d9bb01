#!/usr/bin/env bash
# Builds the Debian package and checks it the way a lab administrator meets
# it: lintian, installing it with apt-get, the installed files (launcher,
# desktop entry, icons, metainfo, manuals, copyright, README), the installed program
# and kirvo started by a normal user, and apt-get remove leaving no file of it
# behind. Run by scripts/test as root (or with sudo); uses KIRVO_TEST_DISPLAY,
# when set, to check the window class, caption and error box caption on a real X display.
# A kirvo-simulation it did not install itself it leaves alone: it says so and
# exits 77 (skipped), unless KIRVO_TEST_REPLACE_PACKAGE=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=services.sh
. "$root/scripts/lib/services.sh"
# shellcheck source=package-owner.sh
. "$root/scripts/lib/package-owner.sh"

kirvo_package_check_allowed "$KIRVO_PACKAGE_NAME" || exit 77

user=kirvo-check
failures=0

fail() { echo "package check FAILED: $*" >&2; failures=$((failures + 1)); }
# Runs a command as the normal user $user.
as_user() { kirvo_as_root runuser -u "$user" -- env HOME="/tmp/$user" XDG_RUNTIME_DIR="/tmp/$user" "$@"; }
# Every file and folder outside the data that changes anyway, for the before/after comparison.
file_list() { find /usr /etc /opt -xdev 2>/dev/null | grep -v -e '^/etc/ld\.so\.cache$' | sort; }

deb=$("$root/scripts/package" | tail -n 1)
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
# The desktop entry's name is the one the icons and the metainfo carry too.
app_id=$(dpkg-deb -c "$deb" | sed -n -E 's|.*/usr/share/applications/(.*)\.desktop$|\1|p')
echo "Package: $deb ($(stat -c %s "$deb") bytes)"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

echo "-- lintian"
# Errors fail the check; warnings are printed (none are expected).
lintian --pedantic --fail-on error "$deb" || fail "lintian reports errors"

echo "-- install"
# Installed by an earlier check that did not finish, or replaced as asked.
if [ -n "$(kirvo_installed_version "$package")" ]; then
    kirvo_as_root apt-get -o DPkg::Lock::Timeout=600 remove -y -qq "$package" >/dev/null
    kirvo_as_root rm -f "$KIRVO_PACKAGE_MARKER"
fi
before=$(mktemp); after=$(mktemp)
trap 'rm -f "$before" "$after"' EXIT
file_list >"$before"
# Written first: a check stopped during the install still knows the package is its own.
kirvo_as_root mkdir -p "$(dirname "$KIRVO_PACKAGE_MARKER")"
echo "$package $version" | kirvo_as_root tee "$KIRVO_PACKAGE_MARKER" >/dev/null
kirvo_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null

echo "-- installed files"
# The launcher is named after the package and leads to the program file Project2.
[ "$(readlink -f "/usr/bin/$package")" = "/usr/libexec/$package/Project2" ] || fail "launcher $package"
[ -x "/usr/libexec/$package/Project2" ] || fail "program file Project2"
command -v kirvo >/dev/null || fail "kirvo is not on PATH"
desktop=/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx "Exec=$package" "$desktop" || fail "desktop entry does not start $package"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry's icon"
grep -qx "StartupWMClass=$package" "$desktop" || fail "desktop entry's StartupWMClass"
grep -q '^Comment\[de\]=' "$desktop" || fail "desktop entry has no German comment"
for side in 16 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${side}x$side/apps/$app_id.png
    file -b "$icon" | grep -q "PNG image data, $side x $side," || fail "icon $icon"
done
file -b "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q SVG || fail "scalable icon"
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo's release is not $version"
for page in kirvo "$package"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "manual $page(1): $warnings"
    man -w "$page" >/dev/null || fail "man does not find $page(1)"
done
grep -q '^License: MIT$' "/usr/share/doc/$package/copyright" || fail "copyright file does not say MIT"
# The teachers' guide, and every picture it shows beside it.
readme=/usr/share/doc/$package/README.md
cmp -s "$readme" "$root/README.md" || fail "the package does not hold this README as $readme"
for picture in $(grep -o -E '\]\(docs/[^)]+\.png\)' "$root/README.md" | sed -E 's/^\]\((.*)\)$/\1/' | sort -u); do
    file -b "/usr/share/doc/$package/$picture" | grep -q "PNG image data" || fail "the README's picture $picture is not in the package"
done
# The page's single file, the one scripts/web built.
cmp -s "/usr/share/$package/$package.html" "$root/build-web/kirvo-simulation.html" ||
    fail "the page's single file /usr/share/$package/$package.html"
cmp -s "$(dirname "$deb")/kirvo-simulation.html" "$root/build-web/kirvo-simulation.html" ||
    fail "the page's single file beside the package"

echo "-- started by a normal user"
id "$user" >/dev/null 2>&1 || kirvo_as_root useradd --system --no-create-home "$user"
kirvo_as_root install -d -o "$user" -m 700 "/tmp/$user"
[ "$(as_user kirvo --version)" = "kirvo $version" ] || fail "kirvo --version is not $version"
as_user kirvo --seed 1 --generations 5 >/dev/null || fail "the installed kirvo does not run"
# The window stays up until it is closed: still running after 3 s is a start.
status=0
as_user env QT_QPA_PLATFORM=offscreen timeout 3 "$package" || status=$?
[ "$status" -eq 124 ] || fail "the installed $package ended with status $status instead of showing its window"
if [ -n "${KIRVO_TEST_DISPLAY:-}" ]; then
    kirvo_as_root "$root/scripts/lib/window-class-check.sh" "$KIRVO_TEST_DISPLAY" "$user" "$desktop" || fail "window class and captions on $KIRVO_TEST_DISPLAY"
fi

echo "-- remove"
kirvo_as_root apt-get -o DPkg::Lock::Timeout=600 remove -y -qq "$package" >/dev/null
kirvo_as_root rm -f "$KIRVO_PACKAGE_MARKER"
status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
case $status in "" | *" not-installed") ;; *) fail "$package is still '$status'" ;; esac
file_list >"$after"
left=$(comm -13 "$before" "$after")
[ -z "$left" ] || fail "files left behind after removal:
$left"

[ "$failures" -eq 0 ] || exit 1
echo "Package check passed: $package $version"
