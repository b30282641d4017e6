#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

struct AppLink;

/// Links of the "tolva" scheme: a day, a notification, an invitation or a
/// join. The notifier helper writes day and notification links; invitations
/// and joins come from pages and mail.
class LinksSection final : private ModelSection {
public:
    explicit LinksSection(
        CalendarModel& core, WorkspacesSection& workspaces, PeopleSection& people, NotificationsSection& notifications);

    /// Opens a day, a notification, an invitation or a join; anything else
    /// is ignored. A day or notification only for the server and account it
    /// names (a notification naming none opens nothing). Returns when the
    /// link's work is done.
    QCoro::Task<void> open(QUrl link);
    /// Joins a workspace with the code of an invite link, on `server` when
    /// the link names one. The workspaces ask first, naming the server and
    /// the code; only "Join" switches to that server's saved account and
    /// sends the code.
    QCoro::Task<void> joinWorkspace(QString invite, std::optional<QUrl> server);
    /// Joins a group from an invitation link: the people ask and read the
    /// invitation (a link of another saved server through that server's
    /// account); the model moves there only on "Join".
    QCoro::Task<void> joinGroup(QString token, std::optional<QUrl> server);

private:
    /// Whether a notification's or day's link names the server and account
    /// signed in now.
    bool forShownAccount(const AppLink& link) const;

    /// The code or group of the join under way: the same link twice starts it once.
    static std::optional<QString> s_joining;

    // The sections below this one that it calls.
    WorkspacesSection& m_workspaces;
    PeopleSection& m_people;
    NotificationsSection& m_notifications;
};
