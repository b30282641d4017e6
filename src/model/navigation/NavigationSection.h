#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ViewOptions.h"

#include <QString>

#include <optional>

/// The commands that move the window between its screens, modes and days,
/// above the sections they drive: opening and closing the sheets and the
/// full-screen pages, opening a structure or page in the editor (after the
/// unsaved-changes prompt, `EditStateSection::leaveEditor`; a poll opens in the
/// polls' own `openPollEditor`), letting go of the modes and picks and the
/// eye, Escape, stepping and going to today,
/// the week, the day keys and the zoom. The core keeps what they change (the
/// sheet, the day count, the anchor, the hour height) and goes to a day
/// (`go`, which sections below ask for); this section orders the steps.
class NavigationSection final : private ModelSection {
public:
    NavigationSection(CalendarModel& core, PickedRangesSection& pickedRanges, EditCursorSection& editCursor,
        EditStateSection& editState, PeeksSection& peeks, OverlaySection& overlay, WorkspacesSection& workspaces,
        GridDraftsSection& gridDrafts, PollsSection& polls, SettingsDraftsSection& settingsDrafts,
        StructureCommandsSection& structureCommands);

    // ---- Sheets and full-screen pages ----

    /// Opens `sheet`, or closes it when it is open (the configuration sheet
    /// asks for the edited structure's configuration instead).
    void toggle(Sheet sheet);
    void closeFullScreen();
    void openStructure(const QString& id);
    void openPage(const QString& page, const QString& structure);
    /// Ends the innermost thing open: the prompt, the structure list, a peek,
    /// the own booking, the selection, the cursor, a range, a sheet, a page,
    /// the picked options, the overlay's picks.
    void escape();

    // ---- Modes and picks ----

    /// Ends the modes (the own booking, the poll draft, the edit target:
    /// `PollsSection::leaveModes`), then lets go of the overlay's picks;
    /// tells whether anything ended or was released.
    bool letGoOfPicks();
    /// The eye: lets go of the modes and picks, else turns the held overlay on or off.
    void pressEye();

    // ---- Days ----

    /// Pages on by `pages` views (months in the month view).
    void step(int pages);
    /// Moves the view by `days` days.
    void shift(int days);
    /// The user's week: "weekDays" days, out of the month view.
    void showWeek();
    /// Scales `hourHeight` by `factor` within bounds, or back to the default.
    void zoom(std::optional<double> factor);
    /// Ends the modes and picks, goes to today and scrolls to now.
    void goToToday();
    /// One day, or back to the view before it.
    void toggleDay();
    /// A day-count key: `count` days, and again to step the count on.
    void pressDayKey(int count);
    std::optional<ViewBeforeDay> viewBeforeDay() const { return m_viewBeforeDay; }
    std::optional<DayKeyState> dayKeyState() const { return m_dayKey; }

private:
    std::optional<ViewBeforeDay> m_viewBeforeDay;
    std::optional<DayKeyState> m_dayKey;

    // The sections below this one that it calls.
    PickedRangesSection& m_pickedRanges;
    EditCursorSection& m_editCursor;
    EditStateSection& m_editState;
    PeeksSection& m_peeks;
    OverlaySection& m_overlay;
    WorkspacesSection& m_workspaces;
    GridDraftsSection& m_gridDrafts;
    PollsSection& m_polls;
    SettingsDraftsSection& m_settingsDrafts;
    StructureCommandsSection& m_structureCommands;
};
