// CalendarModel: width classes of the calendar area, the sidebar and editor docking.
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"

#include "base/Perf.h"
#include "records/Workspace.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The design system's on-screen duration of 0.45 s (durations over 0.2 s run
// 1.5 times faster).
constexpr auto kDockRoomWait = 300ms;

} // namespace

// Accepts 0 to 3, the values of the four classes; -1 or 4 gives an empty result instead of an enum
// value that no switch case handles.
std::optional<CalendarModel::WidthClass> CalendarModel::widthClassFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return WidthClass(raw);
}

// An empty result means that the class leaves the day count alone. calendarWidthChanged relies on
// this to tell when to save and when to restore the count.
std::optional<int> CalendarModel::forcedDays(WidthClass widthClass)
{
    switch (widthClass) {
    case WidthClass::Compact:
        return 1;
    case WidthClass::Small:
        return 4;
    case WidthClass::Medium:
    case WidthClass::Regular:
        return std::nullopt;
    }
    return std::nullopt;
}

QString CalendarModel::caseName(WidthClass widthClass)
{
    switch (widthClass) {
    case WidthClass::Compact:
        return u"compact"_s;
    case WidthClass::Small:
        return u"small"_s;
    case WidthClass::Medium:
        return u"medium"_s;
    case WidthClass::Regular:
        return u"regular"_s;
    }
    return {};
}

// ---- Properties ----

void CalendarModel::setSidebarShown(bool shown)
{
    const bool old = store(m_sidebarShown, shown, Field::SidebarShown);
    sidebarShownChanged(old);
}

void CalendarModel::sidebarShownChanged(bool old)
{
    // Cleared on every set, even when the value stays the same, so code that wants the sidebar to
    // follow the edit must set the flag after setSidebarShown.
    setSidebarFollowsEdit(false);
    if (old == m_sidebarShown)
        return;
    // No slide is announced while a reveal value is set, since that value already gives the
    // sidebar's position. The callback may be unset.
    if (!m_sidebarReveal && sidebarWillSlide)
        sidebarWillSlide(m_sidebarShown);
}

void CalendarModel::setSidebarFollowsEdit(bool follows)
{
    store(m_sidebarFollowsEdit, follows, Field::SidebarFollowsEdit);
}

void CalendarModel::setSidebarReveal(std::optional<double> reveal)
{
    store(m_sidebarReveal, reveal, Field::SidebarReveal);
}

void CalendarModel::setEditReveal(std::optional<double> reveal)
{
    store(m_editReveal, reveal, Field::EditReveal);
}

void CalendarModel::setCalendarFrame(const QRectF& frame)
{
    store(m_calendarFrame, frame, Field::CalendarFrame);
}

bool CalendarModel::editorDocked() const
{
    return m_dockEditors && m_editorDockRoom && editState().edit().has_value();
}

bool CalendarModel::sidebarReplaced() const
{
    return m_dockReplacesSidebar && editorDocked() && !editColumnShown();
}

// The Links and Bookings pages are full screen too but leave the sidebar in place.
bool CalendarModel::fullScreenHidesSidebar() const
{
    const auto page = fullScreen();
    return page && (page->kind == FullScreenEditor::Kind::Workspace || page->kind == FullScreenEditor::Kind::Settings);
}

bool CalendarModel::sidebarAway() const
{
    return sidebarReplaced() || fullScreenHidesSidebar();
}

// m_sidebarShown is left untouched while the sidebar is replaced or hidden by a page, so it comes
// back by itself when that ends.
bool CalendarModel::sidebarOut() const
{
    return m_sidebarShown && !sidebarAway();
}

// ---- Width reports ----

void CalendarModel::windowWidthChanged(double width, bool manual)
{
    if (!manual)
        return;
    if (width >= 1000)
        m_wideWindowWidth = width;
    // By the next turn the calendar area has been laid out for this width.
    nextTurn([this] { calendarWidthChanged(m_lastCalendarWidth, true); });
    // The flag is set just when the sidebar was showing, so one the user had already closed does
    // not reopen when the window grows. An open edit keeps the sidebar, and a width of 0 is no
    // reason to hide it.
    if (width > 0 && width < 600 && m_sidebarShown && !editState().edit()) {
        m_sidebarAutoHidden = true;
        snapSidebar();
        setSidebarShown(false);
        return;
    }
    if (width >= 600 && m_sidebarAutoHidden) {
        m_sidebarAutoHidden = false;
        // Back once the width class is judged for the room this width gives
        // (the turn after, above): whether the sidebar fits in the window or
        // widens it is read from that class, and a window grown wide enough
        // keeps its width.
        nextTurn([this] {
            // By this turn the sidebar may have been shown already, or the window may have become
            // narrow again and set the flag anew.
            if (m_sidebarShown || m_sidebarAutoHidden)
                return;
            snapSidebar();
            setSidebarShown(true);
        });
    }
}

