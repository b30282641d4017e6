/*
 * Keeps the whole state of a grid as public fields with defaults and lays a `Reader` over them,
 * which implements `GridInput`. The reader holds a reference, not a copy: a field changed after
 * `reader()` shows in the next call, and the fake must outlive its reader. Most getters return
 * their field as it is; a few work out an answer, such as the visible events, the selection test
 * and whether a draft is open. Fields are not checked against each other, so a test that sets one
 * also has to set those that belong with it.
 */
#pragma once

#include "grid/GridInput.h"

/// A grid input as plain fields, for tests and benchmarks: fill the fields,
/// then build from `reader()`. The model's rules that the build asks through
/// functions (event colours, rights, selection, bookings) are answered from
/// the fields as the model answers them.
struct FakeGridInput {
    QDateTime anchor;
    // Not worked out from `anchor` or `loadedDays`: whoever fills one sets the others to match, as
    // `gridtest::week` does.
    QList<QDateTime> days;
    // Day offsets from the anchor, the end not included: { 0, 7 } covers days 0 to 6.
    DayRange loadedDays { 0, 7 };
    double hourHeight = 48;
    int overlayWeekTurns = 0;
    std::optional<GridReveal> reveal;
    int loadVersion = 0;
    int undoVersion = 0;

    QList<CalendarEvent> events;
    /// The events drawn; `events` when left empty and `visibleSet` is false.
    QList<CalendarEvent> visibleEvents;
    // Tells a list left empty on purpose from one never filled: with three `events` and no
    // `visibleEvents`, the reader returns all three while this is false and none once it is true.
    bool visibleSet = false;
    QList<CalendarInfo> calendarInfos;
    std::optional<QString> defaultCalendar;
    // Invalid until set, as `now` and `anchor` are; `gridtest::week` sets all three.
    QDateTime pastBefore;
    bool gridOverEvents = false;

    QList<StructureLayer> layers;
    QList<StructureLayer> shownLayers;
    QList<StructureLayer> resourceLayers;
    // Searched before `layers` when a structure is asked for by id, so an id found in both gives
    // the one from here.
    QList<Structure> structures;
    QSet<QString> hiddenStructures;
    std::optional<QSet<QString>> hoverStructures;
    std::optional<QSet<QString>> overlayStructures;
    std::optional<QString> activeStructure;
    std::optional<QString> peekStructure;
    QHash<QString, StructureDisplay> displays;
    // Answers for each id that has no entry in `displays`.
    StructureDisplay defaultDisplay = StructureDisplay::Marquee;
    QSet<QString> bookingsAsMarquee;

    // Feeds two getters, `overlayOn` and `structureEventsShown`, so a test cannot set them apart.
    // While it is true, only availability events can still be editable.
    bool overlayOn = false;
    bool focusOverlay = false;
    bool overlayHeld = false;
    double othersOpacity = 1;
    EventStyle currentStyle = EventStyle::Classic;

    // Unset means that nothing is edited. Its view also decides rights: a page or poll view stops
    // event edits, and with any edit open only the structure shown in a structure view stays
    // editable.
    std::optional<EditState> edit;
    // Not looked up from the structure id in `edit`; a test of an open structure fills both.
    std::optional<Structure> editStructure;
    std::optional<AdminPage> editPage;
    std::optional<Poll> editPoll;
    QString nextPollName = QStringLiteral("Poll 1");
    // Its key counts as selected, and its `isDraft()` alone decides `drafting()`, which has no
    // field of its own.
    std::optional<Selection> selection;
    /// Keys of the picked items besides the selection.
    QSet<QString> picked;
    std::optional<DraftPreview> draftPreview;
    bool draftStartsAllDay = false;
    bool draftUnplaced = false;
    std::optional<QString> draftStructure;
    std::optional<QString> draftFallbackTitle;
    QList<PickedRange> editRanges;
    std::optional<QDateTime> editCursor;
    QHash<QString, Span> dropped;

