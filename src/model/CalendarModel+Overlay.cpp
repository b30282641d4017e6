// CalendarModel: the availability overlay, the automatic and timed structure picks, and the overlay week.
#include "model/CalendarModel.h"
#include "model/PreferencesSection.h"
#include "model/StructuresSection.h"
#include "model/WorkspacesSection.h"
#include "model/PollsSection.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Delay between the last sidebar hover call and the clearing of the hovered structures.
constexpr auto kHoverClear = 150ms;

} // namespace

// ---- Stored state and change effects ----

void CalendarModel::setOverlayHeld(bool held)
{
    // Only a real change is announced, but both syncs below run on every call. That costs nothing
    // when the state is unchanged, because each compares what is wanted with what is already
    // stored and returns if they agree.
    if (m_overlay.setOverlayHeld(held))
        markChanged(Field::OverlayHeld);
    syncOverlayPick();
    syncOverlayWeek();
}

void CalendarModel::setCommandHeld(bool held)
{
    // The command key feeds neither the overlay pick nor the overlay week here, so no sync
    // follows.
    if (m_overlay.setCommandHeld(held))
        markChanged(Field::CommandHeld);
}

void CalendarModel::setShiftHeld(bool held)
{
    if (m_overlay.setShiftHeld(held))
        markChanged(Field::ShiftHeld);
    // Shift can switch the pick mode but is not read by overlayWeek(), so only the pick needs to
    // be brought in line.
    syncOverlayPick();
}

void CalendarModel::setOverlayLatched(bool latched)
{
    if (m_overlay.setOverlayLatched(latched))
        markChanged(Field::OverlayLatched);
    syncOverlayPick();
}

void CalendarModel::setShownStructures(const std::optional<QSet<QString>>& ids)
{
    // An unchanged set returns before the hold is restarted. A caller that wants a repeated pick
    // to last longer has to call holdStructure() itself, as showStructures() does.
    if (!m_overlay.setShownStructures(ids))
        return;
    markChanged(Field::ShownStructures);
    holdStructure();
    m_workspaces->syncPickedResources();
    syncOverlayWeek();
}

void CalendarModel::setHoverStructures(const std::optional<QSet<QString>>& ids)
{
    if (m_overlay.setHoverStructures(ids))
        markChanged(Field::HoverStructures);
}

// Read from the stored defaults on each call, not from a member, so the setter compares against
// what is really saved.
std::optional<QString> CalendarModel::lastPickedStructure() const
{
    return m_defaults.string(u"lastPickedStructure"_s);
}

void CalendarModel::setLastPickedStructure(const std::optional<QString>& id)
{
    if (id == lastPickedStructure())
        return;
    // A missing id removes the key instead of storing an empty string, so the getter reports none
    // again.
    if (id)
        m_defaults.set(u"lastPickedStructure"_s, *id);
    else
        m_defaults.remove(u"lastPickedStructure"_s);
    markChanged(Field::LastPickedStructure);
}

// ---- Derived values ----

std::optional<QSet<QString>> CalendarModel::overlayStructures() const
{
    return m_overlay.overlayStructures();
}

// True for every open edit except a poll. With no edit open it is false.
bool CalendarModel::settingUp() const
{
    return m_edit && m_edit->view != EditView::Poll;
}

bool CalendarModel::eyeOpen() const
{
    return m_overlay.eyeOpen();
}

bool CalendarModel::overlayOn() const
{
    return eyeOpen() || settingUp();
}

// Unlike overlayOn(), this is false during any edit, polls included, even while the eye is open.
bool CalendarModel::focusOverlay() const
{
    return eyeOpen() && !m_edit;
}

// The three conditions under which syncOverlayWeek() keeps the seven-day view. Callers that change
// one of them have to run that sync afterwards.
bool CalendarModel::overlayWeek() const
{
    return settingUp() || m_overlay.overlayHeld() || m_overlay.shownStructures().has_value();
}

// The first match wins, so the order is the priority: with the overlay held and shift down at
// once, the style is Pinned, not Overlay.
EventStyle CalendarModel::currentStyle() const
{
    if (settingUp() || m_overlay.overlayHeld())
        return m_preferences->style(StyleContext::Pinned);
    if (m_overlay.shiftHeld() || m_overlay.overlayLatched() || overlayStructures())
        return m_preferences->style(StyleContext::Overlay);
    return m_preferences->style(StyleContext::Calendar);
}

// An open edit outranks the overlay keys: with a poll open and the overlay held the result is
// 0.35, not 0.15. With nothing active the others stay at full opacity.
double CalendarModel::othersOpacity() const
{
    if (m_edit)
        return m_edit->view == EditView::Structure ? 0.28 : 0.35;
    if (m_overlay.overlayHeld())
        return 0.15;
    if (m_overlay.shiftHeld() || m_overlay.overlayLatched() || overlayStructures())
        return 0.3;
    return 1.0;
}

