// SPDX-License-Identifier: GPL-3.0-or-later
#include "DxfReader.h"

#include "ConverterHelper.h"
#include "IsolatedRun.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <cmath>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <memory>
#include <sstream>

namespace kelvora::formats {

namespace {

// Bounds for what block references may expand into. Blocks that insert
// each other multiply: ten references ten levels deep are ten billion
// copies, even of an empty block, so the copies are counted as well as
// what they draw.
constexpr int kMaxInsertDepth = 8;
// Elements (path parts, points and texts) one expanded drawing may hold; also the most vertices a
// single polyline keeps.
constexpr qint64 kMaxElements = 5'000'000;
// Block placements counted over the whole expansion, each array cell included.
constexpr qint64 kMaxPlacedBlocks = 200'000;
// Largest rows × columns of one reference: a 200 × 100 array, 20000 cells, is refused.
constexpr int kMaxArrayCells = 10'000;

// Takes the text as UTF-8 or else Latin-1, turns \U+XXXX escapes into that character, %%c, %%d and
// %%p into the diameter, degree and plus-minus signs and %%% into %, and drops the %%o and %%u
// toggles.
QString decodeText(const std::string &raw)
{
    const QByteArray bytes = QByteArray::fromStdString(raw);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence makes the whole string re-read as Latin-1.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes); // older drawings use the ANSI code page
    static const QRegularExpression unicodeEscape(QStringLiteral(R"(\\U\+([0-9A-Fa-f]{4}))"));
    QString out;
    qsizetype last = 0;
    auto it = unicodeEscape.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        // Four hex digits fit one UTF-16 unit: \U+0041 becomes A.
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    out.replace(QLatin1String("%%c"), QStringLiteral("\u2300"), Qt::CaseInsensitive);
    out.replace(QLatin1String("%%d"), QStringLiteral("\u00B0"), Qt::CaseInsensitive);
    out.replace(QLatin1String("%%p"), QStringLiteral("\u00B1"), Qt::CaseInsensitive);
    out.replace(QLatin1String("%%%"), QStringLiteral("%"));
    static const QRegularExpression underlineCodes(QStringLiteral("%%[ouOU]"));
    out.remove(underlineCodes);
    return out;
}

// Multi-line text carries inline formatting codes; keep only the words.
QString plainMText(QString text)
{
    // \P breaks a line and \~ is a hard space; codes with an argument up to ';' such as \H2.5; and
    // the \L, \O and \K toggles are removed.
    static const QRegularExpression withArgument(QStringLiteral(R"(\\[ACFfHQTWp][^;]*;)"));
    static const QRegularExpression toggles(QStringLiteral(R"(\\[LlOoKk])"));
    // A stacked fraction keeps its two parts with a slash: \S1^2; and \S1#2; both become 1/2.
    static const QRegularExpression stacked(QStringLiteral(R"(\\S([^;^#/]*)[\^#/]([^;]*);)"));
    text.replace(QLatin1String("\\P"), QLatin1String("\n"));
    text.replace(QLatin1String("\\~"), QLatin1String(" "));
    text.remove(withArgument);
    text.remove(toggles);
    text.replace(stacked, QStringLiteral("\\1/\\2"));
    // Escaped braces and backslashes are parked as control characters 1 to 3 while the grouping
    // braces are removed, then restored as literal characters.
    text.replace(QLatin1String("\\{"), QStringLiteral("\x01"));
    text.replace(QLatin1String("\\}"), QStringLiteral("\x02"));
    text.replace(QLatin1String("\\\\"), QStringLiteral("\x03"));
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    text.replace(QChar(1), QLatin1Char('{'));
    text.replace(QChar(2), QLatin1Char('}'));
    text.replace(QChar(3), QLatin1Char('\\'));
    return text;
}

// One block reference: the block's name, insertion point, scale, rotation in degrees, an optional
// rows × columns array with its spacing, and the mirror for a downward extrusion.
struct Insert
{
    std::string block;
    QPointF at;
    double sx = 1, sy = 1, angleDeg = 0;
    int cols = 1, rows = 1;
    double colSpacing = 0, rowSpacing = 0;
    QTransform ocs;
};

// A block definition: its base point, what it draws, and the references inside it, which are
// expanded later.
struct Block
{
    QPointF base;
    DxfDrawing drawing;
    QList<Insert> inserts;
};

// Collects dxflib's callbacks into model space and block definitions; references are only recorded
// here and are resolved by Expander once the whole file is read.
class Collector : public DL_CreationAdapter
{
public:
    DxfDrawing modelSpace;
    QList<Insert> modelInserts;
    // Keyed by name; a later block with the same name replaces the earlier one.
    QHash<QString, std::shared_ptr<Block>> blocks;

