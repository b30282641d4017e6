/*
 * Keeps the state of one event card: what is selected, the fields as typed, and the detail read
 * from the server. Setters store a value and mark its field; marks gathered in one turn of the
 * event loop leave as a single changed() signal, and a draft's preview is refreshed on the same
 * occasion. appear() fills the card through reset() and starts the detail read, and retarget()
 * does the same for another item after sending what the old one still had unsaved. Answers that
 * arrive later are applied only while they fit the selection and do not overwrite text being
 * typed.
 */
#include "app/panel/CardView.h"
#include "base/Clock.h"
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/details/EventDetailsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"

#include "app/panel/EventPanel.h"
#include "base/Calendar.h"
#include "grid/AllDayRange.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"

#include <QLoggingCategory>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcInspector, "com.tolva.inspector", QtInfoMsg)

QTimeZone zoneNamed(const std::optional<QString>& id)
{
    // A missing or unknown zone id falls back to the device's zone, so the card's zone is always a
    // usable one.
    if (id) {
        const QTimeZone zone(id->toUtf8());
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::systemTimeZone();
}
} // namespace

InspectorView::InspectorView(
    CalendarModel& model, Selection selection, std::optional<EventDetail> initialDetail, QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_scope(ServerScope::of(&model))
    , m_selection(std::move(selection))
    , m_initialDetail(std::move(initialDetail))
{
    // Both times hold the present moment only until reset() puts in the real ones when the card
    // appears.
    const QDateTime now = Clock::shared().now();
    m_start = now;
    m_end = now;
}

InspectorView::~InspectorView()
{
    // A save still waiting goes out now rather than with the card.
    sendWaitingTimes();
}

void InspectorView::sendWaitingTimes()
{
    if (!m_timesSave || !m_model)
        return;
    // Emptied first, as in flushTimes(), so the same times cannot go out twice.
    const PendingTimes pending = *std::exchange(m_timesSave, std::nullopt);
    // The quiet moment's waiter finds nothing left to send.
    ++m_timesGeneration;
    if (pending.scope.ended())
        return;
    // Read now, because retarget() calls reset() soon after and that clears both the zone and its
    // flag.
    const std::optional<QString> zoneId = m_zoneChanged ? std::optional(QString::fromUtf8(m_zone.id())) : std::nullopt;
    // No card is passed, since this one is being destroyed or is about to show another event. A
    // refusal then restores only the model's copies. The call is not awaited; the task starts by
    // itself and works from its own copies of the arguments.
    sendTimes(m_model, nullptr, pending, zoneId);
}

// ---- Change reports ----

void InspectorView::mark(Field field)
{
    // Fields add up in a set, and one queued call reports them together. Changing title and times
    // in the same turn gives one signal with both.
    m_pending.set(field);
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // The card is the context object, so Qt drops the queued call if the card is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work below, so a mark made during it queues another report
            // instead of being lost.
            m_flushQueued = false;
            const Changes changes = std::exchange(m_pending, {});
            if (changes.none())
                return;
            // The draft's times, whoever moved them, go back to its reading.
            if (m_appeared)
                watchDraftTimes();
            // The draft on the grid follows every change of what it reads.
            if (isDraft() && m_appeared && m_model) {
                const DraftPreview now = draftNow();
                // An equal preview is not published again, so changes that do not touch the
                // draft's contents stay off the grid.
                if (!m_lastDraft || *m_lastDraft != now) {
                    m_lastDraft = now;
                    m_model->gridDrafts().setDraftPreview(now);
                }
            }
            Q_EMIT changed(changes);
        },
        Qt::QueuedConnection);
}

void InspectorView::setTimes(const QDateTime& start, const QDateTime& end)
{
    // Changes the card only and never saves. That lets it follow a move on the grid or undo a
    // refused edit without sending anything; user edits call saveTimes() as well.
    if (m_start == start && m_end == end)
        return;
    m_start = start;
    m_end = end;
    mark(TimesField);
}