// ---- The overlay pick and the overlay week ----

void CalendarModel::syncOverlayPick()
{
    // An edit suspends the automatic pick. If one begins while a pick is taken, the next sync
    // lands in the branch that gives it back.
    const bool on = m_overlay.pickModeOn() && !m_edit;
    if (on && !m_overlay.overlayPick()) {
        // The structure active before is handed over first, so that giveBackOverlayPick() can
        // return it later. If there was one, it simply stays active and no candidate is searched
        // for.
        m_overlay.takeOverlayPick(m_activeStructure);
        if (m_activeStructure)
            return;
        QList<Structure> candidates;
        for (const CalendarEntry& entry : calendarEntries())
            if (entry.availability)
                candidates += structures().structuresUnder(entry.id);
        if (candidates.isEmpty())
            return;
        const std::optional<QString> last = lastPickedStructure();
        // The last picked structure wins if it is still among the candidates, otherwise the first
        // one does. With candidates A, B, C and B remembered, B becomes active; if B is gone, A
        // does.
        const auto remembered = std::find_if(candidates.cbegin(), candidates.cend(),
            [&](const Structure& structure) { return last && structure.id == *last; });
        setActiveStructure(remembered != candidates.cend() ? remembered->id : candidates.first().id);
    } else if (!on && m_overlay.overlayPick()) {
        setActiveStructure(m_overlay.giveBackOverlayPick());
    }
}

// Safe to call repeatedly: a saved return view marks the turn as made, and the "left" flag marks
// that no turn is to be made. A three-day view starting on Wednesday becomes seven days from the
// start of that week, then three days from Wednesday again.
void CalendarModel::syncOverlayWeek()
{
    const bool wanted = overlayWeek();
    // The flag lasts only as long as one overlay week is wanted, so the next one can turn the view
    // again.
    if (!wanted)
        m_overlay.setOverlayWeekLeft(false);
    if (wanted) {
        if (m_overlay.beforeOverlayWeek() || m_overlay.overlayWeekLeft())
            return;
        // A view of seven days or more already shows the week. Setting the flag keeps later syncs
        // from turning the view if the user narrows it during the same overlay.
        if (!m_month && m_dayCount >= 7) {
            m_overlay.setOverlayWeekLeft(true);
            return;
        }
        // Saved before the view changes, so the settings keep the user's own view.
        m_overlay.countOverlayWeekTurn();
        m_overlay.setBeforeOverlayWeek(OverlayWeekReturn { m_dayCount, m_month, m_anchor, m_weekAnchor });
        if (m_month)
            setMonth(false);
        if (m_dayCount != 7)
            setDayCount(7);
        setAnchor(weekStart(m_anchor));
        return;
    }
    if (!m_overlay.beforeOverlayWeek())
        return;
    m_overlay.countOverlayWeekTurn();
    // Copied out, because the next line empties the stored value. It is emptied before the view
    // changes, so a sync run from one of the setters finds nothing left to restore.
    const OverlayWeekReturn saved = *m_overlay.beforeOverlayWeek();
    m_overlay.setBeforeOverlayWeek(std::nullopt);
    if (m_dayCount != saved.dayCount)
        setDayCount(saved.dayCount);
    if (m_month != saved.month)
        setMonth(saved.month);
    setAnchor(saved.anchor);
    // Written after setAnchor(), so the saved week anchor is what remains in the end.
    m_weekAnchor = saved.weekAnchor;
}

// ---- Picks and their holds ----

void CalendarModel::showStructures(const QStringList& ids, bool adding)
{
    QSet<QString> pick(ids.cbegin(), ids.cend());
    const std::optional<QSet<QString>>& shown = m_overlay.shownStructures();
    if (adding && shown) {
        // Adding works as a toggle for the whole pick. With A and B shown, adding B leaves A;
        // adding B and C gives A, B and C, since C was not shown yet.
        const bool allShown
            = std::all_of(pick.cbegin(), pick.cend(), [&](const QString& id) { return shown->contains(id); });
        pick = allShown ? QSet<QString>(*shown).subtract(pick) : QSet<QString>(*shown).unite(pick);
    }
    // An empty result is stored as no pick at all, because overlayWeek() treats any present set as
    // a reason to show the week.
    setShownStructures(pick.isEmpty() ? std::nullopt : std::optional(pick));
    holdStructure();
}

