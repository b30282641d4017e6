// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> sendStructure(
    QPointer<CalendarModel> model, AdminAPI api, QString id, QJsonObject body, bool renameEvents)
{
    try {
        if (renameEvents)
            co_await api.patchStructureRenamingEvents(id, body);
        else
            co_await api.patchStructure(id, body);
    } catch (...) {
        if (model)
            model->setError(CalendarModel::failureText(std::current_exception()));
        co_return;
    }
    if (model)
        model->refreshStructures(false);
}

} // namespace

// ---- Live updates, offline reading, workspaces, people, workbench ----

QCoro::Task<void> CalendarModel::showKept(std::pair<QString, QString>)
{
    co_return;
}

void CalendarModel::watchForServer() { }

void CalendarModel::readYearAhead() { }

QCoro::Task<void> CalendarModel::checkGoogle()
{
    co_return;
}

void CalendarModel::startLive() { }

void CalendarModel::scheduleReminders() { }

QCoro::Task<void> CalendarModel::loadWorkspaces(AdminAPI, std::pair<QString, QString>)
{
    co_return;
}

QCoro::Task<void> CalendarModel::loadPeopleSpans(bool)
{
    co_return;
}

QCoro::Task<void> CalendarModel::refreshWorkbench(QString, QString)
{
    co_return;
}

// ---- Undo ----

namespace {

QCoro::Task<std::optional<UndoStep>> runRepeatStep(CalendarModel& model, EventRef ref, QString title, QDateTime start,
    QDateTime end, QStringList lines, RepeatBack back)
{
    if (!model.connection())
        co_return std::nullopt;
    model.queueChange(model.undoHistory().refAlias().value(ref, ref), title, start, end, lines);
    co_return model.repeatStep(
        ref, back.title, back.start, back.end, back.lines, RepeatBack { title, start, end, lines });
}

} // namespace

void CalendarModel::record(const UndoStep& step, const std::optional<QString>&)
{
    if (m_undoHistory.replaying())
        return;
    if (m_undoHistory.gathering()) {
        m_undoHistory.setGathering(*m_undoHistory.gathering() + QList<UndoStep> { step });
        return;
    }
    m_undoHistory.setUndoStack(m_undoHistory.undoStack() + QList<UndoStep> { step });
    m_undoHistory.setRedoStack({});
}

UndoStep CalendarModel::repeatStep(const EventRef& ref, const QString& title, const QDateTime& start,
    const QDateTime& end, const QStringList& lines, const RepeatBack& back)
{
    return UndoStep { u"Repeat"_s,
        [=](CalendarModel& model) { return runRepeatStep(model, ref, title, start, end, lines, back); } };
}

std::optional<CalendarEvent> CalendarModel::event(const EventRef& ref) const
{
    for (const CalendarEvent& event : m_events)
        if (event.calendarId == ref.calendarId && event.eventId == ref.eventId)
            return event;
    return std::nullopt;
}

// ---- Live stream ----

void CalendarModel::stopLive(bool forget)
{
    m_liveUpdates.stopLive(forget);
    // The notification feed mirrors the stream's state at every stop.
    m_notifications.setLive(false);
}

// ---- Selection, picks ----

void CalendarModel::closeSelection()
{
    if (m_selection && m_selection->isDraft() && !m_draftInEditor) {
        setDraftPreview(std::nullopt);
        m_draftFallbackTitle.reset();
    }
    setDraftUnplaced(false);
    setSelection(std::nullopt);
}

// ---- Editor keys, settings drafts, editor target ----

std::optional<QString> CalendarModel::editorKey(const std::optional<EditState>& edit)
{
    if (!edit)
        return std::nullopt;
    switch (edit->view) {
    case EditView::Structure:
        return u"structure:"_s + edit->structureId;
    case EditView::Page:
        return u"page:"_s + edit->structureId + u':' + edit->pageId.value_or(QString());
    case EditView::Poll:
        return u"poll:"_s + edit->pollId.value_or(QString());
    }
    return std::nullopt;
}

