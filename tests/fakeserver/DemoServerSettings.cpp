// DemoServer's settings endpoints: the Google and iCloud statuses, the
// instance's invite codes and updater, and the archive's entries.

#include "fakeserver/DemoServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace demosettings {

QJsonObject body(const FakeServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString lastSegment(const FakeServer::Request& request)
{
    return request.path.section(u'/', -1);
}

} // namespace demosettings

QJsonObject DemoServer::googleWithSettings() const
{
    QJsonObject status = googleStatus();
    status.insert(u"disabledCalendars"_s, QJsonArray::fromStringList(m_disabledCalendars));
    status.insert(u"upcomingBookings"_s, 3);
    const auto named = [this](const QString& id) {
        for (const QJsonObject& calendar : m_calendars)
            if (calendar.value(u"id"_s).toString() == id)
                return QJsonObject { { u"id"_s, id }, { u"summary"_s, calendar.value(u"summary"_s) } };
        return QJsonObject { { u"id"_s, id } };
    };
    if (m_googleSettings.isEmpty())
        return status;
    const QJsonObject& s = m_googleSettings;
    status.insert(u"availabilityCalendar"_s, named(s.value(u"availabilityCalendarId"_s).toString()));
    if (s.value(u"manualCalendarId"_s).isString())
        status.insert(u"manualCalendar"_s, named(s.value(u"manualCalendarId"_s).toString()));
    if (s.value(u"bookingsCalendarId"_s).isString())
        status.insert(u"bookingsCalendar"_s, named(s.value(u"bookingsCalendarId"_s).toString()));
    else
        status.remove(u"bookingsCalendar"_s);
    QJsonArray bookings;
    for (const QJsonValue& id : s.value(u"bookingsCalendarIds"_s).toArray())
        bookings.append(named(id.toString()));
    status.insert(u"bookingsCalendars"_s, bookings);
    status.insert(u"inviteClients"_s, s.value(u"inviteClients"_s).toBool());
    return status;
}

