// CalendarModel: the full load of the load window and the overview read.
//
// A fetch run takes a token from `generation`; of overlapping runs (and view
// reloads) only the one started last applies its events, layers, slots, key
// and failure. A run also keeps the connection it began with: once the model
// has another one (or none), the run writes and reports nothing more.
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/FailureText.h"
#include "model/core/Tried.h"
#include "model/grid/DraftPreview.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/live/LiveSection.h"
#include "model/notifications/RemindersSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/people/PeopleSection.h"
#include "model/polls/PollListSection.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/reach/OfflineStartSection.h"
#include "model/reach/ReachSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/bookings/BookingsSection.h"
#include "model/core/LoadFanout.h"
#include "model/structures/StructuresSection.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<StructureLayer> fetchLayer(
    AdminAPI api, Structure structure, QString from, QString to, std::optional<QString> page)
{
    QCoro::Task<Listings> reading = api.listings(structure.id, from, to, page);
    const Listings answer = co_await std::move(reading);
    co_return StructureLayer { structure, answer.listings, answer.open.value_or(QList<Span>()) };
}

// The edited page's slots on the unchanged-key path: on its own, a failure
// leaves the slots as they are.
QCoro::Task<void> refreshPageSlots(
    ServerScope begun, QString structure, QString page, QString from, QString to, std::optional<Length> length)
{
    const AdminAPI api = begun.api();
    QCoro::Task<Tried<QList<Span>>> reading = tried(begun, api.pageSlots(structure, page, from, to, length));
    if (const Tried<QList<Span>> slots = co_await std::move(reading))
        begun->structures().setPageSlots(*slots);
}

} // namespace

QString CalendarModel::loadKey(const Connection& connection, const std::pair<QString, QString>& window) const
{
    const std::optional<EditState> edit = editState().edit();
    const QString structure = edit ? edit->structureId : QString();
    const QString page = edit ? edit->pageId.value_or(QString()) : QString();
    return QStringList { connection.origin.toString(), window.first, window.second, structure, page }.join(u'|');
}

QList<Structure> CalendarModel::chosenStructures() const
{
    QList<Structure> chosen;
    const std::optional<EditState> edit = editState().edit();
    for (const Structure& structure : structures().list())
        if (structure.status == u"live"_s || (edit && structure.id == edit->structureId))
            chosen.append(structure);
    return chosen;
}

QList<StructureLayer> CalendarModel::inStructureOrder(QList<StructureLayer> layers) const
{
    QHash<QString, int> position;
    const QList<Structure> ordered = structures().list();
    for (int i = 0; i < ordered.size(); ++i)
        if (!position.contains(ordered[i].id))
            position.insert(ordered[i].id, i);
    const auto rank
        = [&](const StructureLayer& layer) { return position.value(layer.id(), std::numeric_limits<int>::max()); };
    std::stable_sort(layers.begin(), layers.end(),
        [&](const StructureLayer& a, const StructureLayer& b) { return rank(a) < rank(b); });
    return layers;
}

QCoro::Task<void> CalendarModel::loadOverview(AdminAPI api)
{
    QPointer<CalendarModel> self(this);
    QCoro::Task<AdminAPI::OverviewWithRaw> reading = api.overviewWithRaw();
    const AdminAPI::OverviewWithRaw answer = co_await std::move(reading);
    // Another server's overview is never written into this session.
    if (!self || !self->m_connection || self->m_connection->origin != api.origin || self->m_connection->key != api.key
        || self->m_connection->session != api.session)
        co_return;
    self->setOverview(answer.overview);
    QHash<QString, QJsonObject> raw;
    for (auto it = answer.raw.cbegin(); it != answer.raw.cend(); ++it)
        raw.insert(it.key(), it.value());
    // The avoid-overlap setting follows the read (it drops the calendars
    // that cannot be avoided).
    self->structures().readRawStructures(raw);
}

QCoro::Task<void> CalendarModel::load()
{
    return runLoad(std::nullopt);
}

QCoro::Task<void> CalendarModel::runLoad(std::optional<ModelTask> task)
{
    QPointer<CalendarModel> self(this);
    m_editQueue->restoreOutbox();
    if (editState().ownBooking())
        bookings().loadBookingSlots();
    // Nothing to load without a server, a load window and a view.
    if (!m_connection)
        co_return;
    const std::optional<std::pair<QString, QString>> window = range();
    const std::optional<std::pair<QString, QString>> view = viewRange();
    if (!window || !view)
        co_return;
    const ServerScope begun = scope();
    const QString key = loadKey(*begun.connection(), *window);

    // What was kept of the server, while nothing of it is shown yet.
    if (!m_overview && m_events.isEmpty()) {
        QCoro::Task<void> showing = offlineStart().showKept(*window);
        co_await std::move(showing);
        begun.check();
        if (!self || (task && task->isCancelled()))
            co_return;
    }
    offlineStart().dropKeptAhead();

    // The key unchanged: only the workbench and the edited page's slots.
    if (m_loadedRange == key) {
        workbench().refreshWorkbench(view->first, view->second);
        if (const std::optional<EditState> edit = editState().edit(); edit && edit->pageId)
            refreshPageSlots(
                begun, edit->structureId, *edit->pageId, view->first, view->second, editState().editLength());
        co_return;
    }

    QCoro::Task<void> fetching = fetchRun(begun, std::move(task), key, *window, *view);
    co_await std::move(fetching);
}