// Restarts the time after which a pick lapses. A structure made active by the overlay pick does
// not count, since it is given back when the pick mode ends, not by a timer.
void CalendarModel::holdStructure()
{
    m_overlay.setStructureRevert(std::nullopt);
    if (!((m_activeStructure && !m_overlay.overlayPick()) || m_overlay.shownStructures()))
        return;
    // A pick holding a resource stays until it is let go of.
    if (!m_workspaces->pickedResources().isEmpty())
        return;
    ModelTask task;
    m_overlay.setStructureRevert(task);
    // The timer is not stopped when a hold is replaced; the callback asks its own copy of the task
    // whether it still applies.
    after(AvailabilityOverlay::pickHold, [this, task] {
        if (task.isCancelled())
            return;
        setShownStructures(std::nullopt);
        // Asked again when the time is up, because the overlay pick may have begun in the meantime
        // and then owns the active structure.
        if (!m_overlay.overlayPick())
            setActiveStructure(std::nullopt);
    });
}

void CalendarModel::holdCalendar()
{
    m_overlay.setCalendarRevert(std::nullopt);
    if (!picksForAWhile(m_activeCalendar))
        return;
    ModelTask task;
    m_overlay.setCalendarRevert(task);
    after(AvailabilityOverlay::pickHold, [this, task] {
        // The calendar to return to is read when the hold ends, not when it starts.
        if (!task.isCancelled())
            setActiveCalendar(m_overlay.calendarBefore());
    });
}

void CalendarModel::keepPicks()
{
    // When no renewal is due, the running holds are left as they are.
    if (!m_overlay.renewHolds(Clock::shared().now()))
        return;
    if (m_overlay.shownStructures() || m_activeStructure)
        holdStructure();
    if (picksForAWhile(m_activeCalendar))
        holdCalendar();
}

// Picks of availability and bookings calendars lapse by themselves. Any other calendar stays
// active until another is chosen.
bool CalendarModel::picksForAWhile(const std::optional<QString>& id) const
{
    return isAvailabilityCalendar(id) || (id && m_workspaces->bookingsCalendarIds().contains(*id));
}

// Returns whether anything was let go of, which pressEye() relies on. Clearing the hover at the
// end does not count.
bool CalendarModel::letGoOfPicks()
{
    bool released = leaveModes();
    if (m_overlay.shownStructures() || (m_activeStructure && !m_overlay.overlayPick())) {
        m_overlay.setStructureRevert(std::nullopt);
        setShownStructures(std::nullopt);
        if (!m_overlay.overlayPick())
            setActiveStructure(std::nullopt);
        released = true;
    }
    if (picksForAWhile(m_activeCalendar)) {
        m_overlay.setCalendarRevert(std::nullopt);
        setActiveCalendar(m_overlay.calendarBefore());
        released = true;
    }
    setHoverStructures(std::nullopt);
    return released;
}

void CalendarModel::pressEye()
{
    // The press is used up by letting go of picks or modes. The overlay is toggled only if there
    // were none.
    if (!letGoOfPicks())
        setOverlayHeld(!m_overlay.overlayHeld());
}

// ---- Hover, calendars, switching the preview ----

void CalendarModel::hoverSidebar(const std::optional<QStringList>&, bool)
{
    // Each call takes a new turn, so only the latest timer clears. With calls at 0 and 100 ms, the
    // timer at 150 ms finds its turn outdated and the one at 250 ms clears.
    const quint64 turn = m_overlay.nextHoverTurn();
    after(kHoverClear, [this, turn] {
        if (m_overlay.isHoverTurn(turn))
            setHoverStructures(std::nullopt);
    });
}

void CalendarModel::pointerOffSidebar()
{
    if (m_overlay.hoverStructures())
        hoverSidebar(std::nullopt);
}

void CalendarModel::pickPreviousCalendar()
{
    const std::optional<QString> previous = m_overlay.previousCalendar();
    if (!previous || previous == defaultCalendar())
        return;
    if (writable(*previous))
        setActiveCalendar(previous);
}

// Shows another structure in the preview already open, keeping its type where possible. Returns
// false if neither an own booking nor a poll is open, or if the id is unknown.
bool CalendarModel::switchOverlay(const QString& id)
{
    const bool pollEdited = m_edit && m_edit->view == EditView::Poll;
    if (!m_ownBooking && !pollEdited)
        return false;
    const std::optional<Structure> found = structure(id);
    if (!found)
        return false;
    const QList<AdminPage> pages = found->livePages();
    const std::optional<AdminPage> page = pages.isEmpty() ? std::nullopt : std::optional(pages.first());
    const QList<Poll> open = m_polls->of(*found);
    const std::optional<Poll> poll = open.isEmpty() ? std::nullopt : std::optional(open.first());
    // A booking prefers the structure's first live page and falls back to its first poll; an
    // edited poll prefers them the other way round.
    if (m_ownBooking) {
        if (page)
            structures().startBooking(*page, found->id);
        else if (poll)
            m_polls->openPoll(*poll);
    } else if (poll) {
        m_polls->openPoll(*poll);
    } else if (page) {
        structures().startBooking(*page, found->id);
    }
    return true;
}
