// OverlaySection: the availability overlay, the automatic and timed structure picks, and the overlay week.
#include "model/overlay/OverlaySection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/structures/StructuresSection.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kOverlayHoverClear = 150ms;

} // namespace

OverlaySection::OverlaySection(CalendarModel& core, PreferencesSection& preferences, CalendarsSection& calendars,
    StructuresSection& structures, EditStateSection& editState)
    : ModelSection(core)
    , m_preferences(preferences)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editState(editState)
{
    // The overlay pick and the overlay week follow every assignment of the edit target.
    followMarks(ModelField::Edit, [this](ModelChanges) {
        // The start of an edit ends the overlay's own pick, and its end makes one again if the
        // eye, shift or latch is still on.
        syncOverlayPick();
        syncOverlayWeek();
    });

    // A new active structure is held for a while.
    followMarks(ModelField::ActiveStructure, [this](ModelChanges) { holdStructure(); });

    // The holds of temporary calendar picks follow the active calendar.
    followMarks(ModelField::ActiveCalendar, [this](ModelChanges) { activeCalendarChanged(); });
}

// ---- Stored state and change effects ----

void OverlaySection::setOverlayHeld(bool held)
{
    if (AvailabilityOverlay::setOverlayHeld(held))
        mark(ModelField::OverlayHeld);
    // Both syncs run even when the value didn't change. They compare the wanted state with what is
    // stored, so a repeated call does nothing.
    syncOverlayPick();
    syncOverlayWeek();
}

void OverlaySection::setCommandHeld(bool held)
{
    if (AvailabilityOverlay::setCommandHeld(held))
        mark(ModelField::CommandHeld);
}

void OverlaySection::setShiftHeld(bool held)
{
    if (AvailabilityOverlay::setShiftHeld(held))
        mark(ModelField::ShiftHeld);
    // Shift and the latch don't count in `overlayWeek`, so only the pick has to follow them.
    syncOverlayPick();
}

void OverlaySection::setOverlayLatched(bool latched)
{
    if (AvailabilityOverlay::setOverlayLatched(latched))
        mark(ModelField::OverlayLatched);
    syncOverlayPick();
}

void OverlaySection::setShownStructures(const std::optional<QSet<QString>>& ids)
{
    // An unchanged pick stops here and so doesn't restart its hold; `showStructures` does that
    // itself.
    if (!AvailabilityOverlay::setShownStructures(ids))
        return;
    // The picked resources follow the flag (`WorkspacesSection::syncPickedResources`).
    mark(ModelField::ShownStructures);
    holdStructure();
    syncOverlayWeek();
}

void OverlaySection::setHoverStructures(const std::optional<QSet<QString>>& ids)
{
    if (AvailabilityOverlay::setHoverStructures(ids))
        mark(ModelField::HoverStructures);
}

std::optional<QString> OverlaySection::lastPickedStructure() const
{
    return core().defaults().string(core().savedKey(SavedState::Setting::LastPickedStructure));
}

void OverlaySection::setLastPickedStructure(const std::optional<QString>& id)
{
    if (id == lastPickedStructure())
        return;
    const QString key = core().savedKey(SavedState::Setting::LastPickedStructure);
    if (id)
        core().defaults().set(key, *id);
    else
        core().defaults().remove(key);
    mark(ModelField::LastPickedStructure);
}

// ---- Derived values ----

bool OverlaySection::settingUp() const
{
    const std::optional<EditState> edit = m_editState.edit();
    // A poll edit is not a setup: it brings neither the overlay nor its week, though it still ends
    // `focusOverlay` and the overlay's own pick, which test for any edit.
    return edit && edit->view != EditView::Poll;
}

bool OverlaySection::overlayOn() const
{
    return eyeOpen() || settingUp();
}

bool OverlaySection::focusOverlay() const
{
    return eyeOpen() && !m_editState.edit();
}

bool OverlaySection::overlayWeek() const
{
    return settingUp() || overlayHeld() || shownStructures().has_value();
}

EventStyle OverlaySection::currentStyle() const
{
    // The order decides when several apply: with the eye and shift both held, the pinned style
    // wins.
    if (settingUp() || overlayHeld())
        return m_preferences.style(StyleContext::Pinned);
    if (shiftHeld() || overlayLatched() || overlayStructures())
        return m_preferences.style(StyleContext::Overlay);
    return m_preferences.style(StyleContext::Calendar);
}

double OverlaySection::othersOpacity() const
{
    // An edit decides alone, whatever keys are held: 0.28 in the structure view, 0.35 in the
    // others, the poll view included.
    if (const std::optional<EditState> edit = m_editState.edit())
        return edit->view == EditView::Structure ? 0.28 : 0.35;
    if (overlayHeld())
        return 0.15;
    if (shiftHeld() || overlayLatched() || overlayStructures())
        return 0.3;
    return 1.0;
}

// ---- The overlay pick and the overlay week ----

