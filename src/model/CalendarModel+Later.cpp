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

// ---- Calendar pane stand-ins: grid drafts, event changes, undo steps, clipboard ----
// The least that keeps the pane's gestures working; each is replaced by its
// subsystem's full form.

namespace {

QCoro::Task<std::optional<UndoStep>> noReverse(CalendarModel&)
{
    co_return std::nullopt;
}

UndoStep namedStep(const QString& name)
{
    return UndoStep { name, noReverse };
}

} // namespace

QCoro::Task<void> CalendarModel::commit(GridEdit edit, bool, bool)
{
    if (editsOff()) {
        editsOffNote();
        co_return;
    }
    const QDateTime start = edit.start;
    const QDateTime end = edit.end;
    applyLocally(edit.ref, false, [start, end](CalendarEvent& event) {
        event.start = start;
        event.end = end;
    });
    queueChange(edit.ref, std::nullopt, start, end, std::nullopt);
}

QCoro::Task<void> CalendarModel::commitGroup(GroupMoves moves)
{
    QPointer<CalendarModel> self(this);
    for (const auto& [ref, start, end] : std::as_const(moves)) {
        if (!self)
            co_return;
        const GridEdit edit { ref, start, end };
        co_await commit(edit, false, false);
    }
}

void CalendarModel::draw(const QDateTime& start, const QDateTime& end, const QRectF& rect)
{
    setSelection(Selection::draft(start, end, rect));
}

void CalendarModel::drawAllDay(const QDateTime& first, const std::optional<QDateTime>& last, const QRectF& rect)
{
    setDraftStartsAllDay(true);
    setSelection(Selection::draft(startOfDay(first), addDays(startOfDay(last.value_or(first)), 1), rect));
}

void CalendarModel::moveDraft(const QDateTime& start, const QDateTime& end)
{
    if (m_selection && m_selection->isDraft())
        setSelection(Selection::draft(start, end, m_selection->rect));
}

void CalendarModel::pickRange(const Span& range, bool allDay, bool adding)
{
    const PickedRange picked { range.start, range.end, allDay };
    setEditRanges(adding ? PickedRange::adding(picked, m_editRanges) : QList<PickedRange> { picked });
}

void CalendarModel::pickDays(const QDateTime& first, const QDateTime& after, bool adding)
{
    pickRange(Span { startOfDay(first), startOfDay(after) }, true, adding);
}

QCoro::Task<void> CalendarModel::setAllDay(EventRef, QDateTime, QDateTime)
{
    co_return;
}

QCoro::Task<void> CalendarModel::setTimed(EventRef ref, QDateTime start, QDateTime end)
{
    const GridEdit edit { ref, start, end };
    co_await commit(edit);
}

void CalendarModel::drop(const QString&, const QDateTime&, const QDateTime&, bool)
{
    if (editsOff())
        editsOffNote();
}

void CalendarModel::deleteEvents(const QList<EventRef>& refs)
{
    if (editsOff()) {
        editsOffNote();
        return;
    }
    for (const EventRef& ref : refs) {
        applyLocally(ref, true);
        queueDelete(ref);
    }
}

std::optional<EventRef> CalendarModel::ref(const Listings::Listing& listing) const
{
    if (!listing.eventId)
        return std::nullopt;
    for (const CalendarEvent& event : m_events)
        if (event.eventId == listing.eventId)
            return event.ref();
    return std::nullopt;
}

QCoro::Task<void> CalendarModel::make(QList<EventCopy>, QString)
{
    co_return;
}

void CalendarModel::toggleSelect(const GridPick& item, const QRectF& rect)
{
    select(item, rect);
}

void CalendarModel::placeCursor(const QDateTime& at)
{
    setEditCursor(at);
}

QList<Selection> CalendarModel::allSelected() const
{
    QList<Selection> all = m_picked;
    if (m_selection)
        all.append(*m_selection);
    return all;
}

void CalendarModel::chooseBookingSlot(const QDateTime&) { }

void CalendarModel::startBooking(const QString&) { }

void CalendarModel::movePollTime(const QString&, const QDateTime&, const QDateTime&) { }

void CalendarModel::addPollTime(const QDateTime&, const std::optional<QDateTime>&) { }

void CalendarModel::setPollDraftWithinRanges(const QList<Span>& ranges)
{
    setPollDraftWithin(PickedRange::bounds(ranges));
}

void CalendarModel::startPoll(const std::optional<QString>&, const QList<Span>&, const QList<EventRef>&,
    const std::optional<AdminPage>&, const std::optional<QString>&, const std::optional<Length>&, std::optional<int>,
    const std::optional<QList<Span>>&)
{
    if (editsOff())
        editsOffNote();
}

void CalendarModel::showPrivateLink(const QString&) { }

void CalendarModel::preview(const std::optional<WorkbenchHolder::LiveDrag>& drag)
{
    m_bench.preview(drag);
}

void CalendarModel::recordDraft(const QString& name, const std::optional<QString>& merging)
{
    record(namedStep(name), merging);
}

UndoStep CalendarModel::pollSwitchStep(const QString&, const QString&, const QStringList&, const QString& redo)
{
    return namedStep(redo == u"enable"_s ? u"Enable Times"_s : u"Disable Times"_s);
}

UndoStep CalendarModel::pollTimeAddStep(const QString&, const QDateTime&, const QDateTime&)
{
    return namedStep(u"Add Time"_s);
}

UndoStep CalendarModel::pollFillStep(const QString&, const QStringList&)
{
    return namedStep(u"Fill Times"_s);
}

UndoStep CalendarModel::group(const QList<UndoStep>&, const QString& name)
{
    return namedStep(name);
}
