// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

#include "records/RepeatScope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Until the edit queue takes held changes, one goes to its server at once.
QCoro::Task<void> sendRepeatChange(QPointer<CalendarModel> model, AdminAPI api, PendingRepeat change)
{
    const QStringList recurrence = change.rule ? QStringList { *change.rule } : QStringList();
    const QJsonObject props = QJsonObject::fromVariantMap(change.props);
    const std::optional<RepeatScope> scope = repeatScopeFromString(change.scope);
    try {
        co_await api.changeEvent(change.ref, std::nullopt, std::nullopt, std::nullopt, recurrence, props, scope);
    } catch (...) {
        if (model)
            model->setError(CalendarModel::failureText(std::current_exception()));
    }
}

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

// ---- Edit layering and the outbox ----

QList<CalendarEvent> CalendarModel::layered(const QList<CalendarEvent>& events) const
{
    return events;
}

QList<StructureLayer> CalendarModel::keepingQueued(const QList<StructureLayer>& layers) const
{
    return layers;
}

void CalendarModel::restoreOutbox() { }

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

// ---- Live stream, edit queue ----

void CalendarModel::stopLive(bool forget)
{
    m_liveUpdates.stopLive(forget);
    // The notification feed mirrors the stream's state at every stop.
    m_notifications.setLive(false);
}

bool CalendarModel::hasUnsentEdits() const
{
    return !m_editQueue.queuedEdits().isEmpty() || !m_editQueue.sendingEdits().isEmpty();
}

QCoro::Task<void> CalendarModel::flushForQuit()
{
    co_return;
}

void CalendarModel::sendPending(const AdminAPI& api)
{
    const std::optional<PendingRepeat> change = m_editQueue.takePendingRepeat();
    if (!change)
        return;
    // The task guards itself against the model going away; nobody waits for it.
    sendRepeatChange(this, api, *change);
}

void CalendarModel::saveOutbox()
{
    if (!m_editQueue.outboxRestored() || !m_connection)
        return;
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
