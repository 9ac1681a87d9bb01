#!/usr/bin/env bash
# kirvo --image onto every kind of path, for each picture format: a full file
# system and a nearly full one over a good file (exit 1, the system's reason,
# the good file untouched, no temporary file left), a FIFO and a link to
# /dev/stdout (they receive the picture), a link to a full device (exit 1,
# the device stays a device), a read-only file system.
#
# The file systems are small tmpfs mounts in a mount namespace of the test's
# own, so they vanish with it; that needs root (CAP_SYS_ADMIN). The full
# device is a node of /dev/full's numbers made in the test's directory, so a
# writer that replaced what it was given could not harm the machine's /dev/full.
#
# Usage: figure_file_test.sh <kirvo>
# Exit status: 0 passed, 77 skipped (not root, no mount namespace, no tmpfs), else failed.
set -u -o pipefail

kirvo=${1:?usage: figure_file_test.sh <kirvo>}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# "ok" for a case only when none of its checks failed.
ok() { [ "$failures" = "$reported" ] && echo "ok: $*"; reported=$failures; }

[ -x "$kirvo" ] || { echo "FAIL: no program at $kirvo" >&2; exit 1; }
kirvo=$(realpath "$kirvo")
if [ -z "${KIRVO_FIGURE_NAMESPACE:-}" ]; then
    [ "$(id -u)" = 0 ] || skip "mounting small file systems needs root; run as root to test full and read-only file systems"
    command -v unshare >/dev/null 2>&1 || skip "unshare (util-linux) is missing"
    unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace may be made here (no CAP_SYS_ADMIN)"
    KIRVO_FIGURE_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

# The system's reasons in English, whatever the caller's locale.
export LC_ALL=C.UTF-8
failures=0
reported=0
work=$(mktemp -d)
# The mounts go with the namespace; the folder under them goes here.
trap 'umount -R -l "$work" 2>/dev/null; rm -rf "$work"' EXIT
mount -t tmpfs -o size=8m tmpfs "$work" || skip "cannot mount a tmpfs"
run=(--seed 1 --demes 1 --generations 1)

# Mounts a 1 MiB tmpfs at $1.
small_fs() { mkdir -p "$1" && mount -t tmpfs -o size=1m tmpfs "$1"; }

# Fills the file system at $1 with a file .filler, leaving $2 bytes free (a multiple of 4096).
fill_leaving() {
    [ "$2" -gt 0 ] && head -c "$2" /dev/zero >"$1/.room"
    head -c 2m /dev/zero >"$1/.filler" 2>/dev/null
    rm -f "$1/.room"
    [ "$(df -B1 --output=avail "$1" | tail -1 | tr -d ' ')" = "$2" ] || fail "$1: could not leave $2 bytes free"
}

# Whether file $2 is a whole picture of kind $1.
whole_picture() {
    case $1 in
        png) [ "$(head -c 8 "$2" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] &&
             [ "$(tail -c 8 "$2" | od -An -tx1 | tr -d ' ')" = 49454e44ae426082 ] ;;
        svg) head -c 100 "$2" | grep -q '<?xml' && tail -c 20 "$2" | grep -q '</svg>' ;;
        pdf) [ "$(head -c 5 "$2")" = %PDF- ] && tail -c 10 "$2" | grep -q '%%EOF' ;;
    esac
}

# Runs kirvo with the picture at $1; its exit status in status, its messages in $work/err.
figure() {
    status=0
    timeout 60 "$kirvo" "${run[@]}" --image "$1" >"$work/out" 2>"$work/err" || status=$?
}

# Checks the last run failed with the reason $2 for the picture $1.
failed_with() {
    local expected="Cannot write the picture '$1': $2."
    [ "$status" = 1 ] || fail "$1: exit status $status, not 1"
    [ "$(cat "$work/err")" = "$expected" ] || fail "$1: said '$(cat "$work/err")', not '$expected'"
}

# Checks that directory $1 holds exactly the names $2 (sorted, space-separated).
holds() {
    local names
    names=$(ls -A "$1" | sort | tr '\n' ' ' | sed 's/ $//')
    [ "$names" = "$2" ] || fail "$1 holds '$names', not '$2' (a temporary file left behind?)"
}

