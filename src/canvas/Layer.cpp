/*
 * Keeps a tree of layers whose model values change at once while the values shown can follow along
 * a curve. set() and addAnimation() record a running animation, the frame clock calls frameTick()
 * to advance it, and presentationValue() yields its current value, or the model's when nothing
 * runs. Geometry, shadows and painted bounds are worked out from these shown values and kept until
 * markChanged() clears them from the changed layer up to the root. The root's host is told which
 * rectangle changed, unless it repaints everything anyway. While PaintCheck::fresh() holds, the
 * kept results are bypassed and left as they are.
 */
#include "canvas/Layer.h"

#include "ui/style/Animator.h"
#include "ui/style/Motion.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/RGBColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// t is not clamped, so a curve that overshoots carries the value past b: from 10 to 20, 0.25 gives
// 12.5 and 1.1 gives 21.
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

LayerValue interpolate(const LayerValue& from, const LayerValue& to, double t)
{
    // Values of different types have nothing between them, so the target is taken at once.
    if (from.index() != to.index())
        return to;
    if (const auto* a = std::get_if<double>(&from))
        return mix(*a, std::get<double>(to), t);
    if (const auto* a = std::get_if<QRectF>(&from)) {
        const QRectF& b = std::get<QRectF>(to);
        return QRectF(mix(a->x(), b.x(), t), mix(a->y(), b.y(), t), mix(a->width(), b.width(), t),
            mix(a->height(), b.height(), t));
    }
    // An unset colour is the other one, fully transparent, so a fade in does not pass through black.
    const QColor& a0 = std::get<QColor>(from);
    const QColor& b0 = std::get<QColor>(to);
    const QColor a = a0.isValid() ? a0 : QColor(b0.red(), b0.green(), b0.blue(), 0);
    // With both colours unset, both ends become transparent black.
    const QColor b = b0.isValid() ? b0 : QColor(a.red(), a.green(), a.blue(), 0);
    return ::mix(a, b, t);
}

// For explicit animations, which are refused outright under reduced motion; implicit ones meet
// that setting later, in action().
bool canAnimate()
{
    return Animator::animationsEnabled() && !Motion::reduced();
}

// Whether implicit animations may run at all; the layer's action decides the rest.
bool canAnimateImplicitly()
{
    return Animator::animationsEnabled();
}

// Three box passes of the premultiplied image approximate a Gaussian blur.
void boxBlur(QImage& image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // Holds a copy of the row or column being blurred, because the pass writes its results over
    // the pixels it still has to read.
    std::vector<quint32> line(size_t(std::max(w, h)));
    // Slides a window of 2 * radius + 1 pixels along each line, adding the pixel that enters and
    // subtracting the one that leaves, so the cost per pixel does not grow with the radius.
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto pixel = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                                  : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
            };
            for (int i = 0; i < length; ++i)
                line[size_t(i)] = pixel(i);
            int sum[4] = { 0, 0, 0, 0 };
            auto add = [&](int i, int sign) {
                // Pixels outside the image count as transparent while the divisor stays the same,
                // so the blur fades towards the edges.
                if (i < 0 || i >= length)
                    return;
                const quint32 p = line[size_t(i)];
                sum[0] += sign * int(qAlpha(p));
                sum[1] += sign * int(qRed(p));
                sum[2] += sign * int(qGreen(p));
                sum[3] += sign * int(qBlue(p));
            };
            // Preloads all of the first window but its last pixel, which the loop below adds
            // before it writes.
            for (int i = -radius; i < radius; ++i)
                add(i, 1);
            const int span = 2 * radius + 1;
            for (int i = 0; i < length; ++i) {
                add(i + radius, 1);
                // With radius 1 a lone pixel of alpha 255 becomes 85 at itself and at both
                // neighbours. Dividing all four sums by the same span keeps each premultiplied
                // colour no larger than its alpha.
                pixel(i) = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
                add(i - radius, -1);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

} // namespace

