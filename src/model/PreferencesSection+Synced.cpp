// The display preferences kept in step with the server: hidden calendars and layers, the calendar order,
// and the record sent one second after the last change.
#include "model/PreferencesSection.h"

#include "model/CalendarModel.h"
#include "model/ServerScope.h"
#include "model/WorkspacesSection.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Each change to a synced preference starts this wait anew for the current server, so a burst of
// changes leads to one save holding the final values.
constexpr auto kSendWait = 1s;
// Holds the origins of the servers whose last save failed, as a string list; a single string and a
// plain boolean are also understood when read.
const QString kUnsent = u"displayPrefsUnsent"_s;
// Per-id settings are stored as one key each, the prefix followed by the id, and displayPrefs
// finds them again by that prefix.
const QString kSyncedDisplayPrefix = u"structureDisplay."_s;
const QString kSyncedMarqueePrefix = u"bookingsMarquee."_s;

// A QSet has no fixed order. Sorting gives equal sets equal lists, so that records can be compared
// with == and stored values don't shuffle.
QStringList sorted(const QSet<QString>& ids)
{
    QStringList list(ids.cbegin(), ids.cend());
    list.sort();
    return list;
}

QSet<QString> asSet(const QStringList& ids)
{
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace

// ---- Stored values ----

void PreferencesSection::syncedSetChanged(const QString& key, const QSet<QString>& ids)
{
    m_defaults.set(key, sorted(ids));
    displayPrefsChanged();
}

void PreferencesSection::setHiddenCalendars(const QSet<QString>& ids)
{
    store(m_hiddenCalendars, ids, ModelField::HiddenCalendars);
    syncedSetChanged(u"hiddenCalendars"_s, m_hiddenCalendars);
}

void PreferencesSection::setSidebarHidden(const QSet<QString>& ids)
{
    store(m_sidebarHidden, ids, ModelField::SidebarHidden);
    syncedSetChanged(u"sidebarHidden"_s, m_sidebarHidden);
}

void PreferencesSection::setHiddenStructures(const QSet<QString>& ids)
{
    store(m_hiddenStructures, ids, ModelField::HiddenStructures);
    syncedSetChanged(u"hiddenStructures"_s, m_hiddenStructures);
}

void PreferencesSection::setCalendarOrder(const QStringList& ids)
{
    store(m_calendarOrder, ids, ModelField::CalendarOrder);
    m_defaults.set(u"calendarOrder"_s, m_calendarOrder);
    displayPrefsChanged();
}

void PreferencesSection::setHiddenFolded(bool folded)
{
    // Stays on this machine: it is stored, but starts no send and is not part of the record that
    // displayPrefs builds.
    store(m_hiddenFolded, folded, ModelField::HiddenFolded);
    m_defaults.set(u"hiddenFolded"_s, m_hiddenFolded);
}

// ---- Commands ----

void PreferencesSection::hideInSidebar(const QString& id, bool hidden)
{
    QSet<QString> ids = m_sidebarHidden;
    if (hidden)
        ids.insert(id);
    else
        ids.remove(id);
    setSidebarHidden(ids);
}

// Showing a marquee structure hides every other marquee among the model's layers and the resource
// layers. With A hidden and B shown, both marquees, setShown(true, A) takes A out of the hidden
// set and puts B in. All of it goes through one setHiddenStructures call, so it is stored as one
// change.
void PreferencesSection::setShown(bool shown, const QString& id)
{
    QSet<QString> hidden = m_hiddenStructures;
    if (!shown) {
        hidden.insert(id);
        setHiddenStructures(hidden);
        return;
    }
    hidden.remove(id);
    if (display(id) == StructureDisplay::Marquee) {
        const auto hideOtherMarquees = [&](const QList<StructureLayer>& layers) {
            for (const StructureLayer& layer : layers)
                if (layer.id() != id && display(layer.id()) == StructureDisplay::Marquee)
                    hidden.insert(layer.id());
        };
        hideOtherMarquees(core().layers());
        hideOtherMarquees(core().workspaces().resourceLayers());
    }
    setHiddenStructures(hidden);
}

// ---- The record ----

DisplayPrefs PreferencesSection::displayPrefs() const
{
    DisplayPrefs prefs;
    // The per-id settings are gathered from the stored keys, since no member mirrors them:
    // "structureDisplay.abc" becomes the entry "abc".
    for (const QString& key : m_defaults.keys()) {
        if (key.startsWith(kSyncedDisplayPrefix)) {
            if (const auto text = m_defaults.string(key))
                prefs.structureDisplay.insert(key.mid(kSyncedDisplayPrefix.size()), *text);
        } else if (key.startsWith(kSyncedMarqueePrefix)) {
            // Only true values enter the record. A key that is false counts the same as one that
            // is missing, which matches how readDisplayPrefs writes them back.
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
bool PreferencesSection::displayPrefsUnsent(const QUrl& origin) const
{
    const QVariant stored = m_defaults.value(kUnsent);
    // A mark from before the marks were kept per server counts for any server.
    if (m_defaults.boolean(kUnsent) == true)
        return true;
    const QStringList origins
        = stored.typeId() == QMetaType::QString ? QStringList { stored.toString() } : stored.toStringList();
    return origins.contains(origin.toString());
}

void PreferencesSection::setDisplayPrefsUnsent(const QUrl& origin, bool unsent)
{
    const QVariant stored = m_defaults.value(kUnsent);
    QStringList origins;
    // A boolean mark names no server, so nothing of it is carried over: success removes the key,
    // and failure leaves a list with just this origin.
    if (m_defaults.boolean(kUnsent) == std::nullopt)
        origins = stored.typeId() == QMetaType::QString ? QStringList { stored.toString() } : stored.toStringList();
    // Removed first in both cases, so a server that fails twice is still listed once.
    origins.removeAll(origin.toString());
    if (unsent)
        origins.append(origin.toString());
    if (origins.isEmpty())
        m_defaults.remove(kUnsent);
    else
        m_defaults.set(kUnsent, origins);
}

// ---- Sending ----

void PreferencesSection::displayPrefsChanged()
{
    // While readDisplayPrefs applies the server's values, its setters end up here too; without the
    // flag those values would be sent straight back.
    if (m_applyingDisplayPrefs || !core().connection())
        return;
    const AdminAPI api = core().scope().api();
    // A send already under way to another server keeps going and writes its
    // own server's mark; one to this server is outrun by the new one.
    if (m_displayPrefsSend && m_displayPrefsSend->api.origin == api.origin)
        m_displayPrefsSend->task.cancel();
    // A fresh task identifies this change. Timers and sends compare theirs with the one in
    // m_displayPrefsSend to learn whether they are still current.
    const ModelTask task;
    m_displayPrefsSend = PrefsSend { task, api };
    core().after(kSendWait, [this, task] {
        // Earlier timers still fire and must find out that they are outdated. With changes at 0 s
        // and 0.4 s, the timer at 1 s finds its task cancelled and the one at 1.4 s sends. The
        // `sending` test covers a flush that has already begun this send.
        if (task.isCancelled() || !m_displayPrefsSend || !(m_displayPrefsSend->task == task)
            || m_displayPrefsSend->sending)
            return;
        sendDisplayPrefs(task, m_displayPrefsSend->api);
    });
}

QCoro::Task<void> PreferencesSection::sendDisplayPrefs(ModelTask task, AdminAPI api)
{
    QPointer<CalendarModel> alive(&core());
    // Marked before the first suspension, so that neither the timer nor flushDisplayPrefs starts
    // the same send twice.
    if (m_displayPrefsSend && m_displayPrefsSend->task == task)
        m_displayPrefsSend->sending = true;
    // The values of the moment of sending, not those of the first change.
    const DisplayPrefs record = displayPrefs();
    bool sent = true;
    try {
        co_await api.saveDisplayPrefs(record);
    } catch (const ScopeEnded&) {
        // The end of the scope is not a failed save, so it must pass the catch-all below and
        // leaves no unsent mark.
        throw;
    } catch (...) {
        sent = false;
    }
    // The model may be gone after the wait, so `alive` is tested before any member is touched. A
    // cancelled send writes no mark because the newer send to the same server will write its own.
    if (!alive || task.isCancelled())
        co_return;
    setDisplayPrefsUnsent(api.origin, !sent);
    // A change made for another server may have put its own send here meanwhile; that one must
    // stay.
    if (m_displayPrefsSend && m_displayPrefsSend->task == task)
        m_displayPrefsSend.reset();
}

QCoro::Task<void> PreferencesSection::flushDisplayPrefs()
{
    // Sends a waiting record now instead of after the rest of its second. A send already under way
    // is not awaited: the call returns at once.
    if (!m_displayPrefsSend || m_displayPrefsSend->sending)
        co_return;
    // A copy, because sendDisplayPrefs resets the member when it finishes.
    const PrefsSend waiting = *m_displayPrefsSend;
    co_await sendDisplayPrefs(waiting.task, waiting.api);
}

// ---- Reading ----

QCoro::Task<void> PreferencesSection::readDisplayPrefs(AdminAPI api)
{
    QPointer<CalendarModel> alive(&core());
    const auto sendingHere = [&] { return m_displayPrefsSend && m_displayPrefsSend->api.origin == api.origin; };
    // A local change waiting to go to this server is newer than what the server holds, so nothing
    // is read.
    if (sendingHere())
        co_return;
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
        co_return;
    }
    // Another server's values never apply to this one's session.
    if (!alive || !core().connection() || core().connection()->origin != api.origin)
        co_return;
    // The server has no record yet, so it is given this machine's.
    if (!remote) {
        displayPrefsChanged();
        co_return;
    }
    // Asked again after the wait, as the user may have changed something while the answer was on
    // its way.
    if (sendingHere() || *remote == displayPrefs())
        co_return;

    // Nothing suspends until the flag is cleared, so no change from elsewhere can fall into this
    // stretch and go unsent.
    m_applyingDisplayPrefs = true;
    // Compared as sets, so a server list that differs only in order causes no store.
    if (asSet(remote->hiddenCalendars) != m_hiddenCalendars)
        setHiddenCalendars(asSet(remote->hiddenCalendars));
    if (asSet(remote->sidebarHidden) != m_sidebarHidden)
        setSidebarHidden(asSet(remote->sidebarHidden));
    if (asSet(remote->hiddenStructures) != m_hiddenStructures)
        setHiddenStructures(asSet(remote->hiddenStructures));
    if (remote->calendarOrder != m_calendarOrder)
        setCalendarOrder(remote->calendarOrder);
    Defaults& defaults = m_defaults;
    // The per-id keys are replaced as a whole: one the server no longer lists must not survive
    // here and return with the next send.
    for (const QString& key : defaults.keys())
        if (key.startsWith(kSyncedDisplayPrefix) || key.startsWith(kSyncedMarqueePrefix))
            defaults.remove(key);
    for (auto it = remote->structureDisplay.cbegin(); it != remote->structureDisplay.cend(); ++it)
        defaults.set(kSyncedDisplayPrefix + it.key(), it.value());
    for (auto it = remote->bookingsMarquee.cbegin(); it != remote->bookingsMarquee.cend(); ++it)
        if (it.value())
            defaults.set(kSyncedMarqueePrefix + it.key(), true);
    bumpStyle();
    m_applyingDisplayPrefs = false;
}
