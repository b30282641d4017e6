/*
 * Loads people, their free time and the user's sharing settings into the base store, and sends the
 * user's changes to the server. An edit shown at once goes into the store first; a command scope
 * then carries the request, and the answer decides whether the edit stays, is put back or is read
 * again. A scope taken before a wait tells afterwards whether the model still shows the same
 * session. Several plain actions share `performPeople`, which ends in `reloadPeople`, and that in
 * turn corrects the busy calendars and loads the picks' free time. Joining by link takes two
 * calls: `askToJoin` asks and previews, and `joinAsked` sends the join once the model is on the
 * answered connection.
 */
#include "model/people/PeopleSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/Ask.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "base/QuotedText.h"

#include <QLocale>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// A day key of the load window as midnight of that day here; none when it doesn't read.
std::optional<QDateTime> peopleDayStart(const QString& key)
{
    // The C locale keeps the parse independent of the user's language and digits. A key such as
    // "2025-02-30" matches the pattern but is no real date, so it ends as none too.
    const QDate date = QLocale::c().toDate(key, u"yyyy-MM-dd"_s);
    if (!date.isValid())
        return std::nullopt;
    // `startOfDay` gives the first moment that exists on that day: where a clock change skips
    // midnight, this is the first valid time after it, not an invalid one.
    return date.startOfDay(QTimeZone::systemTimeZone());
}

} // namespace

// The section keeps references to the other sections, so they have to outlive it.
PeopleSection::PeopleSection(CalendarModel& core, Defaults settings, PreferencesSection& preferences,
    ReachSection& reach, CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState,
    WorkspacesSection& workspaces)
    : PeopleStore(std::move(settings))
    , ModelSection(core)
    , m_preferences(preferences)
    , m_reach(reach)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editState(editState)
    , m_workspaces(workspaces)
{
    // The store reports its changes through this hook, which turns them into a mark on the model's
    // People field. The lambda holds `this`, so the section has to stay at its address while the
    // store can call it.
    onChanged = [this] { mark(ModelField::People); };
}

// ---- Loads ----

QCoro::Task<void> PeopleSection::reloadPeople(bool sharing)
{
    if (!core().connection() || m_reach.offline())
        co_return;
    // Taken before the first wait, so that a change of session during the load can be noticed
    // below.
    const ServerScope begun = core().scope();
    const AdminAPI api = core().scope().api();
    QCoro::Task<void> loading = load(api, sharing);
    co_await std::move(loading);
    if (begun.ended())
        co_return;
    // The correction comes after the load because it judges the sharing settings now held. It may
    // start a save of its own, which ends in `loadPeopleSpans` and not in this method, so the two
    // don't call each other in a circle.
    begun->people().dropUndodgeableSharing();
    QCoro::Task<void> loadingSpans = begun->people().loadPeopleSpans(true);
    co_await std::move(loadingSpans);
}

// With `fresh` false, as after a pick, the store may use the spans it holds; reloads and sharing
// saves pass true, since the answers themselves may have changed.
QCoro::Task<void> PeopleSection::loadPeopleSpans(bool fresh)
{
    // Picks made while the panel is closed load nothing here. Opening it catches up, as
    // `peopleWindow` reloads people and that reload ends in this method.
    if (!open() || !core().connection() || m_reach.offline())
        co_return;
    const std::optional<std::pair<QDateTime, QDateTime>> window = peopleRange();
    if (!window)
        co_return;
    const AdminAPI api = core().scope().api();
    QCoro::Task<void> loading = loadSpans(api, window->first, window->second, fresh);
    co_await std::move(loading);
}

std::optional<std::pair<QDateTime, QDateTime>> PeopleSection::peopleRange()
{
    const std::optional<std::pair<QString, QString>> days = core().range();
    if (!days)
        return std::nullopt;
    // Days "2025-03-03" and "2025-03-10" give 3 March 00:00 to 10 March 00:00 local time, so the
    // second day is the end and not part of the window. If either key doesn't read there is no
    // window, and `loadPeopleSpans` asks for nothing.
    const std::optional<QDateTime> from = peopleDayStart(days->first);
    const std::optional<QDateTime> to = peopleDayStart(days->second);
    if (!from || !to)
        return std::nullopt;
    return std::pair(*from, *to);
}

// ---- Sharing settings ----

