// FakeServer: every endpoint the client calls, answered from fixtures.

#include "fakeserver/FakeServer.h"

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

struct Route {
    const char* method;
    const char* path; ///< from the root; "{id}" is any one segment
    const char* answer; ///< a file in "answers", or "" for an empty 204
};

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
};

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

FakeServer::Reply answerFrom(const QString& folder, const char* file)
{
    if (qstrlen(file) == 0)
        return FakeServer::Reply::empty(204);
    QFile in(folder + u"/answers/"_s + QString::fromLatin1(file));
    if (!in.open(QIODevice::ReadOnly))
        return FakeServer::Reply::error(500, u"Missing fixture %1."_s.arg(QString::fromLatin1(file)));
    return FakeServer::Reply::json(in.readAll());
}

/// The time options of the polls, kept from one change to the next: each poll
/// starts as "poll-filled.json" without options; "populate" adds the template's
/// times (that file's options), "add" adds the given times, each new option
/// under a fresh id ("o1", "o2", ...); "remove", "enable", "disable" and "move"
/// act on the named options.
class PollOptions {
public:
    explicit PollOptions(const QString& folder)
    {
        QFile in(folder + u"/answers/poll-filled.json"_s);
        if (in.open(QIODevice::ReadOnly)) {
            const QJsonObject answer = QJsonDocument::fromJson(in.readAll()).object();
            m_template = answer.value(u"poll"_s).toObject();
            m_shareUrl = answer.value(u"shareUrl"_s).toString();
        }
    }

    FakeServer::Reply change(const FakeServer::Request& request)
    {
        const QStringList parts = request.rawPath.split(u'/');
        const QString id
            = parts.size() >= 2 ? QUrl::fromPercentEncoding(parts.at(parts.size() - 2).toUtf8()) : QString();
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QJsonObject poll = m_polls.value(id, fresh(id));
        QJsonArray options = poll.value(u"options"_s).toArray();
        if (body.contains(u"populate"_s) && body.value(u"populate"_s) != QJsonValue(false)) {
            for (const QJsonValue& time : m_template.value(u"options"_s).toArray())
                options.append(made(time.toObject()));
        }
        for (const QJsonValue& time : body.value(u"add"_s).toArray())
            options.append(made(QJsonObject { { u"start"_s, time[u"start"_s] }, { u"end"_s, time[u"end"_s] } }));
        const QJsonArray removed = body.value(u"remove"_s).toArray();
        QJsonArray kept;
        for (const QJsonValue& option : std::as_const(options)) {
            QJsonObject entry = option.toObject();
            const QJsonValue optionId = entry.value(u"optionId"_s);
            if (removed.contains(optionId))
                continue;
            if (body.value(u"enable"_s).toArray().contains(optionId))
                entry.insert(u"disabled"_s, false);
            if (body.value(u"disable"_s).toArray().contains(optionId))
                entry.insert(u"disabled"_s, true);
            for (const QJsonValue& move : body.value(u"move"_s).toArray()) {
                if (move[u"id"_s] == optionId) {
                    entry.insert(u"start"_s, move[u"start"_s]);
                    entry.insert(u"end"_s, move[u"end"_s]);
                }
            }
            kept.append(entry);
        }
        poll.insert(u"options"_s, kept);
        m_polls.insert(id, poll);
        const QJsonObject answer { { u"poll"_s, poll }, { u"shareUrl"_s, m_shareUrl } };
        return FakeServer::Reply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }

private:
    QJsonObject fresh(const QString& id) const
    {
        QJsonObject poll = m_template;
        poll.insert(u"id"_s, id);
        poll.insert(u"options"_s, QJsonArray {});
        return poll;
    }
    QJsonObject made(QJsonObject option)
    {
        option.insert(u"optionId"_s, QString(u"o"_s + QString::number(++m_made)));
        option.insert(u"yes"_s, QJsonArray {});
        return option;
    }

    QJsonObject m_template;
    QString m_shareUrl;
    QHash<QString, QJsonObject> m_polls;
    int m_made = 0;
};

