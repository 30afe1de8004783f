// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QImage>
#include <QWidget>

namespace kelvora {

class PictureLoader;

// A borderless preview that draws one picture fitted into its own backing
// image. Files are decoded off the user-interface thread at the preview's
// size, so clicking through a folder of large photographs stays quick; only
// the newest request is shown. A file that cannot be read shows the error
// picture.
class PicturePreview : public QWidget
{
    Q_OBJECT

public:
    explicit PicturePreview(QWidget *parent = nullptr);
    ~PicturePreview() override;

    // Empties the drawing (and forgets any pending file).
    void clear();
    // Clears, then decodes the file and draws it when ready.
    void showFile(const QString &path);
    // Draws a picture that is already in memory.
    void showPicture(const QImage &picture, double ratio);

    bool isLoading() const { return m_pending; }
    // What is on screen.
    const QImage &backing() const { return m_backing; }
    // Width-to-height ratio of the picture last drawn (0 when none).
    double ratio() const { return m_ratio; }
    // Whether the last drawn picture was the error picture.
    bool showsError() const { return m_error; }

signals:
    // A requested file has been drawn (ok false: the error picture).
    void pictureShown(bool ok);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setPending(bool pending);
    void redraw();
    void showLoaded(const DecodedPicture &decoded);

    QImage m_backing;
    QImage m_picture;
    double m_ratio = 0;
    bool m_error = false;
    bool m_pending = false;
    PictureLoader *m_loader;
};

} // namespace kelvora
