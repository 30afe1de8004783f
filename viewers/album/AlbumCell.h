// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace kelvora {

// One picture cell of the album grid ("picViewer"): draws its picture fitted
// and centred, and reports presses and the start of a drag to the window.
class AlbumCell : public QWidget
{
    Q_OBJECT

public:
    AlbumCell(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setPicture(const QImage &picture, double ratio);
    // The file name written under the picture (empty: none, the picture
    // takes the whole cell).
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    // The part of the cell the picture is fitted into.
    QRect pictureArea() const;
    void clear();
    const QImage &picture() const { return m_picture; }

signals:
    void pressed(int index, Qt::MouseButton button);
    void dragStarted(int index);
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_index;
    QImage m_picture;
    double m_ratio = 1;
    QString m_caption;
    QPoint m_pressAt;
};

} // namespace kelvora
