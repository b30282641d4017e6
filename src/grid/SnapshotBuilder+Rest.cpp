/*
 * Fills the parts of the grid snapshot around the timed events: all-day lanes, the marks of an own
 * booking or a peek preview, resource bookings, the fading of events and the fit runs. The methods
 * share the snapshot s, the inputs in and the day index m_days, and work on what earlier steps
 * left in s, so their order matters. The own booking and a structure's peek lay out marks through
 * layoutMarks, after which cardOverlay may restyle them. Both also lower othersAlpha, which
 * recedeEvents reads later to fade the events.
 */
#include "grid/SnapshotBuilder.h"

#include "base/TimeText.h"
#include "grid/AllDayRange.h"
#include "grid/GridLooks.h"
#include "model/core/CalendarModel.h"
#include "records/CalendarInfo.h"
#include "records/EventColors.h"
#include "records/Span.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// ---- All-day lanes ----

void SnapshotBuilder::allDayLanes()
{
    // An all-day event reduced to what lane placing needs. Both first and last are day indices and
    // inclusive, so a one-day event has first equal to last. The event pointer is borrowed from
    // m_windowEvents.
    struct Candidate {
        const CalendarEvent* event = nullptr;
        QString key;
        int first = 0;
        int last = 0;
    };
    const DayRange loaded = s.loaded;
    QList<Candidate> candidates;
    for (const CalendarEvent* event : std::as_const(m_windowEvents)) {
        if (!event->allDay)
            continue;
        // The range's end is exclusive, hence the - 1: an event from day 3 up to the start of day
        // 5 gives first 3 and last 4.
        const auto [start, end] = allDayRange(*event, m_settings.calendar);
        const int first = m_days.dayIndex(start);
        const int last = m_days.dayIndex(end) - 1;
        // The loaded range is half-open, so last may equal lower but first may not equal upper.
        // The last test drops events whose range comes out empty.
        if (last >= loaded.lower && first < loaded.upper && last >= first)
            candidates.append({ event, u"d:"_s + event->calendarId + u':' + eventIdText(*event), first, last });
    }
    // Earlier starts come first and, among equal starts, the longer event, so long bars take the
    // low lanes. The key settles the remaining ties, which keeps lanes from swapping between two
    // builds of the same events.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.last != b.last)
            return a.last > b.last;
        return a.key < b.key;
    });
    // Holds per day the highest occupied lane plus one, not the number of events: a day whose
    // single event sits in lane 2 counts 3.
    QHash<int, int> dayLanes;
    // Raises the lane count of the days a bar covers, clamped to the loaded range. The max keeps a
    // count already set by a higher lane.
    auto take = [&](int first, int last, int lane) {
        const int lo = std::max(first, loaded.lower);
        const int hi = std::max(lo, std::min(last, loaded.upper - 1));
        for (int day = lo; day <= hi; ++day)
            dayLanes[day] = std::max(dayLanes.value(day, 0), lane + 1);
    };
    const QHash<QString, double>& kept = in.keptLengths();
    const auto& selection = in.selection();
    // Entry i is the last day occupied in lane i. Since candidates come in order of their first
    // day, that one number is enough to tell whether a lane is free.
    QList<int> laneEnds;
    for (const Candidate& candidate : std::as_const(candidates)) {
        int lane = -1;
        // First fit: the lowest lane whose last bar ended before this one starts. With bars 3–5,
        // 3–3 and 4–6, the first opens lane 0, the second lane 1, and the third goes into lane 1
        // too, because 3 < 4 while lane 0 is taken until 5. The test is strict since both ends are
        // inclusive.
        for (qsizetype i = 0; i < laneEnds.size(); ++i)
            if (laneEnds[i] < candidate.first) {
                laneEnds[i] = candidate.last;
                lane = int(i);
                break;
            }
        if (lane < 0) {
            laneEnds.append(candidate.last);
            lane = int(laneEnds.size()) - 1;
        }
        take(candidate.first, candidate.last, lane);

        const CalendarEvent& event = *candidate.event;
        const RGB colour = in.color(event);
        const bool selected = selection && selection->key == candidate.key;
        AllDayItem item;
        item.key = candidate.key;
        item.event = event;
        item.first = candidate.first;
        item.last = candidate.last;
        item.lane = lane;
        item.selected = selected;
        // A selected event's fill is its colour, deepened only where its white
        // title would not read on it; another's text keeps its shade wherever
        // it reads on its fill (3:1).
        item.fill = selected ? colour.readableOn(RGB::white(), RGB::readableRatio)
                             : colour.mixed(m_dark ? 0.24 : 0.25, m_surface);
        item.text = selected ? RGB::white()
                             : (m_dark ? colour.mixed(0.4, RGB::white()) : colour.mixed(0.45, RGB::black()))
                                   .readableOn(item.fill, RGB::readableRatio);
        std::optional<RGB> bar;
        // The bar shows the calendar's colour even where the event has its own. An unknown
        // calendar or a colour that does not parse leaves it empty, and the event's colour is used
        // below.
        for (const CalendarInfo& info : in.calendarInfos())
            if (info.id == event.calendarId) {
                bar = RGB::fromHex(info.backgroundColor);
                break;
            }
        item.bar = bar.value_or(colour);
        // Availability events stay at full strength while the others recede. The ink floor below
        // depends on this alpha as well as on text and fill, so it has to be computed after all
        // three.
        item.alpha = event.availability.value_or(false) ? 1 : in.othersOpacity();
        // Receding, its title keeps 2:1 on its fill, which may fade further.
        item.inkFloor = gridlooks::recededInkFloor(item.text, item.fill, 1, m_surface, item.alpha);
        item.editable = in.editable(event, true);
        // The length in minutes for this event as a timed one: an hour unless a length was kept
        // under its event id. Kept lengths are in seconds, so 5400 gives 90.
        item.timedMinutes = 60;
        if (event.eventId)
            if (const auto length = kept.constFind(*event.eventId); length != kept.cend())
                item.timedMinutes = *length / 60;
        s.allDay.append(std::move(item));
    }

    // The draft is placed after all events, since its lane depends on the finished counts. The
    // isDraft() test also has to come before std::get, which throws when another alternative is
    // held.
    if (selection && selection->isDraft() && !in.draftUnplaced()) {
        const auto& span = std::get<Selection::Draft>(selection->item);
        DraftPreview draft;
        // A draft preview, where there is one, wins over the bare selection. Without it only the
        // times and the all-day flag are known, so title, colour and calendar fall back further
        // down.
        if (in.draftPreview()) {
            draft = *in.draftPreview();
        } else {
            draft.start = span.start;
            draft.end = span.end;
            draft.allDay = in.draftStartsAllDay();
        }
        if (draft.allDay) {
            const int first = m_days.dayIndex(m_days.startOfDay(draft.start));
            // The day on which the draft ends is left out whatever the hour, as with an exclusive
            // end: from day 4 to day 6 covers 4 and 5. The max keeps a draft that starts and ends
            // on one day a full day long.
            const int last = std::max(first, m_days.dayIndex(m_days.startOfDay(draft.end)) - 1);
            // The colour is looked for in order: the draft's own event colour, the background of
            // its calendar or else of the default calendar, and last the snapshot's draw colour.
            std::optional<RGB> colour = RGB::fromHex(EventColors::hex(draft.colorId));
            if (!colour) {
                const std::optional<QString> calendar = draft.calendarId ? draft.calendarId : in.defaultCalendar();
                if (calendar)
                    for (const CalendarInfo& info : in.calendarInfos())
                        if (info.id == *calendar) {
                            colour = RGB::fromHex(info.backgroundColor);
                            break;
                        }
            }
            const RGB draw = colour.value_or(s.drawColor);
            int lane = 0;
            // Counts are one above the highest lane, so their maximum is the first lane above
            // every bar on those days: counts 2, 1 and 3 put the draft in lane 3. Gaps lower down
            // are not filled, so no event moves for the draft. The scan stops after 367 days,
            // which bounds the work for a very long draft. It has to run before take() adds the
            // draft itself.
            for (int day = first; day <= last && day - first <= 366; ++day)
                lane = std::max(lane, dayLanes.value(day, 0));
            take(first, last, lane);
            CalendarEvent event;
            event.calendarId = draft.calendarId ? *draft.calendarId : in.defaultCalendar().value_or(QString());
            event.title = draft.title.isEmpty() ? u"(No title)"_s : draft.title;
            event.start = draft.start;
            event.end = draft.end;
            event.allDay = true;
            AllDayItem item;
            item.key = selection->key;
            item.event = event;
            item.first = first;
            item.last = last;
            item.lane = lane;
            // Selected: the colour, deepened only where its white title would not read on it.
            item.fill = gridlooks::selectedFill(draw);
            item.text = RGB::white();
            item.bar = draw;
            item.alpha = 1;
            item.selected = true;
            item.editable = true;
            item.timedMinutes = 60;
            s.allDay.append(std::move(item));
        }
    }
    // Published last, so that the counts include the draft's lane.
    s.allDayDayLanes = dayLanes;
}

