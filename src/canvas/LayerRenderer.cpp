#include "canvas/LayerRenderer.h"

#include "canvas/BackdropLayer.h"
#include "canvas/BoxLayer.h"
#include "canvas/DateLayer.h"
#include "canvas/LabelLayer.h"
#include "canvas/Layer.h"
#include "canvas/LayerTiles.h"
#include "canvas/OutlineLayer.h"
#include "canvas/PaintPass.h"
#include "canvas/PictureRuns.h"
#include "canvas/ShapeLayer.h"
#include "canvas/StaggerLayer.h"
#include "canvas/StaggerShapeLayer.h"
#include "canvas/TextLayer.h"
#include "ui/style/FrameClock.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/TextInk.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Whether a rectangle (layer coordinates) lies inside the layer's outline of
// that size and corner radius.
bool insideOutline(const Layer& layer, const QSizeF& size, double r, const QRectF& rect)
{
    return LayerTiles::inside(QRectF(QPointF(0, 0), size), r, layer.maskedCorners(), rect);
}

// Whether a layer's draw() paints nothing: a plain layer's.
bool drawsNothing(const Layer& layer)
{
    return typeid(layer) == typeid(Layer);
}

// Whether a layer's draw() stays inside its own outline: a box's stripes do.
bool drawsInsideOutline(const Layer& layer)
{
    return drawsNothing(layer) || typeid(layer) == typeid(BoxLayer);
}

// A sublayer that paints nothing but its fill: no contents, border, shadow,
// mask, stripes or visible sublayers.
bool fillsOnly(const Layer& layer, const Layer::Presentation& p)
{
    if (!drawsNothing(layer) || !layer.mask().isEmpty() || layer.fillPattern())
        return false;
    if (p.borderWidth > 0 && p.borderColor.isValid() && p.borderColor.alpha() > 0)
        return false;
    if (p.shadowOpacity > 0 && layer.shadowColor().alpha() > 0)
        return false;
    return std::all_of(layer.sublayers().begin(), layer.sublayers().end(),
        [](const std::shared_ptr<Layer>& sub) { return sub->isHidden(); });
}

// The part of a sublayer's outline inside its superlayer's rounded outline:
// kept, as the same boxes are painted frame after frame, and a fill of it
// costs far less than a clip to the curved outline.
const QPainterPath& clippedOutline(const QPainterPath& outer, const QSizeF& outerSize, double outerRadius,
    int outerCorners, const Layer& sub, const Layer::Presentation& sp)
{
    struct Key {
        double w, h, r, x, y, sw, sh, sr;
        int corners, subCorners;
        bool operator<(const Key& o) const
        {
            return std::tie(w, h, r, x, y, sw, sh, sr, corners, subCorners)
                < std::tie(o.w, o.h, o.r, o.x, o.y, o.sw, o.sh, o.sr, o.corners, o.subCorners);
        }
    };
    static std::map<Key, QPainterPath> kept;
    const Key key { outerSize.width(), outerSize.height(), outerRadius, sp.frame.x(), sp.frame.y(), sp.frame.width(),
        sp.frame.height(), sp.cornerRadius, outerCorners, sub.maskedCorners() };
    if (PaintCheck::fresh()) {
        // A paint from nothing keeps nothing: the path is made for this fill alone.
        static QPainterPath fresh;
        fresh = sub.outline().translated(sp.frame.topLeft()).intersected(outer);
        fresh.translate(-sp.frame.topLeft());
        return fresh;
    }
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    if (kept.size() >= 512)
        kept.clear();
    QPainterPath path = sub.outline().translated(sp.frame.topLeft()).intersected(outer);
    path.translate(-sp.frame.topLeft());
    return kept.emplace(key, std::move(path)).first->second;
}

void paintLayer(QPainter& painter, const Layer& layer, const QRectF& dirty);

// The largest subtree kept as a picture, in device pixels (a box at twice the
// density is some 40 000); larger layers are painted part by part.
constexpr double largestPicture = 160'000;

// Paints under way into a kept picture: their sublayers are painted directly.
int picturesUnderWay = 0;
bool picturesKept = true;
// The root of the paint under way: never kept whole, as a paint of part of it
// would have to draw all of it.
const Layer* paintRoot = nullptr;
// The pixel ratio of the paint under way's device, read once: a widget's
// answers through its screen, asked for every layer painted.
double paintRatio = 1;

// What a preparing pass notes it would draw, in device pixels, in order: a
// kept picture or a layer's contents at a pixel, or a rectangle filled. Each
// within a clip of whole pixels.
struct Drawing {
    enum Kind { Picture, Contents, Fill };
    Kind kind = Picture;
    QImage image; // a picture or contents
    std::shared_ptr<const PictureRuns> runs; // contents' runs, if they are drawn straight
    QPoint at; // its top left pixel
    QRect rect; // a fill's
    QColor colour;
    double opacity = 1;
    QRect clip;
    QRect reach; // the pixels it may change: its area within its clip, set as it is published
};

// The notes of a preparing pass in order, in blocks that stay in place as
// the pass adds more (and are kept from frame to frame): the bands may draw
// the notes written so far while the pass goes on writing the next ones.
struct NoteBlock {
    static constexpr std::size_t size = 64;
    std::array<Drawing, size> notes;
    // Set before any note in the next block is published, never changed after.
    const NoteBlock* next = nullptr;
};

class PassNotes {
public:
    /// A new note at the end; those before it are whole and published.
    Drawing& add()
    {
        seal();
        if (m_published)
            m_published->store(m_count, std::memory_order_release);
        const std::size_t block = m_count / NoteBlock::size;
        if (block == m_blocks.size())
            grow();
        return m_blocks[block]->notes[m_count++ % NoteBlock::size];
    }
    /// Every note written is whole and published.
    void publishAll()
    {
        seal();
        if (m_published)
            m_published->store(m_count, std::memory_order_release);
    }
    /// Notes are published to `count` as they are written (null: not).
    void publishTo(std::atomic<std::size_t>* count) { m_published = count; }
    const NoteBlock* first()
    {
        if (m_blocks.empty())
            grow();
        return m_blocks.front().get();
    }
    /// Lets go of what the notes hold (pictures), keeping their room.
    void clear()
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            Drawing& note = m_blocks[i / NoteBlock::size]->notes[i % NoteBlock::size];
            note.image = QImage();
            note.runs.reset();
        }
        m_count = 0;
        m_sealed = 0;
        m_published = nullptr;
    }

private:
    // The last note is written whole: what it may change is worked out once
    // for every band to test its rows against.
    void seal()
    {
        if (m_sealed == m_count)
            return;
        Drawing& note = m_blocks[(m_count - 1) / NoteBlock::size]->notes[(m_count - 1) % NoteBlock::size];
        note.reach = note.clip & (note.kind == Drawing::Fill ? note.rect : QRect(note.at, note.image.size()));
        m_sealed = m_count;
    }

    void grow()
    {
        m_blocks.push_back(std::make_unique<NoteBlock>());
        if (m_blocks.size() > 1)
            m_blocks[m_blocks.size() - 2]->next = m_blocks.back().get();
    }

    std::vector<std::unique_ptr<NoteBlock>> m_blocks;
    std::size_t m_count = 0;
    std::size_t m_sealed = 0;
    std::atomic<std::size_t>* m_published = nullptr;
};
PassNotes drawings;
// The clip of the preparing pass where the drawings are noted.
QRect drawingClip;
// Whether the preparing pass met what it cannot note (a path, a tile, a text
// drawn directly, a curved clip, a shadow, a backdrop reading the pixels below
// it): the tree is then painted on one thread.
bool bandsRefused = false;