std::optional<QString> CalendarModel::editorKey() const
{
    if (const auto editing = m_workspaces.editing()) {
        const QString kind
            = editing->kind == WorkspaceStore::Editing::Kind::Workspace ? u"workspace:"_s : u"resource:"_s;
        return kind + editing->id;
    }
    return editorKey(m_edit);
}

bool CalendarModel::settingsDirty() const
{
    return m_settingsDraft && m_settingsDraft->key == editorKey();
}

void CalendarModel::discardSettingsDraft()
{
    setSettingsDraft(std::nullopt);
}

void CalendarModel::saveSettingsDraft()
{
    if (!m_settingsDraft)
        return;
    const SettingsDraft draft = *m_settingsDraft;
    m_rawStructures.insert(draft.structureId, draft.body);
    markChanged(Field::RawStructures);
    setSettingsDraft(std::nullopt);
}

void CalendarModel::confirmLeave(bool save)
{
    const std::function<void()> action = std::exchange(m_leavingAction, nullptr);
    store(m_leaving, false, Field::Leaving);
    if (save)
        saveSettingsDraft();
    else
        discardSettingsDraft();
    if (action)
        action();
}

void CalendarModel::setEdit(const std::optional<EditState>& edit)
{
    leaveEditor(editorKey(edit), [this, edit] { assignEdit(edit); });
}

void CalendarModel::cancelPollDraft()
{
    m_pollDraftQuick = false;
    m_pollDraftFromSlots = false;
    m_pollDraftSources.clear();
    setPollDraft(std::nullopt);
    setPollDraftWithin(std::nullopt);
    m_pollDraftWindows.clear();
    if (m_edit && m_edit->pollId == draftPoll())
        assignEdit(std::nullopt);
}

void CalendarModel::openPoll(const Poll& poll)
{
    setSheet(std::nullopt);
    setOwnBooking(std::nullopt);
    setSelection(std::nullopt);
    setEditCursor(std::nullopt);
    setEditRange(std::nullopt);
    assignEdit(EditState { poll.bookingType.id, EditView::Poll, std::nullopt, poll.id });
}

std::optional<Structure> CalendarModel::editStructure() const
{
    // A structure the server has deleted is not edited, even while the
    // editor still names it.
    if (!m_edit || !m_overview)
        return std::nullopt;
    for (const Structure& structure : m_overview->sites)
        if (structure.id == m_edit->structureId && !structure.isDeleted())
            return structure;
    return std::nullopt;
}

void CalendarModel::askConfigure(const QString&, const std::optional<QJsonObject>&) { }

// ---- Offline gates, loading, structure commands ----

void CalendarModel::editsOffNote() { }

void CalendarModel::putStructure(const QString& id, const QJsonObject& body, bool renameEvents)
{
    if (editsOff()) {
        editsOffNote();
        return;
    }
    m_rawStructures.insert(id, body);
    markChanged(Field::RawStructures);
    if (m_connection)
        sendStructure(this, m_connection->api(), id, body, renameEvents);
}

void CalendarModel::startBooking(const AdminPage& page, const QString& structureId)
{
    setOwnBooking(OwnBooking { structureId, page, Length(), {}, std::nullopt, std::nullopt });
}

// ---- The selection observer of the grid commands ----

void CalendarModel::selectionChanged(const std::optional<Selection>& old)
{
    if (!m_selection && !m_picked.isEmpty())
        setPicked({});
    if (m_selection && m_editCursor)
        setEditCursor(std::nullopt);
    if (m_selection)
        m_pasteAt.reset();
    if (m_selection && editRange())
        setEditRange(std::nullopt);
    if (!m_selection && m_overlay.overlayLatched())
        setOverlayLatched(false);
    const QString oldKey = old ? old->key : QString();
    const QString newKey = m_selection ? m_selection->key : QString();
    if (old.has_value() == m_selection.has_value() && oldKey == newKey)
        return;
    // A draft selected while a structure's editor is open belongs to that editor.
    if (m_selection && m_selection->isDraft() && m_edit && m_edit->view == EditView::Structure)
        m_draftInEditor = m_edit->structureId;
    else
        m_draftInEditor.reset();
}