// ---- Lifecycle ----

void InspectorView::appear()
{
    // A second call does nothing, so the observers below are registered only once.
    if (m_appeared)
        return;
    m_appeared = true;
    reset();
    // The starting point for followSpan(), which reacts only to a span different from this one.
    m_lastSpan = span();
    if (m_model) {
        // The current move and calendar are noted as already seen, so an old value is not mistaken
        // for a new one when the observers run.
        m_lastDraftMove = m_model->gridDrafts().draftMove();
        m_lastDraftCalendar = m_model->calendars().draftCalendar();
        if (!m_model->accounts().videoCallStatus())
            m_model->accounts().readZoom();
        // The handlers below run only on changes, never for the first value.
        m_model->observe(this, CalendarModel::Changes { CalendarModel::Field::DraftMove }, [this] {
            const std::optional<DraftMove> move = m_model->gridDrafts().draftMove();
            if (move == m_lastDraftMove)
                return;
            m_lastDraftMove = move;
            // Moving the draft on the grid moves the card's times. Other selections only note the
            // value.
            if (isDraft() && move)
                setTimes(move->start, move->end);
        });
        m_model->observe(this, CalendarModel::Changes { CalendarModel::Field::DraftCalendar }, [this] {
            const std::optional<QString> chosen = m_model->calendars().draftCalendar();
            if (chosen == m_lastDraftCalendar)
                return;
            m_lastDraftCalendar = chosen;
            if (isDraft() && chosen && m_calendarId != chosen) {
                m_calendarId = chosen;
                mark(CalendarField);
            }
        });
    }
    startDetailTask();
}

bool InspectorView::showing(const Selection& selection) const
{
    // Two accounts of one server list their events under the same keys: an
    // item of another scope is another item.
    return selection.key == m_selection.key && m_scope == ServerScope::of(m_model);
}

void InspectorView::setSelection(const Selection& selection)
{
    // setSelection() and retarget() hand over to each other on opposite answers of showing(), so
    // they cannot call each other endlessly.
    if (!showing(selection)) {
        // Another item: nothing of the one shown so far is kept, not even
        // the detail the card was made with.
        retarget(selection, std::nullopt);
        return;
    }
    // The same item with newer data: typed fields and the loaded detail stay, and only a moved
    // span is taken over.
    m_selection = selection;
    mark(SelectionField);
    if (m_appeared)
        followSpan();
}

void InspectorView::retarget(const Selection& selection, std::optional<EventDetail> initialDetail)
{
    if (showing(selection)) {
        setSelection(selection);
        return;
    }
    // Before appear() there is nothing typed or waiting to send, so swapping the inputs is enough;
    // appear() runs the reset.
    if (!m_appeared) {
        m_initialDetail = std::move(initialDetail);
        m_selection = selection;
        m_scope = ServerScope::of(m_model);
        mark(SelectionField);
        return;
    }
    // What a closing card sends for the event shown so far: a typed title
    // (its field loses the focus only after the card moved on), location and
    // description, and the times still waiting for their quiet moment.
    if (m_titleFocused) {
        // Turned off by hand before the selection changes. When the field really loses focus
        // later, setTitleFocused(false) finds no change and does not save the old title to the new
        // event.
        m_titleFocused = false;
        mark(FocusField);
        // For a draft saveTitle() would create the event, which moving to another item must not
        // do.
        if (!isDraft())
            saveTitle();
    }
    locationFieldGone();
    saveNotes();
    // Has to come before the new scope, selection and reset(), because the zone sent along is read
    // from the card's present state.
    sendWaitingTimes();
    // From here on the card is a new card's for the event: the rows made for
    // the last one are built again, and what they still do reaches nothing.
    ++m_shownEvent;
    // Taken with the new item, so later saves and reads are checked against the server this item
    // came from.
    m_scope = ServerScope::of(m_model);
    m_locationFocused = false;
    m_notesFocused = false;
    // reset() takes the location, notes, zone and title from this detail, so it must be in place
    // first.
    m_initialDetail = std::move(initialDetail);
    m_hoveredColour.reset();
    m_selection = selection;
    mark(SelectionField);
    reset();
    m_lastSpan = span();
    startDetailTask();
}

