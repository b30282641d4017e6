#pragma once

#include "model/core/ModelTask.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

/// The view the overlay week replaced, given back when the overlay ends.
struct OverlayWeekReturn {
    int dayCount = 7;
    bool month = false;
    QDateTime anchor;
    std::optional<QDateTime> weekAnchor;
};

/// The availability overlay and its picks: the keys and the eye that show
/// it, the structures picked (for a while) or hovered, the automatic pick it
/// makes, the week it shows in place of the user's view, and the holds that
/// put timed picks back. The model's section `OverlaySection` (reached
/// through `CalendarModel::overlay()`) is built on it.
///
/// The first six values are tracked model fields: the section's setters of the
/// same names store them here (each setter here tells whether the value
/// changed), mark the field and run their effects. Everything else is the
/// section's bookkeeping, not observed by views.
class AvailabilityOverlay {
public:
    /// How long a timed pick is held after the last sign of use.
    static constexpr std::chrono::seconds pickHold { 10 };
    /// Holds are renewed at most this often.
    static constexpr std::chrono::milliseconds renewEvery { 500 };

    // ---- Tracked values ----

    /// The eye is held open.
    bool overlayHeld() const { return m_overlayHeld; }
    bool setOverlayHeld(bool held) { return update(m_overlayHeld, held); }
    bool commandHeld() const { return m_commandHeld; }
    bool setCommandHeld(bool held) { return update(m_commandHeld, held); }
    bool shiftHeld() const { return m_shiftHeld; }
    bool setShiftHeld(bool held) { return update(m_shiftHeld, held); }
    /// The overlay stays on after the keys are let go of.
    bool overlayLatched() const { return m_overlayLatched; }
    bool setOverlayLatched(bool latched) { return update(m_overlayLatched, latched); }
    /// Structures picked to be shown for a while; never an empty set.
    const std::optional<QSet<QString>>& shownStructures() const { return m_shownStructures; }
    /// Stores the pick; an empty set is no pick.
    bool setShownStructures(const std::optional<QSet<QString>>& ids);
    /// Structures previewed while the pointer is over the sidebar.
    const std::optional<QSet<QString>>& hoverStructures() const { return m_hoverStructures; }
    bool setHoverStructures(const std::optional<QSet<QString>>& ids) { return update(m_hoverStructures, ids); }

    // ---- Derived ----

    /// The structures the overlay shows: the hovered ones, else the picked ones.
    std::optional<QSet<QString>> overlayStructures() const;
    /// The eye, a key, the latch or a pick shows the overlay.
    bool eyeOpen() const;
    /// The eye, the shift key or the latch asks for the overlay's own structure pick.
    bool pickModeOn() const { return m_overlayHeld || m_shiftHeld || m_overlayLatched; }

    // ---- The automatic structure pick ----

    /// Whether the overlay made the current structure pick.
    bool overlayPick() const { return m_overlayPick; }
    /// Notes that the overlay now picks, keeping the pick it replaces.
    void takeOverlayPick(const std::optional<QString>& before);
    /// Ends the overlay's pick; gives the pick it replaced.
    std::optional<QString> giveBackOverlayPick();

    // ---- The overlay week ----

    const std::optional<OverlayWeekReturn>& beforeOverlayWeek() const { return m_beforeOverlayWeek; }
    void setBeforeOverlayWeek(const std::optional<OverlayWeekReturn>& before) { m_beforeOverlayWeek = before; }
    /// The view was wide enough to stay while the overlay week is wanted.
    bool overlayWeekLeft() const { return m_overlayWeekLeft; }
    void setOverlayWeekLeft(bool left) { m_overlayWeekLeft = left; }
    /// How often the overlay has switched the view to its week or back; only ever grows (the grid
    /// copies it into each picture, so a view can tell an overlay-week turn from a user's move).
    int overlayWeekTurns() const { return m_overlayWeekTurns; }
    void countOverlayWeekTurn() { ++m_overlayWeekTurns; }

    // ---- Holds of timed picks ----

    /// Whether holds are due for renewal at `now`; if so, counts them renewed.
    bool renewHolds(const QDateTime& now);
    /// Starts a new hover turn; a delayed hover clear acts only in its own turn.
    quint64 nextHoverTurn() { return ++m_hoverTurn; }
    bool isHoverTurn(quint64 turn) const { return m_hoverTurn == turn; }
    /// The wait that puts a timed structure pick back; a replaced one is cancelled.
    void setStructureRevert(const std::optional<ModelTask>& task) { replaceTask(m_structureRevert, task); }
    /// The wait that puts a temporary calendar pick back; a replaced one is cancelled.
    void setCalendarRevert(const std::optional<ModelTask>& task) { replaceTask(m_calendarRevert, task); }

    // ---- Calendar picks ----

    /// The last calendar picked for good before the current one.
    std::optional<QString> previousCalendar() const { return m_previousCalendar; }
    void setPreviousCalendar(const std::optional<QString>& id) { m_previousCalendar = id; }
    /// The calendar a temporary pick replaced, put back when its hold ends.
    std::optional<QString> calendarBefore() const { return m_calendarBefore; }
    void setCalendarBefore(const std::optional<QString>& id) { m_calendarBefore = id; }

    /// Forgets the structure picks of the old server when the connection
    /// changes: the picked and hovered structures go, the wait that would put
    /// a timed pick back is cancelled and a pending hover clear no longer
    /// acts. The keys, the eye, the latch, the overlay week and the calendar
    /// picks stay: they are not the server's.
    void reset();

private:
    template <typename T> static bool update(T& member, const T& value)
    {
        if (member == value)
            return false;
        member = value;
        return true;
    }

    bool m_overlayHeld = false;
    bool m_commandHeld = false;
    bool m_shiftHeld = false;
    bool m_overlayLatched = false;
    std::optional<QSet<QString>> m_shownStructures;
    std::optional<QSet<QString>> m_hoverStructures;

    bool m_overlayPick = false;
    std::optional<QString> m_pickBeforeOverlay;
    std::optional<OverlayWeekReturn> m_beforeOverlayWeek;
    bool m_overlayWeekLeft = false;
    int m_overlayWeekTurns = 0;

    QDateTime m_keptAt;
    quint64 m_hoverTurn = 0;
    std::optional<ModelTask> m_structureRevert;
    std::optional<ModelTask> m_calendarRevert;
    std::optional<QString> m_previousCalendar;
    std::optional<QString> m_calendarBefore;
};
