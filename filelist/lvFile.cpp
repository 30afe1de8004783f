// SPDX-License-Identifier: GPL-3.0-or-later
#include "lvFile.h"

#include "FileListModel.h"
#include "FileListView.h"
#include "FolderListing.h"
#include "PathText.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QVBoxLayout>
#include <stdexcept>

namespace kelvora {

namespace {

// Looks a saved property up without regard to the letter case of its name.
QVariant savedValue(const QVariantMap &bag, const QString &name, const QVariant &fallback)
{
    // QVariantMap is sorted case-sensitively by key, so when two keys differ only in letter case,
    // the one sorting first wins.
    for (auto it = bag.constBegin(); it != bag.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return fallback;
}

} // namespace

lvFile::lvFile(QWidget *parent)
    : QWidget(parent), m_model(new FileListModel(this)), m_list(new FileListView(this)),
      m_listing(new FolderListing(FileTypeCache(), this)),
      m_path(WithTrailingSlash(QDir::currentPath()))
{
    // The listing's signals are connected before Refresh at the end, so no batch of the first
    // listing is lost.
    connect(m_listing, &FolderListing::batchReady, this, &lvFile::addListed);
    connect(m_listing, &FolderListing::finished, this, &lvFile::finishListing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setFocusProxy(m_list);

    m_list->setModel(m_model);
    // Every column starts one inch wide.
    for (int column = 0; column < FileEntry::ColumnCount; ++column)
        m_list->header()->resizeSection(column, logicalDpiX());
    // The header shows the model's starting sort column and order.
    m_list->header()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    connectInnerList();
    Refresh();
}

lvFile::~lvFile() = default;

void lvFile::connectInnerList()
{
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &lvFile::sortByColumnClick);
    connect(m_list, &FileListView::userChose, this, &lvFile::clicked);
    connect(m_list, &FileListView::doubleClickedWithSelection, this, &lvFile::doubleClicked);
    connect(m_list, &FileListView::keyDown, this, &lvFile::keyDown);
    connect(m_list, &FileListView::keyPress, this, &lvFile::keyPress);
    connect(m_list, &FileListView::keyUp, this, &lvFile::keyUp);
    connect(m_list, &FileListView::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
                // The inner list reports viewport positions. Mapping them to this widget adds the
                // header's height and the frame, so that x and y are in the control's coordinates.
                const QPoint p = toControl(pos);
                emit mouseDown(button, modifiers, p.x(), p.y());
            });
    connect(m_list, &FileListView::mouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos) {
                const QPoint p = toControl(pos);
                emit mouseMove(buttons, modifiers, p.x(), p.y());
            });
    connect(m_list, &FileListView::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
                const QPoint p = toControl(pos);
                emit mouseUp(button, modifiers, p.x(), p.y());
            });
}

QPoint lvFile::toControl(QPoint viewportPos) const
{
    return m_list->viewport()->mapTo(this, viewportPos);
}

void lvFile::setPath(const QString &path)
{
    // The folder is not checked. The list is refreshed whether or not the folder exists, and
    // pathChanged comes once the listing has started, not once it has finished.
    m_path = WithTrailingSlash(path);
    Refresh();
    emit pathChanged();
}

void lvFile::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    Refresh();
    emit patternChanged();
}

void lvFile::setHiddenAttribute(bool list)
{
    // The attribute setters only store the value; the next Refresh uses it.
    m_hidden = list;
}

void lvFile::setReadOnlyAttribute(bool list)
{
    m_readOnly = list;
}

void lvFile::setSystemAttribute(bool list)
{
    m_system = list;
}

void lvFile::setArchiveAttribute(bool value)
{
    m_archive = value;
}

void lvFile::setNormalAttribute(bool value)
{
    m_normal = value;
}

void lvFile::setMultiSelect(bool value)
{
    m_multiSelect = value;
}

void lvFile::setView(int view)
{
    m_view = view;
}

QColor lvFile::BackColor() const
{
    return m_list->palette().color(QPalette::Base);
}

void lvFile::setBackColor(const QColor &color)
{
    // The palette is copied, changed and set back, because the widget's palette cannot be changed
    // in place.
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, color);
    m_list->setPalette(palette);
}

QColor lvFile::ForeColor() const
{
    return m_list->palette().color(QPalette::Text);
}

void lvFile::setForeColor(const QColor &color)
{
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Text, color);
    m_list->setPalette(palette);
}

void lvFile::Refresh()
{
    // Waiting actions are dropped without running, because the list they waited for is being
    // replaced.
    m_whenListed.clear();
    // Emptying the model drops the selection without reporting a choice.
    m_model->setFolder(m_path);
    // The request carries the model's order so that each batch from the thread arrives already
    // sorted for insertion. Only Hidden, ReadOnly and System filter the listing.
    m_model->beginListing();
    m_list->viewport()->setCursor(Qt::BusyCursor);
    m_listing->start(
        {m_path, m_pattern, AttributeFilter{m_hidden, m_readOnly, m_system}, m_model->order()});
}

void lvFile::addListed(const SortedRows &rows)
{
    m_model->addEntries(rows);
}

void lvFile::finishListing()
{
    m_model->endListing();
    m_list->viewport()->unsetCursor();
    // The actions are moved out first because one of them may call Refresh, which clears
    // m_whenListed. The cleared vector is put back into a known empty state after the move.
    std::vector<PendingAction> actions = std::move(m_whenListed);
    m_whenListed.clear();
    for (const PendingAction &pending : actions) {
        // An action that starts another listing replaces the list the rest
        // were meant for.
        if (isListing())
            return;
        // The QPointer becomes null once the context is destroyed, and that action is skipped.
        if (pending.context)
            pending.action();
    }
    // When an action has started a new listing, that listing raises its own listingFinished later.
    if (!isListing())
        emit listingFinished();
}

