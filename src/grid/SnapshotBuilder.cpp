/*
 * Turns a GridInput into a GridSnapshot: build() picks the events that touch the day window, sets
 * the frame values, lays stripes into lanes per day and then runs the remaining phases in a fixed
 * order. The phases share state through members, so the flags and colours that setTopLevel()
 * stores steer the stripe code after it. Times are cut into day pieces, and text keys made from
 * times and day let one step find the lane another step worked out. Repeated keys are told apart
 * at the end, once the lists are filled.
 */
#include "grid/SnapshotBuilder.h"

#include "base/Perf.h"
#include "base/TimeText.h"
#include "model/workspaces/OpenSpans.h"
#include "ui/icons/Phosphor.h"
#include "ui/style/Theme.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

// The input is held by reference, so it must outlive the builder; the settings are copied.
SnapshotBuilder::SnapshotBuilder(const GridInput& input, bool dark, const GridBuildSettings& settings)
    : in(input)
    , m_dark(dark)
    , m_settings(settings)
    , m_days(input.anchor(), settings.calendar, input.loadedDays())
    , m_surface(gridlooks::surface(dark, settings.blackDark))
{
}

GridSnapshot SnapshotBuilder::snapshot(const GridInput& input, bool dark, const GridBuildSettings& settings)
{
    GridSnapshot result
        = Perf::measure(u"snapshot built"_s, [&] { return SnapshotBuilder(input, dark, settings).build(); });
    // Greying comes after build() has returned, so it is outside the measured time and a direct
    // call to build() yields the ungreyed picture.
    if (input.googleLapse())
        result.greyed();
    return result;
}

QString SnapshotBuilder::seconds(const QDateTime& date) const
{
    // The division is by 1000.0, so milliseconds reach the formatter as a fraction. Keys compare
    // this text, so both sides of a lookup must get it from here.
    return Selection::secondsText(double(date.toMSecsSinceEpoch()) / 1000.0);
}

QString SnapshotBuilder::eventIdText(const CalendarEvent& event) const
{
    return event.eventId.value_or(event.id.toString(QUuid::WithoutBraces).toUpper());
}

QString SnapshotBuilder::pieceKey(const QString& base, const DayPiece& piece)
{
    // The first piece keeps the plain key, so an item that fits in one day has no suffix; later
    // pieces of "a" become "a#1", "a#2".
    return piece.index == 0 ? base : base + u'#' + QString::number(piece.index);
}

GridItem SnapshotBuilder::eventPiece(
    const SharedEvent& event, const QString& key, const DayPiece& piece, const QString& title, const QString& time)
{
    GridItem item;
    item.key = pieceKey(key, piece);
    item.role = GridItem::Role::Event;
    item.source.value = GridItem::Source::Event { event };
    item.day = piece.day;
    item.from = piece.from;
    item.to = piece.to;
    // Start and end are those of the whole event, whereas from and to above cover just this day's
    // piece.
    item.start = event->start;
    item.end = event->end;
    item.title = title;
    item.time = time;
    item.radius = GridLayout::eventRadius;
    return item;
}

const QList<DayPiece> SnapshotBuilder::pieces(const QDateTime& start, const QDateTime& end)
{
    // An invalid time has no meaningful millisecond value to use as a cache key, so such a range
    // goes straight to m_days and is not stored.
    if (!start.isValid() || !end.isValid())
        return m_days.pieces(start, end);
    const std::pair<qint64, qint64> range { start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch() };
    if (const auto kept = m_pieces.constFind(range); kept != m_pieces.cend())
        return *kept;
    // The list is returned by value, so a caller may loop over it while further calls insert into
    // m_pieces and move its entries.
    return *m_pieces.insert(range, m_days.pieces(start, end));
}

QList<Span> SnapshotBuilder::openSpans(const StructureLayer& layer) const
{
    // The leading :: is needed: without it the name would resolve to this member, which hides the
    // free function.
    return ::openSpans(
        layer, in.events(), in.bookingsCalendarIds(), [this](const CalendarEvent& event) { return in.booking(event); });
}

void SnapshotBuilder::addPhaseMark(const QString& label)
{
    m_phaseMarks.append({ label, Perf::now() });
}

