// CalendarModel: working from the kept answers while the server is away.
// A launch shows what was kept before the first answer; a year of events is
// read ahead at most every 20 hours so that an offline launch has something
// to show; and while offline, the server is asked every 15 s until it
// answers, which reloads and sends the queued edits.
//
// The year read and the watch ask the server itself (`serverOnly`): an
// answer made up from kept copies would write the year's mark without a year
// read, or end the watch every 15 s with a load from kept copies.
#include "model/CalendarModel.h"
#include "model/CalendarsSection.h"
#include "model/EditQueueSection.h"
#include "model/LiveSection.h"
#include "model/PollsSection.h"

#include "base/Perf.h"
#include "model/ClockSleep.h"
#include "model/StructuresSection.h"
#include "model/YearAhead.h"
#include "net/OfflineCache.h"
#include "shared/AppProfile.h"

#include <QFutureWatcher>
#include <QPointer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace offlineRead {

template <typename T> QCoro::Task<std::optional<T>> orNone(QCoro::Task<T> task)
{
    try {
        co_return co_await std::move(task);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        co_return std::nullopt;
    }
}

// The year read: its requests one after another, with copies of what it
// needs and nothing of the model. The mark is written only when the events
// came from the server.
QCoro::Task<void> readYear(AdminAPI api, QList<YearAhead::Days> pieces, QStringList ids, QString key)
{
    for (const auto& [from, to] : std::as_const(pieces)) {
        try {
            co_await api.events(from, to);
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            co_return;
        }
    }
    for (const QString& id : std::as_const(ids)) {
        for (const auto& [from, to] : std::as_const(pieces)) {
            try {
                co_await api.listings(id, from, to, std::nullopt);
            } catch (const ScopeEnded&) {
                throw;
            } catch (...) {
            }
        }
    }
    AppProfile::defaults().set(key, Clock::shared().now());
}

} // namespace offlineRead

// Suspends `showKept` until the read begun at start-up ends, or until the
// window settles it before its first showing.
struct CalendarModel::KeptAheadWait {
    CalendarModel& model;
    QFuture<QList<CalendarEvent>> read;

    bool await_ready() const { return read.isFinished(); }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        model.m_keptWaiter = waiter;
        model.m_keptWaitFor = read;
        auto* watch = new QFutureWatcher<QList<CalendarEvent>>(&model);
        QObject::connect(watch, &QFutureWatcherBase::finished, &model, [on = &model, watch] {
            watch->deleteLater();
            on->resumeKeptWaiter();
        });
        watch->setFuture(read);
    }
    void await_resume() const noexcept { }
};

void CalendarModel::resumeKeptWaiter()
{
    m_keptWaitFor = {};
    if (const std::coroutine_handle<> waiter = std::exchange(m_keptWaiter, nullptr))
        waiter.resume();
}

void CalendarModel::settleKeptAhead()
{
    if (!m_keptWaiter)
        return;
    m_keptWaitFor.waitForFinished();
    resumeKeptWaiter();
    // The window's views take the kept events now, not on the next turn of
    // the event loop, which would come after the window's first frame.
    deliverChanges();
}

void CalendarModel::readKeptAhead()
{
    m_keptAhead.reset();
    if (!m_connection || m_overview || !m_events.isEmpty())
        return;
    const std::optional<quint64> generation = OfflineCache::generation();
    const std::optional<std::pair<QString, QString>> window = range();
    if (!generation || !window)
        return;
    m_keptAhead = KeptAhead { m_connection->origin, *window, *generation,
        m_scope.api().kept().keptEvents(window->first, window->second) };
}