void InspectorView::followSpan()
{
    const Times now = span();
    if (now == m_lastSpan)
        return;
    // Noted even if the card does not follow below, so the same move is not taken up later by
    // surprise.
    m_lastSpan = now;
    // The grid moved the event: the card follows unless it shows it all-day
    // or the user's own times are about to be saved.
    if (isDraft() || m_allDay || m_timesSave)
        return;
    setTimes(now.start, now.end);
}

void InspectorView::setHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    mark(HeightField);
    if (m_fitQueued)
        return;
    // Several height changes in one turn lead to one fit, which runs after they have all been
    // stored.
    m_fitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitQueued = false;
            Inspector::shared().fit();
            Q_EMIT fitRequested();
        },
        Qt::QueuedConnection);
}

void InspectorView::startDetailTask()
{
    // Not awaited: the read goes on by itself and checks that the card still exists before using
    // it.
    loadDetail();
}

// ---- Bindings ----

void InspectorView::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    mark(TitleField);
    // A draft's typed title is read as a phrase.
    if (isDraft() && m_appeared && m_model && !restricted())
        readTypedTitle(title);
}

void InspectorView::setTitleFocused(bool focused)
{
    if (focused == m_titleFocused)
        return;
    m_titleFocused = focused;
    mark(FocusField);
    // Leaving the field saves an existing event's title. A draft is left out because saving its
    // title means creating it.
    if (!focused && !isDraft())
        saveTitle();
}

void InspectorView::setLocation(const QString& location)
{
    if (location == m_location)
        return;
    m_location = location;
    mark(LocationField);
}

void InspectorView::setLocationFocused(bool focused)
{
    // loadDetail() looks at this flag so that an arriving detail does not replace a location being
    // edited.
    m_locationFocused = focused;
}

void InspectorView::setNotes(const QString& notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    mark(NotesField);
}

void InspectorView::setNotesFocused(bool focused)
{
    m_notesFocused = focused;
}

void InspectorView::setGuest(const QString& guest)
{
    if (guest == m_guest)
        return;
    m_guest = guest;
    mark(GuestField);
}

void InspectorView::setHoveredColour(const std::optional<QString>& colour)
{
    if (colour == m_hoveredColour)
        return;
    m_hoveredColour = colour;
    mark(DraftLookField);
}

void InspectorView::setDraftColour(const std::optional<QString>& colour)
{
    if (colour == m_draftColour)
        return;
    m_draftColour = colour;
    mark(DraftLookField);
}

void InspectorView::setDraftFree(bool free)
{
    if (free == m_draftFree)
        return;
    m_draftFree = free;
    mark(DraftLookField);
}

void InspectorView::setDraftVisibility(const QString& visibility)
{
    if (visibility == m_draftVisibility)
        return;
    m_draftVisibility = visibility;
    mark(DraftLookField);
}

// ---- Facts ----

std::optional<CalendarEvent> InspectorView::event() const
{
    if (const auto* item = std::get_if<Selection::Event>(&m_selection.item))
        return item->event;
    // A structure's slot may have no event behind it, and a draft has none at all, so callers must
    // expect an empty result.
    if (const auto* slot = std::get_if<Selection::Structure>(&m_selection.item))
        return slot->event;
    return std::nullopt;
}

std::optional<EventRef> InspectorView::ref() const
{
    if (const auto* item = std::get_if<Selection::Event>(&m_selection.item))
        return item->event.ref();
    if (const auto* slot = std::get_if<Selection::Structure>(&m_selection.item)) {
        // The slot's own event is asked first; the listing is looked up in the model only if that
        // gives no reference. A draft has none, which is why the saving code stops on an empty
        // one.
        if (slot->event)
            if (const std::optional<EventRef> ref = slot->event->ref())
                return ref;
        return m_model ? m_model->calendars().listingRef(slot->listing) : std::nullopt;
    }
    return std::nullopt;
}

