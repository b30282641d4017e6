// FakeServer: every endpoint the client calls, answered from fixtures.

#include "fakeserver/FakeServer.h"

#include <QDateTime>

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One fixed answer of the catalogue. Plain C strings let the tables below be built at compile
// time; serveCatalogue turns each entry into a route.
struct Route {
    const char* method;
    const char* path; ///< from the root; "{id}" is any one segment
    const char* answer; ///< a file in "answers", or "" for an empty 204
};

// Ends with a slash, so a table's path is appended to it directly and catalogueSegments can cut it
// off as a plain prefix.
const char* const kAdmin = "/api/v1/admin/";

// Writes of the admin API (under kAdmin), then the public API and the root.
constexpr std::array kAdminWrites {
    Route { "POST", "calendar-events", "event-made.json" },
    Route { "PATCH", "calendar-events", "empty.json" },
    Route { "DELETE", "calendar-events", "empty.json" },
    Route { "POST", "cache/invalidate", "empty.json" },
    Route { "PUT", "structures-order", "empty.json" },
    Route { "PUT", "links-order", "empty.json" },
    Route { "POST", "structures", "structure-made.json" },
    Route { "PATCH", "structures/{id}", "empty.json" },
    Route { "DELETE", "structures/{id}", "" },
    Route { "POST", "structures/{id}/restore", "" },
    Route { "PATCH", "structures/{id}/pages/{id}", "" },
    Route { "DELETE", "structures/{id}/pages/{id}", "" },
    Route { "POST", "structures/{id}/pages/{id}/private-links", "private-link.json" },
    Route { "PUT", "avoid-overlap", "empty.json" },
    Route { "PUT", "display-prefs", "empty.json" },
    Route { "POST", "polls", "poll.json" },
    Route { "PATCH", "polls/{id}", "poll.json" },
    Route { "DELETE", "polls/{id}", "" },
    Route { "POST", "polls/{id}/finalize", "poll.json" },
    Route { "POST", "polls/{id}/close", "" },
    Route { "POST", "polls/{id}/reopen", "" },
    Route { "DELETE", "private-links/{id}", "" },
    Route { "POST", "bookings", "empty.json" },
    Route { "POST", "bookings/{id}/confirm", "" },
    Route { "POST", "bookings/{id}/cancel", "" },
    Route { "POST", "bookings/{id}/reschedule", "" },
    Route { "PATCH", "bookings/{id}", "" },
    Route { "DELETE", "bookings/{id}", "" },
    Route { "DELETE", "resources/{id}/bookings/{id}", "" },
    Route { "DELETE", "resources/{id}", "" },
    Route { "PATCH", "google/calendars", "../google/calendars.json" },
    Route { "PUT", "google/settings", "empty.json" },
    Route { "PUT", "google/disabled-calendars", "empty.json" },
    Route { "POST", "google/create-calendars", "../google.json" },
    Route { "POST", "google/connect", "connect.json" },
    Route { "POST", "icloud", "../icloud.json" },
    Route { "DELETE", "icloud", "icloud-off.json" },
    Route { "POST", "zoom/connect", "connect.json" },
    Route { "PUT", "access", "empty.json" },
    Route { "POST", "access/sign-out-everyone", "" },
    Route { "POST", "system/updates/check", "empty.json" },
    Route { "POST", "system/updates/install", "empty.json" },
    Route { "PUT", "brand", "empty.json" },
    Route { "POST", "instance/invites", "invite.json" },
    Route { "DELETE", "instance/invites/{id}", "" },
    Route { "POST", "notifications/{id}/read", "empty.json" },
    Route { "POST", "notifications/{id}/unread", "empty.json" },
    Route { "POST", "notifications/read", "empty.json" },
    Route { "DELETE", "notifications/{id}", "empty.json" },
};

// These paths are complete and are registered as they stand, without kAdmin in front.
constexpr std::array kRootRoutes {
    Route { "GET", "/api/v1/availability", "availability.json" },
    Route { "POST", "/auth/login", "token.json" },
    Route { "POST", "/auth/signup", "empty.json" },
    Route { "POST", "/auth/verify", "token.json" },
    Route { "POST", "/auth/resend", "empty.json" },
    Route { "GET", "/auth/status", "auth-status.json" },
    Route { "GET", "/auth/google/signup", "google-signup.json" },
    Route { "POST", "/auth/google/signup", "token.json" },
    Route { "POST", "/auth/logout", "" },
};

// The file is read when the route is registered, not when a request comes, so later edits to it
// show only after the next serveCatalogue. A missing file does not stop the setup: it becomes a
// 500 that only callers of that route see.
FakeServer::Reply answerFrom(const QString& folder, const char* file)
{
    if (qstrlen(file) == 0)
        return FakeServer::Reply::empty(204);
    // A name that starts with "../" climbs out of "answers": "../google.json" is the very file
    // that also answers GET "google", so the write and the read agree.
    QFile in(folder + u"/answers/"_s + QString::fromLatin1(file));
    if (!in.open(QIODevice::ReadOnly))
        return FakeServer::Reply::error(500, u"Missing fixture %1."_s.arg(QString::fromLatin1(file)));
    return FakeServer::Reply::json(in.readAll());
}

} // namespace

