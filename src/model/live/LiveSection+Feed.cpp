// LiveSection: the change feed, which splices the server's changes into
// the events between loads. Its state and rules live in `LiveUpdates`.
//
// Known limit: a pass asks for the laid-out days (`viewRange`) with the one
// cursor the server keeps per client, so a change on a loaded day outside
// the view is not spliced; it shows with the next full load or `refresh()`.
// The server's contract gives one cursor, not one per range.
#include "model/live/LiveSection.h"

#include "model/core/CalendarModel.h"
#include "model/details/EventDetailsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/ReachSection.h"

#include "base/Perf.h"
#include "model/core/ClockSleep.h"
#include "model/core/Tried.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

void LiveSection::followChanges()
{
    if (feedTask())
        return;
    const ModelTask task;
    setFeedTask(task);
    feedLoop(task);
}

QCoro::Task<void> LiveSection::feedLoop(ModelTask task)
{
    // The model owns this section: while the model lives, so does it.
    QPointer<CalendarModel> self(&core());
    while (!task.isCancelled()) {
        // A turn whose wait was cut short by the loop's end still runs once.
        ClockSleep pause(LiveUpdates::feedEvery);
        co_await std::move(pause);
        if (!self)
            co_return;
        if (!feedTurnSkipped(Clock::shared().now())) {
            QCoro::Task<void> syncing = syncFeed();
            co_await std::move(syncing);
        }
    }
}

QCoro::Task<void> LiveSection::syncFeed()
{
    QPointer<CalendarModel> self(&core());
    const ServerScope begun = core().scope();
    QCoro::Task<void> checking = begun.run(m_reach.checkGoogle());
    co_await std::move(checking);
    if (!begun.connection())
        co_return;
    const AdminAPI api = begun.api();
    if (self->reach().offline())
        co_return;
    const std::optional<std::pair<QString, QString>> view = self->viewRange();
    if (!view)
        co_return;
    LiveUpdates& feed = *this;
    if (feed.feedOff(Clock::shared().now()))
        co_return;
    // Set before the request: a failed pass still counts as a recent one.
    feed.setFeedSyncedAt(Clock::shared().now());
    // The answer of another server is no news for this one.
    QCoro::Task<std::optional<AdminAPI::ChangeFeed>> call
        = api.sync(feed.feedCursor().value_or(0), view->first, view->second);
    QCoro::Task<Tried<std::optional<AdminAPI::ChangeFeed>>> attempt = tried(begun, std::move(call));
    const Tried<std::optional<AdminAPI::ChangeFeed>> synced = co_await std::move(attempt);
    if (!synced)
        co_return;
    const std::optional<AdminAPI::ChangeFeed>& answer = *synced;
    LiveUpdates& live = *this;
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
    self->setEvents(self->editQueue().layered(LiveUpdates::splice(self->events(), *answer)));
    // What was read of a changed or deleted event is the server's no longer.
    QList<EventRef> changed = answer->gone;
    for (const CalendarEvent& event : answer->events)
        if (const std::optional<EventRef> ref = event.ref())
            changed.append(*ref);
    m_eventDetails.forgetDetails(changed);
    self->setLoadVersion(self->loadVersion() + 1);
    Perf::note(u"feed: %1 changed, %2 gone"_s.arg(answer->events.size()).arg(answer->gone.size()));
    const bool structures = !answer->gone.isEmpty()
        || std::any_of(answer->events.cbegin(), answer->events.cend(),
            [](const CalendarEvent& event) { return event.availability.value_or(false); });
    if (structures) {
        QCoro::Task<void> refreshing = self->refreshStructures(true);
        co_await std::move(refreshing);
        if (begun.ended())
            co_return;
    }
    setFeedCursor(cursor);
}
