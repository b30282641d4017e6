// CalendarModel: the session: the current server, switching servers and signing out.
#include "model/accounts/AccountsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/live/LiveSection.h"
#include "model/notifications/DeviceNotifications.h"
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
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "net/OfflineCache.h"
#include "net/ServerReach.h"
#include "shared/AppProfile.h"
#include "shared/SavedState.h"

void CalendarModel::setConnection(const std::optional<Connection>& connection)
{
    if (connection != m_connection) {
        leaveServer();
        // Everything begun on the old server ends with its scope: requests
        // not yet sent stay unsent, answers and questions still to come
        // resume nothing. The next server's commands begin in a new one.
        // Another key on the same server is another scope too: it may be
        // another account.
        const ServerScope old = std::exchange(m_scope, ServerScope::open(this, connection));
        old.end();
        // The offline copy kept before accounts is the first account's to use it.
        if (const std::optional<Account> account = m_scope.account())
            OfflineCache::of(account->origin).claimUnnamed(account->id);
    }
    const std::optional<Connection> old = store(m_connection, connection, Field::Connection);
    // What the range panel learnt of free resources belongs to one server.
    if (old != m_connection)
        m_rangePanel->dropFreeResources();
    connectionChanged(old);
    // A key that another sign-in on its server replaced is forgotten, and
    // with it what the server said of it. Not before the old scope ended:
    // its account is read from it until then.
    if (old && old != m_connection) {
        [](QPointer<CalendarModel> self, Connection left) -> QCoro::Task<void> {
            QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(left.origin);
            const std::optional<Connection> saved = co_await std::move(loading);
            if (self && saved && saved->key != left.key)
                Account::forget(left.origin, left.key, self->m_defaults);
        }(this, *old);
    }
}

void CalendarModel::setConnectShown(bool shown)
{
    store(m_connectShown, shown, Field::ConnectShown);
}

QList<QUrl> CalendarModel::servers() const
{
    return Connection::known();
}

// What is under way for the current server ends there while it is still the
// model's, so that none of it reaches the next one.
void CalendarModel::leaveServer()
{
    // A held change of a repeating event joins this server's queue, and so its
    // outbox, which is sent when the server is used again. An outbox not read
    // back yet is read first, so that what waits here joins it on disk.
    const EditQueue& queue = *m_editQueue;
    if (!queue.outboxRestored()
        && (queue.pendingRepeat() || !queue.queuedEdits().isEmpty() || !queue.sendingEdits().isEmpty()))
        m_editQueue->restoreOutbox();
    m_editQueue->sendPending();
    // The reminders of this server's events are not the next one's.
    if (m_connection)
        m_reminders->withdrawReminders();
    // Display preferences waiting to go to this server go there now, with
    // the values of this moment, before the next server's values replace them.
    m_preferences->flushDisplayPrefs();
    // An unsaved settings draft is this account's: it is shown again there,
    // never in the next one, nor thrown away unasked.
    m_settingsDrafts->keepForItsAccount();

    // A failed creation's draft waiting to come back belongs to this server.
    m_gridEdits->reset();
    if (!gridDrafts().drafting())
        return;
    // A draft of an availability's editor goes with the editor, unasked. An
    // ordinary draft is left as any other leaving leaves it: a titled one is
    // made, here, through this server's client.
    if (gridDrafts().draftInEditor()) {
        gridDrafts().setDraftInEditor(std::nullopt);
        gridDrafts().setDraftPreview(std::nullopt);
        gridDrafts().setDraftFallbackTitle(std::nullopt);
        structures().setDraftStructure(std::nullopt);
    }
    editState().setSelection(std::nullopt);
}

// Nothing of one server may be shown on, or sent to, another.
void CalendarModel::connectionChanged(const std::optional<Connection>& old)
{
    if (old == m_connection)
        return;

    if (m_connection)
        ServerReach::shared().use(m_connection->origin, m_connection->key);
    if (!m_connection && old)
        OfflineCache::of(old->origin).clear(Account::of(old->origin, old->key, m_defaults).id);

    m_offlineStart->stopWatch();
    m_liveUpdates->stopLive(true);
    m_liveUpdates->reset();

    // Emptying the queues must not touch the old server's outbox file: it is
    // restored when that server is loaded again.
    m_editQueue->reset();
    m_editQueue->resetOutboxFailure();

    // Undo steps name the old server's events; run against another server
    // they would change the wrong data.
    m_undo->reset();

    // The picks kept for the next account replace the old one's.
    readAccountPicks();

    // Picked structures are the old server's; the setters let go of what the
    // picks hold (the overlay week among them) before the overlay forgets them.
    overlay().setShownStructures(std::nullopt);
    overlay().setHoverStructures(std::nullopt);
    overlay().reset();

    setOverview(std::nullopt);
    calendars().setCalendarInfos({});
    setEvents({});
    setLayers({});
    m_pollList->setPolls({});
    calendars().setSeenCalendars({});
    setLoadedRange(std::nullopt);
    settingsDrafts().setSettingsDraft(std::nullopt);
    settingsDrafts().stayInEditor();
    editState().assignEdit(std::nullopt);
    setSheet(std::nullopt);
    editState().setSelection(std::nullopt);

    // The rest of the old server's data and caches.
    calendars().setGoogle(std::nullopt);
    calendars().setICloud(std::nullopt);
    accounts().setVideoCallStatus(std::nullopt);
    structures().setRawStructures({});
    structures().setOrder({});
    structures().setLinksOrder({});
    structures().setPrivateLinks({});
    structures().setPageSlots({});
    structures().setSlotCounts({});
    m_structures->reset();
    peeks().forgetPagePreviews();
    m_eventDetails->reset();
    // The workbench's snapshot is the old account's, also on the same server.
    workbench().follow(m_scope);

    m_workspaces->reset();
    m_people->reset();

    // Work under way for the old server ends with its scope and never comes
    // back to say so: its busy marks are cleared here.
    setRefreshing(false);
    m_avoidOverlap->reset();
    // The calendars left out that are shown are the next account's own:
    // its sets still on their way from before, or none.
    accounts().reset();
    // The display preferences kept here are the next account's own, not the
    // old one's: nothing of them is shown or sent for another account.
    m_preferences->takeAccountValues(m_scope.account());
    m_notifications->reset();
    // The desktop notifications posted here for the old account go with it.
    if (old)
        DeviceNotifications::shared().accountLeft();

    // Work begun for the old server and not yet sent goes with it: the own
    // booking names its page, the poll draft its page and source events.
    editState().setOwnBooking(std::nullopt);
    m_polls->reset();
}