// ---- Structure cards and kept marquees ----

void SnapshotBuilder::keepMarquees(GridSnapshot& snapshot, const std::optional<Structure>& structure)
{
    // Only a structure in manual mode keeps its outlines and containers, and then just its own.
    // For any other mode, or with no structure at all, everything is cleared.
    if (structure && structure->mode == u"manual"_s) {
        const QString id = structure->id;
        snapshot.outlines.removeIf([&](const GridOutline& outline) { return outline.structureId != id; });
        snapshot.containers.removeIf([&](const GridContainer& container) { return container.structureId != id; });
        return;
    }
    snapshot.outlines.clear();
    snapshot.containers.clear();
}

// Turns the marks already in s.marks into cards of the given structure and dims what lies around
// them. Marks must be laid out before the call, as none are added here; the cursor and the ranges
// are dropped, so a caller that needs the ranges has to save them first.
void SnapshotBuilder::cardOverlay(const Structure& structure, bool selecting)
{
    if (in.edit())
        s.blurOthers = true;
    s.othersAlpha = 0.28;
    s.othersInert = true;
    s.stripes.removeIf([&](const GridStripe& stripe) { return stripe.structureId != structure.id; });
    keepMarquees(s, structure);
    s.cursor.reset();
    s.ranges.clear();
    const RGB colour = structure.rgb().value_or(Theme::slotDefault());
    // A copy taken after the stripes were thinned and before the marks change, so that every inset
    // is worked out from the same state while the loop rewrites s.marks.
    const GridSnapshot copy = s;
    // The inset depends on the day alone, so it is worked out once a day and reused for the other
    // marks of that day.
    QHash<int, double> insets;
    for (GridItem& item : s.marks) {
        // Both flags are read from the mark's old style, which is overwritten below. A mark
        // without a card style counts as faded if it was striped, and as dashed in any case.
        const bool faded = item.cardStyle ? item.cardStyle->stripAlpha < 1 : item.stripes;
        const bool dashed = item.cardStyle ? item.cardStyle->dashed : true;
        const gridlooks::CardLook look = gridlooks::card(colour, m_dark, !faded, dashed, m_surface);
        auto inset = insets.constFind(item.day);
        if (inset == insets.cend())
            inset = insets.insert(
                item.day, GridLayout::besideStripes(copy, item.day, copy.regularStripes) + GridLayout::cardGap);
        item.card = true;
        item.leftPts = *inset;
        item.rightPts = -GridLayout::chipGap;
        item.title = clock(item.start) + u" – "_s + clock(item.end);
        item.fill = look.fill;
        item.fillAlpha = look.fillAlpha;
        item.cardStyle = look.style;
        item.text = look.style.start;
        item.bar = look.style.strip;
        item.radius = GridLayout::cardRadius;
        item.shadow = false;
        item.stripes = false;
        // Selected or not is shown as a radio only while selecting; an empty value means no radio,
        // which differs from one that is off.
        item.radio = selecting ? std::optional<bool>(item.selected) : std::nullopt;
    }
}

