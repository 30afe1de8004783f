// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvora {

class Doc;
class RowThumbnails;

// The print list as rows over the document: row i (from 0) is document item
// i + 1. Every change of the list goes through here, so the rows and the
// items cannot drift apart; each change also marks the list modified.
class PrintListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static const QString BlankRow; // "---Blank---"

    enum Role
    {
        // bool: the item keeps its own look (its "Set As Default" is off).
        OwnLookRole = Qt::UserRole + 1,
        // The picture file of the row; empty for a blank cell.
        PictureFileRole,
    };

    explicit PrintListModel(Doc *doc, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row's text: the picture's full path, or BlankRow.
    QString rowText(int row) const;
    QStringList rowTexts() const;
    bool isBlank(int row) const;

    // folder + fileName as the row; "/" is added to the folder when missing.
    void appendFromFolder(const QString &folder, const QString &fileName);
    void appendBlank();
    // Paths as delivered by a drop; each becomes a row of its own.
    void appendDropped(const QStringList &paths);

    bool remove(int row);
    void removeAll();
    // Swaps the row with its neighbour; false at the ends.
    bool moveUp(int row);
    bool moveDown(int row);
    // edit changes the row's item in place and says whether it did.
    using ItemEditor = std::function<bool(Doc &, int position)>;
    bool editItem(int row, const ItemEditor &edit);
    // Every item follows the defaults again ("Set All as Default").
    void applyDefaultsToAll();
    // The items changed from outside (a new layout applied to every item).
    void itemsChanged();

    // Replaces the document's contents through load (a document file being
    // read); the rows follow whatever the document holds afterwards. A
    // successful load leaves the list unmodified.
    bool load(const std::function<bool(Doc &)> &load);

    // Where the rows' thumbnails (DecorationRole) come from; none: no
    // decoration. Not owned.
    void setThumbnails(RowThumbnails *thumbnails);
    RowThumbnails *thumbnails() const;

    // Changed since it was opened or saved.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

signals:
    // After every change of the rows.
    void changed();

private:
    void appendItem(const QString &name, const QString &folder, bool blank);
    void touched();
    QVariant decoration(int row) const;
    void thumbnailArrived(const QString &path);

    Doc *m_doc;
    QPointer<RowThumbnails> m_thumbnails;
    bool m_modified = false;
};

} // namespace kelvora
