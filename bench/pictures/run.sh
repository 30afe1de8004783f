#!/usr/bin/env bash
# Times an album page of 25 photographs (6000 x 4000 JPEGs) fitted into
# 256 x 256 boxes by Kelvora's picture loading, one thread and all cores, next
# to vipsthumbnail -s 256 on the same files, and prints the ratios.
# Goals: at most 0.9x vipsthumbnail's time on one core, 0.5x on two, peak
# memory under 100 MB.
#
#   bench/pictures/run.sh            (KELVORA_BUILD picks the build folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KELVORA_BUILD:-$root/build}"
corpus="${KELVORA_BENCH_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvora-bench/album}"
runs="${RUNS:-5}"

need=()
command -v vipsthumbnail >/dev/null || need+=(libvips-tools)
/usr/bin/python3 -c 'import PIL' 2>/dev/null || need+=(python3-pil)
if [ ${#need[@]} -gt 0 ]; then
    sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y --no-install-recommends "${need[@]}"
fi

echo "== corpus in $corpus"
/usr/bin/python3 "$root/bench/pictures/make_corpus.py" "$corpus" 25 | tail -n 3
files=("$corpus"/photo_*.jpg)

echo "== building bench_album_page in $build"
cmake -S "$root" -B "$build" -DKELVORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_album_page -j"$(nproc)" >/dev/null
bench="$build/bin/bench_album_page"
export QT_QPA_PLATFORM=offscreen

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$out/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

best() { sort -g | head -n 1; }
# Whole-process wall time for both, start-up included.
timed() {
    local start end
    start=$(date +%s.%N)
    "$@" >"$out/last.txt"
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
peak() { sed -n 's/.*peak_rss_mib=\([0-9.]*\).*/\1/p' "$out/last.txt"; }

# One warm-up that fills the page cache, then rounds that take turns so a
# busy machine slows every contender alike; the best of each is reported.
timed vipsthumbnail -s 256 -o "$out/%s.jpg" "${files[@]}" >/dev/null
timed "$bench" --threads 1 "$corpus" >/dev/null
vips_times=() one=() two=() rss1=() rss2=()
for _ in $(seq "$runs"); do
    vips_times+=("$(timed vipsthumbnail -s 256 -o "$out/%s.jpg" "${files[@]}")")
    one+=("$(timed "$bench" --threads 1 "$corpus")")
    rss1+=("$(peak)")
    two+=("$(timed "$bench" --threads 2 "$corpus")")
    rss2+=("$(peak)")
done
vips=$(printf '%s\n' "${vips_times[@]}" | best)
declare -A wall rss
wall[1]=$(printf '%s\n' "${one[@]}" | best)
wall[2]=$(printf '%s\n' "${two[@]}" | best)
rss[1]=$(printf '%s\n' "${rss1[@]}" | sort -g | tail -n 1)
rss[2]=$(printf '%s\n' "${rss2[@]}" | sort -g | tail -n 1)
"$bench" --threads 2 --save "$out/page.png" "$corpus" >/dev/null
[ -n "${KEEP_PAGE:-}" ] && cp "$out/page.png" "$KEEP_PAGE"

printf '== %d pictures, best of %d runs\n' "${#files[@]}" "$runs"
printf 'vipsthumbnail -s 256     %7.3f s\n' "$vips"
for threads in 1 2; do
    printf 'kelvora, %d thread(s)     %7.3f s  %6.1f pictures/s  peak %5.1f MiB  ratio %.2fx\n' \
        "$threads" "${wall[$threads]}" "$(awk -v n="${#files[@]}" -v t="${wall[$threads]}" 'BEGIN { print n / t }')" \
        "${rss[$threads]}" "$(awk -v t="${wall[$threads]}" -v v="$vips" 'BEGIN { print t / v }')"
done