void SnapshotBuilder::writePhaseLog() const
{
    // Clock values are in seconds, hence the factors of 1000. Each part is the time since the
    // previous mark: marks 2 ms and 5 ms after the start print as 2.0 and 3.0, and whatever
    // follows the last mark is counted as the rest. Builds at or under the threshold log nothing.
    const double now = Perf::now();
    if ((now - m_buildStart) * 1000 <= Perf::thresholdMs)
        return;
    QStringList parts;
    double previous = m_buildStart;
    for (const PhaseMark& mark : m_phaseMarks) {
        parts.append(mark.label + u' ' + QString::asprintf("%.1f", (mark.time - previous) * 1000));
        previous = mark.time;
    }
    Perf::note(u"snapshot parts "_s + parts.join(u" · "_s) + u" · rest "_s
        + QString::asprintf("%.1f", (now - previous) * 1000) + u" ("_s + QString::number(m_windowEvents.size())
        + u" events)"_s);
}

// Call once per builder: the phases append to members without clearing them, and the finished
// picture is moved out at the end.
GridSnapshot SnapshotBuilder::build()
{
    m_buildStart = Perf::now();
    // A copy of a list shares its events; reading it (never writing) keeps it shared.
    m_shown = std::make_shared<const QList<CalendarEvent>>(in.visibleEvents());
    // Both comparisons are strict, so an event that ends exactly when the window starts, or starts
    // exactly when it ends, is left out. The pointers lead into m_shown, whose list is const and
    // so never reallocates under them. With no window, all shown events count.
    if (const auto& window = m_days.window()) {
        for (const CalendarEvent& event : *m_shown)
            if (event.end > window->first && event.start < window->second)
                m_windowEvents.append(&event);
    } else {
        for (const CalendarEvent& event : *m_shown)
            m_windowEvents.append(&event);
    }
    addPhaseMark(u"shown"_s);

    // Has to run before the stripes, which read m_noBlocks, m_editedId and m_ink from it.
    setTopLevel();
    stripesPhase();
    addPhaseMark(u"stripes"_s);
    eventsPhase();
    addPhaseMark(u"events"_s);
    structuresPhase();
    addPhaseMark(u"structures"_s);
    allDayLanes();
    ownBooking();
    if (const auto& edit = in.edit(); edit && edit->view == EditView::Poll && in.editStructure() && in.editPoll())
        cardOverlay(*in.editStructure(), !in.selectedOptions().isEmpty());
    peekPreview();
    bookingItems();
    recedeEvents();
    fitRuns();
    // Must follow the phases that add items, since a key added later would not be checked for
    // repeats.
    uniqueKeys();

    // The picture is complete: hand it out without a copy.
    GridSnapshot result = std::move(s);
    // Logged after the picture is moved out, which is fine because the log reads the marks and
    // m_windowEvents but not the picture.
    writePhaseLog();
    return result;
}

GridRange SnapshotBuilder::gridRange(const PickedRange& range) const
{
    GridRange result;
    result.fromDay = m_days.dayIndex(range.start);
    result.from = m_days.minutes(range.start);
    // The end is exclusive, so the last day is taken from one second before it. A range from
    // Monday 22:00 to Tuesday 00:00 ends on Monday, and as its end reaches the next day's start,
    // the end minute becomes 1440 instead of Tuesday's 0.
    result.toDay = m_days.dayIndex(range.end.addSecs(-1));
    const QDateTime next = m_days.dayStart(result.toDay + 1);
    result.to = range.end >= next ? 1440 : m_days.minutes(range.end);
    result.allDay = range.allDay;
    return result;
}

