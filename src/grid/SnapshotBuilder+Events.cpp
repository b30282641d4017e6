/*
 * Turns the window's timed events, and the draft being made if there is one, into grid items and
 * lays them out day by day. eventsPhase() gathers pieces in `m_timed`, has addDraftItems() add to
 * them, then sorts and cascades them through pointers and moves them into the picture `s`. With an
 * edit open, the draft's pieces bypass the cascade and go straight into `s.events`. The window's
 * events and the lanes and stripe setting of `s` must be in place before the phase runs.
 */
#include "grid/SnapshotBuilder.h"

#include "base/TimeText.h"
#include "model/core/CalendarModel.h"
#include "records/CalendarInfo.h"
#include "records/EventColors.h"
#include "records/ResourceBooking.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

std::optional<RGB> calendarColour(const QList<CalendarInfo>& infos, const QString& id)
{
    for (const CalendarInfo& info : infos)
        if (info.id == id)
            return RGB::fromHex(info.backgroundColor);
    return std::nullopt;
}

} // namespace

void SnapshotBuilder::eventsPhase()
{
    const QList<CalendarInfo>& infos = in.calendarInfos();
    // Calendar colours are looked up once per calendar.
    QHash<QString, std::optional<RGB>> strips;
    // Most events are one piece; a few reach over midnight.
    m_timed.reserve(m_windowEvents.size() + m_windowEvents.size() / 8 + 4);
    for (const CalendarEvent* eventPointer : std::as_const(m_windowEvents)) {
        const CalendarEvent& event = *eventPointer;
        if (event.allDay || event.availability.value_or(false))
            continue;
        const RGB color = in.color(event);
        QString key = CalendarModel::eventKey(event);
        // A repeated key gets the event's start appended and is then tested for selection in that
        // longer form, so the plain key still names only the first event.
        if (m_seenKeys.contains(key))
            key += u':' + seconds(event.start);
        else
            m_seenKeys.insert(key);
        const bool selected = in.isSelected(key);
        // An end exactly at the limit counts as past; a selected event keeps its full colours
        // whatever its end.
        const bool past = !selected && event.end <= in.pastBefore();
        auto strip = strips.constFind(event.calendarId);
        // An unset colour is cached too, so an unknown calendar is searched for once; the event's
        // own colour then serves for the strip.
        if (strip == strips.cend())
            strip = strips.insert(event.calendarId, calendarColour(infos, event.calendarId));
        const gridlooks::EventLook look = gridlooks::eventLook(color, strip->value_or(color), m_dark, m_surface);
        RGB fill = selected ? gridlooks::selectedFill(color) : look.fill;
        RGB text = selected ? RGB::white() : look.text;
        RGB bar = look.bar;
        if (past) {
            const gridlooks::EventLook dimmed = gridlooks::pastLook({ fill, text, bar }, m_dark, m_surface);
            fill = dimmed.fill;
            text = dimmed.text;
            bar = dimmed.bar;
        }
        std::optional<EventBooking> booking;
        if (in.bookingsCalendarIds().contains(event.calendarId))
            booking = in.booking(event);
        const QString title = event.title.isEmpty() ? u"(No title)"_s : event.title;
        const QString time = timeRange(event.start, event.end);
        const std::optional<EventRef> ref = event.ref();
        const bool editable = in.editable(event, false);
        const bool held = event.hold.value_or(false);
        // Meant for events without a reference in a writable calendar; held events, and all events
        // while edits are off, are excluded.
        const bool copyable = !ref && !in.editsOff() && in.writable(event.calendarId) && !held;
        const SharedEvent source = shared(eventPointer);
        for (const DayPiece& piece : m_days.pieces(event.start, event.end)) {
            GridItem item = eventPiece(source, key, piece, title, time);
            item.fill = fill;
            item.text = text;
            item.bar = bar;
            item.past = past;
            item.ref = ref;
            item.editable = editable;
            item.selected = selected;
            // Held styling comes after booking styling, so it has the last word where both set the
            // same field.
            if (booking)
                gridlooks::styleBooking(item, *booking, m_dark, m_surface);
            if (held)
                gridlooks::styleUnconfirmed(item, event, m_dark, in);
            if (copyable)
                item.copyable = true;
            // Keeps the undimmed look under the piece's key; bookings and held events are left out
            // because their items went through further styling above.
            if (past && !booking && !held)
                m_presentLooks.insert(item.key, look);
            m_timed.append(std::move(item));
        }
    }
    addDraftItems();
    // Day by day, each day's items cascaded in place; then every item moves
    // into the picture once, in that order.
    std::vector<GridItem*> order;
    // Pointers are taken only once `m_timed` is complete, drafts included: a later append could
    // reallocate it and leave them dangling.
    order.reserve(std::size_t(m_timed.size()));
    for (GridItem& item : m_timed)
        order.push_back(&item);
    // The day comes first because the loop below needs each day's items side by side; the stable
    // sort keeps ties in gathering order.
    std::stable_sort(order.begin(), order.end(), [](const GridItem* a, const GridItem* b) {
        if (a->day != b->day)
            return a->day < b->day;
        return GridLayout::cascadeOrder(*a, *b);
    });
    // Each turn handles one run with `last` excluded: days 1, 1, 3 give a call with two items,
    // then one with a single item.
    for (std::size_t first = 0; first < order.size();) {
        const int day = order[first]->day;
        std::size_t last = first + 1;
        while (last < order.size() && order[last]->day == day)
            ++last;
        GridLayout::cascadeSorted(
            order.data() + first, qsizetype(last - first), m_surface, GridLayout::lead(s.lanes.value(day, 0)));
        first = last;
    }
    // Items may already be there, such as drafts added during an edit, so their count is part of
    // the reservation.
    s.events.reserve(s.events.size() + qsizetype(order.size()));
    for (GridItem* item : order)
        s.events.append(std::move(*item));
    m_timed.clear();
}

