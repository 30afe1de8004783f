#!/usr/bin/env bash
# Times a 24 MP camera RAW and a 12 MP HEIC (4032 x 3024, a phone's size) to a
# 256 px thumbnail and to a 6 x 4 inch print cell at 300 dpi through Kelvora's
# picture loading (one thread, best of RUNS), next to the command-line tools
# on the same files:
# simple_dcraw -e (preview extraction) and dcraw_emu (full and half-size
# demosaic) for the RAW, heif-convert (full decode to JPEG) for the HEIC.
#
#   bench/pictures/run_camera.sh     (RAW=file.dng / HEIC=file.heic pick other
#                                     files; KELVORA_BUILD the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KELVORA_BUILD:-$root/build}"
runs="${RUNS:-3}"
work="${KELVORA_BENCH_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvora-bench/camera}"
mkdir -p "$work"

cmake -S "$root" -B "$build" -DKELVORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_camera_pictures -j"$(nproc)" >/dev/null
bench="$build/bin/bench_camera_pictures"
export QT_QPA_PLATFORM=offscreen

raw="${RAW:-$work/sensor-24mp.dng}"
[ -f "$raw" ] || "$bench" --make-dng "$raw"
heic="${HEIC:-$work/phone-12mp.heic}"
if [ ! -f "$heic" ] && command -v heif-enc >/dev/null && command -v convert >/dev/null; then
    # Soft fractal clouds with sensor-like noise: detail everywhere, as in a
    # photograph, so the coder has real work (a flat ramp decodes too fast).
    # x265's fastest preset keeps the encoding to a minute or two.
    nice convert -size 4032x3024 -seed 7 plasma:tan-skyblue -blur 0x1.5 -attenuate 0.25 \
        +noise Gaussian -quality 92 "$work/phone-12mp.jpg"
    nice heif-enc -q 50 -p preset=ultrafast -o "$work/part.heic" "$work/phone-12mp.jpg" >/dev/null
    mv "$work/part.heic" "$heic"
fi
# Phones store a small thumbnail beside the picture; the same photo with one.
thumbed="${heic%.heic}-thumb.heic"
if [ -f "$heic" ] && [ ! -f "$thumbed" ] && [ -f "$work/phone-12mp.jpg" ]; then
    nice heif-enc -q 50 -p preset=ultrafast -t 320 -o "$work/part.heic" "$work/phone-12mp.jpg" >/dev/null
    mv "$work/part.heic" "$thumbed"
fi

# Shell's own timer: the tool's chatter goes away, only the seconds come back.
best() {
    local t b="" TIMEFORMAT=%R
    for _ in $(seq "$runs"); do
        t=$( { time "$@" >/dev/null 2>&1; } 2>&1)
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b=$t; fi
    done
    echo "$b s"
}

echo "== Kelvora (best of $runs)"
files=("$raw")
[ -f "$heic" ] && files+=("$heic")
[ -f "$thumbed" ] && files+=("$thumbed")
"$bench" --runs "$runs" "${files[@]}"

echo "== tools (best of $runs, whole process)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp "$raw" "$out/r.dng"
echo "simple_dcraw -e (preview out): $(best simple_dcraw -e "$out/r.dng")"
echo "dcraw_emu -w -h (half size):    $(best dcraw_emu -w -h -Z "$out/half.ppm" "$raw")"
echo "dcraw_emu -w (full demosaic):   $(best dcraw_emu -w -Z "$out/full.ppm" "$raw")"
if [ -f "$heic" ]; then
    echo "heif-convert (to JPEG):         $(best heif-convert "$heic" "$out/h.jpg")"
fi
