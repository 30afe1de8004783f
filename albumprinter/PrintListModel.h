// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMimeData;

namespace kelvora {

class Doc;
class RowThumbnails;
class PhotoItem;

// The print list as rows over the document: row i (from 0) is document item
// i + 1. Every change of the list goes through here, so the rows and the
// items cannot drift apart; each change is one step on the undo stack, and
// the list counts as modified while the stack is away from its clean state.
class PrintListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static const QString BlankRow; // "---Blank---"
    // Rows dragged within the list: their numbers, as text.
    static const QString RowsMimeType;

    enum Role
    {
        // bool: the item keeps its own look (its "Set As Default" is off).
        OwnLookRole = Qt::UserRole + 1,
        // The picture file of the row; empty for a blank cell.
        PictureFileRole,
    };

    explicit PrintListModel(Doc *doc, QObject *parent = nullptr);
    ~PrintListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Rows drag as RowsMimeType; the list takes those (a move) and local
    // picture files (text/uri-list) between rows.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    // row -1 means the end of the list.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The local files of a drag (text/uri-list) that are pictures, in the
    // order delivered; folders are never pictures.
    static QStringList PicturePaths(const QMimeData *data);
    // The rows of a drag within the list (RowsMimeType), in list order.
    static QList<int> DraggedRows(const QMimeData *data);

    // The row's text: the picture's full path, or BlankRow.
    QString rowText(int row) const;
    QStringList rowTexts() const;
    bool isBlank(int row) const;

    // Edits. Each one is a single undo step; "row" -1 means the end.
    // folder + fileName as the row; "/" is added to the folder when missing.
    void appendFromFolder(const QString &folder, const QString &fileName);
    // Every name as a row of its own, in the order given, from row on.
    void insertFromFolder(int row, const QString &folder, const QStringList &names);
    void appendBlank();
    // A blank row at row (the blank becomes that row).
    void insertBlank(int row);
    // Paths as delivered by a drop; each becomes a row of its own.
    void appendDropped(const QStringList &paths);
    void insertDropped(int row, const QStringList &paths);

    bool remove(int row);
    // Removes every listed row; false when none of them exists.
    bool remove(const QList<int> &rows);
    void removeAll();
    // Swaps the row with its neighbour; false at the ends.
    bool moveUp(int row);
    bool moveDown(int row);
    // Moves the rows, keeping their order, to stand before row destination
    // (counted before the move; rowCount() for the end). Returns where the
    // first moved row now stands, -1 when nothing moved.
    int moveRows(const QList<int> &rows, int destination);
    // edit changes the row's item in place and says whether it did.
    using ItemEditor = std::function<bool(Doc &, int position)>;
    bool editItem(int row, const ItemEditor &edit);
    // Every item follows the defaults again ("Set All as Default").
    void applyDefaultsToAll();
    // change alters the layout or any item in place (no rows come or go) and
    // says whether it did; the whole document is one undo step.
    bool changeDocument(const QString &name, const std::function<bool(Doc &)> &change);

    // Replaces the document's contents through load (a document file being
    // read); the rows follow whatever the document holds afterwards. A
    // successful load leaves the list unmodified and forgets the undo steps.
    bool load(const std::function<bool(Doc &)> &load);

    // Where the rows' thumbnails (DecorationRole) come from; none: no
    // decoration. Not owned.
    void setThumbnails(RowThumbnails *thumbnails);
    RowThumbnails *thumbnails() const;

    // Changed since it was opened or saved.
    bool isModified() const;
    // false: the current state is the saved one.
    void setModified(bool modified);

    QUndoStack *undoStack() { return &m_undo; }

signals:
    // After every change of the rows or items, undo and redo included.
    void changed();
    // Undo or redo put back a whole earlier state of the layout.
    void layoutRestored();

private:
    friend class PrintListEdit;
    using PlacedItem = std::pair<int, std::unique_ptr<PhotoItem>>;

    // The primitive changes the undo steps are made of; none records a step.
    // Items go in at their rows, in ascending order.
    void putItems(std::vector<PlacedItem> &items);
    // Rows in ascending order; the items come back in that order.
    std::vector<PlacedItem> takeItems(const QList<int> &rows);
    std::unique_ptr<PhotoItem> copyOfItem(int row) const;
    void setItem(int row, const PhotoItem &state);
    QByteArray snapshot() const;
    void restore(const QByteArray &snapshot);
    void allItemsChanged();

    QVariant decoration(int row) const;
    void thumbnailArrived(const QString &path);

    Doc *m_doc;
    QPointer<RowThumbnails> m_thumbnails;
    QUndoStack m_undo;
    bool m_forcedModified = false;
};

} // namespace kelvora