void OverlaySection::syncOverlayPick()
{
    const bool on = pickModeOn() && !m_editState.edit();
    if (on && !overlayPick()) {
        // Taken before anything is picked: `holdStructure` must find `overlayPick()` set, or the
        // automatic pick would be timed out like a user's. A structure already active is kept, and
        // is also what is given back later.
        takeOverlayPick(m_editState.activeStructure());
        if (m_editState.activeStructure())
            return;
        QList<Structure> candidates;
        for (const CalendarEntry& entry : m_calendars.calendarEntries())
            if (entry.availability)
                candidates += m_structures.structuresUnder(entry.id);
        if (candidates.isEmpty())
            return;
        const std::optional<QString> last = lastPickedStructure();
        // The remembered structure counts only while it is among the candidates; otherwise the
        // first candidate is picked.
        const auto remembered = std::find_if(candidates.cbegin(), candidates.cend(),
            [&](const Structure& structure) { return last && structure.id == *last; });
        m_editState.setActiveStructure(remembered != candidates.cend() ? remembered->id : candidates.first().id);
    } else if (!on && overlayPick()) {
        // The argument is evaluated first, so `overlayPick()` is already false when the earlier
        // structure is set, and that one can be held as the user's pick again.
        m_editState.setActiveStructure(giveBackOverlayPick());
    }
}

void OverlaySection::syncOverlayWeek()
{
    const bool wanted = overlayWeek();
    // The mark lasts only as long as the overlay week is wanted, so the next request judges the
    // view afresh.
    if (!wanted)
        setOverlayWeekLeft(false);
    if (wanted) {
        // The switch is decided once per request. If a 7-day view was left alone and the user then
        // narrows it to 3 days, it is not widened again while the week is still wanted.
        if (beforeOverlayWeek() || overlayWeekLeft())
            return;
        if (!core().month() && core().dayCount() >= 7) {
            setOverlayWeekLeft(true);
            return;
        }
        // Saved before the view changes, so the settings keep the user's own view.
        countOverlayWeekTurn();
        setBeforeOverlayWeek(
            OverlayWeekReturn { core().dayCount(), core().month(), core().anchor(), core().weekAnchor() });
        if (core().month())
            core().setMonth(false);
        if (core().dayCount() != 7)
            core().setDayCount(7);
        // The week starts from the day that was shown: a 3-day view anchored on a Wednesday
        // becomes the seven days of the week holding that Wednesday.
        core().setAnchor(core().weekStart(core().anchor()));
        return;
    }
    if (!beforeOverlayWeek())
        return;
    countOverlayWeekTurn();
    // A copy, because the next line empties the optional that the getter refers to.
    const OverlayWeekReturn saved = *beforeOverlayWeek();
    setBeforeOverlayWeek(std::nullopt);
    if (core().dayCount() != saved.dayCount)
        core().setDayCount(saved.dayCount);
    if (core().month() != saved.month)
        core().setMonth(saved.month);
    // The anchors are set last, so the saved ones stand after the day count and month setters have
    // run.
    core().setAnchor(saved.anchor);
    core().setWeekAnchor(saved.weekAnchor);
}

// ---- Picks and their holds ----

void OverlaySection::showStructures(const QStringList& ids, bool adding)
{
    QSet<QString> pick(ids.cbegin(), ids.cend());
    const std::optional<QSet<QString>>& shown = shownStructures();
    if (adding && shown) {
        // Adding works as a toggle for the whole group. With {a, b} shown, adding {b} leaves {a},
        // while adding {b, c} gives {a, b, c} because c was missing. Adding {a, b} leaves nothing,
        // which is stored as no pick.
        const bool allShown
            = std::all_of(pick.cbegin(), pick.cend(), [&](const QString& id) { return shown->contains(id); });
        pick = allShown ? QSet<QString>(*shown).subtract(pick) : QSet<QString>(*shown).unite(pick);
    }
    setShownStructures(pick.isEmpty() ? std::nullopt : std::optional(pick));
    // Picking the same structures again changes nothing in `setShownStructures`, so the hold is
    // restarted here for that case.
    holdStructure();
}

void OverlaySection::holdStructure()
{
    // The running wait is dropped before the checks, so each call either starts a full new hold or
    // leaves none behind.
    setStructureRevert(std::nullopt);
    // A structure picked by the overlay itself has no time limit; it ends in `syncOverlayPick`.
    // Shown structures are timed even then.
    if (!((m_editState.activeStructure() && !overlayPick()) || shownStructures()))
        return;
    // A pick holding a resource stays until it is let go of.
    if (m_resourcesPicked)
        return;
    ModelTask task;
    setStructureRevert(task);
    after(AvailabilityOverlay::pickHold, [this, task] {
        if (task.isCancelled())
            return;
        setShownStructures(std::nullopt);
        // The overlay may have taken over the pick during the wait. The active structure is then
        // given back by `syncOverlayPick`, not cleared here.
        if (!overlayPick())
            m_editState.setActiveStructure(std::nullopt);
    });
}

