#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/grid/EditState.h"
#include "model/settings/SettingsDraft.h"
#include "records/Poll.h"
#include "records/Structure.h"
#include "records/Workspace.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class CommandScope;

/// Settings drafts: the settings editors gather their changes in the one
/// `settingsDraft`, tied by its key to the editor that made it; the editors
/// show the drafted values until the draft is saved or discarded. This holds
/// the draft, the editor keys, the drafted values and the changes that make,
/// save and drop it.
class SettingsDraftsSection final : private ModelSection {
public:
    explicit SettingsDraftsSection(CalendarModel& core, ReachSection& reach, UndoSection& undoHistory,
        StructuresSection& structures, EditStateSection& editState, WorkbenchSection& workbench,
        WorkspacesSection& workspaces, PollsSection& polls);

    std::optional<SettingsDraft> settingsDraft() const { return m_settingsDraft; }
    void setSettingsDraft(const std::optional<SettingsDraft>& draft);

    /// The key of the editor open now: a full-screen workspace or resource
    /// page, else the edit column's target (`::editorKey`); none when nothing
    /// is open.
    std::optional<QString> editorKey() const;
    /// Whether the open editor has a draft.
    bool settingsDirty() const;
    /// The name of what the draft edits, for the unsaved-changes prompt; empty without one.
    QString settingsDraftName() const;
    /// Drops the draft and draws a drafted structure as saved again.
    void discardSettingsDraft();

    /// The value as the draft shows it, while the draft applies to it (its
    /// target, made in the editor open now); else the value unchanged.
    Structure drafted(const Structure& structure) const;
    Poll drafted(const Poll& poll) const;
    Workspace drafted(const Workspace& workspace) const;
    Resource drafted(const Resource& resource) const;

    /// An in-place edit of a JSON record.
    using JsonChange = std::function<void(QJsonObject&)>;
    /// Changes the structure's record in the draft of its open editor.
    void draftStructure(const QString& id, const JsonChange& change);
    /// Changes every page of the structure's record whose page id is `pageId`.
    void draftPage(const QString& structureId, const QString& pageId, const JsonChange& change);
    /// Sets (or, with none, removes) a field that is sent to the page itself.
    void draftPagePatch(const QString& structureId, const QString& pageId, const QString& field,
        const std::optional<QJsonValue>& value);
    /// Drafts changed settings of a created poll; values equal to the poll's own
    /// are dropped. False when the change was not taken (edits off, another
    /// editor open, a poll the model no longer has).
    bool draftPoll(const Poll& poll, const QJsonObject& changes);
    /// Drafts a workspace field: `body` as sent, `change` the same edit of the workspace.
    void draftWorkspace(const QString& id, const QJsonObject& body, const SettingsDraft::WorkspaceChange& change);
    /// Drafts a resource field: `body` as sent, `change` the same edit of the resource.
    void draftResource(const QString& id, const QJsonObject& body, const SettingsDraft::ResourceChange& change);

    /// Sends the draft and shows its values as saved. Without a connection the
    /// draft stays and nothing is sent; what the server refuses comes back as a
    /// draft (unless a newer one exists) and leaves no undo step. Refused after
    /// the model left its account, it comes back when the account is shown
    /// again.
    void saveSettingsDraft();

    // ---- Leaving the account ----

    /// The model leaves the draft's account: the draft goes with it, kept for
    /// it (`ShownAgain`) and shown again when it is shown again, never shown
    /// in another account nor thrown away unasked.
    void keepForItsAccount();
    /// Gives back a draft of the account shown again, with its editor open,
    /// unless a newer draft exists; one of a structure or poll the account no
    /// longer has is gone with it.
    void showAgain(const SettingsDraft& draft);
    /// Puts a draft back after its save failed, unless a newer draft exists.
    void restoreDraft(const SettingsDraft& draft);

    // ---- Leaving an editor (the unsaved-changes prompt) ----

    // The prompt is asked for through the edit state (`EditStateSection::leaveEditor`,
    // with the draft's key this section hands down) and answered here.

    /// Answers the unsaved-changes prompt: saves or discards, then goes where the user was going.
    void confirmLeave(bool save);
    /// Answers the prompt by staying: the draft and the editor stay, the way out is forgotten.
    void stayInEditor();

private:
    /// The draft a structure change goes into: the open editor's, or a new
    /// one of the structure (not stored yet); none when the change is ignored.
    std::optional<SettingsDraft> structureDraft(const QString& id);
    /// Stores the draft, or none once it equals the saved record, and redraws
    /// when the drawn body changed.
    void settleStructureDraft(SettingsDraft draft, const QString& id, const std::optional<QJsonObject>& drawnBefore);
    /// The structure's layer drawn from `raw`, when the view has days to draw.
    void redrawStructure(const QString& id, const QJsonObject& raw);
    void saveStructureDraft(const SettingsDraft& draft);
    /// The structure draft's save: the body, then the page patches one by one.
    static QCoro::Task<void> sendStructureDraft(CommandScope command, SettingsDraft draft, QJsonObject before,
        QJsonObject body, QMap<QString, QJsonObject> patches);
    void savePollDraft(const SettingsDraft& draft);
    /// Gives back a draft the server refused: at once while the command's
    /// scope lasts, else when its account is shown again.
    static void giveBack(const CommandScope& command, const SettingsDraft& draft);

    std::optional<SettingsDraft> m_settingsDraft;
    DraftedStructures m_draftedStructures;

    // The sections below this one that it calls.
    ReachSection& m_reach;
    UndoSection& m_undoHistory;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
    WorkbenchSection& m_workbench;
    WorkspacesSection& m_workspaces;
    PollsSection& m_polls;
};
