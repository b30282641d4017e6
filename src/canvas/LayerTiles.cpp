#include "canvas/LayerTiles.h"

#include "canvas/Layer.h"
#include "canvas/PaintPass.h"
#include "ui/style/PaintCheck.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Edges are placed to an eighth of a device pixel: eight positions within a
// pixel each way, so tiles are shared while an edge moves by less than a
// sixteenth of a pixel from where it is drawn.
constexpr qint64 steps = 8;
// The middle tile holds this many equal columns; a longer middle repeats it.
constexpr int middleColumns = 64;
// The tallest body kept in tiles, in device pixels: a middle tile of it holds 1 MB.
constexpr qint64 tallest = 4096;
// What all tiles together may hold; past it the least recently used go.
constexpr qsizetype budget = qsizetype(16) << 20;
// A tile not drawn for this long goes when the next one is made: over a long
// session the boxes shown change (moved, resized, other weeks, other widths),
// and the tiles of what is no longer shown would stay until the budget is full.
std::chrono::milliseconds unusedAge { 120'000 };

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 eighths(double devicePixels)
{
    return std::llround(devicePixels * double(steps));
}

qint64 floorSteps(qint64 v)
{
    return v >= 0 ? v / steps : -((-v + steps - 1) / steps);
}

qint64 ceilSteps(qint64 v)
{
    return -floorSteps(-v);
}

enum class Kind : quint64 { Whole, Left, Middle, Right };

// Everything a tile's pixels depend on, as words.
struct Key {
    std::array<quint64, 44> words {};
    std::size_t count = 0;

    void add(quint64 word)
    {
        Q_ASSERT(count < words.size());
        words[count++] = word;
    }
    void add(double value) { add(std::bit_cast<quint64>(value)); }
    void add(qint64 value) { add(quint64(value)); }
    void add(int value) { add(quint64(qint64(value))); }
    void add(const QColor& colour) { add(colour.isValid() ? quint64(colour.rgba64()) : quint64(0)); }
    bool operator==(const Key& other) const
    {
        return count == other.count && std::equal(words.begin(), words.begin() + count, other.words.begin());
    }
};

// A multiply and shift per word: a key is looked up for each tile of each
// box a frame, and a general hash of its bytes took some 300 instructions.
struct KeyHash {
    std::size_t operator()(const Key& key) const
    {
        quint64 h = 0x9e3779b97f4a7c15ULL ^ quint64(key.count);
        for (std::size_t i = 0; i < key.count; ++i) {
            h ^= key.words[i];
            h *= 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        return std::size_t(h);
    }
};

struct Tile {
    QImage image;
    std::list<const Key*>::iterator age; // its place in Store::ages
    qint64 usedAt = 0; // when last drawn (nowMs)
};

struct Store {
    std::unordered_map<Key, Tile, KeyHash> tiles;
    std::list<const Key*> ages; // the keys, least recently used first
    qsizetype bytes = 0;
    bool enabled = true;
};

Store& store()
{
    static Store kept;
    return kept;
}

// Lets go of the least recently used tiles until `room` more bytes fit: one
// at a time, so no frame pays for sorting them all.
void makeRoom(Store& s, qsizetype room)
{
    while (s.bytes + room > budget && !s.ages.empty()) {
        const auto oldest = s.tiles.find(*s.ages.front());
        s.ages.pop_front();
        s.bytes -= oldest->second.image.sizeInBytes();
        s.tiles.erase(oldest);
    }
}

// Lets go of the tiles not drawn for `unusedAge`, the least recently used
// first, so no lookup pays for more than the ones that go.
void forgetUnused(Store& s, qint64 now)
{
    while (!s.ages.empty()) {
        const auto oldest = s.tiles.find(*s.ages.front());
        if (now - oldest->second.usedAt < unusedAge.count())
            return;
        s.ages.pop_front();
        s.bytes -= oldest->second.image.sizeInBytes();
        s.tiles.erase(oldest);
    }
}

// The body's geometry in device pixels, edges in eighths of a pixel.
struct Placement {
    double ratio = 1;
    double opacity = 1;
    qint64 left = 0, right = 0, top = 0, bottom = 0; // eighths
    int leftReach = 0; // whole pixels from the left edge holding the left corners, border and parts
    int rightReach = 0; // whole pixels from the right edge holding the right corners and border
};

// What every tile of a body shares in its key: density, opacity, the body's
// height and its top within a pixel, its fill and border.
void addCommon(Key& key, Kind kind, const Placement& at, const LayerTiles::Body& body)
{
    key.add(quint64(kind));
    key.add(at.ratio);
    key.add(qint64(std::lround(at.opacity * 4096)));
    key.add(at.top - floorSteps(at.top) * steps);
    key.add(at.bottom - at.top);
    key.add(body.fill);
    key.add(body.borderWidth);
    key.add(body.border);
}

void addOutline(Key& key, const LayerTiles::Body& body)
{
    key.add(body.radius);
    key.add(body.corners);
}

void addParts(Key& key, const LayerTiles::Body& body)
{
    for (std::size_t i = 0; i < body.partCount; ++i) {
        const LayerTiles::Part& part = body.parts[i];
        for (const double v :
            { part.frame.x(), part.frame.y(), part.frame.width(), part.frame.height(), part.radius, part.opacity })
            key.add(v);
        key.add(part.corners);
        key.add(part.colour);
        key.add(int(part.clipped));
    }
}

// The rows of a tile where every shape it draws is cut by straight upright
// edges only (below the top corners, above the bottom ones, and within the
// corners of every part that reaches into them): each row there comes out as
// the next. In the tile's device rows, [first, end); empty when there are none.
std::pair<int, int> evenRows(const LayerTiles::Body& shape, double top, double ratio)
{
    const double height = shape.size.height() * ratio;
    const double reach = std::max(shape.radius, shape.borderWidth) * ratio;
    double first = top + reach;
    double end = top + height - reach;
    for (std::size_t i = 0; i < shape.partCount; ++i) {
        const LayerTiles::Part& part = shape.parts[i];
        const double from = top + part.frame.top() * ratio;
        const double to = top + part.frame.bottom() * ratio;
        if (to <= first || from >= end)
            continue; // wholly above or below them
        first = std::max(first, from + part.radius * ratio);
        end = std::min(end, to - part.radius * ratio);
    }
    // A row of room either way, for the rounding of the edges' places.
    const int firstRow = int(std::ceil(first)) + 1;
    const int endRow = int(std::floor(end)) - 1;
    return endRow > firstRow ? std::pair { firstRow, endRow } : std::pair { 0, 0 };
}

bool rowsRepeated = true;

// Draws a tile: `columns` device pixels wide, the body `width` device pixels
// wide with its left edge `x` device pixels from the tile's left.
//
// Of a tall body's even rows (evenRows) only two are drawn: the body is
// drawn shorter by the whole device rows left out, the parts below them moved
// up and those across them shortened by as many, and the second of the two
// rows is repeated into the rows left out. Every row comes out as drawn at full height (each row's
// pixels depend only on the shapes within it), for a fraction of the
// rasteriser's work down a tall box's edges.
QImage makeTile(const Placement& at, const LayerTiles::Body& body, int columns, double x, double width, bool parts)
{
    const qint64 row = floorSteps(at.top);
    const int rows = int(ceilSteps(at.bottom) - row);
    QImage image(columns, rows, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    LayerTiles::Body shape = body;
    shape.size = QSizeF(width, double(at.bottom - at.top) / double(steps)) / at.ratio;
    if (!parts)
        shape.partCount = 0;
    const double top = double(at.top - row * steps) / double(steps);
    const auto [first, end] = rowsRepeated ? evenRows(shape, top, at.ratio) : std::pair { 0, 0 };
    const int left = std::max(0, end - first - 2);
    QImage drawn;
    if (left == 0) {
        drawn = std::move(image);
    } else {
        const double cut = double(left) / at.ratio;
        const double below = (double(first) + 1 - top) / at.ratio; // shapes from here on are moved up
        for (std::size_t i = 0; i < shape.partCount; ++i) {
            QRectF& frame = shape.parts[i].frame;
            if (frame.top() >= below)
                frame.translate(0, -cut);
            else if (frame.bottom() > below)
                frame.setBottom(frame.bottom() - cut);
        }
        shape.size.setHeight(shape.size.height() - cut);
        drawn = QImage(columns, rows - left, QImage::Format_ARGB32_Premultiplied);
        if (drawn.isNull())
            return drawn;
    }
    drawn.setDevicePixelRatio(at.ratio);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(at.opacity);
        painter.translate(QPointF(x, top) / at.ratio);
        LayerTiles::draw(painter, shape);
    }
    if (left == 0)
        return drawn;
    image.setDevicePixelRatio(at.ratio);
    const std::size_t bytes = std::size_t(columns) * sizeof(QRgb);
    for (int y = 0; y < rows; ++y) {
        const int from = y <= first ? y : y <= first + left ? first + 1 : y - left;
        std::memcpy(image.scanLine(y), drawn.constScanLine(from), bytes);
    }
    return image;
}

// The tile of that key, drawn by `make` when none is kept; null when it could not be.
template <typename Make> QImage tile(const Key& key, Make&& make)
{
    // A paint from nothing draws its tiles for itself and keeps none.
    if (PaintCheck::fresh())
        return make();
    Store& s = store();
    const qint64 now = nowMs();
    if (const auto found = s.tiles.find(key); found != s.tiles.end()) {
        s.ages.splice(s.ages.end(), s.ages, found->second.age);
        found->second.usedAt = now;
        return found->second.image;
    }
    QImage image = make();
    if (image.isNull())
        return image;
    forgetUnused(s, now);
    makeRoom(s, image.sizeInBytes());
    s.bytes += image.sizeInBytes();
    const auto made = s.tiles.try_emplace(key).first;
    made->second.image = std::move(image);
    made->second.age = s.ages.insert(s.ages.end(), &made->first);
    made->second.usedAt = now;
    return made->second.image;
}

// Draws a tile's columns from device column `from` on, its rows from the
// body's top pixel; `origin`: the painter's origin in device pixels.
void drawAt(QPainter& painter, const Placement& at, QPointF origin, const QImage& image, qint64 from, int columns = -1)
{
    const QPointF place = (QPointF(double(from), double(floorSteps(at.top))) - origin) / at.ratio;
    if (columns < 0 || columns == image.width()) {
        painter.drawImage(place, image);
        return;
    }
    painter.drawImage(
        QRectF(place, QSizeF(columns, image.height()) / at.ratio), image, QRectF(0, 0, columns, image.height()));
}

} // namespace

bool LayerTiles::paint(QPainter& painter, const Body& body)
{
    return paint(painter, body, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
}

bool LayerTiles::paint(QPainter& painter, const Body& body, double ratio)
{
    Store& s = store();
    if (!s.enabled || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    Placement at;
    at.ratio = ratio;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != at.ratio || toDevice.m22() != at.ratio)
        return false;
    at.opacity = painter.opacity();
    at.left = eighths(toDevice.dx());
    at.right = eighths(toDevice.dx() + body.size.width() * at.ratio);
    at.top = eighths(toDevice.dy());
    at.bottom = eighths(toDevice.dy() + body.size.height() * at.ratio);
    // Under a pixel either way a path fill costs little; the edges would also move the most.
    if (at.right - at.left < steps || at.bottom - at.top < steps)
        return false;
    // A body taller than a screen is painted part by part, as the area asked
    // for; its tiles would be drawn whole.
    if (at.bottom - at.top > tallest * steps)
        return false;
    double partsRight = 0;
    const QRectF own(QPointF(0, 0), body.size);
    for (std::size_t i = 0; i < body.partCount; ++i) {
        const QRectF& frame = body.parts[i].frame;
        if (!own.contains(frame))
            return false;
        partsRight = std::max(partsRight, frame.right());
    }
    at.leftReach = int(std::ceil(std::max({ body.radius, body.borderWidth, partsRight }) * at.ratio));
    at.rightReach = int(std::ceil(std::max(body.radius, body.borderWidth) * at.ratio));

    const qint64 firstColumn = floorSteps(at.left);
    const qint64 endColumn = ceilSteps(at.right);
    const qint64 leftEnd = ceilSteps(at.left + qint64(at.leftReach) * steps);
    const qint64 rightStart = floorSteps(at.right) - at.rightReach;

    // The tiles first, held as shared copies (a later tile may push an
    // earlier one out of the store); nothing is drawn when one could not be made.
    QImage whole, leftTile, middleTile, rightTile;
    if (leftEnd > rightStart) {
        // Too narrow for equal middle columns: kept whole, its width in the key.
        Key key;
        addCommon(key, Kind::Whole, at, body);
        addOutline(key, body);
        addParts(key, body);
        key.add(at.left - firstColumn * steps);
        key.add(at.right - at.left);
        whole = tile(key, [&] {
            return makeTile(at, body, int(endColumn - firstColumn), double(at.left - firstColumn * steps) / steps,
                double(at.right - at.left) / steps, true);
        });
        if (whole.isNull())
            return false;
    } else {
        // Bodies far wider than their ends: the tiles leave out what lies beyond them.
        const double fakeWidth = double(at.leftReach + at.rightReach + middleColumns + 8);
        Key left;
        addCommon(left, Kind::Left, at, body);
        addOutline(left, body);
        addParts(left, body);
        left.add(at.left - firstColumn * steps);
        leftTile = tile(left, [&] {
            return makeTile(
                at, body, int(leftEnd - firstColumn), double(at.left - firstColumn * steps) / steps, fakeWidth, true);
        });
        if (rightStart > leftEnd) {
            Key middle;
            addCommon(middle, Kind::Middle, at, body);
            middleTile = tile(
                middle, [&] { return makeTile(at, body, middleColumns, -double(at.leftReach + 4), fakeWidth, false); });
        }
        Key right;
        addCommon(right, Kind::Right, at, body);
        addOutline(right, body);
        const qint64 within = at.right - rightStart * steps; // the right edge from the tile's left, in eighths
        right.add(within);
        rightTile = tile(right, [&] {
            return makeTile(
                at, body, int(endColumn - rightStart), double(within) / steps - fakeWidth, fakeWidth, false);
        });
        if (leftTile.isNull() || rightTile.isNull() || (rightStart > leftEnd && middleTile.isNull()))
            return false;
    }

    if (PaintPass::mode() == PaintPass::Prepare)
        return true;
    const QPointF origin(toDevice.dx(), toDevice.dy());
    const double opacity = painter.opacity();
    if (opacity != 1)
        painter.setOpacity(1); // the opacity is in the tiles
    if (!whole.isNull()) {
        drawAt(painter, at, origin, whole, firstColumn);
    } else {
        drawAt(painter, at, origin, leftTile, firstColumn);
        for (qint64 column = leftEnd; column < rightStart; column += middleColumns)
            drawAt(painter, at, origin, middleTile, column, int(std::min<qint64>(middleColumns, rightStart - column)));
        drawAt(painter, at, origin, rightTile, rightStart);
    }
    if (opacity != 1)
        painter.setOpacity(opacity);
    return true;
}

void LayerTiles::draw(QPainter& painter, const Body& body)
{
    const QPainterPath outline = Layer::outlineOf(body.size, body.radius, body.corners);
    if (body.fill.isValid() && body.fill.alpha() > 0)
        painter.fillPath(outline, body.fill);
    for (std::size_t i = 0; i < body.partCount; ++i) {
        const Part& part = body.parts[i];
        if (!part.colour.isValid() || part.colour.alpha() == 0 || part.opacity <= 0)
            continue;
        QPainterPath shape = Layer::outlineOf(part.frame.size(), part.radius, part.corners);
        if (part.clipped) {
            shape.translate(part.frame.topLeft());
            shape = shape.intersected(outline);
            shape.translate(-part.frame.topLeft());
        }
        painter.save();
        painter.translate(part.frame.topLeft());
        painter.setOpacity(painter.opacity() * part.opacity);
        painter.fillPath(shape, part.colour);
        painter.restore();
    }
    if (body.borderWidth > 0 && body.border.isValid() && body.border.alpha() > 0)
        drawBorder(painter, outline, body.size, body.radius, body.corners, body.borderWidth, body.border);
}

void LayerTiles::drawBorder(QPainter& painter, const QPainterPath& outline, QSizeF size, double radius, int corners,
    double width, const QColor& colour)
{
    if (const std::optional<QPainterPath> ring = borderRing(size, radius, corners, width)) {
        painter.fillPath(*ring, colour);
        return;
    }
    // The border lies inside the outline (masked corners included): twice as wide, clipped to it.
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.strokePath(outline, QPen(colour, 2 * width));
    painter.restore();
}

std::optional<QPainterPath> LayerTiles::borderRing(QSizeF size, double radius, int corners, double width)
{
    const QRectF rect(QPointF(0, 0), size);
    if (rect.isEmpty())
        return std::nullopt;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r > 0 && (corners & Layer::AllCorners) != Layer::AllCorners)
        return std::nullopt;
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    if (r > 0)
        ring.addRoundedRect(rect, r, r);
    else
        ring.addRect(rect);
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (!inner.isEmpty()) {
        const double innerRadius = std::max(0.0, r - width);
        if (innerRadius > 0)
            ring.addRoundedRect(inner, innerRadius, innerRadius);
        else
            ring.addRect(inner);
    }
    return ring;
}

bool LayerTiles::inside(const QRectF& frame, double r, int corners, const QRectF& rect)
{
    if (!frame.contains(rect))
        return false;
    if (r <= 0)
        return true;
    // The outline is convex: the rectangle is inside when its four corners are,
    // each within the rounding's circle when in a rounded corner's square.
    const std::array<std::pair<Layer::Corner, QPointF>, 4> centres { {
        { Layer::TopLeft, QPointF(frame.left() + r, frame.top() + r) },
        { Layer::TopRight, QPointF(frame.right() - r, frame.top() + r) },
        { Layer::BottomLeft, QPointF(frame.left() + r, frame.bottom() - r) },
        { Layer::BottomRight, QPointF(frame.right() - r, frame.bottom() - r) },
    } };
    for (const QPointF point : { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() }) {
        for (const auto& [corner, centre] : centres) {
            if (!(corners & corner))
                continue;
            const bool leftSide = corner == Layer::TopLeft || corner == Layer::BottomLeft;
            const bool topSide = corner == Layer::TopLeft || corner == Layer::TopRight;
            const double dx = leftSide ? centre.x() - point.x() : point.x() - centre.x();
            const double dy = topSide ? centre.y() - point.y() : point.y() - centre.y();
            if (dx > 0 && dy > 0 && dx * dx + dy * dy > r * r)
                return false;
        }
    }
    return true;
}

void LayerTiles::setRowsRepeated(bool repeated)
{
    rowsRepeated = repeated;
}

bool LayerTiles::enabled()
{
    return store().enabled;
}

void LayerTiles::setEnabled(bool enabled)
{
    store().enabled = enabled;
}

qsizetype LayerTiles::bytesKept()
{
    return store().bytes;
}

void LayerTiles::setUnusedAge(std::chrono::milliseconds age)
{
    unusedAge = age;
}

void LayerTiles::clear()
{
    Store& s = store();
    s.ages.clear();
    s.tiles.clear();
    s.bytes = 0;
}
