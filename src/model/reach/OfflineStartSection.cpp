// OfflineStartSection: working from the kept answers while the server is away.
// A launch shows what was kept before the first answer; a year of events is
// read ahead at most every 20 hours so that an offline launch has something
// to show; and while offline, the server is asked every 15 s until it
// answers, which reloads and sends the queued edits.
//
// The year read and the watch ask the server itself (`serverOnly`): an
// answer made up from kept copies would write the year's mark without a year
// read, or end the watch every 15 s with a load from kept copies.
#include "model/reach/OfflineStartSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/polls/PollsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"

#include "base/Perf.h"
#include "model/core/ClockSleep.h"
#include "model/core/Tried.h"
#include "model/reach/YearAhead.h"
#include "model/structures/StructuresSection.h"
#include "net/OfflineCache.h"
#include "shared/AppProfile.h"
#include "shared/SavedState.h"

#include <QFutureWatcher>
#include <QPointer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace offlineRead {

// Where the year read's mark of `account` is kept, and where it may lie too:
// under the key's own identity, where a read that ended after the server
// named the user wrote it before.
QStringList yearKeys(const Account& account, const QString& key)
{
    QStringList keys { SavedState::claim(SavedState::Setting::YearReadAt, account, AppProfile::defaults()) };
    if (!account.byKey())
        keys.append(
            SavedState::key(SavedState::Setting::YearReadAt, Account { account.origin, Account::keyIdentity(key) }));
    return keys;
}

// When the year was last read for `account`: the later of its marks.
std::optional<QDateTime> yearReadAt(const Account& account, const QString& key)
{
    std::optional<QDateTime> latest;
    for (const QString& name : yearKeys(account, key))
        if (const std::optional<QDateTime> at = AppProfile::defaults().date(name); at && (!latest || *at > *latest))
            latest = at;
    return latest;
}

// The year read: its requests one after another, with copies of what it
// needs and nothing of the model. The mark is written only when the events
// came from the server, under the scope's account as it is then: the server
// may have named the key's user meanwhile.
QCoro::Task<void> readYear(ServerScope begun, AdminAPI api, QList<YearAhead::Days> pieces, QStringList ids)
{
    for (const auto& [from, to] : std::as_const(pieces)) {
        QCoro::Task<std::optional<QList<CalendarEvent>>> reading = orNone(api.events(from, to));
        if (const std::optional<QList<CalendarEvent>> read = co_await std::move(reading); !read)
            co_return;
    }
    // A layer that fails to read leaves the others to read on.
    for (const QString& id : std::as_const(ids)) {
        for (const auto& [from, to] : std::as_const(pieces)) {
            auto reading = orNone(api.listings(id, from, to, std::nullopt));
            co_await std::move(reading);
        }
    }
    const std::optional<Account> account = begun.account();
    if (begun.ended() || !account)
        co_return;
    AppProfile::defaults().set(yearKeys(*account, begun.connection()->key).first(), Clock::shared().now());
}

} // namespace offlineRead

OfflineStartSection::OfflineStartSection(CalendarModel& core, ReachSection& reach, CalendarsSection& calendars,
    StructuresSection& structures, EditQueueSection& editQueue, PollsSection& polls)
    : ModelSection(core)
    , m_reach(reach)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editQueue(editQueue)
    , m_polls(polls)
{
}

// Suspends `showKept` until the read begun at start-up ends, or until the
// window settles it before its first showing.
struct OfflineStartSection::KeptAheadWait {
    OfflineStartSection& reach;
    QFuture<QList<CalendarEvent>> read;

    bool await_ready() const { return read.isFinished(); }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        reach.m_keptWaiter = waiter;
        reach.m_keptWaitFor = read;
        // The model owns the watcher: the section lives as long as it does.
        CalendarModel& model = reach.core();
        auto* watch = new QFutureWatcher<QList<CalendarEvent>>(&model);
        QObject::connect(watch, &QFutureWatcherBase::finished, &model, [on = &reach, watch] {
            watch->deleteLater();
            on->resumeKeptWaiter();
        });
        watch->setFuture(read);
    }
    void await_resume() const noexcept { }
};

void OfflineStartSection::resumeKeptWaiter()
{
    m_keptWaitFor = {};
    if (const std::coroutine_handle<> waiter = std::exchange(m_keptWaiter, nullptr))
        waiter.resume();
}

void OfflineStartSection::settleKeptAhead()
{
    if (!m_keptWaiter)
        return;
    m_keptWaitFor.waitForFinished();
    resumeKeptWaiter();
    // The window's views take the kept events now, not on the next turn of
    // the event loop, which would come after the window's first frame.
    core().deliverChanges();
}

void OfflineStartSection::readKeptAhead()
{
    m_keptAhead.reset();
    CalendarModel& model = core();
    const std::optional<Connection> connection = model.connection();
    if (!connection || model.overview() || !model.events().isEmpty())
        return;
    const std::optional<quint64> generation = OfflineCache::generation();
    const std::optional<std::pair<QString, QString>> window = model.range();
    if (!generation || !window)
        return;
    const AdminAPI kept = model.scope().api().kept();
    m_keptAhead = KeptAhead { connection->origin, kept.account(), *window, *generation,
        kept.keptEvents(window->first, window->second) };
}