CalendarModel::WidthClass CalendarModel::widthClassFor(double width) const
{
    // Each boundary has a band of 16 points in which the current class stays.
    static constexpr std::pair<double, WidthClass> thresholds[] {
        { 380, WidthClass::Compact },
        { 575, WidthClass::Small },
        { 760, WidthClass::Medium },
    };
    for (const auto& [limit, candidate] : thresholds) {
        // The comparison relies on the enum running from narrow to wide. At the 380 boundary
        // Compact is left at 388 and entered below 372, so a width of 380 keeps either Compact or
        // Small as it was and small movements do not flip the class.
        const double bound = m_widthClass <= candidate ? limit + 8 : limit - 8;
        if (width < bound)
            return candidate;
    }
    return WidthClass::Regular;
}

void CalendarModel::calendarWidthChanged(double width, bool manual)
{
    if (width > 0)
        m_lastCalendarWidth = width;
    // A new report replaces the wait of the one before, so during an animation the dock room is
    // judged once, 300 ms after the last width. A manual width is judged at once.
    if (m_dockRoomWait) {
        m_dockRoomWait->cancel();
        m_dockRoomWait.reset();
    }
    if (width > 0) {
        if (manual) {
            judgeDockRoom();
        } else {
            QPointer<CalendarModel> self(this);
            m_dockRoomWait = ModelTask(Clock::shared().schedule(kDockRoomWait, [self] {
                if (self)
                    self->judgeDockRoom();
            }));
        }
    }
    // Widths that are not manual stop here: they affect the dock room but never the width class or
    // the day count.
    if (!manual || width <= 0)
        return;

    const WidthClass next = widthClassFor(width);
    if (next == m_widthClass)
        return;
    const WidthClass old = store(m_widthClass, next, Field::WidthClass);
    Perf::note(u"width class "_s + caseName(old) + u" → "_s + caseName(next) + u" at calendar "_s
        + QString::number(width, 'f', 1));

    const std::optional<int> oldForced = forcedDays(old);
    const std::optional<int> newForced = forcedDays(next);
    if (!newForced) {
        // Going from Medium to Small with 7 days saves 7 and sets 4. Back at Medium the count
        // returns to 7 if it is still 4; if 3 was picked meanwhile, 3 stays. The saved count is
        // used up either way.
        if (oldForced && m_daysBeforeSmall) {
            const int held = *std::exchange(m_daysBeforeSmall, std::nullopt);
            if (m_dayCount == *oldForced)
                setDayCount(held);
        }
        return;
    }
    // Saved just when coming from a class without a forced count, so Small to Compact keeps the
    // saved 7 and does not overwrite it with 4.
    if (!oldForced)
        m_daysBeforeSmall = m_dayCount;
    if (m_dayCount != *newForced)
        setDayCount(*newForced);
    // One day is left to show, so go to the day being edited, or to today.
    if (next == WidthClass::Compact)
        go(editFocusDay().value_or(Clock::shared().now()));
}

void CalendarModel::judgeDockRoom()
{
    // An editor that takes the sidebar's place costs the calendar nothing; otherwise it costs
    // editorWidth.
    const double taken = m_dockReplacesSidebar && m_sidebarShown && !editColumnShown() ? 0 : editorWidth;
    // Once the editor is docked, the reported width already lacks its share. Subtracting it again
    // would find too little room and undock the editor that had just fitted.
    const double subtract = editorDocked() ? 0 : taken;
    const bool room = m_lastCalendarWidth - subtract >= dockedCalendarLeast;
    store(m_editorDockRoom, room, Field::EditorDockRoom);
}

// Call this in the same turn as the sidebar change it is meant for: the flag is cleared in the
// next turn, and later changes slide again.
void CalendarModel::snapSidebar()
{
    store(m_sidebarInstant, true, Field::SidebarInstant);
    nextTurn([this] { store(m_sidebarInstant, false, Field::SidebarInstant); });
}
