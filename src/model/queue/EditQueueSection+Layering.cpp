// EditQueueSection: settling of accepted edits, and laying the edits still on
// their way over every list the server sends.
#include "model/queue/EditQueueSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"

#include "records/EventColors.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

/// What the in-flight edits say, worked out once per layering.
struct InFlight {
    QList<QueuedEdit> edits;
    QSet<QString> touched; ///< event ids of in-flight edits and settling copies
    QSet<QString> editedSeries; ///< series of in-flight edits scoped `following` or `all`
    QSet<QString> deleted; ///< event ids with an in-flight deletion
    QSet<QString> seriesDeletedAll; ///< series with an in-flight deletion scoped `all`
    /// Series with an in-flight deletion scoped `following`, with the event ids deleted.
    QHash<QString, QStringList> seriesDeletedFollowing;
};

// Settling copies are added to `touched` alone, so an accepted deletion does not appear in
// `deleted`. `layered` recognises it by its settling entry holding no event.
InFlight inFlightOf(const EditQueue& queue)
{
    InFlight in;
    in.edits = queue.inFlight();
    for (const QueuedEdit& edit : std::as_const(in.edits)) {
        in.touched.insert(edit.ref.eventId);
        // An edit with no scope, or with a scope other than these two, marks just its own event
        // id. A wide one also marks the series, so that the other occurrences are held back from
        // the server's answer.
        const bool wide = edit.scope == RepeatScope::Following || edit.scope == RepeatScope::All;
        if (wide)
            in.editedSeries.insert(EditQueueSection::seriesId(edit.ref.eventId));
        if (!edit.remove)
            continue;
        in.deleted.insert(edit.ref.eventId);
        if (edit.scope == RepeatScope::All)
            in.seriesDeletedAll.insert(EditQueueSection::seriesId(edit.ref.eventId));
        else if (edit.scope == RepeatScope::Following)
            in.seriesDeletedFollowing[EditQueueSection::seriesId(edit.ref.eventId)].append(edit.ref.eventId);
    }
    for (auto it = queue.settling().cbegin(); it != queue.settling().cend(); ++it)
        in.touched.insert(it.key());
    return in;
}

} // namespace

// ---- Settling ----

void EditQueueSection::settle(const EventRef& ref)
{
    // The model's copy as it stands now is what gets kept, so the edit must already show in the
    // model when this runs. If the model no longer has the event, none is kept, which counts as a
    // settled deletion.
    const std::optional<CalendarEvent> current = core().event(ref);
    EditQueue::settle(
        ref.eventId, current, Clock::shared().now().addMSecs(std::chrono::milliseconds(settleFor).count()));
}

// ---- Event lists ----

QString EditQueueSection::seriesId(const QString& eventId)
{
    // Takes the first non-empty piece between underscores: "abc_20240101" gives "abc", and so does
    // "_abc_1", whose leading empty piece is stepped over.
    qsizetype from = 0;
    while (from < eventId.size()) {
        const qsizetype cut = eventId.indexOf(u'_', from);
        const qsizetype to = cut < 0 ? eventId.size() : cut;
        if (to > from)
            return eventId.mid(from, to - from);
        from = to + 1;
    }
    // Reached when the id is empty or made of underscores alone: there is no piece to take, so the
    // id stands for itself.
    return eventId;
}

