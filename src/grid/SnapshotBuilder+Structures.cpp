/*
 * Draws structures into the grid snapshot: blocks for listings and availability events, containers
 * and outlines for open spans, and the marks of the column being edited. Blocks are made in two
 * passes: addBlock settles colours and texts once per listing as a plan and cuts it by day, then
 * structuresPhase sorts the cuts, tiles each day and has fillBlock write the items. Outlines come
 * after the blocks, because tileOutlines aligns them with finished blocks, and containers in turn
 * take their width from the outlines. layoutMarks is the shared last step for every kind of mark.
 */
#include "grid/SnapshotBuilder.h"

#include "base/TimeText.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "records/CalendarInfo.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

// ---- Marks ----

QList<GridItem> SnapshotBuilder::layoutMarks(
    const QList<Mark>& marks, const RGB& rgb, bool selecting, bool resizable, bool dashed) const
{
    // An ordered map, so the result runs day by day in ascending order, which the stacking below
    // relies on when it looks back into the result.
    std::map<int, QList<GridItem>> byDay;
    for (const Mark& mark : marks) {
        const gridlooks::CardLook look = gridlooks::card(rgb, m_dark, !mark.disabled, dashed, m_surface);
        const QString title = clock(mark.start) + u" – "_s + clock(mark.end);
        for (const DayPiece& piece : m_days.pieces(mark.start, mark.end)) {
            GridItem item;
            // The piece gets a key of its own, while the source keeps the mark's key, so a piece
            // on any day leads back to the whole mark. In the same way start and end are those of
            // the mark, and from and to those of the piece.
            item.key = pieceKey(mark.key, piece);
            item.role = GridItem::Role::Mark;
            item.source.value = GridItem::Source::Mark { mark.key };
            item.day = piece.day;
            item.from = piece.from;
            item.to = piece.to;
            item.start = mark.start;
            item.end = mark.end;
            item.title = title;
            item.fill = look.fill;
            item.fillAlpha = look.fillAlpha;
            item.text = look.style.start;
            item.bar = look.style.strip;
            item.radius = GridLayout::cardRadius;
            item.selected = mark.selected;
            item.card = true;
            item.cardStyle = look.style;
            item.leftPts = GridLayout::itemGap;
            item.rightPts = -GridLayout::chipGap;
            // Outside selecting the radio stays unset rather than off, so none is shown.
            if (selecting)
                item.radio = mark.selected;
            item.resizable = resizable;
            byDay[piece.day].append(std::move(item));
        }
    }
    QList<GridItem> result;
    for (auto& [day, items] : byDay) {
        // Of two cards with the same start the longer goes first and so lies underneath, leaving
        // the shorter one visible on top.
        std::stable_sort(items.begin(), items.end(), [](const GridItem& a, const GridItem& b) {
            if (a.from != b.from)
                return a.from < b.from;
            return a.to > b.to;
        });
        // Placed cards whose end may still reach a later start, in placing order.
        std::vector<qsizetype> reaching;
        // Each card is set over the last placed one that still reaches its start. For 540–660,
        // 570–600 and 630–690 the second gets under 30 and the first tuckUnder 570. At the third,
        // the second has ended, so it lies 90 into the first, whose tuckUnder stays 570, the
        // earliest card over it.
        for (qsizetype k = 0; k < items.size(); ++k) {
            GridItem item = std::move(items[k]);
            item.z = int(k) + 1;
            // Strictly less: a card that ends exactly where the next begins still counts as
            // reaching it. Places in the result are kept instead of pointers, as the append below
            // may move its items.
            std::erase_if(reaching, [&](qsizetype at) { return result[at].to < item.from; });
            if (!reaching.empty()) {
                GridItem& below = result[reaching.back()];
                item.under = item.from - below.from;
                if (!below.tuckUnder)
                    below.tuckUnder = item.from;
            }
            result.append(std::move(item));
            reaching.push_back(result.size() - 1);
        }
    }
    return result;
}

