// CalendarModel: the change feed, which splices the server's changes into
// the events between loads. Its state and rules live in `LiveUpdates`.
//
// Known limit: a pass asks for the laid-out days (`viewRange`) with the one
// cursor the server keeps per client, so a change on a loaded day outside
// the view is not spliced; it shows with the next full load or `refresh()`.
// The server's contract gives one cursor, not one per range.
#include "model/CalendarModel.h"

#include "base/Perf.h"
#include "model/ClockSleep.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

void CalendarModel::followChanges()
{
    if (m_liveUpdates.feedTask())
        return;
    const ModelTask task;
    m_liveUpdates.setFeedTask(task);
    feedLoop(task);
}

QCoro::Task<void> CalendarModel::feedLoop(ModelTask task)
{
    QPointer<CalendarModel> self(this);
    while (!task.isCancelled()) {
        // A turn whose wait was cut short by the loop's end still runs once.
        co_await ClockSleep(LiveUpdates::feedEvery);
        if (!self)
            co_return;
        if (!self->m_liveUpdates.feedTurnSkipped(Clock::shared().now()))
            co_await self->syncFeed();
    }
}

QCoro::Task<void> CalendarModel::syncFeed()
{
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    co_await begun.run(checkGoogle());
    if (!begun.connection())
        co_return;
    const AdminAPI api = begun.api();
    if (self->offline())
        co_return;
    const std::optional<std::pair<QString, QString>> view = self->viewRange();
    if (!view)
        co_return;
    LiveUpdates& feed = self->m_liveUpdates;
    if (feed.feedOff(Clock::shared().now()))
        co_return;
    // Set before the request: a failed pass still counts as a recent one.
    feed.setFeedSyncedAt(Clock::shared().now());
    std::optional<AdminAPI::ChangeFeed> answer;
    try {
        answer = co_await api.sync(feed.feedCursor().value_or(0), view->first, view->second);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        co_return;
    }
    // The answer of another server is no news for this one.
    if (begun.ended())
        co_return;
    LiveUpdates& live = self->m_liveUpdates;
    if (!answer) {
        live.switchFeedOff(Clock::shared().now());
        co_return;
    }
    const qint64 cursor = answer->cursor;
    // The first answer after a start or a change of server only sets the cursor.
    if (!live.feedCursor() || (answer->events.isEmpty() && answer->gone.isEmpty())) {
        live.setFeedCursor(cursor);
        co_return;
    }
    self->setEvents(self->layered(LiveUpdates::splice(self->m_events, *answer)));
    self->setLoadVersion(self->m_loadVersion + 1);
    Perf::note(u"feed: %1 changed, %2 gone"_s.arg(answer->events.size()).arg(answer->gone.size()));
    const bool structures = !answer->gone.isEmpty()
        || std::any_of(answer->events.cbegin(), answer->events.cend(),
            [](const CalendarEvent& event) { return event.availability.value_or(false); });
    if (structures) {
        co_await self->refreshStructures(true);
        if (begun.ended())
            co_return;
    }
    self->m_liveUpdates.setFeedCursor(cursor);
}
