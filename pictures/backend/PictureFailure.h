// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

} // namespace kelvora