void SnapshotBuilder::addDraftItems()
{
    const auto& selection = in.selection();
    if (!selection || !selection->isDraft() || in.draftUnplaced())
        return;
    // std::get throws for another kind of item, so the isDraft() test above must stay ahead of it.
    const auto& span = std::get<Selection::Draft>(selection->item);
    DraftPreview draft;
    if (in.draftPreview()) {
        draft = *in.draftPreview();
    } else {
        draft.start = span.start;
        draft.end = span.end;
        draft.allDay = in.draftStartsAllDay();
    }
    if (draft.allDay || !(draft.end > draft.start))
        return;
    if (in.draftStructure() && in.benchReady())
        return;

    const auto& edit = in.edit();
    const bool structureView = edit && edit->view == EditView::Structure;
    std::optional<RGB> colour;
    // Structure view uses the drawing colour. Otherwise the order is the draft's structure, its
    // colour id, then its calendar or the default one; the drawing colour is the last resort.
    if (structureView) {
        colour = s.drawColor;
    } else {
        if (const auto structure = in.structure(in.draftStructure()))
            colour = structure->rgb();
        if (!colour)
            colour = RGB::fromHex(EventColors::hex(draft.colorId));
        if (!colour) {
            const std::optional<QString> calendar = draft.calendarId ? draft.calendarId : in.defaultCalendar();
            if (calendar)
                colour = calendarColour(in.calendarInfos(), *calendar);
        }
    }
    const RGB draw = colour.value_or(s.drawColor);
    QString title = draft.title;
    if (title.isEmpty()) {
        if (structureView)
            title = in.editStructure() ? in.editStructure()->eventName : QString();
        else if (const auto structure = in.structure(in.draftStructure()))
            title = structure->eventName;
        else
            title = in.draftFallbackTitle().value_or(QString());
    }
    // Carries just calendar, title and times; its title may stay empty, while the item shows the
    // placeholder.
    CalendarEvent draftEvent;
    draftEvent.calendarId = draft.calendarId ? *draft.calendarId : in.defaultCalendar().value_or(QString());
    draftEvent.title = title;
    draftEvent.start = draft.start;
    draftEvent.end = draft.end;
    const SharedEvent event(std::move(draftEvent));
    const QString time = timeRange(draft.start, draft.end);
    for (const DayPiece& piece : m_days.pieces(draft.start, draft.end)) {
        GridItem item;
        item.key = pieceKey(selection->key, piece);
        item.role = GridItem::Role::Event;
        item.source.value = GridItem::Source::Event { event };
        item.day = piece.day;
        item.from = piece.from;
        item.to = piece.to;
        item.start = draft.start;
        item.end = draft.end;
        item.title = title.isEmpty() ? u"(No title)"_s : title;
        item.time = time;
        // Selected: the colour, deepened only where its white title would not read on it.
        item.fill = gridlooks::selectedFill(draw);
        item.text = RGB::white();
        item.bar = draw;
        item.radius = GridLayout::eventRadius;
        item.selected = true;
        item.z = 50;
        item.editable = true;
        // During an edit the piece gets its insets here because no cascade will place it;
        // otherwise cascadeSorted() lays it out among the day's events.
        if (edit) {
            item.leftPts = GridLayout::besideStripes(s, piece.day, s.regularStripes);
            item.rightPts = -GridLayout::chipGap;
            s.events.append(std::move(item));
        } else {
            m_timed.append(std::move(item));
        }
    }
}