// Notes that the paint under way cannot be drawn from notes.
void refuseBands()
{
    bandsRefused = true;
}

// Whether a preparing pass is under way and has not given up (it stops at
// the first thing it cannot note).
bool preparing()
{
    return PaintPass::mode() == PaintPass::Prepare && picturesUnderWay == 0;
}

// Whether what a layer paints changes only through changes it reports (setters,
// animations, setNeedsDisplay): the engine's own layer classes, and layers that
// keep their draw() in an image until setNeedsDisplay(). Others (a backdrop
// shows what lies behind it; a class of the application may draw anything) are
// painted afresh each time.
bool reportsEveryChange(const Layer& layer)
{
    if (dynamic_cast<const BackdropLayer*>(&layer))
        return false;
    if (layer.cachesContents())
        return true;
    const std::type_info& type = typeid(layer);
    return type == typeid(Layer) || type == typeid(StaggerLayer) || type == typeid(ShapeLayer)
        || type == typeid(StaggerShapeLayer) || type == typeid(TextLayer) || type == typeid(BoxLayer)
        || type == typeid(DateLayer) || type == typeid(LabelLayer) || type == typeid(OutlineLayer)
        || type == typeid(OutlineLayer::Stroke);
}

bool keepable(const Layer& layer)
{
    return reportsEveryChange(layer)
        && std::all_of(layer.sublayers().begin(), layer.sublayers().end(),
            [](const std::shared_ptr<Layer>& sub) { return keepable(*sub); });
}

// Whether painting the layer costs more than drawing a picture of it: a plain
// rectangle's fill does not, nor a text alone (its picture is kept already).
bool worthKeeping(const Layer& layer, const Layer::Presentation& p)
{
    if (layer.fillPattern() || !layer.mask().isEmpty() || p.borderWidth > 0)
        return true;
    if (!drawsNothing(layer) && typeid(layer) != typeid(TextLayer) && !layer.cachesContents())
        return true;
    if (p.cornerRadius > 0 && p.fillColor.isValid() && p.fillColor.alpha() > 0)
        return true;
    return std::any_of(layer.sublayers().begin(), layer.sublayers().end(),
        [](const std::shared_ptr<Layer>& sub) { return !sub->isHidden(); });
}

// What a layer's own drawing covers beyond its fill: a shape's path, a text's
// picture, a box's stripes; none for the classes that draw nothing themselves.
QRectF drawnBounds(const Layer& layer, const QRectF& own)
{
    if (layer.cachesContents())
        return own.united(layer.contentsBounds());
    const std::type_info& type = typeid(layer);
    if (type == typeid(ShapeLayer) || type == typeid(StaggerShapeLayer) || type == typeid(TextLayer))
        return layer.contentsBounds();
    if (type == typeid(Layer) || type == typeid(StaggerLayer) || type == typeid(OutlineLayer)
        || type == typeid(OutlineLayer::Stroke) || type == typeid(DateLayer) || type == typeid(LabelLayer))
        return {};
    return own.united(layer.contentsBounds());
}

// What a subtree of the known classes paints, in the layer's coordinates: its
// painted bounds less the bare frames of layers that only hold others.
QRectF inkBounds(const Layer& layer)
{
    if (layer.isHidden())
        return {};
    const Layer::Presentation p = layer.presentation();
    if (p.opacity <= 0)
        return {};
    if (p.shadowOpacity > 0 && layer.shadowColor().alpha() > 0)
        return layer.paintedBounds();
    const QRectF own(QPointF(0, 0), p.frame.size());
    QRectF ink = drawnBounds(layer, own);
    const bool fills = p.fillColor.isValid() && p.fillColor.alpha() > 0;
    const bool border = p.borderWidth > 0 && p.borderColor.isValid() && p.borderColor.alpha() > 0;
    if (fills || border || layer.fillPattern())
        ink |= own;
    for (const auto& sub : layer.sublayers()) {
        const QRectF inner = inkBounds(*sub);
        if (!inner.isEmpty())
            ink |= inner.translated(sub->presentation().frame.topLeft());
    }
    if (layer.masksToBounds())
        ink &= own;
    if (!layer.mask().isEmpty())
        ink &= layer.mask().boundingRect();
    return ink;
}

// Draws the text pictures of a subtree now, as their sizes count in its painted bounds.
void prepareTexts(const Layer& layer)
{
    if (layer.isHidden())
        return;
    if (const auto* text = dynamic_cast<const TextLayer*>(&layer))
        text->displayIfNeeded();
    for (const auto& sub : layer.sublayers())
        prepareTexts(*sub);
}

void paintBody(QPainter& painter, const Layer& layer, const Layer::Presentation& p, const QRectF& local);
void prepareBody(QPainter& painter, const Layer& layer, const Layer::Presentation& p, const QRectF& local);

// The image a paint draws into, when kept contents pictures may be drawn
// straight into its pixels (PictureRuns) rather than through the painter: its
// painter and pixels, and the painter's clip there while it is known to be
// one rectangle of whole device pixels. (A kept subtree's small dense picture
// measured faster through the painter.)
struct DirectTarget {
    const QPainter* painter = nullptr;
    uchar* bits = nullptr;
    qsizetype stride = 0;
    QRect clip; // device pixels, within the image
    bool clipKnown = false;
};
DirectTarget directTarget;

// The layer being painted by paintLayer, and whether its painter has been
// saved: it is, before the layer's first clip.
struct LayerState {
    const QPainter* painter = nullptr;
    bool saved = false;
};
LayerState* layerState = nullptr;

// Saves the painter before a clip, once for the layer being painted (not a
// picture's own painter, which ends with the picture).
void savedForClip(QPainter& painter)
{
    if (layerState && layerState->painter == &painter && !layerState->saved) {
        painter.save();
        layerState->saved = true;
    }
}

// A rectangle of whole pixels, if `r` is one.
std::optional<QRect> wholePixels(const QRectF& r)
{
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(r.left()) || !whole(r.top()) || !whole(r.right()) || !whole(r.bottom()))
        return std::nullopt;
    return QRect(QPoint(int(std::round(r.left())), int(std::round(r.top()))),
        QPoint(int(std::round(r.right())) - 1, int(std::round(r.bottom())) - 1));
}

// Whether a layer's outline is its frame's rectangle (Layer::outlineOf).
bool rectangularOutline(const Layer& layer, const Layer::Presentation& p)
{
    const double r = std::clamp(p.cornerRadius, 0.0, std::min(p.frame.width(), p.frame.height()) / 2);
    return r <= 0 || (layer.maskedCorners() & Layer::AllCorners) == 0;
}

// The painter's clip narrowed to a rectangle in the current coordinates.
void narrowDirectClip(const QPainter& painter, const QRectF& rect)
{
    if (&painter != directTarget.painter || !directTarget.clipKnown)
        return;
    const QTransform toDevice = painter.deviceTransform();
    const std::optional<QRect> pixels
        = toDevice.type() <= QTransform::TxScale ? wholePixels(toDevice.mapRect(rect)) : std::nullopt;
    if (pixels)
        directTarget.clip &= *pixels;
    else
        directTarget.clipKnown = false;
}

