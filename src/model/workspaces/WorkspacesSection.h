#pragma once

#include "base/Defaults.h"
#include "model/calendars/CalendarEntry.h"
#include "model/core/ModelChanges.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/core/StructureLayer.h"
#include "model/workspaces/BookedEvent.h"
#include "model/workspaces/ResourcePicksKept.h"
#include "model/workspaces/WorkspaceStore.h"
#include "net/AdminAPI.h"
#include "records/Member.h"
#include "records/MemberRole.h"
#include "records/Structure.h"
#include "records/Workspace.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class ServerScope;

/// Workspaces and resources: what the store holds (`WorkspaceStore`) and the
/// commands that reach the server and the rest of the model: the store's
/// reloads, the sidebar's workspace entries, the resources on the calendar
/// (layers, picks, the combined availability and the bookings drawn over
/// it), workspace and resource commands, the questions before deleting one,
/// and members, invites and joining a workspace.
///
/// `structure(resource)` here is the availability the calendar shows for a
/// resource (an own structure behind it first); the store's own answer is
/// `WorkspaceStore::structure`.
class WorkspacesSection final : public WorkspaceStore, private ModelSection {
public:
    WorkspacesSection(CalendarModel& core, Defaults settings, PreferencesSection& preferences,
        CalendarsSection& calendars, StructuresSection& structures, AccountsSection& accounts,
        EditStateSection& editState, OverlaySection& overlay);

    // ---- The store's reloads (WorkspacesSection.cpp) ----

