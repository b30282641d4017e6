// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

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
        const QDateTime start = move->start;
        const QDateTime end = move->end;
        applyLocally(
            move->ref, false,
            [&](CalendarEvent& event) {
                event.start = start;
                event.end = end;
            },
            [&](Listings::Listing& listing) {
                listing.start = start;
                listing.end = end;
            });
        queueChange(move->ref, std::nullopt, start, end, std::nullopt);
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

// The least that the undo steps need: a change laid over the local copy and
// queued; nothing is asked, and nothing is recorded here.

QCoro::Task<bool> CalendarModel::changeEvent(EventRef ref, std::optional<QString> title, std::optional<QDateTime> start,
    std::optional<QDateTime> end, QJsonObject props, bool notify, std::optional<QJsonObject>)
{
    applyLocally(ref, false, [&](CalendarEvent& event) {
        event.title = title.value_or(event.title);
        event.start = start.value_or(event.start);
        event.end = end.value_or(event.end);
        if (const QJsonValue to = props.value(u"calendarTo"_s); to.isString())
            event.calendarId = to.toString();
    });
    queueChange(ref, title, start, end, std::nullopt, props, std::nullopt, notify);
    co_return true;
}

QCoro::Task<void> CalendarModel::setAllDay(EventRef ref, QDateTime first, QDateTime after)
{
    applyLocally(ref, false, [&](CalendarEvent& event) {
        event.allDay = true;
        event.start = first;
        event.end = after;
        event.startDate = dayKey(first);
        event.endDate = dayKey(after);
    });
    const QJsonObject props { { u"allDay"_s, true }, { u"startDate"_s, dayKey(first) },
        { u"endDate"_s, dayKey(after) } };
    queueChange(ref, std::nullopt, std::nullopt, std::nullopt, std::nullopt, props);
    co_return;
}

QCoro::Task<void> CalendarModel::setTimed(EventRef ref, QDateTime start, QDateTime end)
{
    applyLocally(ref, false, [&](CalendarEvent& event) {
        event.allDay = false;
        event.start = start;
        event.end = end;
        event.startDate.reset();
        event.endDate.reset();
    });
    const QJsonObject props { { u"timed"_s, true } };
    queueChange(ref, std::nullopt, start, end, std::nullopt, props);
    co_return;
}

std::optional<WorkspaceStore::Resource> CalendarModel::resourceFor(const QString&) const
{
    return std::nullopt;
}

