// SPDX-License-Identifier: GPL-3.0-or-later
#include "MimeAppsList.h"

#include "DesktopEntryText.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvora {

// Headers include their brackets and are compared with trimmed lines.
const QString MimeAppsList::DefaultGroup = QStringLiteral("[Default Applications]");
const QString MimeAppsList::AddedGroup = QStringLiteral("[Added Associations]");
const QString MimeAppsList::RemovedGroup = QStringLiteral("[Removed Associations]");
const QString MimeAppsList::CacheGroup = QStringLiteral("[MIME Cache]");

namespace {
bool isGroupLine(const QString &line)
{
    return line.startsWith(QLatin1Char('['));
}

// Example: "a.desktop; ;b.desktop;" gives {"a.desktop", "b.desktop"}: SkipEmptyParts drops the
// empty pieces and removeAll drops the ones that were only spaces.
QStringList splitList(const QString &value)
{
    QStringList items = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items;
}
} // namespace

// Holds the file as lines so that edits leave comments, other groups and unrelated keys as
// written. A missing or unreadable file gives no lines. The empty piece after a final newline is
// dropped here, and save adds the newline back.
MimeAppsList::MimeAppsList(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        m_lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!m_lines.isEmpty() && m_lines.constLast().isEmpty())
            m_lines.removeLast();
    }
}

// Returns the first matching header only; a repeated group later in the file is not searched.
qsizetype MimeAppsList::findGroup(const QString &group) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).trimmed() == group)
            return i;
    }
    return -1;
}

// Searches only up to the next line starting with '['; eq > 0 skips lines without a key.
qsizetype MimeAppsList::findKey(qsizetype group, const QString &key) const
{
    for (qsizetype i = group + 1; i < m_lines.size() && !isGroupLine(m_lines.at(i)); ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == key)
            return i;
    }
    return -1;
}

QStringList MimeAppsList::listFor(const QString &group, const QString &mimeType) const
{
    const qsizetype at = findGroup(group);
    const qsizetype key = at < 0 ? -1 : findKey(at, mimeType);
    if (key < 0)
        return {};
    const QString &line = m_lines.at(key);
    return splitList(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

QStringList MimeAppsList::defaultsFor(const QString &mimeType) const
{
    return listFor(DefaultGroup, mimeType);
}

// Removes the line only when it names exactly this one id, which is the form setDefault writes; a
// line with other ids, or another id, is left.
void MimeAppsList::removeDefault(const QString &mimeType, const QString &desktopId)
{
    const qsizetype group = findGroup(DefaultGroup);
    const qsizetype at = group < 0 ? -1 : findKey(group, mimeType);
    if (at < 0 || defaultsFor(mimeType) != QStringList{desktopId})
        return;
    m_lines.removeAt(at);
    m_changed = true;
}

// Replaces the whole value with this one id. A missing group is appended at the end, after a blank
// line when the last line holds text.
void MimeAppsList::setDefault(const QString &mimeType, const QString &desktopId)
{
    const QString line = mimeType + QLatin1Char('=') + desktopId + QLatin1Char(';');
    qsizetype group = findGroup(DefaultGroup);
    if (group < 0) {
        if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(DefaultGroup);
        group = m_lines.size() - 1;
    }
    const qsizetype at = findKey(group, mimeType);
    if (at >= 0) {
        if (m_lines.at(at) == line)
            return;
        m_lines[at] = line;
    } else {
        // Example: group at 3, keys at 4 and 5, a blank line at 6 and the next header at 7: end
        // reaches 7, steps back to 6, and the new key lands right after the last key.
        qsizetype end = group + 1;
        while (end < m_lines.size() && !isGroupLine(m_lines.at(end)))
            ++end;
        // Before the blank lines that separate the next group.
        while (end > group + 1 && m_lines.at(end - 1).trimmed().isEmpty())
            --end;
        m_lines.insert(end, line);
    }
    m_changed = true;
}

// Only [Default Applications] and [Added Associations] lose the id; [Removed Associations] keeps
// it.
void MimeAppsList::removeApplication(const QString &desktopId)
{
    bool inListGroup = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString trimmed = m_lines.at(i).trimmed();
        if (isGroupLine(trimmed)) {
            inListGroup = trimmed == DefaultGroup || trimmed == AddedGroup;
            continue;
        }
        const qsizetype eq = m_lines.at(i).indexOf(QLatin1Char('='));
        if (!inListGroup || eq <= 0)
            continue;
        QStringList apps = splitList(m_lines.at(i).mid(eq + 1));
        if (!apps.contains(desktopId))
            continue;
        apps.removeAll(desktopId);
        m_changed = true;
        if (apps.isEmpty()) {
            // i-- makes the loop look at the line that moves into this place.
            m_lines.removeAt(i--);
        } else {
            m_lines[i] =
                m_lines.at(i).left(eq + 1) + apps.join(QLatin1Char(';')) + QLatin1Char(';');
        }
    }
}

// An unchanged list returns true without touching the disk. When nothing but blank lines and the
// default or added headers remain, the file is removed instead of written. On failure m_changed
// stays true, so a later save tries again, and m_reason keeps the message.
bool MimeAppsList::save()
{
    if (!m_changed)
        return true;
    bool onlyHeaders = true;
    for (const QString &line : std::as_const(m_lines)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && trimmed != DefaultGroup && trimmed != AddedGroup)
            onlyHeaders = false;
    }
    m_reason.clear();
    if (onlyHeaders)
        m_reason = RemoveFileProblem(m_path);
    else
        m_reason = WriteFileProblem(m_path,
                                    (m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    m_changed = !m_reason.isEmpty();
    return !m_changed;
}

} // namespace kelvora
