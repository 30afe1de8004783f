// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// One mimeapps.list file. Edits touch only the lines they concern; every
// other line (comments, other groups, other types) is written back as read.
class MimeAppsList
{
public:
    explicit MimeAppsList(QString path);

    // The applications listed as the default for a type; empty when none.
    QStringList defaultsFor(const QString &mimeType) const;
    void setDefault(const QString &mimeType, const QString &desktopId);
    // Takes the application out of every default and added association.
    void removeApplication(const QString &desktopId);

    bool isChanged() const { return m_changed; }
    // Writes the file when it changed; removes it when nothing but empty
    // group headers is left.
    bool save();

private:
    qsizetype findGroup(const QString &group) const;
    qsizetype findKey(qsizetype group, const QString &key) const;

    QString m_path;
    QStringList m_lines;
    bool m_changed = false;
};

} // namespace kelvora