void PeopleSection::dropUndodgeableSharing()
{
    if (m_reach.editsOff() || !m_calendars.google() || !core().overview() || !sharing())
        return;
    const PeopleSharing& sharing = *this->sharing();
    // The list matters only while the user's own busy time is shared from chosen calendars; with
    // `busyOwn` off or `busyAll` on it is left as it is.
    if (!sharing.busyOwn || sharing.busyAll)
        return;
    const QSet<QString>& bookings = m_workspaces.bookingsCalendarIds();
    QStringList kept;
    for (const QString& id : sharing.busyIds)
        if (!m_calendars.isAvailabilityCalendar(id) && !bookings.contains(id))
            kept.append(id);
    // Equal sizes mean nothing was dropped, as the loop only leaves ids out. With ids a, b, c and
    // b an availability calendar, `kept` is a, c: 2 against 3, so it is sent. Without this check
    // each reload would send an unchanged list.
    if (kept.size() == sharing.busyIds.size())
        return;
    setSharing([kept](PeopleSharing& edited) { edited.busyIds = kept; });
}

void PeopleSection::setSharing(const std::function<void(PeopleSharing&)>& edit)
{
    // Kept as an optional: when no settings were held yet, the edit starts from defaults, but a
    // failed save can still go back to "none held".
    const std::optional<PeopleSharing> before = sharing();
    PeopleSharing sent = before.value_or(PeopleSharing());
    edit(sent);
    PeopleStore::setSharing(sent);
    if (!core().connection())
        return;
    // Noted before the save starts, because an answer that arrives after a switch compares this
    // scope with the one then shown to see whether a newer session has made an edit of its own.
    m_sharingEditedIn = core().scope();
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine and last as long as it does, while captures would sit in `run`, which is gone
    // once this method returns.
    const auto run
        = [](CommandScope command, PeopleSharing sent, std::optional<PeopleSharing> before) -> QCoro::Task<void> {
        // A save begun in a scope is finished on its server: its answer is
        // heard after a switch too, by the account's own session only; a
        // refusal is told in the account, now or once it is shown again.
        QCoro::Task<Tried<PeopleSharing>> saving
            = command.send([sent](const AdminAPI& api) { return api.putPeopleSharing(sent); });
        const std::optional<PeopleSharing> answer = (co_await std::move(saving)).take();
        if (!command.owner())
            co_return;
        if (!command.current()) {
            // The state here is the next session's. The account's own is on
            // its server: once shown again, unless edited there meanwhile, it
            // reads what the save left there.
            command.land([](const ServerScope& now) {
                if (now->people().m_sharingEditedIn != now)
                    rereadSharing(now);
            });
            co_return;
        }
        const ServerScope& begun = command.begun();
        // Through the base type `setSharing` means the store's own setter. The overload of this
        // class that takes an edit would send the settings again.
        PeopleStore& store = begun->people();
        if (answer) {
            // A newer edit made while this one was on its way stays.
            if (store.sharing() == sent)
                store.setSharing(answer);
        } else {
            // No answer means the save was refused or got lost, so the server is asked what it
            // holds now.
            const AdminAPI api = begun.api();
            QCoro::Task<Tried<PeopleSharing>> reading = tried(begun, api.peopleSharing());
            const std::optional<PeopleSharing> reread = (co_await std::move(reading)).take();
            if (reread)
                store.setSharing(reread);
            else if (store.sharing() == sent)
                // Neither the send nor the read came through: the settings
                // shown go back to what they were before this edit.
                store.setSharing(before);
        }
        // Runs after a success and after a failure alike, and asks again even for spans already
        // held.
        QCoro::Task<void> loading = begun->people().loadPeopleSpans(true);
        co_await std::move(loading);
    };
    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped, so the caller gets control back at the first wait.
    run(core().command(), sent, before);
}

// Static and given its scope, so it works on the session in `now`, not on the one that began the
// save. If the read fails, the settings held there stay.
QCoro::Task<void> PeopleSection::rereadSharing(ServerScope now)
{
    const AdminAPI reader = now.api();
    QCoro::Task<Tried<PeopleSharing>> reading = tried(now, reader.peopleSharing());
    const std::optional<PeopleSharing> reread = (co_await std::move(reading)).take();
    if (reread)
        now->people().setSharing(reread);
}

// ---- Picks and kind ----

