// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace kelvora {

// The "Type" text of file names, looked up once per extension and kept for
// the life of the owner: the description of the extension's class; the
// extension itself when it has no class; empty without an extension or when
// the class has no description.
class FileTypeCache
{
public:
    // Looks an extension up: the class found (empty when none) and its
    // description.
    struct Lookup
    {
        QString fileClass;
        QString description;
    };
    using Resolver = std::function<Lookup(const QString &extension)>;

    // Uses the desktop's class registry.
    FileTypeCache();
    explicit FileTypeCache(Resolver resolver);

    QString typeOf(const QString &fileName);

private:
    Resolver m_resolver;
    QHash<QString, QString> m_byExtension;
};

} // namespace kelvora
