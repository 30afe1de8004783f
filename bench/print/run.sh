#!/usr/bin/env bash
# Prints 100 photo-like JPEGs (4000 x 3000 with shapes, fine detail and
# sensor-like noise, a quarter of them portrait), four to a page at 300 dpi,
# to PDF with Kelvora, with ImageMagick's montage (pages joined by img2pdf)
# and with plain img2pdf, and reports time, peak memory and file size of each;
# also the program's own /PrintToPDF on the same list saved as a document.
# The corpus is made once and kept in the work folder.
# Goals: at most 0.5x img2pdf's time and 0.05x montage's, under 200 MB peak
# memory, a PDF no larger than montage's. Kelvora and img2pdf count the
# fastest of three turns each, montage (minutes long) its one run.
#   bench/print/run.sh [work folder]     (KELVORA_BUILD: the build folder)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${KELVORA_BUILD:-$here/../../build}"
work="${1:-${TMPDIR:-/tmp}/kelvora-bench-print}"
mkdir -p "$work"
corpus="$work/photos"
tool="$build/bin/bench_print"
kelvora_program="$build/bin/kelvora"
if [ ! -x "$tool" ] || [ ! -x "$kelvora_program" ]; then
    cmake -S "$here/../.." -B "$build" -DKELVORA_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" --target bench_print kelvora -j"$(nproc)"
fi
for program in montage img2pdf /usr/bin/time; do
    command -v "$program" >/dev/null || { echo "missing: $program" >&2; exit 1; }
done

export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/config" # the stored first-run layout, not the user's
echo "corpus: 100 pictures in $corpus"
"$tool" make-corpus "$corpus" 100
sync

# name, then the command; adds the run's seconds and peak resident kilobytes
# to the name's list
measure() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M" -a -o "$work/$name.runs" "$@" >"$work/$name.log" 2>&1 ||
        { echo "$name failed:" >&2; cat "$work/$name.log" >&2; exit 1; }
}

# the fastest run's seconds and the largest peak of any run
summarise() {
    sort -n "$work/$1.runs" | awk '$1 ~ /^[0-9.]+$/ { if (!t) t = $1; if ($2 > m) m = $2 }
        END { print t, m }' >"$work/$1.time"
}

# Debian's ImageMagick policy allows far less than 100 large pictures; a
# private policy lifts the limits for montage alone.
mkdir -p "$work/imagemagick"
cat >"$work/imagemagick/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="area" value="2GP"/>
  <policy domain="resource" name="disk" value="16GiB"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
</policymap>
POLICY

rm -rf "$work/montage" && mkdir -p "$work/montage"
rm -f "$work"/*.runs
# A shared machine's speed drifts: the two quick tools take turns, three
# times, and each counts its fastest run. They go first, before montage's
# ten gigabytes push everything else out of memory.
for round in 1 2 3; do
    measure kelvora "$tool" print "$corpus" "$work/kelvora.pdf"
    measure img2pdf img2pdf "$corpus"/*.jpg -o "$work/img2pdf.pdf"
done
measure kelvora-one-by-one "$tool" print "$corpus" "$work/kelvora-one-by-one.pdf" --one-by-one
# The program itself, as a script would print the same list.
"$tool" save-document "$corpus" "$work/album.kvd" >/dev/null 2>&1
measure kelvora-program "$kelvora_program" /PrintToPDF "$work/album.kvd" "$work/kelvora-program.pdf"
measure montage env MAGICK_CONFIGURE_PATH="$work/imagemagick" bash -c "montage \
    '$corpus'/*.jpg -tile 2x2 -geometry 1140x855+15+15 -density 300 -quality 92 \
    '$work/montage/page-%03d.jpg' && img2pdf '$work'/montage/page-*.jpg -o '$work/montage.pdf'"
for name in kelvora kelvora-one-by-one kelvora-program montage img2pdf; do
    summarise "$name"
done

printf '\n%-22s %9s %11s %10s\n' "tool" "seconds" "peak MB" "PDF MB"
for name in kelvora kelvora-one-by-one kelvora-program montage img2pdf; do
    read -r seconds kilobytes <"$work/$name.time"
    bytes=$(stat -c %s "$work/$name.pdf")
    awk -v n="$name" -v s="$seconds" -v k="$kilobytes" -v b="$bytes" \
        'BEGIN { printf "%-22s %9.2f %11.0f %10.1f\n", n, s, k / 1024, b / 1048576 }'
done
for name in kelvora img2pdf; do
    printf '%s runs (s):' "$name"
    awk '$1 ~ /^[0-9.]+$/ { printf " %s", $1 }' "$work/$name.runs"
    echo
done
read -r k kmem <"$work/kelvora.time"
read -r m _ <"$work/montage.time"
read -r i _ <"$work/img2pdf.time"
awk -v k="$k" -v m="$m" -v i="$i" -v mem="$kmem" \
    -v kb="$(stat -c %s "$work/kelvora.pdf")" -v mb="$(stat -c %s "$work/montage.pdf")" 'BEGIN {
    printf "\nkelvora / montage: %.3f (goal 0.05)\nkelvora / img2pdf: %.3f (goal 0.5)\n", k / m, k / i
    printf "kelvora peak memory: %.0f MB (goal under 200)\n", mem / 1024
    printf "kelvora PDF / montage PDF: %.2f (goal at most 1)\n", kb / mb }'