/// The segments of a request's path below the admin root, decoded.
QStringList catalogueSegments(const FakeServer::Request& request)
{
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

FakeServer::Reply jsonReply(const QJsonObject& object)
{
    return FakeServer::Reply::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

/// The structures the catalogue's writes change, read back by the overview
/// and the structures order.
struct FakeServer::Structures {
    QJsonObject overview;
    QJsonArray order;
    std::optional<QString> renameError;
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
            QJsonObject settings = site.value(u"settings"_s).toObject();
            for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
                if (it.key() == u"renameEvents"_s)
                    continue;
                if (it.key() == u"calendar"_s || it.key() == u"pacing"_s || it.key() == u"limits"_s)
                    settings.insert(it.key(), it.value());
                else if (it.key() == u"pages"_s)
                    site.insert(it.key(), savedPages(site.value(u"pages"_s).toArray(), it.value().toArray()));
                else
                    site.insert(it.key(), it.value());
            }
            site.insert(u"settings"_s, settings);
        });
        // An id the catalogue does not hold is answered as any write, and kept nowhere.
        if (!found)
            return Reply::json("{}");
        if (renaming && renameError)
            return jsonReply(QJsonObject { { u"renameError"_s, *std::exchange(renameError, std::nullopt) } });
        return Reply::json("{}");
    }

    /// The pages as saved: a page the server knows (by id) keeps what the
    /// body leaves out (its address); a new one gets an id and an address.
    QJsonArray savedPages(const QJsonArray& held, const QJsonArray& sent)
    {
        QJsonArray pages;
        for (const QJsonValue& value : sent) {
            QJsonObject page = value.toObject();
            QJsonObject known;
            for (const QJsonValue& old : held)
                if (page.contains(u"id"_s) && old.toObject().value(u"id"_s) == page.value(u"id"_s))
                    known = old.toObject();
            if (known.isEmpty()) {
                known.insert(u"id"_s, QString(u"made"_s + QString::number(++madePages)));
                known.insert(u"url"_s, QString(u"http://127.0.0.1/book/"_s + page.value(u"slug"_s).toString()));
            }
            for (auto it = page.constBegin(); it != page.constEnd(); ++it)
                known.insert(it.key(), it.value());
            pages.append(known);
        }
        return pages;
    }

    Reply setStatus(const Request& request, const QString& status)
    {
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
                const QString id = page.value(u"id"_s).isString() ? page.value(u"id"_s).toString()
                                                                  : page.value(u"slug"_s).toString();
                if (id != segments.value(3))
                    continue;
                for (auto it = body.constBegin(); it != body.constEnd(); ++it)
                    page.insert(it.key(), it.value());
                pages.replace(i, page);
            }
            site.insert(u"pages"_s, pages);
        });
        return Reply::empty(204);
    }
};

QJsonArray FakeServer::sites() const
{
    return m_structures ? m_structures->overview.value(u"sites"_s).toArray() : QJsonArray();
}

void FakeServer::setSites(const QJsonArray& sites)
{
    if (m_structures)
        m_structures->overview.insert(u"sites"_s, sites);
}

void FakeServer::answerRenameError(const QString& reason)
{
    if (m_structures)
        m_structures->renameError = reason;
}

QString FakeServer::fixturesFolder()
{
    return QStringLiteral(TOLVA_FAKESERVER_FIXTURES);
}

void FakeServer::serveCatalogue(const QString& folder)
{
    loadFixtures(folder);
    for (const Route& route : kAdminWrites) {
        on(QString::fromLatin1(route.method), QString::fromLatin1(kAdmin) + QString::fromLatin1(route.path),
            answerFrom(folder, route.answer));
    }
    m_pathFailures.clear();
    m_structures = std::make_shared<Structures>(folder);
    const std::weak_ptr<Structures> weak = m_structures;
    const QString admin = QString::fromLatin1(kAdmin);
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
        const QJsonValue order = bodyObject(request).value(u"order"_s);
        if (!structures || !order.isArray())
            return Reply::error(400, u"The order is missing."_s);
        structures->order = order.toArray();
        return Reply::json("{}");
    });
    const auto onStructures
        = [&](const QString& method, const QString& path, std::function<Reply(Structures&, const Request&)> act) {
              on(method, admin + path, [weak, act](const Request& request) {
                  const std::shared_ptr<Structures> structures = weak.lock();
                  return structures ? act(*structures, request) : Reply::error(500, u"No structures."_s);
              });
          };
    onStructures(u"PATCH"_s, u"structures/{id}"_s, [](Structures& s, const Request& r) { return s.save(r); });
    onStructures(u"DELETE"_s, u"structures/{id}"_s, [](Structures& s, const Request& r) {
        return s.setStatus(r, r.query().value(u"permanently"_s) == u"1"_s ? u"deleted"_s : u"archived"_s);
    });
    onStructures(u"POST"_s, u"structures/{id}/restore"_s,
        [](Structures& s, const Request& r) { return s.setStatus(r, u"live"_s); });
    onStructures(
        u"PATCH"_s, u"structures/{id}/pages/{id}"_s, [](Structures& s, const Request& r) { return s.changePage(r); });
    const auto options = std::make_shared<PollOptions>(folder);
    on(u"POST"_s, QString::fromLatin1(kAdmin) + u"polls/{id}/options"_s,
        [options](const Request& request) { return options->change(request); });
    for (const Route& route : kRootRoutes)
        on(QString::fromLatin1(route.method), QString::fromLatin1(route.path), answerFrom(folder, route.answer));
    // The place search a user may point the app at: "search?q=...&format=jsonv2&limit=1".
    on(u"GET"_s, u"/search"_s, [](const Request& request) { return placeSearchAnswer(request); });
}

FakeServer::Reply FakeServer::placeSearchAnswer(const Request& request)
{
    const QString query = request.query().value(u"q"_s).toLower();
    if (query.isEmpty())
        return Reply::json("[]");
    // A few places, matched by what the query begins with.
    if (QStringLiteral("cafe luna").startsWith(query) || query.startsWith(u"cafe luna"))
        return Reply::json(R"([{"name":"Cafe Luna","display_name":"Cafe Luna, 1 Main Street, Springfield"}])");
    if (QStringLiteral("town hall").startsWith(query))
        return Reply::json(R"([{"name":"Town Hall","display_name":"2 Market Square, Springfield"}])");
    if (QStringLiteral("main street").startsWith(query))
        return Reply::json(R"([{"name":null,"display_name":"Main Street, Springfield"}])");
    return Reply::json("[]");
}