bool lvFile::isListing() const
{
    return m_listing->isRunning();
}

void lvFile::whenListed(QObject *context, std::function<void()> action)
{
    // With no listing running the action runs at once, and its context is not checked.
    if (isListing())
        m_whenListed.push_back({context, std::move(action)});
    else
        action();
}

void lvFile::setListingBatchSize(int rows)
{
    m_listing->setBatchSize(rows);
}

int lvFile::ListCount() const
{
    return m_model->rowCount();
}

int lvFile::ListIndex() const
{
    return m_list->selectedRow();
}

void lvFile::setListIndex(int index)
{
    if (index == -1) {
        m_list->selectionModel()->clear();
    } else {
        // An invalid position throws before anything changes, so clicked is not raised.
        if (index < 0 || index >= ListCount())
            throw std::out_of_range("file list position out of range");
        const QModelIndex item = m_model->index(index, 0);
        // The row becomes current and is the only selected row.
        m_list->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        m_list->scrollTo(item);
    }
    // clicked is raised for -1 as well.
    emit clicked();
}

QString lvFile::List(int index) const
{
    if (index < 0 || index >= ListCount())
        throw std::out_of_range("file list position out of range");
    return m_model->entry(index).name();
}

QString lvFile::FileName() const
{
    const int row = ListIndex();
    return row < 0 ? QString() : m_model->entry(row).name();
}

void lvFile::setExtendedSelection(bool on)
{
    m_list->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                : QAbstractItemView::SingleSelection);
}

QList<int> lvFile::SelectedIndexes() const
{
    return m_list->selectedRowList();
}

void lvFile::setFileDragEnabled(bool on)
{
    m_list->setDragEnabled(on);
    // DragOnly lets files be dragged out but never dropped in.
    m_list->setDragDropMode(on ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    m_list->setDefaultDropAction(Qt::CopyAction);
}

void lvFile::sortByColumnClick(int column)
{
    // Example: the list is sorted by column 2 ascending. Clicking column 2 gives descending;
    // clicking column 0 then sorts column 0 descending, keeping the order last used.
    Qt::SortOrder order = m_model->sortOrder();
    if (column == m_model->sortColumn())
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_model->sort(column, order);
    m_list->header()->setSortIndicator(column, order);
}

int lvFile::sortColumn() const
{
    return m_model->sortColumn();
}

Qt::SortOrder lvFile::sortOrder() const
{
    return m_model->sortOrder();
}

QVariantMap lvFile::WriteProperties() const
{
    // Colours are compared with the application palette of the inner list, and the font with the
    // parent's font, which is what the control shows when nothing was set.
    const QPalette standard = QApplication::palette(m_list);
    const QFont standardFont = parentWidget() ? parentWidget()->font() : QApplication::font();
    QVariantMap bag;
    auto write = [&bag](const char *name, const QVariant &value, const QVariant &fallback) {
        // QVariant equality decides. Example: a Pattern of "*.jpg" is written, while "*.*" is left
        // out and read back as the fallback.
        if (value != fallback)
            bag.insert(QString::fromLatin1(name), value);
    };
    write("BackColor", BackColor(), standard.color(QPalette::Base));
    write("ForeColor", ForeColor(), standard.color(QPalette::Text));
    write("Enabled", isEnabled(), true);
    write("Font", font(), standardFont);
    write("Pattern", m_pattern, QStringLiteral("*.*"));
    write("Archive", m_archive, true);
    write("Hidden", m_hidden, false);
    write("MultiSelect", m_multiSelect, false);
    write("Normal", m_normal, true);
    write("ReadOnly", m_readOnly, true);
    write("System", m_system, false);
    write("View", m_view, 3);
    return bag;
}

void lvFile::ReadProperties(const QVariantMap &bag)
{
    const QPalette standard = QApplication::palette(m_list);
    const QFont standardFont = parentWidget() ? parentWidget()->font() : QApplication::font();
    auto read = [&bag](const char *name, const QVariant &fallback) {
        return savedValue(bag, QString::fromLatin1(name), fallback);
    };
    setBackColor(read("BackColor", standard.color(QPalette::Base)).value<QColor>());
    setForeColor(read("ForeColor", standard.color(QPalette::Text)).value<QColor>());
    setEnabled(read("Enabled", true).toBool());
    setFont(read("Font", standardFont).value<QFont>());
    // The fields are set directly rather than through the setters, so one Refresh at the end does
    // the whole listing and no patternChanged is raised.
    m_pattern = read("Pattern", QStringLiteral("*.*")).toString();
    m_archive = read("Archive", true).toBool();
    m_hidden = read("Hidden", false).toBool();
    m_multiSelect = read("MultiSelect", false).toBool();
    m_normal = read("Normal", true).toBool();
    m_readOnly = read("ReadOnly", true).toBool();
    m_system = read("System", false).toBool();
    // Path is never saved, so reading the properties returns the list to the process's current
    // folder.
    m_path = WithTrailingSlash(QDir::currentPath());
    Refresh();
    // View is set after Refresh because it has no effect on the listing.
    setView(read("View", 3).toInt());
}

} // namespace kelvora
