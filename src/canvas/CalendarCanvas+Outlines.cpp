// Structure outlines and containers: the frames around a structure's time in
// a day column, and the blocks that stand for its available time in the focus
// view. Both pool their layers by key, hand a layer that lost its element on
// to a new element of the same structure and day that overlaps it, and touch
// a layer only when its look changed.

#include "canvas/BoxLayer.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/FocusShapes.h"
#include "canvas/LayerSpares.h"
#include "canvas/OutlineFrames.h"
#include "canvas/OutlineLayer.h"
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

namespace {

// The structure and day a piece belongs to. The indexes of blocks, containers and marquees are
// looked up with this same string, so its form must match theirs.
template <typename Piece> QString scopeOf(const Piece& piece)
{
    return piece.structureId + u'|' + QString::number(piece.day);
}

// Pieces that merely touch do not overlap: 540 to 600 and 600 to 660 give false.
template <typename A, typename B> bool overlaps(const A& a, const B& b)
{
    return a.from < b.to && b.from < a.to;
}

} // namespace

// Gathers the geometry the shape helpers need, taken afresh on each call so that it follows the
// current day width and hour height.
ColumnMetrics CalendarCanvas::columnMetrics() const
{
    ColumnMetrics metrics;
    metrics.dayWidth = dayWidth();
    metrics.hourHeight = m_viewport.hourHeight;
    metrics.marqueeInset = GridOutline::marqueeInset;
    metrics.chipGap = GridLayout::chipGap;
    metrics.endGap = GridLayout::endGap;
    return metrics;
}

// A day without an entry counts as having no lanes.
double CalendarCanvas::focusLead(int day) const
{
    return GridLayout::lead(m_snapshot.lanes.value(day, 0));
}

QRectF CalendarCanvas::focusMarqueeRect(int day, double left, double right, double from, double to) const
{
    return FocusShapes::marqueeRect(columnMetrics(), day, left, right, from, to, focusLead(day));
}

// The lookup key is put together by hand here and must stay the same as what scopeOf builds.
bool CalendarCanvas::blockSelected(const QString& structure, int day, double from, double to) const
{
    return FocusShapes::blockSelected(
        m_transitions.focusShown, m_index.blocks.value(structure + u'|' + QString::number(day)), from, to);
}

// A marquee takes its focus shape only while the focus view is shown; otherwise focus stays empty
// and the helper gets the plain outline.
QRectF CalendarCanvas::outlineFrame(const GridOutline& outline) const
{
    std::optional<QRectF> focus;
    if (outline.marquee && m_transitions.focusShown)
        focus = focusMarqueeRect(outline.day, outline.left, outline.right, outline.from, outline.to);
    return OutlineFrames::outline(outline, columnMetrics(), focus);
}

QRectF CalendarCanvas::containerFrame(const GridContainer& container) const
{
    std::optional<QRectF> focus;
    if (m_transitions.focusShown)
        focus = focusMarqueeRect(container.day, container.left, container.right, container.from, container.to);
    return OutlineFrames::container(container, columnMetrics(), m_index.marquees.value(scopeOf(container)), focus);
}