// ---- Own booking ----

void SnapshotBuilder::ownBooking()
{
    const auto& own = in.ownBooking();
    if (!own)
        return;
    // The structure may not be found. Its stripes are still picked out by id, but keepMarquees
    // then clears all outlines, and the colour falls back to the draw colour.
    const std::optional<Structure> structure = in.structure(own->structureId);
    s.booking = true;
    s.blurOthers = true;
    s.othersAlpha = 0.28;
    s.othersInert = true;
    s.stripes.removeIf([&](const GridStripe& stripe) { return stripe.structureId != own->structureId; });
    keepMarquees(s, structure);
    s.cursor.reset();
    s.ranges.clear();
    std::optional<RGB> structureColour;
    if (structure)
        structureColour = structure->rgb();
    const RGB colour = structureColour.value_or(s.drawColor);

    std::map<int, QList<std::pair<double, double>>> slotPieces;
    QList<Mark> marks;
    QSet<QString> bookKeys;
    for (const Span& slot : own->slots) {
        const QList<DayPiece> pieces = m_days.pieces(slot.start, slot.end);
        if (pieces.isEmpty())
            continue;
        // A slot that crosses midnight counts on its first day only, for the runs as well as for
        // the key. Its mark still carries the full start and end, which layoutMarks cuts by day
        // again.
        const DayPiece& piece = pieces.first();
        slotPieces[piece.day].append({ piece.from, piece.to });
        // The key is the day and the rounded start minute: a slot at 09:00 on day 3 gives
        // book:3:540. Slots with the same start thus share one mark, the first of them, although
        // each was already added to slotPieces.
        const QString key = u"book:"_s + QString::number(piece.day) + u':' + QString::number(std::llround(piece.from));
        if (bookKeys.contains(key))
            continue;
        bookKeys.insert(key);
        marks.append(Mark { key, slot.start, slot.end, false, false });
    }
    for (auto& [day, list] : slotPieces) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<GridRun> runs;
        // Joins slots that overlap or touch into one run and records each start in it. With
        // 540–570, 570–600 and 630–660 the runs are 540–600 with starts 540 and 570, then 630–660.
        // This needs the sort above. The last field is the length of the run's first slot, 30
        // here, and does not grow as the run does.
        for (const auto& [from, to] : std::as_const(list)) {
            if (!runs.isEmpty() && from <= runs.last().to) {
                runs.last().to = std::max(runs.last().to, to);
                runs.last().starts.append(from);
            } else {
                runs.append(GridRun { day, from, to, { from }, to - from });
            }
        }
        s.bookingRuns.append(runs);
    }
    if (own->chosen) {
        const QList<DayPiece> pieces = m_days.pieces(own->chosen->start, own->chosen->end);
        if (!pieces.isEmpty())
            s.bookingPick = GridSnapshot::Pick { pieces.first().day, pieces.first().from };
    }
    // Laid out only now that foreign stripes are gone, because the inset set below replaces the
    // one from layoutMarks and depends on the stripes left beside the cards.
    s.marks = layoutMarks(marks, colour, false, false, false);
    for (GridItem& item : s.marks)
        item.leftPts = GridLayout::besideStripes(s, item.day, true) + GridLayout::cardGap;
}

