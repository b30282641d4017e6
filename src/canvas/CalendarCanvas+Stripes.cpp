// The availability stripes beside each day's events: a narrow bar per listing
// window (a track), the open spans inside it, and the lane panel behind them.
// Layers are pooled by stripe key and reconfigured only when their look
// changed; a re-keyed stripe takes over a spare layer of its group and moves.

#include "canvas/BoxLayer.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/FocusShapes.h"
#include "canvas/LayerSpares.h"
#include "canvas/StaggerLayer.h"
#include "canvas/TextLayer.h"
#include "canvas/Transaction.h"
#include "grid/GridLayout.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

// Draws the stripes in one pass per call: it gathers those of the live days, lays out the tracks,
// then the open spans, and removes the layers no stripe claimed. The order matters because an open
// span can sit inside its track's layer, which must be found and placed first. For each stripe a
// layer is obtained from the pool, its look is compared with the stored one, and it is placed and
// redrawn if they differ. The pool, groups, spans and looks share `stripe.key`, while selection,
// hover and scope use the coarser key of structure and day.
QString CalendarCanvas::stripeKey(const GridStripe& stripe)
{
    return stripe.structureId + u'|' + QString::number(stripe.day);
}

double CalendarCanvas::stripeInset() const
{
    return m_snapshot.regularStripes ? GridLayout::regularStripeInset : GridLayout::stripeInset;
}

double CalendarCanvas::stripePitch() const
{
    return m_snapshot.regularStripes ? GridLayout::regularStripePitch : GridLayout::stripePitch;
}

// The height is at least the stripe width, so a very short window still shows. A selected stripe
// takes three quarters of the room from its left edge to the day's right end: 200 units of room
// give a width of 150.
QRectF CalendarCanvas::stripeFrame(const GridStripe& stripe) const
{
    const double left = x(stripe.day, 0, stripeInset() + stripe.lane * stripePitch());
    const double width
        = selectedStripe(stripe) ? (x(stripe.day, 1, -GridLayout::chipGap) - left) * 0.75 : GridLayout::stripeWidth;
    return { left, y(stripe.from), width, std::max(GridLayout::stripeWidth, y(stripe.to) - y(stripe.from)) };
}

bool CalendarCanvas::selectedStripe(const GridStripe& stripe) const
{
    return FocusShapes::blockSelected(
        m_transitions.focusShown, m_index.blocks.value(stripeKey(stripe)), stripe.from, stripe.to);
}

// Without a layout scope nothing is out of scope, so a full pass handles every live stripe.
bool CalendarCanvas::outOfScope(const QString& key) const
{
    return m_pieces.layoutScope && !m_pieces.layoutScope->contains(key);
}

int CalendarCanvas::corners(bool top, bool bottom)
{
    return (top ? Layer::TopLeft | Layer::TopRight : 0) | (bottom ? Layer::BottomLeft | Layer::BottomRight : 0);
}

namespace {

/// The group a stripe's layer can be handed on in: structure, day and kind.
QString stripeGroupOf(const GridStripe& stripe)
{
    // The kind is part of the group because a track's layer carries a rim and a label that
    // `drawOpenSpan` would not remove.
    return stripe.structureId + u'|' + QString::number(stripe.day) + u'|' + (stripe.solid ? u"true" : u"false");
}

/// A sublayer found by name, made by `make` when missing.
template <typename T, typename Make> std::shared_ptr<T> sublayerNamed(Layer& layer, const QString& name, Make&& make)
{
    // Name and type must both match; a sublayer of the same name but another type is passed over.
    for (const auto& sub : layer.sublayers()) {
        if (sub->name() == name)
            if (auto typed = std::dynamic_pointer_cast<T>(sub))
                return typed;
    }
    // What `make` sets is applied once, at creation. Anything that can change later has to be set
    // by the caller on each draw.
    std::shared_ptr<T> made = make();
    made->setName(name);
    layer.addSublayer(made);
    return made;
}

/// The fill, border and shadow of an open span.
struct SolidPaint {
    RGB fill;
    // Zero means no border, and `borderColour` is then left unset.
    double border = 0;
    QColor borderColour;
    double shadow = 0;
};

// White wins over lit, and a span that is neither is dimmed towards the surface colour. The dimmed
// case keeps the default of no border and no shadow.
SolidPaint solidPaint(const RGB& c, bool white, bool lit, bool hovered, bool selected, bool dark)
{
    SolidPaint paint;
    if (white) {
        if (hovered)
            paint.fill = dark ? c.mixed(0.25, builtInColour(u"#4a4a4a")) : c.mixed(0.18, RGB::white());
        else
            paint.fill = dark ? builtInColour(u"#2c2c2c") : RGB::white();
        paint.border = 1;
        paint.borderColour = toColor(c.mixed(0.5, RGB::black()), 0.22);
        paint.shadow = 0.08;
    } else if (lit) {
        // A selected span ignores hovering and has no shadow.
        paint.fill = hovered && !selected ? BoxLayer::hoverTone(c, dark, 0.35) : c;
        paint.shadow = selected ? 0 : 0.06;
    } else {
        const RGB dimmed = c.mixed(dark ? 0.4 : 0.28, Theme::surface(dark));
        paint.fill = hovered ? (dark ? dimmed.mixed(0.8, RGB::white()) : c.mixed(0.42, RGB::white())) : dimmed;
    }
    return paint;
}

} // namespace

