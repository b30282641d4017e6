#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ViewOptions.h"
#include "model/overlay/AvailabilityOverlay.h"
#include "records/EventRef.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

/// The availability overlay and its picks: what `AvailabilityOverlay` holds
/// (the keys, the eye, the picked and hovered structures, the automatic pick,
/// the overlay week and the holds) and the commands that reach the rest of
/// the model: the tracked setters with their effects, the derived readings of
/// the overlay, the eye, the timed holds of structure and calendar picks and
/// the sidebar's hover.
///
/// The setters of the tracked values store them in the overlay, mark their
/// field when the value changed and then run their effects.
class OverlaySection final : public AvailabilityOverlay, private ModelSection {
public:
    explicit OverlaySection(CalendarModel& core, PreferencesSection& preferences, CalendarsSection& calendars,
        StructuresSection& structures, EditStateSection& editState);

    /// The eye; its effect takes or gives back the overlay pick and the overlay week.
    void setOverlayHeld(bool held);
    void setCommandHeld(bool held);
    void setShiftHeld(bool held);
    void setOverlayLatched(bool latched);
    /// Structures picked to be shown for a while; never an empty set.
    void setShownStructures(const std::optional<QSet<QString>>& ids);
    void setHoverStructures(const std::optional<QSet<QString>>& ids);
    /// The structure the user last picked, kept in the profile's "lastPickedStructure".
    std::optional<QString> lastPickedStructure() const;
    void setLastPickedStructure(const std::optional<QString>& id);

    /// A structure or one of its pages is being edited.
    bool settingUp() const;
    bool overlayOn() const;
    bool structureEventsShown() const { return overlayOn(); }
    bool focusOverlay() const;
    EventStyle currentStyle() const;
    /// The opacity of the events outside the overlay's focus.
    double othersOpacity() const;

    /// Lets go of the structure picks, a temporary calendar pick and any hover
    /// preview; tells whether anything was released. Letting go of the modes
    /// too is the navigation's (`NavigationSection::letGoOfPicks`).
    bool releasePicks();
    /// Picks `ids` to be shown, or with `adding` toggles them within the pick.
    void showStructures(const QStringList& ids, bool adding);
    /// Renews the timed holds, at most every 0.5 s.
    void keepPicks();
    /// Holds a picked structure for a while, unless the pick holds a resource.
    void holdStructure();
    /// Whether the shown structures pick a resource, kept here by the
    /// workspaces as their picks change; notifies no view.
    void setResourcesPicked(bool picked) { m_resourcesPicked = picked; }
    void holdCalendar();
    /// An edit touched an event of a structure: the calendar pick, the
    /// structure pick or the active structure's layer holds for a while.
    void touchedStructureEvent(const EventRef& ref);
    void syncOverlayPick();
    void syncOverlayWeek();
    void hoverSidebar(const std::optional<QStringList>& ids, bool whole = false);
    void pointerOffSidebar();
    void pickPreviousCalendar();

private:
    /// Whether the overlay week is wanted: while setting up, the eye is held or structures are picked.
    bool overlayWeek() const;
    /// Follows the marks of the active calendar: the holds of temporary picks.
    void activeCalendarChanged();

    // The active calendar as last marked: the old value `activeCalendarChanged` sees.
    std::optional<QString> m_activeCalendar;
    bool m_resourcesPicked = false;

    // The sections below this one that it calls.
    PreferencesSection& m_preferences;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
};
