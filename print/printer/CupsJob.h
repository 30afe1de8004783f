// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace kelvora {

// Hands finished print files to CUPS, and asks CUPS about a queue.
namespace CupsJob {

using Options = QList<QPair<QByteArray, QByteArray>>;

// Queues a PDF file on a print queue; false with error set on failure.
bool Submit(const QString &queue, const QString &pdfFile, const QString &title,
            const Options &options, QString *error);

// The queue's default resolution in dots per inch; 0 when CUPS does not say.
int DefaultResolution(const QString &queue);

} // namespace CupsJob
} // namespace kelvora
