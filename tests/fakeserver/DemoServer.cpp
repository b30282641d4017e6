// DemoServer: a demo account with a week of events on the test server.

#include "fakeserver/DemoServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

const QString kAdmin = u"/api/v1/admin/"_s;

QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& byte : raw)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

QString isoUtc(const QDateTime& instant)
{
    return instant.toUTC().toString(Qt::ISODate);
}

QDateTime localAt(QDate day, int minute)
{
    return QDateTime(day, QTime(0, 0), QTimeZone::systemTimeZone()).addSecs(qint64(minute) * 60);
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject bodyOf(const FakeServer::Request& request)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}

QString calendarName(const QString& id)
{
    return id == u"home"_s ? u"Home"_s : u"Work"_s;
}

} // namespace

DemoServer::DemoServer(FakeServer& server, QDate today, QObject* parent)
    : QObject(parent)
    , m_server(server)
{
    m_account = Account { u"demo@tolva.test"_s, u"demo"_s, randomHex(6), randomHex(16), randomHex(16) };
    addEvents(today);

    m_server.setGate([this](const FakeServer::Request& request) -> std::optional<FakeServer::Reply> {
        if (!request.path.startsWith(kAdmin) || allowed(request))
            return std::nullopt;
        return FakeServer::Reply::error(401, u"Sign in again."_s);
    });
    m_server.on(u"POST"_s, u"/auth/login"_s, [this](const FakeServer::Request& request) { return logIn(request); });
    m_server.on(u"GET"_s, u"/auth/status"_s, FakeServer::Reply::json(R"({"googleSignIn":false})"));
    m_server.onAdmin(u"GET"_s, u"week-events"_s, [this](const FakeServer::Request& r) { return listEvents(r); });
    m_server.onAdmin(u"PATCH"_s, u"calendar-events"_s, [this](const FakeServer::Request& r) { return changeEvent(r); });
    m_server.onAdmin(u"POST"_s, u"calendar-events"_s, [this](const FakeServer::Request& r) { return makeEvent(r); });
    m_server.onAdmin(
        u"DELETE"_s, u"calendar-events"_s, [this](const FakeServer::Request& r) { return deleteEvent(r); });
    // Nothing changes behind the user's back, so the change feed stays empty.
    m_server.onAdmin(u"GET"_s, u"sync"_s, FakeServer::Reply::json(R"({"events":[],"gone":[],"cursor":1})"));
    const QJsonObject overview { { u"timezone"_s, QString::fromUtf8(QTimeZone::systemTimeZoneId()) },
        { u"siteUrl"_s, server.origin().toString() }, { u"brand"_s, QJsonObject { { u"name"_s, u"Tolva Demo"_s } } },
        { u"sites"_s, QJsonArray() } };
    m_server.onAdmin(u"GET"_s, u"overview"_s, FakeServer::Reply::json(json(overview)));
    m_server.onAdmin(u"GET"_s, u"google/calendars"_s,
        FakeServer::Reply::json(
            R"({"calendars":[)"
            R"({"id":"work","summary":"Work","accessRole":"owner","primary":true,"backgroundColor":"#3b82f6"},)"
            R"({"id":"home","summary":"Home","accessRole":"owner","backgroundColor":"#10b981"}]})"));
    m_server.onAdmin(u"GET"_s, u"polls"_s, FakeServer::Reply::json(R"({"polls":[]})"));
}

void DemoServer::addEvents(QDate today)
{
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    m_weekStart = monday;
    // A standup every weekday of last, this and next week: one series.
    for (int day = -7; day < 14; ++day) {
        const QDate date = monday.addDays(day);
        if (date.dayOfWeek() <= 5)
            addTimed(u"standup_"_s + date.toString(u"yyyyMMdd"_s), u"work"_s, u"Team standup"_s, date, 9 * 60,
                9 * 60 + 15, u"standup"_s);
    }
    addTimed(u"review"_s, u"work"_s, u"Design review"_s, monday.addDays(1), 10 * 60, 11 * 60 + 30);
    addTimed(u"lunch"_s, u"home"_s, u"Lunch with Sam"_s, monday.addDays(2), 12 * 60 + 30, 13 * 60 + 30);
    addTimed(u"planning"_s, u"work"_s, u"Sprint planning"_s, monday.addDays(2), 13 * 60, 14 * 60 + 30);
    addTimed(u"dentist"_s, u"home"_s, u"Dentist"_s, monday.addDays(3), 16 * 60, 17 * 60);
    addTimed(u"focus"_s, u"work"_s, u"Focus time"_s, monday.addDays(4), 14 * 60, 16 * 60);
    addAllDay(u"offsite"_s, u"work"_s, u"Team offsite"_s, monday.addDays(3), monday.addDays(5));
    addTimed(u"retro"_s, u"work"_s, u"Retrospective"_s, monday.addDays(-3), 15 * 60, 16 * 60);
    addTimed(u"climbing"_s, u"home"_s, u"Climbing"_s, monday.addDays(8), 18 * 60, 20 * 60);
}

void DemoServer::addTimed(const QString& id, const QString& calendarId, const QString& title, QDate day, int fromMinute,
    int toMinute, const QString& series)
{
    QJsonObject event { { u"calendarId"_s, calendarId }, { u"calendar"_s, calendarName(calendarId) },
        { u"title"_s, title }, { u"start"_s, isoUtc(localAt(day, fromMinute)) },
        { u"end"_s, isoUtc(localAt(day, toMinute)) }, { u"allDay"_s, false }, { u"eventId"_s, id } };
    if (!series.isEmpty())
        event.insert(u"recurringEventId"_s, series);
    m_events.append(event);
}

void DemoServer::addAllDay(const QString& id, const QString& calendarId, const QString& title, QDate first, QDate after)
{
    m_events.append(QJsonObject { { u"calendarId"_s, calendarId }, { u"calendar"_s, calendarName(calendarId) },
        { u"title"_s, title }, { u"start"_s, isoUtc(localAt(first, 0)) }, { u"end"_s, isoUtc(localAt(after, 0)) },
        { u"allDay"_s, true }, { u"startDate"_s, first.toString(Qt::ISODate) },
        { u"endDate"_s, after.toString(Qt::ISODate) }, { u"eventId"_s, id } });
}

QList<QJsonObject> DemoServer::events() const
{
    return m_events;
}

QJsonObject DemoServer::event(const QString& eventId) const
{
    for (const QJsonObject& event : m_events)
        if (event.value(u"eventId"_s).toString() == eventId)
            return event;
    return {};
}

QJsonObject DemoServer::eventTitled(const QString& title) const
{
    for (const QJsonObject& event : m_events)
        if (event.value(u"title"_s).toString() == title)
            return event;
    return {};
}

QStringList DemoServer::weekTitles() const
{
    const QDateTime from = localAt(m_weekStart, 0);
    const QDateTime to = localAt(m_weekStart.addDays(7), 0);
    QStringList titles;
    for (const QJsonObject& event : m_events) {
        const QDateTime start = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
        const QString title = event.value(u"title"_s).toString();
        if (start >= from && start < to && !titles.contains(title))
            titles.append(title);
    }
    return titles;
}

bool DemoServer::allowed(const FakeServer::Request& request) const
{
    if (request.header("authorization") == "Bearer " + m_account.adminKey.toUtf8())
        return true;
    const QList<QByteArray> cookies = request.header("cookie").split(';');
    for (const QByteArray& cookie : cookies)
        if (cookie.trimmed() == "ov_admin=" + m_account.sessionToken.toUtf8())
            return true;
    return false;
}

FakeServer::Reply DemoServer::logIn(const FakeServer::Request& request) const
{
    const QJsonObject body = bodyOf(request);
    const QString login = body.value(u"login"_s).toString().trimmed();
    const bool known = login.compare(m_account.email, Qt::CaseInsensitive) == 0 || login == m_account.username;
    if (!known || body.value(u"password"_s).toString() != m_account.password)
        return FakeServer::Reply::error(401, u"Wrong e-mail or password."_s);
    return FakeServer::Reply::json(json(QJsonObject { { u"token"_s, m_account.sessionToken } }));
}

FakeServer::Reply DemoServer::listEvents(const FakeServer::Request& request) const
{
    const QMap<QString, QString> query = request.query();
    const QDate fromDay = QDate::fromString(query.value(u"from"_s), Qt::ISODate);
    const QDate toDay = QDate::fromString(query.value(u"to"_s), Qt::ISODate);
    const QDateTime from = fromDay.isValid() ? localAt(fromDay, 0) : QDateTime();
    const QDateTime to = toDay.isValid() ? localAt(toDay, 0) : QDateTime();
    QJsonArray list;
    for (const QJsonObject& event : m_events) {
        const QDateTime start = QDateTime::fromString(event.value(u"start"_s).toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(event.value(u"end"_s).toString(), Qt::ISODate);
        if ((from.isValid() && end <= from) || (to.isValid() && start >= to))
            continue;
        list.append(event);
    }
    return FakeServer::Reply::json(json(QJsonObject { { u"events"_s, list } }));
}

FakeServer::Reply DemoServer::changeEvent(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString id = body.value(u"eventId"_s).toString();
    for (QJsonObject& event : m_events) {
        if (event.value(u"eventId"_s).toString() != id
            || event.value(u"calendarId"_s).toString() != body.value(u"calendarId"_s).toString())
            continue;
        for (const QString& key : { u"title"_s, u"start"_s, u"end"_s })
            if (body.contains(key))
                event.insert(key, body.value(key));
        m_changes.append(body);
        Q_EMIT eventChanged(body);
        return FakeServer::Reply::json("{}");
    }
    return FakeServer::Reply::error(404, u"No such event."_s);
}

FakeServer::Reply DemoServer::makeEvent(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString calendarId = body.value(u"calendarId"_s).toString();
    const QString id = u"made"_s + QString::number(++m_made);
    m_events.append(QJsonObject { { u"calendarId"_s, calendarId }, { u"calendar"_s, calendarName(calendarId) },
        { u"title"_s, body.value(u"title"_s).toString() }, { u"start"_s, body.value(u"start"_s) },
        { u"end"_s, body.value(u"end"_s) }, { u"allDay"_s, false }, { u"eventId"_s, id } });
    const QJsonObject made { { u"calendarId"_s, calendarId }, { u"eventId"_s, id } };
    return FakeServer::Reply::json(json(QJsonObject { { u"event"_s, made } }));
}

FakeServer::Reply DemoServer::deleteEvent(const FakeServer::Request& request)
{
    const QJsonObject body = bodyOf(request);
    const QString id = body.value(u"eventId"_s).toString();
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        if (m_events[i].value(u"eventId"_s).toString() == id) {
            m_events.removeAt(i);
            return FakeServer::Reply::json("{}");
        }
    }
    return FakeServer::Reply::error(404, u"No such event."_s);
}
