// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

namespace kelvora {

// Why a picture could not be read, so that a message can name the reason.
enum class PictureFailure
{
    None,
    CannotOpen,       // the file itself cannot be opened or is empty; the error says why
    NotAPicture,      // no reader recognises it
    Damaged,          // recognised, but its data is broken or cut short
    UnsupportedCodec, // a HEIF file whose pictures are coded in a way no decoder here reads
    TooLarge,         // more pixels than the cap
    Other,            // the error text says what
};

// A reader's refusal: its kind, for the short reason messages give, and the
// reader's own words for the details.
struct PictureError
{
    PictureFailure kind = PictureFailure::None;
    QString text;
    QSize size; // the picture's claimed size, for TooLarge

    void set(PictureFailure why, const QString &words, QSize claimed = {})
    {
        kind = why;
        text = words;
        size = claimed;
    }
};

} // namespace kelvora
