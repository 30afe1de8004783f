// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <cstdint>

class QTabWidget;

namespace kelvora {

class Doc;
class LabelPage;
class PhotoItem;
class PhotographicPage;

// The Item Setting dialog: edits the look of one picture of the print list
// and of its label. Ok writes into the item; Cancel leaves it untouched.
class frmItemSet : public QDialog
{
    Q_OBJECT

public:
    // Loads the item's values; the item must outlive the dialog.
    explicit frmItemSet(PhotoItem &photo, QWidget *parent = nullptr);

    PhotoItem &Photo() const { return m_photo; }

    // Shows the dialog modally on the item; true when Ok was pressed.
    static bool edit(QWidget *parent, PhotoItem &photo);

    // Writes the pages into the item, then closes.
    void accept() override;

private:
    void selectNextTab();

    PhotoItem &m_photo;
    QTabWidget *m_tabs = nullptr;
    PhotographicPage *m_photographic = nullptr;
    LabelPage *m_label = nullptr;
};

// Opens the dialog on the picture at a 1-based position of the print list.
// Blank cells and positions outside the list open nothing and give false.
bool ShowItemSetting(QWidget *parent, Doc &doc, std::int32_t position);

// Makes the document's ItemSetting open this dialog, owned by parent (which
// may go away before the document; the dialog then has no owner).
void InstallItemSetting(Doc &doc, QWidget *parent);

} // namespace kelvora
