#pragma once

#include "base/Defaults.h"
#include "model/core/StructureLayer.h"
#include "net/AdminAPI.h"
#include "records/CalendarEvent.h"
#include "records/Member.h"
#include "records/ResourceBooking.h"
#include "records/Span.h"
#include "records/Workspace.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

/// Everything about workspaces the model holds: the user's workspaces with
/// their resources, the resources' availability layers and the bookings that
/// came with them, free spans per resource for one range, memberships, the
/// workspace settings page and creation modal, and which resources' bookings
/// are shown (kept in the profile's settings under "shownBookings").
///
/// Main thread only. Every write calls `onChanged`; the model marks its
/// `Workspaces` field there. The indexes of the lookups (booking resolution,
/// search texts, calendar ids) are built on the first read after a change of
/// the workspaces, so reading them per event stays cheap.
class WorkspaceStore {
public:
    /// What the full-screen settings page shows.
    struct Editing {
        enum class Kind { Workspace, Resource };
        Kind kind = Kind::Workspace;
        QString id;

        static Editing workspace(const QString& id) { return { Kind::Workspace, id }; }
        static Editing resource(const QString& id) { return { Kind::Resource, id }; }

        friend bool operator==(const Editing&, const Editing&) = default;
    };

    /// Which creation modal is up.
    struct Flow {
        enum class Kind { NewResource, NewWorkspace };
        Kind kind = Kind::NewWorkspace;
        /// New resource: the workspace it goes into, when one is chosen.
        std::optional<QString> workspaceId;

        static Flow newResource(const std::optional<QString>& workspaceId)
        {
            return { Kind::NewResource, workspaceId };
        }
        static Flow newWorkspace() { return { Kind::NewWorkspace, std::nullopt }; }
        /// "resource:" + the workspace id ("resource:" alone without one), or "workspace".
        QString id() const;

        friend bool operator==(const Flow&, const Flow&) = default;
    };

    /// A pair of day keys, "yyyy-MM-dd", passed to the server unchanged.
    using Range = std::pair<QString, QString>;

    /// `settings` is the profile's settings domain; "shownBookings" (the
    /// key while signed out) is read from it here, an account's by
    /// `readShownBookings`.
    explicit WorkspaceStore(Defaults settings);
    ~WorkspaceStore();
    WorkspaceStore(const WorkspaceStore&) = delete;
    WorkspaceStore& operator=(const WorkspaceStore&) = delete;

    /// Called after every change of what the store holds.
    std::function<void()> onChanged;
    /// Called whenever `editing` comes or goes (not when it moves between pages).
    std::function<void()> onEditingShown;

    // ---- State ----

    /// Sorted by name (localized); each holds its resources in the server's order.
    const QList<Workspace>& workspaces() const { return m_workspaces; }
    void setWorkspaces(const QList<Workspace>& workspaces);
    /// One availability layer per resource that has one, in resource order.
    const QList<StructureLayer>& layers() const { return m_layers; }
    void setLayers(const QList<StructureLayer>& layers);
    /// The bookings last received per resource id.
    const QHash<QString, QList<ResourceBooking>>& bookings() const { return m_bookings; }
    /// Free spans per resource id over the range of the last `loadFree`.
    const QHash<QString, QList<Span>>& free() const { return m_free; }
    /// The resources whose free spans a full load reads again.
    const QStringList& wantedFree() const { return m_wantedFree; }
    void setWantedFree(const QStringList& ids) { m_wantedFree = ids; }
    /// Memberships under `Membership::key`.
    const QHash<QString, Membership>& members() const { return m_members; }
    /// Whether the server answered the workspace list.
    bool supported() const { return m_supported; }
    std::optional<Editing> editing() const { return m_editing; }
    void setEditing(const std::optional<Editing>& editing);
    std::optional<Flow> flow() const { return m_flow; }
    void setFlow(const std::optional<Flow>& flow);
    /// Resources whose bookings the user shows; every change is written to the settings.
    const QSet<QString>& shownBookings() const { return m_shownBookings; }
    void setShownBookings(const QSet<QString>& ids);
    /// Reads the resources shown under `key` (the current account's, whose
    /// resources they are), where they are kept from now on.
    void readShownBookings(const QString& key);

    // ---- Loading ----

