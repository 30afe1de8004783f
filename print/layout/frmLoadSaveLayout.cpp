// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmLoadSaveLayout.h"

#include "DocControl.h"
#include "LayoutStore.h"
#include "Messages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelvora {

namespace {

// Every button has auto-default turned off, so pressing Enter in the name box does not click
// whichever button last held focus.
QPushButton *Button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The dialog opens in browsing mode, set by setNaming(false) at the end: the name box is read-only
// and follows the chosen row. New switches to naming mode, where Save creates or overwrites a
// template and then returns to browsing.
frmLoadSaveLayout::frmLoadSaveLayout(DocControl &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_host(host)
{
    setObjectName(QStringLiteral("frmLoadSaveLayout"));
    setWindowTitle(QStringLiteral("Load / Save Layout"));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtLayout"));
    // Slashes would open sections below the template's own.
    m_name->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^/\\\\]*")), m_name));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstLayout"));
    // The list is filled once from the store; after that, saves and deletions edit the rows
    // directly instead of reloading them.
    m_list->addItems(LayoutStore::TemplateNames());

    m_load = Button(QStringLiteral("cmdLoad"), QStringLiteral("&Load"), this);
    m_save = Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    m_delete = Button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), this);
    m_new = Button(QStringLiteral("cmdNew"), QStringLiteral("&New"), this);
    m_close = Button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(m_name);
    left->addWidget(m_list);
    auto *right = new QVBoxLayout;
    for (QPushButton *button : {m_load, m_save, m_delete, m_new, m_close})
        right->addWidget(button);
    right->addStretch();
    auto *row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addLayout(right);
    // SetFixedSize makes the dialog take its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The tab order follows the screen: name box, list, then the buttons from top to bottom.
    setTabOrder(m_name, m_list);
    setTabOrder(m_list, m_load);
    setTabOrder(m_load, m_save);
    setTabOrder(m_save, m_delete);
    setTabOrder(m_delete, m_new);
    setTabOrder(m_new, m_close);

    // A click copies the row's name even when the row is already current (the
    // box may have been emptied since); arrow keys move the current row.
    connect(m_list, &QListWidget::currentTextChanged, m_name, [this](const QString &name) {
        // In naming mode the box holds what the user is typing, so a row change must not overwrite
        // it.
        if (m_name->isReadOnly())
            m_name->setText(name);
    });
    connect(m_list, &QListWidget::itemClicked, m_name, [this](const QListWidgetItem *item) {
        if (m_name->isReadOnly())
            m_name->setText(item->text());
    });
    connect(m_new, &QPushButton::clicked, this, &frmLoadSaveLayout::newName);
    connect(m_save, &QPushButton::clicked, this, &frmLoadSaveLayout::save);
    connect(m_load, &QPushButton::clicked, this, &frmLoadSaveLayout::load);
    connect(m_delete, &QPushButton::clicked, this, &frmLoadSaveLayout::remove);
    connect(m_close, &QPushButton::clicked, this, &frmLoadSaveLayout::reject);
    setNaming(false);
}

// In naming mode Delete, Load and the list are disabled, while Save, New and Close stay usable.
// Save then tells the two modes apart only by whether the box is read-only.
void frmLoadSaveLayout::setNaming(bool naming)
{
    m_name->setReadOnly(!naming);
    for (QWidget *browsing : {static_cast<QWidget *>(m_delete), static_cast<QWidget *>(m_load),
                              static_cast<QWidget *>(m_list)})
        browsing->setEnabled(!naming);
}

QString frmLoadSaveLayout::selectedName() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // A current row that is not selected, as after remove() clears the selection, counts as no
    // choice. Load, Delete and browsing-mode Save then do nothing.
    return item && item->isSelected() ? item->text() : QString();
}

void frmLoadSaveLayout::newName()
{
    setNaming(true);
    m_name->clear();
    m_name->setFocus();
}

void frmLoadSaveLayout::save()
{
    // In browsing mode Save hands the selected template's prefix to the host's SaveSetting; with
    // nothing selected it does nothing.
    if (m_name->isReadOnly()) {
        const QString name = selectedName();
        if (!name.isEmpty())
            m_host.SaveSetting(LayoutStore::TemplatePrefix(name));
        return;
    }
    // Naming mode ends here even when the typed name turns out empty, so an empty name simply
    // cancels.
    setNaming(false);
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return;
    // A name already listed, in any case (the store does not tell "PartyAB"
    // from "partyab"), is that template overwritten in place, not a new row.
    const QList<QListWidgetItem *> same = sameName(name);
    // For example, with "PartyAB" listed and "partyab" typed, the existing row is reused. The
    // template is saved under "PartyAB", and the box then shows "PartyAB".
    QListWidgetItem *row = same.isEmpty() ? new QListWidgetItem(name, m_list) : same.first();
    LayoutStore::SaveTemplate(m_host.aDoc(), row->text());
    // The box is read-only again at this point, so currentTextChanged would copy the name. The
    // explicit setText below covers a row that was already current, where no signal fires.
    m_list->setCurrentItem(row);
    m_name->setText(row->text());
}

QList<QListWidgetItem *> frmLoadSaveLayout::sameName(const QString &name) const
{
    // Without Qt::MatchCaseSensitive a fixed-string match ignores case, as the store does.
    return m_list->findItems(name, Qt::MatchFixedString);
}

void frmLoadSaveLayout::load()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // GetSetting returns the names of the values it could not read. The parameterless SaveSetting
    // that follows stores what was loaded as the current layout.
    const QStringList bad = m_host.GetSetting(LayoutStore::TemplatePrefix(name));
    m_host.SaveSetting();
    // This is set even when some values fell back to their defaults: the layout was replaced
    // either way.
    m_loaded = true;
    if (!bad.isEmpty())
        ShowMessage(this, MessageIcon::Information,
                    QStringLiteral("These values of the layout \"%1\" could not be read and "
                                   "were given their defaults:\n%2")
                        .arg(name, bad.join(QLatin1Char('\n'))));
    // Only a successful load accepts the dialog; Close rejects it.
    accept();
}

void frmLoadSaveLayout::remove()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text();
    LayoutStore::DeleteTemplate(name);
    // The store dropped every spelling of the name; so does the list.
    qDeleteAll(sameName(name));
    // Clearing the selection makes selectedName() empty, so pressing Delete again does nothing
    // until another row is picked.
    m_list->clearSelection();
    m_name->clear();
}

} // namespace kelvora