// The slots are indexed by the number of their LayerKey, so these values must stand in that enum's
// order. Each also fixes the type that presentation() reads with std::get, which throws on any
// other.
Layer::Layer()
    : m_model { LayerValue(QRectF()), LayerValue(1.0), LayerValue(QColor()), LayerValue(0.0), LayerValue(0.0),
        LayerValue(QColor()), LayerValue(0.0) }
{
}

Layer::~Layer()
{
    if (m_subscription)
        FrameClock::shared().unsubscribe(m_subscription);
    // Others may still hold the sublayers, and their plain pointer to this layer must not outlive
    // it.
    for (const auto& sub : m_sublayers)
        sub->m_superlayer = nullptr;
}

// Changes the model value at once and, when an action gives a curve, animates what is shown
// towards it. Setting the value the model already has changes nothing, and a running animation
// goes on.
void Layer::set(LayerKey key, const LayerValue& newValue)
{
    auto& slot = m_model[static_cast<std::size_t>(key)];
    if (slot == newValue)
        return;
    const std::optional<Animation> curve = canAnimateImplicitly() ? action(key) : std::nullopt;
    // Declared outside the change so that a dropped animation is let go only at the end, once the
    // layer is consistent again.
    Running dropped;
    changing([&] {
        // Starts from what is shown, not from the old model value: an opacity going from 0 to 1
        // that is turned back at 0.4 runs from 0.4 to 0 without a jump. It has to be read before
        // the slot is overwritten.
        const LayerValue from = presentationValue(key);
        slot = newValue;
        if (curve && curve->duration() > 0 && from != newValue) {
            Running running;
            running.from = from;
            running.to = newValue;
            running.current = from;
            running.curve = *curve;
            running.start = FrameClock::shared().now();
            running.group = Transaction::currentGroup();
            start(key, std::move(running));
        } else if (auto it = m_running.find(key); it != m_running.end() && !it->second.isExplicit) {
            // A jump ends the implicit animation towards the old value.
            dropped = std::move(it->second);
            m_running.erase(it);
        }
    });
    updateSubscription();
}

void Layer::start(LayerKey key, Running running)
{
    // The replaced animation is let go last: its completion may change this layer.
    Running replaced = std::exchange(m_running[key], std::move(running));
    // Subscribes afresh: a reset of the clock (tests) drops every subscriber.
    if (m_subscription)
        FrameClock::shared().unsubscribe(std::exchange(m_subscription, 0));
    updateSubscription();
}

std::optional<Animation> Layer::action(LayerKey key) const
{
    // The desktop's setting is read only when something would animate.
    std::optional<Animation> curve = baseAction(key);
    if (curve && Motion::reduced())
        return std::nullopt;
    return curve;
}

// A key's own entry comes before the transaction's curve. An empty entry stops implicit animation,
// an entry with a curve applies only inside an open transaction, and both give way to disabled
// actions. Without an entry the transaction's current curve decides.
std::optional<Animation> Layer::baseAction(LayerKey key) const
{
    if (auto it = m_actions.find(key); it != m_actions.end()) {
        if (!it->second || Transaction::actionsDisabled() || !Transaction::isOpen())
            return std::nullopt;
        return it->second;
    }
    if (Transaction::actionsDisabled())
        return std::nullopt;
    return Transaction::currentCurve();
}

void Layer::setAction(LayerKey key, std::nullptr_t)
{
    // Stores an empty entry, which is not the same as having none: clearAction() erases the entry
    // and hands the key back to the transaction.
    m_actions[key] = std::nullopt;
}

void Layer::setAction(LayerKey key, const Animation& curve)
{
    m_actions[key] = curve;
}

void Layer::clearAction(LayerKey key)
{
    m_actions.erase(key);
}

// Runs an animation without touching the model value. Once it ends the layer shows the model
// again, so an animation with another target jumps back at that point.
void Layer::addAnimation(LayerKey key, const LayerAnimation& animation)
{
    if (!canAnimate() || animation.curve.duration() <= 0)
        return;
    Running running;
    running.isExplicit = true;
    running.from = animation.from;
    // Without a target of its own the animation leads to the model value as it is now.
    running.to = animation.to.value_or(value(key));
    running.current = animation.from;
    running.curve = animation.curve;
    running.start = FrameClock::shared().now();
    running.group = Transaction::currentGroup();
    changing([&] { start(key, std::move(running)); });
}