// Brings the pooled outline layers in line with the live outlines: it collects them, then reuses
// or makes a layer for each, redraws those whose look changed, and last takes away layers without
// an outline. The order matters, since layers can only be handed on before the sweep removes them.
void CalendarCanvas::layoutOutlines()
{
    // These point into the snapshot's list, which must not change during this pass.
    QList<const GridOutline*> liveOutlines;
    QSet<QString> wanted;
    for (const GridOutline& outline : m_snapshot.outlines) {
        if (!live(outline.day))
            continue;
        liveOutlines.append(&outline);
        wanted.insert(outline.key);
    }
    QSet<QString> seen;
    // Needs the full set of wanted keys, so that a layer whose own outline is still live is not
    // handed to another.
    LayerSpares::Groups spares = LayerSpares::spares(m_pieces.outlinePool.order, m_pieces.outlineGroup, wanted);

    for (const GridOutline* outline : std::as_const(liveOutlines)) {
        // Marked as seen before the skip below; otherwise the sweep would remove layers this pass
        // merely leaves alone.
        seen.insert(outline->key);
        const QString scope = scopeOf(*outline);
        // Outside the days being laid out, an outline that has a layer is left as it is, but one
        // without still gets its layer.
        if (outOfScope(scope) || (outOfDays(outline->day) && m_pieces.outlinePool.contains(outline->key)))
            continue;

        std::shared_ptr<OutlineLayer> layer = m_pieces.outlinePool.value(outline->key);
        bool fresh = false;
        if (!layer) {
            if (const std::optional<QString> old
                = LayerSpares::takeSpare(spares, scope, outline->from, outline->to, m_pieces.pieceSpan, false)) {
                // The layer moves to the new key and everything stored under the old key goes. As
                // no look is stored for the new key, the layer is configured again, and as it is
                // not fresh it keeps its opacity and is not faded in.
                if ((layer = m_pieces.outlinePool.take(*old))) {
                    m_pieces.outlineGroup.remove(*old);
                    m_pieces.pieceSpan.remove(*old);
                    m_pieces.outlineLooks.remove(*old);
                    m_pieces.outlinePool.insert(outline->key, layer);
                }
            }
        }
        if (!layer) {
            // Layers taken off earlier are used up before a new one is made. They count as fresh,
            // since they still carry the drawing of their former outline.
            if (!m_pieces.spareOutlines.empty()) {
                layer = m_pieces.spareOutlines.back();
                m_pieces.spareOutlines.pop_back();
            } else {
                layer = OutlineLayer::make();
            }
            m_layers.outlines->addSublayer(layer);
            m_pieces.outlinePool.insert(outline->key, layer);
            fresh = true;
        }
        layer->setName(u"outline "_s + outline->key);
        // Group and span are written on each pass, as a later search for spares relies on them and
        // the times may have changed under the same key.
        m_pieces.outlineGroup.insert(outline->key, scope);
        m_pieces.pieceSpan.insert(outline->key, { outline->from, outline->to });

        // For a new layer this stays open until the drawing is done, so that it does not glide in
        // from an empty or former frame.
        std::optional<Transaction> still;
        if (fresh) {
            still.emplace();
            still->setDisableActions(true);
            layer->setOpacity(0);
        }

        const QRectF frame = outlineFrame(*outline);
        const std::optional<RGB> overhang = outline->overhang ? std::optional(outline->overhang->color) : std::nullopt;
        const std::optional<double> split = OutlineFrames::split(*outline, columnMetrics(), frame);
        const bool filled = (outline->marquee && m_transitions.focusShown) || outline->filled;
        const bool raised = outline->marquee && m_hover.hoveredOutline == outline->key && !filled;

        std::optional<std::pair<double, double>> piece;
        bool solid = false;
        bool lit = false;
        // A filled outline takes its state from the first container of its scope that overlaps it:
        // solid when that one is selected, lit when it is merely hovered.
        if (filled) {
            for (const GridContainer& container : m_index.containers.value(scope)) {
                if (overlaps(container, *outline)) {
                    piece = std::pair(container.from, container.to);
                    solid = blockSelected(container.structureId, container.day, container.from, container.to);
                    lit = !solid && m_hover.hoveredStructure == scopeOf(container);
                    break;
                }
            }
        }
        // Outside the focus view the overlapping block decides instead and replaces what the
        // container loop found. A drag switches the hover light off.
        if (outline->filled && !m_transitions.focusShown) {
            for (const GridItem& block : m_index.blocks.value(scope)) {
                if (overlaps(block, *outline)) {
                    piece = std::pair(block.from, block.to);
                    solid = block.selected;
                    lit = !block.selected && m_hover.hoveredEvent == block.key && !m_gesture.drag;
                    break;
                }
            }
        }
        // An unfilled marquee is toned down in the dark: an alpha of 0.5 becomes 0.3 and the tint
        // 0.03, or 0.6 and 0.06 when raised.
        const double dim = outline->marquee && !filled && m_snapshot.dark ? 0.6 : 1;
        const double alpha = (raised ? 1 : outline->alpha) * dim;
        const double tint = outline->marquee && !filled ? (raised ? 0.1 : 0.05) * dim : 0;
        // The piece found above, if any, is passed on to settle which corners apply; with none
        // found it is empty.
        const int mask = OutlineFrames::corners(outline->from, outline->to, piece);
        // Holds everything the drawing depends on. A value used below but left out here would
        // leave the layer stale when only that value changes.
        const OutlineLook look { frame, contentHeight(), outline->color, alpha, overhang, split, filled, solid, lit,
            m_snapshot.dark, tint, mask, raised };

        const auto old = m_pieces.outlineLooks.constFind(outline->key);
        // A fresh layer is always configured, whatever look may be stored for its key.
        if (fresh || old == m_pieces.outlineLooks.constEnd() || !(*old == look)) {
            m_pieces.outlineLooks.insert(outline->key, look);
            layer->configure(look.frame, look.height, look.color, look.alpha, look.overhang, look.split, look.filled,
                look.solid, look.lit, look.dark, look.tint, look.corners);
            // The raised outline goes above its neighbours. This depends on raised alone, which is
            // why raised is part of the look though configure does not take it.
            layer->setZPosition(raised ? 1 : 0);
        }
        if (still) {
            // Committed first, so that the step from 0 to 1 falls outside the transaction with
            // actions disabled and can fade in.
            still->commit();
            layer->setOpacity(1);
        }
    }

    // Loops over a copy, because take changes the pool's order.
    for (const QString& key : QList<QString>(m_pieces.outlinePool.order)) {
        if (seen.contains(key))
            continue;
        const std::shared_ptr<OutlineLayer> layer = m_pieces.outlinePool.take(key);
        m_pieces.outlineGroup.remove(key);
        m_pieces.pieceSpan.remove(key);
        if (!layer)
            continue;
        layer->removeFromSuperlayer();
        // Beyond the limit the layer is let go, which keeps the spare list from growing.
        if (m_pieces.spareOutlines.size() < maxSpareOutlines)
            m_pieces.spareOutlines.push_back(layer);
    }
    // Drops looks whose key no longer has a layer.
    for (auto it = m_pieces.outlineLooks.begin(); it != m_pieces.outlineLooks.end();)
        it = m_pieces.outlinePool.contains(it.key()) ? std::next(it) : m_pieces.outlineLooks.erase(it);
}

