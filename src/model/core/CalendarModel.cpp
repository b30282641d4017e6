// CalendarModel: observation, the core properties, the reload routines and the statics.
#include "model/core/CalendarModel.h"

#include "model/accounts/AccountsSection.h"
#include "model/accounts/ServerAdminSection.h"
#include "model/bookings/BookingsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/calendars/ImportSection.h"
#include "model/calendars/MonthViewSection.h"
#include "model/core/CommandScope.h"
#include "model/core/FailureText.h"
#include "model/core/ShownAgain.h"
#include "model/core/Tried.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/live/LiveSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/notifications/LinksSection.h"
#include "model/notifications/NotificationsSection.h"
#include "model/notifications/RemindersSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/PeeksSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/people/PeopleSection.h"
#include "model/polls/PollListSection.h"
#include "model/polls/PollsSection.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/OfflineStartSection.h"
#include "model/reach/ReachSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructureSendsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "model/queue/OutboxWriter.h"
#include "net/APIError.h"
#include "net/NetworkError.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// ---- Observation ----

void CalendarModel::markChanged(Changes changes)
{
    // The kept answers are dropped before the followers run, so a follower that calls
    // visibleEvents() gets a newly worked out list and not the old one.
    if (changes.intersects(visibleEventsInputs))
        m_visibleEvents.reset();
    if (changes.intersects(listedSpansInputs))
        m_listedSpans.reset();
    if (changes.intersects(ownSpansInputs))
        m_ownSpans.reset();
    if (changes.intersects(Field::Events))
        m_eventIdIndex.reset();
    // Counted per field at once, not at delivery, so markStamp shows a change within the same
    // turn.
    changes.forEach([this](Field field) { ++m_markCounts[std::size_t(field)]; });
    // Followers run right here, before any observer hears of the change. Fields they mark in turn
    // join the same delivery.
    runFollowers(changes);
    m_pending |= changes;
    // One delivery per turn: three changes in a row give a single changed signal with all their
    // fields.
    if (m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(this, &CalendarModel::deliverChanges, Qt::QueuedConnection);
}

// The counts only go up, so an equal stamp means that none of the fields was marked in between.
// Compare stamps taken for the same set of fields; sums over different sets say nothing about each
// other.
quint64 CalendarModel::markStamp(const Changes& fields) const
{
    quint64 stamp = 0;
    fields.forEach([&](Field field) { stamp += m_markCounts[std::size_t(field)]; });
    return stamp;
}

void CalendarModel::runFollowers(Changes changes)
{
    // By index: a follower's own marks run the followers again, and none is
    // added once the sections are made.
    for (std::size_t i = 0; i < m_followers.size(); ++i) {
        // A follower may mark fields, but one that marks a field of its own mask each time it runs
        // would call itself without end.
        if (changes.intersects(m_followers[i].fields))
            m_followers[i].action(changes);
    }
}

void CalendarModel::deliverChanges()
{
    // Reset before the signal goes out, so a change made by an observer queues a delivery of its
    // own.
    m_deliveryQueued = false;
    if (m_pending.isEmpty())
        return;
    // The pending set is emptied before the signal for the same reason: fields marked by an
    // observer go into a new set and are not lost or sent twice.
    const Changes changes = std::exchange(m_pending, Changes());
    Q_EMIT changed(changes);
}

// The action runs at delivery, not at the moment of the change, and once for a whole set of
// changes. Qt ends the connection when the receiver is destroyed; the returned handle lets the
// caller end it sooner.
QMetaObject::Connection CalendarModel::observe(QObject* receiver, Changes mask, std::function<void()> action)
{
    return connect(this, &CalendarModel::changed, receiver, [mask, action = std::move(action)](Changes changes) {
        if (changes.intersects(mask))
            action();
    });
}

// Runs the action once after the delay unless the model is gone by then. The handle is kept in
// m_timers under its own id, so any number of timers can run side by side.
void CalendarModel::after(std::chrono::milliseconds delay, std::function<void()> action)
{
    const quint64 id = m_nextTimer++;
    QPointer<CalendarModel> self(this);
    std::shared_ptr<ClockTimer> timer = Clock::shared().schedule(delay, [self, id, action = std::move(action)] {
        // The action often captures the bare model pointer, as showToast's does, so it must not
        // run once the model is gone.
        if (!self)
            return;
        // A timer may not be destroyed from inside its own call on every
        // clock, so its handle goes in the next turn.
        QMetaObject::invokeMethod(
            self, [self, id] { self->m_timers.remove(id); }, Qt::QueuedConnection);
        // The removal is merely queued at this point, so the timer and the action it holds still
        // exist while the action runs.
        action();
    });
    // The removal happens in a later turn, so it cannot come before this insert, however short the
    // delay.
    m_timers.insert(id, std::move(timer));
}

// Posted to the model itself, so Qt discards the call if the model is destroyed first, and an
// action may capture this. Actions run in the order they were posted, which windowWidthChanged
// relies on.
void CalendarModel::nextTurn(std::function<void()> action)
{
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

// ---- Core ----

CalendarModel::CalendarModel(QObject* parent)
    : QObject(parent)
    , m_defaults(AppProfile::defaults())
    , m_shownAgain(std::make_unique<ShownAgain>(m_defaults))
    , m_commands(std::make_unique<RunningCommands>())
    , m_preferences(std::make_unique<PreferencesSection>(*this, m_defaults))
    , m_pickedRanges(std::make_unique<PickedRangesSection>(*this))
    , m_editCursor(std::make_unique<EditCursorSection>(*this))
    , m_serverAdmin(std::make_unique<ServerAdminSection>(*this))
    , m_reach(std::make_unique<ReachSection>(*this))
    , m_undo(std::make_unique<UndoSection>(*this))
    , m_calendars(std::make_unique<CalendarsSection>(*this, *m_preferences, *m_reach))
    , m_eventDetails(std::make_unique<EventDetailsSection>(*this, *m_reach))
    , m_structures(std::make_unique<StructuresSection>(*this, *m_calendars))
    , m_accounts(std::make_unique<AccountsSection>(*this, *m_calendars))
    , m_imports(std::make_unique<ImportSection>(*this))
    , m_pollList(std::make_unique<PollListSection>(*this))
    , m_editState(std::make_unique<EditStateSection>(*this, *m_pickedRanges, *m_editCursor, *m_structures))
    , m_peeks(std::make_unique<PeeksSection>(*this, *m_structures))
    , m_bench(std::make_unique<WorkbenchSection>(*this, *m_calendars, *m_structures, *m_editState))
    , m_overlay(std::make_unique<OverlaySection>(*this, *m_preferences, *m_calendars, *m_structures, *m_editState))
    , m_editQueue(std::make_unique<EditQueueSection>(*this, *m_undo, *m_calendars))
    , m_workspaces(std::make_unique<WorkspacesSection>(
          *this, m_defaults, *m_preferences, *m_calendars, *m_structures, *m_accounts, *m_editState, *m_overlay))
    , m_structureSends(std::make_unique<StructureSendsSection>(*this, *m_reach, *m_structures, *m_bench))
    , m_monthView(std::make_unique<MonthViewSection>(*this, *m_overlay))
    , m_gridDrafts(std::make_unique<GridDraftsSection>(*this, *m_pickedRanges, *m_editCursor, *m_reach, *m_calendars,
          *m_structures, *m_editState, *m_bench, *m_overlay))
    , m_people(std::make_unique<PeopleSection>(
          *this, m_defaults, *m_preferences, *m_reach, *m_calendars, *m_structures, *m_editState, *m_workspaces))
    , m_polls(std::make_unique<PollsSection>(*this, *m_pickedRanges, *m_editCursor, *m_reach, *m_undo, *m_calendars,
          *m_structures, *m_pollList, *m_editState, *m_gridDrafts))
    , m_notifications(std::make_unique<NotificationsSection>(*this, *m_workspaces, *m_polls))
    , m_settingsDrafts(std::make_unique<SettingsDraftsSection>(
          *this, *m_reach, *m_undo, *m_structures, *m_editState, *m_bench, *m_workspaces, *m_polls))
    , m_structureCommands(std::make_unique<StructureCommandsSection>(
          *this, *m_reach, *m_undo, *m_calendars, *m_structures, *m_editState, *m_structureSends, *m_settingsDrafts))
    , m_reminders(std::make_unique<RemindersSection>(*this))
    , m_bookings(std::make_unique<BookingsSection>(*this, *m_pickedRanges, *m_editCursor, *m_calendars, *m_structures,
          *m_editState, *m_workspaces, *m_gridDrafts, *m_polls, *m_settingsDrafts))
    , m_gridEdits(std::make_unique<GridEditsSection>(*this, *m_pickedRanges, *m_editCursor, *m_reach, *m_undo,
          *m_calendars, *m_structures, *m_editQueue, *m_editState, *m_bench, *m_overlay, *m_workspaces, *m_gridDrafts,
          *m_polls, *m_bookings))
    , m_avoidOverlap(std::make_unique<AvoidOverlapSection>(
          *this, *m_reach, *m_calendars, *m_structures, *m_workspaces, *m_structureCommands))
    , m_navigation(std::make_unique<NavigationSection>(*this, *m_pickedRanges, *m_editCursor, *m_editState, *m_peeks,
          *m_overlay, *m_workspaces, *m_gridDrafts, *m_polls, *m_settingsDrafts, *m_structureCommands))
    , m_offlineStart(
          std::make_unique<OfflineStartSection>(*this, *m_reach, *m_calendars, *m_structures, *m_editQueue, *m_polls))
    , m_rangePanel(std::make_unique<RangePanelSection>(*this, m_defaults, *m_pickedRanges, *m_editCursor, *m_reach,
          *m_structures, *m_editState, *m_peeks, *m_workspaces, *m_gridDrafts, *m_gridEdits, *m_navigation))
    , m_liveUpdates(std::make_unique<LiveSection>(*this, *m_preferences, *m_reach, *m_eventDetails, *m_workspaces,
          *m_people, *m_polls, *m_notifications, *m_reminders, *m_avoidOverlap, *m_rangePanel))
    , m_links(std::make_unique<LinksSection>(*this, *m_workspaces, *m_people, *m_notifications))
{
    // Opened with no server. The sections take references to sections made before them, and C++
    // initialises members in the order of their declaration in the class, so a new section must be
    // declared after those it uses.
    m_scope = ServerScope::open(this, std::nullopt);
    // Registered once per process, so that Changes can be passed as a signal argument through
    // queued connections.
    static const int registered = qRegisterMetaType<CalendarModel::Changes>();
    Q_UNUSED(registered);
    // The stores tell the model when what they hold changes, so views and the
    // derived values hear of it like any other field. The model owns them, so
    // they never outlive it.
    m_reach->watchReach();
    // Comes last: by now all sections exist, the scope is open and the reach is being watched.
    startUp();
}

// The body runs before the members are destroyed, so the sections still exist during these steps.
// The followers are cleared before the sections go, because a follower's action could otherwise
// reach a section that is already destroyed.
CalendarModel::~CalendarModel()
{
    // What is under way for the last server ends with the model.
    m_scope.end();
    // The outbox written last is on disk before the model is gone (a quit).
    OutboxWriter::shared().waitForDone();
    // The sections follow nothing more as they go.
    m_followers.clear();
}

int CalendarModel::undoVersion() const
{
    return m_undo->version();
}

QString CalendarModel::peopleLayerPrefix()
{
    return PeopleStore::layerPrefix();
}

// Compares the whole text, including case; a longer message that merely contains one of these
// words still counts as an error. errorChanged uses this to clear such texts.
bool CalendarModel::isCancellation(const QString& text)
{
    // What the transport shows for a cancelled request, Qt's own word for an
    // aborted reply, and the plain word.
    static const QStringList texts { NetworkError(NetworkError::Code::Cancelled).errorDescription(),
        u"Operation canceled"_s, u"cancelled"_s };
    return texts.contains(text);
}

// The command receives the scope as it is at the moment of the call, so it belongs to the server
// in use when it began.
CommandScope CalendarModel::command() const
{
    return CommandScope(m_scope);
}

// A free function for work that holds a scope and no model pointer. When the scope gives no model
// the text is dropped; otherwise setError still filters out cancellations.
void showFailure(const ServerScope& begun, const QString& text)
{
    if (CalendarModel* model = begun.model())
        model->setError(text);
}

void CalendarModel::setLoading(bool loading)
{
    store(m_loading, loading, Field::Loading);
}

// reloadView passes the current version plus one after storing its data, so a changed number
// stands for newly applied data.
void CalendarModel::setLoadVersion(int version)
{
    store(m_loadVersion, version, Field::LoadVersion);
}

void CalendarModel::setLoadedRange(const std::optional<QString>& range)
{
    store(m_loadedRange, range, Field::LoadedRange);
}

void CalendarModel::setRefreshing(bool refreshing)
{
    store(m_refreshing, refreshing, Field::Refreshing);
}

void CalendarModel::startLoad()
{
    // The load guards itself against the model going away and against newer
    // loads; nobody waits for it here.
    load();
}

// Starts the load right away, and each call starts another. For a burst of calls use
// reloadDebounced, which runs one load for them all.
void CalendarModel::reloadSoon()
{
    startLoad();
}

void CalendarModel::reloadDebounced()
{
    // Cancelling the previous task also stops the load it may be running:
    // that load checks its task after every await, and its requests abort.
    if (m_debouncedLoad)
        m_debouncedLoad->cancel();
    // The copies of a ModelTask share their cancelled state: the one in m_debouncedLoad is what
    // the next call cancels, and the one captured below is what the timer and the load check.
    const ModelTask task;
    m_debouncedLoad = task;
    // The timers themselves are not stopped. For calls at 0, 200 and 400 ms, those firing at 600
    // and 800 ms find their task cancelled and return, and the load runs once, at 1000 ms.
    after(600ms, [this, task] {
        if (task.isCancelled())
            return;
        runLoad(task);
    });
}
