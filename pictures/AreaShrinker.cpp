// SPDX-License-Identifier: GPL-3.0-or-later
#include "AreaShrinker.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelvora {

namespace {

using Pair = AreaShrinker::Pair;
using Bytes = std::uint8_t __attribute__((vector_size(8)));

constexpr int Whole = 256; // the weights of one output pixel add up to this
constexpr Pair Half = {128, 128, 128, 128, 128, 128, 128, 128};

// The source pixels at a and b, side by side, a channel in each lane.
[[gnu::always_inline]] inline Pair Load(const uchar *a, const uchar *b)
{
    Bytes v;
    std::memcpy(&v, a, 4);
    std::memcpy(reinterpret_cast<uchar *>(&v) + 4, b, 4);
    return __builtin_convertvector(v, Pair);
}

template <std::size_t... K>
[[gnu::always_inline]] inline Pair Sum(const uchar *a, const uchar *b, const Pair *w,
                                       std::index_sequence<K...>)
{
    return (Half + ... + (Load(a + 4 * K, b + 4 * K) * w[K]));
}

// Two neighbouring source pixels.
[[gnu::always_inline]] inline Pair Load(const uchar *two)
{
    Bytes v;
    std::memcpy(&v, two, 8);
    return __builtin_convertvector(v, Pair);
}

constexpr Bytes Opaque = {0, 0, 0, 0xff, 0, 0, 0, 0xff};

void Store(uchar *out, Pair sum, bool both)
{
    const Bytes b = __builtin_convertvector(sum >> 8, Bytes) | Opaque;
    std::memcpy(out, &b, both ? 8 : 4);
}

// Every output pixel reads `Count` source pixels (zero weights pad the short ones).
template <int Count>
void Across(const uchar *row, const int *first, const Pair *weights, int width, uchar *out)
{
    int x = 0;
    for (; x + 1 < width; x += 2, first += 2, weights += Count, out += 8) {
        const Pair sum =
            Sum(row + 4 * first[0], row + 4 * first[1], weights, std::make_index_sequence<Count>());
        const Bytes b = __builtin_convertvector(sum >> 8, Bytes) | Opaque;
        std::memcpy(out, &b, 8);
    }
    if (x < width)
        Store(
            out,
            Sum(row + 4 * first[0], row + 4 * first[1], weights, std::make_index_sequence<Count>()),
            false);
}

void AcrossAny(const uchar *row, const int *first, const Pair *weights, int count, int width,
               uchar *out)
{
    for (int x = 0; x < width; x += 2, first += 2, weights += count, out += 8) {
        const uchar *a = row + 4 * first[0];
        const uchar *b = row + 4 * first[1];
        Pair sum = Half;
        for (int k = 0; k < count; ++k)
            sum += Load(a + 4 * k, b + 4 * k) * weights[k];
        Store(out, sum, x + 1 < width);
    }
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

AreaShrinker::AreaShrinker(QSize from, QSize to)
    : m_from(from), m_to(to), m_out(to, QImage::Format_RGB32)
{
    Q_ASSERT(CanShrink(from, to));
    // Across, every output pixel reads as many source pixels as the widest
    // one, so that the inner loop has a fixed length; an odd last pixel is
    // paired with a copy of itself.
    QList<std::uint16_t> spread;
    const QList<Taps> columns = Spread(from.width(), to.width(), spread);
    for (const Taps &t : columns)
        m_tapCount = std::max(m_tapCount, t.count);
    m_tapCount = std::min(m_tapCount, from.width());
    const int pairs = (to.width() + 1) / 2;
    m_firsts.resize(2 * pairs);
    m_weights.fill(Pair{}, qsizetype(pairs) * m_tapCount);
    for (int x = 0; x < 2 * pairs; ++x) {
        const Taps &t = columns[std::min(x, to.width() - 1)];
        const int first = std::min(t.first, from.width() - m_tapCount);
        m_firsts[x] = first;
        const int lane = (x % 2) * 4;
        for (int i = 0; i < t.count; ++i) {
            Pair &w = m_weights[(x / 2) * m_tapCount + (t.first - first) + i];
            for (int c = 0; c < 4; ++c)
                w[lane + c] = spread[t.weights + i];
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
    const int sourcePairs = (from.width() + 1) / 2;
    m_current.fill(Pair{}, sourcePairs);
    m_next.fill(Pair{}, sourcePairs);
    m_row.fill(0, qsizetype(sourcePairs) * 8);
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
    const int width = m_from.width();
    const int whole = width / 2;
    Pair *current = m_current.data();
    Pair *next = m_next.data();
    const std::uint16_t weight = std::uint16_t(share.weight);
    const std::uint16_t overflow = std::uint16_t(share.overflow);
    if (overflow == 0) {
        for (int i = 0; i < whole; ++i)
            current[i] += Load(row + 8 * i) * weight;
    } else {
        for (int i = 0; i < whole; ++i) {
            const Pair p = Load(row + 8 * i);
            current[i] += p * weight;
            next[i] += p * overflow;
        }
    }
    if (width % 2 != 0) {
        const uchar *last = row + 4 * (width - 1);
        const Pair p = Load(last, last);
        current[whole] += p * weight;
        next[whole] += p * overflow;
    }
    if (++m_nextRow == m_from.height()) {
        flush(m_current, m_target);
        if (m_target + 1 < m_to.height())
            flush(m_next, m_target + 1);
    }
}

void AreaShrinker::flush(const QList<Pair> &down, int target)
{
    // The column sums back to pixels, then across into the output row.
    const int width = m_from.width();
    uchar *row = m_row.data();
    const Pair *sums = down.constData();
    const int whole = width / 2;
    for (int i = 0; i < whole; ++i) {
        const Bytes b = __builtin_convertvector((sums[i] + Half) >> 8, Bytes);
        std::memcpy(row + 8 * i, &b, 8);
    }
    if (width % 2 != 0) {
        const Bytes b = __builtin_convertvector((sums[whole] + Half) >> 8, Bytes);
        std::memcpy(row + 8 * whole, &b, 4);
    }
    uchar *out = m_out.scanLine(target);
    const int *firsts = m_firsts.constData();
    const Pair *weights = m_weights.constData();
    switch (m_tapCount) {
    case 1:
        Across<1>(row, firsts, weights, m_to.width(), out);
        break;
    case 2:
        Across<2>(row, firsts, weights, m_to.width(), out);
        break;
    case 3:
        Across<3>(row, firsts, weights, m_to.width(), out);
        break;
    default:
        AcrossAny(row, firsts, weights, m_tapCount, m_to.width(), out);
    }
}

} // namespace kelvora
