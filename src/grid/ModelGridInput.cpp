/*
 * Takes from the calendar model the values that a grid build reads, and lists the fields whose
 * change calls for a new build. The constructor copies lists and optionals into members, narrows
 * the edited poll through gridEditPoll() and gathers the keys of picked items for isSelected().
 * Questions about editing and bookings are passed on to the model or its workspaces at the time of
 * the call, while keptLengths() asks once and keeps the answer.
 */
#include "grid/ModelGridInput.h"
#include "model/CalendarsSection.h"
#include "model/EditQueueSection.h"
#include "model/OverlaySection.h"
#include "model/PeeksSection.h"

#include "base/Clock.h"
#include "model/EditCursorSection.h"
#include "model/EditStateSection.h"
#include "model/GridDraftsSection.h"
#include "model/PickedRangesSection.h"
#include "model/PollsSection.h"
#include "model/PreferencesSection.h"
#include "model/StructuresSection.h"
#include "model/WorkspacesSection.h"
#include "net/ServerReach.h"

using namespace Qt::StringLiterals;

namespace {

DayRange dayRange(const CalendarModel::DayOffsets& days)
{
    return { days.lower, days.upper };
}

/// The poll being edited as the grid draws it: a draft made within picked
/// ranges leaves the page's slots outside them off the grid, as long as they
/// stay off; the poll it makes holds none of them.
std::optional<Poll> gridEditPoll(const CalendarModel& model)
{
    // The poll is a copy, so removing options from it leaves the model's poll whole.
    std::optional<Poll> poll = model.polls().editPoll();
    // A poll with another id, or a draft with nothing outside its ranges, is returned unchanged.
    if (!poll || poll->id != EditState::draftPoll() || model.polls().pollDraftOutside().isEmpty())
        return poll;
    const QSet<QString> outside = model.polls().pollDraftOutside();
    // An option must be both off and outside to go: of slots A (off, outside), B (on, outside) and
    // C (off, inside), only A is removed. An unset `disabled` counts as on.
    poll->options.removeIf([&outside](const Poll::Option& option) {
        return option.disabled.value_or(false) && outside.contains(option.optionId);
    });
    return poll;
}

} // namespace

// The values come from one run of getters, so a later change of the model does not reach the
// copies; a new input has to be made for that.
ModelGridInput::ModelGridInput(CalendarModel& model)
    : m(model)
    , m_workspaces(model.workspaces())
    , m_anchor(model.anchor())
    , m_days(model.days())
    , m_loadedDays(dayRange(model.loadedDays()))
    , m_reveal(model.gridDrafts().reveal())
    , m_events(model.events())
    , m_visibleEvents(model.visibleEvents())
    , m_calendarInfos(model.calendars().calendarInfos())
    , m_defaultCalendar(model.calendars().defaultCalendar())
    , m_pastBefore(model.pastBefore())
    , m_layers(model.layers())
    , m_shownLayers(model.peeks().shownLayers())
    , m_structures(model.structures().list())
    , m_hiddenStructures(model.preferences().hiddenStructures())
    , m_hoverStructures(model.overlay().hoverStructures())
    , m_overlayStructures(model.overlay().overlayStructures())
    , m_activeStructure(model.editState().activeStructure())
    , m_peekStructure(model.peeks().peekStructure())
    , m_overlayOn(model.overlay().overlayOn())
    , m_edit(model.editState().edit())
    , m_editStructure(model.editState().editStructure())
    , m_editPage(model.editState().editPage())
    , m_editPoll(gridEditPoll(model))
    , m_nextPollName(model.polls().nextPollName())
    , m_selection(model.editState().selection())
    , m_draftPreview(model.gridDrafts().draftPreview())
    , m_draftStructure(model.structures().draftStructure())
    , m_draftFallbackTitle(model.gridDrafts().draftFallbackTitle())
    , m_editRanges(model.pickedRanges().editRanges())
    , m_editCursor(model.editCursor().editCursor())
    , m_dropped(model.gridDrafts().dropped())
    , m_polls(model.polls().list())
    , m_quickPollColors(model.polls().quickPollColors())
    , m_selectedOptions(model.editState().selectedOptions())
    , m_pageSlots(model.structures().pageSlots())
    , m_privateLinks(model.structures().privateLinks())
    , m_peekPreview(model.peeks().peekPreview())
    , m_ownBooking(model.editState().ownBooking())
    , m_bookingsCalendarIds(model.workspaces().bookingsCalendarIds())
    , m_resourceLayers(model.workspaces().resourceLayers())
    , m_marqueeBookings(model.workspaces().marqueeBookings())
    , m_overlayBookings(model.workspaces().overlayBookings())
    , m_googleLapse(ServerReach::shared().googleLapse().has_value())
    , m_now(Clock::shared().now())
{
    // Read through a const list: a loop over the returned copy itself would
    // copy every picked item (and its event) to read their keys.
    const QList<Selection> picked = model.pickedRanges().picked();
    // The keys go into a set because eventsPhase() calls isSelected() for each timed event it
    // draws.
    m_pickedKeys.reserve(picked.size());
    for (const Selection& item : picked)
        m_pickedKeys.insert(item.key);
}