for kind in png svg pdf; do
    dir=$work/$kind
    mkdir -p "$dir"
    figure "$dir/good.$kind"
    { [ "$status" = 0 ] && whole_picture "$kind" "$dir/good.$kind"; } || fail "$kind: no good picture to start from"

    # A full file system.
    small_fs "$dir/full" || skip "cannot mount a small tmpfs"
    fill_leaving "$dir/full" 0
    figure "$dir/full/fig.$kind"
    failed_with "$dir/full/fig.$kind" "No space left on device"
    holds "$dir/full" ".filler"
    ok "$kind onto a full file system"

    # A small picture, a good file of its kind already there, too little room beside it.
    small_fs "$dir/near" || skip "cannot mount a small tmpfs"
    cp "$dir/good.$kind" "$dir/near/b.$kind"
    fill_leaving "$dir/near" 8192
    figure "$dir/near/b.$kind"
    failed_with "$dir/near/b.$kind" "No space left on device"
    cmp -s "$dir/good.$kind" "$dir/near/b.$kind" || fail "$kind: the good file was not kept as it was"
    holds "$dir/near" ".filler b.$kind"
    ok "$kind onto a nearly full file system keeps the file there"

    # A FIFO, read while kirvo writes.
    mkfifo "$dir/fifo.$kind"
    timeout 60 cat "$dir/fifo.$kind" >"$dir/from-fifo" &
    reader=$!
    figure "$dir/fifo.$kind"
    wait "$reader"
    [ "$status" = 0 ] || fail "$kind into a FIFO: exit status $status: $(cat "$work/err")"
    [ -p "$dir/fifo.$kind" ] || fail "$kind: the FIFO is no longer a FIFO"
    whole_picture "$kind" "$dir/from-fifo" || fail "$kind: the FIFO's reader got no whole picture"
    ok "$kind into a FIFO"

    # A link to a full device.
    mknod "$dir/full-device" c 1 7
    ln -s "$dir/full-device" "$dir/device.$kind"
    figure "$dir/device.$kind"
    failed_with "$dir/device.$kind" "No space left on device"
    [ -c "$dir/full-device" ] || fail "$kind: the full device is no longer a device"
    [ -L "$dir/device.$kind" ] || fail "$kind: the link to the full device is gone"
    rm -f "$dir/full-device" "$dir/device.$kind"
    ok "$kind onto a link to a full device"

    # A link to /dev/stdout, a pipe: kirvo's lines (asked for by --csv), then
    # the picture; without an output option the picture alone.
    ln -s /dev/stdout "$dir/stdout.$kind"
    status=0
    (cd "$dir" && timeout 60 "$kirvo" "${run[@]}" --image "stdout.$kind" 2>"$work/err" | cat >"$dir/alone") || status=$?
    [ "$status" = 0 ] || fail "$kind alone to /dev/stdout: exit status $status: $(cat "$work/err")"
    whole_picture "$kind" "$dir/alone" || fail "$kind alone to /dev/stdout: not the picture alone"
    rm -f "$dir/alone"
    (cd "$dir" && timeout 60 "$kirvo" "${run[@]}" --csv --image "stdout.$kind" 2>"$work/err" | cat >"$dir/piped") || status=$?
    timeout 60 "$kirvo" "${run[@]}" --csv >"$dir/lines"
    lines=$(stat -c %s "$dir/lines")
    [ "$status" = 0 ] || fail "$kind to /dev/stdout: exit status $status: $(cat "$work/err")"
    cmp -s -n "$lines" "$dir/lines" "$dir/piped" || fail "$kind to /dev/stdout: the run's lines do not come first"
    tail -c +$((lines + 1)) "$dir/piped" >"$dir/from-stdout"
    whole_picture "$kind" "$dir/from-stdout" || fail "$kind to /dev/stdout: no whole picture after the lines"
    holds "$dir" "fifo.$kind from-fifo from-stdout full good.$kind lines near piped stdout.$kind"
    ok "$kind to a link to /dev/stdout"

    # A read-only file system with a good file in it.
    mkdir "$dir/ro" && mount -t tmpfs -o size=1m tmpfs "$dir/ro" && cp "$dir/good.$kind" "$dir/ro/" &&
        mount -o remount,ro "$dir/ro" || skip "cannot mount a read-only tmpfs"
    figure "$dir/ro/good.$kind"
    failed_with "$dir/ro/good.$kind" "Read-only file system"
    cmp -s "$dir/good.$kind" "$dir/ro/good.$kind" || fail "$kind: the read-only file changed"
    ok "$kind onto a read-only file system"
done

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "passed"
