// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;
class QDialogButtonBox;

namespace kelvora {

// The "Ok" (default button, cmdOk) and "Cancel" (cmdCancel) buttons of a
// dialog, in the desktop's order. Cancel rejects the dialog; what Ok does is
// the dialog's own, connected to the box's accepted().
QDialogButtonBox *OkCancelButtons(QDialog *dialog);

} // namespace kelvora
