// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentFiles.h"

#include "BusyPointer.h"
#include "DocFile.h"
#include "Messages.h"
#include "PrintListModel.h"

#include <QApplication>
#include <QFileDialog>

namespace kelvora {

const QString DocumentFiles::Filter = QStringLiteral("Kelvora Document (*.kvd)");

namespace {

QString AskFile(QWidget *parent, QFileDialog::AcceptMode mode)
{
    // Saving accepts any name, including a new file; loading accepts only an existing file.
    const bool save = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(parent, save ? QStringLiteral("Save Document File")
                                    : QStringLiteral("Load Document File"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(DocumentFiles::Filter);
    // When the user types a name without an extension, the default suffix is added.
    dialog.setDefaultSuffix(DocFile::DefaultExtension);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A cancelled dialog, or one with no selection, gives an empty string, which callers treat as
    // "nothing chosen".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString DocumentFiles::Load(QWidget *parent, PrintListModel &list, const QString &path)
{
    const QString file = path.isEmpty() ? AskFile(parent, QFileDialog::AcceptOpen) : path;
    if (file.isEmpty())
        return QString();
    DocFileResult result;
    {
        const BusyPointer busy;
        // list.load hands the callback the Doc to fill. The result is captured by reference and
        // read after load returns, and the callback's bool reports success.
        list.load([&result, &file](Doc &doc) {
            result = DocFile::LoadDOCFile(doc, file);
            return bool(result);
        });
    }
    if (!result) {
        ShowMessage(parent,
                    result.status == DocFileResult::FileTypeError ? MessageIcon::Plain
                                                                  : MessageIcon::Critical,
                    result.message);
        return QString();
    }
    return file;
}

QString DocumentFiles::SaveAs(QWidget *parent, const Doc &doc)
{
    const QString file = AskFile(parent, QFileDialog::AcceptSave);
    // The check short-circuits, so a cancelled dialog never reaches Save and nothing is written.
    if (file.isEmpty() || !Save(parent, doc, file))
        return QString();
    return file;
}

bool DocumentFiles::Save(QWidget *parent, const Doc &doc, const QString &file)
{
    DocFileResult result;
    {
        const BusyPointer busy;
        result = DocFile::SaveDOCFile(doc, file);
    }
    if (!result) {
        ShowMessage(parent, MessageIcon::Critical, result.message);
        return false;
    }
    return true;
}

} // namespace kelvora