    /// Sends a workspace command (`make` builds its requests, as
    /// `CommandScope::send` takes them); a refusal is told in its account.
    /// The store is then reloaded over the load window while its scope
    /// lasts; after a switch nothing is reloaded. Answers whether the
    /// command went through, also after the model left its account; nothing
    /// without a connection.
    QCoro::Task<bool> runWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> make);
    /// Reloads the store over the load window; nothing without a connection.
    QCoro::Task<void> reloadWorkspaces();
    /// Refreshes the structures of the view, then reloads the store, unless
    /// the connection changed meanwhile.
    QCoro::Task<void> reloadResources();
    /// A resource's availability between two day keys, read under `begun`
    /// (the scope the reading began in); none when the read failed. Throws
    /// `ScopeEnded` once the scope ended, so a late answer is dropped.
    QCoro::Task<std::optional<ResourceAvailability>> readAvailability(
        ServerScope begun, QString resourceId, QString from, QString to);

    // ---- Workspace sections of the sidebar (WorkspacesSection+Sidebar.cpp) ----

    /// The calendar entry a workspace group heading stands for: the calendar
    /// `calendarId` (absent: "<workspace id>:<kind>"), named `name` (absent:
    /// the kind), in that calendar's colour, else the workspace's, else the
    /// fallback colour. Changes nothing.
    CalendarEntry workspaceEntry(const std::optional<QString>& calendarId, const QString& kind,
        const Workspace& workspace, const std::optional<QString>& name) const;

    // ---- Resource layers, picks and the combined availability (WorkspacesSection+Picks.cpp) ----
    // Every answer is kept until a field of its inputs changes, as
    // `visibleEvents` is: the grid reads them for every snapshot.

    /// The id of the layer that combines the picked resources with the user's time.
    static QString combinedLayerId() { return QStringLiteral("combined"); }
    /// The availability that stands for a resource: an own structure behind
    /// it (only when its bookings are shown), its store layer, else the
    /// structure the store makes for it.
    Structure structure(const Resource& resource) const;
    /// The structure ids of every loaded resource.
    const QSet<QString>& resourceStructureIds() const;
    /// The store's resource layers, less those of unknown resources and
    /// those the user's own structures already draw.
    const QList<StructureLayer>& resourceLayers() const;
    bool isShown(const Resource& resource) const;
    void toggleShownResource(const QString& resourceId);
    /// The layers drawn as marquees, for showing `id` (`PreferencesSection::setShown`):
    /// the calendar's structure layers and the resources' layers that are,
    /// and `id` when it is one.
    QSet<QString> marquees(const QString& id) const;
    /// Hides every resource of the workspace, or shows them all when all are hidden; one change.
    void toggleShownWorkspace(const QString& workspaceId);
    /// The loaded resources whose structures are picked, in the store's order.
    const QList<Resource>& pickedResources() const;
    /// The picked own availability (not a resource's).
    const std::optional<Structure>& pickedAvailability() const;
    /// Picks resource structures: without `adding` replaces the resource
    /// picks (the same ones again clear them); with it toggles them and keeps
    /// the bookings overlays. The picked own availability stays, and the one
    /// a structure editor shows takes its place; that editor closes.
    void showResources(const QStringList& ids, bool adding);
    /// Picks one own availability beside the resource picks, or takes it away again.
    void showAvailability(const QString& id);
    void unpick(const QString& id);
    /// The times when one of the picked resources and the user are both
    /// free; none while no resource is picked.
    const std::optional<StructureLayer>& combinedLayer() const;
    /// No editor open and a resource picked.
    bool showsCombination() const;
    /// Tells the store which resources' free spans are wanted and loads them.
    void syncPickedResources();
    /// Bookings drawn over the calendar for the picked "bookings:" overlays.
    const QList<BookedEvent>& overlayBookings() const;
    /// Timed bookings, not held, of resources drawn as a marquee whose bookings are shown or picked.
    const QList<BookedEvent>& marqueeBookings() const;
    static const ModelChanges resourceIdsInputs;
    static const ModelChanges resourcePicksInputs;
    static const ModelChanges resourceBookingsInputs;

    // ---- Workspace and resource commands (WorkspacesSection+Commands.cpp) ----

    /// Shows the workspace's (resource's) settings page once the open editor lets go.
    void openWorkspace(const QString& id);
    void openResource(const QString& id);
    /// The new workspace once the store is reloaded; none without a connection or on a failure.
    QCoro::Task<std::optional<Workspace>> createWorkspace(QString name, std::optional<QString> address,
        std::optional<QString> color, bool makeCalendars, std::optional<QString> availabilityCalendarId,
        std::optional<QString> bookingsCalendarId);
    /// Changes the store's workspace at once, sends `patch`, then reloads the
    /// store whatever the answer; answers whether the server took it.
    QCoro::Task<bool> updateWorkspace(QString id, QJsonObject patch, std::function<void(Workspace&)> change);
    /// A name trimmed of spaces and tabs; an empty one changes nothing.
    void renameWorkspace(const QString& id, const QString& name);
    /// With `calendars`, the workspace's calendars go too.
    void deleteWorkspace(const QString& id, bool calendars);
    QCoro::Task<std::optional<Resource>> createResource(
        QString workspaceId, QString name, std::optional<QString> eventName, std::optional<QString> color);
    /// Changes the store's resource at once and sends `patch`; the answer
    /// replaces it. A refused change is taken back and the store reloaded.
    /// Answers whether the server took it.
    QCoro::Task<bool> updateResource(QString id, QJsonObject patch, std::function<void(Resource&)> change);
    void renameResource(const QString& id, const QString& name);
    /// Drops a workspace resource from the store and deletes it on the server.
    void deleteResource(const QString& id);
    /// Sends the whole order of the workspace's resources.
    void setResourceOrder(const QStringList& ids, const QString& workspaceId);
    /// The resource's sharing code, made (for visitors) when it has none.
    QCoro::Task<std::optional<QString>> sharingCode(QString resourceId);
    void setShareCode(
        const QString& resourceId, bool on, MemberRole role = MemberRole::Visitor, bool regenerate = false);

    // ---- Questions before deleting a workspace or a resource (WorkspacesSection+Questions.cpp) ----
    // Asked from the settings pages; not behind the edits-off gate, so they
    // are asked offline too. Each returns at once and deletes, once answered,
    // what it was asked about (the id and name it had then).

    /// "Delete Workspace?": "Cancel", "Delete, Keep Calendars", "Delete with Calendars".
    void askDeleteWorkspace(const Workspace& workspace);
    /// "Delete Resource?": "Cancel", "Delete".
    void askDeleteResource(const Resource& resource);

    // ---- Members, invites and joining a workspace (WorkspacesSection+Members.cpp) ----
    // A membership is the pair of a workspace id and a resource id (none: the
    // workspace itself); every change ends in a reload of that pair. After a
    // change of connection a command applies and reloads nothing.

    using WorkspaceStore::loadMembers;
    QCoro::Task<void> loadMembers(QString workspaceId, std::optional<QString> resourceId);
    /// Invites by e-mail, or without one by link; the members reload afterwards, unawaited.
    QCoro::Task<std::optional<Invite>> invite(
        QString workspaceId, std::optional<QString> resourceId, std::optional<QString> email, MemberRole role);
    QCoro::Task<void> addMember(QString workspaceId, std::optional<QString> resourceId, QString login, MemberRole role);
    /// The one reusable visitor link of the pair, made when there is none:
    /// one command, whose link is made on its server after a switch too.
    QCoro::Task<std::optional<QString>> inviteLink(QString workspaceId, std::optional<QString> resourceId);
    void setRole(
        MemberRole role, const Member& member, const QString& workspaceId, const std::optional<QString>& resourceId);
    /// Sends the member's whole permission list with `permission` on or off.
    void setPermission(MemberPermission permission, bool on, const Member& member, const QString& workspaceId,
        const std::optional<QString>& resourceId);
    void removeMember(const Member& member, const QString& workspaceId, const std::optional<QString>& resourceId);
    void cancelInvite(const Invite& invite, const QString& workspaceId, const std::optional<QString>& resourceId);
    /// The question before a workspace is joined with the code of an invite
    /// link, on `server` when the link names one: names the server and the
    /// code. Answers that server on "Join", none otherwise; the move to its
    /// saved account is the caller's (`LinksSection::joinWorkspace`).
    QCoro::Task<std::optional<QUrl>> askToJoin(QString invite, std::optional<QUrl> server);
    /// Sends the code once `askToJoin` answered `target`, if the model is on
    /// that server now; otherwise says it is not signed in there.
    QCoro::Task<void> joinAsked(QString invite, QUrl target);