/// What one stripes pass keeps while it runs: the stripes of the live days,
/// the spare layers of vanished stripes by group, the keys made new this pass,
/// the keys seen, each day's extent for its lane panel, and the one
/// transaction the whole pass runs in.
struct CalendarCanvas::StripePass {
    bool dark = false;
    bool allLit = false;
    // These point into `m_snapshot.stripes`, so the snapshot must not change while the pass runs.
    QList<const GridStripe*> live;
    LayerSpares::Groups spares;
    QSet<QString> created;
    QSet<QString> seen;
    QHash<int, std::pair<double, double>> extent;
    Transaction transaction;

    bool lit(const GridStripe& stripe, const GridSnapshot& snapshot) const
    {
        return allLit || (snapshot.litStripes && stripe.structureId == *snapshot.litStripes);
    }
    // Widens the day's extent to take in the stripe: 540 to 600 followed by 480 to 570 gives 480
    // to 600.
    void extend(const GridStripe& stripe)
    {
        auto it = extent.find(stripe.day);
        if (it == extent.end())
            extent.insert(stripe.day, { stripe.from, stripe.to });
        else
            *it = { std::min(it->first, stripe.from), std::max(it->second, stripe.to) };
    }
};

void CalendarCanvas::layoutStripes(bool dark)
{
    StripePass pass;
    beginStripePass(pass, dark);
    for (const GridStripe* track : std::as_const(pass.live))
        if (!track->solid)
            layoutTrack(pass, *track);
    for (const GridStripe* stripe : std::as_const(pass.live))
        if (stripe->solid)
            layoutOpenSpan(pass, *stripe);
    // Stripes skipped by the pass still count as seen, so pruning takes just the layers whose
    // stripes are gone from the live days.
    pruneStripes(pass.seen);
    // A scoped pass leaves the lane panels as they are.
    if (!m_pieces.layoutScope)
        layoutLanePanels(pass.extent, dark);
    pass.transaction.commit();
}

void CalendarCanvas::beginStripePass(StripePass& pass, bool dark)
{
    pass.dark = dark;
    pass.allLit = m_transitions.focusShown || m_snapshot.blurOthers
        || (m_snapshot.stripesKept && !m_snapshot.litStripes.has_value());
    // Pooled layers whose keys are not wanted become the spares, so this set must be complete
    // before they are gathered.
    QSet<QString> wanted;
    for (const GridStripe& stripe : m_snapshot.stripes) {
        if (!live(stripe.day))
            continue;
        pass.live.append(&stripe);
        wanted.insert(stripe.key);
    }
    pass.spares = LayerSpares::spares(m_pieces.stripePool.order, m_pieces.stripeGroup, wanted);
    // Tracks that widen or narrow move without animation.
    QSet<QString> wide;
    for (const GridStripe* stripe : std::as_const(pass.live))
        if (!stripe->solid && selectedStripe(*stripe))
            wide.insert(stripeKey(*stripe));
    // Comparing the sets catches tracks that became wide as well as those that stopped being wide.
    // The pass has one transaction, so a change in either direction turns off animation for its
    // other stripes too.
    const bool wideChanged = wide != m_pieces.wideStripes;
    m_pieces.wideStripes = wide;
    if (wideChanged)
        pass.transaction.setDisableActions(true);
}

// A stripe out of scope is skipped whether or not it has a layer. One that is merely out of days
// is skipped only if it has a layer already, so a new stripe still gets one.
bool CalendarCanvas::skipStripe(const GridStripe& stripe) const
{
    return outOfScope(stripeKey(stripe)) || (outOfDays(stripe.day) && m_pieces.stripePool.value(stripe.key));
}

