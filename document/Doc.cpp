// SPDX-License-Identifier: GPL-3.0-or-later
#include "Doc.h"

#include <algorithm>

namespace kelvora {

Doc::Doc() : Doc(std::make_shared<DocContext>())
{}

// A null context is replaced by a fresh one. Every shared object is built on the same context, so
// setMeasurer, setPrinterOrientation and setDateTakenReader, which write into that one struct,
// reach all of them at once. This relies on m_context being declared before the members built from
// it.
Doc::Doc(std::shared_ptr<DocContext> context)
    : m_context(context ? std::move(context) : std::make_shared<DocContext>()),
      m_docSetting(std::make_unique<kelvora::DocSetting>(m_context)),
      m_header(std::make_unique<HeaderFooter>(m_context)),
      m_footer(std::make_unique<HeaderFooter>(m_context)),
      m_defaultPhoto(std::make_unique<PhotoItem>(m_context))
{}

Doc::~Doc() = default;

// A bare item on this document's context, with none of the defaults applied.
std::unique_ptr<PhotoItem> Doc::NewItem() const
{
    return std::make_unique<PhotoItem>(m_context);
}

// An empty key never matches, so Item("") gives null and Remove("") gives false even when items
// were added without a key.
Doc::Entries::iterator Doc::Find(const QString &key)
{
    return std::find_if(m_items.begin(), m_items.end(),
                        [&](const Entry &e) { return !e.key.isEmpty() && e.key == key; });
}

Doc::Entries::const_iterator Doc::Find(const QString &key) const
{
    return std::find_if(m_items.begin(), m_items.end(),
                        [&](const Entry &e) { return !e.key.isEmpty() && e.key == key; });
}

std::unique_ptr<PhotoItem> Doc::NewItem(const QString &fileNameWExt, const QString &filePath) const
{
    auto item = NewItem();
    // The defaults go in before the name.
    SetAsDefault(*item);
    item->setFileNameWExt(fileNameWExt);
    item->setFilePath(filePath);
    return item;
}

// Only a non-empty key is checked for duplicates. Any number of items may be added without a key.
// A taken key returns null and leaves the list unchanged.
PhotoItem *Doc::Add(const QString &fileNameWExt, const QString &filePath, const QString &key)
{
    if (!key.isEmpty() && Find(key) != m_items.end())
        return nullptr;
    auto item = NewItem(fileNameWExt, filePath);
    PhotoItem *added = item.get();
    m_items.push_back({std::move(item), key});
    return added;
}

// Position p goes in at vector index p - 1. With Count 3, position 1 puts the item at the front
// and position 4 appends it. When the position is rejected, the unique_ptr passed in is destroyed
// on return.
PhotoItem *Doc::Insert(std::int32_t position, std::unique_ptr<PhotoItem> item)
{
    if (!item || position < 1 || position > Count() + 1)
        return nullptr;
    PhotoItem *inserted = item.get();
    m_items.insert(m_items.begin() + (position - 1), Entry{std::move(item), QString()});
    return inserted;
}

std::unique_ptr<PhotoItem> Doc::Take(std::int32_t position)
{
    if (position < 1 || position > Count())
        return nullptr;
    // The item is moved out before the erase, so erasing the entry destroys only an empty pointer.
    auto taken = std::move(m_items[position - 1].item);
    m_items.erase(m_items.begin() + (position - 1));
    return taken;
}

bool Doc::Remove(std::int32_t position)
{
    if (position < 1 || position > Count())
        return false;
    m_items.erase(m_items.begin() + (position - 1));
    return true;
}

bool Doc::Remove(const QString &key)
{
    const auto it = Find(key);
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    return true;
}

PhotoItem *Doc::Item(std::int32_t position)
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items[position - 1].item.get();
}

// The const overload reuses the non-const lookup so the range check lives in one place.
const PhotoItem *Doc::Item(std::int32_t position) const
{
    return const_cast<Doc *>(this)->Item(position);
}

PhotoItem *Doc::Item(const QString &key)
{
    const auto it = Find(key);
    return it == m_items.end() ? nullptr : it->item.get();
}

const PhotoItem *Doc::Item(const QString &key) const
{
    return const_cast<Doc *>(this)->Item(key);
}