// Undo engine stand-ins: the event steps, gathering, running at once and
// making copies, as far as the grid and event commands record and tests
// replay them. Replaced by the undo engine.

EventSnapshot::EventSnapshot(QString calendarId, QString title, QDateTime start, QDateTime end,
    std::optional<QStringList> recurrence, QJsonObject props)
    : calendarId(std::move(calendarId))
    , title(std::move(title))
    , start(std::move(start))
    , end(std::move(end))
    , recurrence(std::move(recurrence))
    , props(std::move(props))
{
}

EventSnapshot::EventSnapshot(
    const CalendarEvent& event, const std::optional<EventDetail>& detail, const Calendar& calendar)
    : calendarId(event.calendarId)
    , title(event.title)
    , start(event.start)
    , end(event.end)
{
    if (event.allDay) {
        const QDateTime first
            = event.startDate ? calendar.startOfDay(QDate::fromString(*event.startDate, Qt::ISODate)) : start;
        const QDateTime after
            = event.endDate ? calendar.startOfDay(QDate::fromString(*event.endDate, Qt::ISODate)) : end;
        props.insert(u"allDay"_s,
            QJsonObject {
                { u"startDate"_s, CalendarModel::dayKey(first) }, { u"endDate"_s, CalendarModel::dayKey(after) } });
    }
    if (!detail) {
        if (event.free.value_or(false))
            props.insert(u"free"_s, true);
        return;
    }
    if (detail->colorId)
        props.insert(u"colorId"_s, *detail->colorId);
    if (detail->free)
        props.insert(u"free"_s, true);
    if (detail->visibility != u"default"_s && !detail->visibility.isEmpty())
        props.insert(u"visibility"_s, detail->visibility);
    if (!detail->location.isEmpty())
        props.insert(u"location"_s, detail->location);
    if (!detail->description.isEmpty())
        props.insert(u"description"_s, detail->description);
}

