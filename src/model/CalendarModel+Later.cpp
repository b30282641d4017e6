// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- Live updates, offline reading, workspaces, people ----

QCoro::Task<void> CalendarModel::showKept(std::pair<QString, QString>)
{
    co_return;
}

void CalendarModel::watchForServer() { }

void CalendarModel::readYearAhead() { }

void CalendarModel::startLive() { }

void CalendarModel::scheduleReminders() { }

// ---- Live stream ----

void CalendarModel::stopLive(bool forget)
{
    m_liveUpdates.stopLive(forget);
    // The notification feed mirrors the stream's state at every stop.
    m_notifications.setLive(false);
}

// ---- Desktop notifications ----

DeviceNotifications& DeviceNotifications::shared()
{
    static DeviceNotifications notifications;
    return notifications;
}

QCoro::Task<void> DeviceNotifications::feedRead(QList<AppNotification>, QString)
{
    co_return;
}