QString Doc::Key(std::int32_t position) const
{
    if (position < 1 || position > Count())
        return {};
    return m_items[position - 1].key;
}

void Doc::Clear()
{
    // Items are destroyed from the last one to the first.
    while (!m_items.empty())
        m_items.pop_back();
}

// Position 3 swaps vector indices 2 and 1, so the item lands at position 2. Only the moved entry's
// key is cleared; the neighbour it passes keeps its key. Position 1 and positions past Count do
// nothing.
void Doc::ItemUp(std::int32_t position)
{
    if (position < 2 || position > Count())
        return;
    Entry &moved = m_items[position - 1];
    moved.key.clear();
    std::swap(moved, m_items[position - 2]);
}

// The last position does nothing because there is no neighbour below it. Position p swaps vector
// indices p - 1 and p.
void Doc::ItemDown(std::int32_t position)
{
    if (position < 1 || position >= Count())
        return;
    Entry &moved = m_items[position - 1];
    moved.key.clear();
    std::swap(moved, m_items[position]);
}

void Doc::ItemSetting(std::int32_t position)
{
    if (position <= 0)
        return;
    PhotoItem *item = Item(position);
    // Nothing happens when no handler has been set.
    if (!item || item->Style() == PhotoItem::Blank || !m_itemSetting)
        return;
    m_itemSetting(*item);
}

void Doc::SetAsDefault(PhotoItem &item) const
{
    const PhotoItem &def = DefaultPhoto();
    const kelvora::ItemLabel &defLabel = DefaultLabel();
    kelvora::ItemLabel &label = item.ItemLabel();

    // Alignment, colour and style follow the default only while the label itself is marked as
    // following defaults. The font values, height, position, scale and spacing below are copied in
    // every case.
    if (label.AsDefault()) {
        label.setAlignment(defLabel.Alignment());
        label.setFontColor(defLabel.FontColor());
        label.setStyle(defLabel.Style());
    }

    // Values only: each label keeps its own font object.
    FontDesc &font = label.Font();
    const FontDesc &defFont = defLabel.Font();
    font.Name = defFont.Name;
    font.Size = defFont.Size;
    font.Charset = defFont.Charset;
    font.Weight = defFont.Weight;
    font.Bold = defFont.Bold;
    font.Italic = defFont.Italic;
    font.Strikethrough = defFont.Strikethrough;
    font.Underline = defFont.Underline;

    label.setLabelHeight(defLabel.LabelHeight());
    label.setLabelPosition(defLabel.LabelPosition());
    label.setPrintScale(defLabel.PrintScale());
    label.setSpacing(defLabel.Spacing());

    // The order matters: the size setters clamp against the sizes set so far,
    // and the cell height is split by the item's own label height.
    item.setPrintScale(def.PrintScale());
    item.setPrintWidth(def.PrintWidth());
    item.setPrintHeight(def.PrintHeight());
    item.setItemWidth(def.ItemWidth());
    item.setItemHeight(def.ItemHeight());

    // Frame, shadow, style and rotation follow the default only for items marked as following
    // defaults. A blank item keeps its Blank style even then, so it never turns into a picture
    // cell.
    if (item.AsDefault()) {
        item.setClipShape(def.ClipShape());
        item.setFrame(def.Frame());
        item.setFrameColor(def.FrameColor());
        item.setFrameExtend(def.FrameExtend());
        item.setFrameScale(def.FrameScale());
        item.setFrameType(def.FrameType());
        item.setShadow(def.Shadow());
        item.setShadowColor(def.ShadowColor());
        item.setShadowDirection(def.ShadowDirection());
        item.setShadowExtend(def.ShadowExtend());
        item.setShadowScale(def.ShadowScale());
        if (item.Style() != PhotoItem::Blank)
            item.setStyle(def.Style());
        item.setRotate(def.Rotate());
    }
}

void Doc::ApplyToAll(bool force)
{
    for (Entry &e : m_items) {
        // Force sets both flags first, so SetAsDefault then copies every value into every item and
        // label. Without force, each item keeps whatever its own flags exclude.
        if (force) {
            e.item->setAsDefault(true);
            e.item->ItemLabel().setAsDefault(true);
        }
        SetAsDefault(*e.item);
    }
}