namespace {

QCoro::Task<std::optional<UndoStep>> runTogether(CalendarModel& model, QList<UndoStep> steps, QString name)
{
    QPointer<CalendarModel> self(&model);
    std::vector<QCoro::Task<std::optional<UndoStep>>> runs;
    for (const UndoStep& step : steps)
        runs.push_back(step.run(model));
    QList<UndoStep> back;
    for (auto& run : runs) {
        const std::optional<UndoStep> reverse = co_await std::move(run);
        if (reverse)
            back.append(*reverse);
    }
    if (!self || back.isEmpty())
        co_return std::nullopt;
    co_return self->together(back, name);
}

QCoro::Task<std::optional<UndoStep>> runMove(CalendarModel& model, EventRef ref, std::pair<QDateTime, QDateTime> from,
    std::pair<QDateTime, QDateTime> to, QString name)
{
    QPointer<CalendarModel> self(&model);
    const EventRef r = model.current(ref);
    co_await model.commit(CalendarModel::GridEdit::move(r, to.first, to.second), true, false);
    if (!self)
        co_return std::nullopt;
    co_return self->moveStep(r, to, from, name);
}

QCoro::Task<std::optional<UndoStep>> runChange(
    CalendarModel& model, EventRef ref, QString name, EventChange apply, EventChange inverse)
{
    QPointer<CalendarModel> self(&model);
    const EventRef r = model.current(ref);
    const bool made = co_await model.changeEvent(r, apply.title, apply.start, apply.end, apply.props, false);
    if (!self || !made)
        co_return std::nullopt;
    co_return self->changeStep(r, name, inverse, apply);
}

QCoro::Task<std::optional<UndoStep>> runCalendar(CalendarModel& model, EventRef ref, QString calendarId)
{
    QPointer<CalendarModel> self(&model);
    const EventRef r = model.current(ref);
    const QJsonObject props { { u"calendarTo"_s, calendarId } };
    const bool made = co_await model.changeEvent(r, std::nullopt, std::nullopt, std::nullopt, props, false);
    if (!self || !made)
        co_return std::nullopt;
    co_return self->calendarStep(EventRef { calendarId, r.eventId }, r.calendarId);
}

QCoro::Task<std::optional<UndoStep>> runDelete(CalendarModel& model, EventRef ref, EventSnapshot snapshot, QString name)
{
    const EventRef r = model.current(ref);
    if (!model.connection())
        co_return std::nullopt;
    if (const auto selection = model.selection()) {
        const auto* item = std::get_if<Selection::Event>(&selection->item);
        if (item && item->event.ref() == r)
            model.setSelection(std::nullopt);
    }
    model.applyLocally(r, true);
    model.queueDelete(r);
    co_return model.createStep(snapshot, r, name);
}

QCoro::Task<std::optional<UndoStep>> runCreate(
    CalendarModel& model, EventSnapshot snapshot, EventRef replacing, QString name)
{
    QPointer<CalendarModel> self(&model);
    if (!model.connection())
        co_return std::nullopt;
    const AdminAPI api = model.connection()->api();
    const QJsonValue color = snapshot.props.value(u"colorId"_s);
    const QUuid made = model.showMade(snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end,
        color.isString() ? std::optional(color.toString()) : std::nullopt, snapshot.props.contains(u"allDay"_s));
    co_await model.sendQueued();
    if (!self)
        co_return std::nullopt;
    std::optional<EventRef> ref;
    try {
        ref = co_await api.addEvent(
            snapshot.calendarId, snapshot.title, snapshot.start, snapshot.end, snapshot.recurrence, snapshot.props);
    } catch (...) {
        if (self)
            self->setError(CalendarModel::failureText(std::current_exception()));
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    self->madeAs(made, ref, snapshot.recurrence && !snapshot.recurrence->isEmpty());
    if (!ref)
        co_return std::nullopt;
    QHash<EventRef, EventRef> alias = self->undoHistory().refAlias();
    alias.insert(replacing, *ref);
    self->undoHistory().setRefAlias(alias);
    co_return self->deleteStep(*ref, snapshot, name);
}

QCoro::Task<std::optional<UndoStep>> runAllDay(CalendarModel& model, EventRef ref, QDateTime first, QDateTime after)
{
    QPointer<CalendarModel> self(&model);
    const EventRef r = model.current(ref);
    const std::optional<CalendarEvent> event = model.event(r);
    if (!event)
        co_return std::nullopt;
    std::optional<UndoStep> reverse;
    if (event->allDay) {
        const auto days = model.allDayDays(*event);
        reverse = model.allDayStep(r, days.first, days.second);
    } else {
        reverse = model.timedStep(r, event->start, event->end);
    }
    co_await model.setAllDay(r, first, after);
    if (!self)
        co_return std::nullopt;
    co_return reverse;
}

QCoro::Task<std::optional<UndoStep>> runTimed(CalendarModel& model, EventRef ref, QDateTime start, QDateTime end)
{
    QPointer<CalendarModel> self(&model);
    const EventRef r = model.current(ref);
    const std::optional<CalendarEvent> event = model.event(r);
    if (!event)
        co_return std::nullopt;
    const auto days = model.allDayDays(*event);
    co_await model.setTimed(r, start, end);
    if (!self)
        co_return std::nullopt;
    co_return self->allDayStep(r, days.first, days.second);
}

QString countedName(const QString& name, qsizetype count)
{
    return count == 1 ? name : name + u' ' + QString::number(count) + u" Events"_s;
}

} // namespace

QCoro::Task<void> CalendarModel::asOneStep(QString name, std::function<QCoro::Task<void>()> body)
{
    QPointer<CalendarModel> self(this);
    const std::optional<QList<UndoStep>> outer = m_undoHistory.gathering();
    m_undoHistory.setGathering(QList<UndoStep> {});
    co_await body();
    if (!self)
        co_return;
    const QList<UndoStep> steps = m_undoHistory.gathering().value_or(QList<UndoStep> {});
    m_undoHistory.setGathering(outer);
    if (steps.size() == 1)
        record(steps.first());
    else if (steps.size() > 1)
        record(together(steps, name));
}

UndoStep CalendarModel::together(const QList<UndoStep>& steps, const QString& name)
{
    return UndoStep { name, [steps, name](CalendarModel& model) { return runTogether(model, steps, name); } };
}

QCoro::Task<void> CalendarModel::make(QList<EventCopy> copies, QString name)
{
    QPointer<CalendarModel> self(this);
    if (editsOff()) {
        editsOffNote();
        co_return;
    }
    if (!m_connection)
        co_return;
    const AdminAPI api = m_connection->api();
    QList<UndoStep> steps;
    for (const EventCopy& copy : copies) {
        QJsonObject props;
        if (copy.allDay)
            props.insert(u"allDay"_s,
                QJsonObject { { u"startDate"_s, dayKey(copy.start) }, { u"endDate"_s, dayKey(copy.end) } });
        const QUuid made = showMade(copy.calendarId, copy.title, copy.start, copy.end, std::nullopt, copy.allDay);
        std::optional<EventRef> ref;
        try {
            ref = co_await api.addEvent(copy.calendarId, copy.title, copy.start, copy.end, std::nullopt, props);
        } catch (...) {
            if (self)
                self->setError(failureText(std::current_exception()));
        }
        if (!self)
            co_return;
        madeAs(made, ref);
        if (ref)
            steps.append(deleteStep(
                *ref, EventSnapshot(copy.calendarId, copy.title, copy.start, copy.end, std::nullopt, props), name));
    }
    if (steps.size() == 1)
        record(steps.first());
    else if (steps.size() > 1)
        record(together(steps, countedName(name, steps.size())));
}

EventRef CalendarModel::current(const EventRef& ref) const
{
    EventRef reached = ref;
    for (int hops = 0; hops < 50 && m_undoHistory.refAlias().contains(reached); ++hops)
        reached = m_undoHistory.refAlias().value(reached);
    return reached;
}

std::optional<Listings::Listing> CalendarModel::listing(const EventRef& ref) const
{
    for (const QList<StructureLayer>* layers : { &m_layers, &m_workspaces.layers() })
        for (const StructureLayer& layer : *layers)
            for (const Listings::Listing& item : layer.listings)
                if (this->ref(item) == ref)
                    return item;
    return std::nullopt;
}

UndoStep CalendarModel::moveStep(const EventRef& ref, const std::pair<QDateTime, QDateTime>& from,
    const std::pair<QDateTime, QDateTime>& to, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runMove(model, ref, from, to, name); } };
}

