// CalendarModel: the live stream of the connected server, and the reloads its
// notices name. Notices that arrive close together are gathered for 0.4 s
// and read once; the model's own changes reload at most the notifications.
#include "model/CalendarModel.h"
#include "model/NotificationsSection.h"
#include "model/PeopleSection.h"
#include "model/PollsSection.h"

#include "base/Perf.h"
#include "model/ClockSleep.h"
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

void CalendarModel::startLive()
{
    if (!m_connection || offline())
        return;
    if (!m_liveUpdates.live()) {
        // The stream keeps the server and key it was made with: a change of
        // connection drops it, and the next start makes a new one.
        const AdminAPI api = m_scope.api();
        QPointer<CalendarModel> self(this);
        m_liveUpdates.setLive(std::make_unique<LiveStream>([api] { return api.liveRequest(); },
            [self](const LiveNotice& notice) {
                if (self)
                    self->heard(notice);
            },
            [self](bool connected) {
                if (self)
                    self->liveChanged(connected);
            },
            Clock::shared()));
    }
    m_liveUpdates.live()->start();
}

void CalendarModel::stopLive(bool forget)
{
    m_liveUpdates.stopLive(forget);
    // The notification feed mirrors the stream's state at every stop.
    m_notifications->setLive(false);
}

void CalendarModel::liveChanged(bool connected)
{
    m_liveUpdates.setLiveConnected(connected);
    m_notifications->setLive(connected);
}

QSet<QString> CalendarModel::liveTopicsTaken(const LiveNotice& notice, const QString& clientId)
{
    const bool own = notice.origin && *notice.origin == clientId;
    if (!own || notice.all())
        return notice.topics;
    // An own change is already on screen; only the feed may have news of it.
    return notice.topics.contains(liveTopic::notifications) ? QSet<QString> { liveTopic::notifications }
                                                            : QSet<QString> {};
}

void CalendarModel::heard(const LiveNotice& notice)
{
    const QSet<QString> taken = liveTopicsTaken(notice, TolvaNotify::clientId());
    if (taken.isEmpty())
        return;
    m_liveUpdates.setLiveTopics(m_liveUpdates.liveTopics() | taken);
    if (m_liveUpdates.liveWork())
        return;
    const ModelTask task;
    m_liveUpdates.setLiveWork(task);
    gatherLive(task);
}

QCoro::Task<void> CalendarModel::gatherLive(ModelTask task)
{
    QPointer<CalendarModel> self(this);
    co_await ClockSleep(liveGather);
    // Only a change of connection cancels the gathering; its topics go with it.
    if (!self || task.isCancelled())
        co_return;
    co_await self->readLive();
}

QCoro::Task<void> CalendarModel::readLive()
{
    QPointer<CalendarModel> self(this);
    const QSet<QString> topics = m_liveUpdates.liveTopics();
    m_liveUpdates.setLiveTopics({});
    m_liveUpdates.setLiveWork(std::nullopt);
    if (!m_connection || offline())
        co_return;
    const ServerScope begun = scope();
    const AdminAPI api = begun.api();
    QStringList sorted(topics.cbegin(), topics.cend());
    sorted.sort();
    Perf::note(u"live: "_s + sorted.join(u", "_s));
    // Every step is awaited in turn; a step finding the model gone or on
    // another server ends the read.
    const auto on = [&] { return !begun.ended(); };

    if (topics.contains(liveTopic::all)) {
        co_await m_notifications->load(false);
        if (!on())
            co_return;
        co_await reload();
        if (!on())
            co_return;
        if (m_people->open()) {
            co_await m_people->reloadPeople(false);
            if (!on())
                co_return;
        }
        co_await dropFreeResourcesLive();
        if (!on())
            co_return;
        scheduleReminders();
        co_return;
    }
    if (topics.contains(liveTopic::notifications)) {
        co_await m_notifications->load(false);
        if (!on())
            co_return;
    }
    if (topics.contains(liveTopic::settings)) {
        co_await readDisplayPrefs(api);
        if (!on())
            co_return;
        co_await readAvoidOverlap(api);
        if (!on())
            co_return;
    }
    const bool structures = topics.contains(liveTopic::structures);
    const bool polls = topics.contains(liveTopic::polls);
    const bool bookings = topics.contains(liveTopic::bookings);
    const bool listings = topics.contains(liveTopic::listings);
    if (structures) {
        co_await refreshStructures(true);
        if (!on())
            co_return;
    } else {
        if (polls) {
            std::optional<QList<Poll>> answer;
            try {
                answer = co_await api.polls();
            } catch (const ScopeEnded&) {
                throw;
            } catch (...) {
            }
            if (!on())
                co_return;
            if (answer)
                m_polls->setPolls(*answer);
        }
        if (listings || bookings || polls) {
            co_await reloadView();
            if (!on())
                co_return;
        } else if (topics.contains(liveTopic::events)) {
            if (m_liveUpdates.feedOff(Clock::shared().now()))
                co_await reloadView();
            else
                co_await syncFeed();
            if (!on())
                co_return;
        }
    }
    if (topics.contains(liveTopic::workspaces)) {
        const std::optional<WorkspaceStore::Range> window = range();
        co_await m_workspaces.load(api, window);
        if (!on())
            co_return;
    }
    if (topics.contains(liveTopic::people) && m_people->open()) {
        co_await m_people->reloadPeople(false);
        if (!on())
            co_return;
    }
    // What the range panel knows of free resources is stale once a booking
    // or a resource changed.
    if (bookings || topics.contains(liveTopic::workspaces)) {
        co_await dropFreeResourcesLive();
        if (!on())
            co_return;
    }
    if (topics.contains(liveTopic::events) || bookings)
        scheduleReminders();
}

QCoro::Task<void> CalendarModel::dropFreeResourcesLive()
{
    m_rangePanel.dropFreeResources();
    // A range still picked learns its free resources again.
    const QList<Span> spans = pickedSpans();
    QPointer<CalendarModel> self(this);
    for (const Span& span : spans) {
        if (!self)
            co_return;
        co_await self->findFreeResources(span);
    }
}