// Tries the stripe's own layer first, then a spare of the same group, then a new one. Only a new
// layer is entered in `created`, which later makes it fade in; a taken spare moves from its old
// place.
std::shared_ptr<Layer> CalendarCanvas::obtainStripe(StripePass& pass, const GridStripe& stripe)
{
    const QString group = stripeGroupOf(stripe);
    m_pieces.stripeGroup.insert(stripe.key, group);
    std::shared_ptr<Layer> layer = m_pieces.stripePool.value(stripe.key);
    if (!layer) {
        if (const std::optional<QString> old
            = LayerSpares::takeSpare(pass.spares, group, stripe.from, stripe.to, m_pieces.pieceSpan, !stripe.solid)) {
            if (std::shared_ptr<Layer> taken = m_pieces.stripePool.take(*old)) {
                // The old key's records go with its layer. The new key has no stored look yet, so
                // the layer is certain to be redrawn for its new stripe.
                m_pieces.stripeGroup.remove(*old);
                m_pieces.pieceSpan.remove(*old);
                m_pieces.stripeLooks.remove(*old);
                layer = taken;
                m_pieces.stripePool.insert(stripe.key, layer);
            }
        }
    }
    if (!layer) {
        layer = StaggerLayer::make();
        m_pieces.stripePool.insert(stripe.key, layer);
        pass.created.insert(stripe.key);
    }
    layer->setName(u"stripe "_s + stripe.key);
    m_pieces.pieceSpan.insert(stripe.key, { stripe.from, stripe.to });
    return layer;
}

// A stripe counts as unchanged only if its layer is not new, already hangs under the right parent
// and was last drawn with an equal look. Otherwise the new look is stored at once, so the caller
// must go on to place and draw the layer after a false result.
bool CalendarCanvas::stripeUnchanged(
    const StripePass& pass, const GridStripe& stripe, const Layer& layer, const Layer& parent, const StripeLook& look)
{
    const auto old = m_pieces.stripeLooks.constFind(stripe.key);
    if (!pass.created.contains(stripe.key) && layer.superlayer() == &parent && old != m_pieces.stripeLooks.constEnd()
        && *old == look)
        return true;
    m_pieces.stripeLooks.insert(stripe.key, look);
    return false;
}

void CalendarCanvas::placeStripe(const StripePass& pass, Layer& layer, const QString& key, const QRectF& frame)
{
    // A new stripe shows in place and fades in; a kept one moves.
    if (pass.created.contains(key)) {
        {
            // The inner transaction sets the frame and zero opacity without animation. It has to
            // close before the opacity is raised, or there would be nothing to fade from.
            Transaction still;
            still.setDisableActions(true);
            layer.setFrame(frame);
            layer.setOpacity(0);
        }
        layer.setOpacity(1);
    } else {
        layer.setFrame(frame);
    }
}

void CalendarCanvas::layoutTrack(StripePass& pass, const GridStripe& track)
{
    // Both steps come before the skip: a skipped track must not be pruned, and it still counts
    // towards its day's lane panel.
    pass.seen.insert(track.key);
    pass.extend(track);
    if (skipStripe(track))
        return;
    const std::shared_ptr<Layer> layer = obtainStripe(pass, track);
    const bool selected = selectedStripe(track);
    // A selected track moves to `topStripes`, which lies above the events; the others stay in
    // `stripes`, below them.
    Layer& parent = selected ? *m_layers.topStripes : *m_layers.stripes;
    const QRectF frame = stripeFrame(track);
    // The last two values, the covering track's key and the corner mask, matter to open spans
    // alone and stay empty here.
    const StripeLook look { frame, track.color, track.title, track.time, selected, selected,
        pass.lit(track, m_snapshot), m_snapshot.focusWhite, m_hover.hoveredStripe == stripeKey(track), pass.dark,
        scale(), QString(), 0 };
    if (stripeUnchanged(pass, track, *layer, parent, look))
        return;
    if (layer->superlayer() != &parent)
        parent.addSublayer(layer);
    placeStripe(pass, *layer, track.key, frame);
    drawTrack(*layer, track, look);
}

