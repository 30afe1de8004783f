// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace kelvora {

class DocControl;

// The layout commands of the document control. Each opens its dialog
// modally and, once it has closed, brings every item of the list in line
// with the defaults (ApplyToAll(false)). True when the layout may have
// changed.
bool SetDefaultLayout(DocControl &control, QWidget *parent);
bool LoadSaveLayout(DocControl &control, QWidget *parent);
bool SetViaLayoutWizard(DocControl &control, QWidget *parent);

} // namespace kelvora