// ---- Peek preview ----

void SnapshotBuilder::peekPreview()
{
    // An edit or an own booking takes precedence, as both fill s.marks themselves.
    const auto& peek = in.peekPreview();
    if (in.edit() || in.ownBooking() || !peek)
        return;
    if (peek->kind == PeekPreview::Kind::Page) {
        if (const std::optional<Structure> structure = in.structure(peek->structureId)) {
            QList<Span> slots = peek->slots;
            const bool narrowed = in.rangePanelShown() && !in.editRanges().isEmpty();
            if (narrowed) {
                const QList<PickedRange>& ranges = in.editRanges();
                // A slot stays only if a single range holds it whole, bounds included. With ranges
                // 9–10 and 10–11, a slot 9:30–10:00 stays, while 9:45–10:15 goes although the two
                // together cover it.
                slots.removeIf([&](const Span& slot) {
                    return std::none_of(ranges.cbegin(), ranges.cend(),
                        [&](const PickedRange& range) { return slot.start >= range.start && slot.end <= range.end; });
                });
                s.rangeTimeHidden = true;
            }
            QList<Mark> marks;
            for (qsizetype i = 0; i < slots.size(); ++i)
                marks.append(Mark { u"peek-"_s + QString::number(i), slots[i].start, slots[i].end, false, false });
            s.marks = layoutMarks(marks, structure->rgb().value_or(Theme::slotDefault()), false, false, false);
            // cardOverlay clears the ranges, so they are set aside here and put back while the
            // range panel is shown.
            const QList<GridRange> ranges = s.ranges;
            cardOverlay(*structure, false);
            if (in.rangePanelShown())
                s.ranges = ranges;
        }
    } else {
        // The poll is found by comparing its id with the peek's slug. If none matches, the grid
        // stays undimmed and only the closing step below applies.
        const Poll* poll = nullptr;
        for (const Poll& candidate : in.polls())
            if (candidate.id == peek->slug) {
                poll = &candidate;
                break;
            }
        if (poll) {
            const std::optional<Structure> structure = in.structure(poll->bookingType.id);
            s.othersAlpha = 0.28;
            s.othersInert = true;
            // Without a known structure the stripes all stay, whereas keepMarquees clears the
            // outlines and containers in that case.
            if (structure)
                s.stripes.removeIf([&](const GridStripe& stripe) { return stripe.structureId != structure->id; });
            keepMarquees(s, structure);
            s.cursor.reset();
            s.ranges.clear();
            std::map<int, QList<GridItem>> holdsByDay;
            for (const Poll::Option& option : poll->options) {
                // Each option is dressed up as a hold event so that it can be styled like an
                // unconfirmed one. The event is filled completely before it is wrapped in the
                // SharedEvent that all day pieces of the option use.
                CalendarEvent hold;
                hold.calendarId = u"hold:"_s + poll->id;
                hold.title = poll->title;
                hold.start = option.start;
                hold.end = option.end;
                hold.hold = true;
                hold.eventId = option.optionId;
                const QString time = timeRange(option.start, option.end);
                const bool faded = option.disabled.value_or(false) || option.isPast(in.now());
                const SharedEvent source(hold);
                for (const DayPiece& piece : m_days.pieces(option.start, option.end)) {
                    GridItem item;
                    item.key = pieceKey(u"peek-hold:"_s + option.optionId, piece);
                    item.role = GridItem::Role::Event;
                    item.source.value = GridItem::Source::Event { source };
                    item.day = piece.day;
                    item.from = piece.from;
                    item.to = piece.to;
                    item.start = option.start;
                    item.end = option.end;
                    item.title = poll->title;
                    item.time = time;
                    item.fill = m_ink;
                    item.text = RGB::white();
                    item.radius = GridLayout::eventRadius;
                    gridlooks::styleUnconfirmed(item, hold, m_dark, in);
                    // Set after the styling, so that a disabled or past option is faded whatever
                    // alpha the style chose.
                    if (faded)
                        item.alpha = 0.45;
                    holdsByDay[piece.day].append(std::move(item));
                }
            }
            s.marks.clear();
            // Overlaps are settled within a day, starting to the right of that day's lanes. The
            // same amount is added to every z, which lifts the holds as a group and keeps their
            // order among themselves.
            for (auto& [day, items] : holdsByDay) {
                QList<GridItem> placed
                    = GridLayout::cascade(std::move(items), m_surface, GridLayout::lead(s.lanes.value(day, 0)));
                for (GridItem& item : placed)
                    item.z += 40;
                s.marks.append(placed);
            }
        }
    }
    // Closing step of every peek preview.
    if (in.peekPillsHidden())
        s.marks.clear();
    // Outlines become stronger and fill the whole column, undoing the shares given by
    // tileOutlines. The factor is held between 0.85 and 1: an alpha of 0.5 becomes 1.25 and is cut
    // to 1, while 0.2 becomes 0.5 and is raised to 0.85.
    for (GridOutline& outline : s.outlines) {
        outline.alpha = std::min(1.0, std::max(0.85, outline.alpha * 2.5));
        outline.left = 0;
        outline.right = 1;
        outline.leftPts = 0;
        outline.rightPts = 0;
    }
}