UndoStep CalendarModel::changeStep(
    const EventRef& ref, const QString& name, const EventChange& apply, const EventChange& inverse)
{
    return UndoStep { name, [=](CalendarModel& model) { return runChange(model, ref, name, apply, inverse); } };
}

UndoStep CalendarModel::deleteStep(const EventRef& ref, const EventSnapshot& snapshot, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runDelete(model, ref, snapshot, name); } };
}

UndoStep CalendarModel::createStep(const EventSnapshot& snapshot, const EventRef& replacing, const QString& name)
{
    return UndoStep { name, [=](CalendarModel& model) { return runCreate(model, snapshot, replacing, name); } };
}

UndoStep CalendarModel::allDayStep(const EventRef& ref, const QDateTime& first, const QDateTime& after)
{
    return UndoStep { u"All-Day"_s, [=](CalendarModel& model) { return runAllDay(model, ref, first, after); } };
}

UndoStep CalendarModel::timedStep(const EventRef& ref, const QDateTime& start, const QDateTime& end)
{
    return UndoStep { u"All-Day"_s, [=](CalendarModel& model) { return runTimed(model, ref, start, end); } };
}

UndoStep CalendarModel::calendarStep(const EventRef& ref, const QString& calendarId)
{
    return UndoStep { u"Calendar Change"_s, [=](CalendarModel& model) { return runCalendar(model, ref, calendarId); } };
}

// Stand-ins of the drafts, the scope question, the booking questions and the
// poll commands, until their subsystems land.