std::int32_t Doc::PageStart(std::int32_t page) const
{
    // With 6 items per page, page 3 starts at 13.
    return (page - 1) * m_itemPerPage + 1;
}

std::int32_t Doc::PageEnd(std::int32_t page) const
{
    // Only the last page ends at Count. With 6 per page, 3 pages and 14 items, page 2 ends at 12
    // and page 3 ends at 14.
    if (page == m_pageCount)
        return Count();
    return page * m_itemPerPage;
}

Unit Doc::PrintScale() const
{
    return DocSetting().PrintScale();
}

// The shared objects are converted to the new unit; items in the list keep their values in the old
// unit.
void Doc::setPrintScale(Unit unit)
{
    DocSetting().ConvScale(unit);
    m_header->ConvScale(unit);
    m_footer->ConvScale(unit);
    m_defaultPhoto->ConvScale(unit);
    DefaultLabel().ConvScale(unit);
}

// The value is stored first and then pushed to each item, whose own setter clamps it.
void Doc::setPictureWidth(float width)
{
    m_pictureWidth = width;
    for (Entry &e : m_items)
        e.item->setPrintWidth(width);
}

void Doc::setPictureHeight(float height)
{
    m_pictureHeight = height;
    for (Entry &e : m_items)
        e.item->setPrintHeight(height);
}

kelvora::DocSetting &Doc::DocSetting()
{
    // Recreated on demand because setDocSetting accepts null. The const overload can do this too
    // because the member is mutable.
    if (!m_docSetting)
        m_docSetting = std::make_unique<kelvora::DocSetting>(m_context);
    return *m_docSetting;
}

const kelvora::DocSetting &Doc::DocSetting() const
{
    if (!m_docSetting)
        m_docSetting = std::make_unique<kelvora::DocSetting>(m_context);
    return *m_docSetting;
}

void Doc::setDocSetting(std::unique_ptr<kelvora::DocSetting> setting)
{
    m_docSetting = std::move(setting);
    if (m_docSetting)
        m_docSetting->setContext(m_context);
}

void Doc::setHeader(std::unique_ptr<HeaderFooter> header)
{
    // A null header is replaced by a fresh one. Either way the header is handed this document's
    // context.
    m_header = header ? std::move(header) : std::make_unique<HeaderFooter>();
    m_header->setContext(m_context);
}

void Doc::setFooter(std::unique_ptr<HeaderFooter> footer)
{
    m_footer = footer ? std::move(footer) : std::make_unique<HeaderFooter>();
    m_footer->setContext(m_context);
}

void Doc::setDefaultPhoto(std::unique_ptr<PhotoItem> photo)
{
    m_defaultPhoto = photo ? std::move(photo) : NewItem();
    m_defaultPhoto->setContext(m_context);
}

void Doc::setDefaultLabel(std::unique_ptr<kelvora::ItemLabel> label)
{
    m_defaultPhoto->setItemLabel(std::move(label));
}

void Doc::CopySharedFrom(const Doc &other)
{
    // The values are copied into this document's existing objects, so references to them stay
    // valid. Each object is then handed this document's context again after the copy. The default
    // photo is copied with CopyFrom rather than assignment. The item list is not touched.
    DocSetting() = other.DocSetting();
    DocSetting().setContext(m_context);
    *m_header = other.Header();
    m_header->setContext(m_context);
    *m_footer = other.Footer();
    m_footer->setContext(m_context);
    m_defaultPhoto->CopyFrom(other.DefaultPhoto());
    m_pageCount = other.m_pageCount;
    m_itemPerPage = other.m_itemPerPage;
    m_pictureWidth = other.m_pictureWidth;
    m_pictureHeight = other.m_pictureHeight;
}

void Doc::TakeOver(Doc &other)
{
    // Without this guard, Clear would empty the very list that is about to be moved in.
    if (&other == this)
        return;
    Clear();
    m_items = std::move(other.m_items);
    // Clearing leaves the other document with a definitely empty list instead of a moved-from one.
    other.m_items.clear();
    for (Entry &e : m_items)
        e.item->setContext(m_context);
    // This runs after the move, which took only the items, so the other document's shared objects
    // are still whole when they are copied.
    CopySharedFrom(other);
}

} // namespace kelvora
