// CalendarModel: the availability overlay, the automatic and timed structure picks, and the overlay week.
#include "model/CalendarModel.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kHold = 10s;
constexpr qint64 kRenewMs = 500;
constexpr auto kHoverClear = 150ms;

void cancel(std::optional<ModelTask>& task)
{
    if (task)
        task->cancel();
}

} // namespace

// ---- Stored state and change effects ----

void CalendarModel::setOverlayHeld(bool held)
{
    store(m_overlayHeld, held, Field::OverlayHeld);
    syncOverlayPick();
    syncOverlayWeek();
}

void CalendarModel::setCommandHeld(bool held)
{
    store(m_commandHeld, held, Field::CommandHeld);
}

void CalendarModel::setShiftHeld(bool held)
{
    store(m_shiftHeld, held, Field::ShiftHeld);
    syncOverlayPick();
}

void CalendarModel::setOverlayLatched(bool latched)
{
    store(m_overlayLatched, latched, Field::OverlayLatched);
    syncOverlayPick();
}

void CalendarModel::setShownStructures(const std::optional<QSet<QString>>& ids)
{
    // An empty pick is no pick.
    const auto value = ids && ids->isEmpty() ? std::nullopt : ids;
    const auto old = store(m_shownStructures, value, Field::ShownStructures);
    if (old == m_shownStructures)
        return;
    holdStructure();
    syncPickedResources();
    syncOverlayWeek();
}

void CalendarModel::setHoverStructures(const std::optional<QSet<QString>>& ids)
{
    store(m_hoverStructures, ids, Field::HoverStructures);
}

std::optional<QString> CalendarModel::lastPickedStructure() const
{
    return m_defaults.string(u"lastPickedStructure"_s);
}

void CalendarModel::setLastPickedStructure(const std::optional<QString>& id)
{
    if (id == lastPickedStructure())
        return;
    if (id)
        m_defaults.set(u"lastPickedStructure"_s, *id);
    else
        m_defaults.remove(u"lastPickedStructure"_s);
    markChanged(Field::LastPickedStructure);
}

// ---- Derived values ----

std::optional<QSet<QString>> CalendarModel::overlayStructures() const
{
    return m_hoverStructures ? m_hoverStructures : m_shownStructures;
}

bool CalendarModel::settingUp() const
{
    return m_edit && m_edit->view != EditView::Poll;
}

bool CalendarModel::eyeOpen() const
{
    return m_overlayHeld || m_shiftHeld || m_overlayLatched || overlayStructures().has_value();
}

bool CalendarModel::overlayOn() const
{
    return eyeOpen() || settingUp();
}

bool CalendarModel::focusOverlay() const
{
    return eyeOpen() && !m_edit;
}

bool CalendarModel::overlayWeek() const
{
    return settingUp() || m_overlayHeld || m_shownStructures.has_value();
}

EventStyle CalendarModel::currentStyle() const
{
    if (settingUp() || m_overlayHeld)
        return style(StyleContext::Pinned);
    if (m_shiftHeld || m_overlayLatched || overlayStructures())
        return style(StyleContext::Overlay);
    return style(StyleContext::Calendar);
}

double CalendarModel::othersOpacity() const
{
    if (m_edit)
        return m_edit->view == EditView::Structure ? 0.28 : 0.35;
    if (m_overlayHeld)
        return 0.15;
    if (m_shiftHeld || m_overlayLatched || overlayStructures())
        return 0.3;
    return 1.0;
}

// ---- The overlay pick and the overlay week ----

void CalendarModel::syncOverlayPick()
{
    const bool on = (m_shiftHeld || m_overlayLatched || m_overlayHeld) && !m_edit;
    if (on && !m_overlayPick) {
        m_pickBeforeOverlay = m_activeStructure;
        m_overlayPick = true;
        if (m_activeStructure)
            return;
        QList<Structure> candidates;
        for (const CalendarEntry& entry : calendarEntries())
            if (entry.availability)
                candidates += structuresUnder(entry.id);
        if (candidates.isEmpty())
            return;
        const std::optional<QString> last = lastPickedStructure();
        const auto remembered = std::find_if(candidates.cbegin(), candidates.cend(),
            [&](const Structure& structure) { return last && structure.id == *last; });
        setActiveStructure(remembered != candidates.cend() ? remembered->id : candidates.first().id);
    } else if (!on && m_overlayPick) {
        m_overlayPick = false;
        setActiveStructure(std::exchange(m_pickBeforeOverlay, std::nullopt));
    }
}

