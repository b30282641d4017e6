// Hover: the event or block under the pointer is lit and the structure under
// it reported; only the boxes that change are touched.

#include "canvas/CalendarCanvas.h"
#include "canvas/Transaction.h"

void CalendarCanvas::hover(std::optional<QPointF> point)
{
    if (m_snapshot.rangesHold)
        point.reset();
    const bool inBody = point && point->x() >= gutter && point->y() >= overlayBottom();
    std::optional<QString> candidate;
    std::optional<QString> under;
    if (inBody) {
        const QPointF body = bodyPoint(*point);
        const bool option = optionHeld();
        const auto top = [&](const QList<GridItem>& items, bool blocks) -> const GridItem* {
            const GridItem* best = nullptr;
            for (const GridItem& item : items) {
                if (blocks ? item.alpha != 1 : ((m_snapshot.othersInert && !isDraft(item)) || (option && isHeld(item))))
                    continue;
                if ((!best || item.z > best->z) && frameOf(item).contains(body))
                    best = &item;
            }
            return best;
        };
        if (!drag) {
            if (const GridItem* event = top(m_snapshot.events, false))
                candidate = event->key;
            if (m_snapshot.blocksShown && !m_snapshot.blocksInert) {
                if (const GridItem* block = top(m_snapshot.blocks, true); block && (m_snapshot.raised || !candidate))
                    candidate = block->key;
            }
        }
        if (!eventUnder(body)) {
            for (const GridOutline& outline : m_snapshot.outlines) {
                const QRectF frame(QPointF(x(outline.day, outline.left, outline.leftPts), y(outline.from)),
                    QPointF(x(outline.day, outline.right, outline.rightPts), y(outline.to)));
                if (outline.marquee && frame.contains(body))
                    under = outline.structureId;
            }
        }
    }
    if (under != reportedUnder) {
        reportedUnder = under;
        GridActions::call(actions.hoverStructure, under);
    }
    if (candidate == hoveredEvent)
        return;
    QSet<QString> refresh;
    if (hoveredEvent)
        refresh.insert(*hoveredEvent);
    if (candidate)
        refresh.insert(*candidate);
    hoveredEvent = candidate;
    Transaction transaction;
    transaction.setDuration(0.15);
    refreshItems(refresh);
}

void CalendarCanvas::refreshItems(const QSet<QString>& keys)
{
    const auto refresh = [&](const QList<GridItem>& items, QStringView letter) {
        for (const GridItem& item : items) {
            if (!keys.contains(item.key))
                continue;
            const QString key = letter + u'|' + item.key;
            if (const auto box = pool.value(key))
                configureBox(*box, key, item, frameOf(item), hoveredEvent == item.key && !drag);
        }
    };
    refresh(m_snapshot.events, u"e");
    refresh(m_snapshot.blocks, u"b");
}
