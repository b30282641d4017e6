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

// ---- Grid edits (stand-ins until the commit path lands) ----

// The least commit: a move is queued; a new event goes straight to the
// server in its calendar, else the default one. No placeholder, undo step or
// reload yet.
QCoro::Task<void> CalendarModel::commit(GridEdit edit, bool, bool)
{
    if (editsOff()) {
        editsOffNote();
        co_return;
    }
    if (!m_connection)
        co_return;
    if (const auto* move = std::get_if<GridEdit::Move>(&edit.kind)) {
        queueChange(move->ref, std::nullopt, move->start, move->end, std::nullopt);
        co_return;
    }
    const auto& create = std::get<GridEdit::Create>(edit.kind);
    const std::optional<QString> calendar = create.calendarId ? create.calendarId : defaultCalendar();
    if (!calendar)
        co_return;
    QPointer<CalendarModel> self(this);
    const AdminAPI api = m_connection->api();
    try {
        co_await api.addEvent(*calendar, create.title, create.start, create.end, create.recurrence, create.props);
    } catch (...) {
        if (self)
            self->setError(failureText(std::current_exception()));
    }
}

// Asks through the window's questions; without them there is no one to decline.
QCoro::Task<bool> CalendarModel::askToBook(WorkspaceStore::Resource resource, QDateTime, QDateTime)
{
    Questions* questions = m_questions;
    if (!questions)
        co_return true;
    const QString title = u"Book "_s + resource.name + u"?"_s;
    const QStringList buttons { u"Cancel"_s, u"Book"_s };
    const QString answer = co_await questions->ask(title, QString(), buttons);
    co_return answer == u"Book"_s;
}

std::optional<Poll> CalendarModel::editPoll() const
{
    if (!m_edit || !m_edit->pollId)
        return std::nullopt;
    if (m_pollDraft && m_pollDraft->id == *m_edit->pollId)
        return m_pollDraft;
    for (const Poll& poll : m_polls)
        if (poll.id == *m_edit->pollId)
            return poll;
    return std::nullopt;
}

// ---- Main window: the unsaved-changes question ----

QString CalendarModel::settingsDraftName() const
{
    if (!m_settingsDraft)
        return {};
    const std::optional<Structure> drafted = structure(m_settingsDraft->structureId);
    return drafted ? drafted->name : QString();
}