SnapshotBuilder::Mark SnapshotBuilder::optionMark(const Poll::Option& option) const
{
    Mark mark;
    mark.key = option.optionId;
    // A dropped option is shown at its new time even though the poll still holds the old one.
    if (const auto moved = in.dropped().constFind(option.optionId); moved != in.dropped().cend()) {
        mark.start = moved->start;
        mark.end = moved->end;
    } else {
        mark.start = option.start;
        mark.end = option.end;
    }
    // Whether the option is past is judged by its stored times, not by the ones it was dropped on.
    mark.disabled = option.disabled.value_or(false) || option.isPast(in.now());
    mark.selected = in.selectedOptions().contains(option.optionId);
    return mark;
}

// ---- Blocks ----

std::pair<RGB, RGB> SnapshotBuilder::blockColours(const RGB& base) const
{
    return gridlooks::blockColours(base, m_style, m_dark, gridlooks::darkSurface(m_settings.blackDark));
}

// Settles everything about a block that is the same on all its days, so fillBlock has little left
// to do per piece. Without a structure id, as for availability events, the block can never count
// as edited.
void SnapshotBuilder::addBlock(const QString& key, const std::optional<QString>& structureId,
    const Listings::Listing& listing, const SharedEvent& event, const RGB& base, bool movable,
    const std::optional<EventRef>& ref)
{
    BlockPlan& plan = m_blockPlans.emplaceBack();
    plan.key = key;
    plan.structureId = structureId;
    // Kept by address, so the listing must neither move nor be destroyed until fillBlock has read
    // it.
    plan.listing = &listing;
    plan.event = event;
    plan.base = base;
    plan.ref = ref;
    plan.movable = movable;
    plan.selected = in.isSelected(key);
    plan.edited = structureId && m_structureViewId && *structureId == *m_structureViewId;
    if (plan.selected) {
        // White reads on it; an edited one's texts are settled below.
        plan.fill = plan.edited ? base : gridlooks::selectedFill(base);
        plan.text = RGB::white();
    } else if (plan.edited) {
        plan.fill = base.mixed(m_dark ? 0.45 : 0.55, m_surface);
    } else {
        std::tie(plan.fill, plan.text) = blockColours(base);
    }
    if (plan.edited) {
        // An edited block's white title and times are drawn over its open
        // spans, which lie above it filled, or over the block where no span
        // covers its top. In the dark the block, like the spans, is deepened
        // where they would not read on it (3:1). In the light scheme the
        // spans are the deeper ground: in its colour when the block is
        // selected, else laid over the surface at 72 %; where white would not
        // read on that, the texts are its colour, deepened only as far as
        // it takes to read on the span.
        if (m_dark) {
            plan.fill = plan.fill.readableOn(RGB::white(), RGB::readableRatio);
            plan.text = RGB::white();
        } else {
            const RGB span = plan.selected ? base : base.mixed(0.72, m_surface);
            // White has to read both on the span and on the block itself, since the text may lie
            // over either. If it fails on one of them, the text takes the structure's colour,
            // adjusted to read on the span.
            plan.text = RGB::contrast(RGB::white(), span) >= RGB::readableRatio
                    && RGB::contrast(RGB::white(), plan.fill) >= RGB::readableRatio
                ? RGB::white()
                : base.readableOn(span, RGB::readableRatio);
        }
    }
    // A selected block gets no bar here. Otherwise the bar has to stand out from the fill, so on a
    // fill of the plain colour it is darkened with black, since in the same colour it would
    // vanish.
    if (!plan.selected) {
        if (plan.edited)
            plan.bar = base.mixed(m_dark ? 0.65 : 0.72, m_surface);
        // A fill of the colour itself (deepened only where white would not read on it).
        else if (plan.fill == gridlooks::selectedFill(base))
            plan.bar = base.mixed(0.75, RGB::black());
        else
            plan.bar = base;
    }
    // Dereferencing the id is covered by the test before it, as edited implies that there is one.
    plan.stripeEdit = plan.edited && in.display(*structureId) == StructureDisplay::Stripes;
    plan.lifted = m_style != EventStyle::Classic && !plan.edited;
    plan.time = timeRange(listing.start, listing.end);
    // Only a block drawn in its stripe's lane looks its lane up.
    if (plan.stripeEdit)
        plan.laneBase
            = structureId.value_or(QString()) + u':' + seconds(listing.start) + u':' + seconds(listing.end) + u':';
    // Blocks without a structure, or with an unlisted one, get a number far beyond the position of
    // any listed structure.
    plan.rank = m_structureOrder.value(structureId.value_or(QString()), std::numeric_limits<int>::max() - 1);
    // Cuts refer to their plan by index, because m_blockPlans can grow and move its entries while
    // more blocks are added.
    const qsizetype index = m_blockPlans.size() - 1;
    for (const DayPiece& piece : pieces(listing.start, listing.end))
        m_blockCuts.push_back(BlockCut { index, piece, pieceKey(key, piece) });
}

