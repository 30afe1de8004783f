// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopEntryText.h"

#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvora {

namespace {
QString problemText(const QString &path, const QString &reason)
{
    return QStringLiteral("Can't write \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason);
}

// Whitespace, quote characters, backslash and shell metacharacters; any one of them makes the
// whole argument quoted.
const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
} // namespace

// Example: /opt/My App/run becomes "/opt/My App/run"; 50%x becomes 50%%x without quotes. An empty
// argument becomes "" so it still counts as an argument. The % doubling happens whether or not
// quotes are added, since a single % would start a field code.
QString QuoteExecArgument(const QString &argument)
{
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) {
        if (Reserved.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    QString text;
    text.reserve(argument.size() + 8);
    if (needsQuotes)
        text += QLatin1Char('"');
    for (QChar c : argument) {
        if (c == QLatin1Char('%')) {
            text += QLatin1String("%%");
            continue;
        }
        if (needsQuotes && (c == QLatin1Char('"') || c == QLatin1Char('`') ||
                            c == QLatin1Char('$') || c == QLatin1Char('\\')))
            text += QLatin1Char('\\');
        text += c;
    }
    if (needsQuotes)
        text += QLatin1Char('"');
    return text;
}

// The field code goes last and unquoted so the launcher still expands it; an empty fieldCode
// leaves just the quoted command.
QString ExecValue(const QStringList &command, const QString &fieldCode)
{
    QStringList parts;
    for (const QString &argument : command)
        parts.append(QuoteExecArgument(argument));
    if (!fieldCode.isEmpty())
        parts.append(fieldCode);
    return parts.join(QLatin1Char(' '));
}

// Only the first character may become \s; later spaces stay as they are. Example: " a\b" becomes
// "\sa\\b".
QString EscapeKeyFileValue(const QString &value)
{
    QString text;
    text.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            text += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            text += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            text += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            text += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            text += QLatin1String("\\s");
        else
            text += c;
    }
    return text;
}

// The folder is made first; when that fails nothing is written.
QString WriteFileProblem(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return problemText(path, QStringLiteral("its folder cannot be made"));
    QString reason;
    if (!WholeFile::Write(path, bytes, &reason))
        return problemText(path, reason);
    return {};
}

// A file that is already absent counts as success.
QString RemoveFileProblem(const QString &path)
{
    QFile file(path);
    if (!QFileInfo::exists(path) || file.remove())
        return {};
    return problemText(path, WholeFile::ReasonForText(file.errorString()));
}

} // namespace kelvora