// The painter's clip set to something other than a rectangle.
void loseDirectClip(const QPainter& painter)
{
    if (&painter == directTarget.painter)
        directTarget.clipKnown = false;
}

// The runs of a kept image, worked out once for each image (by its cache
// key), on the UI thread: a band drawing them holds them in its note, as the
// kept ones may be dropped while it draws.
const std::shared_ptr<const PictureRuns>& keptRunsOf(const QImage& image)
{
    static std::unordered_map<qint64, std::shared_ptr<const PictureRuns>> kept;
    static qsizetype keptBytes = 0;
    if (const auto found = kept.find(image.cacheKey()); found != kept.end())
        return found->second;
    // Those of images let go of are dropped all at once, now and then.
    if (kept.size() >= 256 || keptBytes > (qsizetype(16) << 20)) {
        kept.clear();
        keptBytes = 0;
    }
    const auto& runs = kept.emplace(image.cacheKey(), std::make_shared<const PictureRuns>(image)).first->second;
    keptBytes += runs->bytes();
    return runs;
}

// Draws an image at full opacity, its top left at `at` (device pixels), into
// the pixels of the paint's image. False, having drawn nothing, when the
// painter is not drawing straight there or its clip is not known.
bool drawDirect(const QPainter& painter, const QImage& image, QPointF at)
{
    if (&painter != directTarget.painter || !directTarget.clipKnown
        || image.format() != QImage::Format_ARGB32_Premultiplied
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const std::optional<QRect> area = wholePixels(QRectF(at, QSizeF(image.size())));
    if (!area)
        return false;
    const QRect drawn = *area & directTarget.clip;
    if (drawn.isEmpty())
        return true;
    if (PaintCheck::fresh())
        PictureRuns(image).draw(image, directTarget.bits, directTarget.stride, area->topLeft(), drawn);
    else
        keptRunsOf(image)->draw(image, directTarget.bits, directTarget.stride, area->topLeft(), drawn);
    return true;
}

// Draws a picture of a subtree at whole device pixels; `whole`: the device
// pixel of the painted bounds, `offset`: the picture's from it.
void drawPicture(QPainter& painter, const QImage& image, QPoint offset, QPoint whole, double ratio)
{
    if (preparing()) {
        Drawing& drawing = drawings.add();
        drawing.kind = Drawing::Picture;
        drawing.image = image;
        drawing.at = whole + offset;
        drawing.clip = drawingClip;
        return;
    }
    const QTransform world = painter.worldTransform();
    const double before = painter.opacity();
    painter.setWorldTransform(QTransform());
    painter.setOpacity(1); // the layer's own opacity is in the picture
    // Without a world transform the painter still maps to its device: a
    // widget painted straight into its window lies at its place in the
    // window (the painter's redirection), which `whole`, in device pixels,
    // holds already.
    const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
    painter.drawImage((QPointF(whole + offset) - origin) / ratio, image);
    painter.setOpacity(before);
    painter.setWorldTransform(world);
}

void drawPicture(QPainter& painter, const Layer::SubtreePicture& kept, QPoint whole, double ratio)
{
    drawPicture(painter, kept.image, kept.offset, whole, ratio);
}

// The pictures made, oldest first, so that together they stay within a budget
// (a week of boxes at twice the density takes some 10 MB).
constexpr qsizetype pictureBudget = qsizetype(48) << 20;

struct MadePicture {
    std::weak_ptr<const Layer> layer;
    qint64 key = 0; // the image's cache key: a picture made again is another
    qsizetype bytes = 0;
};

std::deque<MadePicture>& madePictures()
{
    static std::deque<MadePicture> made;
    return made;
}

qsizetype madeBytes = 0;
// The count of notes at which those of pictures no longer held are let go
// of, though the budget is not reached: a long session makes many small
// pictures that go with their layers, and each note keeps its layer's count.
constexpr std::size_t fewNotes = 512;
std::size_t sweepNotesAt = fewNotes;

// Counts a new picture in, letting go of the oldest ones over the budget.
void count(const Layer& layer, const QImage& image)
{
    std::deque<MadePicture>& made = madePictures();
    made.push_back({ layer.weak_from_this(), image.cacheKey(), image.sizeInBytes() });
    madeBytes += image.sizeInBytes();
    if (madeBytes <= pictureBudget && made.size() < sweepNotesAt)
        return;
    // Counts again what is still held: pictures are also dropped with their layers or by changes.
    auto held = [](const MadePicture& m) {
        const std::shared_ptr<const Layer> owner = m.layer.lock();
        return owner && owner->subtreePicture().image.cacheKey() == m.key;
    };
    std::erase_if(made, [&](const MadePicture& m) { return !held(m); });
    madeBytes = 0;
    for (const MadePicture& m : made)
        madeBytes += m.bytes;
    sweepNotesAt = std::max(fewNotes, 2 * made.size());
    while (madeBytes > pictureBudget && made.size() > 1) {
        if (const std::shared_ptr<const Layer> owner = made.front().layer.lock())
            owner->subtreePicture().image = QImage();
        madeBytes -= made.front().bytes;
        made.pop_front();
    }
}

// A picture of the subtree (all but the layer's shadow) whose painted bounds
// `bounds` lie at `fraction` within a device pixel, and in `offset` the
// picture's top left device pixel from theirs. It covers what the subtree
// draws: an outline's column is as tall as the day, its dashes only as tall
// as the outline.
QImage makePicture(const QPainter& painter, const Layer& layer, const Layer::Presentation& p, double opacity,
    const QRectF& bounds, QPointF fraction, double ratio, QPoint& offset)
{
    QRectF area = inkBounds(layer).intersected(bounds);
    if (area.isEmpty())
        area = QRectF(bounds.topLeft(), QSizeF(0, 0));
    const QPointF from = (area.topLeft() - bounds.topLeft()) * ratio + fraction;
    offset = QPoint(int(std::floor(from.x())), int(std::floor(from.y())));
    const QPointF to = (area.bottomRight() - bounds.topLeft()) * ratio + fraction;
    QImage image(std::max(1, int(std::ceil(to.x())) - offset.x()), std::max(1, int(std::ceil(to.y())) - offset.y()),
        QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // A preparing pass draws the pictures it makes.
        const PaintPass::Scope drawing(PaintPass::Paint);
        QPainter picture(&image);
        picture.setRenderHints(painter.renderHints());
        picture.translate((fraction - QPointF(offset)) / ratio - bounds.topLeft());
        picture.setOpacity(opacity);
        ++picturesUnderWay;
        paintBody(picture, layer, p, bounds);
        --picturesUnderWay;
    }
    return image;
}

// Paints the layer (all but its shadow) from the picture kept of its subtree,
// making the picture first when there is none. `toDevice`: the layer's
// coordinates to the device's; `opaqueAbove`: whether the superlayers are
// painted at full opacity. False when the layer is to be painted
// directly: under a transform other than a move, a group opacity or another
// composition, when too large, when some layer in it may change unreported,
// or while it changes paint after paint (an animation draws directly and
// makes no picture per frame).
bool paintPicture(QPainter& painter, const Layer& layer, const Layer::Presentation& p, double opacity,
    const QTransform& toDevice, bool opaqueAbove)
{
    // A paint from nothing draws its way (PaintCheck::Way): every layer
    // directly, or every subtree that may be kept from a picture made for it.
    const bool fresh = PaintCheck::fresh();
    if (!picturesKept || (fresh && PaintCheck::way() != PaintCheck::Way::AsPictures) || &layer == paintRoot
        || picturesUnderWay > 0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // The opacity of the superlayers would apply to the picture as a whole,
    // not to each drawing in it.
    if (!opaqueAbove)
        return false;
    // Not within a picture under way: the painter is that of the paint.
    const double ratio = paintRatio;
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != ratio || toDevice.m22() != ratio)
        return false;
    QRectF bounds = layer.paintedBounds();
    if (bounds.isEmpty() || bounds.width() * bounds.height() * ratio * ratio > largestPicture
        || !worthKeeping(layer, p))
        return false;
    if (fresh) {
        if (!keepable(layer))
            return false;
        const QPointF device = toDevice.map(bounds.topLeft());
        const QPoint whole(int(std::floor(device.x())), int(std::floor(device.y())));
        QPoint offset;
        const QImage image = makePicture(painter, layer, p, opacity, bounds, device - QPointF(whole), ratio, offset);
        if (image.isNull())
            return false;
        drawPicture(painter, image, offset, whole, ratio);
        return true;
    }

    Layer::SubtreePicture& kept = layer.subtreePicture();
    QPointF device = toDevice.map(bounds.topLeft());
    QPoint whole(int(std::floor(device.x())), int(std::floor(device.y())));
    QPointF fraction = device - QPointF(whole);
    // Moved by a fraction of a pixel only (a superlayer scrolled): likely to move on.
    const bool moved = !kept.stale && ratio == kept.ratio && fraction != kept.seenFraction;
    const bool changed = kept.stale || fraction != kept.seenFraction || ratio != kept.ratio;
    if (kept.stale)
        kept.suitable.reset();
    kept.stale = false;
    kept.seenFraction = fraction;
    // Unchanged: the picture as it is.
    if (!changed && !kept.image.isNull()) {
        drawPicture(painter, kept, whole, ratio);
        return true;
    }
    // A subtree changing again within a quarter of a second is likely to go on
    // changing (an animation, a live resize), as is one moved by a fraction of a
    // pixel (a scroll): it is drawn directly, making no picture per frame, until
    // it rests that long.
    const double now = FrameClock::shared().now();
    const bool restless = moved || (kept.changedAt && now >= *kept.changedAt && now - *kept.changedAt < 0.25);
    if (changed) {
        kept.image = QImage();
        kept.changedAt = now;
    }
    if (kept.image.isNull()) {
        if (restless)
            return false;
        if (!kept.suitable)
            kept.suitable = keepable(layer);
        if (!*kept.suitable)
            return false;
        prepareTexts(layer);
        if (const QRectF drawn = layer.paintedBounds(); drawn != bounds) {
            bounds = drawn;
            device = toDevice.map(bounds.topLeft());
            whole = QPoint(int(std::floor(device.x())), int(std::floor(device.y())));
            fraction = device - QPointF(whole);
            kept.seenFraction = fraction;
            if (bounds.isEmpty() || bounds.width() * bounds.height() * ratio * ratio > largestPicture)
                return false;
        }
        QPoint offset;
        QImage image = makePicture(painter, layer, p, opacity, bounds, fraction, ratio, offset);
        if (image.isNull())
            return false;
        // Drawing the texts told the tree nothing new about this subtree.
        kept.stale = false;
        kept.image = std::move(image);
        count(layer, kept.image);
        kept.fraction = fraction;
        kept.offset = offset;
        kept.ratio = ratio;
        // Pictures kept of its sublayers while this one changed are not needed now.
        for (const auto& sub : layer.sublayers())
            sub->dropSubtreePictures();
    }
    drawPicture(painter, kept, whole, ratio);
    return true;
}

void paintLayer(QPainter& painter, const Layer& layer, const QRectF& dirty)
{
    if (layer.isHidden() || (bandsRefused && preparing()))
        return;
    const Layer::Presentation p = layer.presentation();
    const double opacity = std::clamp(p.opacity, 0.0, 1.0);
    if (opacity <= 0)
        return;
    const QRectF local = dirty.translated(-p.frame.topLeft());
    if (!layer.paintedBounds().intersects(local))
        return;
    // Faded on purpose, its texts are dimmed with it.
    std::optional<TextInk::Dim> faded;
    if (TextInk::reading() && opacity < 1 && layer.fadesInk())
        faded.emplace(QColor(Qt::transparent));

    // The layer's coordinates, worked out the same way whether or not the
    // painter moves there, as a kept picture compares its place exactly.
    QTransform toDevice = painter.deviceTransform();
    toDevice.translate(p.frame.x(), p.frame.y());
    const bool opaqueAbove = painter.opacity() == 1;
    const bool shadow = p.shadowOpacity > 0 && layer.shadowColor().alpha() > 0;
    if (shadow && preparing()) {
        refuseBands();
        return;
    }
    // Drawn from its kept picture, a layer without a shadow needs no painter state of its own.
    if (!shadow && paintPicture(painter, layer, p, opacity, toDevice, opaqueAbove))
        return;

    // The painter is saved only once the layer sets a clip (savedForClip): a
    // save copies the painter's whole state, dear for a thousand boxes drawn
    // directly, and most set none; the move and the opacity are put back.
    LayerState state { &painter, false };
    LayerState* const outerState = std::exchange(layerState, &state);
    const QTransform worldBefore = painter.worldTransform();
    const double opacityBefore = painter.opacity();
    const QRect clipBefore = directTarget.clip;
    const bool clipKnownBefore = directTarget.clipKnown;
    const QRect drawingClipBefore = drawingClip;
    painter.translate(p.frame.topLeft());
    // Faded by its superlayers no further than its floor (a text keeping its ratio).
    painter.setOpacity(std::max(painter.opacity(), layer.fadeFloor()) * opacity);

    bool fromPicture = false;
    if (shadow) {
        const auto [image, at] = layer.shadowImage();
        const double before = painter.opacity();
        painter.setOpacity(before * std::clamp(p.shadowOpacity, 0.0, 1.0));
        painter.drawImage(at, image);
        painter.setOpacity(before);
        fromPicture = paintPicture(painter, layer, p, opacity, toDevice, opaqueAbove);
    }
    if (!fromPicture)
        paintBody(painter, layer, p, local);
    if (state.saved)
        painter.restore();
    painter.setWorldTransform(worldBefore);
    painter.setOpacity(opacityBefore);
    layerState = outerState;
    directTarget.clip = clipBefore;
    directTarget.clipKnown = clipKnownBefore;
    drawingClip = drawingClipBefore;
}

// Whether a layer draws only its fill and border: a plain layer, or a box
// without stripes.
bool fillAndBorderOnly(const Layer& layer)
{
    if (!layer.mask().isEmpty() || layer.fillPattern() || layer.cachesContents())
        return false;
    if (drawsNothing(layer))
        return true;
    return typeid(layer) == typeid(BoxLayer) && !static_cast<const BoxLayer&>(layer).backgroundPattern();
}

// Whether what a layer's tiles hold changes from frame to frame: its looks
// or the opacity it is painted at animating. Each frame would draw new tiles,
// dearer than drawing the body directly; a move or a resize is not counted, as
// a box moved or widened keeps its tiles.
bool lookAnimating(const Layer& layer)
{
    for (const LayerKey key :
        { LayerKey::FillColor, LayerKey::BorderColor, LayerKey::BorderWidth, LayerKey::CornerRadius }) {
        if (layer.hasAnimation(key))
            return true;
    }
    for (const Layer* l = &layer; l; l = l->superlayer()) {
        if (l->hasAnimation(LayerKey::Opacity))
            return true;
    }
    return false;
}

// Paints a rounded or bordered layer's fill, its leading fill-only sublayers
// and its border from kept tiles, then its other sublayers. False, having
// painted nothing, when it draws anything else, when another sublayer could
// reach its border (painted over them here) or would need the outline's clip,
// or when the painter does not suit the tiles. Not into a kept picture: that
// picture is kept already.
bool paintTiles(QPainter& painter, const Layer& layer, const Layer::Presentation& p, const QRectF& local)
{
    if (picturesUnderWay > 0 || !fillAndBorderOnly(layer) || lookAnimating(layer))
        return false;
    if (PaintCheck::fresh() && PaintCheck::way() == PaintCheck::Way::DirectByPaths)
        return false;
    const QSizeF size = p.frame.size();
    if (size.isEmpty())
        return false;
    LayerTiles::Body body;
    body.size = size;
    body.radius = std::clamp(p.cornerRadius, 0.0, std::min(size.width(), size.height()) / 2);
    body.corners = body.radius > 0 ? layer.maskedCorners() : 0;
    if (p.fillColor.isValid() && p.fillColor.alpha() > 0)
        body.fill = p.fillColor;
    if (p.borderWidth > 0 && p.borderColor.isValid() && p.borderColor.alpha() > 0) {
        body.borderWidth = p.borderWidth;
        body.border = p.borderColor;
    }
    const bool border = body.border.isValid();
    // A plain rectangle's fill is as cheap as a tile.
    if ((!body.fill.isValid() && !border) || (body.radius <= 0 && !border))
        return false;
    const bool lazyClip = layer.masksToBounds() && body.radius > 0;
    if (layer.masksToBounds() && !lazyClip)
        return false;

    const QRectF own(QPointF(0, 0), size);
    const QRectF inner = own.adjusted(body.borderWidth, body.borderWidth, -body.borderWidth, -body.borderWidth);
    const double innerRadius = std::max(0.0, body.radius - body.borderWidth);
    std::vector<const Layer*> others;
    for (const Layer* sub : layer.shownSublayers()) {
        const Layer::Presentation sp = sub->presentation();
        const double subOpacity = std::clamp(sp.opacity, 0.0, 1.0);
        if (subOpacity <= 0)
            continue;
        const QRectF bounds = sub->paintedBounds().translated(sp.frame.topLeft());
        if (others.empty() && fillsOnly(*sub, sp)) {
            if (!sp.fillColor.isValid() || sp.fillColor.alpha() == 0)
                continue;
            if (body.partCount == body.parts.size())
                return false;
            LayerTiles::Part& part = body.parts[body.partCount++];
            part.frame = sp.frame;
            part.radius = std::clamp(sp.cornerRadius, 0.0, std::min(sp.frame.width(), sp.frame.height()) / 2);
            part.corners = part.radius > 0 ? sub->maskedCorners() : 0;
            part.colour = sp.fillColor;
            part.opacity = subOpacity;
            part.clipped = lazyClip && !bounds.isEmpty() && !insideOutline(layer, size, body.radius, bounds);
            continue;
        }
        if (bounds.isEmpty())
            continue;
        if (border && !LayerTiles::inside(inner, innerRadius, layer.maskedCorners(), bounds))
            return false;
        if (lazyClip && !insideOutline(layer, size, body.radius, bounds))
            return false;
        others.push_back(sub);
    }
    if (!LayerTiles::paint(painter, body, paintRatio))
        return false;
    // A fill from tiles hides what it lies over as one drawn directly does.
    if (TextInk::reading() && body.fill.isValid() && TextInk::hides(body.fill))
        TextInk::cover(painter, own);
    for (const Layer* other : others)
        paintLayer(painter, *other, local);
    return true;
}

// A preparing pass's paintBody: makes what the paint needs and notes what it
// would draw, or gives up at the first thing it cannot note.
void prepareBody(QPainter& painter, const Layer& layer, const Layer::Presentation& p, const QRectF& local)
{
    if (!layer.mask().isEmpty() || layer.fillPattern() || dynamic_cast<const BackdropLayer*>(&layer)
        || (p.borderWidth > 0 && p.borderColor.isValid() && p.borderColor.alpha() > 0))
        return refuseBands();
    // Its tiles are made for the paint on one thread that follows.
    if (paintTiles(painter, layer, p, local))
        return refuseBands();
    const QSizeF size = p.frame.size();
    const QRectF own(QPointF(0, 0), size);
    const QTransform toDevice = painter.deviceTransform();
    const bool rectangular = rectangularOutline(layer, p);
    const std::optional<QRect> pixels
        = toDevice.type() <= QTransform::TxScale ? wholePixels(toDevice.mapRect(own)) : std::nullopt;
    if (p.fillColor.isValid() && p.fillColor.alpha() > 0) {
        if (!rectangular || !pixels)
            return refuseBands();
        Drawing& drawing = drawings.add();
        drawing.kind = Drawing::Fill;
        drawing.rect = *pixels;
        drawing.colour = p.fillColor;
        drawing.opacity = painter.opacity();
        drawing.clip = drawingClip;
    }
    if (layer.masksToBounds()) {
        if (!rectangular || !pixels)
            return refuseBands();
        drawingClip &= *pixels;
    }
    if (layer.cachesContents()) {
        const auto [image, at] = layer.contentsImage(painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        const bool oneToOne = toDevice.type() <= QTransform::TxScale && toDevice.m11() == image.devicePixelRatio()
            && toDevice.m22() == image.devicePixelRatio() && painter.opacity() == 1;
        const std::optional<QRect> placed
            = image.isNull() || !oneToOne ? std::nullopt : wholePixels(QRectF(toDevice.map(at), QSizeF(image.size())));
        if (!image.isNull()) {
            if (!placed || image.format() != QImage::Format_ARGB32_Premultiplied)
                return refuseBands();
            Drawing& drawing = drawings.add();
            drawing.kind = Drawing::Contents;
            drawing.image = image;
            drawing.runs = keptRunsOf(image);
            drawing.at = placed->topLeft();
            drawing.clip = drawingClip;
        }
    } else if (!drawsNothing(layer)) {
        // Text pictures are made for the paint on one thread that follows.
        if (const auto* text = dynamic_cast<const TextLayer*>(&layer))
            text->displayIfNeeded();
        return refuseBands();
    }
    for (const Layer* sub : layer.shownSublayers())
        paintLayer(painter, *sub, local);
}

// Everything of a layer but its shadow: mask clip, fill, stripes, contents,
// sublayers and border, the painter at the layer's origin. `local`: the area
// to paint, in the layer's coordinates.
void paintBody(QPainter& painter, const Layer& layer, const Layer::Presentation& p, const QRectF& local)
{
    if (!layer.mask().isEmpty()) {
        savedForClip(painter);
        painter.setClipPath(layer.mask(), Qt::IntersectClip);
        loseDirectClip(painter);
    }
    if (preparing())
        return prepareBody(painter, layer, p, local);
    if (paintTiles(painter, layer, p, local))
        return;
    const QPainterPath outline = layer.outline();
    if (const auto* backdrop = dynamic_cast<const BackdropLayer*>(&layer)) {
        backdrop->paintBackdrop(painter);
        // What it blurs is not read as text, as under a sheet.
        if (TextInk::reading())
            TextInk::cover(painter, QRectF(QPointF(0, 0), p.frame.size()));
    }
    if (p.fillColor.isValid() && p.fillColor.alpha() > 0) {
        // A rectangle of whole device pixels (the canvas's ground) is filled
        // row by row, not through the rasteriser's spans.
        const QRectF own(QPointF(0, 0), p.frame.size());
        const QTransform toDevice = painter.deviceTransform();
        if (rectangularOutline(layer, p) && toDevice.type() <= QTransform::TxScale
            && wholePixels(toDevice.mapRect(own)))
            painter.fillRect(own, p.fillColor);
        else
            painter.fillPath(outline, p.fillColor);
        // What a fill laid over it hides is not shown (a slot card at 70 %
        // lets the events under it show through, not be read): a contrast
        // check reads no text under it.
        if (TextInk::reading() && TextInk::hides(p.fillColor))
            TextInk::cover(painter, outline.boundingRect() & own);
    }
    if (const std::optional<LayerPattern>& pattern = layer.fillPattern();
        pattern && pattern->period > 0 && pattern->width > 0 && pattern->stripe.alpha() > 0) {
        // Lines rising at 45°, `period` apart across them, clipped to the outline.
        painter.save();
        painter.setClipPath(outline, Qt::IntersectClip);
        painter.setPen(QPen(pattern->stripe, pattern->width, Qt::SolidLine, Qt::FlatCap));
        const QRectF box = outline.boundingRect();
        const double step = pattern->period * std::sqrt(2.0);
        for (double x = box.left() - box.height(); x < box.right() + step; x += step)
            painter.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
        painter.restore();
    }
    // A rounded layer that clips its sublayers clips only once something
    // reaches past its frame or into a rounded corner: a clip to a curved
    // outline is dear, and most sublayers lie well inside.
    const QSizeF size = p.frame.size();
    const double radius = std::clamp(p.cornerRadius, 0.0, std::min(size.width(), size.height()) / 2);
    bool clipped = false;
    auto clip = [&] {
        if (!clipped) {
            savedForClip(painter);
            painter.setClipPath(outline, Qt::IntersectClip);
            if (rectangularOutline(layer, p))
                narrowDirectClip(painter, QRectF(QPointF(0, 0), size));
            else
                loseDirectClip(painter);
        }
        clipped = true;
    };
    const bool lazyClip = layer.masksToBounds() && radius > 0;
    if (layer.masksToBounds() && (!lazyClip || !drawsInsideOutline(layer)))
        clip();

    if (layer.cachesContents()) {
        const auto [image, at] = layer.contentsImage(painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        const QTransform toDevice = painter.deviceTransform();
        // Drawn one to one at whole device pixels: the mostly clear picture of
        // some lines is read and blended only where it is not clear.
        const bool oneToOne = toDevice.type() <= QTransform::TxScale && toDevice.m11() == image.devicePixelRatio()
            && toDevice.m22() == image.devicePixelRatio() && painter.opacity() == 1;
        if (!image.isNull() && !(oneToOne && drawDirect(painter, image, toDevice.map(at))))
            painter.drawImage(at, image);
    } else if (typeid(layer) == typeid(TextLayer)) {
        layer.draw(painter); // its picture, drawn with the painter as it stands
    } else if (!drawsNothing(layer)) {
        painter.save();
        layer.draw(painter);
        painter.restore();
    }

    for (const Layer* sub : layer.shownSublayers()) {
        if (lazyClip && !clipped) {
            const Layer::Presentation sp = sub->presentation();
            const QRectF bounds = sub->paintedBounds().translated(sp.frame.topLeft());
            if (!bounds.isEmpty() && !insideOutline(layer, size, radius, bounds)) {
                const double subOpacity = std::clamp(sp.opacity, 0.0, 1.0);
                if (fillsOnly(*sub, sp)) {
                    if (subOpacity > 0 && sp.fillColor.isValid() && sp.fillColor.alpha() > 0
                        && bounds.intersects(local)) {
                        const QPainterPath& part
                            = clippedOutline(outline, size, radius, layer.maskedCorners(), *sub, sp);
                        painter.save();
                        painter.translate(sp.frame.topLeft());
                        painter.setOpacity(painter.opacity() * subOpacity);
                        painter.fillPath(part, sp.fillColor);
                        painter.restore();
                    }
                    continue;
                }
                clip();
            }
        }
        paintLayer(painter, *sub, local);
    }

    if (p.borderWidth > 0 && p.borderColor.isValid() && p.borderColor.alpha() > 0) {
        LayerTiles::drawBorder(
            painter, outline, p.frame.size(), p.cornerRadius, layer.maskedCorners(), p.borderWidth, p.borderColor);
    }
}

} // namespace

namespace {

void paintTree(const Layer& root, QPainter& painter, const QRectF& dirty)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const Layer* outer = std::exchange(paintRoot, &root);
    const double outerRatio = std::exchange(paintRatio, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    const DirectTarget outerTarget = std::exchange(directTarget, DirectTarget {});
    if (QPaintDevice* device = painter.device(); picturesKept && device && device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(device);
        const QTransform toDevice = painter.deviceTransform();
        if (image->format() == QImage::Format_ARGB32_Premultiplied && image->isDetached()
            && toDevice.type() <= QTransform::TxScale) {
            DirectTarget target { &painter, image->bits(), image->bytesPerLine(), image->rect(), true };
            if (painter.hasClipping()) {
                const std::optional<QRect> clip = painter.clipRegion().rectCount() == 1
                    ? wholePixels(toDevice.mapRect(painter.clipBoundingRect()))
                    : std::nullopt;
                target.clipKnown = clip.has_value();
                if (clip)
                    target.clip &= *clip;
            }
            directTarget = target;
        }
    }
    paintLayer(painter, root, dirty);
    directTarget = outerTarget;
    paintRoot = outer;
    paintRatio = outerRatio;
}

// Bands a frame is painted in (0: as many as the machine has cores, up to
// four), and the fewest device pixels painted in bands: below, the notes and
// the hand-over cost more than a second thread saves.
int bandsAsked = 0;
qsizetype bandArea = 250'000;
// The fewest rows of a band, and the pieces of rows a band's share is cut in.
constexpr int bandRows = 64;
constexpr int piecesPerBand = 4;
// The root whose last preparing pass gave up: the threads are woken only
// once the next one has not.
const Layer* refusedRoot = nullptr;

QThreadPool& bandThreads()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(3);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

// A frame's bands: the frame's pixels, its rows in pieces, and the notes as
// the preparing pass publishes them.
struct Bands {
    enum State { Preparing, Noted, GivenUp };
    const NoteBlock* notes = nullptr; // the first block
    std::atomic<std::size_t> published { 0 }; // notes written whole, in order
    uchar* bits = nullptr;
    int width = 0, height = 0;
    qsizetype stride = 0;
    QImage::Format format = QImage::Format_Invalid;
    double ratio = 1;
    QPainter::RenderHints hints;
    QRect area; // the device pixels the paint may draw on
    // The frame's rows in more pieces than threads, each taken by the next
    // thread free: the UI thread joins after the notes are written. While
    // they are, a band thread holds at most `heldShare` pieces and draws the
    // notes published so far into them.
    std::vector<QRect> pieces;
    std::size_t heldShare = 0;
    std::atomic<std::size_t> next { 0 };
    std::atomic<int> state { Preparing };
    QSemaphore ready; // one for each band thread, once the state is no longer Preparing
    QSemaphore done; // a piece drawn, or left when the notes are given up
};

// Whether the first note fills every pixel the paint may draw on opaquely.
// Only then are notes drawn before the preparing pass has finished: if the
// pass gives up, the tree is painted again on one thread, whose first drawing
// is that ground, over all that the bands drew.
bool opaqueGround(const Bands& bands)
{
    const Drawing& first = bands.notes->notes[0];
    return first.kind == Drawing::Fill && first.opacity >= 1 && first.colour.alpha() == 255
        && (first.rect & first.clip).contains(bands.area);
}

// A band thread's painter over the frame's pixels, begun when it first draws.
class BandPainter {
public:
    explicit BandPainter(const Bands& bands)
        : m_bands(bands)
    {
    }
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    // Draws a note within a piece's rows.
    void draw(const Drawing& drawing, const QRect& rows)
    {
        // Most notes lie in other rows (a piece spans the whole width).
        if (drawing.reach.isEmpty() || drawing.reach.bottom() < rows.top() || drawing.reach.top() > rows.bottom())
            return;
        const QRect within = drawing.clip & rows;
        const QRect area = drawing.kind == Drawing::Fill ? drawing.rect : QRect(drawing.at, drawing.image.size());
        if (!within.intersects(area))
            return;
        const double ratio = m_bands.ratio;
        switch (drawing.kind) {
        case Drawing::Fill:
            clipTo(within, area);
            m_painter->setOpacity(drawing.opacity);
            m_painter->fillRect(
                QRectF(QPointF(drawing.rect.topLeft()) / ratio, QSizeF(drawing.rect.size()) / ratio), drawing.colour);
            break;
        case Drawing::Contents:
            if (drawing.runs && m_bands.format == QImage::Format_ARGB32_Premultiplied) {
                drawing.runs->draw(drawing.image, m_bands.bits, m_bands.stride, drawing.at, area & within);
                break;
            }
            [[fallthrough]];
        case Drawing::Picture:
            clipTo(within, area);
            m_painter->setOpacity(1); // a picture holds its opacity; contents are noted only at full opacity
            m_painter->drawImage(QPointF(drawing.at) / ratio, drawing.image);
            break;
        }
    }
    void end()
    {
        if (m_painter)
            m_painter->end();
    }

private:
    // A drawing inside its clip is drawn unclipped.
    void clipTo(const QRect& within, const QRect& area)
    {
        if (!m_painter) {
            m_view = QImage(m_bands.bits, m_bands.width, m_bands.height, m_bands.stride, m_bands.format);
            m_view.setDevicePixelRatio(m_bands.ratio);
            m_painter.emplace(&m_view);
            m_painter->setRenderHints(m_bands.hints);
        }
        if (within.contains(area)) {
            if (m_clipping)
                m_painter->setClipping(false);
            m_clipping = false;
            return;
        }
        if (within != m_clip || !m_clipping) {
            const double ratio = m_bands.ratio;
            m_painter->setClipRect(QRectF(QPointF(within.topLeft()) / ratio, QSizeF(within.size()) / ratio));
        }
        m_clip = within;
        m_clipping = true;
    }

    const Bands& m_bands;
    QImage m_view;
    std::optional<QPainter> m_painter;
    QRect m_clip;
    bool m_clipping = false;
};

// A piece of rows taken by a thread, and how many of the notes it has drawn there.
struct BandPiece {
    QRect rows;
    const NoteBlock* block = nullptr; // that of the next note
    std::size_t drawn = 0;

    void drawUpTo(BandPainter& painter, std::size_t published)
    {
        for (; drawn < published; ++drawn) {
            if (drawn > 0 && drawn % NoteBlock::size == 0)
                block = block->next;
            painter.draw(block->notes[drawn % NoteBlock::size], rows);
        }
    }
};

// Draws the notes into the frame's pixels, a piece of rows (device pixels)
// at a time, as long as pieces are left. A band thread (`meanwhile`) that
// comes while the notes are being written takes up to its share of pieces and
// draws into them what is published, as it is; one that comes when no piece
// is left (the UI thread drew them while it waited to be scheduled) draws
// nothing and touches no pixel or note.
void drawBands(Bands& bands, bool meanwhile)
{
    BandPainter painter(bands);
    std::array<BandPiece, piecesPerBand> held;
    std::size_t heldCount = 0;
    // The piece before is told as done; the last once the painter has ended.
    bool owed = false;
    const auto finished = [&] {
        if (owed)
            bands.done.release();
        owed = true;
    };
    if (meanwhile) {
        // The notes take a fraction of a frame: waited for awake, then asleep.
        constexpr auto patience = std::chrono::milliseconds(4);
        auto until = std::chrono::steady_clock::now() + patience;
        bool ground = true; // whether the notes may be drawn as they come
        bool piecesLeft = true;
        bool asleep = false;
        while (bands.state.load(std::memory_order_acquire) == Bands::Preparing) {
            const std::size_t published = bands.published.load(std::memory_order_acquire);
            bool drew = false;
            if (ground && published > 0) {
                for (std::size_t i = 0; i < heldCount; ++i) {
                    if (held[i].drawn < published) {
                        held[i].drawUpTo(painter, published);
                        drew = true;
                    }
                }
                if (!drew && piecesLeft && heldCount < bands.heldShare) {
                    // A piece held keeps the notes in place until it is done.
                    const std::size_t piece = bands.next++;
                    if (piece >= bands.pieces.size()) {
                        piecesLeft = false;
                    } else {
                        held[heldCount++] = BandPiece { bands.pieces[piece], bands.notes, 0 };
                        if (heldCount == 1)
                            ground = opaqueGround(bands);
                        if (ground)
                            held[heldCount - 1].drawUpTo(painter, published);
                        drew = true;
                    }
                }
            }
            if (drew) {
                until = std::chrono::steady_clock::now() + patience;
                continue;
            }
            if (std::chrono::steady_clock::now() >= until) {
                bands.ready.acquire();
                asleep = true;
                break;
            }
            QThread::yieldCurrentThread();
        }
        if (!asleep)
            bands.ready.acquire();
        if (bands.state.load(std::memory_order_acquire) == Bands::GivenUp) {
            // What was drawn is painted over on one thread.
            painter.end();
            bands.done.release(int(heldCount));
            return;
        }
    }
    const std::size_t total = bands.published.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < heldCount; ++i) {
        held[i].drawUpTo(painter, total);
        finished();
    }
    for (std::size_t piece = bands.next++; piece < bands.pieces.size(); piece = bands.next++) {
        BandPiece rows { bands.pieces[piece], bands.notes, 0 };
        rows.drawUpTo(painter, total);
        finished();
    }
    painter.end();
    if (owed)
        bands.done.release();
}

// Paints the tree in bands of rows on more than one thread when the painter
// draws into an image and the area is large: the preparing pass on this
// thread notes what the paint draws, and each band draws the notes within its
// rows through a painter of its own on the same pixels, as they are published
// when the tree's ground covers the area opaquely. False, having drawn
// nothing that shows, when the paint is to be one.
bool paintInBands(const Layer& root, QPainter& painter, const QRectF& dirty)
{
    // A paint from nothing is one thread's: the bands draw what the pass made and kept.
    if (!picturesKept || PaintCheck::fresh() || PaintPass::mode() != PaintPass::Paint || picturesUnderWay > 0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const int wanted = bandsAsked > 0 ? bandsAsked : std::min(QThread::idealThreadCount(), 4);
    if (wanted < 2)
        return false;
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(engine->paintDevice());
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32
        && image->format() != QImage::Format_ARGB32)
        return false;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != ratio || toDevice.m22() != ratio)
        return false;
    // What this painter may draw on, in the image's pixels: one rectangle.
    // (A layer meeting the dirty area is drawn whole, as far as the clip lets it.)
    QRegion clip(image->rect());
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        clip &= system;
    if (painter.hasClipping()) {
        const QRegion own = painter.clipRegion();
        const std::optional<QRect> mapped
            = own.rectCount() == 1 ? wholePixels(toDevice.mapRect(QRectF(own.boundingRect()))) : std::nullopt;
        if (!mapped)
            return false;
        clip &= *mapped;
    }
    if (clip.rectCount() != 1)
        return false;
    const QRect area = clip.boundingRect();
    const QRect painted = area & toDevice.mapRect(dirty).toAlignedRect();
    const int count = std::min(wanted, area.height() / bandRows);
    if (qsizetype(painted.width()) * painted.height() < bandArea || count < 2)
        return false;

    auto bands = std::make_shared<Bands>();
    const int pieces = count * piecesPerBand;
    bands->pieces.reserve(std::size_t(pieces));
    for (int i = 0; i < pieces; ++i) {
        const int top = area.top() + int(qint64(area.height()) * i / pieces);
        const int bottom = area.top() + int(qint64(area.height()) * (i + 1) / pieces);
        bands->pieces.emplace_back(area.left(), top, area.width(), bottom - top);
    }
    bands->heldShare = std::size_t(piecesPerBand);
    bands->notes = drawings.first();
    bands->bits = const_cast<uchar*>(image->constBits());
    bands->width = image->width();
    bands->height = image->height();
    bands->stride = image->bytesPerLine();
    bands->format = image->format();
    bands->ratio = ratio;
    bands->hints = painter.renderHints() | QPainter::Antialiasing;
    bands->area = area;
    const auto startThreads = [&] {
        for (int i = 1; i < count; ++i)
            bandThreads().start([bands] { drawBands(*bands, true); });
    };
    // The threads wake while the notes are written, and draw them as they
    // come, unless this tree's last notes were given up.
    const bool early = refusedRoot != &root;
    if (early) {
        drawings.publishTo(&bands->published);
        startThreads();
    }

    bandsRefused = false;
    drawingClip = area;
    {
        const PaintPass::Scope prepare(PaintPass::Prepare);
        paintTree(root, painter, dirty);
    }
    const bool refused = bandsRefused;
    bandsRefused = false;
    refusedRoot = refused ? &root : nullptr;
    if (refused) {
        if (early) {
            // The band threads stop; what they drew is painted over.
            bands->state.store(Bands::GivenUp, std::memory_order_release);
            bands->ready.release(count - 1);
            const std::size_t taken = std::min(bands->next.exchange(bands->pieces.size()), bands->pieces.size());
            bands->done.acquire(int(taken));
        }
        drawings.clear();
        return false;
    }
    drawings.publishTo(&bands->published);
    drawings.publishAll();
    if (!early)
        startThreads();
    bands->state.store(Bands::Noted, std::memory_order_release);
    bands->ready.release(count - 1);
    drawBands(*bands, false);
    // What the other threads took is waited for; what they did not, the UI thread drew.
    bands->done.acquire(int(bands->pieces.size()));
    // Every piece is drawn: the notes let go of their pictures and keep their
    // room for the next frame (a thread that comes later reads no note).
    drawings.clear();
    return true;
}

} // namespace

