// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocControl.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace kelvora {

// Draws preview pages on a thread of its own, the newest request first: a
// request replaces one not yet begun and stops the page being drawn at its
// next picture, so the page the user moved away from costs nothing more.
// The control and its document must stay unchanged while the renderer lives.
class PreviewRenderer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        int page = 1;
        float zoom = 1;
        PreviewOutlines outlines;
        QSizeF sheet; // the paper, in unit
        Unit unit = Unit::Inch;
        double dpi = 96; // the screen's
    };

    explicit PreviewRenderer(DocControl &control, QObject *parent = nullptr);
    // Stops the page being drawn and waits for the thread.
    ~PreviewRenderer() override;
    PreviewRenderer(const PreviewRenderer &) = delete;
    PreviewRenderer &operator=(const PreviewRenderer &) = delete;

    // Asks for a page; returns the number pageReady will carry for it.
    quint64 request(const Request &request);

signals:
    // A page asked for, drawn (or failed: error says why). Pages overtaken
    // by a newer request never come.
    void pageReady(quint64 number, int page, const QImage &image, const QString &error);
    // The page so far, while it is drawn: the cells done are on it. Comes
    // now and then (PartInterval), never after the page's pageReady.
    void pagePartlyDrawn(quint64 number, int page, const QImage &image);

public:
    // How long a page is drawn before its first part is shown, and between parts.
    static constexpr int PartInterval = 150; // ms

private:
    class Monitor;
    void run();
    // Whether the page numbered so is still the newest request.
    bool isWanted(quint64 number) const { return m_newest.load() == number && !m_stop.load(); }

    DocControl &m_control;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_pending; // guarded by m_mutex
    std::atomic<quint64> m_newest{0};
    std::atomic<bool> m_stop{false};
    std::unique_ptr<QThread> m_thread;
};

} // namespace kelvora