    void addBlock(const DL_BlockData &data) override
    {
        // Vertices arrive as separate callbacks, so every other callback first finishes any open
        // polyline into the block it belongs to.
        flushPolyline();
        m_block = std::make_shared<Block>();
        m_block->base = QPointF(data.bpx, data.bpy);
        // The hash shares m_block, so entities added while it is open land in that block.
        blocks.insert(QString::fromStdString(data.name), m_block);
    }
    void endBlock() override
    {
        flushPolyline();
        // After the block ends, entities go to model space again.
        m_block.reset();
    }
    void endSequence() override { flushPolyline(); }

    void addPoint(const DL_PointData &d) override
    {
        flushPolyline();
        current().addPoint(QPointF(d.x, d.y));
    }
    void addLine(const DL_LineData &d) override
    {
        flushPolyline();
        QPainterPath path;
        path.moveTo(d.x1, d.y1);
        path.lineTo(d.x2, d.y2);
        current().outline().addPath(path);
    }
    void addCircle(const DL_CircleData &d) override
    {
        flushPolyline();
        QPainterPath path;
        path.addEllipse(QPointF(d.cx, d.cy), d.radius, d.radius);
        addOcsPath(path);
    }
    void addArc(const DL_ArcData &d) override
    {
        flushPolyline();
        // The sweep is brought into (0, 360]: from 350 to 10 degrees gives 20, and equal angles
        // give a full circle.
        double sweep = std::fmod(d.angle2 - d.angle1, 360.0);
        if (sweep <= 0)
            sweep += 360.0;
        const double a = d.angle1 * M_PI / 180.0;
        QPainterPath path;
        // Moving to the arc's start first keeps arcTo from drawing a line from the previous
        // subpath.
        path.moveTo(d.cx + d.radius * std::cos(a), d.cy + d.radius * std::sin(a));
        // Qt measures angles clockwise in y-up terms, the drawing anticlockwise.
        path.arcTo(QRectF(d.cx - d.radius, d.cy - d.radius, 2 * d.radius, 2 * d.radius), -d.angle1,
                   -sweep);
        addOcsPath(path);
    }
    void addEllipse(const DL_EllipseData &d) override
    {
        flushPolyline();
        const QPointF c(d.cx, d.cy);
        const QPointF major(d.mx, d.my);
        // The minor axis is the major one turned a quarter anticlockwise and scaled by ratio.
        const QPointF minor(-d.my * d.ratio, d.mx * d.ratio);
        double span = d.angle2 - d.angle1;
        // The span is brought into (0, 2π] radians.
        while (span <= 0)
            span += 2 * M_PI;
        span = std::min(span, 2 * M_PI);
        // About 256 straight steps per full turn and at least 8: a half ellipse gets 128.
        const int steps = std::max(8, int(std::ceil(span / (2 * M_PI) * 256)));
        QPainterPath path;
        for (int i = 0; i <= steps; ++i) {
            const double t = d.angle1 + span * i / steps;
            const QPointF p = c + major * std::cos(t) + minor * std::sin(t);
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        current().outline().addPath(path);
    }
    void addPolyline(const DL_PolylineData &d) override
    {
        flushPolyline();
        // The vertices that follow are gathered until the next flushPolyline.
        m_inPolyline = true;
        // Meshes and polyface meshes hold faces, not a chain of vertices.
        m_skipPolyline = (d.flags & (16 | 64)) != 0;
        // Flag bit 1 closes the polyline.
        m_polylineClosed = (d.flags & 1) != 0;
        // The mirror is taken now, while this entity's extrusion is current, and applied when the
        // polyline is flushed.
        m_polylineOcs = ocs();
        m_vertices.clear();
    }
    void addVertex(const DL_VertexData &d) override
    {
        // Vertices outside a polyline, of a skipped mesh, or beyond kMaxElements are ignored.
        if (m_inPolyline && !m_skipPolyline && m_vertices.size() < kMaxElements)
            m_vertices.append({QPointF(d.x, d.y), d.bulge});
    }
    void addText(const DL_TextData &d) override
    {
        flushPolyline();
        DxfText t;
        // Any justification other than left on the baseline places the text by its alignment
        // point.
        const bool aligned = d.hJustification != 0 || d.vJustification != 0;
        // "Aligned" and "fit" stretch between both points; start there.
        const bool stretched = d.hJustification == 3 || d.hJustification == 5;
        // Aligned and fit text (horizontal 3 and 5) is placed at its insertion point and kept
        // left-aligned, not stretched.
        t.anchor = aligned && !stretched ? QPointF(d.apx, d.apy) : QPointF(d.ipx, d.ipy);
        t.height = d.height;
        t.angle = d.angle;
        t.text = decodeText(d.text);
        // Horizontal codes 1 and 4 centre, 2 aligns right, and every other code stays left.
        switch (d.hJustification) {
        case 1:
        case 4:
            t.hAlign = DxfText::HAlign::Center;
            break;
        case 2:
            t.hAlign = DxfText::HAlign::Right;
            break;
        default:
            break;
        }
        // Horizontal justification 4 ("middle") centres both ways.
        if (d.hJustification == 4 || d.vJustification == 2)
            t.vAlign = DxfText::VAlign::Middle;
        else if (d.vJustification == 1)
            t.vAlign = DxfText::VAlign::Bottom;
        else if (d.vJustification == 3)
            t.vAlign = DxfText::VAlign::Top;
        // Goes through append, so a mirror moves the anchor and changes the angle too.
        addOcsText(t);
    }
    // Long multi-line text comes in chunks before its final part; they are joined in order and
    // cleared once used.
    void addMTextChunk(const std::string &text) override { m_mtextChunks += text; }
    void addMText(const DL_MTextData &d) override
    {
        flushPolyline();
        DxfText t;
        t.anchor = QPointF(d.ipx, d.ipy);
        t.height = d.height;
        t.angle = d.angle;
        // Chunks come before d.text, and formatting codes are stripped after the escapes are
        // decoded.
        t.text = plainMText(decodeText(m_mtextChunks + d.text));
        m_mtextChunks.clear();
        // Attachment points 1 to 9 run from top left to bottom right in rows of three: 5 gives
        // centre and middle, 9 right and bottom; values outside are clamped.
        const int attach = std::clamp(d.attachmentPoint, 1, 9);
        const int column = (attach - 1) % 3;
        const int row = (attach - 1) / 3;
        t.hAlign = column == 0   ? DxfText::HAlign::Left
                   : column == 1 ? DxfText::HAlign::Center
                                 : DxfText::HAlign::Right;
        t.vAlign = row == 0   ? DxfText::VAlign::Top
                   : row == 1 ? DxfText::VAlign::Middle
                              : DxfText::VAlign::Bottom;
        current().addText(t);
    }
    void addSolid(const DL_TraceData &d) override { addQuad(d); }
    void addTrace(const DL_TraceData &d) override { addQuad(d); }
    void addInsert(const DL_InsertData &d) override
    {
        flushPolyline();
        Insert ins;
        ins.block = d.name;
        ins.at = QPointF(d.ipx, d.ipy);
        // A zero scale would collapse the block, so it counts as 1.
        ins.sx = d.sx == 0 ? 1 : d.sx;
        ins.sy = d.sy == 0 ? 1 : d.sy;
        ins.angleDeg = d.angle;
        // At least one row and one column, so a plain reference is a 1 × 1 array.
        ins.cols = std::max(1, d.cols);
        ins.rows = std::max(1, d.rows);
        ins.colSpacing = d.colSp;
        ins.rowSpacing = d.rowSp;
        // Recorded in the open block or in model space, to be expanded after reading.
        ins.ocs = ocs();
        (m_block ? m_block->inserts : modelInserts).append(ins);
    }

    // Finishes a polyline still open when the file ended; needed after dxflib's in returns.
    void finish() { flushPolyline(); }

private:
    struct Vertex
    {
        QPointF p;
        double bulge;
    };

    // Entities go to the open block, or to model space outside any block.
    DxfDrawing &current() { return m_block ? m_block->drawing : modelSpace; }

    // Planar entities with an extrusion pointing down are seen mirrored.
    QTransform ocs()
    {
        // getExtrusion gives the extrusion of the entity being read; only the sign of its z
        // matters here.
        const DL_Extrusion *e = getExtrusion();
        if (e && e->getDirection() && e->getDirection()[2] < 0)
            return QTransform(-1, 0, 0, 1, 0, 0);
        return QTransform();
    }
    // Used for circles, arcs and solids, which are mirrored as they are added.
    void addOcsPath(const QPainterPath &path) { current().outline().addPath(ocs().map(path)); }
    void addOcsText(const DxfText &t)
    {
        // Text goes through a one-text drawing so that append carries the mirror to its anchor and
        // angle.
        DxfDrawing single;
        single.addText(t);
        current().append(single, ocs());
    }

    void addQuad(const DL_TraceData &d)
    {
        flushPolyline();
        QPainterPath path;
        // Corners come in zig-zag order: 1, 2, 4, 3 goes round the outline.
        path.moveTo(d.x[0], d.y[0]);
        path.lineTo(d.x[1], d.y[1]);
        path.lineTo(d.x[3], d.y[3]);
        path.lineTo(d.x[2], d.y[2]);
        path.closeSubpath();
        addOcsPath(path);
    }

    // Adds one segment ending at to; from.bulge is the tangent of a quarter of the arc's angle,
    // positive anticlockwise. Example: bulge 1 from (0,0) to (2,0) gives theta π, radius 1,
    // sagitta 1, centre (1,0) and start angle 180: a half circle through (1,-1).
    static void addSegment(QPainterPath &path, const Vertex &from, QPointF to)
    {
        const double b = from.bulge;
        const QPointF chord = to - from.p;
        const double d = std::hypot(chord.x(), chord.y());
        // A tiny bulge, a zero-length chord or a non-finite bulge gives a straight line.
        if (std::abs(b) < 1e-9 || d < 1e-12 || !std::isfinite(b)) {
            path.lineTo(to);
            return;
        }
        const double theta = 4 * std::atan(b); // signed, anticlockwise positive
        // r = d(1 + b²) / 4|b|; the centre lies r minus the sagitta from the chord's middle, left
        // of the chord for a positive bulge and right for a negative one.
        const double r = d * (1 + b * b) / (4 * std::abs(b));
        const double sagitta = std::abs(b) * d / 2;
        const QPointF mid = (from.p + to) / 2;
        const QPointF leftNormal(-chord.y() / d, chord.x() / d);
        const QPointF c = mid + leftNormal * ((r - sagitta) * (b > 0 ? 1 : -1));
        const double start = std::atan2(from.p.y() - c.y(), from.p.x() - c.x()) * 180 / M_PI;
        // Angles are negated because Qt measures them the other way in y-up drawing units, as in
        // addArc.
        path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -start, -theta * 180 / M_PI);
    }