// Fills the snapshot's frame values and the flags later phases depend on. Order matters inside
// too: m_pageOrPoll and s.focus are set before the values derived from them.
void SnapshotBuilder::setTopLevel()
{
    const auto& edit = in.edit();
    m_pageOrPoll = edit && (edit->view == EditView::Page || edit->view == EditView::Poll);

    s.first = in.anchor();
    s.dayCount = int(in.days().size());
    s.overlayWeekTurns = in.overlayWeekTurns();
    s.loaded = in.loadedDays();
    s.version = in.loadVersion();
    s.hourHeight = in.hourHeight();
    s.dark = m_dark;
    s.reveal = in.reveal();
    s.raised = in.overlayOn();
    s.focus = in.focusOverlay();
    s.preview = !edit && in.hoverStructures();
    s.focusWhite = in.currentStyle() == EventStyle::White;
    s.blocksShown = in.structureEventsShown() && !s.focus && !m_pageOrPoll;
    s.othersAlpha = s.focus ? 0.28 : in.othersOpacity();
    s.blurOthers = s.focus || (edit && edit->view == EditView::Structure);
    s.othersSharp = edit.has_value();
    m_noBlocks = !s.blocksShown;
    s.canDraw = in.canDraw();
    s.canRange = in.canDraw() || m_pageOrPoll;
    s.clickRanges = in.clickPicksTime();
    s.canDrawUnheld = in.canDrawUnheld();
    if (const auto& selection = in.selection())
        s.selectedKey = selection->key;
    for (const PickedRange& range : in.editRanges())
        s.ranges.append(gridRange(range));

    for (const PrivateLink& link : in.privateLinks())
        for (const PrivateLink::Part& part : link.spans())
            for (const DayPiece& piece : m_days.pieces(part.from, part.to))
                s.linkSpans.append(GridLinkSpan { piece.day, piece.from, piece.to, link.structureId, link.token });

    if (in.rangePanelShown() && !in.drafting()) {
        s.rangeLit = true;
        s.rangesHold = true;
        // Caps the opacity on dark grounds rather than setting it: 0.6 drops to 0.28, while 0.2
        // stays as it is.
        if (m_dark)
            s.othersAlpha = std::min(s.othersAlpha, 0.28);
    }
    s.editStamp = in.undoVersion();
    if (const auto& cursor = in.editCursor())
        s.cursor = GridSnapshot::Cursor { m_days.dayIndex(*cursor), m_days.minutes(*cursor) };
    s.othersInertUnheld = edit.has_value() || in.overlayHeld();
    s.othersInert = s.focus || s.othersInertUnheld;
    s.blocksInert = m_pageOrPoll;

    // The colour for drawing is looked for in order: the edited structure's own, then the default
    // calendar's background, then the theme's default.
    std::optional<RGB> draw;
    if (const auto& structure = in.editStructure())
        draw = structure->rgb();
    if (!draw && in.defaultCalendar())
        for (const CalendarInfo& info : in.calendarInfos())
            if (info.id == *in.defaultCalendar()) {
                draw = RGB::fromHex(info.backgroundColor);
                break;
            }
    s.drawColor = draw.value_or(Theme::structureDefault());
    s.gridOverEvents = in.gridOverEvents();
    s.drawAsAvailability = in.activeStructure().has_value() && in.benchReady();
    m_ink = m_dark ? Theme::inkDark() : Theme::ink();

    for (const StructureLayer& layer : in.layers()) {
        const QString id = layer.id();
        // An icon name that Phosphor does not resolve gets no emblem entry, but the structure's
        // name is recorded either way.
        if (const auto icon = Phosphor::icon(layer.structure.icon))
            s.emblems.insert(id, *icon);
        s.emblemNames.insert(id, layer.structure.name);
    }
    m_keepStripes
        = edit && edit->view == EditView::Structure && in.display(edit->structureId) == StructureDisplay::Stripes;
    // Either flag implies that an edit is present, so the dereference below holds. Without them,
    // the structure of one's own booking takes the role of the edited one.
    if (m_pageOrPoll || m_keepStripes)
        m_editedId = edit->structureId;
    else if (const auto& own = in.ownBooking())
        m_editedId = own->structureId;
    s.stripesKept = m_keepStripes;
    if (const auto& peek = in.peekStructure()) {
        // A peeked id may belong to no structure in the input; then nothing is lit and stripesKept
        // keeps its earlier value.
        const bool exists = std::any_of(in.structures().cbegin(), in.structures().cend(),
            [&](const Structure& structure) { return structure.id == *peek; });
        if (exists) {
            s.litStripes = *peek;
            s.stripesKept = true;
        }
    }
    s.regularStripes = m_editedId.has_value();
}

void SnapshotBuilder::stripesPhase()
{
    // Stripes are drawn when blocks are hidden or one structure is singled out; otherwise the
    // listings' lanes stay empty.
    if (!m_noBlocks && !m_editedId)
        return;
    const StripeLayers layers = stripeLayers();
    // Lane order has to be known before any stripe is added, because addStripes() skips days and
    // owners it does not find there. Each StripeOwner also refers to this hash, so it must live
    // through the loop.
    const QHash<int, QStringList> dayOrder = stripeDayOrder(layers.lanes);
    for (const StructureLayer* layer : layers.owners)
        addOwnerStripes(*layer, dayOrder);
}

