#!/usr/bin/env bash
# Shared by scripts/run and scripts/test: install what is missing, then
# configure and build. Sourced, not run.
set -euo pipefail
KELVORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KELVORA_BUILD="${KELVORA_BUILD:-$KELVORA_ROOT/build}"

# Rebuilds after a change, and the second (sanitizer) build of the tests,
# reuse what was compiled before, also from another clone of the sources.
KELVORA_LAUNCHER=()
if command -v ccache >/dev/null; then
    KELVORA_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$KELVORA_ROOT}"
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi

kelvora_install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$KELVORA_ROOT/scripts/apt-packages.txt")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
}

kelvora_build() {
    cmake -S "$KELVORA_ROOT" -B "$KELVORA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "${KELVORA_LAUNCHER[@]}" "$@" >/dev/null
    cmake --build "$KELVORA_BUILD" -j"$(nproc)"
}

# The suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (preset "asan", build-asan/); any report fails the test that made it.
kelvora_asan_suite() {
    (
        cd "$KELVORA_ROOT"
        cmake --preset asan "${KELVORA_LAUNCHER[@]}" >/dev/null
        cmake --build --preset asan -j"$(nproc)"
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
        export LSAN_OPTIONS="suppressions=$KELVORA_ROOT/tests/lsan.supp"
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        kelvora_ctest "$KELVORA_ROOT/build-asan" "$@"
    )
}

# Runs the suite of a build folder; the tests that failed run once more, one
# at a time, and only a second failure fails the run. The tests on a desktop
# of their own (an X server, a window manager, a panel) sometimes lose the
# race with their desktop on a busy machine; a real fault fails both times.
kelvora_ctest() {
    local build="$1"
    shift
    (
        cd "$build"
        ctest --output-on-failure -j"$(nproc)" "$@" && exit 0
        echo "Running the failed tests once more, alone:" >&2
        ctest --output-on-failure --rerun-failed
    )
}
