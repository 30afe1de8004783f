#!/usr/bin/env bash
# Runs one test binary with private XDG folders that are removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-test.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/config" "$root/data" "$root/cache" "$root/runtime" "$root/home"
chmod 700 "$root/runtime"
export XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime" KELVORA_TEST_HOME="$root/home"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$@"
