// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ItemLabel.h"

#include <QStringList>

namespace kelvora {

// The label kinds the Item Setting and Layout dialogs offer, one option row
// each, in the order shown. Both dialogs take rows, captions and kinds from
// here so that they cannot drift apart.
namespace LabelKinds {

int RowCount();
// The row of the typed text, whose caption the two dialogs word differently.
constexpr int TextRow = 4;

// Captions of the rows ("&&" shows as one ampersand); textCaption names the
// typed-text row.
QStringList Captions(const QString &textCaption);

// The kind (ItemLabel Style) a row stands for; None outside the rows.
ItemLabel::Kind KindAt(int row);
// The row showing a kind; kinds without a row (path, name and extension;
// unknown numbers) show on row 0, "None".
int RowOf(ItemLabel::Kind kind);

} // namespace LabelKinds
} // namespace kelvora
