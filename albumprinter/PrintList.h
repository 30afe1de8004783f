// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QListWidget;

namespace kelvora {

class Doc;

// Keeps the print list box and the document in step: row i (from 0) always
// stands for document item i + 1. Every change ends with changed().
class PrintList : public QObject
{
    Q_OBJECT

public:
    static const QString BlankRow; // "---Blank---"

    PrintList(QListWidget *rows, Doc *doc, QObject *parent = nullptr);

    // A picture row with the given text, and an item of that name in that
    // folder (folder ends with "/").
    void appendPicture(const QString &rowText, const QString &fileName, const QString &folder);
    // folder + fileName as the row; "/" is added to the folder when missing.
    void appendFromFolder(const QString &folder, const QString &fileName);
    void appendBlank();
    // Paths as delivered by a drop; each becomes a row of its own text.
    void appendDropped(const QStringList &paths);

    // The selected row and its item; false without a selection.
    bool removeSelected();
    void removeAll();
    // Swap the selected row with its neighbour; it stays selected.
    bool moveUp();
    bool moveDown();
    // Rows anew from the document (after a document was opened).
    void rebuild();

    int count() const;
    // The row's item is a blank cell.
    bool isBlank(int row) const;

signals:
    void changed();

private:
    QListWidget *m_rows;
    Doc *m_doc;
};

} // namespace kelvora
