// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutCommands.h"

#include "DocControl.h"
#include "frmLayout.h"
#include "frmLayoutWizard.h"
#include "frmLoadSaveLayout.h"

namespace kelvora {

bool SetDefaultLayout(DocControl &control, QWidget *parent)
{
    // The printable size is measured in the document's print scale, the same unit the dialog names
    // and checks sizes against.
    const Unit unit = control.aDoc().PrintScale();
    frmLayout dialog(control, control.PrintableWidth(unit), control.PrintableHeight(unit), parent);
    const bool changed = dialog.exec() == QDialog::Accepted;
    // This runs whether the dialog was accepted or cancelled.
    control.aDoc().ApplyToAll(false);
    return changed;
}

bool LoadSaveLayout(DocControl &control, QWidget *parent)
{
    frmLoadSaveLayout dialog(control, parent);
    // The result of exec is not used. Only whether a template was loaded decides the return value.
    dialog.exec();
    control.aDoc().ApplyToAll(false);
    // Saving a template changes the list of templates, not the layout.
    return dialog.loaded();
}

bool SetViaLayoutWizard(DocControl &control, QWidget *parent)
{
    frmLayoutWizard wizard(control, parent);
    const bool finished = wizard.exec() == QDialog::Accepted;
    control.aDoc().ApplyToAll(false);
    return finished;
}

} // namespace kelvora
