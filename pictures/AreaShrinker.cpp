// SPDX-License-Identifier: GPL-3.0-or-later
#include "AreaShrinker.h"

#include "RecycledImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelvora {

namespace {

using Pair = AreaShrinker::Pair;
// Four pixels' channels: two SSE registers, or one AVX2 register.
using Quad = std::uint16_t __attribute__((vector_size(32)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

constexpr int Whole = 256; // the weights of one output pixel add up to this
constexpr std::uint16_t Round = Whole / 2;
constexpr Bytes16 Opaque = {0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff};

// Vectors pass between these helpers only inside one kernel, always inlined,
// so each kernel gets the instructions of its own target and no vector ever
// crosses a call: the warning about the AVX calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename V> [[gnu::always_inline]] inline V Get(const void *p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V> [[gnu::always_inline]] inline void Put(void *p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

// acc[i] += row * weight, and next[i] += row * overflow when a source row
// straddles two output rows; `pixels` whole pixels of BGRX.
template <bool Straddles>
[[gnu::always_inline]] inline void DownT(const uchar *row, int pixels, std::uint16_t weight,
                                         std::uint16_t overflow, Pair *acc, Pair *next)
{
    int i = 0; // in pairs
    for (; 2 * i + 4 <= pixels; i += 2) {
        const Quad p = __builtin_convertvector(Get<Bytes16>(row + 8 * i), Quad);
        Put(acc + i, Get<Quad>(acc + i) + p * weight);
        if constexpr (Straddles)
            Put(next + i, Get<Quad>(next + i) + p * overflow);
    }
    for (; 2 * i < pixels; ++i) {
        // The odd last pixel counts twice, in both halves of its pair.
        Bytes b;
        std::memcpy(&b, row + 8 * i, 4);
        std::memcpy(reinterpret_cast<uchar *>(&b) + 4, row + 8 * i + (2 * i + 1 < pixels ? 4 : 0),
                    4);
        const Pair p = __builtin_convertvector(b, Pair);
        acc[i] += p * weight;
        if constexpr (Straddles)
            next[i] += p * overflow;
    }
}

// Column sums (an even number of pairs) back to pixels.
[[gnu::always_inline]] inline void PixelsT(const Pair *sums, int pairs, uchar *out)
{
    for (int i = 0; i < pairs; i += 2) {
        const Quad q = (Get<Quad>(sums + i) + Round) >> 8;
        Put(out + 8 * i, __builtin_convertvector(q, Bytes16));
    }
}

// One output pixel from the source pixels at `from`, four at a time
// (`Chunks` fours, or `chunks` when Chunks is 0): its channels summed over
// the even and over the odd source pixels, side by side.
template <int Chunks>
[[gnu::always_inline]] inline Pair Pixel(const uchar *from, const Pair *weights, int chunks)
{
    const int n = Chunks > 0 ? Chunks : chunks;
    Quad sum{};
    for (int c = 0; c < n; ++c)
        sum +=
            __builtin_convertvector(Get<Bytes16>(from + 16 * c), Quad) * Get<Quad>(weights + 2 * c);
    return __builtin_shufflevector(sum, sum, 0, 1, 2, 3, 4, 5, 6, 7) +
           __builtin_shufflevector(sum, sum, 8, 9, 10, 11, 12, 13, 14, 15);
}

// Four output pixels: each one's source pixels are read whole, so the loads
// are plain contiguous ones.
template <int Chunks>
[[gnu::always_inline]] inline Bytes16 Group(const uchar *row, const int *first, const Pair *weights,
                                            int chunks)
{
    const int step = 2 * (Chunks > 0 ? Chunks : chunks);
    const Pair a = Pixel<Chunks>(row + 4 * first[0], weights, chunks);
    const Pair b = Pixel<Chunks>(row + 4 * first[1], weights + step, chunks);
    const Pair c = Pixel<Chunks>(row + 4 * first[2], weights + 2 * step, chunks);
    const Pair d = Pixel<Chunks>(row + 4 * first[3], weights + 3 * step, chunks);
    const Pair ab = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                    __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
    const Pair cd = __builtin_shufflevector(c, d, 0, 1, 2, 3, 8, 9, 10, 11) +
                    __builtin_shufflevector(c, d, 4, 5, 6, 7, 12, 13, 14, 15);
    const Quad sum =
        __builtin_shufflevector(ab, cd, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15) +
        Round;
    return __builtin_convertvector(sum >> 8, Bytes16) | Opaque;
}

// Across a row, four output pixels at a time.
template <int Chunks>
[[gnu::always_inline]] inline void AcrossT(const uchar *row, const int *first, const Pair *weights,
                                           int chunks, int width, uchar *out)
{
    const int step = 8 * (Chunks > 0 ? Chunks : chunks); // four pixels' weights, in pairs
    int x = 0;
    for (; x + 4 <= width; x += 4, first += 4, weights += step, out += 16)
        Put(out, Group<Chunks>(row, first, weights, chunks));
    if (x < width) {
        const Bytes16 last = Group<Chunks>(row, first, weights, chunks);
        std::memcpy(out, &last, 4 * std::size_t(width - x));
    }
}

[[gnu::always_inline]] inline void AcrossAnyT(const uchar *row, const int *first,
                                              const Pair *weights, int chunks, int width,
                                              uchar *out)
{
    // Up to four source pixels for each output pixel: shrinking by less than three.
    if (chunks == 1)
        return AcrossT<1>(row, first, weights, chunks, width, out);
    return AcrossT<0>(row, first, weights, chunks, width, out);
}

// The same kernels for every processor, and on x86-64 once more for
// processors with AVX2, where a Quad is one register.
#define KELVORA_SHRINK_KERNELS(Suffix, Target)                                                     \
    Target void Down##Suffix(const uchar *row, int pixels, std::uint16_t weight, Pair *acc)        \
    {                                                                                              \
        DownT<false>(row, pixels, weight, 0, acc, nullptr);                                        \
    }                                                                                              \
    Target void DownSplit##Suffix(const uchar *row, int pixels, std::uint16_t weight,              \
                                  std::uint16_t overflow, Pair *acc, Pair *next)                   \
    {                                                                                              \
        DownT<true>(row, pixels, weight, overflow, acc, next);                                     \
    }                                                                                              \
    Target void Pixels##Suffix(const Pair *sums, int pairs, uchar *out)                            \
    {                                                                                              \
        PixelsT(sums, pairs, out);                                                                 \
    }                                                                                              \
    Target void Across##Suffix(const uchar *row, const int *first, const Pair *weights,            \
                               int chunks, int width, uchar *out)                                  \
    {                                                                                              \
        AcrossAnyT(row, first, weights, chunks, width, out);                                       \
    }

KELVORA_SHRINK_KERNELS(Plain, )
#if defined(__x86_64__)
KELVORA_SHRINK_KERNELS(Avx2, [[gnu::target("avx2")]])
#endif
#undef KELVORA_SHRINK_KERNELS

} // namespace