// Owners get stripes drawn; lanes merely reserve a place. The two differ so that a structure can
// sit in its usual lane beside others whose stripes are not being drawn. The pointers lead into
// the input's layer lists.
SnapshotBuilder::StripeLayers SnapshotBuilder::stripeLayers() const
{
    StripeLayers layers;
    auto allLayers = [this](auto&& visit) {
        for (const StructureLayer& layer : in.layers())
            visit(layer);
        for (const StructureLayer& layer : in.resourceLayers())
            visit(layer);
    };
    const auto& edit = in.edit();
    if (m_editedId) {
        allLayers([&](const StructureLayer& layer) {
            const QString id = layer.id();
            if (id == *m_editedId)
                layers.owners.append(&layer);
            // The edited structure takes a lane even if it is hidden or not displayed as stripes;
            // the others need both to be visible and to be in stripe display.
            if (id == *m_editedId
                || (in.display(id) == StructureDisplay::Stripes && !in.hiddenStructures().contains(id)))
                layers.lanes.append(&layer);
        });
        return layers;
    }
    for (const StructureLayer& layer : in.shownLayers())
        if (in.display(layer.id()) == StructureDisplay::Stripes)
            layers.owners.append(&layer);
    // While hovering, hidden structures under the hover also take part in the lane order, whether
    // or not they own stripes.
    if (!edit && in.hoverStructures()) {
        const QSet<QString>& hover = *in.hoverStructures();
        allLayers([&](const StructureLayer& layer) {
            const QString id = layer.id();
            if (in.display(id) == StructureDisplay::Stripes
                && (!in.hiddenStructures().contains(id) || hover.contains(id)))
                layers.lanes.append(&layer);
        });
    } else {
        layers.lanes = layers.owners;
    }
    return layers;
}

QHash<int, QStringList> SnapshotBuilder::stripeDayOrder(const QList<const StructureLayer*>& laneLayers)
{
    // Per day, the lane layers with a listing piece that day, in layer order.
    QHash<QString, int> layerOrder;
    // If an id appears in several layers, its first position counts.
    for (qsizetype i = 0; i < laneLayers.size(); ++i)
        if (!layerOrder.contains(laneLayers[i]->id()))
            layerOrder.insert(laneLayers[i]->id(), int(i));
    QHash<int, QStringList> dayOrder;
    for (const StructureLayer* layer : laneLayers) {
        const QString id = layer->id();
        for (const Listings::Listing& listing : layer->listings)
            for (const DayPiece& piece : pieces(listing.start, listing.end)) {
                QStringList& ids = dayOrder[piece.day];
                if (!ids.contains(id))
                    ids.append(id);
            }
    }
    for (auto it = dayOrder.begin(); it != dayOrder.end(); ++it) {
        // Ids are usually in order already; sorting matters when an id repeats. With layers A, B,
        // A where the first A has no piece that day, B is appended before A, and the sort puts A
        // back in front.
        std::stable_sort(it->begin(), it->end(),
            [&](const QString& a, const QString& b) { return layerOrder.value(a) < layerOrder.value(b); });
        s.lanes.insert(it.key(), int(it->size()));
    }
    return dayOrder;
}

void SnapshotBuilder::addOwnerStripes(const StructureLayer& layer, const QHash<int, QStringList>& dayOrder)
{
    StripeOwner owner { layer.id(), m_ink, dayOrder, {} };
    // The ink colour set above remains for a layer without a colour of its own.
    if (const auto rgb = layer.rgb())
        owner.colour = m_dark ? *rgb : rgb->vivid();
    // With an edited id set, stripeLayers() makes that structure the sole owner, so the layer here
    // is the edited one. Otherwise the sub-lanes stay empty and both lookups return 0.
    if (m_editedId)
        owner.subLanes = editedSubLanes(layer);
    for (const Listings::Listing& listing : layer.listings)
        addStripes(owner, listing.start, listing.end, listing.title, false);
    for (const Span& span : openSpans(layer))
        addStripes(owner, span.start, span.end, QString(), true);
}

SnapshotBuilder::SubLanes SnapshotBuilder::editedSubLanes(const StructureLayer& layer)
{
    struct Cut {
        QString key;
        DayPiece piece;
        int order = 0;
    };
    SubLanes result;
    std::map<int, QList<Cut>> byDay;
    int order = 0;
    for (const Listings::Listing& listing : layer.listings) {
        // This text plus the day must match the key addStripes() builds from its pieceBase, or
        // listingLane() would fall back to lane 0.
        const QString base = seconds(listing.start) + u':' + seconds(listing.end) + u':';
        for (const DayPiece& piece : pieces(listing.start, listing.end))
            byDay[piece.day].append({ base + QString::number(piece.day), piece, order++ });
    }
    for (auto& [day, cuts] : byDay) {
        // Earlier pieces come first and, at the same start, longer ones: 540–720 goes before
        // 540–600. Lanes are matched to cuts by index below, so the order must not change after
        // packing.
        std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
            if (a.piece.from != b.piece.from)
                return a.piece.from < b.piece.from;
            return a.piece.to > b.piece.to;
        });
        QList<GridLayout::Span> spans;
        for (const Cut& cut : cuts)
            spans.append({ cut.piece.from, cut.piece.to });
        const QList<int> lanes = GridLayout::packLanes(spans);
        for (qsizetype i = 0; i < cuts.size(); ++i) {
            result.ofPiece.insert(cuts[i].key, lanes[i]);
            result.byDay[day].append({ cuts[i].piece.from, cuts[i].piece.to, lanes[i] });
        }
    }
    return result;
}

