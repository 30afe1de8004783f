// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentImages.h"

#include "SettingsStore.h"

namespace kelvora::RecentImages {
namespace {

// The same section name as the viewer's stored place, so the recent pictures' keys "1" to "9" sit
// beside it.
const QString Section = QStringLiteral("ImageViewer");

QString Read(int key)
{
    return ReadSetting(AppName, Section, QString::number(key));
}

} // namespace

void RememberViewedImage(const QString &path)
{
    // Paths are compared without letter case or surrounding spaces, so " Photos/A.JPG" and
    // "photos/a.jpg" count as one entry and the list is left as it is.
    const QString wanted = path.trimmed().toLower();
    for (int key = 1; key <= Count; ++key) {
        if (Read(key).trimmed().toLower() == wanted)
            return;
    }
    // Shifts from the bottom up, so each key takes the value the one above held before that one
    // was overwritten; the old key 9 drops off.
    for (int key = Count; key >= 2; --key)
        WriteSetting(AppName, Section, QString::number(key), Read(key - 1));
    // The newest path is stored as given, untrimmed.
    WriteSetting(AppName, Section, QStringLiteral("1"), path);
}

QStringList List()
{
    QStringList values;
    for (int key = 1; key <= Count; ++key)
        values.append(Read(key));
    return values;
}

} // namespace kelvora::RecentImages
