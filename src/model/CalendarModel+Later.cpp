// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

using namespace Qt::StringLiterals;

// ---- Loading ----

QCoro::Task<void> CalendarModel::load()
{
    co_return;
}

// ---- Live stream, edit queue ----

void CalendarModel::stopLive(bool forget)
{
    if (m_live)
        m_live->stop(forget);
    if (forget)
        m_live.reset();
    m_liveConnected = false;
    m_notifications.setLive(false);
}

void CalendarModel::sendPending(const AdminAPI& api)
{
    if (!m_pendingRepeat)
        return;
    m_pendingRepeat.reset();
    if (m_pendingTask) {
        m_pendingTask->cancel();
        m_pendingTask.reset();
    }
    m_pendingSentTo.append(api.origin);
}

void CalendarModel::endSession(const AdminAPI& api)
{
    m_sessionsEnded.append(api.origin);
}

void CalendarModel::saveOutbox()
{
    if (!m_outboxRestored || !m_connection)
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

void CalendarModel::keepPicks() { }

bool CalendarModel::letGoOfPicks()
{
    return leaveModes();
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
    if (!m_edit || !m_overview)
        return std::nullopt;
    for (const Structure& structure : m_overview->sites)
        if (structure.id == m_edit->structureId)
            return structure;
    return std::nullopt;
}

void CalendarModel::askConfigure(const QString&, const std::optional<QJsonObject>&) { }

void CalendarModel::assignEdit(const std::optional<EditState>& edit)
{
    const std::optional<EditState> old = store(m_edit, edit, Field::Edit);
    editChanged(old);
}

void CalendarModel::editChanged(const std::optional<EditState>& old)
{
    if (m_edit)
        setLastStructureId(m_edit->structureId);
    if (old.has_value() != m_edit.has_value())
        setSidebarFollowsEdit(!m_edit.has_value());
    const auto pageOf = [](const std::optional<EditState>& e) { return e ? e->pageId : std::nullopt; };
    const auto structureOf
        = [](const std::optional<EditState>& e) { return e ? std::optional(e->structureId) : std::nullopt; };
    const auto pollOf = [](const std::optional<EditState>& e) { return e ? e->pollId : std::nullopt; };
    if (pageOf(old) != pageOf(m_edit) || structureOf(old) != structureOf(m_edit) || !m_edit) {
        setPageSlots({});
        setLoadedRange(std::nullopt);
        reloadDebounced();
    }
    if (pollOf(old) != pollOf(m_edit) || pageOf(old) != pageOf(m_edit))
        setSelectedOptions({});
    if (old != m_edit)
        setSelection(std::nullopt);
}

void CalendarModel::setLastStructureId(const std::optional<QString>& id)
{
    store(m_lastStructureId, id, Field::LastStructureId);
    if (m_lastStructureId)
        m_defaults.set(u"lastStructure"_s, *m_lastStructureId);
    else
        m_defaults.remove(u"lastStructure"_s);
}

void CalendarModel::setSettingsDraft(const std::optional<SettingsDraft>& draft)
{
    store(m_settingsDraft, draft, Field::SettingsDraft);
}

void CalendarModel::setSelectedOptions(const QSet<QString>& options)
{
    store(m_selectedOptions, options, Field::SelectedOptions);
}

// ---- Selection and grid drafts ----

void CalendarModel::setSelection(const std::optional<Selection>& selection)
{
    const std::optional<Selection> old = store(m_selection, selection, Field::Selection);
    selectionChanged(old);
}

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
    if (!m_selection && m_overlayLatched)
        setOverlayLatched(false);
    const QString oldKey = old ? old->key : QString();
    const QString newKey = m_selection ? m_selection->key : QString();
    if (old.has_value() != m_selection.has_value() || oldKey != newKey)
        m_draftInEditor.reset();
}

void CalendarModel::setDraftPreview(const std::optional<DraftPreview>& preview)
{
    store(m_draftPreview, preview, Field::DraftPreview);
}

void CalendarModel::setDraftUnplaced(bool unplaced)
{
    store(m_draftUnplaced, unplaced, Field::DraftUnplaced);
}

void CalendarModel::setPicked(const QList<Selection>& picked)
{
    store(m_picked, picked, Field::Picked);
}

void CalendarModel::setEditCursor(const std::optional<QDateTime>& cursor)
{
    store(m_editCursor, cursor, Field::EditCursor);
}

void CalendarModel::setEditRanges(const QList<PickedRange>& ranges)
{
    store(m_editRanges, ranges, Field::EditRanges);
}

std::optional<PickedRange> CalendarModel::editRange() const
{
    if (m_editRanges.isEmpty())
        return std::nullopt;
    return m_editRanges.last();
}

void CalendarModel::setEditRange(const std::optional<PickedRange>& range)
{
    setEditRanges(range ? QList<PickedRange> { *range } : QList<PickedRange>());
}

void CalendarModel::setOwnBooking(const std::optional<OwnBooking>& booking)
{
    store(m_ownBooking, booking, Field::OwnBooking);
}

// ---- Overlay and peeks ----

void CalendarModel::setOverlayHeld(bool held)
{
    store(m_overlayHeld, held, Field::OverlayHeld);
}

void CalendarModel::setOverlayLatched(bool latched)
{
    store(m_overlayLatched, latched, Field::OverlayLatched);
}

void CalendarModel::setPeekPreview(const std::optional<PeekPreview>& preview)
{
    store(m_peekPreview, preview, Field::PeekPreview);
}

void CalendarModel::setPeekStructure(const std::optional<QString>& id)
{
    store(m_peekStructure, id, Field::PeekStructure);
}

// ---- Calendars and server data ----

void CalendarModel::setCalendarInfos(const QList<CalendarInfo>& infos)
{
    store(m_calendarInfos, infos, Field::CalendarInfos);
}
void CalendarModel::setGoogle(const std::optional<GoogleStatus>& google)
{
    store(m_google, google, Field::Google);
}
void CalendarModel::setICloud(const std::optional<ICloudStatus>& icloud)
{
    store(m_icloud, icloud, Field::ICloud);
}
void CalendarModel::setSeenCalendars(const QHash<QString, CalendarEntry>& seen)
{
    store(m_seenCalendars, seen, Field::SeenCalendars);
}
void CalendarModel::setSlotCounts(const QHash<QString, SlotCount>& counts)
{
    store(m_slotCounts, counts, Field::SlotCounts);
}
void CalendarModel::setOverview(const std::optional<Overview>& overview)
{
    store(m_overview, overview, Field::Overview);
}
void CalendarModel::setRawStructures(const QHash<QString, QJsonObject>& raw)
{
    store(m_rawStructures, raw, Field::RawStructures);
}
void CalendarModel::setOrder(const QStringList& order)
{
    store(m_order, order, Field::Order);
}
void CalendarModel::setLinksOrder(const QStringList& order)
{
    store(m_linksOrder, order, Field::LinksOrder);
}
void CalendarModel::setEvents(const QList<CalendarEvent>& events)
{
    store(m_events, events, Field::Events);
}
void CalendarModel::setLayers(const QList<StructureLayer>& layers)
{
    store(m_layers, layers, Field::Layers);
}
void CalendarModel::setPolls(const QList<Poll>& polls)
{
    store(m_polls, polls, Field::Polls);
}
void CalendarModel::setPrivateLinks(const QList<PrivateLink>& links)
{
    store(m_privateLinks, links, Field::PrivateLinks);
}
void CalendarModel::setPageSlots(const QList<Span>& slots)
{
    store(m_pageSlots, slots, Field::PageSlots);
}
