// OverlaySection: the availability overlay, the automatic and timed structure picks, and the overlay week.
#include "model/OverlaySection.h"

#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"
#include "model/PollsSection.h"
#include "model/PreferencesSection.h"
#include "model/StructuresSection.h"
#include "model/WorkspacesSection.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kOverlayHoverClear = 150ms;

} // namespace

OverlaySection::OverlaySection(CalendarModel& core)
    : ModelSection(core)
{
}

// ---- Stored state and change effects ----

void OverlaySection::setOverlayHeld(bool held)
{
    // The flag is marked only when it changed, but both syncs run on every call; they compare the
    // wanted state with the current one, so a repeat is harmless.
    if (AvailabilityOverlay::setOverlayHeld(held))
        mark(ModelField::OverlayHeld);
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
    // An unchanged set returns here, so it neither marks the field nor restarts the hold. Callers
    // that want the hold renewed anyway call holdStructure themselves, as showStructures does.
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
    // Read from the defaults on each call, with no copy kept here, so the setter compares against
    // the stored value.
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
    const std::optional<EditState> edit = core().editState().edit();
    // An edit in the poll view doesn't count as setting up, so it neither turns the overlay on nor
    // asks for the overlay week by itself.
    return edit && edit->view != EditView::Poll;
}

bool OverlaySection::overlayOn() const
{
    return eyeOpen() || settingUp();
}

bool OverlaySection::focusOverlay() const
{
    return eyeOpen() && !core().editState().edit();
}

bool OverlaySection::overlayWeek() const
{
    return settingUp() || overlayHeld() || shownStructures().has_value();
}

EventStyle OverlaySection::currentStyle() const
{
    // The order decides: setting up or holding the overlay wins over Shift, the latch and picked
    // structures, so holding the overlay with Shift down still gives the pinned style.
    if (settingUp() || overlayHeld())
        return core().preferences().style(StyleContext::Pinned);
    if (shiftHeld() || overlayLatched() || overlayStructures())
        return core().preferences().style(StyleContext::Overlay);
    return core().preferences().style(StyleContext::Calendar);
}

double OverlaySection::othersOpacity() const
{
    // Any open edit, a poll included, decides before the overlay flags: 0.28 in the structure
    // view, 0.35 in the others.
    if (const std::optional<EditState> edit = core().editState().edit())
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
    // An open edit switches the pick off even while the pick mode is on, so the else branch then
    // gives the earlier structure back.
    const bool on = pickModeOn() && !core().editState().edit();
    if (on && !overlayPick()) {
        // The structure active on entry is handed over before anything is picked, so that leaving
        // the mode can put it back. If there was one, it stays the pick and no other is looked
        // for.
        takeOverlayPick(core().editState().activeStructure());
        if (core().editState().activeStructure())
            return;
        QList<Structure> candidates;
        for (const CalendarEntry& entry : core().calendars().calendarEntries())
            if (entry.availability)
                candidates += core().structures().structuresUnder(entry.id);
        if (candidates.isEmpty())
            return;
        // The last picked structure wins if it is still among the candidates, otherwise the first
        // does: with A and B on offer, a remembered B gives B, and a remembered C gives A.
        const std::optional<QString> last = lastPickedStructure();
        const auto remembered = std::find_if(candidates.cbegin(), candidates.cend(),
            [&](const Structure& structure) { return last && structure.id == *last; });
        core().editState().setActiveStructure(remembered != candidates.cend() ? remembered->id : candidates.first().id);
    } else if (!on && overlayPick()) {
        core().editState().setActiveStructure(giveBackOverlayPick());
    }
}

// Turns the calendar to a seven-day week while the overlay wants it and back afterwards. The saved
// view tells whether a turn was made, so repeated calls while the overlay stays wanted change
// nothing.
void OverlaySection::syncOverlayWeek()
{
    const bool wanted = overlayWeek();
    // The mark lasts only as long as the overlay week is wanted; the next time it is wanted, the
    // view is judged afresh.
    if (!wanted)
        setOverlayWeekLeft(false);
    if (wanted) {
        if (beforeOverlayWeek() || overlayWeekLeft())
            return;
        // A view of seven days or more needs no turn. Marking it as left also keeps a later change
        // to, say, three days from being turned back to a week while the overlay is still on.
        if (!core().month() && core().dayCount() >= 7) {
            setOverlayWeekLeft(true);
            return;
        }
        // Saved before the view changes, so the settings keep the user's own view.
        countOverlayWeekTurn();
        setBeforeOverlayWeek(
            OverlayWeekReturn { core().dayCount(), core().month(), core().anchor(), core().weekAnchor() });
        // Only what differs is set. From a three-day view, the day count goes from 3 to 7 and the
        // anchor moves to the start of its week; from a month, the month is switched off first.
        if (core().month())
            core().setMonth(false);
        if (core().dayCount() != 7)
            core().setDayCount(7);
        core().setAnchor(core().weekStart(core().anchor()));
        return;
    }
    if (!beforeOverlayWeek())
        return;
    countOverlayWeekTurn();
    // Taken out as a copy, because the next line empties the saved view that the restore below
    // still needs.
    const OverlayWeekReturn saved = *beforeOverlayWeek();
    setBeforeOverlayWeek(std::nullopt);
    if (core().dayCount() != saved.dayCount)
        core().setDayCount(saved.dayCount);
    if (core().month() != saved.month)
        core().setMonth(saved.month);
    // The anchors are set after the day count and month, so the saved dates are what the restore
    // ends with.
    core().setAnchor(saved.anchor);
    core().setWeekAnchor(saved.weekAnchor);
}