    void flushPolyline()
    {
        if (!m_inPolyline)
            return;
        m_inPolyline = false;
        // A skipped mesh or a polyline without vertices adds nothing.
        if (m_skipPolyline || m_vertices.isEmpty())
            return;
        QPainterPath path;
        path.moveTo(m_vertices.first().p);
        for (qsizetype i = 1; i < m_vertices.size(); ++i)
            addSegment(path, m_vertices.at(i - 1), m_vertices.at(i).p);
        if (m_polylineClosed && m_vertices.size() > 1) {
            // The closing segment uses the last vertex's bulge.
            addSegment(path, m_vertices.last(), m_vertices.first().p);
            path.closeSubpath();
        }
        // A single vertex becomes a point.
        if (m_vertices.size() == 1)
            current().addPoint(m_polylineOcs.map(m_vertices.first().p));
        else
            current().outline().addPath(m_polylineOcs.map(path));
        m_vertices.clear();
    }

    // The block being defined; null outside any block.
    std::shared_ptr<Block> m_block;
    bool m_inPolyline = false;
    bool m_skipPolyline = false;
    bool m_polylineClosed = false;
    QTransform m_polylineOcs;
    QList<Vertex> m_vertices;
    // Multi-line text chunks waiting for their addMText.
    std::string m_mtextChunks;
};

// Why expanding the block references stopped.
enum class Expansion
{
    Done,
    TooDeep,
    TooMany,
    Circular,
};

// Expands references depth first into one drawing, keeping the open block names for the depth and
// cycle checks and counting placements over the whole run.
class Expander
{
public:
    explicit Expander(const Collector &c) : m_c(c) {}