// Does for containers what layoutOutlines does for outlines, with two differences: each container
// has a label in a layer tree of its own, and removed layers are not kept for later.
void CalendarCanvas::layoutContainers(bool dark)
{
    QList<const GridContainer*> liveContainers;
    QSet<QString> wanted;
    for (const GridContainer& container : m_snapshot.containers) {
        if (!live(container.day))
            continue;
        liveContainers.append(&container);
        wanted.insert(container.key);
    }
    QSet<QString> seen;
    LayerSpares::Groups spares = LayerSpares::spares(m_pieces.containerPool.order, m_pieces.containerGroup, wanted);

    for (const GridContainer* container : std::as_const(liveContainers)) {
        // As with outlines, this must come before the skip, or layers left alone in this pass
        // would be swept.
        seen.insert(container->key);
        const QString scope = scopeOf(*container);
        if (outOfScope(scope) || (outOfDays(container->day) && m_pieces.containerPool.contains(container->key)))
            continue;
        if (!m_pieces.containerPool.contains(container->key)) {
            if (const std::optional<QString> old
                = LayerSpares::takeSpare(spares, scope, container->from, container->to, m_pieces.pieceSpan, false)) {
                if (std::shared_ptr<Layer> layer = m_pieces.containerPool.take(*old)) {
                    m_pieces.containerGroup.remove(*old);
                    m_pieces.pieceSpan.remove(*old);
                    m_pieces.containerLooks.remove(*old);
                    m_pieces.containerPool.insert(container->key, layer);
                    // The label goes along with its layer; left under the old key it would be
                    // swept and a new one made.
                    if (std::shared_ptr<TextLayer> label = m_pieces.containerLabelPool.take(*old))
                        m_pieces.containerLabelPool.insert(container->key, label);
                }
            }
        }
        m_pieces.containerGroup.insert(container->key, scope);
        m_pieces.pieceSpan.insert(container->key, { container->from, container->to });

        std::shared_ptr<Layer> layer = m_pieces.containerPool.value(container->key);
        // Tells whether no layer was pooled or handed over; drawContainer then places it without
        // animation.
        const bool fresh = !layer;
        if (fresh) {
            layer = StaggerLayer::make();
            m_layers.containers->addSublayer(layer);
            m_pieces.containerPool.insert(container->key, layer);
        }
        layer->setName(u"container "_s + container->key);
        std::shared_ptr<TextLayer> label = m_pieces.containerLabelPool.value(container->key);
        if (!label) {
            label = TextLayer::make();
            label->setWrapped(false);
            // Labels sit outside their container's layer, so its clipping does not cut them, but
            // their frame has to be set in step with it.
            m_layers.containerLabels->addSublayer(label);
            m_pieces.containerLabelPool.insert(container->key, label);
        }
        label->setName(u"container label "_s + container->key);

        const bool chosen = blockSelected(container->structureId, container->day, container->from, container->to);
        // Chosen rules out hovered, so a selected container is not lit as well. Scale is part of
        // the look because the text has to be drawn again when it changes.
        const ContainerLook look { containerFrame(*container), container->color, container->title, container->time,
            chosen, !chosen && m_hover.hoveredStructure == scope, dark, m_transitions.focusShown, scale() };
        const auto old = m_pieces.containerLooks.constFind(container->key);
        // An equal look needs no drawing; names, group and span were already refreshed above.
        if (!fresh && old != m_pieces.containerLooks.constEnd() && *old == look)
            continue;
        m_pieces.containerLooks.insert(container->key, look);
        drawContainer(*layer, *label, look, fresh);
    }

    // Again a copy of the order, as take alters the pool inside the loop.
    for (const QString& key : QList<QString>(m_pieces.containerPool.order)) {
        if (seen.contains(key))
            continue;
        if (const std::shared_ptr<Layer> layer = m_pieces.containerPool.take(key))
            layer->removeFromSuperlayer();
        m_pieces.containerGroup.remove(key);
        m_pieces.pieceSpan.remove(key);
    }
    // Labels have a pool of their own and are swept by the same seen set, so that none outlives
    // its container.
    for (auto it = m_pieces.containerLabelPool.begin(); it != m_pieces.containerLabelPool.end();) {
        if (seen.contains(it.key())) {
            ++it;
        } else {
            it.value()->removeFromSuperlayer();
            it = m_pieces.containerLabelPool.erase(it);
        }
    }
    for (auto it = m_pieces.containerLooks.begin(); it != m_pieces.containerLooks.end();)
        it = m_pieces.containerPool.contains(it.key()) ? std::next(it) : m_pieces.containerLooks.erase(it);
}

