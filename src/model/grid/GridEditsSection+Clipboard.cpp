// GridEditsSection: the event clipboard: copying selected events, pasting them at
// the cursor or the pointer, duplicating them, and making the new events.
#include "model/grid/GridEditsSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"
#include "model/undo/UndoSection.h"

#include "model/bookings/BookingsSection.h"
#include "model/core/ServerScope.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// Takes a placeholder whose event could not be made off the screen at once,
/// with the placeholder listing shown for it.
void endPlaceholder(CalendarModel& model, const QUuid& id, const EventCopy& copy)
{
    // The queue entry is dropped whether or not the event is still in the model. The events and
    // layers below are edited as copies and written back only when something was really taken out.
    model.editQueue().dropMade(id);
    QList<CalendarEvent> events = model.events();
    const auto gone = std::remove_if(events.begin(), events.end(), [&](const CalendarEvent& e) { return e.id == id; });
    if (gone != events.end()) {
        events.erase(gone, events.end());
        model.setEvents(events);
    }
    QList<StructureLayer> layers = model.layers();
    for (StructureLayer& layer : layers) {
        // A placeholder listing has no event id yet, so it is recognised by its calendar, title
        // and exact span. These must be the same values `make` gave to `showListing`, or the
        // listing stays on screen.
        const auto shown = std::find_if(layer.listings.cbegin(), layer.listings.cend(), [&](const auto& listing) {
            return !listing.eventId && listing.calendarId == copy.calendarId && listing.title == copy.title
                && listing.start == copy.start && listing.end == copy.end;
        });
        // Only the first match goes. Two identical copies have identical listings, and the other
        // one may still belong to a copy that was made. The return also matters because the erase
        // ends the iterators into this list.
        if (shown != layer.listings.cend()) {
            layer.listings.erase(shown);
            model.setLayers(layers);
            return;
        }
    }
}

/// The pointer's time snapped down to the quarter hour.
QDateTime quarterBefore(const QDateTime& at, const Calendar& calendar)
{
    const QTime time = calendar.timeOf(at);
    // For example, 10:52:30 is 652.5 minutes; divided by 15 and floored that is 43 quarters, so
    // `k` is 645 and the result 10:45.
    const double minutes = time.hour() * 60 + time.minute() + time.second() / 60.0;
    const int k = int(std::floor(minutes / 15)) * 15;
    // When the calendar has no moment for that day and time, the unsnapped time is used.
    return calendar.at(calendar.dateOf(at), QTime(k / 60, k % 60)).value_or(at);
}

} // namespace

// Gives none for a selection that can't be copied: no event reference, a calendar that isn't
// writable, or neither an event nor a structure. `copiesOf` skips those, so a mixed selection
// yields just its copyable part.
std::optional<EventCopy> GridEditsSection::copyOf(const Selection& selection) const
{
    if (const auto* item = std::get_if<Selection::Event>(&selection.item)) {
        const std::optional<EventRef> ref = item->event.ref();
        if (!ref || !m_calendars.writable(ref->calendarId))
            return std::nullopt;
        EventCopy copy { ref->calendarId, item->event.title, item->event.start, item->event.end, false, ref };
        // An all-day event is copied by its day bounds in the model's calendar instead of its
        // stored times. The flag makes `paste` shift it by days and `make` send day keys.
        if (item->event.allDay) {
            const auto [first, after] = EventSnapshot::allDayDays(item->event, core().calendar());
            copy.start = first;
            copy.end = after;
            copy.allDay = true;
        }
        return copy;
    }
    if (const auto* item = std::get_if<Selection::Structure>(&selection.item)) {
        // The event's own reference comes first; the listing is looked up only when there is no
        // event or it has no reference. Title and span are the listing's in both cases.
        std::optional<EventRef> ref = item->event ? item->event->ref() : std::nullopt;
        if (!ref)
            ref = m_calendars.listingRef(item->listing);
        if (!ref || !m_calendars.writable(ref->calendarId))
            return std::nullopt;
        return EventCopy { ref->calendarId, item->listing.title, item->listing.start, item->listing.end, false, ref };
    }
    return std::nullopt;
}

namespace {

QList<EventCopy> copiesOf(const GridEditsSection& edits, const QList<Selection>& allSelected)
{
    QList<EventCopy> copies;
    for (const Selection& selected : allSelected)
        if (const std::optional<EventCopy> copy = edits.copyOf(selected))
            copies.append(*copy);
    return copies;
}

} // namespace