    QList<Poll> polls;
    bool pollDraftQuick = false;
    QHash<QString, RGB> quickPollColors;
    QSet<QString> selectedOptions;
    QList<Span> pageSlots;
    QList<PrivateLink> privateLinks;
    std::optional<PeekPreview> peekPreview;
    bool peekPillsHidden = false;
    std::optional<OwnBooking> ownBooking;

    // The switches for drawing are plain answers too: neither `editsOff` nor an open edit turns
    // them off.
    bool canDraw = true;
    bool canDrawUnheld = true;
    bool clickPicksTime = false;
    // Makes each event uneditable through `gridrules::editable`, but `editableStructure` does not
    // ask it.
    bool editsOff = false;
    bool rangePanelShown = false;
    bool benchReady = false;

    QSet<QString> bookingsCalendarIds;
    /// Resource bookings by the "e:" key of their event.
    QHash<QString, EventBooking> bookings;
    // This list and `overlayBookings` are set on their own; the reader does not fill them from
    // `bookings`.
    QList<BookedEvent> marqueeBookings;
    QList<BookedEvent> overlayBookings;
    QHash<QString, double> keptLengths;
    bool googleLapse = false;
    // The reader hands out this value and never asks the system clock, so results do not depend on
    // when a test runs.
    QDateTime now;

    // Only declared here. A method may be declared to return a class that is not complete yet, but
    // its body needs the whole class, so `reader()` is defined at the end of the header.
    class Reader;
    Reader reader() const;
};

// Many getters return references into the fake. Such a result stays usable only while the fake
// lives, and it shows later changes to the field; copy it to compare a state before and after.
class FakeGridInput::Reader final : public GridInput {
public:
    // Binds to the fake without copying it, so a reader made from a temporary fake must not be
    // kept beyond that statement.
    explicit Reader(const FakeGridInput& fake)
        : f(fake)
    {
    }

    const QDateTime& anchor() const override { return f.anchor; }
    const QList<QDateTime>& days() const override { return f.days; }
    DayRange loadedDays() const override { return f.loadedDays; }
    double hourHeight() const override { return f.hourHeight; }
    int overlayWeekTurns() const override { return f.overlayWeekTurns; }
    const std::optional<GridReveal>& reveal() const override { return f.reveal; }
    int loadVersion() const override { return f.loadVersion; }
    int undoVersion() const override { return f.undoVersion; }

    const QList<CalendarEvent>& events() const override { return f.events; }
    const QList<CalendarEvent>& visibleEvents() const override
    {
        // Either condition is enough: a filled list wins even when `visibleSet` is false. Both
        // branches name fields of one type, so the returned reference is to a field and not to a
        // temporary.
        return f.visibleSet || !f.visibleEvents.isEmpty() ? f.visibleEvents : f.events;
    }
    const QList<CalendarInfo>& calendarInfos() const override { return f.calendarInfos; }
    const std::optional<QString>& defaultCalendar() const override { return f.defaultCalendar; }
    bool writable(const QString& calendarId) const override;
    RGB color(const CalendarEvent& event) const override;
    const QDateTime& pastBefore() const override { return f.pastBefore; }
    bool gridOverEvents() const override { return f.gridOverEvents; }

    const QList<StructureLayer>& layers() const override { return f.layers; }
    const QList<StructureLayer>& shownLayers() const override { return f.shownLayers; }
    const QList<StructureLayer>& resourceLayers() const override { return f.resourceLayers; }
    const QList<Structure>& structures() const override { return f.structures; }
    std::optional<Structure> structure(const std::optional<QString>& id) const override;
    const QSet<QString>& hiddenStructures() const override { return f.hiddenStructures; }
    const std::optional<QSet<QString>>& hoverStructures() const override { return f.hoverStructures; }
    const std::optional<QSet<QString>>& overlayStructures() const override { return f.overlayStructures; }
    const std::optional<QString>& activeStructure() const override { return f.activeStructure; }
    const std::optional<QString>& peekStructure() const override { return f.peekStructure; }
    // With `defaultDisplay` left at Marquee, an id missing from `displays` gives Marquee.
    StructureDisplay display(const QString& id) const override { return f.displays.value(id, f.defaultDisplay); }
    bool bookingsAsMarquee(const QString& resourceId) const override
    {
        return f.bookingsAsMarquee.contains(resourceId);
    }

