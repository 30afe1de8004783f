#!/usr/bin/env bash
# Runs a command on a desktop of its own: an X server without a screen
# (1280x1024), the openbox window manager and a panel along the bottom edge
# that keeps windows off its strip. Without those tools the command runs
# with KELVORA_ON_DESKTOP=none, so the test can say why it skips.
set -u
for tool in Xvfb openbox trayer xprop; do
    if ! command -v "$tool" >/dev/null; then
        KELVORA_ON_DESKTOP=none exec "$@"
    fi
done
number=$((500 + $$ % 300))
while [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; do
    number=$((number + 1))
done
export DISPLAY=":${number}"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 300); do [ -e "/tmp/.X11-unix/X${number}" ] && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
# The panel is up once the window manager takes its strip off the work area;
# a panel that has not come up after a while is started again.
for _ in 1 2 3; do
    trayer --edge bottom --align center --widthtype percent --width 100 --heighttype pixel \
        --height 32 --SetDockType true --SetPartialStrut true --transparent false >/dev/null 2>&1 &
    panel=$!
    pids+=($panel)
    for _ in $(seq 100); do
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q ', 992' && break 2
        sleep 0.1
    done
    kill "$panel" 2>/dev/null
done
export QT_QPA_PLATFORM=xcb KELVORA_ON_DESKTOP=1 DBUS_SESSION_BUS_ADDRESS=disabled:
"$@"
