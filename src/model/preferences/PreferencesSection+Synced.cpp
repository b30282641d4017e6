// The display preferences kept in step with the server: hidden calendars and layers, the calendar order,
// and the record sent one second after the last change.
#include "model/preferences/PreferencesSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kSendWait = 1s;
const QString kUnsent = u"displayPrefsUnsent"_s;
// The record key (`SavedState::Setting::DisplayPrefs`) of the account whose
// values the profile's own keys hold.
const QString kOwner = u"displayPrefsOwner"_s;
const QString kSyncedDisplayPrefix = u"structureDisplay."_s;
const QString kSyncedMarqueePrefix = u"bookingsMarquee."_s;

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

/// Whether two clients speak for one account: one server, one key.
bool sameAccount(const AdminAPI& a, const AdminAPI& b)
{
    return a.origin == b.origin && a.key == b.key && a.session == b.session;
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

void PreferencesSection::setShown(bool shown, const QString& id, const QSet<QString>& marquees)
{
    QSet<QString> hidden = m_hiddenStructures;
    if (!shown) {
        hidden.insert(id);
        setHiddenStructures(hidden);
        return;
    }
    hidden.remove(id);
    if (marquees.contains(id))
        for (const QString& other : marquees)
            if (other != id)
                hidden.insert(other);
    setHiddenStructures(hidden);
}

// ---- The record ----

DisplayPrefs PreferencesSection::displayPrefs() const
{
    DisplayPrefs prefs;
    for (const QString& key : m_defaults.keys()) {
        if (key.startsWith(kSyncedDisplayPrefix)) {
            if (const auto text = m_defaults.string(key))
                prefs.structureDisplay.insert(key.mid(kSyncedDisplayPrefix.size()), *text);
        } else if (key.startsWith(kSyncedMarqueePrefix)) {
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

// The mark of a failed send belongs to the account it failed for: the values
// of this machine are newer than that account's, not than every account's.
// A mark from before the marks were kept per server counts for every account;
// one from before they were kept per account is taken by the server's next
// account to come (`takeAccountValues`).
QStringList PreferencesSection::unsentMarks() const
{
    const QVariant stored = m_defaults.value(kUnsent);
    if (m_defaults.boolean(kUnsent) != std::nullopt)
        return {};
    return stored.typeId() == QMetaType::QString ? QStringList { stored.toString() } : stored.toStringList();
}

void PreferencesSection::setUnsentMarks(const QStringList& marks)
{
    if (marks.isEmpty())
        m_defaults.remove(kUnsent);
    else
        m_defaults.set(kUnsent, marks);
}

bool PreferencesSection::displayPrefsUnsent(const Account& account) const
{
    if (m_defaults.boolean(kUnsent) == true)
        return true;
    return unsentMarks().contains(SavedState::accountText(account));
}

void PreferencesSection::setDisplayPrefsUnsent(const Account& account, bool unsent)
{
    QStringList marks = unsentMarks();
    marks.removeAll(SavedState::accountText(account));
    if (unsent)
        marks.append(SavedState::accountText(account));
    setUnsentMarks(marks);
}

// ---- Per account ----

void PreferencesSection::takeAccountValues(const std::optional<Account>& account)
{
    if (!account)
        return;
    QStringList marks = unsentMarks();
    if (marks.removeAll(account->origin.toString()) > 0) {
        marks.append(SavedState::accountText(*account));
        setUnsentMarks(marks);
    }
    const QString own = SavedState::key(SavedState::Setting::DisplayPrefs, *account);
    const std::optional<QString> owner = m_defaults.string(kOwner);
    if (owner == own)
        return;
    m_defaults.set(kOwner, own);
    // The values kept before accounts are the first account's.
    if (!owner)
        return;
    m_defaults.set(*owner, QJsonDocument(displayPrefs().toJson()).toJson(QJsonDocument::Compact));
    DisplayPrefs next;
    if (m_defaults.contains(own)) {
        try {
            next = json::decode<DisplayPrefs>(m_defaults.value(own).toByteArray());
        } catch (const json::DecodeError&) {
            // A damaged record costs only itself: the account starts afresh.
        }
        m_defaults.remove(own);
    }
    applyDisplayPrefs(next);
}

void PreferencesSection::accountRenamed(const Account& before, const Account& after)
{
    QStringList marks = unsentMarks();
    if (marks.removeAll(SavedState::accountText(before)) > 0) {
        marks.append(SavedState::accountText(after));
        setUnsentMarks(marks);
    }
    if (m_defaults.string(kOwner) != SavedState::key(SavedState::Setting::DisplayPrefs, before))
        return;
    m_defaults.set(kOwner, SavedState::key(SavedState::Setting::DisplayPrefs, after));
    m_defaults.remove(SavedState::key(SavedState::Setting::DisplayPrefs, after));
}

// ---- Sending ----

void PreferencesSection::displayPrefsChanged()
{
    if (m_applyingDisplayPrefs || !core().connection())
        return;
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    // A send already under way for another account keeps going and writes
    // its own account's mark; one for this account is outrun by the new one.
    if (m_displayPrefsSend && sameAccount(m_displayPrefsSend->api, api))
        m_displayPrefsSend->task.cancel();
    const ModelTask task;
    m_displayPrefsSend = PrefsSend { task, begun, api };
    core().after(kSendWait, [this, task] {
        if (task.isCancelled() || !m_displayPrefsSend || !(m_displayPrefsSend->task == task)
            || m_displayPrefsSend->sending)
            return;
        sendDisplayPrefs(task, m_displayPrefsSend->begun, m_displayPrefsSend->api);
    });
}

QCoro::Task<void> PreferencesSection::sendDisplayPrefs(ModelTask task, ServerScope begun, AdminAPI api)
{
    QPointer<CalendarModel> alive(&core());
    if (m_displayPrefsSend && m_displayPrefsSend->task == task)
        m_displayPrefsSend->sending = true;
    // A send begun in a scope ends in it: cut off by a switch, it still
    // hears its own server's answer, writes its own account's mark and ends.
    // Once the scope has ended, the values kept here are another account's:
    // nothing is sent, and the account's own stay marked unsent.
    bool sent = false;
    if (!begun.ended()) {
        // The values of the moment of sending, not those of the first change.
        const DisplayPrefs record = displayPrefs();
        const CommandScope command(begun);
        const auto save = [record](const AdminAPI& client) { return client.saveDisplayPrefs(record); };
        // Never told: a record not sent stays this machine's alone, its
        // account marked, and its next read sends it again.
        QCoro::Task<Tried<void>> sending = command.send(save, { OnFailure::Handled, OnSwitch::GoOn });
        sent = (co_await std::move(sending)).ok();
    }
    if (!alive || task.isCancelled())
        co_return;
    setDisplayPrefsUnsent(Account::of(api.origin, api.key), !sent);
    if (m_displayPrefsSend && m_displayPrefsSend->task == task)
        m_displayPrefsSend.reset();
}

QCoro::Task<void> PreferencesSection::flushDisplayPrefs()
{
    if (!m_displayPrefsSend || m_displayPrefsSend->sending)
        co_return;
    const PrefsSend waiting = *m_displayPrefsSend;
    QCoro::Task<void> sending = sendDisplayPrefs(waiting.task, waiting.begun, waiting.api);
    co_await std::move(sending);
}

// ---- Reading ----

QCoro::Task<void> PreferencesSection::readDisplayPrefs(AdminAPI api)
{
    QPointer<CalendarModel> alive(&core());
    const auto sendingHere = [&] { return m_displayPrefsSend && sameAccount(m_displayPrefsSend->api, api); };
    if (sendingHere())
        co_return;
    if (displayPrefsUnsent(Account::of(api.origin, api.key))) {
        displayPrefsChanged();
        co_return;
    }
    QCoro::Task<Tried<std::optional<DisplayPrefs>>> reading = tried(api.displayPrefs());
    const Tried<std::optional<DisplayPrefs>> read = co_await std::move(reading);
    if (!read)
        co_return;
    const std::optional<DisplayPrefs>& remote = *read;
    // Another account's values never apply to this one's session.
    if (!alive || !core().connection() || core().connection()->origin != api.origin
        || core().connection()->key != api.key)
        co_return;
    if (!remote) {
        displayPrefsChanged();
        co_return;
    }
    if (sendingHere() || *remote == displayPrefs())
        co_return;

    applyDisplayPrefs(*remote);
}

void PreferencesSection::applyDisplayPrefs(const DisplayPrefs& prefs)
{
    m_applyingDisplayPrefs = true;
    if (asSet(prefs.hiddenCalendars) != m_hiddenCalendars)
        setHiddenCalendars(asSet(prefs.hiddenCalendars));
    if (asSet(prefs.sidebarHidden) != m_sidebarHidden)
        setSidebarHidden(asSet(prefs.sidebarHidden));
    if (asSet(prefs.hiddenStructures) != m_hiddenStructures)
        setHiddenStructures(asSet(prefs.hiddenStructures));
    if (prefs.calendarOrder != m_calendarOrder)
        setCalendarOrder(prefs.calendarOrder);
    Defaults& defaults = m_defaults;
    for (const QString& key : defaults.keys())
        if (key.startsWith(kSyncedDisplayPrefix) || key.startsWith(kSyncedMarqueePrefix))
            defaults.remove(key);
    for (auto it = prefs.structureDisplay.cbegin(); it != prefs.structureDisplay.cend(); ++it)
        defaults.set(kSyncedDisplayPrefix + it.key(), it.value());
    for (auto it = prefs.bookingsMarquee.cbegin(); it != prefs.bookingsMarquee.cend(); ++it)
        if (it.value())
            defaults.set(kSyncedMarqueePrefix + it.key(), true);
    bumpStyle();
    m_applyingDisplayPrefs = false;
}