/// The polls, kept from one change to the next. Their times always are: each
/// poll starts as "poll-filled.json" without options; "populate" adds the
/// fill's times (that file's options unless set; with a window, those lying
/// in it), "add" adds the given times (a start alone lasts an hour), each new
/// option under a fresh id ("o1", "o2", ...); "remove", "enable", "disable"
/// and "move" act on the named options. Once `keepPolls` is called the rest
/// of the poll routes keep state too.
namespace {

// Reads times with or without fractions of a second. A missing JSON value arrives as empty text
// and gives nothing, which callers take as "no such bound".
std::optional<QDateTime> pollInstant(const QString& text)
{
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    return at.isValid() ? std::optional(at) : std::nullopt;
}

// Writes the time in UTC and without fractions, so 10:00 at +02:00 comes out as 08:00 with a final
// "Z".
QString pollInstantText(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

} // namespace

// Polls live in one of two stores: m_list, which GET "polls" shows, and m_changed, which only
// remembers what was done to an id. pollWithId reads both, the list first, and put decides where a
// poll goes. Each change takes a copy of the poll, edits it and has to hand it to put, or the edit
// is lost.
struct FakeServer::Polls {
    explicit Polls(const QString& folder)
    {
        // When the file can't be read, the template and the fill stay empty and the server still
        // runs; a new poll then has little more than its id and options.
        QFile in(folder + u"/answers/poll-filled.json"_s);
        if (in.open(QIODevice::ReadOnly)) {
            const QJsonObject answer = QJsonDocument::fromJson(in.readAll()).object();
            m_template = answer.value(u"poll"_s).toObject();
            m_shareUrl = answer.value(u"shareUrl"_s).toString();
            m_fill = m_template.value(u"options"_s).toArray();
        }
    }

    static QString idAt(const Request& request, qsizetype fromEnd)
    {
        // Counts segments from the end: for ".../polls/p1/options" one from the end is "p1", and
        // for ".../polls/p1" zero from the end is. The path is split as sent and decoded
        // afterwards, so an id may contain an escaped slash. A path that is too short gives an
        // empty id.
        const QStringList parts = request.rawPath.split(u'/');
        return parts.size() > fromEnd ? QUrl::fromPercentEncoding(parts.at(parts.size() - 1 - fromEnd).toUtf8())
                                      : QString();
    }

    Reply change(const Request& request)
    {
        const QString id = idAt(request, 1);
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // An unknown id is not refused here: it starts as a new poll made from the template. The
        // other routes for a single poll answer 404 instead.
        QJsonObject poll = pollWithId(id).value_or(fresh(id));
        QJsonArray options = poll.value(u"options"_s).toArray();
        const QJsonValue populate = body.value(u"populate"_s);
        // Anything but false asks for the fill. A plain true has no "from" or "to", so both bounds
        // stay empty and every time is added.
        if (body.contains(u"populate"_s) && populate != QJsonValue(false)) {
            const std::optional<QDateTime> from = pollInstant(populate[u"from"_s].toString());
            const std::optional<QDateTime> to = pollInstant(populate[u"to"_s].toString());
            for (const QJsonValue& time : std::as_const(m_fill)) {
                const std::optional<QDateTime> start = pollInstant(time[u"start"_s].toString());
                const std::optional<QDateTime> end = pollInstant(time[u"end"_s].toString());
                // A time must lie wholly inside the window: from 9:00 to 12:00, a time of 11:00 to
                // 12:00 stays and one of 11:30 to 12:30 is left out. The window counts only while
                // polls are kept and when both bounds and both ends of the time can be read;
                // otherwise the time is added.
                if (keeping && from && to && start && end && (*start < *from || *end > *to))
                    continue;
                options.append(made(time.toObject()));
            }
        }
        for (const QJsonValue& time : body.value(u"add"_s).toArray()) {
            // A bare string is a start, and its end is worked out as 3600 seconds later: 10:00Z
            // gives 11:00Z. Text that is not a time is used for both ends as it stands.
            if (time.isString()) {
                const std::optional<QDateTime> start = pollInstant(time.toString());
                const QString end = start ? pollInstantText(start->addSecs(3600)) : time.toString();
                options.append(made(QJsonObject { { u"start"_s, time }, { u"end"_s, end } }));
            } else {
                options.append(made(QJsonObject { { u"start"_s, time[u"start"_s] }, { u"end"_s, time[u"end"_s] } }));
            }
        }
        // Runs after the additions, over old and new options alike. Removal is checked first, so
        // naming the same option elsewhere in the body does not bring it back.
        const QJsonArray removed = body.value(u"remove"_s).toArray();
        QJsonArray kept;
        for (const QJsonValue& option : std::as_const(options)) {
            QJsonObject entry = option.toObject();
            const QJsonValue optionId = entry.value(u"optionId"_s);
            if (removed.contains(optionId))
                continue;
            if (body.value(u"enable"_s).toArray().contains(optionId))
                entry.insert(u"disabled"_s, false);
            // Comes after "enable", so an option named in both lists ends up disabled.
            if (body.value(u"disable"_s).toArray().contains(optionId))
                entry.insert(u"disabled"_s, true);
            // Changes only the times, so the option keeps its id and its other keys. With two
            // moves for one option, the later one stands.
            for (const QJsonValue& move : body.value(u"move"_s).toArray()) {
                if (move[u"id"_s] == optionId) {
                    entry.insert(u"start"_s, move[u"start"_s]);
                    entry.insert(u"end"_s, move[u"end"_s]);
                }
            }
            kept.append(entry);
        }
        poll.insert(u"options"_s, kept);
        put(poll);
        return answer(poll);
    }

