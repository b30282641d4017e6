#pragma once

#include "model/core/CommandScope.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ServerScope.h"
#include "net/AdminAPI.h"
#include "records/StructureSettings.h"

#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

struct CalendarInfo;

/// The account-wide avoid-overlap setting: the calendars whose events new
/// bookings avoid, read from the server and saved one save at a time, and
/// the cleaning of calendars that cannot be avoided out of it and out of the
/// structures' own lists (which it writes through the structures' saves).
///
/// The value is a tracked field (`AvoidOverlap`); the stored display
/// preferences are `PreferencesSection`'s.
class AvoidOverlapSection final : private ModelSection {
public:
    explicit AvoidOverlapSection(CalendarModel& core, ReachSection& reach, CalendarsSection& calendars,
        StructuresSection& structures, WorkspacesSection& workspaces, StructureCommandsSection& structureCommands);

    StructureSettings::CalendarIds ids() const { return m_avoidOverlap; }
    /// Stores the shown value only; the user's choice goes through `set`.
    void assign(const StructureSettings::CalendarIds& ids);
    /// The user's choice: shown at once and saved; saves run one after another.
    void set(const StructureSettings::CalendarIds& ids);
    QCoro::Task<void> read(AdminAPI api);
    bool dodgeable(const CalendarInfo& calendar) const;
    /// Drops the calendars that cannot be avoided (availability and bookings
    /// calendars) from the setting and from the structures' own lists; also
    /// after each read of the structures (it follows `StructuresRead`) and
    /// after each read of the Google status by the accounts (`GoogleRead`).
    void dropUndodgeable();
    /// Whether a save of the setting is waiting or under way.
    bool saving() const { return bool(m_avoidRun); }

    /// Forgets the setting of the account the model leaves: its saves end
    /// on its server, the choice waiting behind one on its way among them,
    /// each heard only by that account's own session, and a choice made once
    /// it is shown again waits behind them.
    void reset();

private:
    /// The saves of one account, one after another: the choice waiting to
    /// go next. Held by the run and, while its account is shown, here.
    struct AvoidRun {
        std::optional<StructureSettings::CalendarIds> wanted;
    };
    QCoro::Task<void> saveAvoidOverlaps(CommandScope command, std::shared_ptr<AvoidRun> run);
    /// A save of `again`'s account answered after the model had left that
    /// account, now shown again under `again`: the setting is read again.
    void savedAfterLeaving(const ServerScope& again);

    StructureSettings::CalendarIds m_avoidOverlap;
    // The value last confirmed by the server, put back when the newest save fails.
    StructureSettings::CalendarIds m_avoidConfirmed;
    /// The saves on their way for the account shown; none while none is.
    std::shared_ptr<AvoidRun> m_avoidRun;
    /// Each account's saves on their way, by `SavedState::accountText`,
    /// while they last.
    QHash<QString, std::weak_ptr<AvoidRun>> m_runs;

    // The sections below this one that it calls.
    ReachSection& m_reach;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    WorkspacesSection& m_workspaces;
    StructureCommandsSection& m_structureCommands;
};
