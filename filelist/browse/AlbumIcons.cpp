// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumIcons.h"

#include <QHash>

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitAlbumIcons()
{
    // Resources of a static library are only linked in when asked for.
    Q_INIT_RESOURCE(browse_icons);
}

namespace kelvora {

QIcon AlbumIcon(const QString &key)
{
    // A function-local static registers the resources once, on the first call, with thread-safe
    // initialisation; the comma expression only gives the static a value.
    static const bool initialised = (InitAlbumIcons(), true);
    Q_UNUSED(initialised);
    // Freedesktop names; keys without a fitting standard icon use ours.
    static const QHash<QString, QString> themeNames = {
        {QStringLiteral("OpenFile"), QStringLiteral("document-open")},
        {QStringLiteral("SaveFileAs"), QStringLiteral("document-save-as")},
        {QStringLiteral("Preview"), QStringLiteral("document-print-preview")},
        {QStringLiteral("Print"), QStringLiteral("document-print")},
        {QStringLiteral("AddFavoriteFolders"), QStringLiteral("bookmark-new")},
        {QStringLiteral("SlideShow"), QStringLiteral("media-playback-start")},
        {QStringLiteral("ImageViewer"), QStringLiteral("image-x-generic")},
        {QStringLiteral("Help"), QStringLiteral("help-contents")},
        {QStringLiteral("Add"), QStringLiteral("list-add")},
        {QStringLiteral("Remove"), QStringLiteral("list-remove")},
        {QStringLiteral("Up"), QStringLiteral("go-up")},
        {QStringLiteral("Down"), QStringLiteral("go-down")},
        {QStringLiteral("First"), QStringLiteral("go-first")},
        {QStringLiteral("Prev"), QStringLiteral("go-previous")},
        {QStringLiteral("Next"), QStringLiteral("go-next")},
        {QStringLiteral("Last"), QStringLiteral("go-last")},
        {QStringLiteral("Prev4"), QStringLiteral("media-seek-backward")},
        {QStringLiteral("Next4"), QStringLiteral("media-seek-forward")},
        {QStringLiteral("Information"), QStringLiteral("dialog-information")},
        {QStringLiteral("AlbumPrinter"), QStringLiteral("document-print")},
    };
    // Every key gets its own drawing at ":/browse/icons/<key>.svg", even one with a theme name, so
    // it can serve as the fallback.
    const QIcon own(QStringLiteral(":/browse/icons/%1.svg").arg(key));
    const QString themeName = themeNames.value(key);
    // Keys missing from the table, and only those, skip the theme lookup.
    if (themeName.isEmpty())
        return own;
    // The theme icon is used when the current theme has that name, e.g. "go-up" for "Up";
    // otherwise the drawing is returned.
    return QIcon::fromTheme(themeName, own);
}

} // namespace kelvora