/// What a fetch run reads of the load window.
struct CalendarModel::WindowRead {
    QList<CalendarEvent> events;
    QList<StructureLayer> layers;
    QList<Span> slots;
};

QCoro::Task<void> CalendarModel::fetchRun(
    ServerScope begun, std::optional<ModelTask> task, QString key, LoadRange window, LoadRange view)
{
    QPointer<CalendarModel> self(this);
    const int token = m_generation + 1;
    store(m_generation, token, Field::Generation);
    m_fetchRun = token;
    setLoading(true);
    // The clean-up of every fetch run, whatever became of it (an ended scope
    // too): the run started last ends the loading. True for that run.
    const auto endLoading = [self, token] {
        if (!self || self->m_fetchRun != token)
            return false;
        self->setLoading(false);
        return true;
    };
    auto cleanUp = qScopeGuard([&] { endLoading(); });
    const auto run = std::make_shared<LoadFanout>();
    if (task)
        task->whenCancelled([cancel = run->cancel()] { cancel->cancel(); });
    const AdminAPI api = run->client(begun.api());
    // Whether the run may still write at all: the model is there, the run
    // was not called off and the model's server is still the run's.
    const std::function<bool()> live
        = [self, task, begun] { return self && !(task && task->isCancelled()) && !begun.ended(); };
    // A view reload begun meanwhile reads only the laid-out days: the run
    // still lands its window (and reads the view again after it, below).
    const auto current = [&] { return live() && self->m_fetchRun == token; };

    const bool fullRun = !m_overview || m_overviewStale;
    QCoro::Task<std::optional<WindowRead>> reads = fetchReads(api, run, fullRun, window, view, live);
    QCoro::Task<Tried<std::optional<WindowRead>>> attempt = tried(std::move(reads));
    const Tried<std::optional<WindowRead>> outcome = co_await std::move(attempt);
    const std::exception_ptr failure = outcome ? nullptr : run->failure(outcome.cause());
    // The model went, and its scope with it.
    if (!self) {
        begun.check();
        co_return;
    }
    // Once per connection, whose the key is when that is not known yet: asked
    // after the run's reads, never ahead of them, where it would hold one of
    // the client's connections to the server while the overview, and so the
    // week, waited for a free one.
    if (fullRun && !begun.ended())
        askWhoseKey(begun);

    // Only the run started last applies its answers or its failure.
    const bool applied = outcome && *outcome && current();
    if (applied) {
        applyFetched(begun, **outcome, key, window, view);
    } else if (failure && current()) {
        setError(failureText(failure));
        if (reach().offline())
            offlineStart().watchForServer();
    }
    // The account is shown: what its commands kept for it while another was
    // shown lands now, after the lists it may change, and what failed is
    // told, which the end of the load no longer clears.
    if (fullRun && (applied || failure) && current())
        for (const QJsonObject& kept : m_shownAgain->shown(begun))
            if (const std::optional<DraftPreview> draft = draftpreview::fromJson(kept))
                m_gridEdits->giveDraftBack(*draft);
    // Then its caller hears that the scope ended, so nothing after the await acts.
    cleanUp.dismiss();
    if (endLoading()) {
        // A view reload that began while this run was on its way may have
        // read the view after its answers: they have just been laid over the
        // reload's, so the view is read once more.
        if (applied && m_generation != token) {
            QCoro::Task<void> reloading = reloadView();
            co_await std::move(reloading);
        }
    }
    begun.check();
}

QCoro::Task<std::optional<CalendarModel::WindowRead>> CalendarModel::fetchReads(AdminAPI api,
    std::shared_ptr<LoadFanout> run, bool fullRun, LoadRange window, LoadRange view, std::function<bool()> live)
{
    if (fullRun) {
        QCoro::Task<bool> lists = readServerLists(api, run, live);
        if (!co_await std::move(lists))
            co_return std::nullopt;
    }
    QCoro::Task<std::optional<WindowRead>> reads = readWindow(api, run, window, view, live);
    co_return co_await std::move(reads);
}

