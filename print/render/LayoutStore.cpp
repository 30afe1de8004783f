// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutStore.h"

#include "Doc.h"
#include "DocSetting.h"
#include "HeaderFooter.h"
#include "ItemLabel.h"
#include "PhotoItem.h"
#include "SettingsStore.h"
#include "StoredSection.h"

#include <QCoreApplication>

namespace kelvora {

const QString LayoutStore::CurrentPrefix = QStringLiteral("AlbumPrinter");
const QString LayoutStore::TemplateIndex = QStringLiteral("AlbumPrinter\\Layout Templates");

namespace {

// Joins with a backslash: "AlbumPrinter" and "Doc" give "AlbumPrinter\Doc".
QString section(const QString &prefix, const char *name)
{
    return prefix + QLatin1Char('\\') + QLatin1String(name);
}

// The model hands its values over and takes them back; only this file
// talks to the settings store.
template <typename Part> void Save(const Part &part, const QString &name, const QLocale &locale)
{
    // The part first fills a StoredSection with its values, formatted with the given locale. Each
    // key and value is then written under the application name and this section.
    StoredSection stored(name);
    part.SaveRegSetting(stored, locale);
    for (const auto &[key, value] : stored.values())
        WriteSetting(AppName, name, key, value);
}

template <typename Part> void Read(Part &part, const QString &name, QStringList *bad)
{
    // The section's stored keys are listed and handed to the part. The part appends the keys it
    // could not convert to bad, which collects entries across all five sections.
    part.GetRegSetting(StoredSection(name, ListSection(AppName, name)), bad);
}

} // namespace

QString LayoutStore::TemplatePrefix(const QString &name)
{
    return TemplateIndex + QLatin1Char('\\') + name;
}

void LayoutStore::SaveSetting(const Doc &doc, const QString &prefix, const QLocale &locale)
{
    // The same five section names are used by GetSetting and by a template prefix, so a template
    // saved here reads back through GetSetting.
    Save(doc.DocSetting(), section(prefix, "Doc"), locale);
    Save(doc.Header(), section(prefix, "Header"), locale);
    Save(doc.Footer(), section(prefix, "Footer"), locale);
    Save(doc.DefaultPhoto(), section(prefix, "DefaultPhoto"), locale);
    Save(doc.DefaultLabel(), section(prefix, "DefaultLabel"), locale);
}

QStringList LayoutStore::GetSetting(Doc &doc, const QString &prefix)
{
    QStringList bad;
    Read(doc.DocSetting(), section(prefix, "Doc"), &bad);
    Read(doc.Header(), section(prefix, "Header"), &bad);
    Read(doc.Footer(), section(prefix, "Footer"), &bad);
    Read(doc.DefaultPhoto(), section(prefix, "DefaultPhoto"), &bad);
    Read(doc.DefaultLabel(), section(prefix, "DefaultLabel"), &bad);
    // This runs only after all five sections are read, so every section's values are in place when
    // it applies them.
    doc.ApplyToAll(false);
    return bad;
}

QString LayoutStore::ResetKeysMessage(const QStringList &keys)
{
    // The context string must stay as it is for existing translations to be found. The reset keys
    // are listed one per line.
    return QCoreApplication::translate("kelvora::LayoutStore",
                                       "These stored layout values could not be read and were "
                                       "reset to their defaults:\n%1")
        .arg(keys.join(QLatin1Char('\n')));
}

QStringList LayoutStore::TemplateNames()
{
    QStringList names;
    // Only the keys of the index section are used as names; their values are left empty.
    for (const auto &entry : ListSection(AppName, TemplateIndex))
        names.append(entry.first);
    return names;
}

void LayoutStore::SaveTemplate(const Doc &doc, const QString &name, const QLocale &locale)
{
    // Writing an existing name again overwrites the same key, so the index holds each name once.
    WriteSetting(AppName, TemplateIndex, name, QString());
    SaveSetting(doc, TemplatePrefix(name), locale);
}

void LayoutStore::DeleteTemplate(const QString &name)
{
    // The index entry goes first, then the template's section tree. This keeps a name from being
    // listed without sections after the index is read.
    RemoveSetting(AppName, TemplateIndex, name);
    RemoveSection(AppName, TemplatePrefix(name));
}

} // namespace kelvora