    /// POST "polls": a quick poll of "times", or a page's poll with the
    /// starts of "options" (lasting "length" minutes, else an hour).
    Reply create(const Request& request)
    {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // Checked before a number is taken, so a missing title uses up no id. The refusals further
        // down come after that and leave a gap: the next poll is then "made2" even though no
        // "made1" exists.
        if (!body.value(u"title"_s).isString())
            return Reply::error(400, u"The title is missing."_s);
        QJsonObject poll = fresh(u"made"_s + QString::number(++m_madePolls));
        poll.insert(u"title"_s, body.value(u"title"_s));
        poll.insert(u"status"_s, u"open"_s);
        QJsonArray options;
        if (body.value(u"quick"_s).toBool()) {
            poll.insert(u"kind"_s, u"quick"_s);
            poll.insert(u"bookingType"_s, QJsonObject { { u"id"_s, u"quick-poll"_s } });
            // The template may carry a page, and a quick poll has none.
            poll.remove(u"page"_s);
            for (const QJsonValue& time : body.value(u"times"_s).toArray())
                options.append(made(QJsonObject { { u"start"_s, time[u"start"_s] }, { u"end"_s, time[u"end"_s] } }));
        } else {
            if (!body.value(u"page"_s).isString())
                return Reply::error(400, u"The page is missing."_s);
            poll.insert(u"page"_s, body.value(u"page"_s));
            if (body.contains(u"length"_s))
                poll.insert(u"length"_s, body.value(u"length"_s));
            // The length is stored as sent, but one that is not a number counts as 60 here. A
            // length of 45 adds 45 * 60 = 2700 seconds, so a start at 9:00Z ends at 9:45Z.
            const qint64 minutes = body.value(u"length"_s).isDouble() ? body.value(u"length"_s).toInteger() : 60;
            for (const QJsonValue& start : body.value(u"options"_s).toArray()) {
                const std::optional<QDateTime> at = pollInstant(start.toString());
                // One unreadable start refuses the whole poll; nothing has been stored yet at this
                // point.
                if (!at)
                    return Reply::error(400, u"A time does not read."_s);
                options.append(made(
                    QJsonObject { { u"start"_s, start }, { u"end"_s, pollInstantText(at->addSecs(minutes * 60)) } }));
            }
        }
        poll.insert(u"options"_s, options);
        put(poll);
        return answer(poll);
    }

    /// PATCH "polls/<id>": the body's keys become the poll's.
    Reply save(const Request& request)
    {
        std::optional<QJsonObject> poll = pollWithId(idAt(request, 0));
        if (!poll)
            return Reply::error(404, u"No such poll."_s);
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // Options change only through change, which gives them their ids. The id is what put finds
        // the record by, so a new one would store a second poll beside the first.
        for (auto it = body.constBegin(); it != body.constEnd(); ++it)
            if (it.key() != u"options"_s && it.key() != u"id"_s)
                poll->insert(it.key(), it.value());
        put(*poll);
        return answer(*poll);
    }

    /// ".../close", ".../reopen" and ".../finalize".
    Reply setStatus(const Request& request, const QString& status, bool answering)
    {
        std::optional<QJsonObject> poll = pollWithId(idAt(request, 1));
        if (!poll)
            return Reply::error(404, u"No such poll."_s);
        // Any status may follow any other, so closing a closed poll succeeds as well. Finalizing
        // answers with the poll, while closing and reopening answer with an empty 204.
        poll->insert(u"status"_s, status);
        put(*poll);
        return answering ? answer(*poll) : Reply::empty(204);
    }

    Reply remove(const Request& request)
    {
        const QString id = idAt(request, 0);
        // Searches only the listed polls, since this route is put in place by keepPolls. Returning
        // straight after the removal keeps the loop from running on over shifted indexes.
        for (qsizetype i = 0; i < m_list.size(); ++i)
            if (m_list.at(i).value(u"id"_s).toString() == id) {
                m_list.removeAt(i);
                return Reply::empty(204);
            }
        return Reply::error(404, u"No such poll."_s);
    }