void SnapshotBuilder::addStripes(
    const StripeOwner& owner, const QDateTime& start, const QDateTime& end, const QString& title, bool solid)
{
    const QString& id = owner.id;
    const QString startText = seconds(start);
    const QString keyBase = u"t:"_s + id + (solid ? u":o:"_s : u":l:"_s) + startText + u':';
    QString pieceBase;
    if (!solid)
        pieceBase = startText + u':' + seconds(end) + u':';
    for (const DayPiece& piece : pieces(start, end)) {
        const auto order = owner.dayOrder.constFind(piece.day);
        // A day on which no lane layer has a listing piece has no entry, so an open span there
        // draws no stripe.
        if (order == owner.dayOrder.cend())
            continue;
        const qsizetype base = order->indexOf(id);
        if (base < 0)
            continue;
        // The structure's place among the day's lanes plus the lane within the structure. As
        // second structure (base 1) with sub-lane 2, the stripe lands in lane 3, and the day's
        // lane count rises to at least 4.
        const int lane
            = int(base) + (solid ? owner.subLanes.spanLane(piece) : owner.subLanes.listingLane(pieceBase, piece));
        // Listing lanes are remembered by structure, listing times and day, so the lane can be
        // found again for a block drawn in it; open spans are not recorded.
        if (!solid)
            m_stripeLaneOf.insert(id + u':' + pieceBase + QString::number(piece.day), lane);
        s.lanes[piece.day] = std::max(s.lanes.value(piece.day, 0), lane + 1);
        GridStripe stripe;
        stripe.key = keyBase + QString::number(piece.day);
        stripe.day = piece.day;
        stripe.lane = lane;
        stripe.from = piece.from;
        stripe.to = piece.to;
        stripe.color = owner.colour;
        stripe.solid = solid;
        stripe.structureId = id;
        if (!solid) {
            stripe.title = title;
            stripe.time = timeRange(start, end);
        }
        s.stripes.append(std::move(stripe));
    }
}

int SnapshotBuilder::SubLanes::listingLane(const QString& pieceBase, const DayPiece& piece) const
{
    return ofPiece.value(pieceBase + QString::number(piece.day), 0);
}

int SnapshotBuilder::SubLanes::spanLane(const DayPiece& piece) const
{
    // The lane of the listing piece it overlaps most, the first among equals.
    const auto entries = byDay.constFind(piece.day);
    if (entries == byDay.cend())
        return 0;
    int sub = 0;
    double best = 0;
    bool found = false;
    for (const SubLane& entry : *entries) {
        // The result is negative when the two do not meet. The first entry is accepted regardless,
        // so a piece that overlaps nothing still gets a lane. For a piece 600–660, an entry
        // 540–630 overlaps by 30 and one 610–700 by 50, so the second one's lane wins.
        const double overlap = std::min(entry.to, piece.to) - std::max(entry.from, piece.from);
        if (!found || overlap > best) {
            best = overlap;
            sub = entry.lane;
            found = true;
        }
    }
    return sub;
}

namespace {

// Keeps the first use of a key and renames later ones in list order. For a, a~2, a, a the third
// entry finds a~2 taken and becomes a~3, and the fourth becomes a~4.
template <typename List> void suffixRepeats(List& list)
{
    QHash<QString, int> seen;
    seen.reserve(list.size());
    for (auto& entry : list) {
        int& count = seen[entry.key];
        if (++count > 1) {
            QString key = entry.key + u'~' + QString::number(count);
            // A suffixed key could itself be taken; count on until it is free.
            while (seen.contains(key))
                key = entry.key + u'~' + QString::number(++count);
            // The new key is registered so that a later entry with the same text is renamed as
            // well. Inserting may rehash and leave the count reference dangling, so it must not be
            // used after this.
            seen.insert(key, 1);
            entry.key = key;
        }
    }
}

} // namespace

void SnapshotBuilder::uniqueKeys()
{
    // Each list is counted on its own, so the same key may still occur in two different lists.
    suffixRepeats(s.events);
    suffixRepeats(s.blocks);
    suffixRepeats(s.marks);
    suffixRepeats(s.stripes);
    suffixRepeats(s.containers);
    suffixRepeats(s.outlines);
    suffixRepeats(s.allDay);
}