void CalendarCanvas::drawTrack(Layer& layer, const GridStripe& track, const StripeLook& look)
{
    const bool dark = look.dark;
    const bool selected = look.wide;
    const QRectF& frame = look.frame;
    // In focus the radius is capped at half the width, so a narrow track keeps round ends instead
    // of getting a radius it has no room for.
    const double radius = selected ? GridLayout::eventRadius
        : m_transitions.focusShown ? std::min(GridLayout::eventRadius, frame.width() / 2)
                                   : GridLayout::stripeWidth / 2;
    layer.setCornerRadius(radius);
    // Open spans are sublayers of the track, and this clips them to its rounded shape.
    layer.setMasksToBounds(true);
    const RGB ground = track.color.mixed(0.72, focusGround(dark));
    RGB background = Theme::surface(dark);
    if (selected)
        background = track.color;
    else if (look.overlay)
        background = look.hovered ? BoxLayer::hoverTone(ground, dark, 0.35) : ground;
    layer.setFillColor(toColor(background));
    // The outline is drawn by the rim sublayer below instead. At depth -1 it lies under the open
    // spans, where a border of the track itself would not.
    layer.setBorderWidth(0);

    const auto rim = sublayerNamed<StaggerLayer>(layer, u"rim"_s, [] {
        auto made = StaggerLayer::make();
        made->setZPosition(-1);
        return made;
    });
    rim->setFrame(QRectF(QPointF(0, 0), frame.size()));
    rim->setCornerRadius(radius);
    rim->setBorderWidth(1);
    // The rim vanishes on a selected track, and is fainter on a lit track than on an unlit dark
    // one.
    rim->setBorderColor(toColor(dark ? RGB::white() : RGB::black(),
        selected           ? 0
            : look.overlay ? 0.08
            : dark         ? 0.12
                           : 0.07));

    const auto label = sublayerNamed<TextLayer>(layer, u"label"_s, [] {
        auto made = TextLayer::make();
        made->setWrapped(false);
        made->setKeepsParagraphs(true);
        made->setZPosition(2);
        return made;
    });
    // The label stays in place at zero opacity when the track is not selected, so it can fade in
    // and out. Its text and frame are then left as they last were.
    label->setOpacity(selected && !track.title.isEmpty() ? 1 : 0);
    if (selected) {
        {
            Transaction still;
            still.setDisableActions(true);
            // The sizes are kept from going negative on small tracks, and the height stops at 30:
            // a track 20 high gives 16, one 50 high gives 30.
            label->setFrame(QRectF(BoxLayer::textLeft, 4, std::max(0.0, frame.width() - 2 * BoxLayer::textLeft),
                std::min(30.0, std::max(0.0, frame.height() - 4))));
        }
        label->setContentsScale(scale());
        label->setString(twoLineLabel(track.title, track.time));
    }
}

void CalendarCanvas::layoutOpenSpan(StripePass& pass, const GridStripe& stripe)
{
    pass.seen.insert(stripe.key);
    // `cover` points into this copy, which lives to the end of the call.
    const auto tracks = m_index.tracks.value(stripeKey(stripe));
    const GridStripe* cover = nullptr;
    for (const GridStripe& track : tracks) {
        // The overlap is strict, so a track from 540 to 600 does not cover a span from 600 to 660.
        // The first match in the same lane is taken.
        if (track.lane == stripe.lane && track.from < stripe.to && stripe.from < track.to) {
            cover = &track;
            break;
        }
    }
    // A covered span leaves the day's extent to its track, which was added when the tracks were
    // laid out.
    if (!cover)
        pass.extend(stripe);
    if (skipStripe(stripe))
        return;
    // The covering track is looked up in the snapshot's index, which holds
    // copies: its layer is found by key.
    const std::shared_ptr<Layer> layer = obtainStripe(pass, stripe);
    const bool selected = selectedStripe(stripe);
    QRectF frame = stripeFrame(stripe);
    if (Theme::compact && !m_transitions.focusShown && !m_snapshot.regularStripes && !selected)
        frame.adjust(1, 0, -1, 0);
    // The covering track may have no layer, for instance when it was skipped before getting one.
    // The span then goes straight into `stripes` and keeps its untranslated frame.
    const std::shared_ptr<Layer> hostLayer = cover ? m_pieces.stripePool.value(cover->key) : nullptr;
    Layer& host = hostLayer ? *hostLayer : *m_layers.stripes;
    // Inside a track the frame is relative to the track: a span at (41, 260) in a track at (40,
    // 200) ends up at (1, 60).
    if (hostLayer)
        frame.translate(-hostLayer->frame().topLeft());
    // Corners are rounded only at the ends where the span reaches the end of its track, with half
    // a minute of tolerance. A span in the middle is square, and an uncovered one is round at both
    // ends.
    const bool top = !cover || stripe.from <= cover->from + 0.5;
    const bool bottom = !cover || stripe.to >= cover->to - 0.5;
    const int mask = corners(top, bottom);
    const bool lit = pass.lit(stripe, m_snapshot);
    // The hover key names structure and day, so the track and all its open spans light up
    // together.
    const bool hovered = m_hover.hoveredStripe == stripeKey(stripe);
    const StripeLook look { frame, stripe.color, QString(), QString(), selected, false, lit, m_snapshot.focusWhite,
        hovered, pass.dark, scale(), cover ? cover->key : QString(), mask };
    if (stripeUnchanged(pass, stripe, *layer, host, look))
        return;
    if (layer->superlayer() != &host)
        host.addSublayer(layer);
    placeStripe(pass, *layer, stripe.key, frame);
    drawOpenSpan(*layer, stripe, look);
}

