// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

enum class CommandCode
{
    None = 0,
    AlbumPrinter = 1,
    AddAlbumPrinterList = 2,
    AlbumViewer = 3,
    ViewImage = 4,
    Auto = 5,
    OpenAlbumPrinterList = 6,
    OpenListForSlideShow = 7,
};

namespace CommandLine {

// The program's arguments as one text, joined by single spaces.
QString Join(const QStringList &arguments);

// Where the switch stands as a whole word (after the start or a space, before
// the end or a space), ignoring case; -1 when it does not. Paths contain "/",
// so "/home/ann/Auto/x.jpg" must not count as "/Auto".
qsizetype FindSwitch(const QString &commandLine, const QString &switchText);

// The first switch found, in the fixed test order.
CommandCode Classify(const QString &commandLine);

// The text after the switch, trimmed, one leading and one trailing double
// quote removed; empty when the switch is missing.
QString ExtractPath(const QString &commandLine, const QString &switchText);

// A plain file at exactly that path: not a folder, not hidden, not special.
bool PathExists(const QString &path);

QString SwitchText(CommandCode code);

// Whether the switch's action takes a path (the text after the switch).
bool TakesPath(CommandCode code);

// The command line with the path of the switch it acts on made absolute
// against currentFolder, so that it means the same file in the running copy,
// whose current folder is another. Other text is kept as it stands.
QString WithAbsolutePath(const QString &commandLine, const QString &currentFolder);

} // namespace CommandLine

inline CommandCode ClassifyCommandLine(const QString &commandLine)
{
    return CommandLine::Classify(commandLine);
}

} // namespace kelvora
