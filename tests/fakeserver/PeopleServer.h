#pragma once

#include "fakeserver/FakeServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

/// The people and group endpoints of a FakeServer, with state: the signed-in
/// user, the people with their connection state, shares and tags, groups with
/// their members and invitation tokens, the user's sharing settings, other
/// users who can be asked to connect, and each user's free time per kind.
/// Writes change what is listed next.
class PeopleServer : public QObject {
    Q_OBJECT

public:
    explicit PeopleServer(FakeServer& server, QObject* parent = nullptr);

    /// The signed-in user as the listing names them.
    void setMe(qint64 userId, const QString& username, const QString& name);
    /// Another user, signed in with `key` (an admin key or a session's): the
    /// listing asked for with that key names them instead.
    void setMeFor(const QString& key, qint64 userId, const QString& username, const QString& name);
    /// A person as the listing shows them ("userId" at least).
    void addPerson(const QJsonObject& person);
    /// A user who is not connected yet and can be asked by user name or e-mail.
    void addUser(const QJsonObject& user);
    /// A group as the listing shows it ("id", "name", "shares", "members").
    void addGroup(const QJsonObject& group);
    /// Free time of a user for "work" or "nonWork".
    void addFree(qint64 userId, const QString& kind, const QDateTime& start, const QDateTime& end);
    /// An invitation token of a group.
    void addInvite(const QString& token, const QString& groupId);
    void setSharing(const QJsonObject& sharing) { m_sharing = sharing; }

    QList<QJsonObject> people() const { return m_people; }
    QJsonObject person(qint64 userId) const;
    QList<QJsonObject> groups() const { return m_groups; }
    QJsonObject group(const QString& id) const;
    QJsonObject sharing() const { return m_sharing; }

private:
    using Request = FakeServer::Request;
    using Reply = FakeServer::Reply;

    Reply list(const Request& request) const;
    Reply request(const Request& request);
    Reply accept(const Request& request);
    Reply decline(const Request& request);
    Reply remove(const Request& request);
    Reply patch(const Request& request);
    Reply putSharing(const Request& request);
    Reply availability(const Request& request) const;
    Reply createGroup(const Request& request);
    Reply renameGroup(const Request& request);
    Reply addMember(const Request& request);
    Reply removeMember(const Request& request);
    Reply invite(const Request& request);
    Reply preview(const Request& request) const;
    Reply join(const Request& request);

    qsizetype personAt(qint64 userId) const;
    qsizetype groupAt(const QString& id) const;
    QJsonObject memberOf(qint64 userId) const;
    void setGroupIds();

    FakeServer& m_server;
    QJsonObject m_me;
    QHash<QString, QJsonObject> m_meByKey;
    QList<QJsonObject> m_people;
    QList<QJsonObject> m_users;
    QList<QJsonObject> m_groups;
    QJsonObject m_sharing;
    QHash<QString, QList<QJsonObject>> m_free; ///< by "<kind>:<user id>"
    QHash<QString, QString> m_invites; ///< token → group id
    int m_nextId = 1;
};
