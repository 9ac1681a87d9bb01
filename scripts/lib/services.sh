# Starts what the tests need: a CUPS scheduler with two PDF printer queues,
# and a virtual X display. Sourced by scripts/test. The machine's default
# printer is left as it is: each printing test makes its queue its own
# default through PRINTER and LPDEST, which CUPS reads first.

# The cups-pdf queue the printing tests print on.
KIRVO_PRINTER=${KIRVO_PRINTER:-Kirvo_PDF}
# A second cups-pdf queue that refuses every job, for the test of a failed Print.
KIRVO_REJECTING_PRINTER=${KIRVO_REJECTING_PRINTER:-Kirvo_Reject}
KIRVO_XVFB_DISPLAY=${KIRVO_XVFB_DISPLAY:-:97}

kirvo_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The de_DE.UTF-8 locale, for the decimal-comma tests.
kirvo_german_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    kirvo_as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | kirvo_as_root tee -a /etc/locale.gen >/dev/null
    kirvo_as_root locale-gen >/dev/null
}

# Adds printer $1 on the cups-pdf backend if it is missing and enables it.
kirvo_pdf_queue() {
    if ! lpstat -p "$1" >/dev/null 2>&1; then
        local ppd
        ppd=$(lpinfo -m 2>/dev/null | awk '/[Cc][Uu][Pp][Ss]-[Pp][Dd][Ff]/ {print $1; exit}')
        kirvo_as_root lpadmin -p "$1" -v cups-pdf:/ -E ${ppd:+-m "$ppd"}
    fi
    kirvo_as_root cupsenable "$1"
}

kirvo_start_cups() {
    if ! lpstat -r 2>/dev/null | grep -q "is running"; then
        kirvo_as_root mkdir -p /run/cups
        kirvo_as_root cupsd
        for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
    fi
    lpstat -r | grep -q "is running" || { echo "cupsd did not start" >&2; return 1; }
    kirvo_pdf_queue "$KIRVO_PRINTER"
    kirvo_as_root cupsaccept "$KIRVO_PRINTER"
    kirvo_pdf_queue "$KIRVO_REJECTING_PRINTER"
    kirvo_as_root cupsreject -r "refuses every job (test queue)" "$KIRVO_REJECTING_PRINTER"
}

kirvo_start_xvfb() {
    if ! xdpyinfo -display "$KIRVO_XVFB_DISPLAY" >/dev/null 2>&1; then
        Xvfb "$KIRVO_XVFB_DISPLAY" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/tmp/kirvo-xvfb.log 2>&1 &
        for _ in $(seq 50); do xdpyinfo -display "$KIRVO_XVFB_DISPLAY" >/dev/null 2>&1 && break; sleep 0.2; done
    fi
    xdpyinfo -display "$KIRVO_XVFB_DISPLAY" >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }
    export KIRVO_TEST_DISPLAY=$KIRVO_XVFB_DISPLAY
}