    Reply list() const
    {
        QJsonArray polls;
        for (const QJsonObject& poll : m_list)
            polls.append(poll);
        return Reply::json(QJsonDocument(QJsonObject { { u"polls"_s, polls } }).toJson(QJsonDocument::Compact));
    }

    // Set by keepPolls. While it is false, changed polls go to m_changed and a window on
    // "populate" is ignored.
    bool keeping = false;
    QList<QJsonObject> m_list; ///< listed by GET "polls" once kept
    // Starts as the template's options and is replaced by setPollFill. Any ids in it are
    // overwritten by made, so the same fill can serve many polls.
    QJsonArray m_fill;

private:
    std::optional<QJsonObject> pollWithId(const QString& id) const
    {
        for (const QJsonObject& poll : m_list)
            if (poll.value(u"id"_s).toString() == id)
                return poll;
        // A poll changed before keepPolls was called is still found here. Its next change goes
        // through put, which then adds it to the list, and from there on the listed copy is the
        // one that is read.
        const auto changed = m_changed.constFind(id);
        if (changed != m_changed.cend())
            return *changed;
        return std::nullopt;
    }
    void put(const QJsonObject& poll)
    {
        const QString id = poll.value(u"id"_s).toString();
        // A listed poll is replaced where it stands, so the order of the list does not change with
        // an edit.
        for (QJsonObject& listed : m_list)
            if (listed.value(u"id"_s).toString() == id) {
                listed = poll;
                return;
            }
        if (keeping)
            m_list.append(poll);
        else
            m_changed.insert(id, poll);
    }
    Reply answer(const QJsonObject& poll) const
    {
        const QJsonObject answer { { u"poll"_s, poll }, { u"shareUrl"_s, m_shareUrl } };
        return Reply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }
    QJsonObject fresh(const QString& id) const
    {
        // Everything but the id and the options comes from the template, so a test sees a complete
        // poll without sending one.
        QJsonObject poll = m_template;
        poll.insert(u"id"_s, id);
        poll.insert(u"options"_s, QJsonArray {});
        return poll;
    }
    QJsonObject made(QJsonObject option)
    {
        // The counter runs across all polls and is never set back, so no two options made by this
        // object share an id, even after removals. Both keys overwrite what the given option
        // carried, which gives a time copied from the fill an empty "yes" list.
        option.insert(u"optionId"_s, QString(u"o"_s + QString::number(++m_made)));
        option.insert(u"yes"_s, QJsonArray {});
        return option;
    }