bool GridEditsSection::copySelection()
{
    const QList<EventCopy> copies = copiesOf(*this, m_editState.allSelected());
    // With nothing to copy, the clipboard keeps what it held before.
    if (copies.isEmpty())
        return false;
    m_editCursor.setClipboard(copies);
    core().showToast(copies.size() == 1 ? u"Event Copied"_s : QString::number(copies.size()) + u" Events Copied"_s);
    return true;
}

// Leaves the clipboard alone and shifts nothing: the duplicates get the times of their originals.
// The name passed on labels the undo entry.
void GridEditsSection::duplicateSelection()
{
    const QList<EventCopy> copies = copiesOf(*this, m_editState.allSelected());
    if (!copies.isEmpty())
        make(copies, u"Duplicate"_s);
}

// True means that a paste was begun, not that its events were made; `make` goes on after this
// returns.
bool GridEditsSection::paste()
{
    if (m_editCursor.clipboard().isEmpty())
        return false;
    const Calendar cal = core().calendar();
    const std::optional<QDateTime> cursor = m_editCursor.editCursor();
    // The edit cursor wins over the paste time, and that over the pointer. Only the pointer's time
    // is snapped, and with none of the three the copies keep their own times.
    std::optional<QDateTime> target = cursor ? cursor : m_editCursor.pasteAt();
    if (!target && m_editCursor.pointerTime())
        target = quarterBefore(*m_editCursor.pointerTime(), cal);
    // Shifted in a copy, so the clipboard keeps the original times for the next paste.
    QList<EventCopy> copies = m_editCursor.clipboard();
    if (target) {
        // The earliest copy lands on the target and the others keep their distance to it.
        // Dereferencing the result relies on the check for an empty clipboard above.
        const QDateTime earliest
            = std::min_element(copies.cbegin(), copies.cend(), [](const EventCopy& a, const EventCopy& b) {
                  return a.start < b.start;
              })->start;
        // With copies at Monday 9:00 and Tuesday 14:00 and a target of Wednesday 10:00, the shift
        // is 49 hours, or 176400 seconds: they land on Wednesday 10:00 and Thursday 15:00. An
        // all-day copy moves by 2 days.
        const qint64 shift = earliest.secsTo(*target);
        const qint64 dayShift = cal.daysBetween(earliest, *target);
        for (EventCopy& copy : copies) {
            // All-day copies move by whole days, since the shift in seconds would carry the
            // target's time of day into their bounds. A day that can't be worked out leaves that
            // bound where it was.
            if (copy.allDay) {
                copy.start = cal.addDays(copy.start, dayShift).value_or(copy.start);
                copy.end = cal.addDays(copy.end, dayShift).value_or(copy.end);
            } else {
                copy.start = copy.start.addSecs(shift);
                copy.end = copy.end.addSecs(shift);
            }
        }
    }
    make(copies);
    return true;
}

