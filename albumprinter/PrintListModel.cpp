// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintListModel.h"

#include "Doc.h"
#include "RowThumbnails.h"

#include <QFileInfo>

namespace kelvora {

const QString PrintListModel::BlankRow = QStringLiteral("---Blank---");

namespace {
const QString BlankName = QStringLiteral("Blank");
}

PrintListModel::PrintListModel(Doc *doc, QObject *parent) : QAbstractListModel(parent), m_doc(doc)
{}

int PrintListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_doc->Count();
}

QVariant PrintListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return rowText(index.row());
    case Qt::DecorationRole:
        return decoration(index.row());
    case OwnLookRole: {
        const PhotoItem *item = m_doc->Item(index.row() + 1);
        return item && !isBlank(index.row()) &&
               (!item->AsDefault() || !item->ItemLabel().AsDefault());
    }
    case PictureFileRole:
        return isBlank(index.row()) ? QString() : rowText(index.row());
    default:
        return QVariant();
    }
}

QVariant PrintListModel::decoration(int row) const
{
    if (!m_thumbnails)
        return QVariant();
    if (isBlank(row))
        return m_thumbnails->blankCell();
    const QImage thumbnail = m_thumbnails->thumbnail(rowText(row));
    return thumbnail.isNull() ? m_thumbnails->placeholder() : thumbnail;
}

void PrintListModel::setThumbnails(RowThumbnails *thumbnails)
{
    if (m_thumbnails)
        disconnect(m_thumbnails, nullptr, this, nullptr);
    m_thumbnails = thumbnails;
    if (thumbnails)
        connect(thumbnails, &RowThumbnails::thumbnailReady, this,
                &PrintListModel::thumbnailArrived);
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

RowThumbnails *PrintListModel::thumbnails() const
{
    return m_thumbnails;
}

void PrintListModel::thumbnailArrived(const QString &path)
{
    // The same file may stand in several rows.
    for (int row = 0; row < rowCount(); ++row) {
        if (!isBlank(row) && rowText(row) == path)
            emit dataChanged(index(row), index(row), {Qt::DecorationRole});
    }
}

QString PrintListModel::rowText(int row) const
{
    const PhotoItem *item = m_doc->Item(row + 1);
    if (!item)
        return QString();
    return item->Style() == PhotoItem::Blank ? BlankRow : item->FileNameFull();
}

QStringList PrintListModel::rowTexts() const
{
    QStringList rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.append(rowText(row));
    return rows;
}

bool PrintListModel::isBlank(int row) const
{
    const PhotoItem *item = m_doc->Item(row + 1);
    return item && item->Style() == PhotoItem::Blank;
}

void PrintListModel::appendItem(const QString &name, const QString &folder, bool blank)
{
    const int row = rowCount();
    // Without a key the document always takes the item.
    beginInsertRows(QModelIndex(), row, row);
    PhotoItem *item = m_doc->Add(name, folder);
    if (item && blank)
        item->setStyle(PhotoItem::Blank);
    endInsertRows();
}

void PrintListModel::appendFromFolder(const QString &folder, const QString &fileName)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    appendItem(fileName, path, false);
    touched();
}

void PrintListModel::appendBlank()
{
    appendItem(BlankName, BlankName, true);
    touched();
}

void PrintListModel::appendDropped(const QStringList &paths)
{
    for (const QString &path : paths) {
        // The name as it stands on disk; the folder is what comes before it.
        const QString name = QFileInfo(path).fileName();
        appendItem(name, path.left(path.size() - name.size()), false);
    }
    if (paths.isEmpty())
        emit changed();
    else
        touched();
}

bool PrintListModel::remove(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_doc->Remove(row + 1);
    endRemoveRows();
    touched();
    return true;
}

void PrintListModel::removeAll()
{
    if (rowCount() == 0) {
        emit changed();
        return;
    }
    beginResetModel();
    m_doc->Clear();
    endResetModel();
    touched();
}

bool PrintListModel::moveUp(int row)
{
    if (row < 1 || row >= rowCount())
        return false;
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), row - 1);
    m_doc->ItemUp(row + 1);
    endMoveRows();
    touched();
    return true;
}

bool PrintListModel::moveDown(int row)
{
    if (row < 0 || row >= rowCount() - 1)
        return false;
    // Moving a row down is moving its lower neighbour up.
    beginMoveRows(QModelIndex(), row + 1, row + 1, QModelIndex(), row);
    m_doc->ItemDown(row + 1);
    endMoveRows();
    touched();
    return true;
}

bool PrintListModel::editItem(int row, const ItemEditor &edit)
{
    if (row < 0 || row >= rowCount() || !edit(*m_doc, row + 1))
        return false;
    emit dataChanged(index(row), index(row));
    touched();
    return true;
}

void PrintListModel::applyDefaultsToAll()
{
    m_doc->ApplyToAll(true);
    itemsChanged();
}

void PrintListModel::itemsChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    touched();
}

bool PrintListModel::load(const std::function<bool(Doc &)> &load)
{
    beginResetModel();
    const bool loaded = load(*m_doc);
    endResetModel();
    if (loaded)
        m_modified = false;
    emit changed();
    return loaded;
}

void PrintListModel::setModified(bool modified)
{
    m_modified = modified;
}

void PrintListModel::touched()
{
    m_modified = true;
    emit changed();
}

} // namespace kelvora