QCoro::Task<void> CalendarModel::showKept(std::pair<QString, QString> range)
{
    // The read begun at start-up stands in for this one while the window
    // and the kept copy are still those it read.
    const std::optional<KeptAhead> ahead = std::exchange(m_keptAhead, std::nullopt);
    if (!m_connection)
        co_return;
    const ServerScope begun = scope();
    const AdminAPI kept = begun.api().kept();
    if (m_overview || !m_events.isEmpty())
        co_return;
    QPointer<CalendarModel> self(this);
    const auto on = [&] { return !begun.ended(); };
    try {
        co_await loadOverview(kept);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        co_return;
    }
    if (!on())
        co_return;
    if (const std::optional<QList<CalendarInfo>> infos = co_await offlineRead::orNone(kept.calendars()); on() && infos)
        calendars().setCalendarInfos(*infos);
    if (!on())
        co_return;
    if (const std::optional<QStringList> order = co_await offlineRead::orNone(kept.structuresOrder()); on() && order)
        setOrder(*order);
    if (!on())
        co_return;
    if (const std::optional<QList<Poll>> polls = co_await offlineRead::orNone(kept.polls()); on() && polls)
        m_polls->setPolls(*polls);
    if (!on())
        co_return;
    if (const std::optional<QStringList> links = co_await offlineRead::orNone(kept.linksOrder()); on() && links)
        setLinksOrder(*links);
    if (!on())
        co_return;
    QList<CalendarEvent> events;
    if (ahead && ahead->origin == begun.connection()->origin && ahead->range == range
        && OfflineCache::generation() == ahead->generation) {
        KeptAheadWait wait { *this, ahead->events };
        co_await wait;
        if (!on())
            co_return;
        try {
            events = ahead->events.result();
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            events.clear();
        }
    } else {
        events
            = (co_await offlineRead::orNone(kept.events(range.first, range.second))).value_or(QList<CalendarEvent>());
    }
    if (!on())
        co_return;
    QList<StructureLayer> layers;
    const QList<Structure> structures = this->structures().list();
    for (const Structure& structure : structures) {
        if (structure.status != u"live"_s)
            continue;
        const std::optional<Listings> listings
            = co_await offlineRead::orNone(kept.listings(structure.id, range.first, range.second, std::nullopt));
        if (!on())
            co_return;
        if (listings)
            layers.append(StructureLayer { structure, listings->listings, listings->open.value_or(QList<Span>()) });
    }
    // A load that the server answered meanwhile is newer than anything kept.
    if (!m_events.isEmpty())
        co_return;
    setEvents(m_editQueue->layered(events));
    setLayers(inStructureOrder(layers));
    setLoadVersion(m_loadVersion + 1);
    m_overviewStale = true;
    Perf::note(u"launch: %1 events shown from what was kept"_s.arg(events.size()));
}

void CalendarModel::readYearAhead()
{
    if (!m_connection || offline())
        return;
    const QString key = u"yearReadAt."_s + m_connection->origin.toString();
    const QDateTime now = Clock::shared().now();
    if (const std::optional<QDateTime> last = AppProfile::defaults().date(key);
        last && last->secsTo(now) < yearReadSpacing.count())
        return;
    const QDateTime local = now.toLocalTime();
    const QString from = dayKey(local.addMonths(-6));
    const QString to = dayKey(local.addMonths(6));
    QStringList ids;
    for (const Structure& structure : structures().list())
        if (structure.status == u"live"_s)
            ids.append(structure.id);
    AdminAPI api = m_scope.api();
    api.serverOnly = true;
    // The load that has just landed kept its window's answers: the year read
    // asks only for the days around it.
    const std::optional<std::pair<QString, QString>> loaded = range();
    const QList<YearAhead::Days> pieces = YearAhead::pieces({ from, to }, loaded.value_or(YearAhead::Days {}));
    offlineRead::readYear(api, pieces, ids, key);
}

void CalendarModel::watchForServer()
{
    if (!offline() || m_liveUpdates->reachRetry())
        return;
    const ModelTask task;
    m_liveUpdates->setReachRetry(task);
    watchLoop(task);
}

QCoro::Task<void> CalendarModel::watchLoop(ModelTask task)
{
    QPointer<CalendarModel> self(this);
    while (!task.isCancelled()) {
        co_await ClockSleep(watchEvery);
        if (task.isCancelled() || !self || !self->m_connection)
            co_return;
        const ServerScope begun = self->scope();
        AdminAPI api = begun.api();
        api.serverOnly = true;
        bool answered = false;
        try {
            co_await api.overview();
            answered = true;
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
        }
        if (!self || task.isCancelled() || begun.ended())
            co_return;
        if (!answered)
            continue;
        self->m_liveUpdates->setReachRetry(std::nullopt);
        self->setLoadedRange(std::nullopt);
        co_await self->load();
        if (!self)
            co_return;
        co_await self->editQueue().flushEdits();
        co_return;
    }
}