// The arguments are taken by value because the callers don't wait for the task: their own lists
// are gone while this is still suspended.
QCoro::Task<void> GridEditsSection::make(QList<EventCopy> copies, QString name)
{
    if (m_reach.editsRefused())
        co_return;
    if (!core().connection())
        co_return;
    // The model may be destroyed during any wait below, so the code after the first one reaches it
    // through this pointer, once the command is known to be current.
    QPointer<CalendarModel> self(&core());
    // A command: every copy is made on the server the user pasted on, with
    // its key, whatever the user does meanwhile; after a switch nothing more
    // of it is shown or recorded here (the account's load reads its events).
    const CommandScope command = core().command();
    // The rooms are looked up as the account had them when it pasted.
    const QHash<QString, Resource> rooms = m_bookings.resourcesByLocation();
    // `placeholders[i]` stands for `copies[i]` throughout, so neither list may be reordered or
    // shortened. All placeholders are shown before the first wait, so the paste appears at once.
    QList<QUuid> placeholders;
    for (const EventCopy& copy : copies)
        placeholders.append(
            m_editQueue.showMade(copy.calendarId, copy.title, copy.start, copy.end, std::nullopt, copy.allDay));
    // All-day copies get no placeholder listing.
    for (const EventCopy& copy : copies)
        if (!copy.allDay)
            m_editQueue.showListing(copy.calendarId, copy.title, copy.start, copy.end);
    // Changes already queued go out before the first copy is added. Whether that succeeded doesn't
    // hold up the copies.
    QCoro::Task<bool> sending = m_editQueue.sendQueued();
    co_await std::move(sending);

    QList<UndoStep> steps;
    std::optional<QString> failure;
    // The copies are sent one after another, each waiting for the last, and a failed one doesn't
    // stop the rest.
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const EventCopy& copy = copies[i];
        QJsonObject props;
        if (copy.allDay)
            props.insert(u"allDay"_s,
                QJsonObject { { u"startDate"_s, CalendarModel::dayKey(copy.start) },
                    { u"endDate"_s, CalendarModel::dayKey(copy.end) } });
        if (copy.source) {
            // Without its detail the copy is made without place and notes.
            const EventRef source = *copy.source;
            QCoro::Task<Tried<EventDetail>> reading = command.send(
                [source](const AdminAPI& api) { return api.eventDetail(source); }, { OnFailure::Handled });
            const Tried<EventDetail> detail = co_await std::move(reading);
            if (detail && !detail->location.isEmpty())
                props.insert(u"location"_s, detail->location);
            if (detail && !detail->description.isEmpty())
                props.insert(u"description"_s, detail->description);
            // A location counts as a room only when its trimmed text is a key of `rooms`. Any
            // other location, such as a street address, stays in `props` as plain text.
            const auto room = detail ? rooms.constFind(detail->location.trimmed()) : rooms.cend();
            if (room != rooms.cend()) {
                // Booked only when the user says so; a question the switch
                // took down (or that can't be asked after it) books nothing.
                bool book = false;
                if (command.current()) {
                    QCoro::Task<std::optional<bool>> asking
                        = unlessEnded(self->bookings().askToBook(*room, copy.start, copy.end));
                    book = (co_await std::move(asking)).value_or(false) && command.current();
                }
                // When the room isn't booked, the location goes too, so the copy doesn't name a
                // room it hasn't got.
                if (book)
                    props.insert(u"resource"_s, room->id);
                else
                    props.remove(u"location"_s);
            }
        }
        // A refusal is shown once every copy was tried, or told in the
        // account after a switch.
        const auto making = [copy, props](const AdminAPI& api) {
            return api.addEvent(copy.calendarId, copy.title, copy.start, copy.end, std::nullopt, props);
        };
        QCoro::Task<Tried<std::optional<EventRef>>> adding = command.send(making, { OnFailure::Hand });
        const Tried<std::optional<EventRef>> added = co_await std::move(adding);
        // Goes on to the next copy instead of returning: the remaining ones are still to be sent,
        // just without touching the model.
        if (!command.current())
            continue;
        // Several failures leave the last one to be shown.
        if (!added) {
            failure = added.failure();
            endPlaceholder(*self, placeholders[i], copy);
            continue;
        }
        const std::optional<EventRef>& made = *added;
        self->editQueue().madeAs(placeholders[i], made);
        // The server may accept an event without giving a reference. Its placeholder is settled
        // all the same, but there is nothing to delete, so no undo step.
        if (made)
            steps.append(self->gridEdits().deleteStep(
                *made, EventSnapshot(copy.calendarId, copy.title, copy.start, copy.end, std::nullopt, props), name));
    }
    // Checked again because the loop can end on copies that were skipped after a switch, or with
    // the model gone.
    if (!self || !command.current())
        co_return;
    // Several made events go into one undo entry, so the paste isn't undone event by event.
    if (steps.size() == 1)
        self->undoHistory().record(steps.first());
    else if (steps.size() > 1)
        self->undoHistory().record(
            self->undoHistory().group(steps, name + u' ' + QString::number(copies.size()) + u" Events"_s));
    if (failure)
        self->setError(failure);
    const CalendarsSection::AvailabilityIds ids = self->calendars().availabilityIds();
    // One copy in either availability calendar is enough to ask for the structures in the reload,
    // even if that copy failed.
    const bool structures = std::any_of(copies.cbegin(), copies.cend(),
        [&](const EventCopy& copy) { return copy.calendarId == ids.autoId || copy.calendarId == ids.manualId; });
    QCoro::Task<void> reloading = self->reloadAfterEdit(structures);
    co_await std::move(reloading);
}
