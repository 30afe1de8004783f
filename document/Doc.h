// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DocContext.h"
#include "DocSetting.h"
#include "HeaderFooter.h"
#include "PhotoItem.h"
#include "Units.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace kelvora {

// The print list: items in print order (positions 1..Count, each optionally
// under a unique key) and the objects every page and item shares.
class Doc
{
    struct Entry
    {
        std::unique_ptr<PhotoItem> item;
        QString key;
    };
    using Entries = std::vector<Entry>;

public:
    // Opens the Item Setting dialog on an item, modally.
    using ItemSettingHandler = std::function<void(PhotoItem &)>;

    Doc();
    // A document that shares another's print-engine services.
    explicit Doc(std::shared_ptr<DocContext> context);
    ~Doc();
    Doc(const Doc &) = delete;
    Doc &operator=(const Doc &) = delete;

    const std::shared_ptr<DocContext> &Context() const { return m_context; }
    // Injected by the print engine; the document does not own them.
    void setMeasurer(TextMeasurer *measurer) { m_context->Measurer = measurer; }
    void setPrinterOrientation(PrinterOrientation *printer) { m_context->Printer = printer; }
    void setDateTakenReader(DateTakenReader *reader) { m_context->DateReader = reader; }
    void setItemSettingHandler(ItemSettingHandler handler) { m_itemSetting = std::move(handler); }

    // Collection. Positions are 1-based. Failures come back as null / false
    // and leave the list unchanged.
    // Takes the defaults first, then the name; null when the key is taken.
    PhotoItem *Add(const QString &fileNameWExt, const QString &filePath,
                   const QString &key = QString());
    bool Remove(std::int32_t position);
    bool Remove(const QString &key);
    PhotoItem *Item(std::int32_t position);
    const PhotoItem *Item(std::int32_t position) const;
    PhotoItem *Item(const QString &key);
    const PhotoItem *Item(const QString &key) const;
    // The key an item was added under (empty for none or a bad position).
    QString Key(std::int32_t position) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }
    // Removes items from the end; shared objects stay.
    void Clear();

    // An item that takes the defaults and the name, as Add makes it, but is
    // not in the list yet.
    std::unique_ptr<PhotoItem> NewItem(const QString &fileNameWExt, const QString &filePath) const;
    // Puts an item in at a position from 1 to Count + 1, without a key; null
    // (and the item dropped) outside that range.
    PhotoItem *Insert(std::int32_t position, std::unique_ptr<PhotoItem> item);
    // Takes an item out of the list and hands it over; its key is lost.
    std::unique_ptr<PhotoItem> Take(std::int32_t position);

    // Swap with the neighbour; a moved item loses its key. Ends do nothing.
    void ItemUp(std::int32_t position);
    void ItemDown(std::int32_t position);

    // Opens the Item Setting dialog for a picture item; blank items and
    // positions outside the list do nothing.
    void ItemSetting(std::int32_t position);
    // Copies the defaults into the item, in the documented order.
    void SetAsDefault(PhotoItem &item) const;
    // SetAsDefault on every item; force first makes every item and label
    // follow the defaults again.
    void ApplyToAll(bool force);

    // Paging, as stored by the page layout.
    std::int32_t PageCount() const { return m_pageCount; }
    void setPageCount(std::int32_t count) { m_pageCount = count; }
    std::int32_t ItemPerPage() const { return m_itemPerPage; }
    void setItemPerPage(std::int32_t count) { m_itemPerPage = count; }
    std::int32_t PageStart(std::int32_t page) const;
    std::int32_t PageEnd(std::int32_t page) const;

    // The document's unit; writing converts the shared objects (not the items).
    Unit PrintScale() const;
    void setPrintScale(Unit unit);

    // Writing sets PrintWidth / PrintHeight of every list item (clamped).
    float PictureWidth() const { return m_pictureWidth; }
    void setPictureWidth(float width);
    float PictureHeight() const { return m_pictureHeight; }
    void setPictureHeight(float height);

    // Shared objects; replacing one hands it this document's context.
    kelvora::DocSetting &DocSetting();
    const kelvora::DocSetting &DocSetting() const;
    void setDocSetting(std::unique_ptr<kelvora::DocSetting> setting);
    HeaderFooter &Header() { return *m_header; }
    const HeaderFooter &Header() const { return *m_header; }
    void setHeader(std::unique_ptr<HeaderFooter> header);
    HeaderFooter &Footer() { return *m_footer; }
    const HeaderFooter &Footer() const { return *m_footer; }
    void setFooter(std::unique_ptr<HeaderFooter> footer);
    PhotoItem &DefaultPhoto() { return *m_defaultPhoto; }
    const PhotoItem &DefaultPhoto() const { return *m_defaultPhoto; }
    void setDefaultPhoto(std::unique_ptr<PhotoItem> photo);
    // The default photo's own label, not a copy.
    kelvora::ItemLabel &DefaultLabel() { return m_defaultPhoto->ItemLabel(); }
    const kelvora::ItemLabel &DefaultLabel() const { return m_defaultPhoto->ItemLabel(); }
    void setDefaultLabel(std::unique_ptr<kelvora::ItemLabel> label);

    // Copies the shared objects' values and the paging values (not the list)
    // from another document; this document keeps its own objects.
    void CopySharedFrom(const Doc &other);
    // Replaces the list with the other document's items (which it loses) and
    // copies its shared values. References to this document's shared objects
    // stay valid.
    void TakeOver(Doc &other);

    // Items in list order: for (PhotoItem &item : doc).
    template <typename Base, typename Value> class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PhotoItem;
        using difference_type = std::ptrdiff_t;
        using pointer = Value *;
        using reference = Value &;
        Iterator() = default;
        explicit Iterator(Base it) : m_it(it) {}
        reference operator*() const { return *m_it->item; }
        pointer operator->() const { return m_it->item.get(); }
        Iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const Iterator &other) const = default;

    private:
        Base m_it{};
    };
    using iterator = Iterator<Entries::iterator, PhotoItem>;
    using const_iterator = Iterator<Entries::const_iterator, const PhotoItem>;
    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    std::unique_ptr<PhotoItem> NewItem() const;
    Entries::iterator Find(const QString &key);
    Entries::const_iterator Find(const QString &key) const;

    std::shared_ptr<DocContext> m_context;
    ItemSettingHandler m_itemSetting;
    Entries m_items;
    mutable std::unique_ptr<kelvora::DocSetting> m_docSetting;
    std::unique_ptr<HeaderFooter> m_header;
    std::unique_ptr<HeaderFooter> m_footer;
    std::unique_ptr<PhotoItem> m_defaultPhoto;
    std::int32_t m_pageCount = 0;
    std::int32_t m_itemPerPage = 0;
    float m_pictureWidth = 0;
    float m_pictureHeight = 0;
};

} // namespace kelvora