bool InspectorView::pollable() const
{
    // An event qualifies unless it is a hold, with a missing flag counting as no hold. Drafts
    // qualify, structure slots do not.
    if (const auto* item = std::get_if<Selection::Event>(&m_selection.item))
        return !item->event.hold.value_or(false);
    return isDraft();
}

bool InspectorView::restricted() const
{
    // Listing slots and events are settled by the selection itself. The checks after them concern
    // what is being drawn or edited, and finally the calendar chosen on the card.
    if (isListingSlot())
        return true;
    if (const auto* item = std::get_if<Selection::Event>(&m_selection.item))
        return item->event.availability.value_or(false)
            || m_model->calendars().isAvailabilityCalendar(item->event.calendarId);
    if (m_model->structures().draftStructure())
        return true;
    if (m_model->editState().editStructure() && m_model->editState().edit()
        && m_model->editState().edit()->view == EditView::Structure)
        return true;
    return m_model->calendars().isAvailabilityCalendar(m_calendarId);
}

bool InspectorView::editable() const
{
    // A card left from a scope that has ended (the model moved to another
    // server or account since) edits nothing: its fields' makers and
    // closures reach the card only while that scope is on.
    if (m_model->reach().editsOff() || m_scope.ended())
        return false;
    // A draft needs no permission from the server. For an event the loaded detail decides, and
    // until it arrives the model's selection reference stands in for it.
    if (isDraft())
        return true;
    if (m_detail)
        return m_detail->canEdit;
    return m_model->editState().selectionRef().has_value();
}

QString InspectorView::originalTitle() const
{
    if (const auto* item = std::get_if<Selection::Event>(&m_selection.item))
        return item->event.title;
    if (const auto* slot = std::get_if<Selection::Structure>(&m_selection.item))
        return slot->listing.title;
    return {};
}

InspectorView::Times InspectorView::span() const
{
    // These are the times of the selection as handed in, not the card's edited ones, so comparing
    // two results shows a move made outside the card.
    if (const auto* item = std::get_if<Selection::Event>(&m_selection.item))
        return { item->event.start, item->event.end };
    if (const auto* slot = std::get_if<Selection::Structure>(&m_selection.item))
        return { slot->listing.start, slot->listing.end };
    // Only a draft remains at this point; std::get would throw for another kind of selection.
    const auto& draft = std::get<Selection::Draft>(m_selection.item);
    return { draft.start, draft.end };
}

std::optional<std::pair<Poll, Poll::Option>> InspectorView::held() const
{
    const std::optional<CalendarEvent> shown = event();
    if (!shown)
        return std::nullopt;
    return m_model->gridEdits().heldTime(*shown);
}

DraftPreview InspectorView::draftNow() const
{
    DraftPreview draft;
    // The title goes through the phrase reading, so the preview can differ from the raw text in
    // the field.
    draft.title = m_reading.title(m_title);
    draft.start = m_start;
    draft.end = m_end;
    draft.calendarId = m_calendarId;
    draft.allDay = m_allDay;
    draft.location = m_location;
    draft.notes = m_notes;
    if (m_draftRule)
        draft.rule = m_draftRule->line();
    draft.colorId = m_draftColour;
    draft.free = m_draftFree;
    draft.visibility = m_draftVisibility;
    // The zone is named only when it differs from the device's; left out, it stands for no special
    // choice.
    if (m_zone.id() != QTimeZone::systemTimeZone().id())
        draft.timeZone = QString::fromUtf8(m_zone.id());
    // Guests, the video call and reminders come only from the typed phrase.
    if (const std::optional<EventPhrase>& typed = m_reading.phrase) {
        draft.guests = typed->guests;
        draft.meet = typed->meet;
        for (const int minutes : typed->reminders)
            draft.reminders.append(minutes);
    }
    return draft;
}

