// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvora {

struct SortedRows;
class FileListModel;
class FileListView;
class FolderListing;

// The program's list of one folder's files: the files matching Pattern in
// Path, with their size, type, attributes and last-write time, sortable by
// clicking a column header. Positions are 0-based in display order.
//
// The folder is listed on a thread of the list's own: setting Path or
// Pattern, or Refresh, empties the list and starts a listing, which fills it
// batch by batch, each row in its sorted place, and ends with
// listingFinished. A new listing cancels one still running. While a listing
// runs, ListCount, List and the positions count only the rows listed so far;
// code that needs the whole folder acts in whenListed.
class lvFile : public QWidget
{
    Q_OBJECT

public:
    // Starts in the process's current folder with the pattern "*.*".
    explicit lvFile(QWidget *parent = nullptr);
    ~lvFile() override;

    // The listed folder; always ends with "/". Setting it refreshes the list
    // and raises pathChanged.
    QString Path() const { return m_path; }
    void setPath(const QString &path);

    // ";"-separated wildcards such as "*.jpg;*.jpeg". Setting it refreshes
    // the list and raises patternChanged.
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);

    // Whether files with the attribute are listed; takes effect at the next
    // refresh. (The setters are named apart from QWidget::setHidden.)
    bool Hidden() const { return m_hidden; }
    void setHiddenAttribute(bool list);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnlyAttribute(bool list);
    bool System() const { return m_system; }
    void setSystemAttribute(bool list);

    // Kept and saved, without effect on the listing or the selection mode.
    bool Archive() const { return m_archive; }
    void setArchiveAttribute(bool value);
    bool Normal() const { return m_normal; }
    void setNormalAttribute(bool value);
    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool value);
    // 3 is the report view with columns, the only one this list draws.
    int View() const { return m_view; }
    void setView(int view);

    QColor BackColor() const;
    void setBackColor(const QColor &color);
    QColor ForeColor() const;
    void setForeColor(const QColor &color);

    // The rows listed so far; the whole folder once listingFinished came.
    int ListCount() const;
    // The selected file's position, -1 when none. Setting a position selects
    // that file, scrolls to it and raises clicked; -1 clears the selection.
    // Other positions outside the list throw std::out_of_range.
    int ListIndex() const;
    void setListIndex(int index);
    // Name of the file at a position; throws std::out_of_range outside it.
    QString List(int index) const;
    // Name of the selected file without its folder; empty when none.
    QString FileName() const;

    // Shift, Ctrl and Ctrl+A select several files. Off by default, and
    // apart from MultiSelect, which is only kept and saved.
    void setExtendedSelection(bool on);
    // Positions of every selected file, in display order. With extended
    // selection off this is ListIndex alone.
    QList<int> SelectedIndexes() const;
    // Selected files can be dragged out as local file URLs. Off by default.
    void setFileDragEnabled(bool on);

    // Applies a header click: the current sort column reverses its order,
    // another column becomes the sort column in the order last used.
    void sortByColumnClick(int column);
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;

    // Saved properties: only values that differ from their defaults are
    // written; names are read without regard to letter case.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap &bag);

    // The inner list, for windows that lay out or focus it.
    FileListView *innerList() const { return m_list; }

    // Whether a listing is still filling the list.
    bool isListing() const;
    // Runs the action once the running listing has finished, at once when
    // none runs. A listing started before then (a new Path or Pattern, a
    // Refresh) drops it, as the list it was meant for is gone; so does the
    // end of the context.
    void whenListed(QObject *context, std::function<void()> action);
    // Rows per batch from the listing thread, in fixed batches (tests).
    void setListingBatchSize(int rows);

public slots:
    void Refresh();

signals:
    void clicked();
    // The listing started by the last Path, Pattern or Refresh is complete.
    void listingFinished();
    void doubleClicked();
    void pathChanged();
    void patternChanged();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The handler may change the character; 0 swallows it.
    void keyPress(int &character);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    // Positions are in this control's coordinates.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

private:
    struct PendingAction
    {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    void connectInnerList();
    QPoint toControl(QPoint viewportPos) const;
    void addListed(const SortedRows &rows);
    void finishListing();

    FileListModel *m_model;
    FileListView *m_list;
    FolderListing *m_listing;
    std::vector<PendingAction> m_whenListed;

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    bool m_archive = true;
    bool m_hidden = false;
    bool m_normal = true;
    bool m_readOnly = true;
    bool m_system = false;
    bool m_multiSelect = false;
    int m_view = 3;
};

} // namespace kelvora