void CalendarCanvas::drawOpenSpan(Layer& layer, const GridStripe& stripe, const StripeLook& look)
{
    const bool selected = look.wide;
    layer.setCornerRadius(m_transitions.focusShown ? std::min(GridLayout::eventRadius, look.frame.width() / 2)
                                                   : GridLayout::stripeWidth / 2);
    // Clipping would cut off the shadow, which falls outside the span's bounds.
    layer.setMasksToBounds(false);
    const bool white = m_transitions.focusShown && m_snapshot.focusWhite && !selected;
    const SolidPaint paint = solidPaint(stripe.color, white, look.overlay, look.hovered, selected, look.dark);
    layer.setFillColor(toColor(paint.fill));
    layer.setBorderWidth(paint.border);
    if (paint.border > 0)
        layer.setBorderColor(paint.borderColour);
    layer.setShadowColor(Qt::black);
    layer.setShadowOpacity(paint.shadow);
    layer.setShadowRadius(3);
    layer.setShadowOffset(QPointF(0, 2));
    layer.setMaskedCorners(look.corners);
    layer.setShadowPath(std::nullopt);
}

void CalendarCanvas::pruneStripes(const QSet<QString>& seen)
{
    // The loop runs over a copy because `take` changes the pool's order.
    for (const QString& key : QList<QString>(m_pieces.stripePool.order)) {
        if (seen.contains(key))
            continue;
        if (const std::shared_ptr<Layer> layer = m_pieces.stripePool.take(key))
            layer->removeFromSuperlayer();
        m_pieces.stripeGroup.remove(key);
        m_pieces.pieceSpan.remove(key);
    }
    for (auto it = m_pieces.stripeLooks.begin(); it != m_pieces.stripeLooks.end();)
        it = m_pieces.stripePool.value(it.key()) ? std::next(it) : m_pieces.stripeLooks.erase(it);
}

void CalendarCanvas::layoutLanePanels(const QHash<int, std::pair<double, double>>& extent, bool dark)
{
    for (auto it = extent.constBegin(); it != extent.constEnd(); ++it) {
        // The lookup inserts an empty entry for a new day, which is filled right below; a null
        // panel is therefore the sign of a new one.
        std::shared_ptr<Layer>& panel = m_pieces.lanePool[it.key()];
        const bool fresh = !panel;
        if (fresh) {
            panel = Layer::make();
            panel->setName(u"lane "_s + QString::number(it.key()));
            m_layers.lanes->addSublayer(panel);
        }
        const int n = m_snapshot.lanes.value(it.key(), 0);
        {
            // A new panel appears in place, while a known one follows its day's extent with
            // animation.
            Transaction still;
            if (fresh)
                still.setDisableActions(true);
            panel->setFrame(
                QRectF(x(it.key(), 0, 1), y(it->first), GridLayout::lead(n) - 1, y(it->second) - y(it->first)));
        }
        panel->setFillColor(toColor(m_transitions.focusShown ? focusGround(dark) : Theme::surface(dark)));
    }
    // Days that no longer have stripes lose their panel. `erase` returns the next entry, so the
    // iterator advances only in the other branch.
    for (auto it = m_pieces.lanePool.begin(); it != m_pieces.lanePool.end();) {
        if (extent.contains(it.key())) {
            ++it;
        } else {
            it.value()->removeFromSuperlayer();
            it = m_pieces.lanePool.erase(it);
        }
    }
}

RichText CalendarCanvas::twoLineLabel(const QString& title, const QString& time)
{
    RichText text(title, TextLayer::systemFont(12, QFont::Bold), Qt::white);
    QFont small = TextLayer::systemFont(10);
    small.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    TextParagraph paragraph;
    paragraph.lineHeight = 12;
    paragraph.spacingBefore = 2;
    // The line break starts a second paragraph, so the line height and the gap before it apply to
    // the time and not to the title.
    text.append(u"\n"_s + time, small, Qt::white, paragraph);
    return text;
}