void Layer::removeAnimation(LayerKey key)
{
    auto it = m_running.find(key);
    if (it == m_running.end())
        return;
    // Outlives the change and the subscription update, so a completion that comes with letting it
    // go finds the layer settled.
    Running dropped;
    changing([&] {
        dropped = std::move(it->second);
        m_running.erase(it);
    });
    updateSubscription();
}

void Layer::removeAllAnimations()
{
    std::map<LayerKey, Running> dropped;
    // Swapping empties the map in one step and leaves the old animations alive until the method
    // returns.
    changing([&] { dropped.swap(m_running); });
    updateSubscription();
}

std::vector<LayerKey> Layer::animationKeys() const
{
    std::vector<LayerKey> keys;
    for (const auto& [key, running] : m_running)
        keys.push_back(key);
    return keys;
}

// Advances every running animation to `now`. Those that have reached their duration leave the map,
// and from then on their keys show the model value.
void Layer::frameTick(double now)
{
    // Completions run after this layer has settled, and may drop the last reference to it.
    const std::shared_ptr<Layer> keepAlive = shared_from_this();
    std::vector<Running> finished;
    changing([&] {
        for (auto it = m_running.begin(); it != m_running.end();) {
            Running& running = it->second;
            const double elapsed = now - running.start;
            if (elapsed >= running.curve.duration()) {
                finished.push_back(std::move(running));
                it = m_running.erase(it);
                continue;
            }
            running.current = interpolate(running.from, running.to, running.curve.progress(elapsed));
            ++it;
        }
    });
    updateSubscription();
    finished.clear();
}

// Keeps the clock subscription in step with m_running: one while something animates, none
// otherwise. It must follow each change to that map, or a layer would go without ticks or keep
// receiving them for nothing.
void Layer::updateSubscription()
{
    FrameClock& clock = FrameClock::shared();
    if (!m_running.empty() && !m_subscription) {
        // The clock holds only a weak reference, so a running animation does not keep a discarded
        // layer alive.
        std::weak_ptr<Layer> weak = weak_from_this();
        m_subscription = clock.subscribe([weak](double now) {
            if (auto layer = weak.lock())
                layer->frameTick(now);
        });
    } else if (m_running.empty() && m_subscription) {
        clock.unsubscribe(std::exchange(m_subscription, 0));
    }
}

// The value as shown at this moment, which differs from value() while the key is animating.
LayerValue Layer::presentationValue(LayerKey key) const
{
    if (auto it = m_running.find(key); it != m_running.end())
        return it->second.current;
    return value(key);
}

Layer::Presentation Layer::presentation() const
{
    Presentation p;
    if (m_running.empty()) {
        // Nothing animates: the model values, without a lookup per key.
        p.frame = std::get<QRectF>(value(LayerKey::Frame));
        p.opacity = std::get<double>(value(LayerKey::Opacity));
        p.fillColor = std::get<QColor>(value(LayerKey::FillColor));
        p.cornerRadius = std::get<double>(value(LayerKey::CornerRadius));
        p.borderWidth = std::get<double>(value(LayerKey::BorderWidth));
        p.borderColor = std::get<QColor>(value(LayerKey::BorderColor));
        p.shadowOpacity = std::get<double>(value(LayerKey::ShadowOpacity));
        return p;
    }
    p.frame = std::get<QRectF>(presentationValue(LayerKey::Frame));
    p.opacity = std::get<double>(presentationValue(LayerKey::Opacity));
    p.fillColor = std::get<QColor>(presentationValue(LayerKey::FillColor));
    p.cornerRadius = std::get<double>(presentationValue(LayerKey::CornerRadius));
    p.borderWidth = std::get<double>(presentationValue(LayerKey::BorderWidth));
    p.borderColor = std::get<QColor>(presentationValue(LayerKey::BorderColor));
    p.shadowOpacity = std::get<double>(presentationValue(LayerKey::ShadowOpacity));
    return p;
}

void Layer::setFillPattern(const std::optional<LayerPattern>& pattern)
{
    if (pattern != m_pattern)
        changing([&] { m_pattern = pattern; });
}

