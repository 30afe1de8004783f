// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kelvora {

// One wildcard piece of a file list's pattern ("*.jpg", "IMG_????.*").
// Matching ignores letter case, as users type "*.jpg" for camera files named
// "IMG_0001.JPG". A piece ending in ".*" also matches names without an
// extension, so the default "*.*" means every file.
class FilePattern
{
public:
    explicit FilePattern(const QString &piece);

    bool matches(const QString &fileName) const;

    // The pieces of a ";"-separated pattern in order, up to the first empty
    // piece. Pieces are kept as typed (not trimmed) and repeats are dropped.
    static QStringList split(const QString &pattern);
    static QList<FilePattern> parse(const QString &pattern);

private:
    // "*.jpg" and its like, the pieces of every picture filter, compare the
    // name's end instead of running the expression.
    QString m_suffix;
    QRegularExpression m_full;
    QRegularExpression m_bare; // the piece without its trailing ".*"
    bool m_hasBare = false;
};

} // namespace kelvora