private:
    void openEditing(const WorkspaceStore::Editing& editing);
    /// A resource write: the answer replaces the stored resource; a failure
    /// is the error text and, with `before`, puts that back and reloads the store.
    QCoro::Task<bool> writeResource(
        std::function<QCoro::Task<Resource>(AdminAPI)> write, std::optional<Resource> before);
    QCoro::Task<void> runAskDeleteWorkspace(Workspace workspace);
    QCoro::Task<void> runAskDeleteResource(Resource resource);
    void membersWrite(const QString& workspaceId, const std::optional<QString>& resourceId,
        std::function<QCoro::Task<void>(AdminAPI)> make);

    /// What the resource pick members last answered, each group dropped
    /// first when a field of its inputs was marked since it was made.
    ResourcePicksKept& keptPicks() const;

    // Read through `keptPicks()`.
    mutable ResourcePicksKept m_resourcePicks;

    // The sections below this one that it calls.
    PreferencesSection& m_preferences;
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    AccountsSection& m_accounts;
    EditStateSection& m_editState;
    OverlaySection& m_overlay;
};

// The inputs of the kept answers: constants, so a view's mask and the
// section's cache rule are one list.
inline constexpr ModelChanges WorkspacesSection::resourceIdsInputs { ModelField::Workspaces, ModelField::Overview,
    ModelField::Order };
inline constexpr ModelChanges WorkspacesSection::resourcePicksInputs { ModelField::Workspaces, ModelField::Overview,
    ModelField::Order, ModelField::Layers, ModelField::Events, ModelField::ShownStructures,
    ModelField::HiddenStructures };
inline constexpr ModelChanges WorkspacesSection::resourceBookingsInputs { ModelField::Workspaces, ModelField::Events,
    ModelField::ShownStructures, ModelField::HoverStructures, ModelField::StyleVersion };
