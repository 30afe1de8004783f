// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace kelvora::CommandLine {

namespace {

struct SwitchEntry
{
    const char *text;
    CommandCode code;
};

// The order of the tests decides which of two switches wins.
constexpr SwitchEntry kTestOrder[] = {
    {"/AlbumPrinter", CommandCode::AlbumPrinter},
    {"/AlbumViewer", CommandCode::AlbumViewer},
    {"/AddAlbumPrinterList", CommandCode::AddAlbumPrinterList},
    {"/Auto", CommandCode::Auto},
    {"/ViewImage", CommandCode::ViewImage},
    {"/OpenAlbumPrinterList", CommandCode::OpenAlbumPrinterList},
    {"/OpenListForSlideShow", CommandCode::OpenListForSlideShow},
};

} // namespace

QString Join(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

// Searches case-insensitively and tests each hit for a space or the text's edge on both sides. For
// "/ViewImagex /ViewImage a.jpg" the hit at 0 fails the end test, so the search resumes and
// returns 12.
qsizetype FindSwitch(const QString &commandLine, const QString &switchText)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = commandLine.indexOf(switchText, from, Qt::CaseInsensitive);
        if (at < 0)
            return -1;
        const qsizetype end = at + switchText.size();
        const bool startOk = at == 0 || commandLine.at(at - 1) == QLatin1Char(' ');
        const bool endOk = end == commandLine.size() || commandLine.at(end) == QLatin1Char(' ');
        if (startOk && endOk)
            return at;
        // Resuming one past the rejected hit, rather than past its end, still lets a later hit
        // that starts inside it be tested.
        from = at + 1;
    }
}

// The first entry of kTestOrder that matches wins, wherever it stands in the line. "/ViewImage
// a.jpg /AlbumPrinter" is AlbumPrinter, and a line without any switch is None.
CommandCode Classify(const QString &commandLine)
{
    for (const SwitchEntry &entry : kTestOrder) {
        if (FindSwitch(commandLine, QLatin1String(entry.text)) >= 0)
            return entry.code;
    }
    return CommandCode::None;
}

// Empty for None, which kTestOrder does not list.
QString SwitchText(CommandCode code)
{
    for (const SwitchEntry &entry : kTestOrder) {
        if (entry.code == code)
            return QLatin1String(entry.text);
    }
    return {};
}

QString ExtractPath(const QString &commandLine, const QString &switchText)
{
    const qsizetype at = FindSwitch(commandLine, switchText);
    if (at < 0)
        return {};
    // Everything after the switch is taken, later switches included. Only the first whole-word
    // occurrence of the switch counts.
    QString path = commandLine.mid(at + switchText.size()).trimmed();
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    return path;
}

bool TakesPath(CommandCode code)
{
    switch (code) {
    case CommandCode::AddAlbumPrinterList:
    case CommandCode::ViewImage:
    case CommandCode::OpenAlbumPrinterList:
    case CommandCode::OpenListForSlideShow:
        return true;
    case CommandCode::None:
    case CommandCode::AlbumPrinter:
    case CommandCode::AlbumViewer:
    case CommandCode::Auto:
        return false;
    }
    // Reached only for a value outside the enumerators listed above.
    return false;
}

// With currentFolder "/home/u", "/ViewImage pics/../a.jpg" becomes "/ViewImage /home/u/a.jpg".
// Text before the switch is kept, and the text after it is replaced by the cleaned path without
// quotes.
QString WithAbsolutePath(const QString &commandLine, const QString &currentFolder)
{
    const CommandCode code = Classify(commandLine);
    if (!TakesPath(code))
        return commandLine;
    const QString switchText = SwitchText(code);
    const QString path = ExtractPath(commandLine, switchText);
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return commandLine;
    // The switch is found a second time to know where the kept text ends.
    const qsizetype end = FindSwitch(commandLine, switchText) + switchText.size();
    return commandLine.left(end) + QLatin1Char(' ') +
           QDir::cleanPath(QDir(currentFolder).absoluteFilePath(path));
}

bool PathExists(const QString &path)
{
    // An empty path counts as missing before QFileInfo is asked.
    if (path.isEmpty())
        return false;
    // Hidden means a name starting with "."; "system" files are anything
    // that is not a regular file.
    const QFileInfo info(path);
    return info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

} // namespace kelvora::CommandLine