QCoro::Task<bool> CalendarModel::switchServer(QUrl server)
{
    // Also the current server: a switch still waiting for its key is not
    // what the user asked for last.
    const quint64 asked = askServerChange();
    if (m_connection && m_connection->origin == server)
        co_return true;
    // The key is read without running anything else inside this turn; a
    // change asked for while it is read wins, and this one stops.
    const QPointer<CalendarModel> self(this);
    QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(server);
    const std::optional<Connection> loaded = co_await std::move(loading);
    if (!self || !self->serverChangeAsked(asked) || !loaded)
        co_return false;
    loaded->choose();
    self->setConnection(loaded);
    co_return true;
}

void CalendarModel::useServer(const QUrl& server)
{
    switchServer(server);
}

void CalendarModel::signOut()
{
    if (!m_connection)
        return;
    const quint64 asked = askServerChange();
    const Connection current = *m_connection;
    // A browser session is ended on its server too. The request runs on its
    // own with a copy of the signed-out connection; signing out does not wait
    // for it, and a failing server does not stop it.
    if (current.session)
        m_scope.api().endSession();
    // What was kept for offline reading is the signed-out account's, whether
    // another server follows or none.
    OfflineCache::of(current.origin).clear(Account::of(current.origin, current.key, m_defaults).id);
    [](QPointer<CalendarModel> self, quint64 asked, Connection current) -> QCoro::Task<void> {
        // The settings forget the server at once; the key goes after.
        const std::optional<QUrl> leaving = current.origin;
        QCoro::Task<bool> forgetting = Connection::forgetLater(leaving);
        const bool removed = co_await std::move(forgetting);
        std::optional<Connection> next;
        const QList<QUrl> known = Connection::known();
        const auto other
            = std::find_if(known.cbegin(), known.cend(), [&](const QUrl& url) { return url != current.origin; });
        if (other != known.cend()) {
            const QUrl origin = *other;
            QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(origin);
            next = co_await std::move(loading);
        }
        if (!self)
            co_return;
        if (self->serverChangeAsked(asked)) {
            if (next)
                next->choose();
            self->setConnection(next);
        } else if (self->m_connection == current) {
            // Another change was asked for meanwhile and brings its own
            // server; until then the signed-out key is used no more.
            self->setConnection(std::nullopt);
        }
        // The signed-out key is forgotten, and so is what the server said of it.
        Account::forget(current.origin, current.key, self->m_defaults);
        if (!removed)
            self->setError(
                u"The key for %1 couldn’t be removed from the key store."_s.arg(Connection::label(current.origin)));
    }(this, asked, current);
}

QString CalendarModel::savedKey(SavedState::Setting setting) const
{
    const std::optional<Account> account = m_scope.account();
    if (!account)
        return SavedState::formerKey(setting, QUrl());
    Defaults defaults = m_defaults;
    return SavedState::claim(setting, *account, defaults);
}

void CalendarModel::readAccountPicks()
{
    calendars().restoreActiveCalendar();
    m_editState->restoreLastStructure();
    m_rangePanel->readSlotsPick(savedKey(SavedState::Setting::RangeSlotsPick));
    m_workspaces->readShownBookings(savedKey(SavedState::Setting::ShownBookings));
}

void CalendarModel::askWhoseKey(const ServerScope& begun)
{
    const std::optional<Account> account = begun.account();
    if (!account || !account->byKey() || !begun.firstAskForKey())
        return;
    // The server itself: a kept answer would name whoever it was kept for.
    AdminAPI api = begun.api();
    api.serverOnly = true;
    [](ServerScope scope, AdminAPI client) -> QCoro::Task<void> {
        // On failure, not now: the key's identity stands for the account meanwhile.
        QCoro::Task<Tried<PeopleList>> listing = tried(scope, client.people());
        const Tried<PeopleList> listed = co_await std::move(listing);
        if (listed && listed->me)
            scope->accountNamed(scope, listed->me->userId);
    }(begun, api);
}

void CalendarModel::accountNamed(const ServerScope& begun, qint64 userId)
{
    if (begun.ended() || !(begun == m_scope) || !begun.connection())
        return;
    const Connection connection = *begun.connection();
    const Account before = *begun.account();
    // Only the key's identity gives way to the user's: once named, the
    // account of a scope stays, so nothing of it is ever saved as another's.
    if (!before.byKey())
        return;
    const QString formerOutbox = AppProfile::supportFolder() + u'/' + EditQueueSection::outboxName(before);
    const Account after = Account::remember(connection.origin, connection.key, userId, m_defaults);
    SavedState::move(before, after, m_defaults);
    m_preferences->accountRenamed(before, after);
    m_shownAgain->renamed(before, after);
    OfflineCache::of(connection.origin).rename(before.id, after.id);
    m_editQueue->outboxRenamed(formerOutbox);
    readAccountPicks();
}