CalendarModel::Changes ModelGridInput::fields()
{
    using F = CalendarModel::Field;
    // A field that a newly added getter depends on belongs in this list too; left out, its change
    // alone would not lead to a new build and the grid would keep the old picture.
    return CalendarModel::Changes { F::LoadVersion, F::LoadedRange, F::PastBefore, F::DayCount, F::Month, F::Anchor,
        F::HourHeight, F::FirstWeekday, F::UndoVersion, F::OverlayHeld, F::CommandHeld, F::ShiftHeld, F::OverlayLatched,
        F::ShownStructures, F::HoverStructures, F::PeekPreview, F::PeekPillsHidden, F::PeekStructure, F::StyleVersion,
        F::EventTextSize, F::BlackDark, F::HiddenCalendars, F::HiddenStructures, F::CalendarInfos, F::ActiveCalendar,
        F::DraftCalendar, F::Overview, F::RawStructures, F::Order, F::Events, F::Layers, F::Polls, F::PrivateLinks,
        F::PageSlots, F::DraftStructure, F::Edit, F::SelectedOptions, F::ActiveStructure, F::OwnBooking, F::Selection,
        F::Picked, F::DraftPreview, F::DraftStartsAllDay, F::DraftUnplaced, F::Reveal, F::Dropped, F::EditCursor,
        F::EditRanges, F::PollDraft, F::QuickPollColors, F::Connection, F::Google, F::Offline, F::GoogleLapse,
        F::Workbench, F::People, F::Workspaces };
}

const QHash<QString, double>& ModelGridInput::keptLengths() const
{
    // An empty hash still fills the optional, so the lengths are not fetched again for it. The
    // returned reference points into this object and lasts as long as it does.
    if (!m_keptLengths)
        m_keptLengths = m.editQueue().keptLengths();
    return *m_keptLengths;
}

bool ModelGridInput::isSelected(const QString& key) const
{
    // The selection and the picked items are separate states, and being in either is enough; an
    // unset selection is skipped before its key is read.
    return (m_selection && m_selection->key == key) || m_pickedKeys.contains(key);
}

bool ModelGridInput::editable(const CalendarEvent& event, bool allDay) const
{
    return m.gridDrafts().editable(event, allDay);
}

bool ModelGridInput::editableStructure(const QString& layerId) const
{
    return m.gridDrafts().editable(layerId);
}

std::optional<EventRef> ModelGridInput::ref(const Listings::Listing& listing) const
{
    return m.gridDrafts().ref(listing);
}

std::optional<EventBooking> ModelGridInput::booking(const CalendarEvent& event) const
{
    // The answer is not kept, so each call costs a lookup; eventsPhase() therefore asks only for
    // events whose calendar is in bookingsCalendarIds().
    return m_workspaces.booking(event);
}