// ---- Resource booking items and fit runs ----

void SnapshotBuilder::bookingItems()
{
    // Draws the overlay's timed bookings as items of their own. Those shown as marquees are
    // skipped, since structuresPhase outlines them. Selection is tested with the key of the whole
    // booking, so all day pieces of it are selected together.
    if (in.edit() || in.ownBooking())
        return;
    for (const BookedEvent& booked : in.overlayBookings()) {
        const CalendarEvent& event = booked.event;
        if (event.allDay || in.bookingsAsMarquee(booked.booking.resource.id))
            continue;
        const QString key = u"bk:"_s + event.calendarId + u':' + eventIdText(event);
        const bool selected = in.isSelected(key);
        const QString time = timeRange(event.start, event.end);
        const SharedEvent source(event);
        for (const DayPiece& piece : m_days.pieces(event.start, event.end)) {
            GridItem item = eventPiece(source, key, piece, event.title, time);
            item.fill = m_ink;
            item.text = RGB::white();
            item.ref = event.ref();
            item.selected = selected;
            // Ink fill and white text are set before this call so that they serve as defaults;
            // insets and z come after it and hold for every booking.
            gridlooks::styleBooking(item, booked.booking, m_dark, m_surface);
            item.leftPts = GridLayout::lead(s.lanes.value(piece.day, 0)) + GridLayout::itemGap;
            item.rightPts = -GridLayout::chipGap;
            item.z = 40;
            s.marks.append(std::move(item));
        }
    }
}