    Expansion expand(const QList<Insert> &inserts, const QTransform &outer, DxfDrawing *into)
    {
        for (const Insert &ins : inserts) {
            const QString name = QString::fromStdString(ins.block);
            const auto block = m_c.blocks.value(name);
            // References to blocks that are not defined are skipped.
            if (!block)
                continue;
            // Checked before descending, so at most kMaxInsertDepth blocks are open at once.
            if (m_open.size() >= kMaxInsertDepth)
                return Expansion::TooDeep;
            // A block already open would insert itself again without end.
            if (m_open.contains(name))
                return Expansion::Circular;
            if (qint64(ins.cols) * ins.rows > kMaxArrayCells)
                return Expansion::TooMany;
            // Pushed for this reference only and popped after, so the same block may still be
            // placed side by side.
            m_open.append(name);
            const Expansion placed = placeArray(ins, *block, outer, into);
            m_open.removeLast();
            if (placed != Expansion::Done)
                return placed;
        }
        return Expansion::Done;
    }

private:
    Expansion placeArray(const Insert &ins, const Block &block, const QTransform &outer,
                         DxfDrawing *into)
    {
        for (int row = 0; row < ins.rows; ++row) {
            for (int col = 0; col < ins.cols; ++col) {
                // Every cell counts, and the element limit is checked before the block's content
                // is appended, so no append takes the drawing past kMaxElements.
                if (++m_placed > kMaxPlacedBlocks ||
                    into->elementCount() + block.drawing.elementCount() > kMaxElements)
                    return Expansion::TooMany;
                QTransform t;
                t.rotate(ins.angleDeg);
                // Array offsets follow the reference's rotation but not its scale.
                const QPointF offset = t.map(QPointF(col * ins.colSpacing, row * ins.rowSpacing));
                QTransform place;
                // Qt applies the last of these first: the block's base point moves to the origin,
                // then scale, rotation, and the move to the insertion point plus the cell's
                // offset.
                place.translate(ins.at.x() + offset.x(), ins.at.y() + offset.y());
                place.rotate(ins.angleDeg);
                place.scale(ins.sx, ins.sy);
                place.translate(-block.base.x(), -block.base.y());
                // Qt products apply left to right: the placement, then the reference's mirror,
                // then the enclosing transform.
                const QTransform total = place * ins.ocs * outer;
                into->append(block.drawing, total);
                // Nested references are expanded with this cell's full transform.
                const Expansion inner = expand(block.inserts, total, into);
                if (inner != Expansion::Done)
                    return inner;
            }
        }
        return Expansion::Done;
    }