    /// The workspace list, then, with a range, the layers and the wanted free
    /// spans. A newer load, or a reset, drops this one's answers. A server
    /// error turns `supported` off and empties the list and layers; other
    /// failures change nothing. Never throws.
    QCoro::Task<void> load(AdminAPI api, std::optional<Range> range);
    /// One availability request per resource, all at once, applied together
    /// in resource order; dropped once a newer load started. Never throws.
    QCoro::Task<void> loadLayers(AdminAPI api, Range range);
    /// Free spans of `ids` for `range` (a new range empties the cache first);
    /// without `fresh`, ids already cached are not asked again. Never throws.
    QCoro::Task<void> loadFree(AdminAPI api, QStringList ids, Range range, bool fresh);
    /// The availability structure that stands for a resource on the calendar.
    Structure structure(const Resource& resource) const;
    /// Every loaded resource, workspace by workspace.
    QList<Resource> resources() const;
    /// The first loaded workspace with the id.
    std::optional<Workspace> workspace(const std::optional<QString>& id) const;
    /// Empties what belongs to a connection; keeps the shown bookings and the
    /// wanted free spans. Answers of loads begun before are dropped.
    void reset();

    // ---- Lookups ----

    /// The first loaded resource with the id.
    std::optional<Resource> resource(const std::optional<QString>& id) const;
    /// That workspace's resources; empty when it is not loaded.
    QList<Resource> resources(const QString& workspaceId) const;
    const QSet<QString>& calendarIds() const;
    const QSet<QString>& availabilityCalendarIds() const;
    const QSet<QString>& bookingsCalendarIds() const;
    /// Whether the event is a booking of a loaded resource: from its
    /// reference, else from its title in a workspace's bookings calendar
    /// ("<event name> booking[ - <who>][ - <state>]").
    std::optional<EventBooking> booking(const CalendarEvent& event) const;
    /// "<name>, <workspace address>", or the name alone without an address.
    QString locationText(const Resource& resource) const;
    /// The first resource whose location text is the trimmed text exactly.
    std::optional<Resource> resourceForLocation(const QString& location) const;
    /// Every resource by its location text, as `resourceForLocation` finds them.
    QHash<QString, Resource> resourcesByLocation() const;
    /// Resources ranked against typed words, best first; every word must match.
    QList<Resource> search(const QString& text) const;
    /// 3 when a word of `text` begins with `word`, 2 when `text` holds it, 1
    /// when its letters come in order; none otherwise. Case and accents don't count.
    static std::optional<int> fuzzy(const QString& word, const QString& text);
    /// Case- and accent-insensitive form of a text, as `fuzzy` compares.
    static QString folded(const QString& text);

    // ---- Local changes ----

    void setBookings(const QList<ResourceBooking>& bookings, const QString& resourceId);
    /// Reads a membership and stores it; a failure keeps the old entry and
    /// shows nothing. Dropped after a reset. Never throws.
    QCoro::Task<void> loadMembers(AdminAPI api, QString workspaceId, std::optional<QString> resourceId);
    void toggleBookings(const QString& resourceId);
    /// The workspace's resources in the order of `ids`; unlisted ones after, as they were.
    void setOrder(const QStringList& ids, const QString& workspaceId);
    void change(const QString& workspaceId, const std::function<void(Workspace&)>& action);
    void changeResource(const QString& resourceId, const std::function<void(Resource&)>& action);
    void replace(const Workspace& workspace);
    /// Replaces or appends it in its workspace and rebuilds its layer's structure.
    void replace(const Resource& resource);
    void forgetWorkspace(const QString& workspaceId);
    void forgetResource(const QString& resourceId);

private:
    struct Index;

    void changed();
    /// Drops the lookup indexes (the workspaces changed) and tells the model.
    void workspacesChanged();
    const Index& index() const;
    void writeShownBookings();

    Defaults m_settings;
    QList<Workspace> m_workspaces;
    QList<StructureLayer> m_layers;
    QHash<QString, QList<ResourceBooking>> m_bookings;
    QHash<QString, QList<Span>> m_free;
    QStringList m_wantedFree;
    std::optional<QString> m_freeRange;
    QHash<QString, Membership> m_members;
    bool m_supported = false;
    std::optional<Editing> m_editing;
    std::optional<Flow> m_flow;
    QSet<QString> m_shownBookings;
    QString m_shownKey;
    /// Counts started loads: an answer applies only while it is unchanged.
    quint64 m_generation = 0;
    /// Counts resets: nothing begun for an earlier connection applies.
    quint64 m_era = 0;
    /// Lets a suspended load see that the store is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    mutable std::unique_ptr<Index> m_index;
};
