// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidget>

namespace kelvora {

// The folder list: the chain of folders from the root down to the current
// folder, then the current folder's subfolders. A double click or Enter opens
// the highlighted folder.
class FolderList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    // The current folder, ending with "/".
    QString path() const { return m_path; }
    // Makes the folder current and raises changed(); a folder that cannot be
    // read is refused (false) and nothing changes.
    bool setPath(const QString &path);
    // Reads the subfolders again.
    void reload();
    // The folder of the highlighted entry (the current folder when none).
    QString highlightedPath() const;

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();

    QString m_path;
};

} // namespace kelvora
