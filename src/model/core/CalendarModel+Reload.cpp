// CalendarModel: the ways of reloading: at once, debounced, forced, the
// user's refresh and the refresh after a structure changed on the server.
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/preferences/PreferencesSection.h"

#include "model/core/ClockSleep.h"
#include "model/core/LoadFanout.h"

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
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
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
    // A failure to forget the kept reads leaves them kept and refreshes on.
    QCoro::Task<Tried<void>> forget = tried(api.forgetCalendarReads());
    co_await std::move(forget);
    if (!self)
        co_return;
    // After a change of server the refresh only ends.
    if (!begun.ended()) {
        workbench().setSnapshotKey(std::nullopt);
        QCoro::Task<void> prefsRead = m_preferences->readDisplayPrefs(api);
        co_await std::move(prefsRead);
        if (!self)
            co_return;
        if (!begun.ended()) {
            // Cut off by the end of the scope, the indicator still ends below.
            QCoro::Task<bool> reloading = unlessEnded(self->reload());
            co_await std::move(reloading);
        }
        if (!self)
            co_return;
    }
    const qint64 elapsed = start.msecsTo(Clock::shared().now());
    if (elapsed < kRefreshShown.count()) {
        ClockSleep shownWait(std::chrono::milliseconds(kRefreshShown.count() - elapsed));
        co_await std::move(shownWait);
    }
    if (self)
        self->setRefreshing(false);
}

QCoro::Task<void> CalendarModel::refreshStructures(bool viewOnly)
{
    if (!m_connection)
        co_return;
    // What the sections forget at once (the page previews, which are asked
    // for again) and what they read again once the overview is in.
    for (const RefreshPart& part : m_refreshParts)
        if (part.forget)
            part.forget();
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    const AdminAPI api = begun.api();
    // Each await lets its caller know when the scope ended meanwhile.
    QCoro::Task<bool> overviewRead = reported(begun, loadOverview(api));
    if (co_await std::move(overviewRead)) {
        // One after another (the structures' orders, then the polls).
        for (std::size_t part = 0; self && part < self->m_refreshParts.size(); ++part) {
            const std::function<QCoro::Task<void>(ServerScope, AdminAPI)> read = self->m_refreshParts[part].read;
            if (read) {
                QCoro::Task<void> reading = read(begun, api);
                co_await std::move(reading);
            }
        }
    }
    begun.check();
    if (viewOnly) {
        QCoro::Task<void> reloading = begun.run(self->reloadView());
        co_await std::move(reloading);
    } else {
        self->setLoadedRange(std::nullopt);
        QCoro::Task<void> loading = self->load();
        co_await std::move(loading);
    }
}