// Writes one day piece of a block into an item already placed in s.blocks. It only reads plans and
// cuts; the share of the column is set by the caller afterwards.
void SnapshotBuilder::fillBlock(GridItem& item, const BlockCut& cut) const
{
    const BlockPlan& plan = m_blockPlans[cut.plan];
    const Listings::Listing& listing = *plan.listing;
    const DayPiece& piece = cut.piece;
    item.key = cut.key;
    item.role = GridItem::Role::Structure;
    item.source.value = GridItem::Source::Structure { plan.structureId, listing, plan.event };
    item.day = piece.day;
    item.from = piece.from;
    item.to = piece.to;
    item.start = listing.start;
    item.end = listing.end;
    item.title = listing.title;
    item.time = plan.time;
    item.fill = plan.fill;
    item.text = plan.text;
    item.radius = GridLayout::eventRadius;
    item.shadow = plan.lifted;
    // Lifted blocks are drawn with a shadow and a wider inner margin; the classic style and an
    // edited structure do without both.
    item.inset = plan.lifted ? QSizeF(11, 10) : QSizeF(10, 4);
    item.ref = plan.ref;
    item.editable = plan.movable;
    item.selected = plan.selected;
    item.bar = plan.bar;
    item.leftPts = 1;
    item.rightPts = -GridLayout::chipGap;
    item.labelAbove = plan.edited;
    item.z = plan.selected ? 11 : 10;
    // A block edited in stripe display overrides much of the look set above. It sits beside its
    // own stripe and is see-through unless selected, so its text is plain white or black by scheme
    // instead of the colour chosen for a fill.
    if (plan.stripeEdit) {
        const RGB& base = plan.base;
        // The lookup key is structure id, start, end and day joined by colons. It has to match the
        // keys under which m_stripeLaneOf was filled, or the block falls back to lying beside all
        // stripes of the day.
        const auto lane = m_stripeLaneOf.constFind(plan.laneBase + QString::number(piece.day));
        item.stripEdit = true;
        item.leftPts = lane != m_stripeLaneOf.cend() ? GridLayout::lead(*lane + 1, true)
                                                     : GridLayout::besideStripes(s, piece.day, true);
        item.labelAbove = false;
        item.shadow = false;
        item.fill = base;
        item.fillAlpha = 0;
        item.bar = base;
        item.text = m_dark ? RGB::white() : RGB::black();
        if (plan.selected) {
            item.fill = gridlooks::selectedFill(base);
            item.fillAlpha = 1;
            item.text = RGB::white();
        }
        // Two steps a lane leave room for the selection: lane 0 uses 10 and 11, lane 1 uses 12 and
        // 13. A selected block thus rises above its own lane but stays below the next.
        item.z += 2 * (lane != m_stripeLaneOf.cend() ? *lane : 0);
    }
}