void Layer::setMaskedCorners(int corners)
{
    if (corners != m_maskedCorners)
        changing([&] { m_maskedCorners = corners; });
}

void Layer::setMasksToBounds(bool masks)
{
    if (masks != m_masksToBounds)
        changing([&] { m_masksToBounds = masks; });
}

void Layer::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    // The superlayer's kept list leaves out hidden layers, so it has to be built again.
    if (m_superlayer)
        m_superlayer->m_shownKnown = false;
    changing([&] { m_hidden = hidden; });
    // Pictures kept for a hidden subtree are freed.
    if (hidden)
        dropSubtreePictures();
}

void Layer::setShadowColor(const QColor& colour)
{
    if (colour != m_shadowColor)
        changing([&] { m_shadowColor = colour; });
}

void Layer::setShadowRadius(double radius)
{
    // A negative radius is stored as 0.
    if (radius != m_shadowRadius)
        changing([&] { m_shadowRadius = std::max(0.0, radius); });
}

void Layer::setShadowOffset(QPointF offset)
{
    if (offset != m_shadowOffset)
        changing([&] { m_shadowOffset = offset; });
}

// Does not compare with the old path, so each call counts as a change. Without a path the shadow
// follows the layer's outline.
void Layer::setShadowPath(std::optional<QPainterPath> path)
{
    changing([&] { m_shadowPath = std::move(path); });
}

void Layer::setMask(const QPainterPath& mask)
{
    changing([&] {
        m_mask = mask;
        // Under the odd-even rule, a shape nested inside another cuts a hole in it.
        m_mask.setFillRule(Qt::OddEvenFill);
    });
}

void Layer::setZPosition(double z)
{
    if (z == m_z)
        return;
    // The superlayer's kept list is sorted by z.
    if (m_superlayer)
        m_superlayer->m_shownKnown = false;
    changing([&] { m_z = z; });
}

// Puts the layer last among the sublayers, taking it from its old superlayer first; adding one
// already here moves it to the end. Null and the layer itself are ignored.
void Layer::addSublayer(const std::shared_ptr<Layer>& layer)
{
    if (!layer || layer.get() == this)
        return;
    // The argument may refer to an entry of the old superlayer's list, which the removal erases;
    // the copy keeps the layer alive and reachable.
    const std::shared_ptr<Layer> keep = layer;
    keep->removeFromSuperlayer();
    m_sublayers.push_back(keep);
    m_shownKnown = false;
    keep->m_superlayer = this;
    // A subtree can arrive with pictures already kept, and the new superlayers must know of them
    // for dropSubtreePictures() to reach them.
    if (keep->m_ownPicture || keep->m_picturesBelow)
        keep->notePicturesInSuperlayers();
    // Comes after the link is set, because the area and the host are found through the
    // superlayers.
    keep->invalidateBounds();
}

void Layer::removeFromSuperlayer()
{
    Layer* super = m_superlayer;
    if (!super)
        return;
    // Must run while the layer is still linked, or the host could not be reached and the vacated
    // area would not be reported.
    invalidateBounds();
    // Erasing the entry may drop the last other reference to this layer, which is still in use
    // below.
    const std::shared_ptr<Layer> keep = shared_from_this();
    auto& siblings = super->m_sublayers;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    super->m_shownKnown = false;
    m_superlayer = nullptr;
    dropSubtreePictures();
}

// Removes several sublayers with a single pass over the list at the end. Layers in `gone` that are
// not direct sublayers are ignored.
void Layer::removeSublayers(const QSet<const Layer*>& gone)
{
    bool any = false;
    const bool report = reportsAreas();
    for (const auto& sub : m_sublayers) {
        if (!gone.contains(sub.get()))
            continue;
        if (report)
            sub->invalidate(sub->boundsInRoot());
        else
            sub->markChanged();
        // The cleared pointer also marks the entry for the erase below, so the area has to be
        // reported before it.
        sub->m_superlayer = nullptr;
        sub->dropSubtreePictures();
        any = true;
    }
    if (!any)
        return;
    std::erase_if(m_sublayers, [](const std::shared_ptr<Layer>& sub) { return !sub->m_superlayer; });
    m_shownKnown = false;
}

