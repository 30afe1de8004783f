// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfJpegSpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace kelvora {

namespace {

// A stand-in is 4 x 1 pixels: a fixed mark in the first three, its index
// in the last (24 bits).
constexpr int StandInWidth = 4;
// A PDF larger than this is parsed by qpdf directly from disk.
constexpr qint64 ParseInMemoryLimit = 64 * 1024 * 1024;
// These nine bytes fill the RGB channels of the first three pixels of every picture that add()
// returns; StandInIndex looks for them.
constexpr uchar Mark[9] = {0x4b, 0x76, 0x4a, 0x50, 0x45, 0x47, 0x73, 0x70, 0x6c};

QString Tr(const char *text)
{
    return QCoreApplication::translate("kelvora::PdfJpegSpool", text);
}

} // namespace

// Hands qpdf each JPEG from the spool file while it writes the PDF.
class PdfJpegSpool::Provider : public QPDFObjectHandle::StreamDataProvider
{
public:
    // The provider keeps a reference to the spool and reads its entries and file. It is used only
    // while embed() writes, during the spool's lifetime.
    explicit Provider(PdfJpegSpool &spool) : m_spool(spool) {}
    // Maps each rewritten PDF image object to its entry's index.
    void add(QPDFObjGen object, int index) { m_objects[object] = index; }
    // qpdf calls this for each rewritten stream while writing. In-memory bytes are written at
    // once; spooled ones are copied from the file in 64 KiB chunks. An exception thrown here
    // propagates out of writer.write() into embed's catch.
    void provideStreamData(QPDFObjGen const &object, Pipeline *pipeline) override
    {
        const auto found = m_objects.find(object);
        if (found != m_objects.end()) {
            const Entry &e = m_spool.m_entries[found->second];
            if (!e.jpeg.isEmpty()) {
                pipeline->write(reinterpret_cast<const unsigned char *>(e.jpeg.constData()),
                                size_t(e.jpeg.size()));
                pipeline->finish();
                return;
            }
            QFile &data = m_spool.m_data;
            if (!data.seek(e.offset))
                throw std::runtime_error("the picture spool cannot be read");
            qint64 left = e.length;
            char chunk[65536];
            while (left > 0) {
                const qint64 got = data.read(chunk, qMin<qint64>(left, sizeof chunk));
                if (got <= 0)
                    throw std::runtime_error("the picture spool cannot be read");
                pipeline->write(reinterpret_cast<unsigned char *>(chunk), size_t(got));
                left -= got;
            }
        }
        pipeline->finish();
    }

private:
    PdfJpegSpool &m_spool;
    std::map<QPDFObjGen, int> m_objects;
};

// QTemporaryFile replaces the XXXXXX with unique characters when it is opened. The file is opened
// only when the first JPEG no longer fits the memory budget.
PdfJpegSpool::PdfJpegSpool(qint64 memoryBudget)
    : m_memoryBudget(memoryBudget),
      m_data(QDir::tempPath() + QStringLiteral("/kelvora-pictures-XXXXXX"))
{}

PdfJpegSpool::~PdfJpegSpool() = default;

QImage PdfJpegSpool::add(const QByteArray &jpeg, QSize pixels)
{
    // The index has to fit the 24 bits of one pixel, so at most 16,777,216 entries are kept, with
    // indices 0 to 16,777,215.
    if (jpeg.isEmpty() || pixels.isEmpty() || m_entries.size() >= (1 << 24))
        return {};
    const int index = int(m_entries.size());
    // For example, with a 64 MiB budget and 60 MiB already held, a 5 MiB JPEG goes to the file,
    // while a later 3 MiB one still fits in memory. Memory and file entries can therefore
    // alternate.
    if (m_inMemory + jpeg.size() <= m_memoryBudget) {
        // Shares the caller's bytes: nothing is copied.
        m_entries.append({jpeg, 0, jpeg.size(), pixels});
        m_inMemory += jpeg.size();
    } else {
        if (!m_data.isOpen() && !m_data.open())
            return {};
        // Each JPEG is appended at the file's current end, and that offset is recorded for the
        // provider.
        const qint64 offset = m_data.size();
        if (!m_data.seek(offset) || m_data.write(jpeg) != jpeg.size())
            return {};
        m_entries.append({QByteArray(), offset, jpeg.size(), pixels});
    }

    QImage standIn(StandInWidth, 1, QImage::Format_RGB32);
    auto *line = reinterpret_cast<QRgb *>(standIn.scanLine(0));
    line[0] = qRgb(Mark[0], Mark[1], Mark[2]);
    line[1] = qRgb(Mark[3], Mark[4], Mark[5]);
    line[2] = qRgb(Mark[6], Mark[7], Mark[8]);
    // For example, index 70000 = 0x011170 is stored as the pixel (1, 17, 112).
    line[3] = qRgb((index >> 16) & 0xff, (index >> 8) & 0xff, index & 0xff);
    return standIn;
}

