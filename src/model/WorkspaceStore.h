#pragma once

#include "base/RGB.h"
#include "model/StructureLayer.h"
#include "records/BookingState.h"
#include "records/CalendarEvent.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

/// The store of workspaces, resources and resource bookings. For now it
/// holds what the model reads of it, set directly; its own work (loading,
/// layers, bookings) is added with the workspace screens.
class WorkspaceStore {
public:
    /// What the full-screen workspace editor edits.
    struct Editing {
        enum class Kind { Workspace, Resource };
        Kind kind = Kind::Workspace;
        QString id;

        static Editing workspace(const QString& id) { return { Kind::Workspace, id }; }
        static Editing resource(const QString& id) { return { Kind::Resource, id }; }

        friend bool operator==(const Editing&, const Editing&) = default;
    };

    /// A workspace resource, as far as the calendar draws its bookings.
    struct Resource {
        QString id;
        /// The user may see the resource's bookings.
        bool showsBookings = true;
        /// The id of the layer that draws its bookings (bookingsPrefix() + id).
        QString bookingsId;
        QString name;
        /// Hex colour text; read through rgb().
        std::optional<QString> color;
        /// The place text an event names to use the resource; empty for none.
        QString location;

        /// The prefix of the ids of resource availability layers.
        static QString layerPrefix() { return QStringLiteral("resource:"); }
        /// The prefix of `bookingsId`.
        static QString bookingsPrefix() { return QStringLiteral("bookings:"); }
        std::optional<RGB> rgb() const { return RGB::fromHex(color); }

        friend bool operator==(const Resource&, const Resource&) = default;
    };

    /// A workspace, as far as its settings page reads it.
    struct Workspace {
        QString id;
        QString name;
        /// The user's role on the workspace; none when the server gave none.
        std::optional<QString> role;

        bool isOwner() const { return role == QStringLiteral("owner"); }

        friend bool operator==(const Workspace&, const Workspace&) = default;
    };

    /// A booking of a resource, found from its event.
    struct ResourceBooking {
        Resource resource;
        /// A time held for the resource rather than booked.
        bool held = false;
        /// Who booked it, when known.
        std::optional<QString> who;
        BookingState state = BookingState::Confirmed;
    };

    /// What the store knows of the workspaces' calendars, layers and picks.
    struct State {
        QSet<QString> bookingsCalendarIds;
        QSet<QString> availabilityCalendarIds;
        /// One layer per loaded resource availability.
        QList<StructureLayer> layers;
        /// Resource bookings by the key of their event (`CalendarEvent::key`).
        QHash<QString, ResourceBooking> bookings;
        /// Resources whose bookings are drawn on the calendar.
        QSet<QString> shownBookings;
        /// The layer combining the picked resources with the picked availability.
        std::optional<StructureLayer> combinedLayer;
        /// The availability structure ids of the picked resources.
        QSet<QString> resourceStructureIds;
        std::optional<QString> pickedAvailability;
        /// Resources whose availability is among the picked structures.
        QStringList pickedResources;
        /// The loaded resources of every workspace.
        QList<Resource> resources;
        /// The loaded workspaces.
        QList<Workspace> workspaces;
    };

    WorkspaceStore() = default;

    /// Called after every change of `editing` or `state`; the model marks its
    /// field here, so views hear of the store like of any other property.
    std::function<void()> onChanged;
    /// Called whenever `editing` comes or goes.
    std::function<void()> onEditingShown;

    std::optional<Editing> editing() const { return m_editing; }
    void setEditing(const std::optional<Editing>& editing);

    const State& state() const { return m_state; }
    void setState(const State& state);

    const QSet<QString>& bookingsCalendarIds() const { return m_state.bookingsCalendarIds; }
    const QSet<QString>& availabilityCalendarIds() const { return m_state.availabilityCalendarIds; }
    const QList<StructureLayer>& layers() const { return m_state.layers; }
    /// The booking behind an event of a bookings calendar, if the store knows it.
    std::optional<ResourceBooking> booking(const CalendarEvent& event) const;

    /// The loaded workspace with `id`; none for no id or an unknown one.
    std::optional<Workspace> workspace(const std::optional<QString>& id) const;

    // Resource lookups of the new-event draft
    /// The loaded resource with `id`; none for no id or an unknown one.
    std::optional<Resource> resource(const std::optional<QString>& id) const;
    /// The loaded resource whose location is `location` (both trimmed); none for an empty location.
    std::optional<Resource> resourceForLocation(const QString& location) const;

    /// Empties the store for a new connection; editing ends.
    void reset();

private:
    std::optional<Editing> m_editing;
    State m_state;
};