// Runs the whole structure pass in a fixed order: ranks and the edited structure first, since
// addBlock reads both, then blocks, outlines, containers and finally the edit column's marks.
void SnapshotBuilder::structuresPhase()
{
    m_style = in.currentStyle();
    const QList<Structure>& structures = in.structures();
    // Maps each structure id to its place in the list. If an id occurs twice, the first place
    // counts.
    for (qsizetype i = 0; i < structures.size(); ++i)
        if (!m_structureOrder.contains(structures[i].id))
            m_structureOrder.insert(structures[i].id, int(i));
    const auto& edit = in.edit();
    if (edit && edit->view == EditView::Structure)
        m_structureViewId = edit->structureId;

    // Blocks of the shown structures.
    const QList<StructureLayer>& shown = in.shownLayers();
    // Counted beforehand to reserve once for all listings. Availability events and listings cut
    // over several days can still go beyond it, which only costs a reallocation.
    qsizetype listed = 0;
    for (const StructureLayer& layer : shown)
        listed += layer.listings.size();
    m_blockPlans.reserve(listed);
    m_blockCuts.reserve(std::size_t(listed));
    for (const StructureLayer& layer : shown) {
        const QString id = layer.id();
        // While editing, only the blocks of the edited structure are drawn.
        if (edit && edit->structureId != id)
            continue;
        const RGB base = layer.rgb().value_or(m_ink);
        const bool movable = in.editableStructure(id);
        for (const Listings::Listing& listing : layer.listings) {
            // Selection is looked up under this key, so its format has to stay the same between
            // builds. The start is part of it because the event id may be missing, and then tells
            // the listings of one structure apart.
            const QString key
                = u"s:"_s + id + u':' + listing.eventId.value_or(QString()) + u':' + seconds(listing.start);
            addBlock(key, id, listing, std::nullopt, base, movable, in.ref(listing));
        }
    }
    // Blocks of availability events.
    if (in.structureEventsShown() && !edit && !in.overlayStructures()) {
        // Availability events are drawn only with no edit and no structure overlay active. All-day
        // ones are left out, as allDayLanes places them.
        for (const CalendarEvent* event : std::as_const(m_windowEvents)) {
            if (!event->availability.value_or(false) || event->allDay)
                continue;
            // The listing is made here from the event, and addBlock keeps its address, so it is
            // stored in m_eventListings; a temporary would be gone before fillBlock runs.
            const Listings::Listing& listing = m_eventListings.emplace_back(
                Listings::Listing { event->start, event->end, event->title, event->eventId, event->calendarId });
            addBlock(u"a:"_s + event->calendarId + u':' + eventIdText(*event), std::nullopt, listing, shared(event),
                in.color(*event), in.editable(*event, false), event->ref());
        }
    }
    // Tiles, day by day: the cuts in day order (as planned within a day),
    // each made into its item in the picture once.
    std::stable_sort(m_blockCuts.begin(), m_blockCuts.end(),
        [](const BlockCut& a, const BlockCut& b) { return a.piece.day < b.piece.day; });
    s.blocks.reserve(s.blocks.size() + qsizetype(m_blockCuts.size()));
    QList<GridLayout::Slot> slots;
    // Walks the sorted cuts one day at a time, with first and last bounding that day as a
    // half-open range. Each day is tiled alone, so blocks on different days never share width.
    for (std::size_t first = 0; first < m_blockCuts.size();) {
        const int day = m_blockCuts[first].piece.day;
        std::size_t last = first + 1;
        while (last < m_blockCuts.size() && m_blockCuts[last].piece.day == day)
            ++last;
        slots.clear();
        for (std::size_t i = first; i < last; ++i) {
            const BlockCut& cut = m_blockCuts[i];
            const BlockPlan& plan = m_blockPlans[cut.plan];
            // Blocks in stripe display are placed by their lane, so they must not take width from
            // the tiled ones. They find no share below and keep the item's own left and right.
            if (!plan.stripeEdit)
                slots.append({ cut.key, cut.piece.from, cut.piece.to, plan.rank });
        }
        const QHash<QString, GridLayout::Share> shares = GridLayout::tiles(slots);
        for (std::size_t i = first; i < last; ++i) {
            GridItem& item = s.blocks.emplaceBack();
            fillBlock(item, m_blockCuts[i]);
            if (const auto share = shares.constFind(item.key); share != shares.cend()) {
                item.left = share->lead;
                item.right = share->lead + share->width;
            }
        }
        first = last;
    }
    // Emptied only once every item is written, as the cuts point into the plans by index and the
    // plans hold addresses of listings.
    m_blockCuts.clear();
    m_blockPlans.clear();

    // Containers and open-span outlines.
    const QString peopleBoth = CalendarModel::peopleLayerPrefix() + u"both"_s;
    for (const StructureLayer& layer : shown) {
        const QString id = layer.id();
        // In the light scheme the layer for both people is drawn in grey, whatever colour it has.
        const RGB base = !m_dark && id == peopleBoth ? Theme::gray()[6] : layer.rgb().value_or(m_ink);
        if ((edit && edit->structureId != id) || m_pageOrPoll || m_keepStripes
            || (m_noBlocks && in.display(id) == StructureDisplay::Stripes))
            continue;
        // Where blocks are not drawn, containers stand in for the listings. Their 0 to 1 is the
        // full column and stays only if finishOutlines finds no outline of the same structure over
        // them.
        if (m_noBlocks) {
            for (const Listings::Listing& listing : layer.listings) {
                const QString key = u"c:"_s + id + u':' + seconds(listing.start) + u':' + seconds(listing.end) + u':';
                const QString time = timeRange(listing.start, listing.end);
                for (const DayPiece& piece : pieces(listing.start, listing.end))
                    s.containers.append(GridContainer { key + QString::number(piece.day), piece.day, piece.from,
                        piece.to, 0, 1, base, listing.title, time, id });
            }
        }
        // The structure being edited keeps its plain colour at full strength, which is why its
        // branch below is empty; its spans are marked filled. As marquees all outlines are half
        // strength, and otherwise the colour follows the event style.
        const bool edited = m_structureViewId && id == *m_structureViewId;
        RGB colour = base;
        double alpha = 1;
        if (edited && !m_noBlocks) {
        } else if (m_noBlocks) {
            alpha = 0.5;
        } else {
            switch (m_style) {
            case EventStyle::Classic:
                colour = m_dark ? base.mixed(0.45, gridlooks::darkSurface(m_settings.blackDark))
                                : base.mixed(0.2, RGB::white());
                break;
            case EventStyle::Soft:
            case EventStyle::White:
                break;
            case EventStyle::Filled:
                colour = RGB::white();
                break;
            }
        }
        for (const Span& span : openSpans(layer)) {
            const QString key = u"o:"_s + id + u':' + seconds(span.start) + u':' + seconds(span.end) + u':';
            for (const DayPiece& piece : pieces(span.start, span.end)) {
                GridOutline outline;
                // The day makes the key unique for each piece of the span. tileOutlines hands
                // shares back by this key, so two outlines with the same one would get the same
                // place.
                outline.key = key + QString::number(piece.day);
                outline.day = piece.day;
                outline.from = piece.from;
                outline.to = piece.to;
                outline.color = colour;
                outline.alpha = alpha;
                outline.marquee = m_noBlocks;
                outline.filled = edited && !m_noBlocks;
                outline.structureId = id;
                s.outlines.append(std::move(outline));
            }
        }
    }
    // Resource-booking marquees.
    for (const BookedEvent& booked : in.marqueeBookings()) {
        const CalendarEvent& event = booked.event;
        const QString key = u"bm:"_s + event.calendarId + u':' + eventIdText(event) + u':';
        for (const DayPiece& piece : m_days.pieces(event.start, event.end)) {
            GridOutline outline;
            outline.key = key + QString::number(piece.day);
            outline.day = piece.day;
            outline.from = piece.from;
            outline.to = piece.to;
            outline.color = booked.booking.resource.rgb().value_or(Theme::structureDefault());
            outline.alpha = 0.6;
            outline.marquee = true;
            // Takes the resource's bookings id in place of a structure id, so that steps which
            // filter or rank outlines by structure treat these alike.
            outline.structureId = booked.booking.resource.bookingsId();
            s.outlines.append(std::move(outline));
        }
    }
    // Comes after all outlines and containers are added, since widths are shared out among all of
    // them at once.
    finishOutlines();
    editColumnMarks();
}

