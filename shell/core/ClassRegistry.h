// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kelvora {

// Read side of the desktop's file-class registry: the shared MIME database
// names the class (MIME type) of an extension and describes it.
namespace ClassRegistry {

// The MIME type registered for the extension, or empty when the database
// knows none.
QString ReadExtensionClass(const QString &extension);
// The description of a class (MIME type name); empty when unknown.
QString ReadClassDescription(const QString &mimeType);

} // namespace ClassRegistry
} // namespace kelvora
