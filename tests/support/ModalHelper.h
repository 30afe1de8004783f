// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Acts on the next modal window of type T (any modal window for QWidget) as
// soon as it is up, so a test can drive a command that blocks in exec().
// Gives up after timeoutMs, so a dialog that never comes fails the test's
// checks instead of hanging it; a dialog still open after act is rejected.
template <typename T = QWidget>
void WhenModalOf(std::function<void(T *)> act, int timeoutMs = 60000)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
        T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!modal && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            return;
        QPointer<QWidget> guard(modal);
        act(modal);
        // A check that failed inside act must not leave the test blocked.
        if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

inline void WhenModal(std::function<void(QWidget *)> act, int timeoutMs = 60000)
{
    WhenModalOf<QWidget>(std::move(act), timeoutMs);
}
