#!/usr/bin/env bash
# Printing to a real print queue, as an office prints: a CUPS server of its own (in a temporary
# folder, on a socket there, so that it never touches the system's print service) with a PDF
# printer (cups-pdf), made the default with lpadmin and lpoptions; then the queue tests of the
# test programs (QueuePrint*), which print to it, reject it with cupsreject and stop the server.
# Skipped with its reason where CUPS cannot be installed or started (no root, no cups-pdf).
#   BUILD_DIR   the build whose test programs run (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

skip() {
    echo "cups-print-test: skipped: $*" >&2
    exit 0
}

need=(cupsd lpadmin lpoptions cupsreject cupsaccept)
missing() {
    for p in "${need[@]}"; do
        command -v "$p" >/dev/null 2>&1 || return 0
    done
    [ -x /usr/lib/cups/backend/cups-pdf ] || return 0
    return 1
}
PATH=$PATH:/usr/sbin:/sbin
if missing; then
    if [ "$(id -u)" -ne 0 ]; then
        skip "CUPS and cups-pdf are not installed and this is no root shell to install them"
    fi
    apt-get update -qq -o DPkg::Lock::Timeout=600 >/dev/null 2>&1 || true
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
        --no-install-recommends cups cups-client printer-driver-cups-pdf >/dev/null ||
        skip "CUPS and cups-pdf cannot be installed"
    missing && skip "CUPS or cups-pdf is still missing after installing them"
fi
if [ "$(id -u)" -ne 0 ]; then
    # cups-pdf runs only as root (its backend is mode 0700) and cupsd then drops to user lp.
    skip "the CUPS server with cups-pdf needs root"
fi
[ -x "$build/bin/test_print" ] || skip "no test programs in $build"

root=$(mktemp -d /tmp/dalcor-cups.XXXXXX)
chmod 755 "$root"
queue=dalcorpdf$$
conf=/etc/cups/cups-pdf-$queue.conf
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -f "$conf"
    rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{etc/ppd,spool/tmp,cache,state,log,out}
chmod 1777 "$root/spool/tmp"
chmod 777 "$root/out"
socket=$root/cups.sock
cat >"$root/etc/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
cat >"$root/etc/cups-files.conf" <<EOF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
SystemGroup root
User lp
Group lp
EOF
# The queue's own cups-pdf settings (device cups-pdf:/QUEUE reads cups-pdf-QUEUE.conf): its PDF
# files go to the folder the tests read.
cat >"$conf" <<EOF
Out $root/out
AnonDirName $root/out
Label 0
Grp root
EOF

cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" &
pid=$!
export CUPS_SERVER=$socket
for _ in $(seq 1 100); do
    lpstat -r >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || skip "cupsd did not start: $(cat "$root/log/error_log" 2>/dev/null | tail -3)"
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || skip "cupsd does not answer on $socket"

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
[ -f "$ppd" ] || ppd=$(find /usr/share/ppd -iname 'CUPS-PDF*.ppd*' | head -1)
[ -n "$ppd" ] || skip "cups-pdf's PPD file is missing"
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd"
lpoptions -d "$queue" >/dev/null
echo "cups-print-test: queue $queue on $socket, PDF files in $root/out"

export DALCOR_CUPS_QUEUE=$queue DALCOR_CUPS_OUT=$root/out DALCOR_CUPS_PID=$pid
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
"$build/bin/test_print" --gtest_filter='QueuePrint*' || status=$?
if [ "$status" -ne 0 ]; then
    echo "cups-print-test: failed; the server's log:" >&2
    tail -20 "$root/log/error_log" >&2 || true
    exit "$status"
fi
echo "cups-print-test: passed"