struct AreaShrinker::Kernels
{
    void (*down)(const uchar *, int, std::uint16_t, Pair *);
    void (*downSplit)(const uchar *, int, std::uint16_t, std::uint16_t, Pair *, Pair *);
    void (*pixels)(const Pair *, int, uchar *);
    void (*across)(const uchar *, const int *, const Pair *, int, int, uchar *);
};

namespace {

constexpr AreaShrinker::Kernels PlainKernels{DownPlain, DownSplitPlain, PixelsPlain, AcrossPlain};
#if defined(__x86_64__)
constexpr AreaShrinker::Kernels Avx2Kernels{DownAvx2, DownSplitAvx2, PixelsAvx2, AcrossAvx2};
#endif

const AreaShrinker::Kernels *BestKernels()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        return &Avx2Kernels;
#endif
    return &PlainKernels;
}

} // namespace

bool AreaShrinker::CanShrink(QSize from, QSize to)
{
    return !from.isEmpty() && !to.isEmpty() && to.width() <= from.width() &&
           to.height() <= from.height() && qint64(to.width()) * MaxSpan >= from.width() &&
           qint64(to.height()) * MaxSpan >= from.height();
}

// Output pixel j covers [j * from, (j + 1) * from) and source pixel k covers
// [k * to, (k + 1) * to) on one scale; each weight is the share of the overlap.
QList<AreaShrinker::Taps> AreaShrinker::Spread(int from, int to, QList<std::uint16_t> &weights)
{
    QList<Taps> taps(to);
    for (int j = 0; j < to; ++j) {
        const qint64 begin = qint64(j) * from;
        const qint64 end = begin + from;
        Taps &t = taps[j];
        t.first = int(begin / to);
        t.count = int((end - 1) / to) - t.first + 1;
        t.weights = int(weights.size());
        int sum = 0;
        int largest = t.weights;
        for (int k = t.first; k < t.first + t.count; ++k) {
            const qint64 overlap =
                std::min(end, qint64(k + 1) * to) - std::max(begin, qint64(k) * to);
            const int w = int((overlap * Whole + from / 2) / from);
            weights.append(std::uint16_t(w));
            sum += w;
            if (w > weights[largest])
                largest = int(weights.size()) - 1;
        }
        weights[largest] = std::uint16_t(weights[largest] + Whole - sum);
    }
    return taps;
}

