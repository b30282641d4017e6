#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelTask.h"
#include "net/AdminAPI.h"
#include "records/CalendarEvent.h"
#include "shared/TolvaNotify.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <optional>

/// Desktop reminders of the coming events: rebuilt from the server's events
/// while the notifier helper is off, taken away while it is on. The section
/// holds the task that schedules them (`remindersWork`).
class RemindersSection final : private ModelSection {
public:
    explicit RemindersSection(CalendarModel& core);

    /// Rebuilds the desktop reminders 5 s after the last call (a newer call
    /// replaces a waiting one) from the next 15 days of events; while the
    /// notifier helper is on, removes them instead. Returns at once.
    void scheduleReminders();
    /// The reminders of the server and account being left go: a rebuild on
    /// its way ends, and none of them stays scheduled here. The next server's
    /// load schedules its own.
    void withdrawReminders();
    static constexpr std::chrono::milliseconds remindersWait { 5000 };
    static constexpr int remindersDays = 15;
    /// What the reminders need of an event.
    static TolvaNotify::ReminderEvent forReminders(const CalendarEvent& event);
    /// The scheduling of the reminders under way; a newer one cancels it.
    const std::optional<ModelTask>& remindersWork() const { return m_remindersWork; }

private:
    QCoro::Task<void> rebuildReminders(ModelTask task, AdminAPI api, std::optional<Account> account);
    QCoro::Task<void> applyReminders(
        ModelTask task, std::optional<QList<TolvaNotify::ReminderEvent>> wanted, std::optional<Account> account);
    struct RemindersChange {
        ModelTask task;
        /// None: remove them all.
        std::optional<QList<TolvaNotify::ReminderEvent>> wanted;
        /// Whose events they are, named in each reminder.
        std::optional<Account> account;
    };
    std::optional<RemindersChange> m_remindersNext;
    bool m_remindersApplying = false;
    std::optional<ModelTask> m_remindersWork;
};
