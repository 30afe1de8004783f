// SPDX-License-Identifier: GPL-3.0-or-later
#include "AreaShrinker.h"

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

// Four output pixels, each reading `taps` source pixels from its first.
[[gnu::always_inline]] inline Bytes16 Group(const uchar *row, const int *first, const Pair *weights,
                                            int taps)
{
    Quad sum = Quad{} + Round;
#pragma GCC unroll 4
    for (int k = 0; k < taps; ++k) {
        std::uint32_t four[4];
        for (int i = 0; i < 4; ++i)
            std::memcpy(&four[i], row + 4 * (first[i] + k), 4);
        sum += __builtin_convertvector(Get<Bytes16>(four), Quad) * Get<Quad>(weights + 2 * k);
    }
    return __builtin_convertvector(sum >> 8, Bytes16) | Opaque;
}

// Across a row, four output pixels at a time, each reading `Count` source
// pixels (or `count` when Count is 0).
template <int Count>
[[gnu::always_inline]] inline void AcrossT(const uchar *row, const int *first, const Pair *weights,
                                           int count, int width, uchar *out)
{
    const int taps = Count > 0 ? Count : count;
    int x = 0;
    for (; x + 4 <= width; x += 4, first += 4, weights += 2 * taps, out += 16)
        Put(out, Group(row, first, weights, taps));
    if (x < width) {
        const Bytes16 last = Group(row, first, weights, taps);
        std::memcpy(out, &last, 4 * std::size_t(width - x));
    }
}

[[gnu::always_inline]] inline void AcrossAnyT(const uchar *row, const int *first,
                                              const Pair *weights, int count, int width, uchar *out)
{
    switch (count) {
    case 1:
        return AcrossT<1>(row, first, weights, count, width, out);
    case 2:
        return AcrossT<2>(row, first, weights, count, width, out);
    case 3:
        return AcrossT<3>(row, first, weights, count, width, out);
    default:
        return AcrossT<0>(row, first, weights, count, width, out);
    }
}

// The same kernels twice: for every x86-64, and for processors with AVX2,
// where a Quad is one register.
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
    Target void Across##Suffix(const uchar *row, const int *first, const Pair *weights, int count, \
                               int width, uchar *out)                                              \
    {                                                                                              \
        AcrossAnyT(row, first, weights, count, width, out);                                        \
    }

KELVORA_SHRINK_KERNELS(Plain, )
KELVORA_SHRINK_KERNELS(Avx2, [[gnu::target("avx2")]])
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
constexpr AreaShrinker::Kernels Avx2Kernels{DownAvx2, DownSplitAvx2, PixelsAvx2, AcrossAvx2};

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
    : m_kernels(vectors == Vectors::Best && __builtin_cpu_supports("avx2") ? &Avx2Kernels
                                                                           : &PlainKernels),
      m_from(from), m_to(to), m_out(to, QImage::Format_RGB32)
{
    Q_ASSERT(CanShrink(from, to));
    // Across, every output pixel reads as many source pixels as the widest
    // one, so that the inner loop has a fixed length; the last group of four
    // is filled up with copies of the last pixel.
    QList<std::uint16_t> spread;
    const QList<Taps> columns = Spread(from.width(), to.width(), spread);
    for (const Taps &t : columns)
        m_tapCount = std::max(m_tapCount, t.count);
    m_tapCount = std::min(m_tapCount, from.width());
    const int groups = (to.width() + 3) / 4;
    m_firsts.resize(4 * groups);
    m_weights.fill(Pair{}, qsizetype(groups) * m_tapCount * 2);
    for (int x = 0; x < 4 * groups; ++x) {
        const Taps &t = columns[std::min(x, to.width() - 1)];
        const int first = std::min(t.first, from.width() - m_tapCount);
        m_firsts[x] = first;
        const int lane = (x % 4) * 4; // of the group's Quad, which is two Pairs
        for (int i = 0; i < t.count; ++i) {
            const int tap = (t.first - first) + i;
            Pair &w = m_weights[((x / 4) * m_tapCount + tap) * 2 + lane / 8];
            for (int c = 0; c < 4; ++c)
                w[lane % 8 + c] = spread[t.weights + i];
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
    m_row.fill(0, qsizetype(sumPairs) * 8);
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
    m_kernels->across(m_row.constData(), m_firsts.constData(), m_weights.constData(), m_tapCount,
                      m_to.width(), m_out.scanLine(target));
}

} // namespace kelvora