void DemoServer::addSettings()
{
    m_icloud = QJsonObject { { u"connected"_s, false } };
    m_inviteCodes = {
        QJsonObject { { u"code"_s, u"HARBOUR-7Q2K"_s }, { u"note"_s, u"For Noor"_s },
            { u"createdAt"_s, u"2026-01-05T09:00:00Z"_s } },
        QJsonObject { { u"code"_s, u"GUILD-4M8P"_s }, { u"createdAt"_s, u"2026-01-12T09:00:00Z"_s } },
        QJsonObject { { u"code"_s, u"USED-1A1A"_s }, { u"createdAt"_s, u"2025-12-01T09:00:00Z"_s },
            { u"usedAt"_s, u"2025-12-02T09:00:00Z"_s } },
    };

    m_server.onAdmin(u"GET"_s, u"google"_s, [this](const FakeServer::Request&) {
        return FakeServer::Reply::json(demosettings::json(googleWithSettings()));
    });
    m_server.onAdmin(u"PUT"_s, u"google/settings"_s, [this](const FakeServer::Request& request) {
        m_googleSettings = demosettings::body(request);
        return FakeServer::Reply::json("{}");
    });
    m_server.onAdmin(u"PUT"_s, u"google/disabled-calendars"_s, [this](const FakeServer::Request& request) {
        m_disabledCalendars.clear();
        for (const QJsonValue& id : demosettings::body(request).value(u"ids"_s).toArray())
            m_disabledCalendars.append(id.toString());
        return FakeServer::Reply::json("{}");
    });

    m_server.onAdmin(u"GET"_s, u"icloud"_s,
        [this](const FakeServer::Request&) { return FakeServer::Reply::json(demosettings::json(m_icloud)); });
    m_server.onAdmin(u"POST"_s, u"icloud"_s, [this](const FakeServer::Request& request) {
        const QJsonObject sent = demosettings::body(request);
        const QString password = sent.value(u"password"_s).toString();
        if (password.trimmed().size() < 4)
            return FakeServer::Reply::error(400, u"Apple refused the app-specific password."_s);
        m_icloudPassword = password;
        m_icloud = { { u"connected"_s, true }, { u"username"_s, sent.value(u"username"_s) } };
        return FakeServer::Reply::json(demosettings::json(m_icloud));
    });
    m_server.onAdmin(u"DELETE"_s, u"icloud"_s, [this](const FakeServer::Request&) {
        m_icloud = { { u"connected"_s, false } };
        m_icloudPassword.clear();
        return FakeServer::Reply::json(demosettings::json(m_icloud));
    });

    m_server.onAdmin(u"GET"_s, u"me"_s, [this](const FakeServer::Request&) {
        return FakeServer::Reply::json(demosettings::json({ { u"isAdmin"_s, m_instanceAdmin } }));
    });
    m_server.onAdmin(u"GET"_s, u"instance/invites"_s, [this](const FakeServer::Request&) {
        QJsonArray invites;
        for (const QJsonObject& invite : std::as_const(m_inviteCodes))
            invites.append(invite);
        return FakeServer::Reply::json(demosettings::json({ { u"invites"_s, invites } }));
    });
    m_server.onAdmin(u"POST"_s, u"instance/invites"_s, [this](const FakeServer::Request& request) {
        const QJsonObject sent = demosettings::body(request);
        QJsonObject invite { { u"code"_s, u"NEW-%1"_s.arg(++m_madeInvites, 4, 10, QChar(u'0')) },
            { u"note"_s, sent.value(u"note"_s) }, { u"createdAt"_s, FakeServer::now().toString(Qt::ISODate) } };
        if (!sent.value(u"note"_s).isString())
            invite.remove(u"note"_s);
        m_inviteCodes.append(invite);
        return FakeServer::Reply::json(demosettings::json({ { u"invite"_s, invite } }));
    });
    m_server.onAdmin(u"DELETE"_s, u"instance/invites/{id}"_s, [this](const FakeServer::Request& request) {
        const QString code = demosettings::lastSegment(request);
        for (QJsonObject& invite : m_inviteCodes)
            if (invite.value(u"code"_s).toString() == code) {
                invite.insert(u"revokedAt"_s, FakeServer::now().toString(Qt::ISODate));
                return FakeServer::Reply::json("{}");
            }
        return FakeServer::Reply::error(404, u"No such invite."_s);
    });

    m_server.onAdmin(u"GET"_s, u"system"_s, [](const FakeServer::Request&) {
        return FakeServer::Reply::json(R"({"build":{"version":"2.3.1","channel":"stable"},)"
                                       R"("updates":{"enabled":true,"status":{"state":"idle",)"
                                       R"("available":{"version":"2.4.0"}}}})");
    });

    // The archive: one archived page of a live availability, and an
    // availability archived whole.
    for (QJsonObject& structure : m_structures) {
        if (structure.value(u"id"_s).toString() != u"workshop"_s)
            continue;
        QJsonArray pages = structure.value(u"pages"_s).toArray();
        QJsonObject old = pages.isEmpty() ? QJsonObject() : pages.first().toObject();
        old.insert(u"id"_s, u"workshop-old"_s);
        old.insert(u"slug"_s, u"workshop-2024"_s);
        old.insert(u"title"_s, u"Workshop 2024"_s);
        old.insert(u"archived"_s, true);
        pages.append(old);
        structure.insert(u"pages"_s, pages);
    }
    QJsonObject archived = m_structures.isEmpty() ? QJsonObject() : m_structures.first();
    archived.insert(u"id"_s, u"old-office-hours"_s);
    archived.insert(u"name"_s, u"Old office hours"_s);
    archived.insert(u"eventName"_s, u"Office hours"_s);
    archived.insert(u"status"_s, u"deleted"_s);
    archived.insert(u"color"_s, u"#a855f7"_s);
    archived.insert(u"pages"_s, QJsonArray());
    m_structures.append(archived);
    // Deleted for good, the archived availability leaves the overview; every
    // other one answers as before.
    m_server.onAdmin(u"DELETE"_s, u"structures/{id}"_s, [this](const FakeServer::Request& r) {
        const bool permanently = r.query().value(u"permanently"_s) == u"1"_s;
        if (permanently && demosettings::lastSegment(r) == u"old-office-hours"_s) {
            m_structures.removeIf(
                [](const QJsonObject& s) { return s.value(u"id"_s).toString() == u"old-office-hours"_s; });
            return FakeServer::Reply::json("{}");
        }
        return setStructureStatus(r, permanently ? u"deleted"_s : u"archived"_s);
    });
}
