// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileTypeCache.h"

#include "ClassRegistry.h"
#include "ListingText.h"

namespace kelvora {

namespace {

// Reads the class of an extension, then its description only when a class was found, so an unknown
// extension comes back with both fields empty.
FileTypeCache::Lookup lookUpRegistry(const QString &extension)
{
    FileTypeCache::Lookup found;
    found.fileClass = ClassRegistry::ReadExtensionClass(extension);
    if (!found.fileClass.isEmpty())
        found.description = ClassRegistry::ReadClassDescription(found.fileClass);
    return found;
}

} // namespace

FileTypeCache::FileTypeCache() : FileTypeCache(lookUpRegistry)
{}

FileTypeCache::FileTypeCache(Resolver resolver) : m_resolver(std::move(resolver))
{}

QString FileTypeCache::typeOf(const QString &fileName)
{
    // The extension is lower-cased, so "a.JPG" and "b.jpg" share one lookup and one cache entry; a
    // name with no "." or ending in "." returns empty text without a lookup or cache entry.
    const QString extension = ListingText::extensionOf(fileName);
    if (extension.isEmpty())
        return {};
    const auto cached = m_byExtension.constFind(extension);
    if (cached != m_byExtension.constEnd())
        return *cached;
    const Lookup found = m_resolver(extension);
    // No class gives the extension text itself (e.g. "xyz"); a class without a description gives
    // empty text, and that empty result is cached too.
    const QString type = found.fileClass.isEmpty() ? extension : found.description;
    m_byExtension.insert(extension, type);
    return type;
}

} // namespace kelvora
