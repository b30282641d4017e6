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

template <typename Piece> QString scopeOf(const Piece& piece)
{
    return piece.structureId + u'|' + QString::number(piece.day);
}

template <typename A, typename B> bool overlaps(const A& a, const B& b)
{
    return a.from < b.to && b.from < a.to;
}

} // namespace

ColumnMetrics CalendarCanvas::columnMetrics() const
{
    ColumnMetrics metrics;
    metrics.dayWidth = dayWidth();
    metrics.hourHeight = hourHeight;
    metrics.marqueeInset = GridOutline::marqueeInset;
    metrics.chipGap = GridLayout::chipGap;
    metrics.endGap = GridLayout::endGap;
    return metrics;
}

double CalendarCanvas::focusLead(int day) const
{
    return GridLayout::lead(m_snapshot.lanes.value(day, 0));
}

QRectF CalendarCanvas::focusMarqueeRect(int day, double left, double right, double from, double to) const
{
    return FocusShapes::marqueeRect(columnMetrics(), day, left, right, from, to, focusLead(day));
}

bool CalendarCanvas::blockSelected(const QString& structure, int day, double from, double to) const
{
    return FocusShapes::blockSelected(
        m_transitions.focusShown, index.blocks.value(structure + u'|' + QString::number(day)), from, to);
}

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
    return OutlineFrames::container(container, columnMetrics(), index.marquees.value(scopeOf(container)), focus);
}

