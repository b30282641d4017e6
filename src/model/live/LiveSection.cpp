// LiveSection: the live stream of the connected server, and the reloads its
// notices name. Notices that arrive close together are gathered for 0.4 s
// and read once; the model's own changes reload at most the notifications.
#include "model/live/LiveSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/notifications/NotificationsSection.h"
#include "model/notifications/RemindersSection.h"
#include "model/people/PeopleSection.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/ReachSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "base/Perf.h"
#include "model/core/ClockSleep.h"
#include "shared/TolvaNotify.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace liveTopic {

const QString all = u"all"_s;
const QString notifications = u"notifications"_s;
const QString settings = u"settings"_s;
const QString structures = u"structures"_s;
const QString polls = u"polls"_s;
const QString listings = u"listings"_s;
const QString bookings = u"bookings"_s;
const QString events = u"events"_s;
const QString workspaces = u"workspaces"_s;
const QString people = u"people"_s;

} // namespace liveTopic

LiveSection::LiveSection(CalendarModel& core, PreferencesSection& preferences, ReachSection& reach,
    EventDetailsSection& eventDetails, WorkspacesSection& workspaces, PeopleSection& people, PollsSection& polls,
    NotificationsSection& notifications, RemindersSection& reminders, AvoidOverlapSection& avoidOverlap,
    RangePanelSection& rangePanel)
    : ModelSection(core)
    , m_preferences(preferences)
    , m_reach(reach)
    , m_eventDetails(eventDetails)
    , m_workspaces(workspaces)
    , m_people(people)
    , m_polls(polls)
    , m_notifications(notifications)
    , m_reminders(reminders)
    , m_avoidOverlap(avoidOverlap)
    , m_rangePanel(rangePanel)
{
}

void LiveSection::startLive()
{
    if (!core().connection() || m_reach.offline())
        return;
    if (!live()) {
        // The stream keeps the server and key it was made with: a change of
        // connection drops it, and the next start makes a new one.
        const AdminAPI api = core().scope().api();
        // The model owns this section: while the model lives, so does it.
        QPointer<CalendarModel> self(&core());
        setLive(std::make_unique<LiveStream>([api] { return api.liveRequest(); },
            [self, this](const LiveNotice& notice) {
                if (self)
                    heard(notice);
            },
            [self, this](bool connected) {
                if (self)
                    liveChanged(connected);
            },
            Clock::shared()));
    }
    live()->start();
}

void LiveSection::stopLive(bool forget)
{
    LiveUpdates::stopLive(forget);
    // The notification feed mirrors the stream's state at every stop.
    m_notifications.setLive(false);
}

void LiveSection::liveChanged(bool connected)
{
    setLiveConnected(connected);
    m_notifications.setLive(connected);
}

QSet<QString> LiveSection::liveTopicsTaken(const LiveNotice& notice, const QString& clientId)
{
    const bool own = notice.origin && *notice.origin == clientId;
    if (!own || notice.all())
        return notice.topics;
    // An own change is already on screen; only the feed may have news of it.
    return notice.topics.contains(liveTopic::notifications) ? QSet<QString> { liveTopic::notifications }
                                                            : QSet<QString> {};
}

void LiveSection::heard(const LiveNotice& notice)
{
    const QSet<QString> taken = liveTopicsTaken(notice, TolvaNotify::clientId());
    if (taken.isEmpty())
        return;
    setLiveTopics(liveTopics() | taken);
    if (liveWork())
        return;
    const ModelTask task;
    setLiveWork(task);
    gatherLive(task);
}

QCoro::Task<void> LiveSection::gatherLive(ModelTask task)
{
    QPointer<CalendarModel> self(&core());
    ClockSleep pause(liveGather);
    co_await std::move(pause);
    // Only a change of connection cancels the gathering; its topics go with it.
    if (!self || task.isCancelled())
        co_return;
    QCoro::Task<void> reading = readLive();
    co_await std::move(reading);
}