// ---- Reset and detail ----

void InspectorView::reset()
{
    // 1. The title.
    if (isDraft()) {
        QString title;
        // Text typed before the card opened comes first, then the name of the structure being
        // drawn, then that of the one being edited. With none of them the title stays empty.
        if (const std::optional<QString> typed = m_model->gridDrafts().takeDraftTyped())
            title = *typed;
        else if (const std::optional<Structure> drawnIn
            = m_model->structures().structure(m_model->structures().draftStructure()))
            title = drawnIn->eventName;
        else if (const std::optional<Structure> edited = m_model->editState().editStructure())
            title = edited->eventName;
        m_title = title;
    } else {
        m_title = originalTitle();
    }
    // 2.–5. Times and all-day.
    const Times drawn = span();
    m_start = drawn.start;
    m_end = drawn.end;
    const std::optional<CalendarEvent> shown = event();
    m_allDay = isDraft() ? m_model->gridDrafts().draftStartsAllDay() : (shown ? shown->allDay : false);
    m_timedBefore.reset();
    if (shown && shown->allDay) {
        // An all-day event is shown by whole days of the device's calendar, so its range replaces
        // the raw times set above.
        const auto [first, after] = allDayRange(*shown, Calendar::current());
        m_start = first;
        m_end = after;
    }
    // 6.–8. The draft's own choices and the texts.
    m_calendarId.reset();
    m_draftRule.reset();
    m_location.clear();
    m_notes.clear();
    m_guest.clear();
    m_draftColour.reset();
    m_draftFree = false;
    m_draftVisibility = u"default"_s;
    // 9. A fresh reading of the times just set; the times watcher starts from them.
    m_reading = DraftReading(DraftReading::Times { m_start, m_end, m_allDay });
    // Matches the times just set, so they do not count as a change made since.
    m_lastDraftTimes = m_reading.drawn;
    // 10.–12. The detail in hand.
    m_detail = m_initialDetail;
    // A zone from the detail at hand is shown at once; loadDetail() may still replace it while
    // m_zoneChanged is off.
    m_zone = zoneNamed(m_initialDetail ? m_initialDetail->timeZone : std::nullopt);
    m_zoneChanged = false;
    if (m_initialDetail) {
        m_location = m_initialDetail->location;
        m_notes = m_initialDetail->description;
        if (!isDraft())
            m_title = m_initialDetail->title;
    }
    // Remembers the texts as last taken from a detail. A field that differs from its copy holds
    // typing, and loadDetail() leaves it alone.
    m_locationTaken = m_location;
    m_notesTaken = m_notes;
    for (const Field field : { DetailField, TitleField, TimesField, ZoneField, CalendarField, RuleField, LocationField,
             NotesField, DraftLookField, GuestField })
        mark(field);
    // 13. A draft publishes its first preview and focuses its title next turn.
    if (isDraft()) {
        DraftPreview first;
        first.title = m_title;
        first.start = m_start;
        first.end = m_end;
        first.allDay = m_allDay;
        // Noted before publishing, so the report queued by the marks above has something to
        // compare with and skips an equal preview.
        m_lastDraft = first;
        m_model->gridDrafts().setDraftPreview(first);
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_titleFocused = true;
                mark(FocusField);
            },
            Qt::QueuedConnection);
    }
}

