// NavigationSection: the sheets, the full-screen pages, Escape, stepping,
// going to today, the week, the day keys and the zoom, in the order of their
// steps over the sections below.
#include "model/navigation/NavigationSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/PeeksSection.h"
#include "model/polls/PollsSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "base/Clock.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Holds references only, so the sections passed in must outlive this one. Continuations given to
// `leaveEditor` capture `this`, so this section must outlive them too.
NavigationSection::NavigationSection(CalendarModel& core, PickedRangesSection& pickedRanges,
    EditCursorSection& editCursor, EditStateSection& editState, PeeksSection& peeks, OverlaySection& overlay,
    WorkspacesSection& workspaces, GridDraftsSection& gridDrafts, PollsSection& polls,
    SettingsDraftsSection& settingsDrafts, StructureCommandsSection& structureCommands)
    : ModelSection(core)
    , m_pickedRanges(pickedRanges)
    , m_editCursor(editCursor)
    , m_editState(editState)
    , m_peeks(peeks)
    , m_overlay(overlay)
    , m_workspaces(workspaces)
    , m_gridDrafts(gridDrafts)
    , m_polls(polls)
    , m_settingsDrafts(settingsDrafts)
    , m_structureCommands(structureCommands)
{
}

// ---- Sheets and full-screen pages ----

void NavigationSection::toggle(Sheet sheet)
{
    CalendarModel& model = core();
    // The configuration is asked for rather than toggled; with no structure being edited, the call
    // does nothing.
    if (sheet == Sheet::Configure) {
        if (const auto structure = m_editState.editStructure())
            m_structureCommands.askConfigure(structure->id, std::nullopt);
        return;
    }
    // A settings draft sends the move to another sheet through `leaveEditor`, with this same
    // toggle as the continuation. The second run gets past this check only if the draft is gone by
    // then.
    if (model.sheet() != sheet && m_settingsDrafts.settingsDraft()) {
        m_editState.leaveEditor(std::nullopt, [this, sheet] { toggle(sheet); });
        return;
    }
    model.setStructureListShown(false);
    // Has to come before `setSheet`, which changes the answer: the own booking ends when a sheet
    // opens or replaces another, not when the open one closes.
    if (model.sheet() != sheet)
        m_editState.setOwnBooking(std::nullopt);
    model.setSheet(model.sheet() == sheet ? std::nullopt : std::optional(sheet));
    // Reads the state just set: opening a sheet ends workspace editing, closing one leaves it
    // alone.
    if (model.sheet())
        m_workspaces.setEditing(std::nullopt);
}

void NavigationSection::closeFullScreen()
{
    // Captures `this` alone and no locals, so it can still run after this function has returned.
    const auto close = [this] {
        // The configuration sheet stays open here, while workspace editing ends in either case.
        if (core().sheet() != Sheet::Configure)
            core().setSheet(std::nullopt);
        m_workspaces.setEditing(std::nullopt);
    };
    const auto page = core().fullScreen();
    if (page && page->kind == FullScreenEditor::Kind::Workspace)
        m_editState.leaveEditor(std::nullopt, close);
    else
        close();
}

void NavigationSection::openStructure(const QString& id)
{
    // The sheet and the list close inside the continuation, so staying with unsaved changes leaves
    // the screen as it was.
    m_editState.leaveEditor(u"structure:"_s + id, [this, id] {
        core().setSheet(std::nullopt);
        core().setStructureListShown(false);
        m_editState.assignEdit(EditState { id, EditView::Structure, std::nullopt, std::nullopt });
    });
}

void NavigationSection::openPage(const QString& page, const QString& structure)
{
    m_editState.leaveEditor(u"page:"_s + structure + u':' + page, [this, page, structure] {
        core().setSheet(std::nullopt);
        m_editState.assignEdit(EditState { structure, EditView::Page, page, std::nullopt });
    });
}

// Each call ends one layer and returns, so the order of the checks is the order in which things
// close. A new layer belongs above whatever it covers, or Escape would first close what lies
// beneath it.
void NavigationSection::escape()
{
    CalendarModel& model = core();
    if (m_editState.leaving())
        return m_settingsDrafts.stayInEditor();
    if (model.structureListShown())
        return model.setStructureListShown(false);
    if (m_peeks.peekStructure())
        return m_peeks.setPeekStructure(std::nullopt);
    if (m_editState.ownBooking())
        return m_editState.setOwnBooking(std::nullopt);
    if (m_peeks.peekPreview())
        return m_peeks.setPeekPreview(std::nullopt);
    if (m_editState.selection())
        return m_gridDrafts.closeSelection();
    if (m_editCursor.editCursor())
        return m_editCursor.setEditCursor(std::nullopt);
    if (m_pickedRanges.editRange())
        return m_pickedRanges.setEditRange(std::nullopt);
    if (model.sheet())
        return model.setSheet(std::nullopt);
    if (m_workspaces.editing()) {
        m_editState.leaveEditor(std::nullopt, [this] { m_workspaces.setEditing(std::nullopt); });
        return;
    }
    if (!m_editState.selectedOptions().isEmpty())
        return m_editState.setSelectedOptions({});
    if (letGoOfPicks())
        return;
    // Reached only when no mode or pick was let go, so a held overlay takes an Escape of its own.
    if (m_overlay.overlayHeld())
        m_overlay.setOverlayHeld(false);
}