QCoro::Task<void> LiveSection::readLive()
{
    CalendarModel& model = core();
    const QSet<QString> topics = liveTopics();
    setLiveTopics({});
    setLiveWork(std::nullopt);
    if (!model.connection() || m_reach.offline())
        co_return;
    const ServerScope begun = model.scope();
    const AdminAPI api = begun.api();
    QStringList sorted(topics.cbegin(), topics.cend());
    sorted.sort();
    Perf::note(u"live: "_s + sorted.join(u", "_s));
    // Every step is awaited in turn; a step finding the model gone or on
    // another server ends the read.
    const auto on = [&] { return !begun.ended(); };

    if (topics.contains(liveTopic::all)) {
        QCoro::Task<void> loadingNotifications = m_notifications.load(false);
        co_await std::move(loadingNotifications);
        if (!on())
            co_return;
        QCoro::Task<void> reloading = model.reload();
        co_await std::move(reloading);
        if (!on())
            co_return;
        if (m_people.open()) {
            QCoro::Task<void> reloadingPeople = m_people.reloadPeople(false);
            co_await std::move(reloadingPeople);
            if (!on())
                co_return;
        }
        QCoro::Task<void> dropping = dropFreeResourcesLive();
        co_await std::move(dropping);
        if (!on())
            co_return;
        m_reminders.scheduleReminders();
        co_return;
    }
    if (topics.contains(liveTopic::notifications)) {
        QCoro::Task<void> loadingNotifications = m_notifications.load(false);
        co_await std::move(loadingNotifications);
        if (!on())
            co_return;
    }
    if (topics.contains(liveTopic::settings)) {
        QCoro::Task<void> readingPrefs = m_preferences.readDisplayPrefs(api);
        co_await std::move(readingPrefs);
        if (!on())
            co_return;
        QCoro::Task<void> readingOverlap = m_avoidOverlap.read(api);
        co_await std::move(readingOverlap);
        if (!on())
            co_return;
    }
    const bool structures = topics.contains(liveTopic::structures);
    const bool polls = topics.contains(liveTopic::polls);
    const bool bookings = topics.contains(liveTopic::bookings);
    const bool listings = topics.contains(liveTopic::listings);
    if (structures) {
        QCoro::Task<void> refreshing = model.refreshStructures(true);
        co_await std::move(refreshing);
        if (!on())
            co_return;
    } else {
        if (polls) {
            QCoro::Task<QList<Poll>> call = api.polls();
            QCoro::Task<Tried<QList<Poll>>> attempt = tried(begun, std::move(call));
            const Tried<QList<Poll>> answer = co_await std::move(attempt);
            if (answer)
                m_polls.setPolls(*answer);
        }
        if (listings || bookings || polls) {
            QCoro::Task<void> reloading = model.reloadView();
            co_await std::move(reloading);
            if (!on())
                co_return;
        } else if (topics.contains(liveTopic::events)) {
            if (feedOff(Clock::shared().now())) {
                QCoro::Task<void> reloading = model.reloadView();
                co_await std::move(reloading);
            } else {
                QCoro::Task<void> syncing = syncFeed();
                co_await std::move(syncing);
            }
            if (!on())
                co_return;
        }
    }
    if (topics.contains(liveTopic::workspaces)) {
        const std::optional<WorkspaceStore::Range> window = model.range();
        QCoro::Task<void> loadingWorkspaces = m_workspaces.load(api, window);
        co_await std::move(loadingWorkspaces);
        if (!on())
            co_return;
    }
    if (topics.contains(liveTopic::people) && m_people.open()) {
        QCoro::Task<void> reloadingPeople = m_people.reloadPeople(false);
        co_await std::move(reloadingPeople);
        if (!on())
            co_return;
    }
    // What the range panel knows of free resources is stale once a booking
    // or a resource changed.
    if (bookings || topics.contains(liveTopic::workspaces)) {
        QCoro::Task<void> dropping = dropFreeResourcesLive();
        co_await std::move(dropping);
        if (!on())
            co_return;
    }
    if (topics.contains(liveTopic::events) || bookings)
        m_reminders.scheduleReminders();
}

QCoro::Task<void> LiveSection::dropFreeResourcesLive()
{
    m_rangePanel.dropFreeResources();
    // The ranges of a list still shown learn their free resources again;
    // with no list shown nothing is asked.
    QCoro::Task<void> searching = m_rangePanel.searchFreeResourcesAgain();
    co_await std::move(searching);
}
