#pragma once

// The editor column's one unsaved settings draft: what it saves, the values
// it holds, and the deep equality of the JSON records it is made of.

#include "model/workspaces/WorkspaceStore.h"
#include "records/Structure.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace jsonequal {

/// Deep equality of two JSON values: the same kind and equal contents at
/// every depth, numbers by numeric value (1 equals 1.0).
bool equal(const QJsonValue& a, const QJsonValue& b);
/// Deep equality of two JSON objects: the same keys with equal values.
bool equal(const QJsonObject& a, const QJsonObject& b);

} // namespace jsonequal

/// The unsaved settings of one editor, named by its editor key. Lives only in
/// memory; it holds functions, so it is neither comparable nor stored.
struct SettingsDraft {
    /// What the draft saves: a structure, a poll, a workspace or a resource, with its id.
    struct Target {
        enum class Kind { Structure, Poll, Workspace, Resource };
        Kind kind = Kind::Structure;
        QString id;

        static Target structure(const QString& id) { return { Kind::Structure, id }; }
        static Target poll(const QString& id) { return { Kind::Poll, id }; }
        static Target workspace(const QString& id) { return { Kind::Workspace, id }; }
        static Target resource(const QString& id) { return { Kind::Resource, id }; }

        friend bool operator==(const Target&, const Target&) = default;
    };

    using WorkspaceChange = std::function<void(Workspace&)>;
    using ResourceChange = std::function<void(Resource&)>;

    /// The editor key of the editor the draft was made in.
    QString key;
    Target target;
    /// Structure drafts: the structure's server record when the draft was made.
    QJsonObject base;
    /// Structure drafts: the edited copy of that record, pages included.
    QJsonObject raw;
    /// Structure drafts: fields sent to a page itself rather than in the
    /// structure's body, by the page's stable id; never an empty entry.
    QMap<QString, QJsonObject> pagePatches;
    /// Poll, workspace and resource drafts: only the changed fields, as sent.
    QJsonObject body;
    /// Workspace drafts: the changes of `body` as edits of a workspace, in order.
    QList<WorkspaceChange> workspaceChanges;
    /// Resource drafts: the same for a resource.
    QList<ResourceChange> resourceChanges;
};

/// The structure that the draft's record reads back as, kept per revision of
/// the draft: the panes and the calendar's picture ask for it on every paint.
class DraftedStructures {
public:
    /// A new draft was stored: what was read back before no longer holds.
    void renew() { ++m_revision; }
    /// The draft's `raw` read back by the records' decoder; none when it does not read.
    std::optional<Structure> readBack(const SettingsDraft& draft) const;

private:
    struct Kept {
        quint64 revision = 0;
        std::optional<Structure> structure;
    };
    quint64 m_revision = 0;
    mutable std::optional<Kept> m_kept;
};