AreaShrinker::AreaShrinker(QSize from, QSize to, Vectors vectors)
    : m_kernels(vectors == Vectors::Best ? BestKernels() : &PlainKernels), m_from(from), m_to(to),
      m_out(RecycledImage(to, QImage::Format_RGB32))
{
    Q_ASSERT(CanShrink(from, to));
    // Across, every output pixel reads its source pixels in fours, as many
    // fours as the widest one needs (zero weights for the rest); the last
    // group of four output pixels is filled up with copies of the last one.
    QList<std::uint16_t> spread;
    const QList<Taps> columns = Spread(from.width(), to.width(), spread);
    int taps = 1;
    for (const Taps &t : columns)
        taps = std::max(taps, t.count);
    m_chunks = (taps + 3) / 4;
    const int groups = (to.width() + 3) / 4;
    m_firsts.resize(4 * groups);
    m_weights.fill(Pair{}, qsizetype(4) * groups * m_chunks * 2);
    for (int x = 0; x < 4 * groups; ++x) {
        const Taps &t = columns[std::min(x, to.width() - 1)];
        m_firsts[x] = t.first;
        for (int i = 0; i < t.count; ++i) {
            // Each four source pixels' weights are a Quad: two Pairs.
            Pair &w = m_weights[(x * m_chunks + i / 4) * 2 + (i % 4) / 2];
            for (int c = 0; c < 4; ++c)
                w[(i % 2) * 4 + c] = spread[t.weights + i];
        }
    }

    QList<std::uint16_t> rowWeights;
    const QList<Taps> rows = Spread(from.height(), to.height(), rowWeights);
    // Shrinking, a source row falls in one output row or straddles two.
    m_rows.resize(from.height());
    QList<bool> seen(from.height(), false);
    for (int j = 0; j < to.height(); ++j) {
        for (int i = 0; i < rows[j].count; ++i) {
            const int k = rows[j].first + i;
            const int w = rowWeights[rows[j].weights + i];
            if (!seen[k]) {
                m_rows[k] = {j, w, 0};
                seen[k] = true;
            } else {
                m_rows[k].overflow = w;
            }
        }
    }
    const int sumPairs = ((from.width() + 3) / 4) * 2;
    m_current.fill(Pair{}, sumPairs);
    m_next.fill(Pair{}, sumPairs);
    // The last output pixel's fours may reach past the row's end, onto zeros.
    m_row.fill(0, qsizetype(sumPairs) * 8 + 16 * m_chunks);
}

void AreaShrinker::addRow(const uchar *row)
{
    if (m_nextRow >= m_from.height())
        return;
    const RowShare share = m_rows[m_nextRow];
    while (m_target < share.target) {
        flush(m_current, m_target++);
        std::swap(m_current, m_next);
        std::fill(m_next.begin(), m_next.end(), Pair{});
    }
    // Down first, on whole source rows: contiguous, so the work is plain
    // vector arithmetic; across then runs once per output row only.
    const auto weight = std::uint16_t(share.weight);
    const auto overflow = std::uint16_t(share.overflow);
    if (overflow == 0)
        m_kernels->down(row, m_from.width(), weight, m_current.data());
    else
        m_kernels->downSplit(row, m_from.width(), weight, overflow, m_current.data(),
                             m_next.data());
    if (++m_nextRow == m_from.height()) {
        flush(m_current, m_target);
        if (m_target + 1 < m_to.height())
            flush(m_next, m_target + 1);
    }
}

void AreaShrinker::flush(const QList<Pair> &down, int target)
{
    // The column sums back to pixels, then across into the output row.
    m_kernels->pixels(down.constData(), int(down.size()), m_row.data());
    m_kernels->across(m_row.constData(), m_firsts.constData(), m_weights.constData(), m_chunks,
                      m_to.width(), m_out.scanLine(target));
}

} // namespace kelvora
