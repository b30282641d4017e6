// CalendarModel: people and sharing. Picks, the overlaid kind, shares, tags,
// removals and requests, groups, the user's sharing settings, invitation
// links and joins, and the status bar's reading of the people overlay.
#include "model/CalendarModel.h"
#include "model/ServerScope.h"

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
    // The C locale keeps the parsing of keys independent of the user's language and digits.
    const QDate date = QLocale::c().toDate(key, u"yyyy-MM-dd"_s);
    if (!date.isValid())
        return std::nullopt;
    // On days when a clock change skips midnight, this is the first moment that exists on that
    // day.
    return date.startOfDay(QTimeZone::systemTimeZone());
}

} // namespace

// ---- Loads ----

QCoro::Task<void> CalendarModel::reloadPeople(bool sharing)
{
    if (!m_connection || offline())
        co_return;
    // Taken before the first wait, so an answer that arrives after a change of connection is not
    // applied to the next one.
    const ServerScope begun = scope();
    const AdminAPI api = m_scope.api();
    co_await m_people.load(api, sharing);
    if (begun.ended())
        co_return;
    // Runs before the spans are loaded, so that corrected sharing settings are already on their
    // way.
    begun->dropUndodgeableSharing();
    co_await begun->loadPeopleSpans(true);
}

QCoro::Task<void> CalendarModel::loadPeopleSpans(bool fresh)
{
    // Spans are loaded only while the people store is open, so callers may ask after every pick
    // without checking that themselves.
    if (!m_people.open() || !m_connection || offline())
        co_return;
    const std::optional<std::pair<QDateTime, QDateTime>> window = peopleRange();
    if (!window)
        co_return;
    const AdminAPI api = m_scope.api();
    co_await m_people.loadSpans(api, window->first, window->second, fresh);
}

// The calendar's loaded range as points in time. If either day key does not read, there is no
// range and nothing is loaded.
std::optional<std::pair<QDateTime, QDateTime>> CalendarModel::peopleRange()
{
    const std::optional<std::pair<QString, QString>> days = range();
    if (!days)
        return std::nullopt;
    const std::optional<QDateTime> from = peopleDayStart(days->first);
    const std::optional<QDateTime> to = peopleDayStart(days->second);
    if (!from || !to)
        return std::nullopt;
    return std::pair(*from, *to);
}

// ---- Sharing settings ----

void CalendarModel::dropUndodgeableSharing()
{
    // Needs the overview and the sharing settings to be loaded, since the calendars can't be
    // judged without them.
    if (editsOff() || !m_google || !m_overview || !m_people.sharing())
        return;
    const PeopleSharing& sharing = *m_people.sharing();
    // The list of single calendars is examined only when the user's own busy time is shared and
    // not all calendars are.
    if (!sharing.busyOwn || sharing.busyAll)
        return;
    const QSet<QString>& bookings = m_workspaces.bookingsCalendarIds();
    QStringList kept;
    for (const QString& id : sharing.busyIds)
        if (!isAvailabilityCalendar(id) && !bookings.contains(id))
            kept.append(id);
    // The loop only ever leaves ids out, so equal sizes mean equal lists. This also ends the
    // matter after one correction: the next run finds nothing to drop and sends nothing.
    if (kept.size() == sharing.busyIds.size())
        return;
    setSharing([kept](PeopleSharing& edited) { edited.busyIds = kept; });
}

