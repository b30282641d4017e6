// FakeServer: every endpoint the client calls, answered from fixtures.

#include "fakeserver/FakeServer.h"

#include <QFile>

#include <array>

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
    Route { "POST", "polls/{id}/options", "poll-filled.json" },
    Route { "POST", "polls/{id}/finalize", "poll.json" },
    Route { "POST", "polls/{id}/close", "" },
    Route { "POST", "polls/{id}/reopen", "" },
    Route { "DELETE", "private-links/{id}", "" },
    Route { "POST", "bookings", "empty.json" },
    Route { "POST", "bookings/{id}/confirm", "" },
    Route { "POST", "bookings/{id}/cancel", "" },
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

} // namespace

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
    for (const Route& route : kRootRoutes)
        on(QString::fromLatin1(route.method), QString::fromLatin1(route.path), answerFrom(folder, route.answer));
}
