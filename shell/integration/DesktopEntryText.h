// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// Texts of freedesktop desktop entries, written so that any program path
// reaches the launcher unchanged.

// One argument of an Exec line: quoted (with ", `, $ and \ escaped) when it
// holds a reserved character; a literal % is doubled either way.
QString QuoteExecArgument(const QString &argument);

// The Exec value of a command whose file goes last through a field code such
// as "%f" (which is never quoted).
QString ExecValue(const QStringList &command, const QString &fieldCode);

// A value of type string as a key file line holds it: backslash, newline,
// tab and carriage return escaped, a leading space as \s.
QString EscapeKeyFileValue(const QString &value);

// Writes the whole of bytes as the file at path (making its folder), or leaves
// the old file as it was. Empty on success, else a message that names the file
// and the reason ("the disk is full").
QString WriteFileProblem(const QString &path, const QByteArray &bytes);
// Removes the file if it exists; empty on success, else a message as above.
QString RemoveFileProblem(const QString &path);

} // namespace kelvora
