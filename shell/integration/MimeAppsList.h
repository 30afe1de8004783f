// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// One mimeapps.list file (or any key file of the same form, such as a
// mimeinfo.cache). Edits touch only the lines they concern; every other line
// (comments, other groups, other types) is written back as read.
class MimeAppsList
{
public:
    static const QString DefaultGroup; // "[Default Applications]"
    static const QString AddedGroup;   // "[Added Associations]"
    static const QString RemovedGroup; // "[Removed Associations]"
    static const QString CacheGroup;   // "[MIME Cache]" of mimeinfo.cache

    explicit MimeAppsList(QString path);

    // The applications a group lists for a type; empty when none.
    QStringList listFor(const QString &group, const QString &mimeType) const;
    // The applications listed as the default for a type; empty when none.
    QStringList defaultsFor(const QString &mimeType) const;
    void setDefault(const QString &mimeType, const QString &desktopId);
    // Drops the type's default when it names exactly this application.
    void removeDefault(const QString &mimeType, const QString &desktopId);
    // Takes the application out of every default and added association.
    void removeApplication(const QString &desktopId);

    bool isChanged() const { return m_changed; }
    // Writes the file whole when it changed (or leaves it as it was); removes
    // it when nothing but empty group headers is left. On failure reason()
    // names the file and says why.
    bool save();
    const QString &reason() const { return m_reason; }

private:
    qsizetype findGroup(const QString &group) const;
    qsizetype findKey(qsizetype group, const QString &key) const;

    QString m_path;
    QString m_reason;
    QStringList m_lines;
    bool m_changed = false;
};

} // namespace kelvora