// Events no edit concerns pass through as the server sent them. The held ones are hidden, replaced
// by a local copy or patched, and then local events the answer lacks are added. The result is
// grouped in that order, so it does not follow the order of `server`.
QList<CalendarEvent> EditQueueSection::layered(const QList<CalendarEvent>& server)
{
    const QDateTime now = Clock::shared().now();
    // Expired and confirmed copies must go before `inFlightOf` reads the settling ids; otherwise
    // they would still count as touched and hold back the server's version for another round.
    settleAgainst(server, now);
    pruneMade(now);
    const InFlight in = inFlightOf(*this);
    const QHash<QString, SettlingEvent>& settling = this->settling();
    const QHash<QUuid, QDateTime>& made = madeShown();
    if (in.touched.isEmpty() && in.editedSeries.isEmpty() && made.isEmpty())
        return server;

    // An event without a server id is not held, which is what lets the loops below dereference
    // `eventId` on held events unchecked. With a `following` edit of "abc_1", "abc_2" is held too,
    // through the shared series "abc".
    const auto held = [&](const CalendarEvent& event) {
        if (!event.eventId)
            return false;
        if (in.touched.contains(*event.eventId))
            return true;
        if (in.editedSeries.isEmpty())
            return false;
        return in.editedSeries.contains(seriesId(*event.eventId))
            || (event.recurringEventId && in.editedSeries.contains(*event.recurringEventId));
    };

    QList<CalendarEvent> result;
    result.reserve(server.size() + made.size());
    // Only held events are looked at further: the server's, listed by id
    // (first wins), and the model's current copies, by reference and by id.
    QList<const CalendarEvent*> heldEvents;
    QHash<QString, const CalendarEvent*> listed;
    for (const CalendarEvent& event : server) {
        if (!held(event)) {
            result.append(event);
            continue;
        }
        heldEvents.append(&event);
        if (!listed.contains(*event.eventId))
            listed.insert(*event.eventId, &event);
    }
    // Kept in a local for the whole function, because the two maps below store pointers into it,
    // just as `listed` and `heldEvents` point into `server`.
    const QList<CalendarEvent> shown = core().events();
    QHash<EventRef, const CalendarEvent*> currentByRef;
    QHash<QString, const CalendarEvent*> currentById;
    for (const CalendarEvent& event : shown) {
        if (!held(event))
            continue;
        const EventRef ref { event.calendarId, *event.eventId };
        if (!currentByRef.contains(ref))
            currentByRef.insert(ref, &event);
        if (!currentById.contains(*event.eventId))
            currentById.insert(*event.eventId, &event);
    }
    // The server's start of each event deleted with `following`: the
    // occurrences before it stay. Without one the whole series is hidden.
    QHash<QString, std::optional<QDateTime>> followingCut;
    // The earliest deleted start wins: with deletions from 3 May and 10 May in one series, the cut
    // is 3 May, so the occurrence on 2 May stays and the one on 3 May goes.
    for (auto it = in.seriesDeletedFollowing.cbegin(); it != in.seriesDeletedFollowing.cend(); ++it) {
        std::optional<QDateTime> cut;
        bool known = true;
        for (const QString& id : it.value()) {
            const CalendarEvent* deleted = listed.value(id);
            known = known && deleted;
            if (deleted && (!cut || deleted->start < *cut))
                cut = deleted->start;
        }
        // One deleted event missing from the answer is enough to give up the cut, even if another
        // start is known, since the missing one might be earlier.
        followingCut.insert(it.key(), known ? cut : std::nullopt);
    }
    const auto hiddenByDeletion = [&](const QString& id, const CalendarEvent& event) {
        if (in.deleted.contains(id))
            return true;
        const QString series = seriesId(id);
        if (in.seriesDeletedAll.contains(series))
            return true;
        // Three cases: no entry means no `following` deletion in the series, an entry without an
        // instant hides every occurrence, and one with an instant hides those starting at or after
        // it.
        const auto cut = followingCut.constFind(series);
        return cut != followingCut.cend() && (!cut.value() || event.start >= *cut.value());
    };

    for (const CalendarEvent* event : std::as_const(heldEvents)) {
        const QString& id = *event->eventId;
        if (hiddenByDeletion(id, *event))
            continue;
        const auto settled = settling.constFind(id);
        // A settling entry without an event is an accepted deletion that the server still lists.
        if (settled != settling.cend() && !settled->event)
            continue;
        // The copy in the same calendar; only without one (a move between
        // calendars) the first with that id.
        const CalendarEvent* current = currentByRef.value(EventRef { event->calendarId, id });
        if (!current)
            current = currentById.value(id);
        // The model's copy is used as it is, with no edit applied to it; the settling copy and
        // then the patched server event serve only when the model has none.
        if (current) {
            result.append(*current);
        } else if (settled != settling.cend()) {
            result.append(*settled->event);
        } else {
            // An event held only through its series matches no edit by id and goes in as the
            // server sent it. Deletions of this id were filtered out above, which `apply` relies
            // on, as it does not look at `remove`.
            CalendarEvent copy = *event;
            for (const QueuedEdit& edit : std::as_const(in.edits))
                if (edit.ref.eventId == id)
                    apply(edit, copy, m_calendars.calendarInfos());
            result.append(copy);
        }
    }
    // Edited events the server's answer does not list stay visible.
    QSet<EventRef> kept;
    // Listed events were already added or hidden above. The check goes by id alone, so an event
    // moved between calendars is not added a second time under its other calendar.
    for (const CalendarEvent& event : shown) {
        if (!event.eventId || listed.contains(*event.eventId) || in.deleted.contains(*event.eventId) || !held(event))
            continue;
        const EventRef ref { event.calendarId, *event.eventId };
        if (kept.contains(ref))
            continue;
        kept.insert(ref);
        result.append(event);
    }
    // Placeholders have no server id, so they were not held and none has been added yet. They are
    // matched by local id, and one pruned above drops out here.
    if (!made.isEmpty())
        for (const CalendarEvent& event : shown)
            if (!event.eventId && made.contains(event.id))
                result.append(event);
    return result;
}

