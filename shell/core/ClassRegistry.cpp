// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassRegistry.h"

#include <QMimeDatabase>

namespace kelvora::ClassRegistry {

QString ReadExtensionClass(const QString &extension)
{
    if (extension.isEmpty())
        return {};
    static const QMimeDatabase db;
    // A made-up file name lets the database match on the extension alone. Lowercasing it makes
    // "JPG" and "jpg" give the same answer.
    const QMimeType type = db.mimeTypeForFile(QStringLiteral("x.") + extension.toLower(),
                                              QMimeDatabase::MatchExtension);
    // The database's default type means no match, which is reported as empty.
    return type.isDefault() ? QString() : type.name();
}

QString ReadClassDescription(const QString &mimeType)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(mimeType);
    // An unknown name gives an invalid type, and so an empty description.
    return type.isValid() ? type.comment() : QString();
}

} // namespace kelvora::ClassRegistry
