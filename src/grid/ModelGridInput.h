/*
 * Declares the grid input that stands between a calendar model and the code that builds the
 * picture. Two kinds of getter lie side by side: those returning an `m_` member give the value as
 * it was at construction, and those calling through `m` ask the model at the time of the call.
 * Both are sure to agree only while the model stays unchanged, so a build should finish with one
 * input before the model moves on. keptLengths() is the exception that is fetched late and then
 * kept.
 */
#pragma once

#include "grid/GridInput.h"
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/EditCursorSection.h"
#include "model/GridDraftsSection.h"
#include "model/OverlaySection.h"
#include "model/PeeksSection.h"
#include "model/PollsSection.h"
#include "model/PreferencesSection.h"
#include "model/RangePanelSection.h"
#include "model/ReachSection.h"
#include "model/StructuresSection.h"
#include "model/WorkbenchSection.h"
#include "records/ResourceBooking.h"

/// The grid input of a calendar model: what the build reads, taken from the
/// model once when made (lists are shared, so each costs a reference count).
/// Members the model does not have yet (the next poll's name, the bench) are
/// answered with fixed values.
class ModelGridInput final : public GridInput {
public:
    // Keeps a reference to `model` and to its workspaces, so both must outlive this object.
    explicit ModelGridInput(CalendarModel& model);

    /// The model fields the build reads: the pane builds anew when one of
    /// them changes (and when the Google lapse changes). The laid-out days
    /// follow the anchor, the day count, the month view and the first
    /// weekday; the kept lengths change only on the way to making an event
    /// all-day, which changes the events.
    static CalendarModel::Changes fields();

    // Returned by reference, as are the other copied lists and optionals: take a copy to keep one
    // beyond this object's life.
    const QDateTime& anchor() const override { return m_anchor; }
    const QList<QDateTime>& days() const override { return m_days; }
    // A pair of indexes whose upper day is not included: { 0, 7 } covers days 0 to 6.
    DayRange loadedDays() const override { return m_loadedDays; }
    // Asked of the model at each call, so a caller that needs one steady value should read it
    // once.
    double hourHeight() const override { return m.hourHeight(); }
    int overlayWeekTurns() const override { return m.overlay().overlayWeekTurns(); }
    const std::optional<GridReveal>& reveal() const override { return m_reveal; }
    int loadVersion() const override { return m.loadVersion(); }
    int undoVersion() const override { return m.undoVersion(); }

    const QList<CalendarEvent>& events() const override { return m_events; }
    const QList<CalendarEvent>& visibleEvents() const override { return m_visibleEvents; }
    const QList<CalendarInfo>& calendarInfos() const override { return m_calendarInfos; }
    const std::optional<QString>& defaultCalendar() const override { return m_defaultCalendar; }
    bool writable(const QString& calendarId) const override { return m.calendars().writable(calendarId); }
    RGB color(const CalendarEvent& event) const override { return m.calendars().color(event); }
    // eventsPhase() draws events ending at or before this time as past, unless they are selected.
    const QDateTime& pastBefore() const override { return m_pastBefore; }
    bool gridOverEvents() const override { return m.preferences().gridOverEvents(); }

    const QList<StructureLayer>& layers() const override { return m_layers; }
    const QList<StructureLayer>& shownLayers() const override { return m_shownLayers; }
    const QList<StructureLayer>& resourceLayers() const override { return m_resourceLayers; }
    const QList<Structure>& structures() const override { return m_structures; }
    // Takes an optional so that an answer such as draftStructure() can be passed straight on; the
    // result is a value of its own, which callers test before use.
    std::optional<Structure> structure(const std::optional<QString>& id) const override
    {
        return m.structures().structure(id);
    }
    const QSet<QString>& hiddenStructures() const override { return m_hiddenStructures; }
    // Unset and an empty set are distinct answers here, as in overlayStructures(); merging them
    // would lose one of the two.
    const std::optional<QSet<QString>>& hoverStructures() const override { return m_hoverStructures; }
    const std::optional<QSet<QString>>& overlayStructures() const override { return m_overlayStructures; }
    const std::optional<QString>& activeStructure() const override { return m_activeStructure; }
    const std::optional<QString>& peekStructure() const override { return m_peekStructure; }
    StructureDisplay display(const QString& id) const override { return m.preferences().display(id); }
    bool bookingsAsMarquee(const QString& resourceId) const override
    {
        return m.preferences().bookingsAsMarquee(resourceId);
    }

    // Copied at construction, unlike the overlay getters that follow, which ask the model.
    bool overlayOn() const override { return m_overlayOn; }
    bool structureEventsShown() const override { return m.overlay().structureEventsShown(); }
    bool focusOverlay() const override { return m.overlay().focusOverlay(); }
    bool overlayHeld() const override { return m.overlay().overlayHeld(); }
    double othersOpacity() const override { return m.overlay().othersOpacity(); }
    EventStyle currentStyle() const override { return m.overlay().currentStyle(); }

