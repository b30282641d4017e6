#pragma once

#include "fakeserver/FakeServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

/// The calendar-import and subscription endpoints on a FakeServer, reading
/// the posted calendar text with libical as a real server would:
///
/// - "calendar-import/read": the file's events, a repeating one as its
///   occurrences within a year of its start (at most 200 each), and the
///   invitation part when the file is a REQUEST naming `me` as an attendee;
/// - "calendar-import": stores the events by UID into a calendar (added,
///   changed, unchanged; a cancelled one that was stored is removed; one
///   without a start fails);
/// - "calendar-import/invite": records the answer and hands back a reply for
///   the organiser; without a stored copy the answer must name a calendar;
/// - "calendar-subscriptions": kept in memory; a link that is neither webcal
///   nor http is refused, one whose address holds "broken" reports an error
///   after a refresh.
///
/// Text that libical cannot read as a calendar is refused with a 422.
class ImportServer : public QObject {
    Q_OBJECT

public:
    /// How far after its first start a series is listed, and how many of
    /// its occurrences at most (the benchmark's baseline expands the same).
    static constexpr int kWindowDays = 366;
    static constexpr int kMostOccurrences = 200;

    /// One stored event, as the calendar shows it.
    struct Stored {
        QString calendarId;
        QString eventId;
        QString text; ///< the component as the import last stored it
        QString title;
        QDateTime start;
        QDateTime end;
        bool allDay = false;
        std::optional<QString> response; ///< the user's answer to an invitation
    };

    ImportServer(FakeServer& server, QString me, QObject* parent = nullptr);

    /// The preview answer for a calendar text, or none when libical can't
    /// read it (also used to record the benchmark's answer).
    static std::optional<QJsonObject> preview(
        const QByteArray& ics, const QString& me, const QHash<QString, Stored>& stored = {});

    /// Stored events by UID.
    const QHash<QString, Stored>& stored() const { return m_stored; }
    QList<QJsonObject> subscriptions() const { return m_subscriptions; }
    void setSubscriptions(const QList<QJsonObject>& subscriptions) { m_subscriptions = subscriptions; }

    /// Called for each event stored or changed by an import or an answer.
    std::function<void(const Stored&)> onStored;

private:
    FakeServer::Reply read(const FakeServer::Request& request) const;
    FakeServer::Reply importFile(const FakeServer::Request& request);
    FakeServer::Reply answer(const FakeServer::Request& request);
    FakeServer::Reply subscribe(const FakeServer::Request& request);
    FakeServer::Reply changeSubscription(const FakeServer::Request& request);
    FakeServer::Reply refreshSubscription(const FakeServer::Request& request);
    FakeServer::Reply removeSubscription(const FakeServer::Request& request);
    qsizetype subscriptionAt(const FakeServer::Request& request) const;

    FakeServer& m_server;
    QString m_me;
    QHash<QString, Stored> m_stored;
    QList<QJsonObject> m_subscriptions;
    int m_made = 0;
};