// Draws one container and its label from the look alone. Anything else read here would escape the
// comparison that decides whether this is called.
void CalendarCanvas::drawContainer(Layer& layer, TextLayer& label, const ContainerLook& look, bool fresh)
{
    const RGB surface = Theme::surface(look.dark);
    {
        // Covers geometry, colours and opacity and ends with this block. For a fresh layer nothing
        // in it animates; for a pooled one changes may.
        Transaction change;
        if (fresh)
            change.setDisableActions(true);
        layer.setFrame(look.frame);
        layer.setCornerRadius(GridLayout::eventRadius);
        layer.setMasksToBounds(true);
        // A chosen container has its full colour; the others are mixed with the surface, in a
        // different share for dark and light. Hovering changes the mixed tone afterwards.
        RGB fill = look.chosen ? look.color : look.color.mixed(look.dark ? 0.45 : 0.55, surface);
        if (look.lit)
            fill = BoxLayer::hoverTone(fill, look.dark);
        layer.setFillColor(toColor(fill));

        // The strip is found by being the first sublayer and is made once; another layer placed
        // before it would be taken for the strip.
        std::shared_ptr<Layer> strip = layer.sublayers().empty() ? nullptr : layer.sublayers().front();
        if (!strip) {
            strip = StaggerLayer::make();
            strip->setName(u"strip"_s);
            layer.addSublayer(strip);
        }
        strip->setFrame(QRectF(0, 0, OutlineLayer::stripWidth, look.frame.height()));
        RGB stripColour = look.chosen ? look.color : look.color.mixed(look.dark ? 0.65 : 0.72, surface);
        if (look.lit)
            stripColour = BoxLayer::hoverTone(stripColour, look.dark, 0.6);
        strip->setFillColor(toColor(stripColour));

        // Outside the focus view the container is kept but fully transparent, so the same layer
        // can be shown again without being rebuilt.
        const double opacity = look.shown ? 1 : 0;
        layer.setOpacity(opacity);
        label.setOpacity(opacity);
        layer.setBorderWidth(1);
        layer.setBorderColor(toColor(look.dark ? RGB::white() : RGB::black(), 0.08));
        // The label is inset on both sides and 4 from the top, at most 30 high: a container 100
        // high gives 30, one 20 high gives 16, and one under 4 gives 0 and not a negative height.
        label.setFrame(QRectF(look.frame.left() + BoxLayer::textLeft, look.frame.top() + 4,
            std::max(0.0, look.frame.width() - 2 * BoxLayer::textLeft),
            std::min(30.0, std::max(0.0, look.frame.height() - 4))));
    }
    // The scale is taken from the look and set before the string, so the text is set with the
    // current scale in place.
    label.setContentsScale(look.scale);
    label.setKeepsParagraphs(true);
    label.setString(twoLineLabel(look.title, look.time));
}
