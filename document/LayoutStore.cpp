// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutStore.h"

#include "Doc.h"
#include "SettingsStore.h"

#include <QCoreApplication>

namespace kelvora {

// The current layout's parts are stored under CurrentPrefix. Each template's parts are stored
// under TemplateIndex plus its name, so template sections nest below the index section.
const QString LayoutStore::CurrentPrefix = QStringLiteral("AlbumPrinter");
const QString LayoutStore::TemplateIndex = QStringLiteral("AlbumPrinter\\Layout Templates");

namespace {
// Joins a prefix and a part name with a backslash: section("AlbumPrinter", "Doc") gives
// "AlbumPrinter\Doc".
QString section(const QString &prefix, const char *name)
{
    return prefix + QLatin1Char('\\') + QLatin1String(name);
}
} // namespace

// For a template named Wide this gives "AlbumPrinter\Layout Templates\Wide", and SaveSetting then
// writes its Doc part to "...\Wide\Doc".
QString LayoutStore::TemplatePrefix(const QString &name)
{
    return TemplateIndex + QLatin1Char('\\') + name;
}

void LayoutStore::SaveSetting(const Doc &doc, const QString &prefix, const QLocale &locale)
{
    doc.DocSetting().SaveRegSetting(AppName, section(prefix, "Doc"), locale);
    doc.Header().SaveRegSetting(AppName, section(prefix, "Header"), locale);
    doc.Footer().SaveRegSetting(AppName, section(prefix, "Footer"), locale);
    doc.DefaultPhoto().SaveRegSetting(AppName, section(prefix, "DefaultPhoto"), locale);
    doc.DefaultLabel().SaveRegSetting(AppName, section(prefix, "DefaultLabel"), locale);
}

// All five parts add the keys they could not read to the one list, which the caller can pass to
// ResetKeysMessage. ApplyToAll runs only after every part has been read.
QStringList LayoutStore::GetSetting(Doc &doc, const QString &prefix)
{
    QStringList bad;
    doc.DocSetting().GetRegSetting(AppName, section(prefix, "Doc"), &bad);
    doc.Header().GetRegSetting(AppName, section(prefix, "Header"), &bad);
    doc.Footer().GetRegSetting(AppName, section(prefix, "Footer"), &bad);
    doc.DefaultPhoto().GetRegSetting(AppName, section(prefix, "DefaultPhoto"), &bad);
    doc.DefaultLabel().GetRegSetting(AppName, section(prefix, "DefaultLabel"), &bad);
    doc.ApplyToAll(false);
    return bad;
}

QString LayoutStore::ResetKeysMessage(const QStringList &keys)
{
    return QCoreApplication::translate("kelvora::LayoutStore",
                                       "These stored layout values could not be read and were "
                                       "reset to their defaults:\n%1")
        .arg(keys.join(QLatin1Char('\n')));
}

QStringList LayoutStore::TemplateNames()
{
    QStringList names;
    // Template names are the keys of the index section; their values are ignored.
    for (const auto &entry : ListSection(AppName, TemplateIndex))
        names.append(entry.first);
    return names;
}

void LayoutStore::SaveTemplate(const Doc &doc, const QString &name, const QLocale &locale)
{
    // The index entry is written with an empty value, and that entry alone makes the name show in
    // TemplateNames. The layout itself goes under the template's own prefix.
    WriteSetting(AppName, TemplateIndex, name, QString());
    SaveSetting(doc, TemplatePrefix(name), locale);
}

void LayoutStore::DeleteTemplate(const QString &name)
{
    // Undoes both steps of SaveTemplate: the index entry and the template's whole section.
    RemoveSetting(AppName, TemplateIndex, name);
    RemoveSection(AppName, TemplatePrefix(name));
}

} // namespace kelvora