void CalendarCanvas::layoutOutlines()
{
    QList<const GridOutline*> liveOutlines;
    QSet<QString> wanted;
    for (const GridOutline& outline : m_snapshot.outlines) {
        if (!live(outline.day))
            continue;
        liveOutlines.append(&outline);
        wanted.insert(outline.key);
    }
    QSet<QString> seen;
    LayerSpares::Groups spares = LayerSpares::spares(outlinePool.order, outlineGroup, wanted);

    for (const GridOutline* outline : std::as_const(liveOutlines)) {
        seen.insert(outline->key);
        const QString scope = scopeOf(*outline);
        if (outOfScope(scope) || (outOfDays(outline->day) && outlinePool.contains(outline->key)))
            continue;

        std::shared_ptr<OutlineLayer> layer = outlinePool.value(outline->key);
        bool fresh = false;
        if (!layer) {
            if (const std::optional<QString> old
                = LayerSpares::takeSpare(spares, scope, outline->from, outline->to, pieceSpan, false)) {
                if ((layer = outlinePool.take(*old))) {
                    outlineGroup.remove(*old);
                    pieceSpan.remove(*old);
                    outlineLooks.remove(*old);
                    outlinePool.insert(outline->key, layer);
                }
            }
        }
        if (!layer) {
            if (!spareOutlines.empty()) {
                layer = spareOutlines.back();
                spareOutlines.pop_back();
            } else {
                layer = OutlineLayer::make();
            }
            outlines->addSublayer(layer);
            outlinePool.insert(outline->key, layer);
            fresh = true;
        }
        layer->setName(u"outline "_s + outline->key);
        outlineGroup.insert(outline->key, scope);
        pieceSpan.insert(outline->key, { outline->from, outline->to });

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
        const bool raised = outline->marquee && hoveredOutline == outline->key && !filled;

        std::optional<std::pair<double, double>> piece;
        bool solid = false;
        bool lit = false;
        if (filled) {
            for (const GridContainer& container : index.containers.value(scope)) {
                if (overlaps(container, *outline)) {
                    piece = std::pair(container.from, container.to);
                    solid = blockSelected(container.structureId, container.day, container.from, container.to);
                    lit = !solid && hoveredStructure == scopeOf(container);
                    break;
                }
            }
        }
        if (outline->filled && !m_transitions.focusShown) {
            for (const GridItem& block : index.blocks.value(scope)) {
                if (overlaps(block, *outline)) {
                    piece = std::pair(block.from, block.to);
                    solid = block.selected;
                    lit = !block.selected && hoveredEvent == block.key && !drag;
                    break;
                }
            }
        }
        const double dim = outline->marquee && !filled && m_snapshot.dark ? 0.6 : 1;
        const double alpha = (raised ? 1 : outline->alpha) * dim;
        const double tint = outline->marquee && !filled ? (raised ? 0.1 : 0.05) * dim : 0;
        const int mask = OutlineFrames::corners(outline->from, outline->to, piece);
        const OutlineLook look { frame, contentHeight(), outline->color, alpha, overhang, split, filled, solid, lit,
            m_snapshot.dark, tint, mask, raised };

        const auto old = outlineLooks.constFind(outline->key);
        if (fresh || old == outlineLooks.constEnd() || !(*old == look)) {
            ++configuredOutlines;
            outlineLooks.insert(outline->key, look);
            layer->configure(look.frame, look.height, look.color, look.alpha, look.overhang, look.split, look.filled,
                look.solid, look.lit, look.dark, look.tint, look.corners);
            layer->setZPosition(raised ? 1 : 0);
        }
        if (still) {
            still->commit();
            layer->setOpacity(1);
        }
    }

    for (const QString& key : QList<QString>(outlinePool.order)) {
        if (seen.contains(key))
            continue;
        const std::shared_ptr<OutlineLayer> layer = outlinePool.take(key);
        outlineGroup.remove(key);
        pieceSpan.remove(key);
        if (!layer)
            continue;
        layer->removeFromSuperlayer();
        if (spareOutlines.size() < maxSpareOutlines)
            spareOutlines.push_back(layer);
    }
    for (auto it = outlineLooks.begin(); it != outlineLooks.end();)
        it = outlinePool.contains(it.key()) ? std::next(it) : outlineLooks.erase(it);
}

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
    LayerSpares::Groups spares = LayerSpares::spares(containerPool.order, containerGroup, wanted);

    for (const GridContainer* container : std::as_const(liveContainers)) {
        seen.insert(container->key);
        const QString scope = scopeOf(*container);
        if (outOfScope(scope) || (outOfDays(container->day) && containerPool.contains(container->key)))
            continue;
        if (!containerPool.contains(container->key)) {
            if (const std::optional<QString> old
                = LayerSpares::takeSpare(spares, scope, container->from, container->to, pieceSpan, false)) {
                if (std::shared_ptr<Layer> layer = containerPool.take(*old)) {
                    containerGroup.remove(*old);
                    pieceSpan.remove(*old);
                    containerLooks.remove(*old);
                    containerPool.insert(container->key, layer);
                    if (std::shared_ptr<TextLayer> label = containerLabelPool.take(*old))
                        containerLabelPool.insert(container->key, label);
                }
            }
        }
        containerGroup.insert(container->key, scope);
        pieceSpan.insert(container->key, { container->from, container->to });

        std::shared_ptr<Layer> layer = containerPool.value(container->key);
        const bool fresh = !layer;
        if (fresh) {
            layer = StaggerLayer::make();
            containers->addSublayer(layer);
            containerPool.insert(container->key, layer);
        }
        layer->setName(u"container "_s + container->key);
        std::shared_ptr<TextLayer> label = containerLabelPool.value(container->key);
        if (!label) {
            label = TextLayer::make();
            label->setWrapped(false);
            containerLabels->addSublayer(label);
            containerLabelPool.insert(container->key, label);
        }
        label->setName(u"container label "_s + container->key);

        const bool chosen = blockSelected(container->structureId, container->day, container->from, container->to);
        const ContainerLook look { containerFrame(*container), container->color, container->title, container->time,
            chosen, !chosen && hoveredStructure == scope, dark, m_transitions.focusShown, scale() };
        const auto old = containerLooks.constFind(container->key);
        if (!fresh && old != containerLooks.constEnd() && *old == look)
            continue;
        ++configuredContainers;
        containerLooks.insert(container->key, look);
        drawContainer(*layer, *label, look, fresh);
    }

    for (const QString& key : QList<QString>(containerPool.order)) {
        if (seen.contains(key))
            continue;
        if (const std::shared_ptr<Layer> layer = containerPool.take(key))
            layer->removeFromSuperlayer();
        containerGroup.remove(key);
        pieceSpan.remove(key);
    }
    for (auto it = containerLabelPool.begin(); it != containerLabelPool.end();) {
        if (seen.contains(it.key())) {
            ++it;
        } else {
            it.value()->removeFromSuperlayer();
            it = containerLabelPool.erase(it);
        }
    }
    for (auto it = containerLooks.begin(); it != containerLooks.end();)
        it = containerPool.contains(it.key()) ? std::next(it) : containerLooks.erase(it);
}

void CalendarCanvas::drawContainer(Layer& layer, TextLayer& label, const ContainerLook& look, bool fresh)
{
    const RGB surface = Theme::surface(look.dark);
    {
        Transaction change;
        if (fresh)
            change.setDisableActions(true);
        layer.setFrame(look.frame);
        layer.setCornerRadius(GridLayout::eventRadius);
        layer.setMasksToBounds(true);
        RGB fill = look.chosen ? look.color : look.color.mixed(look.dark ? 0.45 : 0.55, surface);
        if (look.lit)
            fill = BoxLayer::hoverTone(fill, look.dark);
        layer.setFillColor(toColor(fill));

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

        const double opacity = look.shown ? 1 : 0;
        layer.setOpacity(opacity);
        label.setOpacity(opacity);
        layer.setBorderWidth(1);
        layer.setBorderColor(toColor(look.dark ? RGB::white() : RGB::black(), 0.08));
        label.setFrame(QRectF(look.frame.left() + BoxLayer::textLeft, look.frame.top() + 4,
            std::max(0.0, look.frame.width() - 2 * BoxLayer::textLeft),
            std::min(30.0, std::max(0.0, look.frame.height() - 4))));
    }
    label.setContentsScale(look.scale);
    label.setKeepsParagraphs(true);
    label.setString(twoLineLabel(look.title, look.time));
}
