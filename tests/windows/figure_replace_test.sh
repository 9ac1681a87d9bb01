#!/usr/bin/env bash
# kirvo --image replacing a figure at the edges: a signal (TERM, INT, HUP,
# KILL) while a large figure is written leaves the old figure and no file
# beside it, and the exit status says which signal; an ignored SIGHUP (nohup)
# does not stop the write; root replacing a user's file keeps its owner,
# group and mode, and a user replacing root's file in the user's own folder
# still replaces it; a writable file in a folder that is not writable is
# refused with the folder's name; a path of 4,090 bytes is written.
#
# The signal cases hold the writer inside fsync(2) through the preloaded
# SyncStall library, which marks the moment, so the signal lands while the
# temporary file is whole, with no guessing at times. They run on a tmpfs
# (an unnamed temporary file expected), on the file system of the test's
# working folder (whichever kind it is), and, with bindfs, on a FUSE file
# system that refuses unnamed files (a named one expected; no KILL there, as
# nothing can remove a named file after SIGKILL). Each case says which kind
# of temporary file it saw.
#
# Needs root (mounts in a mount namespace of the test's own, files given to
# other users) and setpriv to run the writer as nobody.
#
# Usage: figure_replace_test.sh <kirvo> <SyncStall library>
# Exit status: 0 passed, 77 skipped (not root, no mount namespace, no tmpfs, no setpriv), else failed.
set -u -o pipefail

kirvo=${1:?usage: figure_replace_test.sh <kirvo> <SyncStall library>}
stall=${2:?usage: figure_replace_test.sh <kirvo> <SyncStall library>}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# "ok" for a case only when none of its checks failed.
ok() { [ "$failures" = "$reported" ] && echo "ok: $*"; reported=$failures; }

[ -x "$kirvo" ] || { echo "FAIL: no program at $kirvo" >&2; exit 1; }
[ -f "$stall" ] || { echo "FAIL: no library at $stall" >&2; exit 1; }
kirvo=$(realpath "$kirvo")
stall=$(realpath "$stall")
if [ -z "${KIRVO_FIGURE_NAMESPACE:-}" ]; then
    [ "$(id -u)" = 0 ] || skip "giving files to other users and mounting need root"
    command -v unshare >/dev/null 2>&1 || skip "unshare (util-linux) is missing"
    command -v setpriv >/dev/null 2>&1 || skip "setpriv (util-linux) is missing"
    unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace may be made here (no CAP_SYS_ADMIN)"
    KIRVO_FIGURE_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

# The system's reasons in English, whatever the caller's locale.
export LC_ALL=C.UTF-8
failures=0
reported=0
work=$(mktemp -d)
# A folder on the disk the tests run from, for its file system's kind.
disk=$(mktemp -d -p "$PWD" figure-replace.XXXXXX)
trap 'fusermount -u "$work/fuse" 2>/dev/null; umount -R -l "$work" 2>/dev/null; rm -rf "$work" "$disk"' EXIT
mount -t tmpfs -o size=256m tmpfs "$work" || skip "cannot mount a tmpfs"
chmod 755 "$work" "$disk"
nobody_group=$(id -gn nobody)
# The writer as nobody, without root's groups.
as_nobody=(setpriv --reuid=nobody --regid="$nobody_group" --clear-groups)
"${as_nobody[@]}" true 2>/dev/null || skip "cannot run a program as nobody"
# Nothing of root's session for the writer as nobody.
unset XDG_RUNTIME_DIR
small=(--seed 1 --demes 1 --generations 1)
# Megabytes of SVG (1.4 MB; a PDF of 0.3 MB): 100 demes of 1000 drawn until all are fixed.
large=(--seed 2 --demes 100 --size 1000 --generations 32767)

# Whether file $2 is a whole picture of kind $1.
whole_picture() {
    case $1 in
        png) [ "$(head -c 8 "$2" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] &&
             [ "$(tail -c 8 "$2" | od -An -tx1 | tr -d ' ')" = 49454e44ae426082 ] ;;
        svg) head -c 100 "$2" | grep -q '<?xml' && tail -c 20 "$2" | grep -q '</svg>' ;;
        pdf) [ "$(head -c 5 "$2")" = %PDF- ] && tail -c 10 "$2" | grep -q '%%EOF' ;;
    esac
}

# Checks that directory $1 holds exactly the names $2 (sorted, space-separated).
holds() {
    local names
    names=$(ls -A "$1" | sort | tr '\n' ' ' | sed 's/ $//')
    [ "$names" = "$2" ] || fail "$1 holds '$names', not '$2' (a temporary file left behind?)"
}

# Runs kirvo (after the command words in the array named by $1, if any) with
# the options $3... and the picture at $2; its status in status, its messages in $work/err.
figure() {
    local -n before=$1
    local picture=$2
    shift 2
    status=0
    timeout 120 "${before[@]}" "$kirvo" "$@" --image "$picture" >"$work/out" 2>"$work/err" || status=$?
}
# shellcheck disable=SC2034  # read through figure's nameref
as_root=()

