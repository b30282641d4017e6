#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/ServerScope.h"
#include "model/people/IntersectionStatus.h"
#include "model/people/PeopleStore.h"

#include <QDateTime>
#include <QUrl>

#include <optional>
#include <utility>

template <typename T> class Tried;

/// People and sharing: what the store holds (`PeopleStore`) and the commands
/// that reach the server and the rest of the model: loads, picks and the
/// overlaid kind, shares, tags, removals and requests, groups, the user's
/// sharing settings, invitation links and joins, and the status bar's reading
/// of the people overlay.
///
/// Actions skip the offline and edits-off gates: each sends its request and
/// reports a failure like any other. An edit the user expects to see at once
/// is made in the store first and put back when its request fails.
class PeopleSection final : public PeopleStore, private ModelSection {
public:
    PeopleSection(CalendarModel& core, Defaults settings, PreferencesSection& preferences, ReachSection& reach,
        CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState,
        WorkspacesSection& workspaces);

    /// The people list (and the sharing settings when asked, or none are
    /// held), then the busy-calendar correction and the picks' free time.
    /// Nothing while offline or without a connection.
    QCoro::Task<void> reloadPeople(bool sharing = false);
    /// The picks' free time for the loaded window, while the panel is open
    /// and online; `fresh` asks again for what is held.
    QCoro::Task<void> loadPeopleSpans(bool fresh = false);
    /// Drops availability and workspace-bookings calendars from the sharing
    /// settings' own busy calendars, and sends the shortened list.
    void dropUndodgeableSharing();
    using PeopleStore::setSharing;
    /// Applies `edit` to the sharing settings at once and sends them.
    void setSharing(const std::function<void(PeopleSharing&)>& edit);
    /// Picks a person who shares the kind; `adding` adds or removes them,
    /// otherwise they become the only pick (or none when they were).
    void pickPerson(qint64 userId, bool adding);
    /// Picks the group's members who share the kind, and the user.
    void pickGroup(const QString& groupId);
    void setPeopleKind(PeopleKind kind);
    /// The sharing panel opened or closed; opening reloads people with the settings.
    void peopleWindow(bool open);
    void setTags(const QStringList& tags, qint64 userId);
    void setShare(const PeopleShares& shares, qint64 userId);
    void removePerson(qint64 userId);
    /// Accepts a request to the user.
    void acceptPerson(qint64 userId);
    /// Declines a request to the user, or withdraws the user's own.
    void declinePerson(qint64 userId);
    void renameGroup(const QString& groupId, const QString& name);
    /// Adds the person to the group, or takes them out of it.
    void addToGroup(const QString& groupId, qint64 userId);
    void removeFromGroup(const QString& groupId, qint64 userId);
    /// Leaves the group: the user is removed from it, its filter pill goes at once.
    void leaveGroup(const QString& groupId);
    /// Asks the person with the username or e-mail address `login` to share;
    /// once sent, people reload (started, not awaited). What came of the
    /// request is the caller's to show (the add-person form shows a failure).
    QCoro::Task<Tried<void>> requestPerson(ServerScope begun, QString login);
    /// Makes a group of that name whose members share `shares` with each
    /// other; once made, people reload as after `requestPerson`.
    QCoro::Task<Tried<void>> createGroup(ServerScope begun, QString name, PeopleGroup::Shares shares);
    /// Puts a new invitation link of the group on the clipboard.
    void copyGroupInvite(const QString& groupId);
    /// The questions before a group's invitation link is joined: asks first,
    /// naming the server and the code, before the code goes anywhere; then
    /// reads the invitation (a link of another saved server through that
    /// server's account) and asks about the group itself. Answers the
    /// connection the join goes through on "Join", none otherwise; the move
    /// to its server is the caller's (`LinksSection::joinGroup`).
    QCoro::Task<std::optional<Connection>> askToJoin(QString token, std::optional<QUrl> server);
    /// Joins the group once `askToJoin` answered `target`, if the model is
    /// on that connection now (a change asked for meanwhile wins).
    QCoro::Task<void> joinAsked(QString token, Connection target);
    /// Tells the user they already belong to the group.
    QCoro::Task<void> alreadyInGroup(QString name);
    /// The picked period's times: the loaded window's days from midnight to midnight.
    std::optional<std::pair<QDateTime, QDateTime>> peopleRange();
    /// The status bar's reading of the people overlay; none while nobody is intersected.
    std::optional<IntersectionStatus> intersectionStatus() const;

private:
    /// Sends one people action as a command (`make` builds its request, as
    /// `CommandScope::send` takes it), then, while its scope lasts, reloads
    /// people; `undo` puts back the action's own local change when it is
    /// refused.
    void performPeople(std::function<QCoro::Task<void>(AdminAPI)> make, std::function<void()> undo = {});

    /// The scope of the last sharing edit: a save answered after the model
    /// left its account reads the settings again only for a later session of
    /// that account that has not edited them itself (its own save settles them).
    std::optional<ServerScope> m_sharingEditedIn;
    /// Reads the sharing settings again under `now`, a scope of the account
    /// shown again after a save of its own finished on its server.
    static QCoro::Task<void> rereadSharing(ServerScope now);

    // The sections below this one that it calls.
    PreferencesSection& m_preferences;
    ReachSection& m_reach;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
    WorkspacesSection& m_workspaces;
};
