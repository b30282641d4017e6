// EditQueueSection: queuing event edits, the edit wait, local application of
// edits and the placeholders of new events.
#include "model/queue/EditQueueSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/IdMatch.h"
#include "model/queue/OutboxWriter.h"

#include "records/EventColors.h"

#include <algorithm>

using namespace Qt::StringLiterals;

EditQueueSection::EditQueueSection(CalendarModel& core, UndoSection& undoHistory, CalendarsSection& calendars)
    : EditQueue([this] { saveOutbox(); }, [this] { mark(ModelField::StuckEdits); })
    , ModelSection(core)
    , m_undoHistory(undoHistory)
    , m_calendars(calendars)
{
    // Told on the model's thread, from the writer's.
    m_outboxReports = QObject::connect(&OutboxWriter::shared().reports(), &OutboxReports::reported, &core,
        [this](const QString& path, const QString& failure) { outboxWriteReported(path, failure); });
}

EditQueueSection::~EditQueueSection()
{
    QObject::disconnect(m_outboxReports);
}

// ---- Queue and edit wait ----

void EditQueueSection::queueChange(const EventRef& ref, const std::optional<QString>& title,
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
    addChange(edit);
    restartEditWait();
}

void EditQueueSection::queueDelete(const EventRef& ref, std::optional<RepeatScope> scope)
{
    addDeletion(ref, scope);
    restartEditWait();
}

void EditQueueSection::queueEdit(const QueuedEdit& edit)
{
    const QList<CalendarInfo> calendars = m_calendars.calendarInfos();
    applyLocally(edit.ref, edit.remove, [&](CalendarEvent& event) { apply(edit, event, calendars); });
    if (edit.remove)
        queueDelete(edit.ref, edit.scope);
    else
        queueChange(edit.ref, edit.title, edit.start, edit.end, edit.recurrence, edit.props, edit.scope, edit.notify);
}

void EditQueueSection::restartEditWait()
{
    // The slot holds a token; the timer lives with the model, so a wait that
    // ends never destroys its own timer.
    const ModelTask wait;
    setEditFlush(wait);
    after(editWait, [this, wait] {
        if (wait.isCancelled())
            return;
        setEditFlush(std::nullopt);
        flushEdits();
    });
}

bool EditQueueSection::editsWaiting(const EventRef& ref) const
{
    return waitingFor(ref);
}

// ---- Local application ----

void EditQueueSection::applyLocally(const EventRef& ref, bool remove, const std::function<void(CalendarEvent&)>& change,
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
    struct Listed {
        qsizetype layer = 0;
        qsizetype item = 0;
        Listings::Listing listing;
    };
    QList<std::pair<qsizetype, CalendarEvent>> events;
    QList<Listed> listed;
    {
        // The copies read from go before the lists are written.
        const QList<CalendarEvent> loaded = core().events();
        const EventIdIndex& index = core().eventIdIndex();
        const auto head = index.first.constFind(ref.eventId);
        for (qsizetype at = head == index.first.cend() ? -1 : *head; at >= 0; at = index.next[std::size_t(at)])
            if (isEdited(loaded.at(at)))
                events.append({ at, loaded.at(at) });
        const QList<StructureLayer> layers = core().layers();
        for (qsizetype l = 0; l < layers.size(); ++l) {
            const QList<Listings::Listing>& listings = layers.at(l).listings;
            for (qsizetype i = 0; i < listings.size(); ++i)
                if (listsEdited(listings.at(i)))
                    listed.append({ l, i, listings.at(i) });
        }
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
        core().writeEvents([&](QList<CalendarEvent>& loaded) {
            if (remove) {
                loaded.removeIf(isEdited);
                return false;
            }
            const bool idsKept = std::all_of(events.cbegin(), events.cend(),
                [&](const auto& edited) { return edited.second.eventId == loaded.at(edited.first).eventId; });
            for (auto& [at, event] : events)
                loaded[at] = std::move(event);
            return idsKept;
        });
    }
    if (!listed.isEmpty()) {
        core().writeLayers([&](QList<StructureLayer>& layers) {
            if (remove) {
                for (StructureLayer& layer : layers)
                    if (std::any_of(layer.listings.cbegin(), layer.listings.cend(), listsEdited))
                        layer.listings.removeIf(listsEdited);
            } else {
                for (Listed& entry : listed)
                    layers[entry.layer].listings[entry.item] = std::move(entry.listing);
            }
        });
    }
}

void EditQueueSection::applyToSeries(
    const EventRef& ref, std::optional<RepeatScope> scope, const std::function<void(CalendarEvent&)>& change)
{
    if (!scope || *scope == RepeatScope::This || !change)
        return;
    const std::optional<CalendarEvent> edited = core().event(ref);
    if (!edited || !edited->recurringEventId)
        return;
    QList<CalendarEvent> events = core().events();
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
        core().setEvents(events);
}

// ---- Placeholders of new events ----

QUuid EditQueueSection::showMade(const QString& calendarId, const QString& title, const QDateTime& start,
    const QDateTime& end, const std::optional<QString>& colorId, bool allDay)
{
    const auto info = std::find_if(m_calendars.calendarInfos().cbegin(), m_calendars.calendarInfos().cend(),
        [&](const CalendarInfo& calendar) { return calendar.id == calendarId; });
    CalendarEvent made;
    made.calendarId = calendarId;
    made.calendar = info != m_calendars.calendarInfos().cend() ? info->summary : QString();
    made.color = EventColors::hex(colorId);
    if (!made.color && info != m_calendars.calendarInfos().cend())
        made.color = info->backgroundColor;
    made.title = title;
    made.start = start;
    made.end = end;
    made.allDay = allDay;
    if (m_calendars.isAvailabilityCalendar(calendarId))
        made.availability = true;
    core().setEvents(core().events() + QList<CalendarEvent> { made });
    holdMade(made.id);
    return made.id;
}

void EditQueueSection::holdMade(const QUuid& id)
{
    EditQueue::holdMade(id, Clock::shared().now().addMSecs(std::chrono::milliseconds(madeFor).count()));
}

void EditQueueSection::showListing(
    const QString& calendar, const QString& title, const QDateTime& start, const QDateTime& end)
{
    if (!m_calendars.isAvailabilityCalendar(calendar))
        return;
    QList<StructureLayer> layers = core().layers();
    for (StructureLayer& layer : layers) {
        if (layer.structure.eventName != title || m_calendars.availabilityCalendar(layer.structure) != calendar)
            continue;
        Listings::Listing listing;
        listing.start = start;
        listing.end = end;
        listing.title = title;
        listing.calendarId = calendar;
        layer.listings.append(listing);
        core().setLayers(layers);
        return;
    }
}

void EditQueueSection::madeAs(const QUuid& id, const std::optional<EventRef>& ref, bool repeating)
{
    dropMade(id);
    if (!ref || repeating)
        return;
    QList<CalendarEvent> events = core().events();
    const auto made
        = std::find_if(events.begin(), events.end(), [&](const CalendarEvent& event) { return event.id == id; });
    if (made == events.end())
        return;
    made->eventId = ref->eventId;
    made->calendarId = ref->calendarId;
    core().setEvents(events);
    settle(*ref);
}