void Layer::removeAllSublayers()
{
    while (!m_sublayers.empty())
        m_sublayers.back()->removeFromSuperlayer();
}

// Hidden layers are included, unlike in shownSublayers(). The sort is stable, so equal z keeps the
// order of adding: z values 1, 0, 1 for A, B, C give B, A, C.
std::vector<std::shared_ptr<Layer>> Layer::sublayersInPaintOrder() const
{
    std::vector<std::shared_ptr<Layer>> ordered = m_sublayers;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a->m_z < b->m_z; });
    return ordered;
}

// The returned list belongs to this layer and holds plain pointers, so use it before the sublayers
// change. Whatever alters order, visibility or membership must clear m_shownKnown, as
// markChanged() does not.
const std::vector<const Layer*>& Layer::shownSublayers() const
{
    const bool fresh = PaintCheck::fresh();
    if (m_shownKnown && !fresh)
        return m_shown;
    // A paint from nothing works them out in a list of its own.
    std::vector<const Layer*>& shown = fresh ? m_freshShown : m_shown;
    shown.clear();
    for (const auto& sub : m_sublayers) {
        if (!sub->m_hidden)
            shown.push_back(sub.get());
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Layer* a, const Layer* b) { return a->m_z < b->m_z; });
    if (!fresh)
        m_shownKnown = true;
    return shown;
}

// Searches depth first, beginning with this layer, so the first match wins when names repeat.
std::shared_ptr<Layer> Layer::find(const QString& name)
{
    if (m_name == name)
        return shared_from_this();
    for (const auto& sub : m_sublayers) {
        if (auto hit = sub->find(name))
            return hit;
    }
    return nullptr;
}

void Layer::draw(QPainter&) const { }

// For a change in what draw() produces: the kept image goes and the area is reported.
// contentsChanged() does neither.
void Layer::setNeedsDisplay()
{
    m_contentsCache = QImage();
    invalidateBounds();
}

void Layer::setCachesContents(bool caches)
{
    m_cachesContents = caches;
    m_contentsCache = QImage();
    markChanged();
}

// Returns what draw() paints as an image, with the position of its top left corner in the layer's
// coordinates.
std::pair<QImage, QPointF> Layer::contentsImage(double devicePixelRatio) const
{
    const QRectF bounds = QRectF(QPointF(0, 0), presentation().frame.size()).united(contentsBounds());
    // Grows the bounds to whole units: a layer 10.4 by 20 becomes 11 by 20, which is 22 by 40
    // pixels at a ratio of 2.
    const QRectF aligned = bounds.toAlignedRect();
    const QSize pixels = (aligned.size() * devicePixelRatio).toSize();
    const bool fresh = PaintCheck::fresh();
    // A new size, ratio or origin redraws the image by itself; a change of content alone shows
    // only after setNeedsDisplay().
    if (fresh || m_contentsCache.isNull() || m_contentsCache.size() != pixels
        || m_contentsCache.devicePixelRatio() != devicePixelRatio || m_contentsOrigin != aligned.topLeft()) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        // An empty layer has no pixels, and callers get a null image.
        if (image.isNull())
            return {};
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-aligned.topLeft());
        draw(painter);
        painter.end();
        if (fresh)
            return { image, aligned.topLeft() };
        m_contentsCache = image;
        m_contentsOrigin = aligned.topLeft();
    }
    return { m_contentsCache, m_contentsOrigin };
}

QPainterPath Layer::outline() const
{
    // Kept until the layer changes (markChanged): the same path is filled frame after frame.
    if (PaintCheck::fresh())
        return makeOutline();
    if (!m_outlineKnown) {
        m_outline = makeOutline();
        m_outlineKnown = true;
    }
    return m_outline;
}

QPainterPath Layer::makeOutline() const
{
    const Presentation p = presentation();
    return outlineOf(p.frame.size(), p.cornerRadius, m_maskedCorners);
}