    const Collector &m_c;
    QStringList m_open; // the blocks being expanded, outermost first
    qint64 m_placed = 0;
};

// The message for each refusal; empty for Done.
QString ExpansionError(Expansion why)
{
    switch (why) {
    case Expansion::TooDeep:
        return QStringLiteral("The drawing's blocks are nested more than %1 deep.")
            .arg(kMaxInsertDepth);
    case Expansion::TooMany:
        return QStringLiteral("The drawing is too complex to show: its blocks are placed more "
                              "than %1 times or draw more than %2 elements.")
            .arg(kMaxPlacedBlocks)
            .arg(kMaxElements);
    case Expansion::Circular:
        return QStringLiteral("The drawing's blocks insert each other in a circle.");
    case Expansion::Done:
        break;
    }
    return {};
}

} // namespace

namespace {

// Cheap checks on the raw bytes come first, then dxflib parses, the references are expanded, and
// the result must be non-empty with finite extents.
bool parseDrawing(const QByteArray &data, DxfDrawing *drawing, PictureError *error)
{
    // Every DXF drawing is made of sections; text without one is no drawing.
    if (!data.contains("SECTION")) {
        error->set(PictureFailure::NotAPicture,
                   QStringLiteral("The file is not a readable DXF drawing."));
        return false;
    }
    // Without its end mark the file was cut short; a partial drawing would
    // look complete.
    if (!data.trimmed().endsWith("EOF")) {
        error->set(PictureFailure::Damaged, QStringLiteral("The DXF drawing is incomplete."));
        return false;
    }
    Collector collector;
    try {
        // dxflib reads from a standard stream, so the bytes are copied into one.
        std::istringstream stream(data.toStdString());
        DL_Dxf dxf;
        // A false return from dxflib means it could not read the file as DXF.
        if (!dxf.in(stream, &collector)) {
            error->set(PictureFailure::NotAPicture,
                       QStringLiteral("The file is not a readable DXF drawing."));
            return false;
        }
        // Must come before model space is copied, or a polyline open at the end is lost.
        collector.finish();
        *drawing = collector.modelSpace;
        // The expansion appends into the copy of model space.
        Expander expander(collector);
        if (const Expansion why = expander.expand(collector.modelInserts, QTransform(), drawing);
            why != Expansion::Done) {
            // A cycle counts as a damaged file; too deep or too many counts as Other.
            error->set(why == Expansion::Circular ? PictureFailure::Damaged : PictureFailure::Other,
                       ExpansionError(why));
            return false;
        }
    } catch (const std::exception &) {
        // Only standard exceptions are caught here; they are reported as damage.
        error->set(PictureFailure::Damaged, QStringLiteral("The DXF drawing is damaged."));
        return false;
    }
    if (drawing->isEmpty()) {
        error->set(PictureFailure::Other,
                   QStringLiteral("The file holds no drawing that can be shown."));
        return false;
    }
    // An infinite or NaN coordinate would make the extents useless for fitting the picture.
    const QRectF box = drawing->extents();
    if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.width()) ||
        !std::isfinite(box.height())) {
        error->set(PictureFailure::Damaged, QStringLiteral("The DXF drawing is damaged."));
        return false;
    }
    return true;
}

} // namespace

// The helper program's DXF converter: parses in that process and returns the drawing flattened by
// toBytes.
bool dxfToDrawing(const QByteArray &input, QByteArray *out, PictureError *error)
{
    DxfDrawing parsed;
    if (!parseDrawing(input, &parsed, error))
        return false;
    *out = parsed.toBytes();
    return true;
}

// Parses in the calling process, with the same checks as the helper.
bool DxfReader::parseHere(const QByteArray &data, DxfDrawing *drawing, PictureError *error)
{
    return parseDrawing(data, drawing, error);
}

// Runs the Dxf converter through runIsolated and rebuilds the drawing from the bytes it returns.
bool DxfReader::read(const QByteArray &data, DxfDrawing *drawing, PictureError *error)
{
    const IsolatedResult result = runIsolated(Converter::Dxf, data);
    // On failure the helper's own kind and text are passed on.
    if (!result.ok) {
        *error = result.error;
        return false;
    }
    // Bytes that do not read back as a drawing are reported as damage.
    if (!DxfDrawing::fromBytes(result.data, drawing)) {
        error->set(PictureFailure::Damaged, QStringLiteral("The DXF drawing is damaged."));
        return false;
    }
    return true;
}

} // namespace kelvora::formats