    bool overlayOn() const override { return f.overlayOn; }
    bool structureEventsShown() const override { return f.overlayOn; }
    bool focusOverlay() const override { return f.focusOverlay; }
    bool overlayHeld() const override { return f.overlayHeld; }
    double othersOpacity() const override { return f.othersOpacity; }
    EventStyle currentStyle() const override { return f.currentStyle; }

    const std::optional<EditState>& edit() const override { return f.edit; }
    const std::optional<Structure>& editStructure() const override { return f.editStructure; }
    const std::optional<AdminPage>& editPage() const override { return f.editPage; }
    const std::optional<Poll>& editPoll() const override { return f.editPoll; }
    const QString& nextPollName() const override { return f.nextPollName; }
    const std::optional<Selection>& selection() const override { return f.selection; }
    bool drafting() const override { return f.selection && f.selection->isDraft(); }
    bool isSelected(const QString& key) const override
    {
        // The two sources are joined by "or": a picked key counts as selected even when there is
        // no selection at all.
        return (f.selection && f.selection->key == key) || f.picked.contains(key);
    }
    const std::optional<DraftPreview>& draftPreview() const override { return f.draftPreview; }
    bool draftStartsAllDay() const override { return f.draftStartsAllDay; }
    bool draftUnplaced() const override { return f.draftUnplaced; }
    const std::optional<QString>& draftStructure() const override { return f.draftStructure; }
    const std::optional<QString>& draftFallbackTitle() const override { return f.draftFallbackTitle; }
    const QList<PickedRange>& editRanges() const override { return f.editRanges; }
    const std::optional<QDateTime>& editCursor() const override { return f.editCursor; }
    const QHash<QString, Span>& dropped() const override { return f.dropped; }

    const QList<Poll>& polls() const override { return f.polls; }
    bool pollDraftQuick() const override { return f.pollDraftQuick; }
    const QHash<QString, RGB>& quickPollColors() const override { return f.quickPollColors; }
    const QSet<QString>& selectedOptions() const override { return f.selectedOptions; }
    const QList<Span>& pageSlots() const override { return f.pageSlots; }
    const QList<PrivateLink>& privateLinks() const override { return f.privateLinks; }
    const std::optional<PeekPreview>& peekPreview() const override { return f.peekPreview; }
    bool peekPillsHidden() const override { return f.peekPillsHidden; }
    const std::optional<OwnBooking>& ownBooking() const override { return f.ownBooking; }

    bool canDraw() const override { return f.canDraw; }
    bool canDrawUnheld() const override { return f.canDrawUnheld; }
    bool clickPicksTime() const override { return f.clickPicksTime; }
    bool editsOff() const override { return f.editsOff; }
    bool editable(const CalendarEvent& event, bool allDay) const override;
    bool editableStructure(const QString& layerId) const override;
    std::optional<EventRef> ref(const Listings::Listing& listing) const override;
    bool rangePanelShown() const override { return f.rangePanelShown; }
    bool benchReady() const override { return f.benchReady; }

    const QSet<QString>& bookingsCalendarIds() const override { return f.bookingsCalendarIds; }
    std::optional<EventBooking> booking(const CalendarEvent& event) const override;
    const QList<BookedEvent>& marqueeBookings() const override { return f.marqueeBookings; }
    const QList<BookedEvent>& overlayBookings() const override { return f.overlayBookings; }
    const QHash<QString, double>& keptLengths() const override { return f.keptLengths; }
    bool googleLapse() const override { return f.googleLapse; }
    const QDateTime& now() const override { return f.now; }

private:
    const FakeGridInput& f;
};

// Marked inline because several source files may include this header, and a plain definition in
// each would clash when they are linked together.
inline FakeGridInput::Reader FakeGridInput::reader() const
{
    return Reader(*this);
}
