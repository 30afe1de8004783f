// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace kelvora {

class Doc;

// The current layout and the named layout templates in the settings store
// (application "Kelvora"): five sections under a prefix, each key with its
// default when missing.
class LayoutStore
{
public:
    static const QString CurrentPrefix; // "AlbumPrinter"
    static const QString TemplateIndex; // "AlbumPrinter\Layout Templates"

    // "AlbumPrinter\Layout Templates\" + name.
    static QString TemplatePrefix(const QString &name);

    // Writes the sections Doc, Header, Footer, DefaultPhoto, DefaultLabel.
    static void SaveSetting(const Doc &doc, const QString &prefix = CurrentPrefix,
                            const QLocale &locale = QLocale::system());
    // Reads the five sections into the shared objects, then ApplyToAll(false).
    // Values that do not convert take their defaults; they come back as
    // "section\key" entries (empty when all was well).
    static QStringList GetSetting(Doc &doc, const QString &prefix = CurrentPrefix);
    // What the user is told about the keys GetSetting reset.
    static QString ResetKeysMessage(const QStringList &keys);

    // Template names in the store's order.
    static QStringList TemplateNames();
    // Adds the name to the index (once) and saves the layout under it.
    static void SaveTemplate(const Doc &doc, const QString &name,
                             const QLocale &locale = QLocale::system());
    // Removes the index key and the template's sections with all below them.
    static void DeleteTemplate(const QString &name);
};

} // namespace kelvora
