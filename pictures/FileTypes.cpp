// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypes.h"

#include <QtGlobal>

namespace kelvora {

// The table is built on the first call and kept for the program's life, so every caller sees the
// same rows in the same order. Each patterns string ends with ";", which the functions below rely
// on.
const QList<FileType> &FileTypeTable()
{
    // Order matters: it is the menu order, the shell registration order and the
    // order in which IsPictureFile compares extensions.
    static const QList<FileType> table = {
        {QStringLiteral("Windows Bitmap"), QStringLiteral("*.bmp;*.dib;*.rle;")},
        {QStringLiteral("Windows Meta File"), QStringLiteral("*.wmf;*.emf;")},
        {QStringLiteral("JPEG"), QStringLiteral("*.jpg;*.jpeg;*.jfif;*.jpe;")},
        {QStringLiteral("ICOM"), QStringLiteral("*.ico;*.cur;")},
        {QStringLiteral("Portable Network Graphic"), QStringLiteral("*.png;")},
        {QStringLiteral("PC Paintbrush"), QStringLiteral("*.pcx;")},
        {QStringLiteral("FlashPix"), QStringLiteral("*.pix;")},
        {QStringLiteral("Kodak Photo CD"), QStringLiteral("*.pcd;")},
        {QStringLiteral("Targa"), QStringLiteral("*.tga;")},
        {QStringLiteral("WordPerfect Graphic"), QStringLiteral("*.wpg;")},
        {QStringLiteral("IMG"), QStringLiteral("*.img;")},
        {QStringLiteral("DCX"), QStringLiteral("*.dcx;")},
        {QStringLiteral("EPS"), QStringLiteral("*.eps;")},
        {QStringLiteral("GIF"), QStringLiteral("*.gif;")},
        {QStringLiteral("Tagged Image File Format"), QStringLiteral("*.tif;*.tiff;")},
        {QStringLiteral("AutoCAD DXF"), QStringLiteral("*.dxf;")},
        {QStringLiteral("HEIF"), QStringLiteral("*.heic;*.heif;*.hif;")},
        {QStringLiteral("AVIF"), QStringLiteral("*.avif;")},
        {QStringLiteral("WebP"), QStringLiteral("*.webp;")},
        {QStringLiteral("JPEG XL"), QStringLiteral("*.jxl;")},
        {QStringLiteral("Camera RAW"),
         QStringLiteral("*.dng;*.cr2;*.cr3;*.nef;*.arw;*.orf;*.rw2;*.raf;*.pef;")},
    };
    return table;
}

QStringList FileType::extensions() const
{
    // Example: "*.jpg;*.jpeg;" splits into "*.jpg", "*.jpeg" and a trailing empty part.
    // SkipEmptyParts drops the empty part, and mid(2) cuts the "*." to give "jpg" and "jpeg".
    QStringList result;
    for (const QString &pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        result.append(pattern.mid(2).toLower());
    return result;
}

const FileType &FileTypeNamed(QStringView name)
{
    // The name is matched exactly, case included, against the first row that has it.
    for (const FileType &type : FileTypeTable()) {
        if (type.name == name)
            return type;
    }
    // qFatal ends the program, so a missing name never returns a reference.
    qFatal("no file type named %s", qPrintable(name.toString()));
}

bool IsJpegExtension(QStringView extension)
{
    // The list is computed once, on the first call. The match is case-sensitive against lower-case
    // names, so "JPG" is not found and callers must lower the case first.
    static const QStringList jpeg = FileTypeNamed(u"JPEG").extensions();
    return jpeg.contains(extension);
}

bool IsPictureFile(const QString &path)
{
    // A path with no "." at all is not a picture.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    // The text after the last "." of the whole path: a dotted folder name with
    // an extension-less file yields something like "d/photo", which matches no
    // pattern.
    const QString extension = path.mid(dot + 1).toUpper();
    for (const FileType &type : FileTypeTable()) {
        // Every patterns string ends with ";", so its last split part is empty and stops the loop.
        // Both sides are upper-cased, so "photo.JPG" and "photo.jpg" both match "*.jpg".
        for (const QString &pattern : type.patterns.split(QLatin1Char(';'))) {
            if (pattern.isEmpty())
                break;
            if (pattern.mid(2).toUpper() == extension)
                return true;
        }
    }
    return false;
}

QStringList FileTypesMenuCaptions()
{
    QStringList captions;
    for (const FileType &type : FileTypeTable())
        captions.append(type.name);
    return captions;
}

QString ApplyFileTypesMenu(const QList<bool> &checked)
{
    const QList<FileType> &table = FileTypeTable();
    QString pattern;
    // Flags beyond the table's end are ignored, as are rows with no flag.
    for (qsizetype i = 0; i < checked.size() && i < table.size(); ++i) {
        if (checked[i])
            pattern += table[i].patterns;
    }
    // Each row's patterns end with ";", so only the last one is removed. Example: checking JPEG
    // and PNG gives "*.jpg;*.jpeg;*.jfif;*.jpe;*.png".
    if (pattern.endsWith(QLatin1Char(';')))
        pattern.chop(1);
    return pattern;
}

} // namespace kelvora
