// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureDecoder.h"
#include "SlideShowSettings.h"
#include "WindowCommands.h"

#include <QWidget>

class QListWidget;
class QTimer;

namespace kelvora {

class PictureLoader;

// The full-screen slide show: a black window without border that shows the
// pictures of its list one after another on a timer. The options are read
// once, when the window loads; Esc or any mouse button ends the show. Right
// or Space shows the next picture, Left the previous one, P pauses and goes
// on; the pointer is hidden while the show plays.
class frmSlideShow : public QWidget, public SlideShowCommands
{
    Q_OBJECT

public:
    explicit frmSlideShow(QWidget *parent = nullptr);
    ~frmSlideShow() override;

    // Refilling clears the selection: the show starts again at the first
    // picture on the next tick.
    void ClearList() override;
    void AddToList(const QString &path) override;

    // One timer tick: the next picture, or the end of the show.
    void Advance();
    // The picture before the one on screen (the last one from the first
    // when the show loops).
    void GoBack();
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    // Draws the list's selected entry, at once when it was decoded ahead,
    // else as soon as its decoding ends.
    void ShowCurrentSlide();

    // The selected entry (-1 before the first tick).
    int currentIndex() const;
    int count() const;
    bool isTimerActive() const;
    int interval() const;
    const SlideShowSettings &settings() const { return m_settings; }
    const Slide &slide() const { return m_slide; }
    // True while the coming picture is still being decoded.
    bool isPreparingNext() const;
    // The coming picture, once it is decoded and waiting for its turn.
    QString readyPath() const { return m_readyPath; }
    // The selected picture, while the show waits for its decoding.
    QString waitingPath() const { return m_waitingPath; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void endShow();
    void restartTimer();
    int nextIndex() const;
    void prepare(int index);
    void pictureLoaded(int slot, const QString &path, const DecodedPicture &picture);
    Slide slideFor(const QString &path, const DecodedPicture &picture, QSize area) const;
    void showSlide(Slide slide);
    QSize decodeBox() const;
    QSize showArea() const;

    SlideShowSettings m_settings;
    QListWidget *m_list;
    QTimer *m_timer;
    PictureLoader *m_loader;
    Slide m_slide;
    QString m_waitingPath;
    // The coming picture, decoded ahead of its turn for a window of m_readyArea.
    QString m_readyPath;
    QSize m_readyArea;
    Slide m_ready;
    bool m_paused = false;
};

} // namespace kelvora