// Gives each outline its horizontal place. One that overlaps a solid block of its own structure
// takes over that block's edges; the rest are tiled among themselves. Blocks must have their final
// left and right by then.
void SnapshotBuilder::tileOutlines(bool filled, const QHash<QString, int>& rank)
{
    const bool shown = s.blocksShown;
    // The solid blocks by day, in the blocks' order: an outline looks only at its own day's.
    QHash<int, QList<const GridItem*>> solidByDay;
    if (shown)
        for (const GridItem& block : std::as_const(s.blocks))
            if (block.alpha == 1)
                solidByDay[block.day].append(&block);
    QList<GridLayout::Slot> slots;
    for (GridOutline& outline : s.outlines) {
        const GridItem* over = nullptr;
        if (const auto day = solidByDay.constFind(outline.day); day != solidByDay.cend())
            for (const GridItem* block : *day) {
                // Touching does not count as overlapping: a block 540–600 and an outline 600–660
                // stay apart. The first match in block order decides, even if more blocks lie
                // under the outline.
                if (!(block->from < outline.to && outline.from < block->to))
                    continue;
                const auto* structure = block->source.structure();
                if (structure && structure->id && *structure->id == outline.structureId) {
                    over = block;
                    break;
                }
            }
        if (over) {
            outline.left = over->left;
            outline.right = over->right;
            if (filled) {
                std::optional<RGB> colour;
                for (const StructureLayer& layer : in.layers())
                    if (layer.id() == outline.structureId) {
                        colour = layer.rgb();
                        break;
                    }
                // In the filled style the outline also records the layer's colour and the block's
                // right edge, falling back to ink if the layer is unknown or has no colour.
                outline.overhang = GridOutline::Overhang { colour.value_or(m_ink), over->right, over->rightPts };
            }
            continue;
        }
        // Shifts each day by 1440 minutes onto one common time line, so a single call can tile all
        // days without mixing them: 540 on day 2 becomes 2880 + 540 = 3420.
        const double offset = double(outline.day) * 1440;
        slots.append({ outline.key, outline.from + offset, outline.to + offset,
            rank.value(outline.structureId, GridLayout::noRank) });
    }
    const QHash<QString, GridLayout::Share> shares = GridLayout::tiles(slots);
    // Outlines placed over a block were not handed in and find no share, so their edges stand.
    for (GridOutline& outline : s.outlines)
        if (const auto share = shares.constFind(outline.key); share != shares.cend()) {
            outline.left = share->lead;
            outline.right = share->lead + share->width;
        }
}

