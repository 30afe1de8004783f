// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmItemSet.h"

#include "DialogButtons.h"
#include "Doc.h"
#include "LabelPage.h"
#include "PhotoItem.h"
#include "PhotographicPage.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora {

// Builds a modal dialog with two tabs that edit one PhotoItem, a photographic page and a label
// page. The constructor loads the item's values into both pages, and only accept writes them back,
// label first and then photographic, before closing. edit creates the dialog on the stack and runs
// it. ShowItemSetting finds the item by its list position and turns away blank cells.
// InstallItemSetting gives the document a handler that opens the same dialog. Ctrl+Tab moves
// through the tabs by a window-level shortcut.
frmItemSet::frmItemSet(PhotoItem &photo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_photo(photo)
{
    setObjectName(QStringLiteral("frmItemSet"));
    setWindowTitle(tr("Item Setting") + QStringLiteral(" - ") + photo.FileNameFull());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tbstLayout"));
    m_photographic = new PhotographicPage(m_tabs);
    m_label = new LabelPage(m_tabs);
    m_tabs->addTab(m_photographic, tr("&Photographic"));
    // Tab data is set by index, so these calls must follow each addTab in this order: 0 is the
    // photographic page, 1 the label page.
    m_tabs->tabBar()->setTabData(0, QStringLiteral("PhotographicSize"));
    m_tabs->addTab(m_label, tr("&Label"));
    m_tabs->tabBar()->setTabData(1, QStringLiteral("Label"));

    QDialogButtonBox *buttons = OkCancelButtons(this);
    // Ok runs the overridden accept, which stores both pages before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &frmItemSet::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // The dialog takes the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A window shortcut sees the key before whichever control has the focus.
    // Ctrl+Shift+Tab arrives as another key and does not match.
    auto *nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, this, &frmItemSet::selectNextTab);

    // The pages are loaded only after they exist, and the dialog always opens on the first tab.
    m_label->load(photo.ItemLabel());
    m_photographic->load(photo);
    m_tabs->setCurrentIndex(0);
}

bool frmItemSet::edit(QWidget *parent, PhotoItem &photo)
{
    frmItemSet dialog(photo, parent);
    return dialog.exec() == QDialog::Accepted;
}

void frmItemSet::accept()
{
    m_label->store(m_photo.ItemLabel());
    m_photographic->store(m_photo);
    QDialog::accept();
}

void frmItemSet::selectNextTab()
{
    // The index wraps around: with two tabs, index 1 gives (1 + 1) % 2 = 0.
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count());
}

bool ShowItemSetting(QWidget *parent, Doc &doc, std::int32_t position)
{
    // Positions of zero or less give null without asking the document, and a null from Item also
    // ends in false.
    PhotoItem *photo = position > 0 ? doc.Item(position) : nullptr;
    if (!photo || photo->Style() == PhotoItem::Blank)
        return false;
    return frmItemSet::edit(parent, *photo);
}

void InstallItemSetting(Doc &doc, QWidget *parent)
{
    // The QPointer becomes null if parent is deleted, so the dialog then opens with no parent. The
    // Ok/Cancel result is dropped here.
    doc.setItemSettingHandler([owner = QPointer<QWidget>(parent)](PhotoItem &photo) {
        frmItemSet::edit(owner.data(), photo);
    });
}

} // namespace kelvora
