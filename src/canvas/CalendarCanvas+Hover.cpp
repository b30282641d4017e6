// Hover: the outline, stripe, event or block and the structure under the
// pointer are lit and the structure reported; only the structures and boxes
// whose look changes are laid out again.

#include "canvas/CalendarCanvas.h"
#include "canvas/Transaction.h"

#include <algorithm>

// Works out every candidate first, then compares them with `m_hover` and lays out only what
// differs. No point, or one outside the body, leaves the candidates empty, which puts out whatever
// was lit.
void CalendarCanvas::hover(std::optional<QPointF> point)
{
    // While ranges hold, the pointer is treated as having left.
    if (m_snapshot.rangesHold)
        point.reset();
    const bool inBody = point && point->x() >= gutter && point->y() >= overlayBottom();
    std::optional<QString> outlineCandidate;
    std::optional<QString> stripeCandidate;
    std::optional<QString> eventCandidate;
    std::optional<QString> structureCandidate;
    std::optional<QString> under;
    if (inBody) {
        const QPointF body = bodyPoint(*point);
        const bool option = optionHeld();
        const bool onEvent = eventUnder(body);
        const std::optional<GridStripe> stripe = stripeUnder(body);
        const GridOutline* marquee = nullptr;
        if (!onEvent) {
            // The search runs to the end, so the last marquee outline that holds the point wins.
            // An event under the pointer hides them all.
            for (const GridOutline& outline : m_snapshot.outlines) {
                if (outline.marquee && outlineFrame(outline).contains(body))
                    marquee = &outline;
            }
        }
        // Outlines, stripes and structures light up only while the focus is shown; `under` is
        // still reported without it.
        if (m_transitions.focusShown) {
            if (marquee)
                outlineCandidate = marquee->key;
            if (stripe)
                stripeCandidate = stripeKey(*stripe);
            // A stripe's key serves as the structure's key too. Failing that, the first container
            // holding the point supplies one from its structure and day, such as `s1|3` for
            // structure `s1` on day 3.
            structureCandidate = stripeCandidate;
            if (!structureCandidate) {
                for (const GridContainer& container : m_snapshot.containers) {
                    if (containerFrame(container).contains(body)) {
                        structureCandidate = container.structureId + u'|' + QString::number(container.day);
                        break;
                    }
                }
            }
        }
        const auto top = [&](const QList<GridItem>& items, bool blocks) -> const GridItem* {
            const GridItem* best = nullptr;
            for (const GridItem& item : items) {
                // Follows the rules of `hit`: blocks count only at full alpha, events are skipped
                // when inert unless they are drafts, and held ones when the option key is down.
                if (blocks ? item.alpha != 1 : ((m_snapshot.othersInert && !isDraft(item)) || (option && isHeld(item))))
                    continue;
                if ((!best || item.z > best->z) && frameOf(item).contains(body))
                    best = &item;
            }
            return best;
        };
        // During a drag no event or block becomes a candidate, so one lit before the drag goes
        // dark on the next call.
        if (!drag) {
            if (const GridItem* event = top(m_snapshot.events, false))
                eventCandidate = event->key;
            if (m_snapshot.blocksShown && !m_snapshot.blocksInert) {
                if (const GridItem* block = top(m_snapshot.blocks, true);
                    block && (m_snapshot.raised || !eventCandidate))
                    eventCandidate = block->key;
            }
        }
        if (stripe)
            under = stripe->structureId;
        else if (marquee)
            under = marquee->structureId;
    }
    if (under != m_hover.reportedUnder) {
        // Stored before the action is called, so an action that leads back here with the same
        // structure does not report it twice.
        m_hover.reportedUnder = under;
        GridActions::call(actions.hoverStructure, under);
    }

    if (structureCandidate != m_hover.hoveredStructure) {
        QSet<QString> scope;
        // Both the structure being left and the one being entered are in scope, since one has to
        // go dark as the other lights up.
        for (const std::optional<QString>& key : { m_hover.hoveredStructure, structureCandidate }) {
            if (key)
                scope.insert(*key);
        }
        m_hover.hoveredStructure = structureCandidate;
        Transaction transaction;
        transaction.setDuration(0.15);
        m_pieces.layoutScope = scope;
        layoutContainers(m_snapshot.dark);
        layoutOutlines();
        // The scope is shared by the layout methods, so it is cleared at once; otherwise later
        // layouts would still see it.
        m_pieces.layoutScope.reset();
    }

    if (outlineCandidate == m_hover.hoveredOutline && stripeCandidate == m_hover.hoveredStripe
        && eventCandidate == m_hover.hoveredEvent)
        return;
    const bool eventChanged = eventCandidate != m_hover.hoveredEvent;
    QSet<QString> scope;
    // Outline and block keys are first turned into the `structure|day` form the scope uses; stripe
    // keys go in as they are. An event that is not a block adds nothing.
    for (const std::optional<QString>& key :
        { groupOfOutline(m_hover.hoveredOutline), groupOfOutline(outlineCandidate), m_hover.hoveredStripe,
            stripeCandidate, groupOfBlock(m_hover.hoveredEvent), groupOfBlock(eventCandidate) }) {
        if (key)
            scope.insert(*key);
    }
    QSet<QString> refresh;
    for (const std::optional<QString>& key : { m_hover.hoveredEvent, eventCandidate }) {
        if (key)
            refresh.insert(*key);
    }
    // The new state must be in place before the layouts below: `refreshItems` compares each key
    // with `hoveredEvent` to decide which box is lit.
    m_hover.hoveredOutline = outlineCandidate;
    m_hover.hoveredStripe = stripeCandidate;
    m_hover.hoveredEvent = eventCandidate;
    Transaction transaction;
    transaction.setDuration(0.15);
    if (!scope.isEmpty()) {
        m_pieces.layoutScope = scope;
        layoutOutlines();
        layoutStripes(m_snapshot.dark);
        m_pieces.layoutScope.reset();
    }
    if (eventChanged) {
        refreshItems(refresh);
        // Labels are laid out again only if the item left or entered is a block; moving between
        // events leaves them alone.
        if (std::any_of(m_snapshot.blocks.cbegin(), m_snapshot.blocks.cend(),
                [&](const GridItem& block) { return refresh.contains(block.key); }))
            layoutLabels(m_snapshot.dark);
    }
}

