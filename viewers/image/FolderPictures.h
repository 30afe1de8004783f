// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

namespace kelvora {

// The pictures of a file's folder as the Album Viewer's file list shows them
// with "All File Types": same filter, same order, full paths. The file
// itself is always among them, even when its name matches no picture type.
QStringList FolderPictures(const QString &path);

// Lists a picture's folder on a thread of its own, so a big folder never
// holds up the window; only the newest request is answered.
class FolderPicturesListing : public QObject
{
    Q_OBJECT

public:
    explicit FolderPicturesListing(QObject *parent = nullptr);
    // Waits for a listing still running: it reads only the folder.
    ~FolderPicturesListing() override;

    void list(const QString &path);
    bool isListing() const { return m_running > 0; }

signals:
    // FolderPictures(path), for the path of the newest request.
    void listed(const QString &path, const QStringList &pictures);

private:
    QThreadPool m_pool;
    int m_generation = 0;
    int m_running = 0;
};

// Where next / previous / first / last lead in a list of `count` pictures
// from `index`; -1 when there is nowhere to go.
enum class PictureStep
{
    Next,
    Previous,
    First,
    Last
};
int SteppedIndex(PictureStep step, int index, int count);

} // namespace kelvora