    const std::optional<EditState>& edit() const override { return m_edit; }
    const std::optional<Structure>& editStructure() const override { return m_editStructure; }
    const std::optional<AdminPage>& editPage() const override { return m_editPage; }
    // Already narrowed by gridEditPoll(), so it can hold fewer options than the model's own edited
    // poll.
    const std::optional<Poll>& editPoll() const override { return m_editPoll; }
    const QString& nextPollName() const override { return m_nextPollName; }
    // Holds the single selection only; use isSelected() to take picked items into account as well.
    const std::optional<Selection>& selection() const override { return m_selection; }
    bool drafting() const override { return m.gridDrafts().drafting(); }
    bool isSelected(const QString& key) const override;
    // When unset, addDraftItems() takes the draft's times from the selection and its all-day state
    // from draftStartsAllDay().
    const std::optional<DraftPreview>& draftPreview() const override { return m_draftPreview; }
    bool draftStartsAllDay() const override { return m.gridDrafts().draftStartsAllDay(); }
    bool draftUnplaced() const override { return m.gridDrafts().draftUnplaced(); }
    const std::optional<QString>& draftStructure() const override { return m_draftStructure; }
    // addDraftItems() uses it only for a draft with no title, outside structure view and with no
    // structure found.
    const std::optional<QString>& draftFallbackTitle() const override { return m_draftFallbackTitle; }
    const QList<PickedRange>& editRanges() const override { return m_editRanges; }
    const std::optional<QDateTime>& editCursor() const override { return m_editCursor; }
    const QHash<QString, Span>& dropped() const override { return m_dropped; }

    const QList<Poll>& polls() const override { return m_polls; }
    bool pollDraftQuick() const override { return m.polls().pollDraftQuick(); }
    const QHash<QString, RGB>& quickPollColors() const override { return m_quickPollColors; }
    const QSet<QString>& selectedOptions() const override { return m_selectedOptions; }
    const QList<Span>& pageSlots() const override { return m_pageSlots; }
    const QList<PrivateLink>& privateLinks() const override { return m_privateLinks; }
    const std::optional<PeekPreview>& peekPreview() const override { return m_peekPreview; }
    bool peekPillsHidden() const override { return m.peeks().peekPillsHidden(); }
    const std::optional<OwnBooking>& ownBooking() const override { return m_ownBooking; }

    bool canDraw() const override { return m.gridDrafts().canDraw(); }
    bool canDrawUnheld() const override { return m.gridDrafts().canDrawUnheld(); }
    bool clickPicksTime() const override { return m.gridDrafts().clickPicksTime(); }
    bool editsOff() const override { return m.reach().editsOff(); }
    bool editable(const CalendarEvent& event, bool allDay) const override;
    bool editableStructure(const QString& layerId) const override;
    std::optional<EventRef> ref(const Listings::Listing& listing) const override;
    bool rangePanelShown() const override { return m.rangePanel().rangePanelShown(); }
    // While true, a draft with a structure gets no item from addDraftItems().
    bool benchReady() const override { return m.workbench().benchReady(); }

    // Checked before booking(), which spares events of other calendars the lookup.
    const QSet<QString>& bookingsCalendarIds() const override { return m_bookingsCalendarIds; }
    std::optional<EventBooking> booking(const CalendarEvent& event) const override;
    const QList<BookedEvent>& marqueeBookings() const override { return m_marqueeBookings; }
    const QList<BookedEvent>& overlayBookings() const override { return m_overlayBookings; }
    /// Read from the settings on the first call: only the all-day lanes ask.
    const QHash<QString, double>& keptLengths() const override;
    // Tells only whether a lapse was present at construction; its details are not kept.
    bool googleLapse() const override { return m_googleLapse; }
    // One fixed instant for the whole life of this input, so that two reads during a build cannot
    // differ.
    const QDateTime& now() const override { return m_now; }

private:
    // Const, so the getters can only read the model. As reference members, this and `m_workspaces`
    // rule out assignment: make a new input to take newer values.
    const CalendarModel& m;
    const WorkspaceStore& m_workspaces;
    // Members are initialised in the order declared here, whatever the constructor's list says, so
    // keep the two in the same order when adding one.
    QDateTime m_anchor;
    QList<QDateTime> m_days;
    DayRange m_loadedDays;
    std::optional<GridReveal> m_reveal;
    QList<CalendarEvent> m_events;
    QList<CalendarEvent> m_visibleEvents;
    QList<CalendarInfo> m_calendarInfos;
    std::optional<QString> m_defaultCalendar;
    QDateTime m_pastBefore;
    QList<StructureLayer> m_layers;
    QList<StructureLayer> m_shownLayers;
    QList<Structure> m_structures;
    QSet<QString> m_hiddenStructures;
    std::optional<QSet<QString>> m_hoverStructures;
    std::optional<QSet<QString>> m_overlayStructures;
    std::optional<QString> m_activeStructure;
    std::optional<QString> m_peekStructure;
    bool m_overlayOn = false;
    std::optional<EditState> m_edit;
    std::optional<Structure> m_editStructure;
    std::optional<AdminPage> m_editPage;
    std::optional<Poll> m_editPoll;
    QString m_nextPollName;
    std::optional<Selection> m_selection;
    // Keys of the picked items only, filled in the constructor's body; the selection's own key is
    // compared separately.
    QSet<QString> m_pickedKeys;
    std::optional<DraftPreview> m_draftPreview;
    std::optional<QString> m_draftStructure;
    std::optional<QString> m_draftFallbackTitle;
    QList<PickedRange> m_editRanges;
    std::optional<QDateTime> m_editCursor;
    QHash<QString, Span> m_dropped;
    QList<Poll> m_polls;
    QHash<QString, RGB> m_quickPollColors;
    QSet<QString> m_selectedOptions;
    QList<Span> m_pageSlots;
    QList<PrivateLink> m_privateLinks;
    std::optional<PeekPreview> m_peekPreview;
    std::optional<OwnBooking> m_ownBooking;
    QSet<QString> m_bookingsCalendarIds;
    QList<StructureLayer> m_resourceLayers;
    QList<BookedEvent> m_marqueeBookings;
    QList<BookedEvent> m_overlayBookings;
    // Mutable because the const getter fills it. The first call writes it, so calls from several
    // threads at once would need a lock.
    mutable std::optional<QHash<QString, double>> m_keptLengths;
    bool m_googleLapse = false;
    QDateTime m_now;
};
