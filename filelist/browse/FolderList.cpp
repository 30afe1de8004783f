// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderList.h"

#include "PathText.h"

#include <QCollator>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>

namespace kelvora {

namespace {

// The folder's full path is kept under Qt::UserRole, and activation and highlightedPath read it
// back from there.
QTreeWidgetItem *NewEntry(const QString &name, const QString &path, const QIcon &icon)
{
    auto *item = new QTreeWidgetItem(QStringList(name));
    item->setData(0, Qt::UserRole, path);
    item->setIcon(0, icon);
    item->setToolTip(0, QDir::toNativeSeparators(path));
    return item;
}

} // namespace

// There are no expand arrows and no collapsing, because fill() expands every item itself.
FolderList::FolderList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(12);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    // Enter is handled in keyPressEvent as well, so a key press opens the folder even where
    // activation does not.
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { setPath(item->data(0, Qt::UserRole).toString()); });
    // The list starts in the process's current folder without raising changed.
    m_path = WithTrailingSlash(QDir::currentPath());
    fill();
}

bool FolderList::setPath(const QString &path)
{
    // Example: "/home/a/../b" is cleaned to "/home/b" and stored as "/home/b/".
    const QString folder = WithTrailingSlash(QDir::cleanPath(path));
    const QDir dir(folder);
    // A refused folder leaves m_path and the entries as they were and raises no signal.
    if (!dir.exists() || !dir.isReadable())
        return false;
    m_path = folder;
    fill();
    emit changed();
    return true;
}

void FolderList::reload()
{
    fill();
}

QString FolderList::highlightedPath() const
{
    const QTreeWidgetItem *item = currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : m_path;
}

void FolderList::fill()
{
    // clear() deletes every previous item, so pointers taken from an earlier fill do not survive
    // it.
    clear();
    const QIcon open = QIcon::fromTheme(QStringLiteral("folder-open"));
    const QIcon closed = QIcon::fromTheme(QStringLiteral("folder"));

    // The chain from the root down to the current folder.
    QTreeWidgetItem *parentItem = NewEntry(QStringLiteral("/"), QStringLiteral("/"), open);
    addTopLevelItem(parentItem);
    QString walked = QStringLiteral("/");
    // Example: "/home/b/" splits into "home" and "b". walked becomes "/home/" and then "/home/b/",
    // which gives the chain "/" > "home" > "b".
    const QStringList parts = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        walked += part + QLatin1Char('/');
        auto *item = NewEntry(part, walked, open);
        parentItem->addChild(item);
        parentItem = item;
    }
    // When the current folder is "/", parts is empty and the root item itself is the current
    // entry.
    QTreeWidgetItem *current = parentItem;

    QStringList subfolders =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    QCollator collator;
    // Numeric, case-insensitive order puts "img2" before "img10", and "Alpha" next to "alpha".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(subfolders.begin(), subfolders.end(), collator);
    QList<QTreeWidgetItem *> children;
    for (const QString &name : std::as_const(subfolders))
        children.append(NewEntry(name, m_path + name + QLatin1Char('/'), closed));
    current->addChildren(children);

    // Users cannot expand items, so without this call the chain and the subfolders would stay
    // folded.
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

void FolderList::keyPressEvent(QKeyEvent *event)
{
    // The highlighted entry is opened and the event accepted so the tree does not handle it again.
    // Every other key keeps the tree's normal navigation.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        setPath(highlightedPath());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace kelvora
