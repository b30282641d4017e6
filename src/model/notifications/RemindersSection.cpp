// RemindersSection: the desktop reminders of the coming events, rebuilt 5 s
// after the last call from the next 15 days of events while the notifier
// helper is off, and taken away while it is on.
#include "model/notifications/RemindersSection.h"

#include "model/core/CalendarModel.h"

#include "model/core/ClockSleep.h"
#include "model/core/Tried.h"
#include "model/notifications/DeviceNotifications.h"

#include <QPointer>

RemindersSection::RemindersSection(CalendarModel& core)
    : ModelSection(core)
{
}

TolvaNotify::ReminderEvent RemindersSection::forReminders(const CalendarEvent& event)
{
    TolvaNotify::ReminderEvent reminder;
    reminder.calendarId = event.calendarId;
    reminder.eventId = event.eventId;
    reminder.title = event.title;
    reminder.start = event.start;
    reminder.end = event.end;
    reminder.allDay = event.allDay;
    reminder.reminders = event.reminders;
    reminder.response = event.response;
    return reminder;
}

void RemindersSection::scheduleReminders()
{
    if (!core().connection())
        return;
    const ModelTask task;
    // The task held before is cancelled: a newer call wins.
    replaceTask(m_remindersWork, task);
    // The reminders name the account whose events they are.
    rebuildReminders(task, core().scope().api(), core().scope().account());
}

void RemindersSection::withdrawReminders()
{
    const ModelTask task;
    // The rebuild held before is cancelled with it.
    replaceTask(m_remindersWork, task);
    // While the helper shows them, it follows the server itself.
    if (DeviceNotifications::shared().showsHere())
        applyReminders(task, QList<TolvaNotify::ReminderEvent> {}, std::nullopt);
}

QCoro::Task<void> RemindersSection::rebuildReminders(ModelTask task, AdminAPI api, std::optional<Account> account)
{
    // The model owns this section: while the model lives, so does it.
    QPointer<CalendarModel> self(&core());
    ClockSleep pause(remindersWait);
    co_await std::move(pause);
    if (!self || task.isCancelled())
        co_return;
    DeviceNotifications& device = DeviceNotifications::shared();
    if (!device.showsHere()) {
        const std::optional<QList<TolvaNotify::ReminderEvent>> none;
        QCoro::Task<void> applying = applyReminders(task, none, account);
        co_await std::move(applying);
        co_return;
    }
    const QDateTime now = Clock::shared().now();
    const QString from = CalendarModel::dayKey(now);
    const QString to = CalendarModel::dayKey(now.toLocalTime().addDays(remindersDays));
    QCoro::Task<std::optional<QList<CalendarEvent>>> reading = orNone(api.events(from, to));
    std::optional<QList<CalendarEvent>> read = co_await std::move(reading);
    // Unread, the reminders scheduled before stay as they were.
    if (!read)
        co_return;
    QList<CalendarEvent> events = std::move(*read);
    if (!self || task.isCancelled())
        co_return;
    QList<TolvaNotify::ReminderEvent> wanted;
    wanted.reserve(events.size());
    for (const CalendarEvent& event : std::as_const(events))
        wanted.append(forReminders(event));
    QCoro::Task<void> applying = applyReminders(task, wanted, account);
    co_await std::move(applying);
}

QCoro::Task<void> RemindersSection::applyReminders(
    ModelTask task, std::optional<QList<TolvaNotify::ReminderEvent>> wanted, std::optional<Account> account)
{
    // One change of the pending reminders at a time: a rebuild that finds
    // another under way leaves its list for that one to apply next, in place
    // of any list left before.
    m_remindersNext = RemindersChange { task, std::move(wanted), std::move(account) };
    if (m_remindersApplying)
        co_return;
    m_remindersApplying = true;
    QPointer<CalendarModel> self(&core());
    while (self && m_remindersNext) {
        const RemindersChange change = *std::exchange(m_remindersNext, std::nullopt);
        // A change whose call was replaced in the meantime is not applied.
        if (change.task.isCancelled())
            continue;
        if (change.wanted) {
            QCoro::Task<int> scheduling = TolvaNotify::scheduleReminders(*change.wanted, Clock::shared().now(),
                NotificationCenter::current(), TolvaNotify::reminderPrefix(), change.account);
            co_await std::move(scheduling);
        } else {
            QCoro::Task<void> clearing = DeviceNotifications::shared().notShownHere();
            co_await std::move(clearing);
        }
    }
    if (self)
        m_remindersApplying = false;
}
