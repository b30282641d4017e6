// CalendarModel: queuing event edits, the edit wait, local application of
// edits and the placeholders of new events.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/IdMatch.h"

#include "records/EventColors.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- The events by event id ----

const EventIdIndex& CalendarModel::eventIdIndex() const
{
    if (!m_eventIdIndex)
        m_eventIdIndex = EventIdIndex::of(m_events);
    return *m_eventIdIndex;
}

// ---- Queue and edit wait ----

void CalendarModel::queueChange(const EventRef& ref, const std::optional<QString>& title,
    const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
    const std::optional<QStringList>& recurrence, const QJsonObject& props, std::optional<RepeatScope> scope,
    bool notify)
{
    QueuedEdit edit;
    edit.ref = ref;
    edit.title = title;
    edit.start = start;
    edit.end = end;
    edit.recurrence = recurrence;
    edit.props = props;
    edit.scope = scope;
    edit.notify = notify;
    m_editQueue.addChange(edit);
    restartEditWait();
}

void CalendarModel::queueDelete(const EventRef& ref, std::optional<RepeatScope> scope)
{
    m_editQueue.addDeletion(ref, scope);
    restartEditWait();
}

void CalendarModel::restartEditWait()
{
    // The slot holds a token; the timer lives with the model, so a wait that
    // ends never destroys its own timer.
    const ModelTask wait;
    m_editQueue.setEditFlush(wait);
    after(editWait, [this, wait] {
        if (wait.isCancelled())
            return;
        m_editQueue.setEditFlush(std::nullopt);
        flushEdits();
    });
}

bool CalendarModel::editsWaiting(const EventRef& ref) const
{
    return m_editQueue.waitingFor(ref);
}

// ---- Local application ----

void CalendarModel::applyLocally(const EventRef& ref, bool remove, const std::function<void(CalendarEvent&)>& change,
    const std::function<void(Listings::Listing&)>& listing)
{
    const auto isEdited = [&](const CalendarEvent& event) {
        return sameId(event.eventId, ref.eventId) && sameId(event.calendarId, ref.calendarId);
    };
    const auto listsEdited = [&](const Listings::Listing& item) { return sameId(item.eventId, ref.eventId); };

    // The edited entries are found by reading, and only they are written: the
    // lists are shared with what views keep, and a write through a shared list
    // copies the whole of it. Every change is made on copies first, so the
    // callbacks still read the model as it was, and then stored at once.
    // The events come from the id index, in list order; it stays valid when
    // the edit keeps every id in its place, so a run of edits makes it once.
    QList<std::pair<qsizetype, CalendarEvent>> events;
    const EventIdIndex& index = eventIdIndex();
    const auto head = index.first.constFind(ref.eventId);
    for (qsizetype at = head == index.first.cend() ? -1 : *head; at >= 0; at = index.next[std::size_t(at)])
        if (isEdited(m_events.at(at)))
            events.append({ at, m_events.at(at) });
    struct Listed {
        qsizetype layer = 0;
        qsizetype item = 0;
        Listings::Listing listing;
    };
    QList<Listed> listed;
    for (qsizetype l = 0; l < m_layers.size(); ++l) {
        const QList<Listings::Listing>& listings = m_layers.at(l).listings;
        for (qsizetype i = 0; i < listings.size(); ++i)
            if (listsEdited(listings.at(i)))
                listed.append({ l, i, listings.at(i) });
    }
    if (!remove) {
        if (change)
            for (auto& [at, event] : events)
                change(event);
        if (listing)
            for (Listed& entry : listed)
                listing(entry.listing);
    }
    // One change per list, so views hear of the whole edit at once.
    if (!events.isEmpty()) {
        std::optional<EventIdIndex> kept;
        if (remove) {
            m_events.removeIf(isEdited);
        } else {
            const bool idsKept = std::all_of(events.cbegin(), events.cend(),
                [this](const auto& edited) { return edited.second.eventId == m_events.at(edited.first).eventId; });
            for (auto& [at, event] : events)
                m_events[at] = std::move(event);
            if (idsKept)
                kept = std::move(m_eventIdIndex);
        }
        markChanged(Field::Events);
        if (kept)
            m_eventIdIndex = std::move(kept);
    }
    if (!listed.isEmpty()) {
        if (remove) {
            for (StructureLayer& layer : m_layers)
                if (std::any_of(layer.listings.cbegin(), layer.listings.cend(), listsEdited))
                    layer.listings.removeIf(listsEdited);
        } else {
            for (Listed& entry : listed)
                m_layers[entry.layer].listings[entry.item] = std::move(entry.listing);
        }
        markChanged(Field::Layers);
    }
}

