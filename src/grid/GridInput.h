#pragma once

#include "grid/GridRange.h"
#include "model/core/LaterTypes.h"
#include "model/core/StructureLayer.h"
#include "model/core/ViewOptions.h"
#include "model/grid/DraftPreview.h"
#include "model/grid/EditState.h"
#include "model/grid/GridReveal.h"
#include "model/grid/Selection.h"
#include "model/overlay/PeekPreview.h"
#include "model/workspaces/BookedEvent.h"
#include "model/workspaces/WorkspaceStore.h"
#include "records/AdminPage.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/EventRef.h"
#include "records/Listings.h"
#include "records/PickedRange.h"
#include "records/Poll.h"
#include "records/PrivateLink.h"
#include "records/Span.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// What the grid build reads of the calendar's state, read-only. Accessors
/// are named as the model's members they stand for; lists come back as
/// references, so a build copies none of them.
class GridInput {
public:
    virtual ~GridInput() = default;

    // Navigation and scale
    virtual const QDateTime& anchor() const = 0;
    virtual const QList<QDateTime>& days() const = 0;
    /// The day offsets from `anchor` that the grid lays out.
    virtual DayRange loadedDays() const = 0;
    virtual double hourHeight() const = 0;
    virtual int overlayWeekTurns() const = 0;
    virtual const std::optional<GridReveal>& reveal() const = 0;
    virtual int loadVersion() const = 0;
    virtual int undoVersion() const = 0;

    // Events and calendars
    virtual const QList<CalendarEvent>& events() const = 0;
    virtual const QList<CalendarEvent>& visibleEvents() const = 0;
    virtual const QList<CalendarInfo>& calendarInfos() const = 0;
    virtual const std::optional<QString>& defaultCalendar() const = 0;
    virtual bool writable(const QString& calendarId) const = 0;
    virtual RGB color(const CalendarEvent& event) const = 0;
    virtual const QDateTime& pastBefore() const = 0;
    virtual bool gridOverEvents() const = 0;

    // Structures and layers
    virtual const QList<StructureLayer>& layers() const = 0;
    virtual const QList<StructureLayer>& shownLayers() const = 0;
    virtual const QList<StructureLayer>& resourceLayers() const = 0;
    virtual const QList<Structure>& structures() const = 0;
    virtual std::optional<Structure> structure(const std::optional<QString>& id) const = 0;
    virtual const QSet<QString>& hiddenStructures() const = 0;
    virtual const std::optional<QSet<QString>>& hoverStructures() const = 0;
    virtual const std::optional<QSet<QString>>& overlayStructures() const = 0;
    virtual const std::optional<QString>& activeStructure() const = 0;
    virtual const std::optional<QString>& peekStructure() const = 0;
    virtual StructureDisplay display(const QString& id) const = 0;
    virtual bool bookingsAsMarquee(const QString& resourceId) const = 0;

    // Overlay and focus
    virtual bool overlayOn() const = 0;
    virtual bool structureEventsShown() const = 0;
    virtual bool focusOverlay() const = 0;
    virtual bool overlayHeld() const = 0;
    virtual double othersOpacity() const = 0;
    virtual EventStyle currentStyle() const = 0;

    // Edit column, selection and drafts
    virtual const std::optional<EditState>& edit() const = 0;
    virtual const std::optional<Structure>& editStructure() const = 0;
    virtual const std::optional<AdminPage>& editPage() const = 0;
    virtual const std::optional<Poll>& editPoll() const = 0;
    virtual const QString& nextPollName() const = 0;
    virtual const std::optional<Selection>& selection() const = 0;
    virtual bool drafting() const = 0;
    /// The item with this key is the selection or among the picked items.
    virtual bool isSelected(const QString& key) const = 0;
    virtual const std::optional<DraftPreview>& draftPreview() const = 0;
    virtual bool draftStartsAllDay() const = 0;
    virtual bool draftUnplaced() const = 0;
    virtual const std::optional<QString>& draftStructure() const = 0;
    virtual const std::optional<QString>& draftFallbackTitle() const = 0;
    virtual const QList<PickedRange>& editRanges() const = 0;
    virtual const std::optional<QDateTime>& editCursor() const = 0;
    virtual const QHash<QString, Span>& dropped() const = 0;

    // Polls, pages, links and previews
    virtual const QList<Poll>& polls() const = 0;
    virtual bool pollDraftQuick() const = 0;
    virtual const QHash<QString, RGB>& quickPollColors() const = 0;
    virtual const QSet<QString>& selectedOptions() const = 0;
    virtual const QList<Span>& pageSlots() const = 0;
    virtual const QList<PrivateLink>& privateLinks() const = 0;
    virtual const std::optional<PeekPreview>& peekPreview() const = 0;
    virtual bool peekPillsHidden() const = 0;
    virtual const std::optional<OwnBooking>& ownBooking() const = 0;

    // What may be drawn, picked and moved
    virtual bool canDraw() const = 0;
    virtual bool canDrawUnheld() const = 0;
    virtual bool clickPicksTime() const = 0;
    virtual bool editsOff() const = 0;
    /// Whether an event may be moved and resized on the grid.
    virtual bool editable(const CalendarEvent& event, bool allDay) const = 0;
    /// Whether the blocks of a layer may be moved.
    virtual bool editableStructure(const QString& layerId) const = 0;
    /// The server event behind a structure listing.
    virtual std::optional<EventRef> ref(const Listings::Listing& listing) const = 0;
    virtual bool rangePanelShown() const = 0;
    virtual bool benchReady() const = 0;

    // Workspaces and resources
    virtual const QSet<QString>& bookingsCalendarIds() const = 0;
    virtual std::optional<EventBooking> booking(const CalendarEvent& event) const = 0;
    virtual const QList<BookedEvent>& marqueeBookings() const = 0;
    virtual const QList<BookedEvent>& overlayBookings() const = 0;

    /// Remembered lengths (seconds) of events moved into the all-day row, by event id.
    virtual const QHash<QString, double>& keptLengths() const = 0;
    /// The server is out of step with Google.
    virtual bool googleLapse() const = 0;
    /// The instant that decides whether a poll time has passed.
    virtual const QDateTime& now() const = 0;
};
