#!/usr/bin/env bash
# Installs the build into a fresh prefix (one with a space and a quote in its
# name), runs the uninstall script the install left, and checks that nothing
# of ours is left below the prefix.
set -euo pipefail
build=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
prefix="$root/it's a prefix"
mkdir -p "$prefix/share/applications"
echo "[Desktop Entry]" > "$prefix/share/applications/other.desktop"
cmake --install "$build" --prefix "$prefix" >/dev/null
script=$(find "$prefix" -name kelvora-uninstall)
[ -x "$script" ] || { echo "no uninstall script installed"; exit 1; }
for f in bin/kelvora share/applications/kelvora.desktop share/man/man1/kelvora.1.gz \
         share/icons/hicolor/48x48/apps/kelvora.png share/doc/kelvora/copyright; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
trayvane=$(find "$prefix" -name 'libtrayvane.so*' | sort)
[ "$(echo "$trayvane" | wc -l)" -eq 2 ] || { echo "tray library not once with its link: $trayvane"; exit 1; }
"$script"
left=$(cd "$prefix" && find . -mindepth 1 ! -path ./share ! -path ./share/applications \
    ! -path ./share/applications/other.desktop)
if [ -n "$left" ]; then
    echo "left behind:"; echo "$left"; exit 1
fi
[ -f "$prefix/share/applications/other.desktop" ] || { echo "removed a file not ours"; exit 1; }
echo "install and uninstall: nothing left"