// ---- Modes and picks ----

bool NavigationSection::letGoOfPicks()
{
    // Both calls run before their results are joined: written as one `||` expression, a mode that
    // ended would leave the picks held.
    const bool left = m_polls.leaveModes();
    const bool released = m_overlay.releasePicks();
    return left || released;
}

void NavigationSection::pressEye()
{
    if (!letGoOfPicks())
        m_overlay.setOverlayHeld(!m_overlay.overlayHeld());
}

// ---- Days ----

void NavigationSection::step(int pages)
{
    CalendarModel& model = core();
    const QDateTime anchor = model.anchor();
    // Widened before multiplying, so the product can't overflow an int. With 7 days shown, -2
    // pages move the anchor 14 days back.
    model.setAnchor(model.month() ? CalendarModel::addMonths(anchor, pages)
                                  : CalendarModel::addDays(anchor, qint64(pages) * model.dayCount()));
    model.reloadSoon();
}

void NavigationSection::shift(int days)
{
    core().setAnchor(CalendarModel::addDays(core().anchor(), days));
    core().reloadSoon();
}

void NavigationSection::showWeek()
{
    CalendarModel& model = core();
    const int count = int(model.defaults().integer(u"weekDays"_s).value_or(7));
    if (model.month())
        model.setMonth(false);
    // The day count is kept apart from the month flag, so leaving the month may already be enough.
    if (model.dayCount() != count)
        model.showDays(count);
}

void NavigationSection::zoom(std::optional<double> factor)
{
    CalendarModel& model = core();
    const double height = model.calendarFrame().height();
    // The least height fits 24 hours into the frame: 720 high gives 30 an hour. It is capped at
    // the maximum so the bounds can't cross; a frame without height falls back to the fixed
    // minimum.
    const double least
        = height > 0 ? std::min(height / 24, CalendarModel::maxHourHeight) : CalendarModel::minHourHeight;
    if (!factor)
        model.setHourHeight(std::max(48.0, least));
    else
        model.setHourHeight(std::min(std::max(model.hourHeight() * *factor, least), CalendarModel::maxHourHeight));
}

void NavigationSection::goToToday()
{
    letGoOfPicks();
    core().go(Clock::shared().now());
    // The key only has to differ from its last value, so this counts up even when today is already
    // shown.
    core().setScrollKey(core().scrollKey() + 1);
}

void NavigationSection::toggleDay()
{
    CalendarModel& model = core();
    // Only a plain one-day view with a remembered view goes back. The exchange empties the memory,
    // so each remembered view is restored once.
    if (model.dayCount() == 1 && !model.month() && m_viewBeforeDay) {
        const ViewBeforeDay before = *std::exchange(m_viewBeforeDay, std::nullopt);
        model.showDays(before.days);
        if (before.month)
            model.setMonth(true);
        return;
    }
    m_viewBeforeDay = ViewBeforeDay { model.dayCount(), model.month() };
    if (model.dayCount() == 1)
        model.setMonth(false);
    else
        model.setDayCount(1);
}

void NavigationSection::pressDayKey(int count)
{
    CalendarModel& model = core();
    const int shown = model.dayCount();
    // Counts as a repeat only while the view still shows what this key last set; a count changed
    // by other means starts the key afresh.
    if (m_dayKey && m_dayKey->key == count && m_dayKey->count == shown && !model.month()) {
        // From 5 days, key 3 shows 3 and then steps down to 2 and 1, where it stays. From 3 days
        // or fewer, it shows 3 and then steps up to 4, 5 and on to `maxDays`.
        const int next = std::clamp(m_dayKey->up ? shown + 1 : shown - 1, 1, CalendarModel::maxDays);
        m_dayKey = DayKeyState { count, m_dayKey->up, next };
        if (next != shown)
            model.showDays(next);
        return;
    }
    // The direction is fixed at the first press, by comparison with the count shown before it;
    // repeats carry it along.
    m_dayKey = DayKeyState { count, count >= shown, count };
    model.showDays(count);
}
