// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryFile>

namespace kelvora {

// Puts already encoded JPEG pictures into a PDF that Qt's PDF engine writes,
// which would otherwise encode every picture again on the painting thread.
// The engine is handed a tiny stand-in picture per JPEG (drawn with the
// same placement and clip); embed() then swaps each stand-in's pixels for
// its JPEG data. The JPEG data waits in memory up to a budget, beyond it in
// a temporary file, so that a long album never holds all its pictures.
class PdfJpegSpool
{
public:
    static constexpr qint64 DefaultMemoryBudget = 64 * 1024 * 1024;

    explicit PdfJpegSpool(qint64 memoryBudget = DefaultMemoryBudget);
    ~PdfJpegSpool();
    PdfJpegSpool(const PdfJpegSpool &) = delete;
    PdfJpegSpool &operator=(const PdfJpegSpool &) = delete;

    // Keeps the JPEG and returns its stand-in, to be drawn losslessly; a null
    // picture when the JPEG could not be kept (the caller draws the pixels).
    QImage add(const QByteArray &jpeg, QSize pixels);
    int size() const { return int(m_entries.size()); }
    // Replaces the stand-ins in the finished PDF file; false with a reason
    // when any of them could not be replaced.
    bool embed(const QString &pdfFile, QString *error);
    // Forgets every picture.
    void clear();

    // The stand-in's index, or -1 when the pixels are not a stand-in's.
    static int StandInIndex(const QByteArray &rgb);

private:
    struct Entry
    {
        QByteArray jpeg; // kept in memory, or empty and in the file
        qint64 offset;
        qint64 length;
        QSize pixels;
    };
    class Provider;

    qint64 m_memoryBudget;
    qint64 m_inMemory = 0;
    QTemporaryFile m_data;
    QList<Entry> m_entries;
};

} // namespace kelvora