void CalendarModel::applyToSeries(
    const EventRef& ref, std::optional<RepeatScope> scope, const std::function<void(CalendarEvent&)>& change)
{
    if (!scope || *scope == RepeatScope::This || !change)
        return;
    const std::optional<CalendarEvent> edited = event(ref);
    if (!edited || !edited->recurringEventId)
        return;
    QList<CalendarEvent> events = m_events;
    bool touched = false;
    for (CalendarEvent& other : events) {
        if (other.calendarId != ref.calendarId || other.recurringEventId != edited->recurringEventId
            || other.eventId == ref.eventId)
            continue;
        if (*scope == RepeatScope::Following && other.start < edited->start)
            continue;
        change(other);
        touched = true;
    }
    if (touched)
        setEvents(events);
}

// ---- Placeholders of new events ----

QUuid CalendarModel::showMade(const QString& calendarId, const QString& title, const QDateTime& start,
    const QDateTime& end, const std::optional<QString>& colorId, bool allDay)
{
    const auto info = std::find_if(calendars().calendarInfos().cbegin(), calendars().calendarInfos().cend(),
        [&](const CalendarInfo& calendar) { return calendar.id == calendarId; });
    CalendarEvent made;
    made.calendarId = calendarId;
    made.calendar = info != calendars().calendarInfos().cend() ? info->summary : QString();
    made.color = EventColors::hex(colorId);
    if (!made.color && info != calendars().calendarInfos().cend())
        made.color = info->backgroundColor;
    made.title = title;
    made.start = start;
    made.end = end;
    made.allDay = allDay;
    if (calendars().isAvailabilityCalendar(calendarId))
        made.availability = true;
    setEvents(m_events + QList<CalendarEvent> { made });
    holdMade(made.id);
    return made.id;
}

void CalendarModel::holdMade(const QUuid& id)
{
    m_editQueue.holdMade(id, Clock::shared().now().addMSecs(std::chrono::milliseconds(madeFor).count()));
}

void CalendarModel::showListing(
    const QString& calendar, const QString& title, const QDateTime& start, const QDateTime& end)
{
    if (!calendars().isAvailabilityCalendar(calendar))
        return;
    QList<StructureLayer> layers = m_layers;
    for (StructureLayer& layer : layers) {
        if (layer.structure.eventName != title || calendars().availabilityCalendar(layer.structure) != calendar)
            continue;
        Listings::Listing listing;
        listing.start = start;
        listing.end = end;
        listing.title = title;
        listing.calendarId = calendar;
        layer.listings.append(listing);
        setLayers(layers);
        return;
    }
}

void CalendarModel::madeAs(const QUuid& id, const std::optional<EventRef>& ref, bool repeating)
{
    m_editQueue.dropMade(id);
    if (!ref || repeating)
        return;
    QList<CalendarEvent> events = m_events;
    const auto made
        = std::find_if(events.begin(), events.end(), [&](const CalendarEvent& event) { return event.id == id; });
    if (made == events.end())
        return;
    made->eventId = ref->eventId;
    made->calendarId = ref->calendarId;
    setEvents(events);
    settle(*ref);
}
