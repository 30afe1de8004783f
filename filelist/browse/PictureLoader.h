// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureBackend.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>

namespace kelvora {

// Decodes picture files off the user-interface thread, each reduced to the
// size it will be shown at. Every client (a preview, a viewer, the slide
// show's next picture) asks through its own slot number; a slot holds one
// request, so a newer one makes the older result disappear unseen. Results
// arrive on the thread that owns the loader.
class PictureLoader : public QObject
{
    Q_OBJECT

public:
    explicit PictureLoader(QObject *parent = nullptr);
    ~PictureLoader() override;

    // Decodes path to fit inside size (at least 1 x 1; an invalid size asks
    // for the full picture); replaces whatever the slot was waiting for.
    void request(const QString &path, QSize size, int slot = 0);
    // Forgets the slot's request; its result is never delivered.
    void cancel(int slot = 0);
    bool isPending(int slot = 0) const;

signals:
    // The newest request of the slot is decoded (picture.ok() false: it
    // could not be read, picture.error says why).
    void loaded(int slot, const QString &path, const kelvora::DecodedPicture &picture);

private:
    // The number of the newest request per slot; 0 when none is waiting.
    QHash<int, quint64> m_waiting;
    quint64 m_lastRequest = 0;
};

} // namespace kelvora
