#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ModelTask.h"
#include "model/live/LiveUpdates.h"
#include "shared/LiveStream.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <chrono>

/// Live updates: what the model hears of the server between loads
/// (`LiveUpdates`) and the commands that act on it. The live stream, one per
/// connection, whose notices of other clients reload what their topics name,
/// gathered 0.4 s into one read; and the change feed, which splices the
/// server's changes into the events between loads.
class LiveSection final : public LiveUpdates, private ModelSection {
public:
    explicit LiveSection(CalendarModel& core, PreferencesSection& preferences, ReachSection& reach,
        EventDetailsSection& eventDetails, WorkspacesSection& workspaces, PeopleSection& people, PollsSection& polls,
        NotificationsSection& notifications, RemindersSection& reminders, AvoidOverlapSection& avoidOverlap,
        RangePanelSection& rangePanel);

    // ---- Live stream (LiveSection.cpp) ----

    /// Makes the stream of the current connection (once) and starts it;
    /// nothing without a connection or while offline.
    void startLive();
    /// Stops the live stream; with `forget`, drops it with its last event id.
    void stopLive(bool forget = false);
    /// Takes one notice: own changes reload at most the notifications.
    void heard(const LiveNotice& notice);
    /// The topics of `notice` to read: all of them, but only "notifications"
    /// of a notice this client caused (`clientId`) unless it names "all".
    static QSet<QString> liveTopicsTaken(const LiveNotice& notice, const QString& clientId);
    /// How long notices are gathered before they are read.
    static constexpr std::chrono::milliseconds liveGather { 400 };

    // ---- Change feed (LiveSection+Feed.cpp) ----

    /// Starts the feed's loop unless it runs.
    void followChanges();
    /// One pass of the feed over the laid-out days.
    QCoro::Task<void> syncFeed();

private:
    void liveChanged(bool connected);
    QCoro::Task<void> gatherLive(ModelTask task);
    QCoro::Task<void> readLive();
    QCoro::Task<void> dropFreeResourcesLive();
    QCoro::Task<void> feedLoop(ModelTask task);

    // The sections below this one that it calls.
    PreferencesSection& m_preferences;
    ReachSection& m_reach;
    EventDetailsSection& m_eventDetails;
    WorkspacesSection& m_workspaces;
    PeopleSection& m_people;
    PollsSection& m_polls;
    NotificationsSection& m_notifications;
    RemindersSection& m_reminders;
    AvoidOverlapSection& m_avoidOverlap;
    RangePanelSection& m_rangePanel;
};