// Settles what depends on the outlines as a whole. Tiling has to come first, because containers,
// edge insets and event borders all read the outlines' final places.
void SnapshotBuilder::finishOutlines()
{
    tileOutlines(!m_noBlocks && m_style == EventStyle::Filled, m_structureOrder);
    for (GridContainer& container : s.containers) {
        // The first matching outline replaces the container's full width and later ones widen it:
        // outlines at 0–0.5 and 0.5–1 give 0–1. Without the flag, the initial 0 to 1 could never
        // become narrower.
        bool any = false;
        for (const GridOutline& outline : std::as_const(s.outlines)) {
            // The cheap tests first: most outlines lie on other days or times.
            if (outline.day != container.day || !(outline.from < container.to && container.from < outline.to)
                || outline.structureId != container.structureId)
                continue;
            container.left = any ? std::min(container.left, outline.left) : outline.left;
            container.right = any ? std::max(container.right, outline.right) : outline.right;
            any = true;
        }
    }
    bool marquee = false;
    QHash<int, QList<const GridOutline*>> marqueesByDay;
    for (GridOutline& outline : s.outlines) {
        if (!outline.marquee)
            continue;
        marquee = true;
        // Insets in points go only to marquees that touch an edge of the column; inner edges
        // between neighbours stay flush. The left inset clears that day's lanes.
        if (outline.right == 1)
            outline.rightPts = -GridLayout::chipGap;
        if (outline.left == 0)
            outline.leftPts = GridLayout::lead(s.lanes.value(outline.day, 0));
    }
    // A pass of its own, because pointers to the outlines are kept: they are taken after the last
    // write and through as_const, so the list cannot detach and leave them dangling.
    for (const GridOutline& outline : std::as_const(s.outlines))
        if (outline.marquee)
            marqueesByDay[outline.day].append(&outline);
    // An event lying under a marquee is given a border in the surface colour to set it off from
    // the outline. One that already has a border keeps it.
    for (GridItem& item : s.events) {
        if (item.border)
            continue;
        const auto day = marqueesByDay.constFind(item.day);
        if (day == marqueesByDay.cend())
            continue;
        for (const GridOutline* outline : *day)
            if (outline->from < item.to && item.from < outline->to) {
                item.border = m_surface;
                break;
            }
    }
    // Marquees dim the other events only if nothing else has done so; a value already below 1 is
    // left alone.
    if (s.othersAlpha == 1 && marquee)
        s.othersAlpha = 0.65;
}

// ---- Edit-column marks ----

