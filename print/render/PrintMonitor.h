// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kelvora {

// Watches a print job: told after every item, asked whether to stop.
class PrintMonitor
{
public:
    virtual ~PrintMonitor() = default;
    // After item `position` of the document was sent; percent is its place
    // in the whole document.
    virtual void itemPrinted(int page, const QString &fileName, int percent) = 0;
    // Whether to stop: asked between pictures and between pages, on the
    // thread that draws.
    virtual bool cancelRequested() = 0;
    // After a whole page was drawn.
    virtual void pageFinished(int /*page*/) {}
    // After a cell of a preview page was drawn (printing tells itemPrinted).
    virtual void cellDrawn(int /*page*/) {}
    // A picture could not be read; its cell stays empty.
    virtual void pictureFailed(const QString & /*path*/, const QString & /*reason*/) {}
    // A picture's data broke off: it was drawn only as far as it could be read.
    virtual void pictureDamaged(const QString & /*path*/) {}
};

// How a print or preview ended.
struct PrintResult
{
    enum Status
    {
        Done,
        Cancelled, // the user stopped it; the printer's document was abandoned
        Refused,   // nothing to print: empty document, or no cell fits the page
        Failed,    // the printer or a target failed; error says why
    };
    Status status = Done;
    QString error;
    int pages = 0; // pages drawn

    bool ok() const { return status == Done; }
};

} // namespace kelvora