void SnapshotBuilder::recedeEvents()
{
    // How far the events recede behind an edit or an overlay; without blur
    // backdrops the canvas fades the blurred others to 0.28 at most.
    const double others = s.blurOthers ? std::min(s.othersAlpha, 0.28) : s.othersAlpha;
    // At full strength nothing recedes, so fills and ink floors stay as they are.
    if (others >= 1)
        return;
    for (GridItem& item : s.events) {
        if (item.role != GridItem::Role::Event)
            continue;
        // A past event takes the stronger of the two fades, not both.
        if (item.past)
            if (const auto present = m_presentLooks.constFind(item.key); present != m_presentLooks.cend()) {
                const gridlooks::EventLook look = gridlooks::recededPastLook(*present, m_dark, m_surface, others);
                item.fill = look.fill;
                item.text = look.text;
                item.bar = look.bar;
            }
        // Faded so, its texts keep 2:1 on its fill, which may fade further;
        // a fill on which even they would not (a confirmed booking's pale
        // colour under its white) deepens until they do. The selection (the
        // draft among them) is drawn in its own colours.
        if (!item.selected)
            item.fill = gridlooks::recededFill(item.text, item.fill, item.fillAlpha, m_surface, others);
        // Has to follow the change of fill, as the floor is measured against the fill finally
        // used. Selected items keep their fill but get a floor too.
        item.inkFloor = gridlooks::recededInkFloor(item.text, item.fill, item.fillAlpha, m_surface, others);
    }
}

// Collects the time spans that matter in the present mode, cut by day: the options of a poll being
// edited, or the overlay's listings and timed bookings. Any other edit and an own booking add
// nothing. The runs carry no starts and no slot length, and overlapping ones are not joined.
void SnapshotBuilder::fitRuns()
{
    if (s.booking)
        return;
    QList<Span> spans;
    const auto& edit = in.edit();
    if (edit && edit->view == EditView::Poll && in.editPoll()) {
        for (const Poll::Option& option : in.editPoll()->options)
            spans.append(Span { option.start, option.end });
    } else if (!edit && !in.ownBooking() && in.overlayStructures()) {
        const QSet<QString>& ids = *in.overlayStructures();
        // Layers are filtered by the overlay's ids, ordinary and resource ones alike; the bookings
        // below are taken without that test.
        auto addLayer = [&](const StructureLayer& layer) {
            if (ids.contains(layer.id()))
                for (const Listings::Listing& listing : layer.listings)
                    spans.append(Span { listing.start, listing.end });
        };
        for (const StructureLayer& layer : in.layers())
            addLayer(layer);
        for (const StructureLayer& layer : in.resourceLayers())
            addLayer(layer);
        for (const BookedEvent& booked : in.overlayBookings())
            if (!booked.event.allDay)
                spans.append(Span { booked.event.start, booked.event.end });
    }
    for (const Span& span : std::as_const(spans))
        for (const DayPiece& piece : m_days.pieces(span.start, span.end))
            s.fitRuns.append(GridRun { piece.day, piece.from, piece.to, {}, 0 });
}
