#!/usr/bin/env bash
# scripts/lib/services.sh with stand-in CUPS tools: the test queues are added
# when missing, enabled, one accepting and one refusing jobs, and the
# machine's default printer is never changed (no lpadmin -d).
# Usage: services_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
# Every CUPS tool logs its arguments; lpstat -p finds the queues listed in
# $STUB_QUEUES, lpstat -r finds the scheduler running.
# shellcheck disable=SC2016  # the stubs expand them when they run
for tool in lpadmin cupsenable cupsaccept cupsreject cupsd lpinfo; do
    printf '#!/bin/sh\necho "%s $*" >>"$CUPS_LOG"\n' "$tool" >"$tools/$tool"
done
cat >"$tools/lpstat" <<'STUB'
#!/bin/sh
echo "lpstat $*" >>"$CUPS_LOG"
case $1 in
    -r) echo "scheduler is running" ;;
    -p) case " $STUB_QUEUES " in *" $2 "*) echo "printer $2 is idle." ;; *) exit 1 ;; esac ;;
esac
STUB
printf '#!/bin/sh\necho 0\n' >"$tools/id"
chmod +x "$tools"/*

# name | queues already there | lines the log must hold (;-separated)
cases=(
    "no queues yet||lpadmin -p Kirvo_PDF -v cups-pdf:/ -E;lpadmin -p Kirvo_Reject -v cups-pdf:/ -E;cupsaccept Kirvo_PDF;cupsreject -r refuses every job (test queue) Kirvo_Reject"
    "queues there|Kirvo_PDF Kirvo_Reject|cupsenable Kirvo_PDF;cupsenable Kirvo_Reject;cupsaccept Kirvo_PDF;cupsreject -r refuses every job (test queue) Kirvo_Reject"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name queues want <<<"$entry"
    log=$tools/cups.log
    : >"$log"
    PATH="$tools:$PATH" CUPS_LOG="$log" STUB_QUEUES="$queues" bash -c '
        set -euo pipefail
        . "$1"
        kirvo_start_cups' _ "$here/../../scripts/lib/services.sh" >/dev/null || fail "$name: kirvo_start_cups failed"
    IFS=';' read -r -a lines <<<"$want"
    for line in "${lines[@]}"; do
        grep -qxF -- "$line" "$log" || fail "$name: no '$line' in: $(cat "$log")"
    done
    if grep -E '^lpadmin( .*)? -d' "$log"; then fail "$name: the machine's default printer was changed"; fi
    [ "$queues" = "" ] || ! grep -q '^lpadmin -p' "$log" || fail "$name: a queue that is there was added again"
done

[ "$failed" -eq 0 ] && echo "services.sh: all cases passed"
exit "$failed"