void PeopleSection::pickPerson(qint64 userId, bool adding)
{
    // The user may always pick themselves; the sharing check below is for other people. While
    // `me()` is none, the id is checked like anyone else's.
    const bool own = me() && me()->userId == userId;
    if (!own) {
        const std::optional<Person> person = this->person(userId);
        if (!person || !person->theyShare[kind()])
            return;
    }
    QSet<qint64> picked = this->picked();
    // With 7 picked, adding 9 gives 7 and 9, and adding 9 again gives 7. `remove` answers false
    // when the id wasn't there, which is the cue to insert it.
    if (adding) {
        if (!picked.remove(userId))
            picked.insert(userId);
    } else if (picked == QSet<qint64> { userId }) {
        // A plain pick of the only person picked clears the picks. If 7 and 9 are picked, a plain
        // pick of 9 leaves 9 alone, and only the next one clears it.
        picked.clear();
    } else {
        picked = { userId };
    }
    setPicked(picked);
    loadPeopleSpans();
}

void PeopleSection::pickGroup(const QString& groupId)
{
    const std::optional<PeopleGroup> group = this->group(groupId);
    if (!group)
        return;
    // Starts empty, so the group replaces the earlier picks. Members missing from the people list,
    // or not sharing the current kind, are passed over.
    QSet<qint64> picked;
    for (const PeopleGroup::Member& member : group->members) {
        const std::optional<Person> person = this->person(member.userId);
        if (person && person->theyShare[kind()])
            picked.insert(member.userId);
    }
    // The user is added whether or not the loop met them, without a sharing check; the set takes
    // care of a duplicate.
    if (me())
        picked.insert(me()->userId);
    setPicked(picked);
    loadPeopleSpans();
}

void PeopleSection::setPeopleKind(PeopleKind kind)
{
    // Choosing the kind already shown neither touches the store nor asks for spans.
    if (kind == this->kind())
        return;
    setKind(kind);
    loadPeopleSpans();
}

void PeopleSection::peopleWindow(bool open)
{
    // Has to come before the reload: the reload ends in `loadPeopleSpans`, which does nothing
    // while the panel counts as closed.
    setOpen(open);
    if (open)
        reloadPeople(true);
}

// ---- Actions ----

void PeopleSection::performPeople(std::function<QCoro::Task<void>(AdminAPI)> make, std::function<void()> undo)
{
    if (!core().connection())
        return;
    m_sharingEditedIn = core().scope();
    const auto run = [](CommandScope command, std::function<QCoro::Task<void>(AdminAPI)> make,
                         std::function<void()> undo) -> QCoro::Task<void> {
        // `make` is moved into the command and `undo` stays in this coroutine, so both outlive the
        // method that built them.
        QCoro::Task<Tried<void>> sending = command.send(std::move(make));
        const bool done = (co_await std::move(sending)).ok();
        // The store now holds the next account's people: the action's own
        // change is neither put back nor reloaded there. The account's own
        // load reads its people again when it is shown.
        if (!command.current())
            co_return;
        // The reload below stops while offline, so the action's own change
        // is put back here rather than left showing what the server lacks.
        if (!done && undo)
            undo();
        const ServerScope& begun = command.begun();
        QCoro::Task<void> reloading = begun->people().reloadPeople();
        co_await std::move(reloading);
    };
    run(core().command(), std::move(make), std::move(undo));
}

void PeopleSection::setTags(const QStringList& tags, qint64 userId)
{
    const std::optional<Person> person = this->person(userId);
    // Read before the change below overwrites it, for the undo. The undo compares first: if the
    // tags are no longer the ones sent here, a newer edit has replaced them and stays.
    const QStringList before = person ? person->tags : QStringList();
    change(userId, [&](Person& p) { p.tags = tags; });
    performPeople(
        [userId, tags](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.patchPerson(userId, std::nullopt, tags);
            co_await std::move(sending);
        },
        [this, userId, tags, before] {
            change(userId, [&](Person& p) {
                if (p.tags == tags)
                    p.tags = before;
            });
        });
}

void PeopleSection::setShare(const PeopleShares& shares, qint64 userId)
{
    const std::optional<Person> person = this->person(userId);
    const PeopleShares before = person ? person->iShare : PeopleShares();
    // Holds only what differs from the shares known here. With work on and non-work off, asking
    // for both sends just "nonWork" as true. A person not in the list is compared with default
    // shares.
    QMap<QString, bool> changes;
    if (shares.work != before.work)
        changes.insert(u"work"_s, shares.work);
    if (shares.nonWork != before.nonWork)
        changes.insert(u"nonWork"_s, shares.nonWork);
    // Nothing differs, so no request goes out and people aren't reloaded.
    if (changes.isEmpty())
        return;
    change(userId, [&](Person& p) { p.iShare = shares; });
    performPeople(
        [userId, changes](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.patchPerson(userId, changes, std::nullopt);
            co_await std::move(sending);
        },
        [this, userId, shares, before] {
            change(userId, [&](Person& p) {
                if (p.iShare == shares)
                    p.iShare = before;
            });
        });
}