void EditQueueSection::apply(const QueuedEdit& edit, CalendarEvent& event, const QList<CalendarInfo>& calendars)
{
    if (edit.title)
        event.title = *edit.title;
    if (edit.start)
        event.start = *edit.start;
    if (edit.end)
        event.end = *edit.end;
    // Presence of the key is tested first because a value that is not a string, such as null, is a
    // change too: it clears the event's own colour, which then falls back to the calendar's
    // background. An absent key leaves the colour alone.
    if (edit.props.contains(u"colorId"_s)) {
        const QJsonValue colorId = edit.props.value(u"colorId"_s);
        event.color = colorId.isString() ? EventColors::hex(colorId.toString()) : std::nullopt;
        if (!event.color) {
            const auto calendar = std::find_if(calendars.cbegin(), calendars.cend(),
                [&](const CalendarInfo& info) { return info.id == event.calendarId; });
            event.color = calendar != calendars.cend() ? calendar->backgroundColor : std::nullopt;
        }
    }
    // A missing key yields an undefined value, which fails the type test, so the field keeps what
    // it had.
    if (const QJsonValue free = edit.props.value(u"free"_s); free.isBool())
        event.free = free.toBool();
    if (const QJsonValue response = edit.props.value(u"response"_s); response.isString())
        event.response = response.toString();
}

// ---- One event's detail ----

EventDetail EditQueueSection::layered(const EventDetail& detail, const EventRef& ref) const
{
    EventDetail copy = detail;
    for (const QueuedEdit& edit : inFlight()) {
        // Matched by event id alone, whatever the calendar. A deletion carries nothing to lay
        // over, so the detail stays as it was.
        if (edit.ref.eventId != ref.eventId || edit.remove)
            continue;
        if (edit.title)
            copy.title = *edit.title;
        if (edit.start)
            copy.start = *edit.start;
        if (edit.end)
            copy.end = *edit.end;
        const QJsonObject& props = edit.props;
        if (const QJsonValue value = props.value(u"location"_s); value.isString())
            copy.location = value.toString();
        // An empty string is still a string, so it clears the description, whereas a missing key
        // keeps it.
        if (const QJsonValue value = props.value(u"description"_s); value.isString())
            copy.description = value.toString();
        if (props.contains(u"colorId"_s)) {
            const QJsonValue value = props.value(u"colorId"_s);
            // The detail keeps the colour id itself, and none once cleared; there is no fallback
            // to the calendar's colour as in the event list.
            copy.colorId = value.isString() ? std::optional(value.toString()) : std::nullopt;
        }
        if (const QJsonValue value = props.value(u"free"_s); value.isBool())
            copy.free = value.toBool();
        if (const QJsonValue value = props.value(u"visibility"_s); value.isString())
            copy.visibility = value.toString();
        if (edit.recurrence)
            copy.recurrence = edit.recurrence;
    }
    return copy;
}

// ---- Structure layers ----

QList<StructureLayer> EditQueueSection::keepingQueued(const QList<StructureLayer>& fresh) const
{
    if (queuedEdits().isEmpty() && sendingEdits().isEmpty() && settling().isEmpty())
        return fresh;
    const InFlight in = inFlightOf(*this);
    // Only exact ids count here, not `editedSeries`: other occurrences of a widely edited series
    // come from the fresh layers.
    const auto touched
        = [&](const Listings::Listing& listing) { return listing.eventId && in.touched.contains(*listing.eventId); };
    // Held in a local because `current` points into it.
    const QList<StructureLayer> layers = core().layers();
    QHash<QString, const StructureLayer*> current;
    for (const StructureLayer& layer : layers)
        if (!current.contains(layer.id()))
            current.insert(layer.id(), &layer);

    QList<StructureLayer> result;
    result.reserve(fresh.size());
    for (const StructureLayer& layer : fresh) {
        // Structure and open state come from the fresh layer; only the listings are mixed. A layer
        // the model has but `fresh` lacks is not carried over.
        StructureLayer kept { layer.structure, {}, layer.open };
        kept.listings.reserve(layer.listings.size());
        for (const Listings::Listing& listing : layer.listings)
            if (!touched(listing))
                kept.listings.append(listing);
        // For touched events the model decides which layer lists them. If one was moved locally
        // from layer A to B while the server still has it in A, it is left out of A above and
        // added to B here, after the untouched listings.
        if (const StructureLayer* mine = current.value(layer.id()))
            for (const Listings::Listing& listing : mine->listings)
                if (touched(listing))
                    kept.listings.append(listing);
        result.append(kept);
    }
    return result;
}