QCoro::Task<bool> CalendarModel::readServerLists(
    AdminAPI api, std::shared_ptr<LoadFanout> run, std::function<bool()> live)
{
    m_overviewStale = false;
    QCoro::Task<std::optional<QList<CalendarInfo>>> calendars = orNone(api.calendars());
    QCoro::Task<std::optional<QStringList>> order = orNone(api.structuresOrder());
    QCoro::Task<std::optional<QList<Poll>>> polls = orNone(api.polls());
    QCoro::Task<std::optional<QStringList>> links = orNone(api.linksOrder());
    QCoro::Task<std::optional<GoogleStatus>> google = orNone(api.googleStatus());
    QCoro::Task<Tried<void>> overviewRead = tried(loadOverview(api));
    if (const Tried<void> read = co_await std::move(overviewRead); !read)
        run->fail(read.cause());
    if (run->failure(nullptr))
        std::rethrow_exception(run->failure(nullptr));
    // The lists are written as they come, whatever newer run has started,
    // but only into the session of their own server.
    const std::optional<QList<CalendarInfo>> calendarsAnswer = co_await std::move(calendars);
    if (!live())
        co_return false;
    if (calendarsAnswer)
        this->calendars().setCalendarInfos(*calendarsAnswer);
    const std::optional<QStringList> orderAnswer = co_await std::move(order);
    if (!live())
        co_return false;
    if (orderAnswer)
        structures().setOrder(*orderAnswer);
    const std::optional<QList<Poll>> pollsAnswer = co_await std::move(polls);
    if (!live())
        co_return false;
    if (pollsAnswer)
        m_pollList->setPolls(*pollsAnswer);
    const std::optional<QStringList> linksAnswer = co_await std::move(links);
    if (!live())
        co_return false;
    if (linksAnswer)
        structures().setLinksOrder(*linksAnswer);
    const std::optional<GoogleStatus> googleAnswer = co_await std::move(google);
    if (!live())
        co_return false;
    this->calendars().setGoogle(googleAnswer);
    QCoro::Task<void> avoidRead = m_avoidOverlap->read(api);
    co_await std::move(avoidRead);
    if (!live())
        co_return false;
    m_avoidOverlap->dropUndodgeable();
    QCoro::Task<void> prefsRead = m_preferences->readDisplayPrefs(api);
    co_await std::move(prefsRead);
    co_return live();
}

QCoro::Task<std::optional<CalendarModel::WindowRead>> CalendarModel::readWindow(
    AdminAPI api, std::shared_ptr<LoadFanout> run, LoadRange window, LoadRange view, std::function<bool()> live)
{
    // Events and listings together; the first failure stops the rest.
    const QList<Structure> chosen = chosenStructures();
    const std::optional<EditState> edit = editState().edit();
    const std::optional<QString> editedStructure = edit ? std::optional<QString>(edit->structureId) : std::nullopt;
    const std::optional<QString> editedPage = edit ? edit->pageId : std::nullopt;
    const std::optional<Length> length = editState().editLength();
    QCoro::Task<QList<CalendarEvent>> events = LoadFanout::guarded(api.events(window.first, window.second), run);
    std::vector<QCoro::Task<StructureLayer>> listings;
    listings.reserve(std::size_t(chosen.size()));
    for (const Structure& structure : chosen) {
        const std::optional<QString> page = structure.id == editedStructure ? editedPage : std::nullopt;
        listings.push_back(LoadFanout::guarded(fetchLayer(api, structure, window.first, window.second, page), run));
    }
    WindowRead read;
    for (QCoro::Task<StructureLayer>& listing : listings)
        read.layers.append(co_await std::move(listing));
    if (!live())
        co_return std::nullopt;
    // The edited page's slots over the view; a failure gives none.
    if (editedStructure && editedPage) {
        QCoro::Task<std::optional<QList<Span>>> slots
            = orNone(api.pageSlots(*editedStructure, *editedPage, view.first, view.second, length));
        const std::optional<QList<Span>> answer = co_await std::move(slots);
        read.slots = answer.value_or(QList<Span>());
    }
    read.events = co_await std::move(events);
    co_return read;
}

void CalendarModel::applyFetched(const ServerScope& begun, const WindowRead& read, const QString& key,
    const LoadRange& window, const LoadRange& view)
{
    setEvents(m_editQueue->layered(read.events));
    setLoadVersion(m_loadVersion + 1);
    setLayers(m_editQueue->keepingQueued(inStructureOrder(read.layers)));
    structures().setPageSlots(read.slots);
    // The calendars met for the first time in the server's events.
    QHash<QString, CalendarEntry> seen = calendars().seenCalendars();
    bool added = false;
    for (const CalendarEvent& event : read.events) {
        if (seen.contains(event.calendarId))
            continue;
        seen.insert(event.calendarId,
            CalendarEntry {
                event.calendarId, event.calendar, calendars().color(event), event.availability.value_or(false) });
        added = true;
    }
    if (added)
        calendars().setSeenCalendars(seen);
    setLoadedRange(key);
    setError(std::nullopt);
    if (!reach().offline())
        offlineStart().readYearAhead(window);
    else
        offlineStart().watchForServer();
    liveUpdates().followChanges();
    reach().checkGoogle();
    liveUpdates().startLive();
    reminders().scheduleReminders();
    m_workspaces->load(begun.api(), window);
    structures().loadPrivateLinks();
    m_people->loadPeopleSpans(true);
    ++workbench().version;
    workbench().refreshWorkbench(view.first, view.second);
}