void CalendarModel::syncOverlayWeek()
{
    const bool wanted = overlayWeek();
    if (!wanted)
        m_overlayWeekLeft = false;
    if (wanted) {
        if (m_beforeOverlayWeek || m_overlayWeekLeft)
            return;
        if (!m_month && m_dayCount >= 7) {
            m_overlayWeekLeft = true;
            return;
        }
        ++m_overlayWeekTurns;
        // Saved before the view changes, so the settings keep the user's own view.
        m_beforeOverlayWeek = OverlayWeekReturn { m_dayCount, m_month, m_anchor, m_weekAnchor };
        if (m_month)
            setMonth(false);
        if (m_dayCount != 7)
            setDayCount(7);
        setAnchor(weekStart(m_anchor));
        return;
    }
    if (!m_beforeOverlayWeek)
        return;
    ++m_overlayWeekTurns;
    const OverlayWeekReturn saved = *std::exchange(m_beforeOverlayWeek, std::nullopt);
    if (m_dayCount != saved.dayCount)
        setDayCount(saved.dayCount);
    if (m_month != saved.month)
        setMonth(saved.month);
    setAnchor(saved.anchor);
    m_weekAnchor = saved.weekAnchor;
}

// ---- Picks and their holds ----

void CalendarModel::showStructures(const QStringList& ids, bool adding)
{
    QSet<QString> pick(ids.cbegin(), ids.cend());
    if (adding && m_shownStructures) {
        const bool allShown = std::all_of(
            pick.cbegin(), pick.cend(), [&](const QString& id) { return m_shownStructures->contains(id); });
        pick = allShown ? QSet<QString>(*m_shownStructures).subtract(pick)
                        : QSet<QString>(*m_shownStructures).unite(pick);
    }
    setShownStructures(pick.isEmpty() ? std::nullopt : std::optional(pick));
    holdStructure();
}

void CalendarModel::holdStructure()
{
    cancel(m_structureRevert);
    if (!((m_activeStructure && !m_overlayPick) || m_shownStructures))
        return;
    // A pick holding a resource stays until it is let go of.
    if (!m_workspaces.state().pickedResources.isEmpty())
        return;
    ModelTask task;
    m_structureRevert = task;
    after(kHold, [this, task] {
        if (task.isCancelled())
            return;
        setShownStructures(std::nullopt);
        if (!m_overlayPick)
            setActiveStructure(std::nullopt);
    });
}

void CalendarModel::holdCalendar()
{
    cancel(m_calendarRevert);
    if (!picksForAWhile(m_activeCalendar))
        return;
    ModelTask task;
    m_calendarRevert = task;
    after(kHold, [this, task] {
        if (!task.isCancelled())
            setActiveCalendar(m_calendarBefore);
    });
}

void CalendarModel::keepPicks()
{
    const QDateTime now = Clock::shared().now();
    if (m_keptAt.isValid() && m_keptAt.msecsTo(now) <= kRenewMs)
        return;
    m_keptAt = now;
    if (m_shownStructures || m_activeStructure)
        holdStructure();
    if (picksForAWhile(m_activeCalendar))
        holdCalendar();
}

bool CalendarModel::picksForAWhile(const std::optional<QString>& id) const
{
    return isAvailabilityCalendar(id) || (id && m_workspaces.bookingsCalendarIds().contains(*id));
}

bool CalendarModel::letGoOfPicks()
{
    bool released = leaveModes();
    if (m_shownStructures || (m_activeStructure && !m_overlayPick)) {
        cancel(m_structureRevert);
        setShownStructures(std::nullopt);
        if (!m_overlayPick)
            setActiveStructure(std::nullopt);
        released = true;
    }
    if (picksForAWhile(m_activeCalendar)) {
        cancel(m_calendarRevert);
        setActiveCalendar(m_calendarBefore);
        released = true;
    }
    setHoverStructures(std::nullopt);
    return released;
}

void CalendarModel::pressEye()
{
    if (!letGoOfPicks())
        setOverlayHeld(!m_overlayHeld);
}

// ---- Hover, calendars, switching the preview ----

void CalendarModel::hoverSidebar(const std::optional<QStringList>&, bool)
{
    const quint64 turn = ++m_hoverTurn;
    after(kHoverClear, [this, turn] {
        if (m_hoverTurn == turn)
            setHoverStructures(std::nullopt);
    });
}

void CalendarModel::pointerOffSidebar()
{
    if (m_hoverStructures)
        hoverSidebar(std::nullopt);
}

void CalendarModel::pickPreviousCalendar()
{
    if (!m_previousCalendar || m_previousCalendar == defaultCalendar())
        return;
    if (writable(*m_previousCalendar))
        setActiveCalendar(m_previousCalendar);
}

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
    const QList<Poll> open = polls(*found);
    const std::optional<Poll> poll = open.isEmpty() ? std::nullopt : std::optional(open.first());
    if (m_ownBooking) {
        if (page)
            startBooking(*page, found->id);
        else if (poll)
            openPoll(*poll);
    } else if (poll) {
        openPoll(*poll);
    } else if (page) {
        startBooking(*page, found->id);
    }
    return true;
}
