// CalendarModel: the ways of reloading: at once, debounced, forced, the
// user's refresh and the refresh after a structure changed on the server.
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/overlay/PeeksSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/preferences/PreferencesSection.h"

#include "model/core/ClockSleep.h"
#include "model/core/LoadFanout.h"
#include "model/polls/PollsSection.h"
#include "model/structures/StructuresSection.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {

// The refresh indicator shows at least this long, so a quick refresh is seen.
constexpr std::chrono::milliseconds kRefreshShown = 800ms;

} // namespace

QCoro::Task<void> CalendarModel::reload()
{
    m_overviewStale = true;
    setLoadedRange(std::nullopt);
    co_await load();
}

QCoro::Task<void> CalendarModel::refresh()
{
    if (!m_connection || !m_overview || m_refreshing)
        co_return;
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    const AdminAPI api = begun.api();
    setRefreshing(true);
    const QDateTime start = Clock::shared().now();
    try {
        co_await api.forgetCalendarReads();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
    }
    if (!self)
        co_return;
    // After a change of server the refresh only ends.
    if (!begun.ended()) {
        workbench().setSnapshotKey(std::nullopt);
        co_await m_preferences->readDisplayPrefs(api);
        if (!self)
            co_return;
        if (!begun.ended()) {
            try {
                co_await self->reload();
            } catch (const ScopeEnded&) {
                // The indicator still ends below.
            }
        }
        if (!self)
            co_return;
    }
    const qint64 elapsed = start.msecsTo(Clock::shared().now());
    if (elapsed < kRefreshShown.count())
        co_await ClockSleep(std::chrono::milliseconds(kRefreshShown.count() - elapsed));
    if (self)
        self->setRefreshing(false);
}

QCoro::Task<void> CalendarModel::refreshStructures(bool viewOnly)
{
    if (!m_connection)
        co_return;
    // The pages may have changed: previews are asked for again.
    peeks().forgetPagePreviews();
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    const AdminAPI api = begun.api();
    // Each await lets its caller know when the scope ended meanwhile.
    if (co_await reported(begun, loadOverview(api))) {
        // One after another; a failed read keeps the value held.
        const std::optional<QStringList> order = co_await begun.run(orNone(api.structuresOrder()));
        if (order)
            self->structures().setOrder(*order);
        const std::optional<QStringList> links = co_await begun.run(orNone(api.linksOrder()));
        if (links)
            self->structures().setLinksOrder(*links);
        const std::optional<QList<Poll>> polls = co_await begun.run(orNone(api.polls()));
        if (polls)
            self->polls().setPolls(*polls);
    }
    begun.check();
    if (viewOnly) {
        co_await begun.run(self->reloadView());
    } else {
        self->setLoadedRange(std::nullopt);
        co_await self->load();
    }
}
