// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <cstdint>

namespace kelvora {

// Shrinks a picture while it is being decoded: rows of 32-bit pixels
// (blue, green, red, unused) come in from the top, one at a time, and each
// pixel of the smaller picture becomes the mean of the area it covers. The
// decoder then never holds the large picture, only a few rows of it.
// Shrinks by at most MaxSpan in either direction; weights are 256ths, so a
// result is within a level or two of the exact mean.
class AreaShrinker
{
public:
    static constexpr int MaxSpan = 16;
    static bool CanShrink(QSize from, QSize to);

    // Best uses the widest vector instructions the processor has; Plain
    // only those every x86-64 has (the same results, for comparing).
    enum class Vectors
    {
        Best,
        Plain
    };

    // `to` no larger than `from` in either direction and CanShrink true.
    AreaShrinker(QSize from, QSize to, Vectors vectors = Vectors::Best);

    // The next row of the source, `from.width()` pixels.
    void addRow(const uchar *row);
    // Complete once every source row has been added.
    QImage result() const { return m_out; }
    bool isComplete() const { return m_nextRow == m_from.height(); }

    // Two pixels' channels, worked on together.
    using Pair = std::uint16_t __attribute__((vector_size(16)));
    struct Kernels;

private:
    struct Taps
    {
        int first = 0;
        int count = 0;
        int weights = 0; // index of the first weight
    };
    struct RowShare
    {
        int target = 0;   // first output row this source row falls in
        int weight = 0;   // its share of that row
        int overflow = 0; // its share of the next row
    };

    static QList<Taps> Spread(int from, int to, QList<std::uint16_t> &weights);
    void flush(const QList<Pair> &down, int target);

    const Kernels *m_kernels = nullptr;
    QSize m_from;
    QSize m_to;
    int m_chunks = 1;      // fours of source pixels read for each output pixel
    QList<int> m_firsts;   // first source pixel of each output pixel
    QList<Pair> m_weights; // for each output pixel, two pairs for each four
    QList<RowShare> m_rows;
    // Sums down the source columns for output row m_target and the row after
    // it, an even number of pairs.
    QList<Pair> m_current;
    QList<Pair> m_next;
    QList<uchar> m_row; // an output row's column sums as pixels, before going across
    int m_target = 0;
    int m_nextRow = 0;
    QImage m_out;
};

} // namespace kelvora
