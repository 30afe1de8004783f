#!/usr/bin/env bash
# Times a 5 x 5 Album Viewer page of 25 photographs (6000 x 4000 JPEGs) in
# 256 x 256 cells: cold (empty thumbnail cache) and warm, next to
# vipsthumbnail -s 256 on the same files, for plain JPEGs and for camera-style
# ones that carry an EXIF thumbnail. Goals: cold at most 0.5x vipsthumbnail on
# two cores, warm page under 50 ms, peak memory under 150 MB.
#
#   bench/albumviewer/run.sh        (KELVORA_BUILD picks the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KELVORA_BUILD:-$root/build}"
corpus="${KELVORA_BENCH_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvora-bench/album}"
runs="${RUNS:-3}"

need=()
command -v vipsthumbnail >/dev/null || need+=(libvips-tools)
command -v exiftool >/dev/null || need+=(libimage-exiftool-perl)
/usr/bin/python3 -c 'import PIL' 2>/dev/null || need+=(python3-pil)
if [ ${#need[@]} -gt 0 ]; then
    sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y --no-install-recommends "${need[@]}"
fi

/usr/bin/python3 "$root/bench/pictures/make_corpus.py" "$corpus" 25 | tail -n 1
camera="$corpus-camera"
mkdir -p "$camera"
for f in "$corpus"/photo_*.jpg; do
    out="$camera/$(basename "$f")"
    [ -s "$out" ] && continue
    # A camera's 3:2 thumbnail, large enough for a 256-pixel cell.
    vipsthumbnail -s 320 -o "$out.thumb.jpg[Q=85]" "$f"
    cp "$f" "$out"
    exiftool -q -overwrite_original "-ThumbnailImage<=$out.thumb.jpg" "$out"
    rm -f "$out.thumb.jpg"
done

cmake -S "$root" -B "$build" -DKELVORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_album_viewer -j"$(nproc)" >/dev/null
bench="$build/bin/bench_album_viewer"
export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
best() { sort -g | head -n 1; }
wall() {
    local start end
    start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

for set in "$corpus" "$camera"; do
    files=("$set"/photo_*.jpg)
    cat "${files[@]}" >/dev/null # page cache warm for everyone
    vips=() cold=() warm=() rss=()
    for _ in $(seq "$runs"); do
        vips+=("$(wall vipsthumbnail -s 256 -o "$out/%s.jpg" "${files[@]}")")
        rm -rf "$out/thumbs"
        line=$("$bench" --threads 2 --cache "$out/thumbs" "$set")
        cold+=("$(echo "$line" | field ms)"); rss+=("$(echo "$line" | field peak_rss_mib)")
        line=$("$bench" --threads 2 --cache "$out/thumbs" "$set")
        warm+=("$(echo "$line" | field ms)"); rss+=("$(echo "$line" | field peak_rss_mib)")
    done
    v=$(printf '%s\n' "${vips[@]}" | best)
    c=$(printf '%s\n' "${cold[@]}" | best)
    w=$(printf '%s\n' "${warm[@]}" | best)
    r=$(printf '%s\n' "${rss[@]}" | sort -g | tail -n 1)
    printf '== %s (%d pictures, best of %d)\n' "$(basename "$set")" "${#files[@]}" "$runs"
    printf 'vipsthumbnail -s 256 (whole process)  %7.0f ms\n' "$(awk -v v="$v" 'BEGIN { print v * 1000 }')"
    printf 'kelvora page, cold cache, 2 threads   %7.0f ms  ratio %.2fx\n' "$c" "$(awk -v c="$c" -v v="$v" 'BEGIN { print c / 1000 / v }')"
    printf 'kelvora page, warm cache, 2 threads   %7.0f ms\n' "$w"
    printf 'peak memory                           %7.1f MiB\n' "$r"
done