void PeopleSection::removePerson(qint64 userId)
{
    // The list and the pick are read before `forget`, so that a refused removal can hand `putBack`
    // the state from before it.
    const QList<Person> before = people();
    const bool wasPicked = picked().contains(userId);
    forget(userId);
    performPeople(
        [userId](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.removePerson(userId);
            co_await std::move(sending);
        },
        [this, userId, before, wasPicked] { putBack(userId, before, wasPicked); });
}

// Nothing changes in the store at once, so there is no undo; the reload after the request brings
// in the result.
void PeopleSection::acceptPerson(qint64 userId)
{
    performPeople([userId](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.acceptPerson(userId);
        co_await std::move(sending);
    });
}

void PeopleSection::declinePerson(qint64 userId)
{
    // Saved before `forget` for the same reason as in `removePerson`: the person leaves at once
    // and returns if the request is refused.
    const QList<Person> before = people();
    const bool wasPicked = picked().contains(userId);
    forget(userId);
    performPeople(
        [userId](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.declinePerson(userId);
            co_await std::move(sending);
        },
        [this, userId, before, wasPicked] { putBack(userId, before, wasPicked); });
}

void PeopleSection::renameGroup(const QString& groupId, const QString& name)
{
    const std::optional<PeopleGroup> group = this->group(groupId);
    // An unknown group, an empty name or the name it already has ends here without a request.
    if (!group || name.isEmpty() || name == group->name)
        return;
    const QString before = group->name;
    change(groupId, [&](PeopleGroup& g) { g.name = name; });
    performPeople(
        [groupId, name](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.renameGroup(groupId, name);
            co_await std::move(sending);
        },
        [this, groupId, name, before] {
            // The old name returns only if the group still carries the name sent here, so a later
            // rename isn't overwritten.
            change(groupId, [&](PeopleGroup& g) {
                if (g.name == name)
                    g.name = before;
            });
        });
}

// The new member shows only after the reload that follows the request; the store isn't changed
// here.
void PeopleSection::addToGroup(const QString& groupId, qint64 userId)
{
    performPeople([groupId, userId](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.addGroupMember(groupId, userId);
        co_await std::move(sending);
    });
}

void PeopleSection::removeFromGroup(const QString& groupId, qint64 userId)
{
    performPeople([groupId, userId](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.removeGroupMember(groupId, userId);
        co_await std::move(sending);
    });
}

void PeopleSection::leaveGroup(const QString& groupId)
{
    if (!me())
        return;
    // The id is copied out so that the request lambda carries a plain number and doesn't depend on
    // `me()` when it runs.
    const qint64 me = this->me()->userId;
    // Group pills are keyed "g:" plus the group's id, so group "12" has the pill "g:12". `wasOn`
    // is read before the pill goes, for the undo.
    const QString pill = u"g:"_s + groupId;
    const bool wasOn = pills().contains(pill);
    QSet<QString> pills = this->pills();
    pills.remove(pill);
    setPills(pills);
    performPeople(
        [groupId, me](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.removeGroupMember(groupId, me);
            co_await std::move(sending);
        },
        [this, pill, wasOn] {
            if (!wasOn)
                return;
            // The undo adds the pill to the pills of that moment instead of restoring the old set,
            // so filters switched while the request was on its way are kept.
            QSet<QString> restored = this->pills();
            restored.insert(pill);
            setPills(restored);
        });
}

QCoro::Task<Tried<void>> PeopleSection::requestPerson(ServerScope begun, QString login)
{
    // Sent on its own server whatever the user does next; the form that
    // awaits it ends with its scope, and a refusal after that is told to the
    // account when it is shown again.
    QCoro::Task<Tried<Person>> sending = CommandScope(begun).send(
        [login](const AdminAPI& api) { return api.requestPerson(login); }, { OnFailure::Hand, OnSwitch::Stop });
    const Tried<Person> sent = co_await std::move(sending);
    if (!sent)
        co_return Tried<void>::failed(sent.failure());
    // Started without waiting, so the form hears of its success before the people list has been
    // read again.
    begun->people().reloadPeople();
    co_return Tried<void>::answered();
}

