#pragma once

#include <QString>

#include <functional>
#include <optional>

/// The store of workspaces, resources and resource bookings. For now it
/// holds only what the model core reads and resets; its own work (loading,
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

    WorkspaceStore() = default;

    /// Called whenever `editing` comes or goes.
    std::function<void()> onEditingShown;

    std::optional<Editing> editing() const { return m_editing; }
    void setEditing(const std::optional<Editing>& editing);

    /// Empties the store for a new connection; editing ends.
    void reset();
    /// How many times `reset` ran (until the store has state of its own to show it).
    int resets() const { return m_resets; }

private:
    std::optional<Editing> m_editing;
    int m_resets = 0;
};
