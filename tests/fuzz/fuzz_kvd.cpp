// SPDX-License-Identifier: GPL-3.0-or-later
// The document file: what reads must save and read back; the slide show's
// picture list reads anything.
#include "Doc.h"
#include "DocFile.h"
#include "FuzzInput.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelvora;
    QByteArray bytes = fuzz::Bytes(data, size);
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QStringList pictures;
        DocFile::ReadPictureList(device, pictures);
    }
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Doc doc;
    // Only documents that read are taken through the save and read-back.
    if (!DocFile::Read(doc, device))
        return 0;
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    fuzz::Require(bool(DocFile::Write(doc, out, QLocale::c())), "a read document saves");
    // Closing and reopening the same buffer read-only starts again at the beginning of saved, so
    // the second read sees the whole written document.
    out.close();
    out.open(QIODevice::ReadOnly);
    Doc again;
    fuzz::Require(bool(DocFile::Read(again, out)), "a saved document reads back");
    fuzz::Require(again.Count() == doc.Count(), "every item reads back");
    return 0;
}
