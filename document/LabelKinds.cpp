// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelKinds.h"

#include "ItemLabel.h"

#include <QCoreApplication>
#include <array>

namespace kelvora::LabelKinds {

namespace {

// Pairs a label kind with its untranslated caption; a null caption means the row shows the
// caller's text.
struct Row
{
    ItemLabel::Kind kind;
    const char *caption;
};

// New kinds go at the end, so that the rows users know keep their places.
constexpr std::array<Row, 11> Rows{{
    {ItemLabel::Kind::None, QT_TRANSLATE_NOOP("kelvora::LabelKinds", "None")},
    {ItemLabel::Kind::FileNameExt, QT_TRANSLATE_NOOP("kelvora::LabelKinds", "File Name")},
    {ItemLabel::Kind::PathAndName, QT_TRANSLATE_NOOP("kelvora::LabelKinds", "File Path and Name")},
    {ItemLabel::Kind::FileNameOnly,
     QT_TRANSLATE_NOOP("kelvora::LabelKinds", "File Name without extension")},
    {ItemLabel::Kind::Text, nullptr}, // the caller's caption
    {ItemLabel::Kind::CreationDate, QT_TRANSLATE_NOOP("kelvora::LabelKinds", "Creation Date")},
    {ItemLabel::Kind::CreationDateTime,
     QT_TRANSLATE_NOOP("kelvora::LabelKinds", "Creation Date && Time")},
    {ItemLabel::Kind::LastWrittenDate,
     QT_TRANSLATE_NOOP("kelvora::LabelKinds", "Last Written Date")},
    {ItemLabel::Kind::LastWrittenDateTime,
     QT_TRANSLATE_NOOP("kelvora::LabelKinds", "Last Written Date && Time")},
    {ItemLabel::Kind::DateTaken, QT_TRANSLATE_NOOP("kelvora::LabelKinds", "Date Taken")},
    {ItemLabel::Kind::DateTimeTaken,
     QT_TRANSLATE_NOOP("kelvora::LabelKinds", "Date and Time Taken")},
}};
// Ties TextRow to the Text row, so reordering Rows fails to build instead of putting the caller's
// caption on the wrong row.
static_assert(Rows[TextRow].kind == ItemLabel::Kind::Text);

} // namespace

int RowCount()
{
    // 11 rows: the list order, not the kind codes, fixes each row.
    return static_cast<int>(Rows.size());
}

QStringList Captions(const QString &textCaption)
{
    QStringList captions;
    for (const Row &row : Rows)
        captions << (row.caption ? QCoreApplication::translate("kelvora::LabelKinds", row.caption)
                                 : textCaption);
    return captions;
}

ItemLabel::Kind KindAt(int row)
{
    // A row out of range, such as -1 or 11, falls back to row 0, the None kind.
    if (row < 0 || row >= RowCount())
        row = 0;
    return Rows[static_cast<std::size_t>(row)].kind;
}

int RowOf(ItemLabel::Kind kind)
{
    // Linear search over the rows. A kind with no row, such as PathNameExt, maps to row 0.
    for (int row = 0; row < RowCount(); ++row)
        if (Rows[static_cast<std::size_t>(row)].kind == kind)
            return row;
    return 0;
}

} // namespace kelvora::LabelKinds