std::optional<EventRef> CalendarModel::ref(const Listings::Listing& listing) const
{
    if (!listing.eventId)
        return std::nullopt;
    std::optional<QString> calendarId = listing.calendarId;
    if (listing.calendarId == u"auto"_s)
        calendarId = availabilityIds().autoId;
    else if (listing.calendarId == u"manual"_s)
        calendarId = availabilityIds().manualId;
    if (calendarId) {
        const QString prefix = *calendarId + u'/';
        QString eventId = *listing.eventId;
        if (eventId.startsWith(prefix))
            eventId = eventId.mid(prefix.size());
        return EventRef { *calendarId, eventId };
    }
    for (const CalendarEvent& event : m_events)
        if (event.availability.value_or(false) && event.start == listing.start && event.end == listing.end)
            return event.ref();
    return std::nullopt;
}

bool CalendarModel::isRepeating(const EventRef& ref) const
{
    const std::optional<CalendarEvent> loaded = event(ref);
    return loaded && loaded->recurringEventId.has_value();
}

QCoro::Task<std::optional<RepeatScope>> CalendarModel::chooseScope(bool deleting, bool repeatChange)
{
    if (!m_questions)
        co_return std::nullopt;
    QStringList buttons { u"Cancel"_s, u"All events"_s, u"This and following events"_s };
    if (!repeatChange)
        buttons.append(u"This event"_s);
    const QString title = deleting ? u"Delete recurring event"_s : u"Edit recurring event"_s;
    const QString answer = co_await m_questions->ask(title, QString(), buttons);
    // A dismissed question, or an answer that is none of the buttons, cancels.
    if (answer == u"All events"_s)
        co_return RepeatScope::All;
    if (answer == u"This and following events"_s)
        co_return RepeatScope::Following;
    if (answer == u"This event"_s && !repeatChange)
        co_return RepeatScope::This;
    co_return std::nullopt;
}

std::optional<WorkspaceStore::ResourceBooking> CalendarModel::linkedBooking(const EventRef& ref) const
{
    const std::optional<CalendarEvent> loaded = event(ref);
    if (!loaded)
        return std::nullopt;
    return m_workspaces.booking(*loaded);
}

QCoro::Task<bool> CalendarModel::askToMoveBooking(EventRef ref, QDateTime start, QDateTime end)
{
    const std::optional<WorkspaceStore::ResourceBooking> booking = linkedBooking(ref);
    const std::optional<CalendarEvent> loaded = event(ref);
    if (!booking || !loaded || (loaded->start == start && loaded->end == end))
        co_return true;
    if (!m_questions)
        co_return false;
    const QStringList buttons { u"Cancel"_s, u"Move"_s };
    const QString answer = co_await m_questions->ask(u"Move booking?"_s, booking->resource.name, buttons);
    co_return answer == u"Move"_s;
}

QCoro::Task<bool> CalendarModel::askToRemove(EventRef ref)
{
    const std::optional<WorkspaceStore::ResourceBooking> booking = linkedBooking(ref);
    if (!booking)
        co_return true;
    if (!m_questions)
        co_return false;
    const QStringList buttons { u"Cancel"_s, u"Delete"_s };
    const QString answer = co_await m_questions->ask(u"Delete booking?"_s, booking->resource.name, buttons);
    co_return answer == u"Delete"_s;
}

QCoro::Task<bool> CalendarModel::askToMoveCalendar(QList<EventRef> refs, QString calendarId)
{
    if (!m_questions)
        co_return false;
    QString target = calendarId;
    for (const CalendarInfo& info : m_calendarInfos)
        if (info.id == calendarId)
            target = info.summary;
    const QString what = refs.size() == 1 ? u"Move event"_s : u"Move %1 events"_s.arg(refs.size());
    const QStringList buttons { u"Cancel"_s, u"Move"_s };
    const QString answer = co_await m_questions->ask(what + u" to " + target + u'?', QString(), buttons);
    co_return answer == u"Move"_s;
}

void CalendarModel::moveHeldTime(const EventRef& ref, const QDateTime& start, const QDateTime& end)
{
    applyLocally(ref, false, [&](CalendarEvent& event) {
        event.start = start;
        event.end = end;
    });
}
