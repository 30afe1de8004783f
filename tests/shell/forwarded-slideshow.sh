#!/usr/bin/env bash
# On a desktop of its own (on-desktop.sh): a plain-started copy shows only
# its launcher; a second copy started as a launcher starts it asks for a
# slide show. The show must come up full screen and active, and carry the
# second copy's startup id, by which window managers with focus-stealing
# prevention let it take the focus from the window the user started it in.
set -u
build=$1
fixtures=$2
if [ "${KELVORA_ON_DESKTOP:-}" = none ] || ! command -v xdotool >/dev/null; then
    echo "SKIP: Xvfb, openbox, trayer, xprop or xdotool is not installed"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-forward.XXXXXX")
first=
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/start" "$work/list folder" && chmod 700 "$XDG_RUNTIME_DIR"
printf '<[Kelvora Printer DOC]>\r\n<[Printer Item]|[AddNew]>\r\n%s\r\n' \
    "$fixtures/red_300x200.png" > "$work/list folder/show list.kvd"

fail() { echo "FAIL: $*"; exit 1; }
waitfor() { # seconds command...
    local tries=$(($1 * 10)); shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}
launcher_up() { [ -n "$(xdotool search --onlyvisible --class kelvora 2>/dev/null)" ]; }
show_window() { xdotool search --onlyvisible --name '^Slide Show' 2>/dev/null | head -1; }
show_up() { [ -n "$(show_window)" ]; }

(cd "$work/start" && exec "$build/bin/kelvora") >"$work/first.log" 2>&1 &
first=$!
waitfor 20 launcher_up || fail "the first copy showed no window"

(cd "$work/list folder" &&
    DESKTOP_STARTUP_ID="launcher-9_TIME77" "$build/bin/kelvora" /OpenListForSlideShow "show list.kvd") ||
    fail "the second copy did not hand its command over"
waitfor 20 show_up || fail "no slide show window came up"
show=$(show_window)
id=$(xprop -id "$show" _NET_STARTUP_ID)
[[ $id == *'"launcher-9_TIME77"'* ]] || fail "the show does not carry the starting copy's id: $id"
state=$(xprop -id "$show" _NET_WM_STATE)
[[ $state == *_NET_WM_STATE_FULLSCREEN* ]] || fail "the show is not full screen: $state"
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$show" ]; }
waitfor 10 active || fail "the show is not the active window"
echo "PASS"