# Checks the last run failed with the message $2 for the picture $1.
failed_with() {
    [ "$status" = 1 ] || fail "$1: exit status $status, not 1"
    [ "$(cat "$work/err")" = "$2" ] || fail "$1: said '$(cat "$work/err")', not '$2'"
}

for kind in svg pdf; do
    figure as_root "$work/old.$kind" "${small[@]}"
    { [ "$status" = 0 ] && whole_picture "$kind" "$work/old.$kind"; } || fail "$kind: no old figure to start from"
done

# The folders the signal cases write in, and which temporary file each must take.
folders=("$work/tmpfs" "$disk")
expected=(unnamed either)
mkdir "$work/tmpfs"
if command -v bindfs >/dev/null 2>&1; then
    mkdir "$work/fuse-under" "$work/fuse"
    if bindfs "$work/fuse-under" "$work/fuse"; then
        folders+=("$work/fuse")
        expected+=(named)
    else
        echo "note: bindfs could not mount; the named temporary file is not tested"
    fi
else
    echo "note: bindfs is missing; the named temporary file is not tested"
fi

# The kind of temporary file process $1 writes in folder $2 (its real path)
# holding $3: "named" for a file beside $3, "unnamed" for an open file of
# that folder with no name, else "none".
temporary_kind() {
    local link name
    for name in "$2"/* "$2"/.[!.]* "$2"/..?*; do
        [ -e "$name" ] && [ "${name##*/}" != "$3" ] && { echo named; return; }
    done
    for link in /proc/"$1"/fd/*; do
        case $(readlink "$link") in "$2/#"*" (deleted)") echo unnamed; return ;; esac
    done
    echo none
}

# signal_case FOLDER EXPECTED KIND SIGNAL: kirvo held while it writes a large
# figure of KIND over an old one in FOLDER, then sent SIGNAL.
signal_case() {
    local folder=$1 expected_kind=$2 kind=$3 signal=$4 mark=$work/stall-mark pid seen number waited
    local real
    real=$(realpath "$1")
    cp "$work/old.$kind" "$folder/fig.$kind"
    rm -f "$mark"
    # A background job of a script ignores SIGINT unless told otherwise.
    env --default-signal=TERM,INT,HUP KIRVO_STALL_FOLDER="$real" KIRVO_STALL_MARK="$mark" LD_PRELOAD="$stall" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$kirvo" "${large[@]}" --image "$folder/fig.$kind" >/dev/null 2>"$work/err" &
    pid=$!
    for ((waited = 0; waited < 12000; waited++)); do
        [ -e "$mark" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    [ -e "$mark" ] || { fail "$kind, SIG$signal, $folder: the writer never synced: $(cat "$work/err")"; kill -KILL "$pid"; wait "$pid"; reported=$failures; return; }
    seen=$(temporary_kind "$pid" "$real" "fig.$kind")
    case $expected_kind in
        either) [ "$seen" = unnamed ] || [ "$seen" = named ] || fail "$kind, $folder: no temporary file seen" ;;
        *) [ "$seen" = "$expected_kind" ] || fail "$kind, $folder: a $seen temporary file, not a $expected_kind one" ;;
    esac
    kill -"$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    rm -f "$mark"
    number=$(kill -l "$signal")
    [ "$status" = $((128 + number)) ] || fail "$kind, SIG$signal, $folder: exit status $status, not $((128 + number)): $(cat "$work/err")"
    if [ "$signal" = KILL ] && [ "$seen" = named ]; then
        # Nothing can remove a named file after SIGKILL: a file system without unnamed files keeps it.
        echo "note: $folder ($(stat -f -c %T "$folder")) makes no unnamed files; SIGKILL left the named one"
        find "$folder" -mindepth 1 -maxdepth 1 -name ".fig.$kind.*" -delete
    fi
    holds "$folder" "fig.$kind"
    cmp -s "$work/old.$kind" "$folder/fig.$kind" || fail "$kind, SIG$signal, $folder: the old figure was not kept"
    ok "$kind, SIG$signal during the write in $folder ($(stat -f -c %T "$folder"), $seen temporary file)"
    rm -f "$folder/fig.$kind"
}

for i in "${!folders[@]}"; do
    for signal in TERM INT HUP KILL; do
        # After SIGKILL nothing can remove a named file.
        [ "${expected[$i]}" = named ] && [ "$signal" = KILL ] && continue
        signal_case "${folders[$i]}" "${expected[$i]}" svg "$signal"
    done
done
signal_case "$work/tmpfs" unnamed pdf TERM
signal_case "$work/tmpfs" unnamed pdf KILL

# nohup's ignored SIGHUP: the write goes on to a whole new figure.
mark=$work/stall-mark
cp "$work/old.svg" "$work/tmpfs/fig.svg"
rm -f "$mark"
env --ignore-signal=HUP KIRVO_STALL_FOLDER="$work/tmpfs" KIRVO_STALL_MARK="$mark" LD_PRELOAD="$stall" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$kirvo" "${small[@]}" --demes 2 --image "$work/tmpfs/fig.svg" >/dev/null 2>"$work/err" &
pid=$!
for ((waited = 0; waited < 12000; waited++)); do
    [ -e "$mark" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
done
kill -HUP "$pid"
rm -f "$mark"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "an ignored SIGHUP stopped the write: exit status $status: $(cat "$work/err")"
if ! whole_picture svg "$work/tmpfs/fig.svg" || cmp -s "$work/old.svg" "$work/tmpfs/fig.svg"; then
    fail "an ignored SIGHUP: no new figure"
fi
holds "$work/tmpfs" "fig.svg"
ok "an ignored SIGHUP does not stop the write"
rm -f "$work/tmpfs/fig.svg"

# Root replacing a user's figure: owner, group and mode kept; a hard link
# to the old file keeps the old bytes.
mkdir "$work/theirs"
install -o nobody -g "$nobody_group" -m 640 "$work/old.svg" "$work/theirs/fig.svg"
ln "$work/theirs/fig.svg" "$work/theirs/link.svg"
figure as_root "$work/theirs/fig.svg" "${small[@]}" --demes 2
[ "$status" = 0 ] || fail "root over a user's figure: exit status $status: $(cat "$work/err")"
if ! whole_picture svg "$work/theirs/fig.svg" || cmp -s "$work/old.svg" "$work/theirs/fig.svg"; then
    fail "root over a user's figure: no new figure"
fi
owner=$(stat -c '%U:%G %a' "$work/theirs/fig.svg")
[ "$owner" = "nobody:$nobody_group 640" ] || fail "root over a user's figure made it $owner, not nobody:$nobody_group 640"
cmp -s "$work/old.svg" "$work/theirs/link.svg" || fail "the hard link to the old figure did not keep the old bytes"
ok "root replacing a user's figure keeps its owner, group and mode"

# A user replacing root's figure in the user's own folder: replaced, now the user's.
mkdir "$work/own"
chown nobody "$work/own"
install -m 644 "$work/old.svg" "$work/own/fig.svg"
figure as_nobody "$work/own/fig.svg" "${small[@]}" --demes 2
[ "$status" = 0 ] || fail "a user over root's figure in the user's folder: exit status $status: $(cat "$work/err")"
if ! whole_picture svg "$work/own/fig.svg" || cmp -s "$work/old.svg" "$work/own/fig.svg"; then
    fail "a user over root's figure in the user's folder: no new figure"
fi
owner=$(stat -c '%U %a' "$work/own/fig.svg")
[ "$owner" = "nobody 644" ] || fail "a user over root's figure in the user's folder made it $owner, not nobody 644"
holds "$work/own" "fig.svg"
ok "a user replacing root's figure in the user's own folder"

# A file the user may write in a folder it may not: the folder is named, the file kept.
# Cases: the path given | the folder the message names | where kirvo runs.
mkdir "$work/locked" "$work/open"
install -o nobody -m 644 "$work/old.svg" "$work/locked/fig.svg"
ln -s ../locked/fig.svg "$work/open/link.svg"
chown nobody "$work/open"
while IFS='|' read -r given folder from; do
    # shellcheck disable=SC2034  # read through figure's nameref
    in_folder=(env -C "$from" "${as_nobody[@]}")
    figure in_folder "$given" "${small[@]}" --demes 2
    failed_with "$given" "Cannot write the picture '$given': the folder '$folder' is not writable."
    cmp -s "$work/old.svg" "$work/locked/fig.svg" || fail "$given: the figure in the locked folder changed"
    holds "$work/locked" "fig.svg"
    ok "a writable figure in a locked folder, given as $given"
done <<CASES
$work/locked/fig.svg|$work/locked|/
fig.svg|.|$work/locked
link.svg|../locked|$work/open
$work/open/link.svg|$work/open/../locked|/
CASES

# A path of 4,090 bytes, the file's name 100 of them.
# repeat C N: the character C N times.
repeat() { printf '%*s' "$2" '' | tr ' ' "$1"; }
long=$work/long
while [ $((3989 - ${#long})) -gt 400 ]; do long+=/$(repeat d 200); done
[ $((3989 - ${#long})) -gt 256 ] && long+=/$(repeat e 150)
long+=/$(repeat e $((3989 - ${#long} - 1)))
mkdir -p "$long"
long+=/$(repeat f 96).svg
[ "${#long}" = 4090 ] || fail "the long path is ${#long} bytes, not 4090"
cp "$work/old.svg" "$long"
figure as_root "$long" "${small[@]}" --demes 2
[ "$status" = 0 ] || fail "a 4,090-byte path: exit status $status: $(cat "$work/err")"
if ! whole_picture svg "$long" || cmp -s "$work/old.svg" "$long"; then
    fail "a 4,090-byte path: no new figure"
fi
holds "$(dirname "$long")" "$(basename "$long")"
ok "a 4,090-byte path"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "passed"
