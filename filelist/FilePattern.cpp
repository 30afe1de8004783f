// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilePattern.h"

namespace kelvora {

namespace {

QRegularExpression wildcard(const QString &piece)
{
    // fromWildcard anchors the pattern to the whole name by default, so "a*" does not match "ba".
    QRegularExpression re = QRegularExpression::fromWildcard(piece, Qt::CaseInsensitive);
    re.optimize();
    return re;
}

// For example, "*.txt" qualifies, but "*." (too short) and "*.t?t" do not. The loop starts at
// index 1 so that only the leading "*" is allowed.
bool plainSuffix(const QString &piece)
{
    if (!piece.startsWith(QLatin1String("*.")) || piece.size() < 3)
        return false;
    for (qsizetype i = 1; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        if (c == u'*' || c == u'?' || c == u'[' || c == u']' || c == u'\\' || c == u'/')
            return false;
    }
    return true;
}

} // namespace

FilePattern::FilePattern(const QString &piece)
{
    // A plain suffix is kept as ".txt" and matched with endsWith, without a regular expression.
    if (plainSuffix(piece)) {
        m_suffix = piece.mid(1);
        return;
    }
    m_full = wildcard(piece);

    // A piece ending in ".*" also gets a pattern without that ending, so "readme.*" matches a bare
    // "readme".
    if (piece.endsWith(QLatin1String(".*"))) {
        m_bare = wildcard(piece.chopped(2));
        m_hasBare = true;
    }
}

bool FilePattern::matches(const QString &fileName) const
{
    if (!m_suffix.isEmpty())
        return fileName.endsWith(m_suffix, Qt::CaseInsensitive);
    if (m_full.match(fileName).hasMatch())
        return true;
    return m_hasBare && m_bare.match(fileName).hasMatch();
}

QStringList FilePattern::split(const QString &pattern)
{
    QStringList pieces;
    // Reading stops at the first empty piece, so "a;;b" yields only "a" and "" yields an empty
    // list. Exact duplicates keep their first position, which sets each entry's listed order.
    for (const QString &piece : pattern.split(QLatin1Char(';'))) {
        if (piece.isEmpty())
            break;
        if (!pieces.contains(piece))
            pieces.append(piece);
    }
    return pieces;
}

QList<FilePattern> FilePattern::parse(const QString &pattern)
{
    QList<FilePattern> result;
    for (const QString &piece : split(pattern))
        result.append(FilePattern(piece));
    return result;
}

} // namespace kelvora
