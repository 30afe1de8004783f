// SPDX-License-Identifier: GPL-3.0-or-later
#include "CupsJob.h"

#include <QVector>
#include <cups/cups.h>

namespace kelvora::CupsJob {

// Each option pair becomes a cups_option_t pointing into the caller's byte arrays, which outlive
// the call. The queue and file names go in the local 8-bit encoding, the title in UTF-8.
// cupsPrintFile returns the new job's id, or 0 on failure.
bool Submit(const QString &queue, const QString &pdfFile, const QString &title,
            const Options &options, QString *error)
{
    QVector<cups_option_t> list;
    list.reserve(options.size());
    for (const auto &o : options)
        list.append(cups_option_t{const_cast<char *>(o.first.constData()),
                                  const_cast<char *>(o.second.constData())});
    const int job = cupsPrintFile(queue.toLocal8Bit().constData(),
                                  pdfFile.toLocal8Bit().constData(), title.toUtf8().constData(),
                                  int(list.size()), list.isEmpty() ? nullptr : list.data());
    if (job > 0)
        return true;
    if (error)
        *error = QString::fromUtf8(cupsLastErrorString());
    return false;
}

int DefaultResolution(const QString &queue)
{
    cups_dest_t *dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toLocal8Bit().constData(), nullptr);
    // An unknown queue gives 0, the same as a queue that states no resolution.
    if (!dest)
        return 0;
    int dpi = 0;
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t *attr =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            ipp_res_t units = IPP_RES_PER_INCH;
            int y = 0;
            const int x = ippGetResolution(attr, 0, &y, &units);
            // Only the first value's x resolution is used. A per-centimetre value is converted
            // with rounding: 118 × 2.54 = 299.72, and adding 0.5 before truncating gives 300 dpi.
            dpi = units == IPP_RES_PER_CM ? int(x * 2.54 + 0.5) : x;
        }
        cupsFreeDestInfo(info);
    }
    // cupsGetNamedDest returned a single destination, so it is freed with a count of 1 on every
    // path once it was found.
    cupsFreeDests(1, dest);
    return dpi;
}

} // namespace kelvora::CupsJob