int PdfJpegSpool::StandInIndex(const QByteArray &rgb)
{
    // The pixels must be exactly 12 bytes: the nine mark bytes, then the index as three big-endian
    // bytes.
    if (rgb.size() != StandInWidth * 3 ||
        !rgb.startsWith(QByteArray::fromRawData(reinterpret_cast<const char *>(Mark), 9)))
        return -1;
    const auto *p = reinterpret_cast<const uchar *>(rgb.constData()) + 9;
    return (int(p[0]) << 16) | (int(p[1]) << 8) | int(p[2]);
}

bool PdfJpegSpool::embed(const QString &pdfFile, QString *error)
{
    if (m_entries.isEmpty())
        return true;
    const QFileInfo info(pdfFile);
    // The output sits in the same directory under a hidden name, so "/out/album.pdf" becomes
    // "/out/.album.pdf.pictures". The final rename then stays within one filesystem.
    const QString output =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".pictures");
    try {
        // Writes buffered by add() are flushed first, so a write failure is reported before any
        // parsing starts.
        if (m_data.isOpen() && !m_data.flush())
            throw std::runtime_error("the picture spool cannot be written");
        QPDF pdf;
        // Read from a file, qpdf seeks and reads a few kilobytes for every
        // object; the engine's file holds only stand-ins and text, and is
        // usually small enough to parse from memory.
        QFile written(pdfFile);
        QByteArray bytes;
        // A file that cannot be opened, is larger than the limit or is empty leaves bytes empty,
        // and qpdf then reads it from disk.
        if (written.open(QIODevice::ReadOnly) && written.size() <= ParseInMemoryLimit)
            bytes = written.readAll();
        written.close();
        const QByteArray name = QFile::encodeName(pdfFile);
        if (bytes.isEmpty())
            pdf.processFile(name.constData());
        else
            pdf.processMemoryFile(name.constData(), bytes.constData(), size_t(bytes.size()));
        auto provider = std::make_shared<Provider>(*this);
        // Each entry is placed once; a second image that carries an index already placed is left
        // unchanged.
        QList<bool> placed(m_entries.size(), false);
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            for (auto &named : page.getImages()) {
                QPDFObjectHandle image = named.second;
                QPDFObjectHandle dict = image.getDict();
                // Only 4 × 1 images with integer sizes are candidates; all other images are left
                // alone.
                if (!dict.getKey("/Width").isInteger() ||
                    dict.getKey("/Width").getIntValue() != StandInWidth ||
                    !dict.getKey("/Height").isInteger() ||
                    dict.getKey("/Height").getIntValue() != 1)
                    continue;
                // The generalized decode level undoes the compression Qt applied, returning the
                // raw RGB bytes that StandInIndex expects.
                const std::shared_ptr<Buffer> raw = image.getStreamData(qpdf_dl_generalized);
                const int index = StandInIndex(QByteArray::fromRawData(
                    reinterpret_cast<const char *>(raw->getBuffer()), qsizetype(raw->getSize())));
                if (index < 0 || index >= m_entries.size() || placed[index])
                    continue;
                placed[index] = true;
                const Entry &e = m_entries[index];
                provider->add(image.getObjGen(), index);
                // The stream now carries JPEG data, with DCTDecode as its filter and no decode
                // parameters. The dictionary then receives the JPEG's real pixel size, 8 bits per
                // component and DeviceRGB.
                image.replaceStreamData(provider, QPDFObjectHandle::newName("/DCTDecode"),
                                        QPDFObjectHandle::newNull());
                dict.replaceKey("/Width", QPDFObjectHandle::newInteger(e.pixels.width()));
                dict.replaceKey("/Height", QPDFObjectHandle::newInteger(e.pixels.height()));
                dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
                dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
                dict.removeKey("/DecodeParms");
            }
        }
        // If any entry found no image, the whole embed fails, so no output is left holding the
        // small marker pictures.
        if (placed.contains(false))
            throw std::runtime_error("a picture's place was not found in the PDF");
        // The writer keeps the name's pointer until write(): the bytes must outlive it.
        const QByteArray outputName = QFile::encodeName(output);
        QPDFWriter writer(pdf, outputName.constData());
        // Everything else stays exactly as Qt wrote it.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.write();
    } catch (const std::exception &e) {
        // Only the partial output is removed; pdfFile itself is left as it was.
        QFile::remove(output);
        if (error)
            *error = Tr("The pictures could not be put into the PDF file: %1")
                         .arg(QString::fromLocal8Bit(e.what()));
        return false;
    }
    // On POSIX systems rename replaces the existing PDF in one step.
    if (std::rename(QFile::encodeName(output).constData(),
                    QFile::encodeName(pdfFile).constData()) != 0) {
        QFile::remove(output);
        if (error)
            *error = Tr("The pictures could not be put into the PDF file: %1")
                         .arg(qt_error_string(errno));
        return false;
    }
    return true;
}

// The temporary file stays open and is truncated, so the next add() reuses it and offsets start
// again at 0.
void PdfJpegSpool::clear()
{
    m_entries.clear();
    m_inMemory = 0;
    if (m_data.isOpen())
        m_data.resize(0);
}

} // namespace kelvora