std::optional<QString> CalendarCanvas::groupOfOutline(const std::optional<QString>& key) const
{
    if (!key)
        return std::nullopt;
    for (const GridOutline& outline : m_snapshot.outlines) {
        if (outline.key == *key)
            return outline.structureId + u'|' + QString::number(outline.day);
    }
    // A key remembered from an earlier snapshot may have no outline any more; it then adds no
    // group to the scope.
    return std::nullopt;
}

std::optional<QString> CalendarCanvas::groupOfBlock(const std::optional<QString>& key) const
{
    if (!key)
        return std::nullopt;
    for (const GridItem& block : m_snapshot.blocks) {
        if (block.key != *key)
            continue;
        // A block without a structure, or whose structure has no id, belongs to no group.
        const GridItem::Source::Structure* structure = block.source.structure();
        if (structure && structure->id)
            return *structure->id + u'|' + QString::number(block.day);
        return std::nullopt;
    }
    return std::nullopt;
}

// Reconfigures just the boxes of the given keys, without a full item layout. Items with no box in
// the pool are skipped, and none is made for them.
void CalendarCanvas::refreshItems(const QSet<QString>& keys)
{
    const double ratio = scale();
    const auto refresh = [&](const QList<GridItem>& items, QStringView letter) {
        for (const GridItem& item : items) {
            if (!keys.contains(item.key))
                continue;
            // Pool keys carry a letter for their list, so event `42` is found under `e|42` and a
            // block with the same key under `b|42`. The letters must match the prefixes
            // `layoutItems` uses, or no box is found.
            const QString key = letter + u'|' + item.key;
            if (const auto box = pool.value(key))
                configureBox(*box, key, item, frameOf(item), m_hover.hoveredEvent == item.key && !drag, ratio);
        }
    };
    refresh(m_snapshot.events, u"e");
    refresh(m_snapshot.blocks, u"b");
}