void SnapshotBuilder::editColumnMarks()
{
    // Needs an edit with either a known structure or a quick poll, the one kind of poll edited
    // here without a structure.
    const auto& edit = in.edit();
    const auto& editPoll = in.editPoll();
    if (!edit || !(in.editStructure() || (edit->view == EditView::Poll && editPoll && editPoll->isQuick())))
        return;
    std::optional<RGB> structureColour;
    if (in.editStructure())
        structureColour = in.editStructure()->rgb();
    const RGB markColor = structureColour.value_or(Theme::slotDefault());

    if (edit->view == EditView::Page) {
        if (!edit->pageId)
            return;
        const bool off = in.editPage() && in.editPage()->off.value_or(false);
        QList<Mark> marks;
        for (const Span& slot : in.pageSlots()) {
            // Made from the start in whole seconds, so a slot at 1,800,000 ms gives slot-1800.
            // Selected options are looked up under the same text, so both sides must build it
            // alike.
            const QString key = u"slot-"_s + QString::number(slot.start.toMSecsSinceEpoch() / 1000);
            marks.append(Mark { key, slot.start, slot.end, off, in.selectedOptions().contains(key) });
        }
        s.marks = layoutMarks(marks, markColor, false, false, false);
        // Set after the layout, which gives every card the fill strength of its look; a selected
        // slot is made solid.
        for (GridItem& item : s.marks)
            if (item.selected)
                item.fillAlpha = 1;
    } else if (edit->view == EditView::Poll) {
        if (!editPoll)
            return;
        const Poll& poll = *editPoll;
        // A draft is known by its fixed id. It can be edited whatever its status says, whereas any
        // other poll has to be open.
        const bool isDraft = poll.id == EditState::draftPoll();
        s.selecting = !in.selectedOptions().isEmpty();
        s.quickPoll = in.pollDraftQuick() && isDraft;
        s.marksEditable = poll.status == u"open"_s || isDraft;
        s.marksClickable = s.marksEditable;
        s.markFreeLength = poll.lengthMode == u"free"_s;
        // With no length mode, or the page mode, the poll's own length counts; any other mode, the
        // free one included, uses the custom minutes. Where the value is missing it is 60.
        if (!poll.lengthMode || *poll.lengthMode == u"page"_s)
            s.markMinutes = int(poll.length ? poll.length->minutes().value_or(60) : 60);
        else
            s.markMinutes = int(poll.customMinutes.value_or(60));
        QList<Mark> marks;
        for (const Poll::Option& option : poll.options)
            marks.append(optionMark(option));
        // Marks can be resized only if they are editable, and for a quick poll only in the free
        // length mode. s.selecting and s.marksEditable must be set before this line.
        s.marks = layoutMarks(marks, markColor, s.selecting, s.marksEditable && (s.markFreeLength || !poll.isQuick()));
        if (poll.isQuick()) {
            // A quick poll is drawn like an event: in the colour stored for it, else that of the
            // default calendar, else the mark colour.
            std::optional<RGB> q;
            if (const auto found = in.quickPollColors().constFind(poll.id); found != in.quickPollColors().cend())
                q = *found;
            if (!q && in.defaultCalendar())
                for (const CalendarInfo& info : in.calendarInfos())
                    if (info.id == *in.defaultCalendar()) {
                        q = RGB::fromHex(info.backgroundColor);
                        break;
                    }
            const gridlooks::EventLook look
                = gridlooks::eventLook(q.value_or(markColor), std::nullopt, m_dark, m_surface);
            const QString title = isDraft && poll.title.isEmpty() ? in.nextPollName() : poll.title;
            // Restyles finished cards as events. The title from layoutMarks holds the times, so
            // the poll's name replaces it and the times move to their own field.
            for (GridItem& item : s.marks) {
                if (item.stripes)
                    continue;
                item.eventLook = true;
                item.card = false;
                item.title = title;
                item.time = timeRange(item.start, item.end);
                item.radius = GridLayout::eventRadius;
                item.fill = look.fill;
                item.text = look.text;
                item.bar = look.bar;
            }
        }
    } else {
        return;
    }
    // Reached for pages and polls alike. It replaces the plain gap set by layoutMarks with one
    // that clears the day's stripes, so it has to come after the layout.
    for (GridItem& item : s.marks)
        item.leftPts = GridLayout::besideStripes(s, item.day, s.regularStripes) + GridLayout::cardGap;
}
