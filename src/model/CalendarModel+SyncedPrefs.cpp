// CalendarModel: the display preferences kept in step with the server: hidden calendars and layers,
// the calendar order, and the record sent one second after the last change.
#include "model/CalendarModel.h"
#include "model/WorkspacesSection.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Counted from the latest change, as each change to the same server starts the wait anew.
constexpr auto kSendWait = 1s;
const QString kUnsent = u"displayPrefsUnsent"_s;
// The rest of such a key is the structure's id: "structureDisplay.a1" belongs to "a1". Reading and
// writing the record both rely on this form.
const QString kSyncedDisplayPrefix = u"structureDisplay."_s;
const QString kSyncedMarqueePrefix = u"bookingsMarquee."_s;

QStringList sorted(const QSet<QString>& ids)
{
    // A QSet has no fixed order. Sorting gives equal sets equal lists, which the comparison of
    // whole records in readDisplayPrefs() needs.
    QStringList list(ids.cbegin(), ids.cend());
    list.sort();
    return list;
}

QSet<QString> asSet(const QStringList& ids)
{
    // Used to compare a list from the server by content, so its order and duplicates don't matter.
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace

// ---- Stored values ----

void CalendarModel::syncedSetChanged(const QString& key, const QSet<QString>& ids)
{
    // The local copy is written even while the server's values are being applied; only the sending
    // is held back then, inside displayPrefsChanged().
    m_defaults.set(key, sorted(ids));
    displayPrefsChanged();
}

void CalendarModel::setHiddenCalendars(const QSet<QString>& ids)
{
    store(m_hiddenCalendars, ids, Field::HiddenCalendars);
    syncedSetChanged(u"hiddenCalendars"_s, m_hiddenCalendars);
}

void CalendarModel::setSidebarHidden(const QSet<QString>& ids)
{
    store(m_sidebarHidden, ids, Field::SidebarHidden);
    syncedSetChanged(u"sidebarHidden"_s, m_sidebarHidden);
}

void CalendarModel::setHiddenStructures(const QSet<QString>& ids)
{
    store(m_hiddenStructures, ids, Field::HiddenStructures);
    syncedSetChanged(u"hiddenStructures"_s, m_hiddenStructures);
}

void CalendarModel::setCalendarOrder(const QStringList& ids)
{
    store(m_calendarOrder, ids, Field::CalendarOrder);
    // Kept as it is, not sorted: here the order is the value.
    m_defaults.set(u"calendarOrder"_s, m_calendarOrder);
    displayPrefsChanged();
}

void CalendarModel::setHiddenFolded(bool folded)
{
    store(m_hiddenFolded, folded, Field::HiddenFolded);
    // Stays on this machine: it is not part of displayPrefs() and starts no send.
    m_defaults.set(u"hiddenFolded"_s, m_hiddenFolded);
}

// ---- Commands ----

void CalendarModel::hideInSidebar(const QString& id, bool hidden)
{
    QSet<QString> ids = m_sidebarHidden;
    if (hidden)
        ids.insert(id);
    else
        ids.remove(id);
    setSidebarHidden(ids);
}

void CalendarModel::setShown(bool shown, const QString& id)
{
    QSet<QString> hidden = m_hiddenStructures;
    if (!shown) {
        hidden.insert(id);
        setHiddenStructures(hidden);
        return;
    }
    hidden.remove(id);
    // Showing one marquee hides the others. If "a" and "b" are both marquees and "a" is shown,
    // showing "b" takes "b" out of the hidden set and puts "a" in.
    if (display(id) == StructureDisplay::Marquee) {
        const auto hideOtherMarquees = [&](const QList<StructureLayer>& layers) {
            for (const StructureLayer& layer : layers)
                if (layer.id() != id && display(layer.id()) == StructureDisplay::Marquee)
                    hidden.insert(layer.id());
        };
        hideOtherMarquees(m_layers);
        hideOtherMarquees(m_workspaces->resourceLayers());
    }
    // Stored once, after all the ids are gathered, so the whole switch counts as one change.
    setHiddenStructures(hidden);
}

// ---- The record ----

DisplayPrefs CalendarModel::displayPrefs() const
{
    DisplayPrefs prefs;
    // The display of each structure and its marquee mark are read from the defaults by key prefix;
    // the sets and the order below come from members.
    for (const QString& key : m_defaults.keys()) {
        if (key.startsWith(kSyncedDisplayPrefix)) {
            if (const auto text = m_defaults.string(key))
                prefs.structureDisplay.insert(key.mid(kSyncedDisplayPrefix.size()), *text);
        } else if (key.startsWith(kSyncedMarqueePrefix)) {
            // Only true is recorded, so a stored false and a missing key give the same record.
            if (m_defaults.boolean(key) == true)
                prefs.bookingsMarquee.insert(key.mid(kSyncedMarqueePrefix.size()), true);
        }
    }
    prefs.hiddenCalendars = sorted(m_hiddenCalendars);
    prefs.sidebarHidden = sorted(m_sidebarHidden);
    prefs.hiddenStructures = sorted(m_hiddenStructures);
    prefs.calendarOrder = m_calendarOrder;
    return prefs;
}

// The mark of a failed send belongs to the server it failed on: the values
// of this machine are newer than that server's, not than every server's.
bool CalendarModel::displayPrefsUnsent(const QUrl& origin) const
{
    // The mark may have three forms: the boolean true, one origin as a string, or a list of
    // origins.
    const QVariant stored = m_defaults.value(kUnsent);
    // A mark from before the marks were kept per server counts for any server.
    if (m_defaults.boolean(kUnsent) == true)
        return true;
    const QStringList origins
        = stored.typeId() == QMetaType::QString ? QStringList { stored.toString() } : stored.toStringList();
    return origins.contains(origin.toString());
}

void CalendarModel::setDisplayPrefsUnsent(const QUrl& origin, bool unsent)
{
    const QVariant stored = m_defaults.value(kUnsent);
    QStringList origins;
    // A boolean mark is not carried over. After a successful send the list stays empty and the key
    // goes; after a failed one only this origin is marked.
    if (m_defaults.boolean(kUnsent) == std::nullopt)
        origins = stored.typeId() == QMetaType::QString ? QStringList { stored.toString() } : stored.toStringList();
    // Removed before it may be added again, so an origin is listed once at most.
    origins.removeAll(origin.toString());
    if (unsent)
        origins.append(origin.toString());
    if (origins.isEmpty())
        m_defaults.remove(kUnsent);
    else
        m_defaults.set(kUnsent, origins);
}

// ---- Sending ----

void CalendarModel::displayPrefsChanged()
{
    // While the server's own values are being applied, the setters must not send them back.
    if (m_applyingDisplayPrefs || !m_connection)
        return;
    const AdminAPI api = m_scope.api();
    // A send already under way to another server keeps going and writes its
    // own server's mark; one to this server is outrun by the new one.
    if (m_displayPrefsSend && m_displayPrefsSend->api.origin == api.origin)
        m_displayPrefsSend->task.cancel();
    // The task serves as the identity of this send: the timer and sendDisplayPrefs() compare it
    // with the stored one to see whether they are still current.
    const ModelTask task;
    m_displayPrefsSend = PrefsSend { task, api };
    // Old timers still fire and stop themselves. With changes at 0 s and 0.4 s, the first timer
    // finds its task cancelled at 1 s and the second sends at 1.4 s. The stored task differs if a
    // send to another server took the place, and `sending` is set if a flush came first.
    after(kSendWait, [this, task] {
        if (task.isCancelled() || !m_displayPrefsSend || !(m_displayPrefsSend->task == task)
            || m_displayPrefsSend->sending)
            return;
        sendDisplayPrefs(task, m_displayPrefsSend->api);
    });
}

QCoro::Task<void> CalendarModel::sendDisplayPrefs(ModelTask task, AdminAPI api)
{
    // The model may be gone when the request returns, so members are reached through this pointer
    // after the await.
    QPointer<CalendarModel> self(this);
    if (m_displayPrefsSend && m_displayPrefsSend->task == task)
        m_displayPrefsSend->sending = true;
    // The values of the moment of sending, not those of the first change.
    const DisplayPrefs record = displayPrefs();
    bool sent = true;
    try {
        co_await api.saveDisplayPrefs(record);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        // A failure shows no error. It becomes the unsent mark, which makes the next
        // readDisplayPrefs() send this machine's values instead of taking the server's.
        sent = false;
    }
    // A cancelled send leaves the mark alone, since the newer send to that server will write it.
    if (!self || task.isCancelled())
        co_return;
    self->setDisplayPrefsUnsent(api.origin, !sent);
    // A send to another server may have been stored meanwhile; only this one's own entry is
    // cleared.
    if (self->m_displayPrefsSend && self->m_displayPrefsSend->task == task)
        self->m_displayPrefsSend.reset();
}

QCoro::Task<void> CalendarModel::flushDisplayPrefs()
{
    // A send already under way is not awaited here: the call returns at once.
    if (!m_displayPrefsSend || m_displayPrefsSend->sending)
        co_return;
    // A copy, because the stored entry is cleared when the send ends. The timer that is still
    // running then finds nothing to do.
    const PrefsSend waiting = *m_displayPrefsSend;
    co_await sendDisplayPrefs(waiting.task, waiting.api);
}

// ---- Reading ----

QCoro::Task<void> CalendarModel::readDisplayPrefs(AdminAPI api)
{
    QPointer<CalendarModel> self(this);
    // Reads through `self`, so after an await it may be called only once `self` has been checked.
    const auto sendingHere
        = [&] { return self->m_displayPrefsSend && self->m_displayPrefsSend->api.origin == api.origin; };
    // A change that waits or is being sent to this server is newer than what it would answer.
    if (sendingHere())
        co_return;
    // After a failed send the local values go out again and the server's are not read.
    if (displayPrefsUnsent(api.origin)) {
        displayPrefsChanged();
        co_return;
    }
    std::optional<DisplayPrefs> remote;
    try {
        remote = co_await api.displayPrefs();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        // A failed read changes nothing and shows nothing; the local values stay in use.
        co_return;
    }
    // Another server's values never apply to this one's session.
    if (!self || !self->m_connection || self->m_connection->origin != api.origin)
        co_return;
    // A server without a record gets the values of this machine.
    if (!remote) {
        self->displayPrefsChanged();
        co_return;
    }
    // Asked again, since the user may have changed something during the read; that change wins
    // over the answer.
    if (sendingHere() || *remote == self->displayPrefs())
        co_return;

    // Must stay set until the last value is written, or the setters below would schedule a send.
    // No await lies in between.
    self->m_applyingDisplayPrefs = true;
    if (asSet(remote->hiddenCalendars) != self->m_hiddenCalendars)
        self->setHiddenCalendars(asSet(remote->hiddenCalendars));
    if (asSet(remote->sidebarHidden) != self->m_sidebarHidden)
        self->setSidebarHidden(asSet(remote->sidebarHidden));
    if (asSet(remote->hiddenStructures) != self->m_hiddenStructures)
        self->setHiddenStructures(asSet(remote->hiddenStructures));
    if (remote->calendarOrder != self->m_calendarOrder)
        self->setCalendarOrder(remote->calendarOrder);
    Defaults& defaults = self->m_defaults;
    // The old entries go first, so a structure missing from the server's record doesn't keep its
    // former display.
    for (const QString& key : defaults.keys())
        if (key.startsWith(kSyncedDisplayPrefix) || key.startsWith(kSyncedMarqueePrefix))
            defaults.remove(key);
    for (auto it = remote->structureDisplay.cbegin(); it != remote->structureDisplay.cend(); ++it)
        defaults.set(kSyncedDisplayPrefix + it.key(), it.value());
    for (auto it = remote->bookingsMarquee.cbegin(); it != remote->bookingsMarquee.cend(); ++it)
        if (it.value())
            defaults.set(kSyncedMarqueePrefix + it.key(), true);
    // The values just written live in the defaults and not in a member of their own, so raising
    // this number is what marks the change.
    self->store(self->m_styleVersion, self->m_styleVersion + 1, Field::StyleVersion);
    self->m_applyingDisplayPrefs = false;
}