QCoro::Task<void> InspectorView::loadDetail()
{
    if (isDraft())
        co_return;
    const std::optional<EventRef> eventRef = ref();
    if (!eventRef || !m_model)
        co_return;
    // Read on the card's own server, into that server's cache.
    const ServerScope begun = m_scope;
    if (begun.ended() || !begun.connection())
        co_return;
    // Copied before the wait, so the answer can be matched with what the card shows by then.
    const QString key = m_selection.key;
    QPointer<InspectorView> self(this);
    QPointer<CalendarModel> model(m_model);
    QCoro::Task<std::optional<EventDetail>> reading = begun->eventDetails().readDetail(begun, *eventRef);
    const std::optional<EventDetail> fetched = co_await std::move(reading);
    // A failed read changes nothing, and the card keeps the values it has.
    if (!fetched || !model)
        co_return;
    // An answer for a selection the card no longer shows is not applied.
    if (!self || self->m_selection.key != key)
        co_return;
    // The fetched detail is combined with the edit queue before it is shown, since the server's
    // answer alone may lack edits still waiting there.
    const EventDetail shown = model->editQueue().layered(*fetched, *eventRef);
    qCDebug(lcInspector).noquote() << u"location read: %1 “%2” (shown “%3”, waiting %4)"_s.arg(
        eventRef->eventId.left(8), shown.location, self->m_location,
        model->editQueue().editsWaiting(*eventRef) ? u"true"_s : u"false"_s);
    self->m_detail = shown;
    self->mark(DetailField);
    // A zone picked by the user stays, even when the detail was read before that choice reached
    // the server.
    if (!self->m_zoneChanged) {
        self->m_zone = zoneNamed(shown.timeZone);
        self->mark(ZoneField);
    }
    // A field the user is editing keeps what is typed.
    if (!self->m_locationFocused && self->m_location == self->m_locationTaken) {
        // Field and copy move together. If the copy says "Room 1" and the user typed "Room 2",
        // they differ, so the typed text survives this read even after the focus has left the
        // field.
        self->m_location = shown.location;
        self->m_locationTaken = shown.location;
        self->mark(LocationField);
    }
    if (!self->m_notesFocused && self->m_notes == self->m_notesTaken) {
        self->m_notes = shown.description;
        self->m_notesTaken = shown.description;
        self->mark(NotesField);
    }
    // The title has no such copy: once its field is out of focus the detail's title replaces it,
    // which also brings back the old one after a refused change.
    if (!self->m_titleFocused) {
        self->m_title = shown.title;
        self->mark(TitleField);
    }
}

// ---- Header and title ----

void InspectorView::deleteEvent()
{
    if (m_scope.ended())
        return;
    if (const std::optional<EventRef> eventRef = ref())
        m_model->gridEdits().deleteEvent(*eventRef);
}

void InspectorView::close()
{
    m_model->gridDrafts().closeSelection();
}

void InspectorView::saveTitle()
{
    // Saving a draft's title is how the draft becomes an event.
    if (isDraft()) {
        create();
        return;
    }
    const QString trimmed = m_title.trimmed();
    const std::optional<EventRef> eventRef = ref();
    // A blank title is never sent; the text in the field stays as it is.
    if (restricted() || !eventRef || trimmed.isEmpty() || m_scope.ended())
        return;
    // Until a detail is loaded the selection's title is the measure. Spaces around the text do not
    // count, so "Lunch " against "Lunch" sends nothing.
    const QString current = m_detail ? m_detail->title : originalTitle();
    if (trimmed == current)
        return;
    QPointer<InspectorView> self(this);
    // Runs on without the caller, with its values passed as parameters so that they live in the
    // coroutine's own frame.
    [](QPointer<CalendarModel> model, QPointer<InspectorView> card, EventRef ref, QString text,
        ServerScope scope) -> QCoro::Task<void> {
        // Waiting times go out before the title, so the two changes reach the server in the order
        // they were made.
        QCoro::Task<bool> readying = readyAfterTimes(model, card, scope);
        if (!co_await std::move(readying))
            co_return;
        QCoro::Task<bool> changing = model->gridEdits().changeEvent(ref, text);
        co_await std::move(changing);
        if (card) {
            // Reloads whether or not the change was accepted, so the card ends up with the title
            // the server has.
            QCoro::Task<void> loading = card->loadDetail();
            co_await std::move(loading);
        }
    }(m_model, self, *eventRef, trimmed, m_scope);
}