QPainterPath Layer::outlineOf(QSizeF size, double radius, int corners)
{
    const QRectF rect(QPointF(0, 0), size);
    QPainterPath path;
    // The radius is held to half the shorter side: 8 on a 30 by 10 rectangle becomes 5.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0 || (corners & AllCorners) == 0) {
        path.addRect(rect);
        return path;
    }
    if ((corners & AllCorners) == AllCorners) {
        path.addRoundedRect(rect, r, r);
        return path;
    }
    auto cornerRadius = [&](Corner c) { return (corners & c) ? r : 0.0; };
    const double tl = cornerRadius(TopLeft), tr = cornerRadius(TopRight), bl = cornerRadius(BottomLeft),
                 br = cornerRadius(BottomRight);
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // The outline runs clockwise, while positive angles in Qt turn the other way, so each corner
    // sweeps by -90.
    if (tr > 0)
        path.arcTo(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0)
        path.arcTo(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0)
        path.arcTo(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0)
        path.arcTo(rect.left(), rect.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

// The area the layer and its sublayers paint, in the layer's own coordinates; empty when hidden.
QRectF Layer::paintedBounds() const
{
    if (m_hidden)
        return {};
    // Kept until something in the subtree reports a change (markChanged);
    // a paint from nothing works them out again and keeps nothing. (The flag
    // is read here and again below rather than kept: so the test of kept
    // bounds stays in the part of this call its callers inline, and a layer
    // whose bounds are kept costs them no call.)
    if (m_boundsKnown && !PaintCheck::fresh())
        return m_paintedBounds;
    // The frame alone, and the shadow's opacity only for a visible colour: a
    // paint works out the bounds of every box resized since the last.
    const QRectF own(QPointF(0, 0), presentationFrame().size());
    QRectF bounds = own.united(contentsBounds());
    if (m_shadowColor.alpha() > 0 && std::get<double>(presentationValue(LayerKey::ShadowOpacity)) > 0) {
        // Must match the padding in shadowImage(), so that the area reported covers the whole
        // image drawn. A radius of 3 gives 7.
        const double pad = std::ceil(2 * m_shadowRadius) + 1;
        const QRectF shape = m_shadowPath ? m_shadowPath->boundingRect() : own;
        bounds |= shape.translated(m_shadowOffset).adjusted(-pad, -pad, pad, pad);
    }
    // Sublayers cut off at this layer's bounds cannot add to the area.
    if (!m_masksToBounds) {
        for (const auto& sub : m_sublayers) {
            const QRectF subBounds = sub->paintedBounds();
            if (!subBounds.isEmpty())
                bounds |= subBounds.translated(sub->presentationFrame().topLeft());
        }
    }
    if (PaintCheck::fresh())
        return bounds;
    m_paintedBounds = bounds;
    m_boundsKnown = true;
    return bounds;
}

// Null means that nothing is drawn outside the frame; a layer whose draw() goes beyond it has to
// return that area here.
QRectF Layer::contentsBounds() const
{
    return {};
}

// Adds up the shown positions, the root's own included: a layer at (10, 5) inside a root at (100,
// 50) gives (110, 55).
QPointF Layer::originInRoot() const
{
    QPointF origin;
    for (const Layer* layer = this; layer; layer = layer->m_superlayer)
        origin += layer->presentationFrame().topLeft();
    return origin;
}

QRectF Layer::presentationFrame() const
{
    if (m_running.empty())
        return std::get<QRectF>(value(LayerKey::Frame));
    return std::get<QRectF>(presentationValue(LayerKey::Frame));
}

QRectF Layer::boundsInRoot() const
{
    const QRectF bounds = paintedBounds();
    return bounds.isEmpty() ? QRectF() : bounds.translated(originInRoot());
}

// Only the host set on the topmost layer counts; a detached subtree normally finds none.
LayerHost* Layer::host() const
{
    const Layer* layer = this;
    while (layer->m_superlayer)
        layer = layer->m_superlayer;
    return layer->m_host;
}

// Lets callers skip working out rectangles that nobody would use.
bool Layer::reportsAreas() const
{
    LayerHost* h = host();
    return h && !h->repaintsWhole();
}

void Layer::invalidateBounds() const
{
    if (reportsAreas())
        invalidate(boundsInRoot());
    else
        markChanged();
}

void Layer::invalidate(const QRectF& rootRect) const
{
    // Marks the layers even when the rectangle is empty, and before the host hears of the change,
    // so whatever the host then reads is worked out anew.
    markChanged();
    if (rootRect.isEmpty())
        return;
    if (LayerHost* h = host())
        h->layerTreeChanged(rootRect);
}

// Goes all the way to the root because the bounds and picture of a superlayer include those of its
// sublayers.
void Layer::markChanged() const
{
    for (const Layer* layer = this; layer; layer = layer->m_superlayer) {
        layer->m_boundsKnown = false;
        layer->m_outlineKnown = false;
        layer->m_picture.stale = true;
    }
}

void Layer::contentsChanged() const
{
    markChanged();
}

// Frees the kept pictures of this layer and those below it, visiting only branches noted as having
// some. The flags of superlayers stay set, which costs at most a needless walk later.
void Layer::dropSubtreePictures() const
{
    if (m_ownPicture) {
        m_picture.image = QImage();
        m_picture.suitable.reset();
        m_ownPicture = false;
    }
    if (m_picturesBelow) {
        m_picturesBelow = false;
        for (const auto& sub : m_sublayers)
            sub->dropSubtreePictures();
    }
}

void Layer::noteRestless() const
{
    subtreePicture().changedAt = FrameClock::shared().now();
}

// Has to accompany a kept picture, since dropSubtreePictures() passes over a layer that was not
// noted.
void Layer::notePicture() const
{
    m_ownPicture = true;
    notePicturesInSuperlayers();
}

void Layer::notePicturesInSuperlayers() const
{
    // A superlayer noted has its own superlayers noted already.
    for (const Layer* layer = this; layer->m_superlayer && !layer->m_superlayer->m_picturesBelow;
         layer = layer->m_superlayer)
        layer->m_superlayer->m_picturesBelow = true;
}

// Returns the blurred shadow and the position of its top left corner in the layer's coordinates.
// The shadow's opacity is not applied here.
std::pair<QImage, QPointF> Layer::shadowImage() const
{
    const QPainterPath shape = m_shadowPath ? *m_shadowPath : outline();
    const QRectF bounds = shape.boundingRect();
    // A radius of 3 gives box passes of radius 2, and three of them spread the shape by 6, within
    // the padding of 7.
    const int blur = int(std::ceil(m_shadowRadius / 2));
    const double pad = std::ceil(2 * m_shadowRadius) + 1;
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())
                            .arg(m_shadowRadius)
                            .arg(m_shadowColor.rgba())
                            .arg(shape.elementCount());
    const bool fresh = PaintCheck::fresh();
    if (fresh || m_shadowCache.key != key || m_shadowCache.image.isNull()) {
        // One pixel per unit, whatever the screen's ratio.
        QImage image(QSize(int(std::ceil(bounds.width() + 2 * pad)), int(std::ceil(bounds.height() + 2 * pad))),
            QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (!image.isNull()) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(pad - bounds.x(), pad - bounds.y());
            painter.fillPath(shape, m_shadowColor);
            painter.end();
            boxBlur(image, blur);
        }
        if (fresh)
            return { image, bounds.topLeft() - QPointF(pad, pad) + m_shadowOffset };
        m_shadowCache = { image, bounds.topLeft() - QPointF(pad, pad), key };
    }
    // The offset is added on the way out and is not part of the key, so moving the shadow reuses
    // the image.
    return { m_shadowCache.image, m_shadowCache.origin + m_shadowOffset };
}

LayerDump Layer::dump() const
{
    LayerDump d;
    d.name = m_name;
    d.frame = frame();
    d.z = m_z;
    d.opacity = opacity();
    d.fillColor = fillColor();
    d.borderColor = borderColor();
    d.hidden = m_hidden;
    d.masked = !m_mask.isEmpty();
    d.patterned = m_pattern.has_value();
    d.text = dumpText();
    // Hidden sublayers are dumped too, in paint order.
    for (const auto& sub : sublayersInPaintOrder())
        d.sublayers.push_back(sub->dump());
    return d;
}