bool LayerRenderer::render(const Layer& root, QPainter& painter, const QRectF& dirty)
{
    if (paintInBands(root, painter, dirty))
        return true;
    paintTree(root, painter, dirty);
    return false;
}

void LayerRenderer::setBands(int count, qsizetype fewestPixels)
{
    bandsAsked = count;
    bandArea = fewestPixels;
}

std::pair<qsizetype, qsizetype> LayerRenderer::picturesHeld()
{
    qsizetype count = 0;
    qsizetype bytes = 0;
    for (const MadePicture& m : madePictures()) {
        const std::shared_ptr<const Layer> owner = m.layer.lock();
        if (owner && owner->subtreePicture().image.cacheKey() == m.key) {
            ++count;
            bytes += m.bytes;
        }
    }
    return { count, bytes };
}

bool LayerRenderer::keepsPictures()
{
    return picturesKept;
}

void LayerRenderer::setKeepsPictures(bool keeps)
{
    picturesKept = keeps;
}

bool LayerRenderer::render(const Layer& root, QImage& image)
{
    if (image.isNull())
        return false;
    const bool check = PaintCheck::on() && PaintCheck::everyFrame() && !PaintCheck::fresh();
    const QImage before = check ? image.copy() : QImage();
    bool banded = false;
    {
        QPainter painter(&image);
        banded = render(root, painter, QRectF(image.rect()));
    }
    if (!check)
        return banded;
    const auto paint = [&](PaintCheck::Way way) {
        QImage fresh = before.copy();
        const PaintCheck::Fresh scope(way);
        QPainter painter(&fresh);
        render(root, painter, QRectF(fresh.rect()));
        return fresh;
    };
    QList<QImage> fresh;
    for (const PaintCheck::Way way : PaintCheck::ways)
        fresh.append(paint(way));
    int largest = 0;
    const QRegion differs = PaintCheck::difference(image, fresh, &largest);
    if (differs.isEmpty())
        return banded;
    PaintCheck::Finding finding;
    finding.where = QStringLiteral("layer tree ") + (root.name().isEmpty() ? QStringLiteral("(unnamed)") : root.name());
    finding.parts = layersIn(root, differs);
    finding.what = banded ? QStringLiteral("render in bands") : QStringLiteral("render");
    finding.region = differs.boundingRect();
    for (const QRect& rect : differs)
        finding.pixels += rect.width() * rect.height();
    finding.largest = largest;
    PaintCheck::report(finding);
    return banded;
}