QCoro::Task<Tried<void>> PeopleSection::createGroup(ServerScope begun, QString name, PeopleGroup::Shares shares)
{
    QCoro::Task<Tried<PeopleGroup>> sending
        = CommandScope(begun).send([name, shares](const AdminAPI& api) { return api.createGroup(name, shares); },
            { OnFailure::Hand, OnSwitch::Stop });
    const Tried<PeopleGroup> made = co_await std::move(sending);
    // The group in the answer isn't put in the store; the caller learns only success or failure,
    // and the reload brings the group in.
    if (!made)
        co_return Tried<void>::failed(made.failure());
    begun->people().reloadPeople();
    co_return Tried<void>::answered();
}

void PeopleSection::copyGroupInvite(const QString& groupId)
{
    if (!core().connection())
        return;
    m_sharingEditedIn = core().scope();
    const auto run = [](CommandScope command, QString groupId) -> QCoro::Task<void> {
        // The link is made on its own server, and a refusal told in its
        // account; after a switch it is neither copied nor shown, as the
        // user has moved on to another account.
        QCoro::Task<Tried<QString>> making = command.send(
            [groupId](const AdminAPI& api) { return api.groupInvite(groupId); }, { OnFailure::Tell, OnSwitch::Stop });
        // Empty when the link couldn't be made or the session changed, and then the clipboard is
        // left alone.
        const std::optional<QString> link = (co_await std::move(making)).take();
        if (!link)
            co_return;
        command.begun()->copy(*link, u"Invite Link Copied"_s);
    };
    run(core().command(), groupId);
}

// ---- Joining a group ----

QCoro::Task<std::optional<Connection>> PeopleSection::askToJoin(QString token, std::optional<QUrl> server)
{
    // A link comes from any page or mail: nothing reaches the link's server,
    // not even the code for the preview, before the user agreed. The link's
    // server is then read through its own saved connection; the model moves
    // there only once the user has said "Join" to the group itself.
    std::optional<Connection> target = core().connection();
    // True only when the link names a server other than the current one. A link without a server
    // is taken to be for the current connection; with no connection at all, a named server counts
    // as elsewhere.
    const bool elsewhere = server && (!core().connection() || core().connection()->origin != *server);
    if (elsewhere) {
        const QUrl linked = *server;
        if (core().servers().contains(linked)) {
            QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(linked);
            target = co_await std::move(loading);
        } else {
            target = std::nullopt;
        }
        // Reached both for a server that isn't saved and for a saved one whose connection didn't
        // load; the user gets the same message.
        if (!target) {
            core().setError(u"Not signed in to %1"_s.arg(Connection::label(*server)));
            co_return std::nullopt;
        }
    }
    // Without a way to ask there can be no consent, so nothing is sent.
    if (!target || !core().questions())
        co_return std::nullopt;
    const ServerScope begun = core().scope();
    const QString label = Connection::label(target->origin);
    const Ask opening { u"Join a group on %1?"_s.arg(label),
        u"The link sends the code “%1” to %2 to show you the group. You join only after you’ve seen it."_s.arg(
            quotedText(token), label),
        u"Continue"_s };
    QCoro::Task<bool> asking = confirm(core().scope(), opening);
    const bool opened = co_await std::move(asking);
    if (!opened || begun.ended())
        co_return std::nullopt;

    // The group's server is not the current one: the preview and the join go
    // through a scope of their own, which ends with the current one.
    const ServerScope visit = ServerScope::open(&core(), *target);
    // The callback keeps its own copy of the scope, so a switch during the preview or the second
    // question ends the visit too.
    begun.whenEnded([visit] { visit.end(); });
    const AdminAPI api = visit.api();
    QCoro::Task<std::optional<AdminAPI::GroupPreview>> previewing = reported(begun, api.groupInvitePreview(token));
    const std::optional<AdminAPI::GroupPreview> preview = co_await std::move(previewing);
    if (!preview) {
        // The reload is for the account now shown, so it only makes sense when the link belongs to
        // that account's server.
        if (!elsewhere) {
            QCoro::Task<void> reloading = reloadPeople();
            co_await std::move(reloading);
        }
        co_return std::nullopt;
    }
    const QString name = preview->group.name;
    // Answering none keeps the caller from moving to the group's server for a join that isn't
    // needed.
    if (preview->alreadyMember) {
        QCoro::Task<void> telling = alreadyInGroup(name);
        co_await std::move(telling);
        co_return std::nullopt;
    }
    // Checked again because waits lie between the first check and this use.
    if (!core().questions())
        co_return std::nullopt;
    // Only "both" needs its own wording. Other values use their title in lower case plus "time",
    // so a title "Work" would read "work time".
    const QString shared = preview->group.shares == PeopleGroup::Shares::both
        ? u"work and non-work time"_s
        : groupShares::title(preview->group.shares).toLower() + u" time"_s;
    const std::optional<QString> subtitle = u"On %1"_s.arg(label);
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s, ModalButtonKind::secondary, false));
    buttons.append(ModalButton(u"Join"_s, ModalButtonKind::primary, true));
    const QString title = u"Join group “%1”?"_s.arg(quotedText(name));
    const QString message = u"You and everyone in it will share %1 with each other."_s.arg(shared);
    QCoro::Task<std::optional<int>> askingJoin = core().questions()->ask(title, subtitle, message, false, buttons);
    const std::optional<int> answer = co_await std::move(askingJoin);
    // The answer is a position in `buttons`: 0 is Cancel and 1 is Join. Anything but 1, including
    // no answer, counts as a no, so reordering the buttons means changing this number.
    if (begun.ended() || answer != 1)
        co_return std::nullopt;
    co_return target;
}