QCoro::Task<void> OfflineStartSection::showKept(std::pair<QString, QString> range)
{
    // The read begun at start-up stands in for this one while the window
    // and the kept copy are still those it read.
    const std::optional<KeptAhead> ahead = std::exchange(m_keptAhead, std::nullopt);
    CalendarModel& model = core();
    if (!model.connection())
        co_return;
    const ServerScope begun = model.scope();
    const AdminAPI kept = begun.api().kept();
    if (model.overview() || !model.events().isEmpty())
        co_return;
    QPointer<CalendarModel> self(&model);
    const auto on = [&] { return !begun.ended(); };
    QCoro::Task<Tried<void>> overview = tried(model.loadOverview(kept));
    if (const Tried<void> read = co_await std::move(overview); !read)
        co_return;
    if (!on())
        co_return;
    QCoro::Task<std::optional<QList<CalendarInfo>>> readingCalendars = orNone(kept.calendars());
    if (const std::optional<QList<CalendarInfo>> infos = co_await std::move(readingCalendars); on() && infos)
        m_calendars.setCalendarInfos(*infos);
    if (!on())
        co_return;
    QCoro::Task<std::optional<QStringList>> readingOrder = orNone(kept.structuresOrder());
    if (const std::optional<QStringList> order = co_await std::move(readingOrder); on() && order)
        m_structures.setOrder(*order);
    if (!on())
        co_return;
    QCoro::Task<std::optional<QList<Poll>>> readingPolls = orNone(kept.polls());
    if (const std::optional<QList<Poll>> polls = co_await std::move(readingPolls); on() && polls)
        m_polls.setPolls(*polls);
    if (!on())
        co_return;
    QCoro::Task<std::optional<QStringList>> readingLinks = orNone(kept.linksOrder());
    if (const std::optional<QStringList> links = co_await std::move(readingLinks); on() && links)
        m_structures.setLinksOrder(*links);
    if (!on())
        co_return;
    QList<CalendarEvent> events;
    if (ahead && ahead->origin == begun.connection()->origin && ahead->account == kept.account()
        && ahead->range == range && OfflineCache::generation() == ahead->generation) {
        KeptAheadWait wait { *this, ahead->events };
        co_await wait;
        if (!on())
            co_return;
        // A read ahead that failed leaves the days without events.
        try {
            events = ahead->events.result();
        } catch (const std::exception&) {
            events.clear();
        }
    } else {
        QCoro::Task<std::optional<QList<CalendarEvent>>> readingEvents = orNone(kept.events(range.first, range.second));
        events = (co_await std::move(readingEvents)).value_or(QList<CalendarEvent>());
    }
    if (!on())
        co_return;
    QList<StructureLayer> layers;
    const QList<Structure> structures = m_structures.list();
    for (const Structure& structure : structures) {
        if (structure.status != u"live"_s)
            continue;
        QCoro::Task<std::optional<Listings>> readingListings
            = orNone(kept.listings(structure.id, range.first, range.second, std::nullopt));
        const std::optional<Listings> listings = co_await std::move(readingListings);
        if (!on())
            co_return;
        if (listings)
            layers.append(StructureLayer { structure, listings->listings, listings->open.value_or(QList<Span>()) });
    }
    // A load that the server answered meanwhile is newer than anything kept.
    if (!model.events().isEmpty())
        co_return;
    model.setEvents(m_editQueue.layered(events));
    model.setLayers(model.inStructureOrder(layers));
    model.setLoadVersion(model.loadVersion() + 1);
    model.setOverviewStale(true);
    Perf::note(u"launch: %1 events shown from what was kept"_s.arg(events.size()));
}

void OfflineStartSection::readYearAhead(const std::pair<QString, QString>& loaded)
{
    CalendarModel& model = core();
    const std::optional<Connection> connection = model.connection();
    if (!connection || m_reach.offline())
        return;
    const ServerScope begun = model.scope();
    const std::optional<Account> account = begun.account();
    if (!account)
        return;
    const QDateTime now = Clock::shared().now();
    if (const std::optional<QDateTime> last = offlineRead::yearReadAt(*account, connection->key);
        last && last->secsTo(now) < yearReadSpacing.count())
        return;
    const QDateTime local = now.toLocalTime();
    const QString from = CalendarModel::dayKey(local.addMonths(-6));
    const QString to = CalendarModel::dayKey(local.addMonths(6));
    QStringList ids;
    for (const Structure& structure : m_structures.list())
        if (structure.status == u"live"_s)
            ids.append(structure.id);
    AdminAPI api = begun.api();
    api.serverOnly = true;
    // The load that has just landed kept its window's answers: the year read
    // asks only for the days around it. The model's window may have moved
    // on while that load was away; the days it read are its own.
    const QList<YearAhead::Days> pieces = YearAhead::pieces({ from, to }, loaded);
    offlineRead::readYear(begun, api, pieces, ids);
}

void OfflineStartSection::watchForServer()
{
    if (!m_reach.offline() || m_reachRetry)
        return;
    const ModelTask task;
    m_reachRetry = task;
    watchLoop(task);
}

QCoro::Task<void> OfflineStartSection::watchLoop(ModelTask task)
{
    // After each await the section is reached through the model, which it lives as long as.
    QPointer<CalendarModel> self(&core());
    while (!task.isCancelled()) {
        ClockSleep pause(watchEvery);
        co_await std::move(pause);
        if (task.isCancelled() || !self || !self->connection())
            co_return;
        const ServerScope begun = self->scope();
        AdminAPI api = begun.api();
        api.serverOnly = true;
        QCoro::Task<Tried<Overview>> asking = tried(begun, api.overview());
        const bool answered = (co_await std::move(asking)).ok();
        if (!self || task.isCancelled())
            co_return;
        if (!answered)
            continue;
        self->offlineStart().setReachRetry(std::nullopt);
        self->setLoadedRange(std::nullopt);
        QCoro::Task<void> loading = self->load();
        co_await std::move(loading);
        if (!self)
            co_return;
        QCoro::Task<void> flushing = self->editQueue().flushEdits();
        co_await std::move(flushing);
        co_return;
    }
}
