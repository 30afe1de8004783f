// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureLoader.h"

#include "PictureDecoder.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvora {

PictureLoader::PictureLoader(QObject *parent) : QObject(parent)
{}

// Decodes still running finish on the pool; their watchers go with us and
// nobody hears of them.
PictureLoader::~PictureLoader() = default;

void PictureLoader::request(const QString &path, QSize size, int slot)
{
    const quint64 number = ++m_lastRequest;
    m_waiting.insert(slot, number);
    auto *watcher = new QFutureWatcher<DecodedPicture>(this);
    connect(watcher, &QFutureWatcher<DecodedPicture>::finished, this,
            [this, watcher, path, slot, number] {
                watcher->deleteLater();
                if (m_waiting.value(slot) != number)
                    return; // replaced or cancelled meanwhile
                m_waiting.remove(slot);
                emit loaded(slot, path, watcher->result());
            });
    const QSize box = size.isValid() ? size.expandedTo(QSize(1, 1)) : QSize();
    watcher->setFuture(QtConcurrent::run([path, box] { return LoadPictureScaled(path, box); }));
}

void PictureLoader::cancel(int slot)
{
    m_waiting.remove(slot);
}

bool PictureLoader::isPending(int slot) const
{
    return m_waiting.contains(slot);
}

} // namespace kelvora