void OverlaySection::holdCalendar()
{
    setCalendarRevert(std::nullopt);
    if (!m_calendars.picksForAWhile(m_calendars.activeCalendar()))
        return;
    ModelTask task;
    setCalendarRevert(task);
    after(AvailabilityOverlay::pickHold, [this, task] {
        // The calendar to return to is read when the hold ends, not when it starts.
        if (!task.isCancelled())
            m_calendars.setActiveCalendar(calendarBefore());
    });
}

void OverlaySection::touchedStructureEvent(const EventRef& ref)
{
    CalendarModel& model = core();
    if (m_calendars.activeCalendar() && *m_calendars.activeCalendar() == ref.calendarId
        && m_calendars.isAvailabilityCalendar(ref.calendarId))
        holdCalendar();
    // While structures are shown, touching any event renews their hold. For an active structure
    // alone, the event must be among that structure's listings, so touching an unrelated one lets
    // the hold run out.
    if (shownStructures()) {
        holdStructure();
        return;
    }
    const std::optional<QString> active = m_editState.activeStructure();
    if (!active)
        return;
    const QList<StructureLayer> layers = model.layers();
    for (const StructureLayer& layer : layers) {
        if (layer.id() != *active)
            continue;
        const bool listed = std::any_of(layer.listings.cbegin(), layer.listings.cend(),
            [&](const Listings::Listing& listing) { return listing.eventId == ref.eventId; });
        if (listed)
            holdStructure();
        return;
    }
}

// A temporary pick (an availability or bookings calendar) is put back after
// its hold, to the calendar it replaced; a normal pick ends any hold and is
// the previous pick once another replaces it. A pick read from the settings
// changes none of this.
void OverlaySection::activeCalendarChanged()
{
    const CalendarsSection& calendars = m_calendars;
    // Updated before the early return, so that after a restored pick the next change still
    // compares with the right calendar.
    const std::optional<QString> old = std::exchange(m_activeCalendar, calendars.activeCalendar());
    if (calendars.restoringActiveCalendar())
        return;
    if (calendars.picksForAWhile(m_activeCalendar)) {
        // Only the step from a normal pick is noted. Going from normal A to temporary B to
        // temporary C keeps A, so the hold of C ends on A and not on B.
        if (!calendars.picksForAWhile(old))
            setCalendarBefore(old);
        holdCalendar();
        return;
    }
    setCalendarRevert(std::nullopt);
    // A temporary calendar never becomes the previous pick, so a hold running out from B back to A
    // leaves the previous pick as it was.
    if (old && !calendars.picksForAWhile(old))
        setPreviousCalendar(old);
}

void OverlaySection::keepPicks()
{
    if (!renewHolds(Clock::shared().now()))
        return;
    // This also lets the overlay's own pick through, but `holdStructure` starts no wait for it.
    if (shownStructures() || m_editState.activeStructure())
        holdStructure();
    if (m_calendars.picksForAWhile(m_calendars.activeCalendar()))
        holdCalendar();
}

bool OverlaySection::releasePicks()
{
    bool released = false;
    // The overlay's own pick is not released here and does not make the result true, nor does the
    // hover cleared at the end.
    if (shownStructures() || (m_editState.activeStructure() && !overlayPick())) {
        setStructureRevert(std::nullopt);
        setShownStructures(std::nullopt);
        if (!overlayPick())
            m_editState.setActiveStructure(std::nullopt);
        released = true;
    }
    if (m_calendars.picksForAWhile(m_calendars.activeCalendar())) {
        setCalendarRevert(std::nullopt);
        m_calendars.setActiveCalendar(calendarBefore());
        released = true;
    }
    setHoverStructures(std::nullopt);
    return released;
}

// ---- Hover and calendars ----

void OverlaySection::hoverSidebar(const std::optional<QStringList>&, bool)
{
    // Only the latest call's timer clears the hover: with calls at 0 and 100 ms, the timer at 150
    // ms finds its turn over and the one at 250 ms clears.
    const quint64 turn = nextHoverTurn();
    after(kOverlayHoverClear, [this, turn] {
        if (isHoverTurn(turn))
            setHoverStructures(std::nullopt);
    });
}

void OverlaySection::pointerOffSidebar()
{
    if (hoverStructures())
        hoverSidebar(std::nullopt);
}

void OverlaySection::pickPreviousCalendar()
{
    const std::optional<QString> previous = previousCalendar();
    if (!previous || previous == m_calendars.defaultCalendar())
        return;
    // The change makes `activeCalendarChanged` note the calendar being left if it was a normal
    // pick, so repeated calls can swap between two calendars, as long as neither is the default.
    if (m_calendars.writable(*previous))
        m_calendars.setActiveCalendar(previous);
}