namespace {

// Adds the deepest named layers of `layer`'s subtree whose painted bounds
// meet `region` within `clip` (root coordinates); true when any was added.
bool namedLayersIn(const Layer& layer, QPointF origin, QRectF clip, const QRegion& region, QStringList& names)
{
    if (layer.isHidden() || layer.presentation().opacity <= 0)
        return false;
    const QPointF at = origin + layer.presentation().frame.topLeft();
    const QRectF bounds = layer.paintedBounds().translated(at) & clip;
    if (bounds.isEmpty() || !region.intersects(bounds.toAlignedRect()))
        return false;
    if (layer.masksToBounds())
        clip &= QRectF(at, layer.presentation().frame.size());
    bool added = false;
    for (const Layer* sub : layer.shownSublayers())
        added |= namedLayersIn(*sub, at, clip, region, names);
    if (added || layer.name().isEmpty())
        return added;
    names.append(layer.name());
    return true;
}

} // namespace

QString LayerRenderer::layersIn(const Layer& root, const QRegion& region)
{
    // The bounds as a paint from nothing finds them, not as kept.
    const PaintCheck::Fresh fresh;
    QStringList names;
    const QRectF everything(-1e9, -1e9, 2e9, 2e9);
    namedLayersIn(root, QPointF(), everything, region, names);
    if (names.isEmpty())
        return {};
    constexpr qsizetype shown = 8;
    QString parts = QStringLiteral("layers ") + names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        parts += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return parts;
}