// ---- Picks and their holds ----

void OverlaySection::showStructures(const QStringList& ids, bool adding)
{
    QSet<QString> pick(ids.cbegin(), ids.cend());
    const std::optional<QSet<QString>>& shown = shownStructures();
    // Adding toggles the group as a whole. With A and B shown, adding B leaves A, while adding B
    // and C gives A, B and C. If nothing remains, the pick becomes none rather than an empty set.
    if (adding && shown) {
        const bool allShown
            = std::all_of(pick.cbegin(), pick.cend(), [&](const QString& id) { return shown->contains(id); });
        pick = allShown ? QSet<QString>(*shown).subtract(pick) : QSet<QString>(*shown).unite(pick);
    }
    setShownStructures(pick.isEmpty() ? std::nullopt : std::optional(pick));
    // Needed even though the setter holds on a change: picking the same set again must start the
    // hold anew.
    holdStructure();
}

void OverlaySection::holdStructure()
{
    setStructureRevert(std::nullopt);
    // A structure that is active only as the overlay pick gets no hold, because syncOverlayPick
    // gives it back when the mode ends.
    if (!((core().editState().activeStructure() && !overlayPick()) || shownStructures()))
        return;
    // A pick holding a resource stays until it is let go of.
    if (!core().workspaces().pickedResources().isEmpty())
        return;
    // The stored task and the one captured by the timer stand for the same hold, so a cancelled
    // hold finds out when its timer fires and leaves the newer pick alone.
    ModelTask task;
    setStructureRevert(task);
    after(AvailabilityOverlay::pickHold, [this, task] {
        if (task.isCancelled())
            return;
        setShownStructures(std::nullopt);
        // While an overlay pick is on, the active structure belongs to it and is left for
        // syncOverlayPick to restore.
        if (!overlayPick())
            core().editState().setActiveStructure(std::nullopt);
    });
}

// The calendar's counterpart of holdStructure: when the hold runs out, the calendar from before
// the pick becomes active again. Calendars that aren't picked for a while get no timer.
void OverlaySection::holdCalendar()
{
    setCalendarRevert(std::nullopt);
    if (!core().calendars().picksForAWhile(core().calendars().activeCalendar()))
        return;
    ModelTask task;
    setCalendarRevert(task);
    after(AvailabilityOverlay::pickHold, [this, task] {
        if (!task.isCancelled())
            core().calendars().setActiveCalendar(calendarBefore());
    });
}

void OverlaySection::keepPicks()
{
    // Nothing is restarted unless renewHolds agrees for the current instant; then each pick still
    // standing gets a fresh full hold.
    if (!renewHolds(Clock::shared().now()))
        return;
    if (shownStructures() || core().editState().activeStructure())
        holdStructure();
    if (core().calendars().picksForAWhile(core().calendars().activeCalendar()))
        holdCalendar();
}

bool OverlaySection::letGoOfPicks()
{
    // Leaving a mode counts as a release too, so the result is true even when no pick was
    // standing.
    bool released = core().leaveModes();
    if (shownStructures() || (core().editState().activeStructure() && !overlayPick())) {
        setStructureRevert(std::nullopt);
        setShownStructures(std::nullopt);
        if (!overlayPick())
            core().editState().setActiveStructure(std::nullopt);
        released = true;
    }
    if (core().calendars().picksForAWhile(core().calendars().activeCalendar())) {
        setCalendarRevert(std::nullopt);
        core().calendars().setActiveCalendar(calendarBefore());
        released = true;
    }
    // The hover is cleared on every call but doesn't count towards the result.
    setHoverStructures(std::nullopt);
    return released;
}

void OverlaySection::pressEye()
{
    // The first press only releases what is picked or on; the overlay is toggled only when there
    // was nothing to let go of.
    if (!letGoOfPicks())
        setOverlayHeld(!overlayHeld());
}

// ---- Hover, calendars, switching the preview ----

void OverlaySection::hoverSidebar(const std::optional<QStringList>&, bool)
{
    // Each call takes a new turn, and a timer whose turn has passed does nothing, so the hover is
    // cleared 150 ms after the latest call.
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
    // Going back to the default calendar isn't treated as a pick, and a calendar that can't be
    // written to is never made active here.
    if (!previous || previous == core().calendars().defaultCalendar())
        return;
    if (core().calendars().writable(*previous))
        core().calendars().setActiveCalendar(previous);
}

bool OverlaySection::switchOverlay(const QString& id)
{
    const std::optional<EditState> edit = core().editState().edit();
    const bool pollEdited = edit && edit->view == EditView::Poll;
    if (!core().editState().ownBooking() && !pollEdited)
        return false;
    const std::optional<Structure> found = core().structures().structure(id);
    if (!found)
        return false;
    const QList<AdminPage> pages = found->livePages();
    const std::optional<AdminPage> page = pages.isEmpty() ? std::nullopt : std::optional(pages.first());
    const QList<Poll> open = core().polls().of(*found);
    const std::optional<Poll> poll = open.isEmpty() ? std::nullopt : std::optional(open.first());
    // The kind of preview already open is preferred: an own booking goes to the first live page
    // and falls back to the first poll, an edited poll the other way round.
    if (core().editState().ownBooking()) {
        if (page)
            core().structures().startBooking(*page, found->id);
        else if (poll)
            core().polls().openPoll(*poll);
    } else if (poll) {
        core().polls().openPoll(*poll);
    } else if (page) {
        core().structures().startBooking(*page, found->id);
    }
    // True says that the id named a known structure while a preview was open, even if it has
    // neither a live page nor a poll to switch to.
    return true;
}