QCoro::Task<void> PeopleSection::joinAsked(QString token, Connection target)
{
    // A change of server or account asked for while the key was read wins:
    // the join then goes to no one else's account.
    if (core().connection() != target)
        co_return;
    // The join goes to the server the model is on now, and is finished there
    // whatever the user does next; its refusal after a switch is told when
    // the account is shown again.
    const CommandScope joining = core().command();
    QCoro::Task<Tried<AdminAPI::GroupJoined>> sending
        = joining.send([token](const AdminAPI& api) { return api.joinGroup(token); });
    const std::optional<AdminAPI::GroupJoined> joined = (co_await std::move(sending)).take();
    if (!joining.current())
        co_return;
    const ServerScope& begun = joining.begun();
    // A refused join still reloads people, so the list shows what the server holds.
    if (!joined) {
        QCoro::Task<void> reloading = begun->people().reloadPeople();
        co_await std::move(reloading);
        co_return;
    }
    if (joined->alreadyMember) {
        QCoro::Task<void> telling = begun->people().alreadyInGroup(joined->name);
        co_await std::move(telling);
        // The session may have changed while the message was up, so the scope is checked again
        // before the reload uses it.
        if (begun.ended())
            co_return;
    }
    QCoro::Task<void> reloading = begun->people().reloadPeople();
    co_await std::move(reloading);
}

QCoro::Task<void> PeopleSection::alreadyInGroup(QString name)
{
    // Used by both halves of a join; without a way to show messages it just ends, and the caller
    // goes on.
    if (!core().questions())
        co_return;
    const QString title = u"You are already a member of group “%1”"_s.arg(name);
    QCoro::Task<void> telling = core().questions()->tell(title, std::nullopt);
    co_await std::move(telling);
}

// ---- Status ----

std::optional<IntersectionStatus> PeopleSection::intersectionStatus() const
{
    if (m_editState.edit() || !overlaid())
        return std::nullopt;
    // Kept in a local because `marquee` points into this list and is still read when the status is
    // filled in.
    const QList<StructureLayer> layers = core().calendarLayersShown();
    // The first marquee layer in the order shown is the one named; later ones are left out of the
    // status.
    const auto marquee = std::find_if(layers.cbegin(), layers.cend(), [&](const StructureLayer& layer) {
        return m_preferences.display(layer.id(), m_structures.structure(layer.id())) == StructureDisplay::Marquee;
    });
    const QStringList names = pickedNames();
    const bool hasMarquee = marquee != layers.cend();
    // An intersection needs two parties. One person alone counts 1 and gives none; one person with
    // a marquee layer, or two people without one, count 2 and give a status.
    if (names.size() + (hasMarquee ? 1 : 0) < 2)
        return std::nullopt;
    IntersectionStatus status;
    // Left unset when only people are intersected. A layer without a colour of its own gets the
    // fixed one here.
    if (hasMarquee)
        status.availability = IntersectionStatus::Availability { marquee->structure.name,
            marquee->rgb().value_or(*RGB::fromHex(u"#238be6")) };
    status.people = names;
    status.kind = kind();
    return status;
}