// Applies the edit to the store at once and then sends the complete settings, not just the
// difference. Settings not loaded yet start from the defaults.
void CalendarModel::setSharing(const std::function<void(PeopleSharing&)>& edit)
{
    const std::optional<PeopleSharing> before = m_people.sharing();
    PeopleSharing sent = before.value_or(PeopleSharing());
    edit(sent);
    m_people.setSharing(sent);
    // Without a connection the edit stays in the store and nothing is sent.
    if (!m_connection)
        return;
    const AdminAPI api = m_scope.api();
    // A coroutine outlives the local lambda that started it, so everything it needs is passed as a
    // parameter, which is kept in its own frame. A capture would dangle after the first wait.
    const auto run = [](ServerScope begun, AdminAPI api, PeopleSharing sent,
                         std::optional<PeopleSharing> before) -> QCoro::Task<void> {
        // A coroutine can't wait inside a catch block, so the failure is kept and dealt with
        // below, where reading the settings again is possible.
        std::exception_ptr failure;
        std::optional<PeopleSharing> answer;
        try {
            answer = co_await api.putPeopleSharing(sent);
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (begun.ended())
            co_return;
        PeopleStore& store = begun->m_people;
        if (answer) {
            // A newer edit made while this one was on its way stays.
            if (store.sharing() == sent)
                store.setSharing(answer);
        } else {
            begun->setError(failureText(failure));
            // After a failed send it is unknown what the server holds, so its settings are read
            // again. A failure of this read is swallowed, because the first error is already
            // shown.
            std::optional<PeopleSharing> reread;
            try {
                reread = co_await api.peopleSharing();
            } catch (const ScopeEnded&) {
                throw;
            } catch (...) {
            }
            if (begun.ended())
                co_return;
            if (reread)
                store.setSharing(reread);
            else if (store.sharing() == sent)
                // Neither the send nor the read came through: the settings
                // shown go back to what they were before this edit.
                store.setSharing(before);
        }
        // Loaded afresh after success and failure alike, because the settings decide what the
        // spans have to show.
        co_await begun->loadPeopleSpans(true);
    };
    run(scope(), api, sent, before);
}

// ---- Picks and kind ----

void CalendarModel::pickPerson(qint64 userId, bool adding)
{
    // The user can always pick themselves. Anyone else has to share the kind currently overlaid.
    const bool own = m_people.me() && m_people.me()->userId == userId;
    if (!own) {
        const std::optional<Person> person = m_people.person(userId);
        if (!person || !person->theyShare[m_people.kind()])
            return;
    }
    QSet<qint64> picked = m_people.picked();
    if (adding) {
        // remove() reports whether the id was there, which makes this a toggle.
        if (!picked.remove(userId))
            picked.insert(userId);
    } else if (picked == QSet<qint64> { userId }) {
        // A plain pick of the only person picked clears the overlay. With 5 and 7 picked, picking
        // 5 leaves 5 alone; picking 5 once more leaves nobody.
        picked.clear();
    } else {
        picked = { userId };
    }
    m_people.setPicked(picked);
    loadPeopleSpans();
}

void CalendarModel::pickGroup(const QString& groupId)
{
    const std::optional<PeopleGroup> group = m_people.group(groupId);
    if (!group)
        return;
    // The group replaces the current picks. Members who don't share the overlaid kind are left out
    // without a message.
    QSet<qint64> picked;
    for (const PeopleGroup::Member& member : group->members) {
        const std::optional<Person> person = m_people.person(member.userId);
        if (person && person->theyShare[m_people.kind()])
            picked.insert(member.userId);
    }
    // The user is added without the sharing test. If the group lists them too, the set still holds
    // them once.
    if (m_people.me())
        picked.insert(m_people.me()->userId);
    m_people.setPicked(picked);
    loadPeopleSpans();
}

void CalendarModel::setPeopleKind(PeopleKind kind)
{
    if (kind == m_people.kind())
        return;
    m_people.setKind(kind);
    loadPeopleSpans();
}

void CalendarModel::peopleWindow(bool open)
{
    // Has to come before the reload, because loadPeopleSpans() does nothing while the store is
    // closed.
    m_people.setOpen(open);
    if (open)
        reloadPeople(true);
}

// ---- Actions ----

void CalendarModel::performPeople(std::function<QCoro::Task<void>(AdminAPI)> operation, std::function<void()> undo)
{
    if (!m_connection)
        return;
    const AdminAPI api = m_scope.api();
    const auto run = [](ServerScope begun, AdminAPI api, std::function<QCoro::Task<void>(AdminAPI)> operation,
                         std::function<void()> undo) -> QCoro::Task<void> {
        std::exception_ptr failure;
        try {
            // The operation is itself a lambda coroutine that reads its captures. It is held as a
            // parameter in this frame, so the captures live until the wait is over.
            co_await operation(api);
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        // An action that outlived its connection touches nothing: the store
        // now holds another server's people.
        if (begun.ended())
            co_return;
        if (failure) {
            // The reload below stops while offline, so the action's own change
            // is put back here rather than left showing what the server lacks.
            if (undo)
                undo();
            begun->setError(failureText(failure));
        }
        co_await begun->reloadPeople();
    };
    run(scope(), api, std::move(operation), std::move(undo));
}

void CalendarModel::setTags(const QStringList& tags, qint64 userId)
{
    const std::optional<Person> person = m_people.person(userId);
    // For an unknown person the earlier tags count as empty.
    const QStringList before = person ? person->tags : QStringList();
    m_people.change(userId, [&](Person& p) { p.tags = tags; });
    performPeople(
        [userId, tags](AdminAPI api) -> QCoro::Task<void> { co_await api.patchPerson(userId, std::nullopt, tags); },
        [this, userId, tags, before] {
            m_people.change(userId, [&](Person& p) {
                // Puts the old tags back only if the ones sent are still there. If a, b was sent
                // and the user has since set a, b, c, a failure of the first leaves a, b, c alone.
                if (p.tags == tags)
                    p.tags = before;
            });
        });
}

void CalendarModel::setShare(const PeopleShares& shares, qint64 userId)
{
    const std::optional<Person> person = m_people.person(userId);
    const PeopleShares before = person ? person->iShare : PeopleShares();
    // Only the kinds that differ are sent, so the other one isn't overwritten. Going from work
    // alone to both sends just nonWork as true.
    QMap<QString, bool> changes;
    if (shares.work != before.work)
        changes.insert(u"work"_s, shares.work);
    if (shares.nonWork != before.nonWork)
        changes.insert(u"nonWork"_s, shares.nonWork);
    if (changes.isEmpty())
        return;
    m_people.change(userId, [&](Person& p) { p.iShare = shares; });
    performPeople([userId, changes](
                      AdminAPI api) -> QCoro::Task<void> { co_await api.patchPerson(userId, changes, std::nullopt); },
        [this, userId, shares, before] {
            m_people.change(userId, [&](Person& p) {
                // As with the tags, a newer choice made during the request is kept.
                if (p.iShare == shares)
                    p.iShare = before;
            });
        });
}

void CalendarModel::removePerson(qint64 userId)
{
    // The list and the pick are noted before forget() removes the person, because putBack() needs
    // both to restore them.
    const QList<Person> before = m_people.people();
    const bool wasPicked = m_people.picked().contains(userId);
    m_people.forget(userId);
    performPeople([userId](AdminAPI api) -> QCoro::Task<void> { co_await api.removePerson(userId); },
        [this, userId, before, wasPicked] { m_people.putBack(userId, before, wasPicked); });
}

void CalendarModel::declinePerson(qint64 userId)
{
    // The same steps as in removePerson(), but the server is told to decline the person instead of
    // removing them.
    const QList<Person> before = m_people.people();
    const bool wasPicked = m_people.picked().contains(userId);
    m_people.forget(userId);
    performPeople([userId](AdminAPI api) -> QCoro::Task<void> { co_await api.declinePerson(userId); },
        [this, userId, before, wasPicked] { m_people.putBack(userId, before, wasPicked); });
}

void CalendarModel::renameGroup(const QString& groupId, const QString& name)
{
    const std::optional<PeopleGroup> group = m_people.group(groupId);
    // An empty name or the current one is ignored, so leaving a name field untouched sends
    // nothing.
    if (!group || name.isEmpty() || name == group->name)
        return;
    const QString before = group->name;
    m_people.change(groupId, [&](PeopleGroup& g) { g.name = name; });
    performPeople([groupId, name](AdminAPI api) -> QCoro::Task<void> { co_await api.renameGroup(groupId, name); },
        [this, groupId, name, before] {
            m_people.change(groupId, [&](PeopleGroup& g) {
                // Only the name from this call is taken back, so a second rename made in the
                // meantime survives.
                if (g.name == name)
                    g.name = before;
            });
        });
}

void CalendarModel::leaveGroup(const QString& groupId)
{
    if (!m_people.me())
        return;
    const qint64 me = m_people.me()->userId;
    // A group's pill is its id with a prefix: group 12 has the pill "g:12".
    const QString pill = u"g:"_s + groupId;
    const bool wasOn = m_people.pills().contains(pill);
    QSet<QString> pills = m_people.pills();
    pills.remove(pill);
    // Only the pill goes at once. The group itself is not removed from the store here; the reload
    // after the action brings the new list.
    m_people.setPills(pills);
    performPeople([groupId, me](AdminAPI api) -> QCoro::Task<void> { co_await api.removeGroupMember(groupId, me); },
        [this, pill, wasOn] {
            if (!wasOn)
                return;
            // Starts from the pills as they are now, not from a saved set, so that changes made to
            // other pills during the request are kept.
            QSet<QString> restored = m_people.pills();
            restored.insert(pill);
            m_people.setPills(restored);
        });
}

void CalendarModel::copyGroupInvite(const QString& groupId)
{
    if (!m_connection)
        return;
    const AdminAPI api = m_scope.api();
    const auto run = [](ServerScope begun, AdminAPI api, QString groupId) -> QCoro::Task<void> {
        QString link;
        std::exception_ptr failure;
        try {
            link = co_await api.groupInvite(groupId);
        } catch (const ScopeEnded&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        // Checked before the clipboard is touched, so a late answer from an earlier connection
        // doesn't replace what the user has copied since.
        if (begun.ended())
            co_return;
        if (failure) {
            begun->setError(failureText(failure));
            co_return;
        }
        Pasteboard::copy(link);
        begun->showToast(u"Invite Link Copied"_s);
    };
    run(scope(), api, groupId);
}

// ---- Joining a group ----

QCoro::Task<void> CalendarModel::join(QString token, std::optional<QUrl> server)
{
    // A link comes from any page or mail: nothing reaches the link's server,
    // not even the code for the preview, before the user agreed. The link's
    // server is then read through its own saved connection; the model moves
    // there only once the user has said "Join" to the group itself.
    std::optional<Connection> target = m_connection;
    // A link without a server means the current one. A link that names a server counts as
    // elsewhere if its origin differs or if there is no connection at all.
    const bool elsewhere = server && (!m_connection || m_connection->origin != *server);
    if (elsewhere) {
        // Only a server already known here is loaded. For any other the join ends with an error,
        // and no request is made.
        target = servers().contains(*server) ? Connection::load(*server) : std::nullopt;
        if (!target) {
            setError(u"Not signed in to %1"_s.arg(Connection::label(*server)));
            co_return;
        }
    }
    // Without a way to ask the user nothing is sent, because both steps below need their
    // agreement.
    if (!target || !questions())
        co_return;
    const ServerScope begun = scope();
    const QString label = Connection::label(target->origin);
    const Ask opening { u"Join a group on %1?"_s.arg(label),
        u"The link sends the code “%1” to %2 to show you the group. You join only after you’ve seen it."_s.arg(
            quotedText(token), label),
        u"Continue"_s };
    const bool opened = co_await confirm(opening);
    // The connection may have changed while the question was open, so the answer alone is not
    // enough.
    if (!opened || begun.ended())
        co_return;

    // Made from the target's connection and not from the model's scope, which may still belong to
    // a different server.
    const AdminAPI api = target->api();
    std::optional<AdminAPI::GroupPreview> preview;
    std::exception_ptr failure;
    try {
        preview = co_await api.groupInvitePreview(token);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (begun.ended())
        co_return;
    if (failure) {
        setError(failureText(failure));
        // The model's own people are worth reloading only if the failed request went to the server
        // it is showing.
        if (!elsewhere)
            co_await reloadPeople();
        co_return;
    }
    const QString name = preview->group.name;
    // Ends here without moving the model to the link's server, since there is nothing left to
    // join.
    if (preview->alreadyMember) {
        co_await alreadyInGroup(name);
        co_return;
    }
    if (!questions())
        co_return;
    // Sharing both kinds gets its own wording. Otherwise the title is put in lower case, since it
    // stands in the middle of a sentence.
    const QString shared = preview->group.shares == PeopleGroup::Shares::both
        ? u"work and non-work time"_s
        : groupShares::title(preview->group.shares).toLower() + u" time"_s;
    const std::optional<QString> subtitle = u"On %1"_s.arg(label);
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s, ModalButtonKind::secondary, false));
    buttons.append(ModalButton(u"Join"_s, ModalButtonKind::primary, true));
    const QString title = u"Join group “%1”?"_s.arg(quotedText(name));
    const QString message = u"You and everyone in it will share %1 with each other."_s.arg(shared);
    const std::optional<int> answer = co_await questions()->ask(title, subtitle, message, false, buttons);
    // The answer is the index of the button in the order added: 0 is Cancel, 1 is Join. A dialog
    // closed without an answer gives no value, which also differs from 1.
    if (begun.ended() || answer != 1)
        co_return;
    if (elsewhere) {
        useServer(target->origin);
        // Switching may not have taken place, so the join goes on only if the model has really
        // arrived at the target.
        if (!m_connection || m_connection->origin != target->origin)
            co_return;
    }
    // The earlier scope stands for the connection before a possible switch. From here on, the one
    // the model is on now has to be watched.
    const ServerScope joining = scope();
    std::optional<AdminAPI::GroupJoined> joined;
    try {
        joined = co_await api.joinGroup(token);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (joining.ended())
        co_return;
    if (failure) {
        setError(failureText(failure));
        co_await reloadPeople();
        co_return;
    }
    // The user can have become a member after the preview was read, for example on another device,
    // so the join's own answer is checked too.
    if (joined->alreadyMember) {
        co_await alreadyInGroup(joined->name);
        if (joining.ended())
            co_return;
    }
    co_await joining->reloadPeople();
}

QCoro::Task<void> CalendarModel::alreadyInGroup(QString name)
{
    if (!questions())
        co_return;
    const QString title = u"You are already a member of group “%1”"_s.arg(name);
    co_await questions()->tell(title, std::nullopt);
}

// ---- Status ----

std::optional<IntersectionStatus> CalendarModel::intersectionStatus() const
{
    // Nothing is reported during an edit or without an overlay of people.
    if (m_edit || !m_people.overlaid())
        return std::nullopt;
    const QList<StructureLayer> layers = calendarLayersShown();
    // Takes the first layer displayed as a marquee; further ones are not mentioned.
    const auto marquee = std::find_if(layers.cbegin(), layers.cend(),
        [&](const StructureLayer& layer) { return display(layer.id()) == StructureDisplay::Marquee; });
    const QStringList names = m_people.pickedNames();
    const bool hasMarquee = marquee != layers.cend();
    // An intersection needs two sides, and a marquee counts as one. One person with a marquee or
    // two people without one are enough; one person alone is not.
    if (names.size() + (hasMarquee ? 1 : 0) < 2)
        return std::nullopt;
    IntersectionStatus status;
    // A layer without a colour of its own gets a fixed one, so the status can rely on having a
    // colour.
    if (hasMarquee)
        status.availability = IntersectionStatus::Availability { marquee->structure.name,
            marquee->rgb().value_or(*RGB::fromHex(u"#238be6")) };
    status.people = names;
    status.kind = m_people.kind();
    return status;
}
