#!/usr/bin/env bash
# A private CUPS scheduler with one cups-pdf queue named "PDF", for the tests
# that print for real. Sourced; nothing here touches the system's own CUPS.
#
#   kelvora_cups_start   starts it and exports CUPS_SERVER; returns 1 when it
#                        cannot run here (not root, CUPS or cups-pdf missing)
#   kelvora_cups_stop    stops it by its process id and removes its folder

KELVORA_CUPS_DIR=""
KELVORA_CUPS_PID=""

kelvora_cups_start() {
    if [ "$(id -u)" -ne 0 ] || ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null ||
        [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
        echo "cups-test-env: no private CUPS here; printing tests will be skipped" >&2
        return 1
    fi
    local dir ppd
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [ -r "$ppd" ] || { echo "cups-test-env: $ppd missing" >&2; return 1; }
    # A short path: the scheduler's socket name must fit in a socket address.
    dir=$(mktemp -d /tmp/kcups.XXXXXX) || return 1
    chmod 755 "$dir"
    mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/run/certs" "$dir/log"
    cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
CONF
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    KELVORA_CUPS_PID=$!
    KELVORA_CUPS_DIR=$dir
    export CUPS_SERVER="$dir/cups.sock"
    local i
    for i in $(seq 1 100); do
        if lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
            break
        fi
        if ! kill -0 "$KELVORA_CUPS_PID" 2>/dev/null; then
            echo "cups-test-env: cupsd did not start:" >&2
            cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
            kelvora_cups_stop
            return 1
        fi
        sleep 0.1
    done
    if ! lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" 2>"$dir/log/lpadmin.err"; then
        echo "cups-test-env: could not add the PDF queue:" >&2
        cat "$dir/log/lpadmin.err" >&2
        kelvora_cups_stop
        return 1
    fi
    lpadmin -d PDF 2>/dev/null || true
    export KELVORA_CUPS_QUEUE=PDF
    return 0
}

kelvora_cups_stop() {
    if [ -n "$KELVORA_CUPS_PID" ]; then
        kill "$KELVORA_CUPS_PID" 2>/dev/null || true
        wait "$KELVORA_CUPS_PID" 2>/dev/null || true
    fi
    if [ -n "$KELVORA_CUPS_DIR" ]; then
        rm -rf "$KELVORA_CUPS_DIR"
    fi
    KELVORA_CUPS_PID=""
    KELVORA_CUPS_DIR=""
    unset CUPS_SERVER KELVORA_CUPS_QUEUE
}