    QJsonObject m_template;
    QString m_shareUrl;
    QHash<QString, QJsonObject> m_changed; ///< polls changed while not kept
    int m_made = 0;
    int m_madePolls = 0;
};

namespace {

/// The segments of a request's path below the admin root, decoded.
QStringList catalogueSegments(const FakeServer::Request& request)
{
    // "/api/v1/admin/structures/s1/pages/p1" gives "structures", "s1", "pages", "p1", so callers
    // find the structure's id at 1 and the page's at 3. A path outside the admin root gives no
    // segments, and value() then yields an empty id. The split comes before the decoding, so an
    // escaped slash stays inside its id.
    const QString root = QString::fromLatin1(kAdmin);
    QStringList segments;
    if (!request.rawPath.startsWith(root))
        return segments;
    for (const QString& part : request.rawPath.mid(root.size()).split(u'/'))
        segments.append(QUrl::fromPercentEncoding(part.toUtf8()));
    return segments;
}

QJsonObject bodyObject(const FakeServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

/// A new structure's calendar settings as the server stores them: avoiding
/// all calendars unless the body names some.
QJsonObject calendarWithIds(QJsonObject calendar)
{
    if (!calendar.contains(u"calendarIds"_s))
        calendar.insert(u"calendarIds"_s, u"all"_s);
    return calendar;
}

FakeServer::Reply jsonReply(const QJsonObject& object)
{
    return FakeServer::Reply::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

/// The structures the catalogue's writes change, read back by the overview
/// and the structures order.
struct FakeServer::Structures {
    // The whole of "overview.json", served as it stands by GET "overview". Writes touch only its
    // "sites", which is how a later read shows them.
    QJsonObject overview;
    QJsonArray order;
    // Used up by the first save that asks for renaming and finds its structure; other saves leave
    // it waiting.
    std::optional<QString> renameError;
    // Counts across all structures, so the ids given to new pages do not repeat between them.
    int madePages = 0;

    explicit Structures(const QString& folder)
    {
        QFile in(folder + u"/overview.json"_s);
        if (in.open(QIODevice::ReadOnly))
            overview = QJsonDocument::fromJson(in.readAll()).object();
        QFile orderFile(folder + u"/structures-order.json"_s);
        if (orderFile.open(QIODevice::ReadOnly))
            order = QJsonDocument::fromJson(orderFile.readAll()).object().value(u"order"_s).toArray();
    }

    /// Runs `change` on the site with this id; false when there is none.
    /// Writes to an id the catalogue does not hold are answered as any write.
    bool changeSite(const QString& id, const std::function<void(QJsonObject&)>& change)
    {
        // Qt's JSON types are values: the array and the site taken from it are copies. The changed
        // site therefore has to go back into the array, and the array back into the overview, or
        // the change would be lost.
        QJsonArray sites = overview.value(u"sites"_s).toArray();
        for (qsizetype i = 0; i < sites.size(); ++i) {
            QJsonObject site = sites.at(i).toObject();
            if (site.value(u"id"_s).toString() != id)
                continue;
            change(site);
            sites.replace(i, site);
            overview.insert(u"sites"_s, sites);
            return true;
        }
        return false;
    }

    Reply save(const Request& request)
    {
        const QJsonObject body = bodyObject(request);
        const bool renaming = body.value(u"renameEvents"_s).toBool();
        const bool found = changeSite(catalogueSegments(request).value(1), [&](QJsonObject& site) {
            // The body sends "calendar", "pacing" and "limits" at its top level, while the record
            // keeps them under "settings". Each group sent replaces the stored one whole; groups
            // left out stay as they were.
            QJsonObject settings = site.value(u"settings"_s).toObject();
            for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
                // An instruction for this save, not a part of the record, so it is not stored.
                if (it.key() == u"renameEvents"_s)
                    continue;
                if (it.key() == u"calendar"_s || it.key() == u"pacing"_s || it.key() == u"limits"_s)
                    settings.insert(it.key(), it.value());
                else if (it.key() == u"pages"_s)
                    site.insert(it.key(), savedPages(site.value(u"pages"_s).toArray(), it.value().toArray()));
                else
                    site.insert(it.key(), it.value());
            }
            // Written back after the loop, since the object above is a copy. It also overrides a
            // "settings" key that the body itself may have sent.
            site.insert(u"settings"_s, settings);
        });
        // An id the catalogue does not hold is answered as any write, and kept nowhere.
        if (!found)
            return Reply::json("{}");
        // By now the structure has been saved; only the renaming is reported as failed. The
        // exchange clears the reason, so the next save gets the plain answer.
        if (renaming && renameError)
            return jsonReply(QJsonObject { { u"renameError"_s, *std::exchange(renameError, std::nullopt) } });
        return Reply::json("{}");
    }

    /// The pages as saved: a page the server knows (by id) keeps what the
    /// body leaves out (its address); a new one gets an id and an address.
    QJsonArray savedPages(const QJsonArray& held, const QJsonArray& sent)
    {
        // The result follows what was sent, in that order: a page that is held but not sent is
        // gone after the save.
        QJsonArray pages;
        for (const QJsonValue& value : sent) {
            QJsonObject page = value.toObject();
            QJsonObject known;
            // A page without an id never matches, so it counts as new even when its slug equals
            // that of a page already held.
            for (const QJsonValue& old : held)
                if (page.contains(u"id"_s) && old.toObject().value(u"id"_s) == page.value(u"id"_s))
                    known = old.toObject();
            if (known.isEmpty()) {
                // Only a default: a page sent with an id that is not held keeps its own, because
                // the sent keys are laid over these afterwards.
                known.insert(u"id"_s, QString(u"made"_s + QString::number(++madePages)));
                known.insert(u"url"_s, QString(u"http://127.0.0.1/book/"_s + page.value(u"slug"_s).toString()));
            }
            // With {"id": "p1", "url": "u", "title": "A"} held and {"id": "p1", "title": "B"}
            // sent, the page keeps "u" and gets the title "B".
            for (auto it = page.constBegin(); it != page.constEnd(); ++it)
                known.insert(it.key(), it.value());
            pages.append(known);
        }
        return pages;
    }

    int madeStructures = 0;

    /// A new structure from the body the client sends: a name, a catchphrase,
    /// a mode of "auto" or "manual", no pages and the three settings groups.
    /// Anything else is refused as the server would, and nothing is kept.
    Reply create(const Request& request)
    {
        const QJsonObject body = bodyObject(request);
        const QJsonValue mode = body.value(u"mode"_s);
        const bool groups = body.value(u"calendar"_s).isObject() && body.value(u"pacing"_s).isObject()
            && body.value(u"limits"_s).isObject();
        // The name must hold more than spaces, while the catchphrase may be empty. "pages" has to
        // be an array, but its contents are not used: the structure starts with none.
        if (!body.value(u"name"_s).isString() || body.value(u"name"_s).toString().trimmed().isEmpty()
            || !body.value(u"eventName"_s).isString() || (mode != u"auto"_s && mode != u"manual"_s)
            || !body.value(u"pages"_s).isArray() || !groups)
            return Reply::error(400, u"The new availability is incomplete."_s);
        // Ids go on from the catalogue's own answer for a made structure ("s9").
        QJsonObject site { { u"id"_s, QString(u"s"_s + QString::number(9 + madeStructures++)) },
            { u"status"_s, u"live"_s }, { u"name"_s, body.value(u"name"_s) },
            { u"eventName"_s, body.value(u"eventName"_s) }, { u"mode"_s, mode }, { u"pages"_s, QJsonArray() },
            { u"settings"_s,
                QJsonObject { { u"calendar"_s, calendarWithIds(body.value(u"calendar"_s).toObject()) },
                    { u"pacing"_s, body.value(u"pacing"_s) }, { u"limits"_s, body.value(u"limits"_s) } } } };
        QJsonArray sites = overview.value(u"sites"_s).toArray();
        sites.append(site);
        // The new structure goes into the overview and its id into the order, so both reads know
        // of it at once.
        overview.insert(u"sites"_s, sites);
        order.append(site.value(u"id"_s));
        return jsonReply(QJsonObject { { u"structure"_s, site } });
    }

    Reply setStatus(const Request& request, const QString& status)
    {
        // The result is ignored on purpose of the route's contract: an unknown id gets the same
        // 204. A deleted structure is only marked, and stays in "sites" and in the order.
        changeSite(catalogueSegments(request).value(1), [&](QJsonObject& site) { site.insert(u"status"_s, status); });
        return Reply::empty(204);
    }

    Reply changePage(const Request& request)
    {
        const QStringList segments = catalogueSegments(request);
        const QJsonObject body = bodyObject(request);
        changeSite(segments.value(1), [&](QJsonObject& site) {
            QJsonArray pages = site.value(u"pages"_s).toArray();
            for (qsizetype i = 0; i < pages.size(); ++i) {
                QJsonObject page = pages.at(i).toObject();
                // Pages without an id of their own are addressed by their slug, so the last
                // segment of the path may be either.
                const QString id = page.value(u"id"_s).isString() ? page.value(u"id"_s).toString()
                                                                  : page.value(u"slug"_s).toString();
                if (id != segments.value(3))
                    continue;
                // Only the keys sent are changed. For the password, "x" sets "hasPassword" to
                // true, while an empty string or null sets it to false.
                for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
                    // A password is kept as the fact that one is set, never as text the page lists.
                    if (it.key() == u"password"_s)
                        page.insert(u"hasPassword"_s, it.value().isString() && !it.value().toString().isEmpty());
                    else
                        page.insert(it.key(), it.value());
                }
                pages.replace(i, page);
            }
            site.insert(u"pages"_s, pages);
        });
        return Reply::empty(204);
    }
};

QJsonArray FakeServer::sites() const
{
    // There are no structures before serveCatalogue has run; the list is then empty.
    return m_structures ? m_structures->overview.value(u"sites"_s).toArray() : QJsonArray();
}

void FakeServer::setSites(const QJsonArray& sites)
{
    // Has no effect before serveCatalogue, and the next call of that replaces these structures
    // again. The order is left as it was.
    if (m_structures)
        m_structures->overview.insert(u"sites"_s, sites);
}

void FakeServer::answerRenameError(const QString& reason)
{
    if (m_structures)
        m_structures->renameError = reason;
}

void FakeServer::keepPolls(const std::optional<QJsonArray>& polls)
{
    // The state to keep is made by serveCatalogue, so that has to come first; without it this call
    // changes nothing.
    if (!m_polls)
        return;
    m_polls->keeping = true;
    QJsonArray listed = polls.value_or(QJsonArray {});
    if (!polls) {
        // The default list is read from fixturesFolder(), whichever folder serveCatalogue was
        // given. An empty array passed by the caller is a list of its own and does not fall back
        // to this one.
        QFile in(fixturesFolder() + u"/polls.json"_s);
        if (in.open(QIODevice::ReadOnly))
            listed = QJsonDocument::fromJson(in.readAll()).object().value(u"polls"_s).toArray();
    }
    // A second call starts the list over, but the counters run on, so ids made earlier are not
    // used again.
    m_polls->m_list.clear();
    for (const QJsonValue& poll : std::as_const(listed))
        m_polls->m_list.append(poll.toObject());
    // The handlers live in the route table and must not keep old state alive. They hold a weak
    // pointer, lock it for the length of one request, and answer 500 once the polls have been
    // replaced.
    const std::weak_ptr<Polls> weak = m_polls;
    const auto with = [weak](std::function<Reply(Polls&, const Request&)> act) {
        return [weak, act](const Request& request) {
            const std::shared_ptr<Polls> kept = weak.lock();
            return kept ? act(*kept, request) : Reply::error(500, u"No polls."_s);
        };
    };
    // Registering a method and path again replaces the earlier rule, so these take the place of
    // the catalogue's fixed answers. Called the other way round, the fixed answers would win.
    onAdmin(u"GET"_s, u"polls"_s, with([](Polls& p, const Request&) { return p.list(); }));
    onAdmin(u"POST"_s, u"polls"_s, with([](Polls& p, const Request& r) { return p.create(r); }));
    onAdmin(u"PATCH"_s, u"polls/{id}"_s, with([](Polls& p, const Request& r) { return p.save(r); }));
    onAdmin(u"DELETE"_s, u"polls/{id}"_s, with([](Polls& p, const Request& r) { return p.remove(r); }));
    onAdmin(u"POST"_s, u"polls/{id}/close"_s,
        with([](Polls& p, const Request& r) { return p.setStatus(r, u"closed"_s, false); }));
    onAdmin(u"POST"_s, u"polls/{id}/reopen"_s,
        with([](Polls& p, const Request& r) { return p.setStatus(r, u"open"_s, false); }));
    onAdmin(u"POST"_s, u"polls/{id}/finalize"_s,
        with([](Polls& p, const Request& r) { return p.setStatus(r, u"booked"_s, true); }));
}

QJsonArray FakeServer::polls() const
{
    // Shows only the kept list. Polls changed before keepPolls are not in it.
    QJsonArray list;
    if (m_polls)
        for (const QJsonObject& poll : std::as_const(m_polls->m_list))
            list.append(poll);
    return list;
}

void FakeServer::setPollFill(const QJsonArray& times)
{
    if (m_polls)
        m_polls->m_fill = times;
}

QString FakeServer::fixturesFolder()
{
    // The macro has to expand to a string literal, since QStringLiteral builds its text at compile
    // time.
    return QStringLiteral(TOLVA_FAKESERVER_FIXTURES);
}

void FakeServer::serveCatalogue(const QString& folder)
{
    // The order matters from here on: fixtures first, then the fixed writes, then the handlers
    // with state. Each later rule replaces an earlier one for the same method and path, as with
    // GET "overview", so moving the fixed ones down would bring back answers that forget every
    // write.
    loadFixtures(folder);
    for (const Route& route : kAdminWrites) {
        on(QString::fromLatin1(route.method), QString::fromLatin1(kAdmin) + QString::fromLatin1(route.path),
            answerFrom(folder, route.answer));
    }
    // Failures queued by failNext, a reply set by failAll and the gate stay in force.
    m_pathFailures.clear();
    // Starts again from the files, so writes made under an earlier catalogue are gone.
    m_structures = std::make_shared<Structures>(folder);
    const std::weak_ptr<Structures> weak = m_structures;
    const QString admin = QString::fromLatin1(kAdmin);
    // The handlers outlive this function, so they copy the weak pointer and the action instead of
    // referring to them.
    const auto with = [weak](std::function<Reply(Structures&)> act) {
        return [weak, act](const Request&) {
            const std::shared_ptr<Structures> structures = weak.lock();
            return structures ? act(*structures) : Reply::error(500, u"No structures."_s);
        };
    };
    on(u"GET"_s, admin + u"overview"_s, with([](Structures& s) { return jsonReply(s.overview); }));
    on(u"GET"_s, admin + u"structures-order"_s, with([](Structures& s) {
        return jsonReply(QJsonObject { { u"order"_s, s.order } });
    }));
    on(u"PUT"_s, admin + u"structures-order"_s, [weak](const Request& request) {
        const std::shared_ptr<Structures> structures = weak.lock();
        // The list replaces the stored one as sent, without being compared with the structures
        // that exist. A body without an "order" array is refused and the old order stays.
        const QJsonValue order = bodyObject(request).value(u"order"_s);
        if (!structures || !order.isArray())
            return Reply::error(400, u"The order is missing."_s);
        structures->order = order.toArray();
        return Reply::json("{}");
    });
    // This helper may capture by reference because it is used only within this function; the
    // handler it registers copies what it needs.
    const auto onStructures
        = [&](const QString& method, const QString& path, std::function<Reply(Structures&, const Request&)> act) {
              on(method, admin + path, [weak, act](const Request& request) {
                  const std::shared_ptr<Structures> structures = weak.lock();
                  return structures ? act(*structures, request) : Reply::error(500, u"No structures."_s);
              });
          };
    onStructures(u"POST"_s, u"structures"_s, [](Structures& s, const Request& r) { return s.create(r); });
    onStructures(u"PATCH"_s, u"structures/{id}"_s, [](Structures& s, const Request& r) { return s.save(r); });
    onStructures(u"DELETE"_s, u"structures/{id}"_s, [](Structures& s, const Request& r) {
        // Only "permanently=1" deletes; any other value, or none, archives.
        return s.setStatus(r, r.query().value(u"permanently"_s) == u"1"_s ? u"deleted"_s : u"archived"_s);
    });
    onStructures(u"POST"_s, u"structures/{id}/restore"_s,
        [](Structures& s, const Request& r) { return s.setStatus(r, u"live"_s); });
    onStructures(
        u"PATCH"_s, u"structures/{id}/pages/{id}"_s, [](Structures& s, const Request& r) { return s.changePage(r); });
    // A new object has keeping set to false, which is what ends the state begun by keepPolls.
    m_polls = std::make_shared<Polls>(folder);
    const std::weak_ptr<Polls> polls = m_polls;
    // Keeps state from the start, unlike the other poll routes, so options added by one request
    // are there for the next.
    on(u"POST"_s, admin + u"polls/{id}/options"_s, [polls](const Request& request) {
        const std::shared_ptr<Polls> kept = polls.lock();
        return kept ? kept->change(request) : Reply::error(500, u"No polls."_s);
    });
    for (const Route& route : kRootRoutes)
        on(QString::fromLatin1(route.method), QString::fromLatin1(route.path), answerFrom(folder, route.answer));
    // The place search a user may point the app at: "search?q=...&format=jsonv2&limit=<n>".
    on(u"GET"_s, u"/search"_s, [](const Request& request) { return placeSearchAnswer(request); });
}

namespace {

/// The places of the test search: a small town, some with no name of their own.
struct SearchPlace {
    const char* name; // nullptr: the service has none
    const char* address;
};

// Within each of the two ranks, answers come in the order of this table, so moving an entry
// changes what a small limit lets through.
constexpr std::array kSearchPlaces {
    SearchPlace { "Cafe Luna", "Cafe Luna, 1 Main Street, Springfield" },
    SearchPlace { "Town Hall", "2 Market Square, Springfield" },
    SearchPlace { nullptr, "Main Street, Springfield" },
    SearchPlace { "Cafe Sol", "Cafe Sol, 5 Harbour Road, Springfield" },
    SearchPlace { "Cafe Nord", "Cafe Nord, 9 North Lane, Springfield" },
    SearchPlace { "Springfield Library", "3 Market Square, Springfield" },
    SearchPlace { "Springfield Station", "Station Road, Springfield" },
    SearchPlace { "City Park", "Park Avenue, Springfield" },
    SearchPlace { "Harbour Museum", "12 Harbour Road, Springfield" },
    SearchPlace { "Market Hall", "4 Market Square, Springfield" },
    SearchPlace { "Riverside Cafe", "Riverside Cafe, 7 River Walk, Springfield" },
};

/// The most places one search answers, whatever `limit` asks for.
constexpr int kSearchMostPlaces = 8;

/// True when a word of `text` begins with `query` (both in lower case).
bool searchWordStarts(const QString& text, const QString& query)
{
    // A hit counts at the very start or after a character that is neither a letter nor a digit. In
    // "12 harbour road", "road" follows a space and counts, while "our" follows a "b" and does
    // not; the search then goes on one character further. The query must not be empty, which the
    // caller sees to.
    for (qsizetype at = text.indexOf(query); at >= 0; at = text.indexOf(query, at + 1))
        if (at == 0 || !text.at(at - 1).isLetterOrNumber())
            return true;
    return false;
}

} // namespace

FakeServer::Reply FakeServer::placeSearchAnswer(const Request& request)
{
    const QMap<QString, QString> query = request.query();
    int limit = kSearchMostPlaces;
    if (query.contains(u"limit"_s)) {
        bool number = false;
        // Text that is no whole number, or one too large for an int, clears the flag and is
        // refused, as are 0 and negative numbers. A limit of 20 passes and is then cut to 8.
        limit = query.value(u"limit"_s).toInt(&number);
        if (!number || limit < 1)
            return Reply::error(400, u"limit must be a positive number."_s);
        limit = std::min(limit, kSearchMostPlaces);
    }
    const QString text = query.value(u"q"_s).trimmed().toLower();
    // An empty text would be the beginning of every name and match them all. The limit has been
    // checked before this, so a bad one is refused even without a query.
    if (text.isEmpty())
        return Reply::json("[]");
    // Places whose name (or, without one, address) begins with the query, or
    // that the query begins with, come first; then those with a word of the
    // address that begins with it.
    QList<const SearchPlace*> first;
    // Both lists point into the constant table, which lives as long as the program, so nothing is
    // copied.
    QList<const SearchPlace*> then;
    for (const SearchPlace& place : kSearchPlaces) {
        const QString name = QString::fromUtf8(place.name ? place.name : place.address).toLower();
        // For "cafe", Cafe Luna, Cafe Sol and Cafe Nord match by name and Riverside Cafe only by a
        // word of its address, so it comes last and a limit of 3 leaves it out. The second test
        // finds a place from its full address: "cafe luna, 1 main street" begins with "cafe luna".
        if (name.startsWith(text) || text.startsWith(name))
            first.append(&place);
        else if (searchWordStarts(QString::fromUtf8(place.address).toLower(), text))
            then.append(&place);
    }
    QJsonArray answer;
    for (const SearchPlace* place : first + then) {
        if (answer.size() >= limit)
            break;
        // A place without a name still gets the key, with null as its value, so the client has to
        // cope with that.
        answer.append(
            QJsonObject { { u"name"_s, place->name ? QJsonValue(QString::fromUtf8(place->name)) : QJsonValue() },
                { u"display_name"_s, QString::fromUtf8(place->address) } });
    }
    return Reply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}
