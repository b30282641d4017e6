// SettingsDraftsSection: the settings draft of the open editor: its key, the values
// the editors show from it, and the changes that make and change it.
#include "model/settings/SettingsDraftsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/ShownAgain.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "base/IsoDate.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// The body the server takes for a structure record; none when the record
/// lacks what a body is made of.
std::optional<QJsonObject> bodyOf(const QJsonObject& raw)
{
    // Only a decode error is turned into "no body"; another exception passes on to the caller.
    try {
        return AdminAPI::structureBody(raw);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

/// Whether a page of a structure record has the page id: its "id" text, else its "slug" text.
bool isPageWithId(const QJsonObject& page, const QString& pageId)
{
    // An "id" text settles the match alone: a page with id "a" and slug "b" answers to "a" and not
    // to "b".
    const QJsonValue id = page.value(u"id"_s);
    if (id.isString())
        return id.toString() == pageId;
    // Reached when "id" is missing or not text. A page with neither text matches no page id, not
    // even an empty one.
    const QJsonValue slug = page.value(u"slug"_s);
    return slug.isString() && slug.toString() == pageId;
}

/// Whether `key` is `prefix` followed by `rest`, compared in place: the
/// drafted values are asked for on every paint.
bool keyIs(QStringView key, QStringView prefix, QStringView rest)
{
    // The sizes are compared first, so `sliced` stays in range: "poll:" (5) and "p1" (2) can only
    // match a key of 7 characters.
    return key.size() == prefix.size() + rest.size() && key.startsWith(prefix) && key.sliced(prefix.size()) == rest;
}

/// Whether the draft's key is the key of the editor open now (`editorKey`), without making that key.
bool isEditorKey(
    QStringView key, const std::optional<WorkspaceStore::Editing>& editing, const std::optional<EditState>& edit)
{
    // The workspace or resource page is asked before the edit state, the same precedence as in the
    // member `editorKey`. The two must change together, or a draft would no longer be recognised
    // in the editor it was made in.
    if (editing)
        return keyIs(key,
            editing->kind == WorkspaceStore::Editing::Kind::Workspace ? QStringView(u"workspace:")
                                                                      : QStringView(u"resource:"),
            editing->id);
    if (!edit)
        return false;
    switch (edit->view) {
    case EditView::Structure:
        return keyIs(key, u"structure:", edit->structureId);
    case EditView::Page: {
        // A page edit without a page id compares as empty text, so it matches a key that ends
        // right after the second colon.
        const QStringView pageId = edit->pageId ? QStringView(*edit->pageId) : QStringView();
        // The 5 is the length of "page:", the 1 the colon after the structure id. For "page:s1:p2"
        // the prefix is 5 + 2 + 1 = 8: the first 7 characters are "page:s1", the one at index 7 is
        // the colon, and the rest from 8 is "p2".
        const qsizetype prefix = 5 + edit->structureId.size() + 1;
        // The size test has to stay in front: `first`, `at` and `sliced` need a key at least as
        // long as the prefix.
        return key.size() == prefix + pageId.size() && keyIs(key.first(prefix - 1), u"page:", edit->structureId)
            && key.at(prefix - 1) == u':' && key.sliced(prefix) == pageId;
    }
    case EditView::Poll:
        return keyIs(key, u"poll:", edit->pollId ? QStringView(*edit->pollId) : QStringView());
    }
    return false;
}

// A missing value, a null and a value that is no bool all count as off, so a page without the
// field equals one that says false.
bool asFlag(const std::optional<QJsonValue>& value)
{
    return value && value->isBool() && value->toBool();
}

} // namespace

// The sections are held by reference and not owned, so each of them has to outlive this one.
SettingsDraftsSection::SettingsDraftsSection(CalendarModel& core, ReachSection& reach, UndoSection& undoHistory,
    StructuresSection& structures, EditStateSection& editState, WorkbenchSection& workbench,
    WorkspacesSection& workspaces, PollsSection& polls)
    : ModelSection(core)
    , m_reach(reach)
    , m_undoHistory(undoHistory)
    , m_structures(structures)
    , m_editState(editState)
    , m_workbench(workbench)
    , m_workspaces(workspaces)
    , m_polls(polls)
{
}

void SettingsDraftsSection::stayInEditor()
{
    // `endLeaving` hands back the pending way out; dropping the result here is what forgets it.
    m_editState.endLeaving();
}

void SettingsDraftsSection::confirmLeave(bool save)
{
    // The way out is taken from the edit state before the draft is dealt with, and run last. The
    // save does not wait for the server's answer, so a refusal can arrive when the user is already
    // elsewhere; the draft then comes back through `giveBack`.
    const std::function<void()> action = m_editState.endLeaving();
    if (save)
        saveSettingsDraft();
    else
        discardSettingsDraft();
    if (action)
        action();
}

void SettingsDraftsSection::setSettingsDraft(const std::optional<SettingsDraft>& draft)
{
    // Clearing when there is no draft marks no change, so callers may clear without looking first.
    if (!m_settingsDraft && !draft)
        return;
    // A draft holds functions and has no equality: every store is a change,
    // and what was read back from the old one no longer holds.
    m_settingsDraft = draft;
    // Every way out of an editor asks about this draft first (`EditStateSection::leaveEditor`).
    m_editState.setUnsavedDraftKey(draft ? std::optional(draft->key) : std::nullopt);
    m_draftedStructures.renew();
    // Marked last, once the draft, the edit state's key and the read-back structures agree with
    // each other.
    mark(ModelField::SettingsDraft);
}

// ---- Leaving the account ----

void SettingsDraftsSection::keepForItsAccount()
{
    if (!m_settingsDraft)
        return;
    // Copied before the clearing below empties the member. The callback carries this copy, as it
    // may run long after this call.
    const SettingsDraft draft = *m_settingsDraft;
    setSettingsDraft(std::nullopt);
    // Kept however the account is left; a later scope of it shows it again.
    if (const std::optional<Account> account = core().scope().account())
        core().shownAgain().land(
            *account, [draft](const ServerScope& shown) { shown->settingsDrafts().showAgain(draft); }, std::nullopt);
}

void SettingsDraftsSection::showAgain(const SettingsDraft& draft)
{
    // A draft made since is the user's newer work.
    if (m_settingsDraft)
        return;
    using Kind = SettingsDraft::Target::Kind;
    const QString id = draft.target.id;
    // Filled in by the switch and called only at the end. An early return for a structure or poll
    // that is gone therefore leaves no draft stored and no editor opened.
    std::function<void()> open;
    switch (draft.target.kind) {
    case Kind::Structure: {
        if (!m_structures.structure(id))
            return;
        // The prefix holds the whole structure id, so what follows it is the page id: "page:s1:p2"
        // without "page:s1:" leaves "p2". A key without this prefix opens the structure itself.
        const QString page = u"page:"_s + id + u':';
        const EditState edit = draft.key.startsWith(page)
            ? EditState { id, EditView::Page, draft.key.sliced(page.size()), std::nullopt }
            : EditState { id, EditView::Structure, std::nullopt, std::nullopt };
        open = [this, edit] {
            core().setSheet(std::nullopt);
            m_editState.assignEdit(edit);
        };
        break;
    }
    case Kind::Poll: {
        const QList<Poll> polls = m_polls.list();
        const auto found = std::find_if(polls.cbegin(), polls.cend(), [&](const Poll& poll) { return poll.id == id; });
        if (found == polls.cend())
            return;
        // The poll is copied into the callback: `polls` ends with this case, before `open` is
        // called, and an iterator into it would no longer hold.
        open = [this, poll = *found] { m_polls.openPollEditor(poll); };
        break;
    }
    // The workspaces are read after the account's first load: the page
    // shows the draft once they are.
    case Kind::Workspace:
        open = [this, id] { m_workspaces.openWorkspace(id); };
        break;
    case Kind::Resource:
        open = [this, id] { m_workspaces.openResource(id); };
        break;
    }
    setSettingsDraft(draft);
    // The model still holds the saved record, so the calendar layer has to be drawn from the
    // draft's own. The other kinds have nothing to draw here.
    if (draft.target.kind == Kind::Structure)
        redrawStructure(id, draft.raw);
    // The draft's own editor: no question about leaving another.
    open();
}

// ---- Editor keys ----

std::optional<QString> SettingsDraftsSection::editorKey() const
{
    // `isEditorKey` spells out these same keys without building them; a change to their form or
    // precedence belongs in both.
    if (const auto editing = m_workspaces.editing()) {
        const QString kind
            = editing->kind == WorkspaceStore::Editing::Kind::Workspace ? u"workspace:"_s : u"resource:"_s;
        return kind + editing->id;
    }
    // The leading `::` is needed: without it the name would find this member, which takes no
    // argument.
    return ::editorKey(m_editState.edit());
}

bool SettingsDraftsSection::settingsDirty() const
{
    // A draft can exist while this is false: one given back after a refused save belongs to an
    // editor that may not be open.
    return m_settingsDraft && isEditorKey(m_settingsDraft->key, m_workspaces.editing(), m_editState.edit());
}

QString SettingsDraftsSection::settingsDraftName() const
{
    if (!m_settingsDraft)
        return {};
    const SettingsDraft& draft = *m_settingsDraft;
    using Kind = SettingsDraft::Target::Kind;
    // The names come from the sections and do not pass through `drafted`, so a drafted new name is
    // not the one shown here.
    switch (draft.target.kind) {
    case Kind::Structure: {
        const std::optional<Structure> found = m_structures.structure(draft.target.id);
        if (!found)
            return {};
        // A page's draft has the structure as its target; only the key tells which page it is.
        // When no live page matches the key, the structure's name stands in.
        if (draft.key.startsWith(u"page:"_s))
            for (const AdminPage& page : found->livePages())
                if (u"page:"_s + found->id + u':' + page.stableId() == draft.key)
                    return page.title;
        return found->name;
    }
    case Kind::Poll:
        for (const Poll& poll : m_polls.list())
            if (poll.id == draft.target.id)
                return poll.title;
        return {};
    case Kind::Workspace:
        if (const auto workspace = m_workspaces.workspace(draft.target.id))
            return workspace->name;
        return {};
    case Kind::Resource:
        if (const auto resource = m_workspaces.resource(draft.target.id))
            return resource->name;
        return {};
    }
    return {};
}

void SettingsDraftsSection::discardSettingsDraft()
{
    if (!m_settingsDraft)
        return;
    // Copied first, as clearing the draft below would take the target with it.
    const SettingsDraft::Target target = m_settingsDraft->target;
    setSettingsDraft(std::nullopt);
    // Poll, workspace and resource drafts never changed the model's own copies.
    if (target.kind != SettingsDraft::Target::Kind::Structure)
        return;
    const QHash<QString, QJsonObject> raws = m_structures.rawStructures();
    const auto saved = raws.constFind(target.id);
    // A structure whose record the model no longer has is not redrawn.
    if (saved != raws.cend())
        redrawStructure(target.id, *saved);
}

void SettingsDraftsSection::redrawStructure(const QString& id, const QJsonObject& raw)
{
    const std::optional<std::pair<QString, QString>> range = core().viewRange();
    if (!range)
        return;
    // A record that gives no body leaves the calendar as it is drawn.
    if (const std::optional<QJsonObject> body = bodyOf(raw))
        m_workbench.drawLocally(id, *body, range->first, range->second);
}

// ---- Drafted values ----

Structure SettingsDraftsSection::drafted(const Structure& structure) const
{
    // The target alone is not enough: a draft given back while another editor is open must not
    // change what that editor shows. A page's draft also targets its structure, so the page editor
    // gets the drafted structure too.
    if (!m_settingsDraft || m_settingsDraft->target != SettingsDraft::Target::structure(structure.id)
        || !isEditorKey(m_settingsDraft->key, m_workspaces.editing(), m_editState.edit()))
        return structure;
    // A draft that cannot be read back as a structure shows the given one unchanged.
    return m_draftedStructures.readBack(*m_settingsDraft).value_or(structure);
}

Poll SettingsDraftsSection::drafted(const Poll& poll) const
{
    if (!m_settingsDraft || m_settingsDraft->target != SettingsDraft::Target::poll(poll.id)
        || !isEditorKey(m_settingsDraft->key, m_workspaces.editing(), m_editState.edit()))
        return poll;
    // The draft's body is laid over the poll passed in; the poll in the model's list is not
    // touched.
    return PollsSection::applyingPollSettings(m_settingsDraft->body, poll);
}

Workspace SettingsDraftsSection::drafted(const Workspace& workspace) const
{
    if (!m_settingsDraft || m_settingsDraft->target != SettingsDraft::Target::workspace(workspace.id)
        || !isEditorKey(m_settingsDraft->key, m_workspaces.editing(), m_editState.edit()))
        return workspace;
    // The changes are replayed on a copy in the order they were made, so of two changes to one
    // field the later one wins.
    Workspace shown = workspace;
    for (const SettingsDraft::WorkspaceChange& change : m_settingsDraft->workspaceChanges)
        change(shown);
    return shown;
}

Resource SettingsDraftsSection::drafted(const Resource& resource) const
{
    if (!m_settingsDraft || m_settingsDraft->target != SettingsDraft::Target::resource(resource.id)
        || !isEditorKey(m_settingsDraft->key, m_workspaces.editing(), m_editState.edit()))
        return resource;
    // As for a workspace: a copy takes the changes in turn, and the resource passed in stays as it
    // was.
    Resource shown = resource;
    for (const SettingsDraft::ResourceChange& change : m_settingsDraft->resourceChanges)
        change(shown);
    return shown;
}

// ---- Structure drafts ----

std::optional<SettingsDraft> SettingsDraftsSection::structureDraft(const QString& id)
{
    if (m_reach.editsRefused())
        return std::nullopt;
    const std::optional<QString> key = editorKey();
    // The structure's own editor and the editors of its pages both pass here, as both carry its id
    // in the edit state.
    if (!key || !m_editState.edit() || m_editState.edit()->structureId != id)
        return std::nullopt;
    // The edit state can still name the structure while a workspace or resource page is open over
    // it. `editorKey` then gives that page's key, and the change is ignored.
    if (!key->startsWith(u"structure:"_s) && !key->startsWith(u"page:"_s))
        return std::nullopt;
    // The draft goes on with the base it began with, even if the model's record has been replaced
    // since.
    if (m_settingsDraft && m_settingsDraft->key == *key)
        return m_settingsDraft;
    const QHash<QString, QJsonObject> raws = m_structures.rawStructures();
    const auto saved = raws.constFind(id);
    if (saved == raws.cend())
        return std::nullopt;
    const QJsonObject record = *saved;
    // A draft of another editor goes first (and is drawn as saved again).
    discardSettingsDraft();
    SettingsDraft draft;
    draft.key = *key;
    draft.target = SettingsDraft::Target::structure(id);
    // `base` stays as the record the draft began on and `raw` takes the changes;
    // `settleStructureDraft` compares the two to see whether anything is left to save.
    draft.base = record;
    draft.raw = record;
    return draft;
}

void SettingsDraftsSection::draftStructure(const QString& id, const JsonChange& change)
{
    std::optional<SettingsDraft> draft = structureDraft(id);
    if (!draft)
        return;
    // Taken before the change, so that `settleStructureDraft` can tell whether the drawn body
    // differs afterwards.
    const std::optional<QJsonObject> drawnBefore = bodyOf(draft->raw);
    // Edits a copy: the stored draft is replaced only when the result is settled.
    change(draft->raw);
    settleStructureDraft(std::move(*draft), id, drawnBefore);
}

void SettingsDraftsSection::settleStructureDraft(
    SettingsDraft draft, const QString& id, const std::optional<QJsonObject>& drawnBefore)
{
    // Page patches are counted apart, as a field sent to the page need not appear in the record. A
    // change taken back by hand makes both tests true, and the draft ends.
    const bool clean = draft.pagePatches.isEmpty() && jsonequal::equal(draft.raw, draft.base);
    // Copied here because the draft is moved away below, before the drawing needs its record.
    QJsonObject source = draft.raw;
    // With nothing left to save, the calendar shows the record the model holds now, which may be
    // newer than the draft's base. The base serves only when the model has none.
    if (clean) {
        const QHash<QString, QJsonObject> raws = m_structures.rawStructures();
        const auto saved = raws.constFind(id);
        source = saved != raws.cend() ? *saved : draft.base;
    }
    setSettingsDraft(clean ? std::nullopt : std::optional(std::move(draft)));
    // Only a change that reaches the drawn body redraws the calendar.
    if (!drawnBefore)
        return;
    const std::optional<QJsonObject> shown = bodyOf(source);
    const std::optional<std::pair<QString, QString>> range = core().viewRange();
    if (shown && range && !jsonequal::equal(*drawnBefore, *shown))
        m_workbench.drawLocally(id, *shown, range->first, range->second);
}

void SettingsDraftsSection::draftPage(const QString& structureId, const QString& pageId, const JsonChange& change)
{
    // `draftStructure` runs the change before it returns, so the captured references still hold.
    draftStructure(structureId, [&](QJsonObject& record) {
        const QJsonValue pages = record.value(u"pages"_s);
        if (!pages.isArray())
            return;
        QJsonArray changed = pages.toArray();
        // The array hands out copies, so a changed page must be put back into the array, and the
        // array into the record, or the edit is lost. The loop does not stop at the first match.
        for (qsizetype i = 0; i < changed.size(); ++i) {
            QJsonObject page = changed.at(i).toObject();
            if (!changed.at(i).isObject() || !isPageWithId(page, pageId))
                continue;
            change(page);
            changed.replace(i, page);
        }
        record.insert(u"pages"_s, changed);
    });
}

void SettingsDraftsSection::draftPagePatch(
    const QString& structureId, const QString& pageId, const QString& field, const std::optional<QJsonValue>& value)
{
    std::optional<SettingsDraft> draft = structureDraft(structureId);
    if (!draft)
        return;
    // Fields patched earlier on this page are kept; a page without a patch starts with an empty
    // one.
    QJsonObject patch = draft->pagePatches.value(pageId);
    if (value)
        patch.insert(field, *value);
    else
        patch.remove(field);
    const QString linkOff = u"linkOff"_s;
    // The link switch is the one patched field that is also written into the drafted record. Other
    // fields live in the patch alone.
    if (field == linkOff && draft->raw.value(u"pages"_s).isArray()) {
        // Stays empty when the page in the base has no such field, which is kept apart from an
        // explicit false so that the record can be restored exactly.
        std::optional<QJsonValue> base;
        for (const QJsonValue& page : draft->base.value(u"pages"_s).toArray())
            if (page.isObject() && isPageWithId(page.toObject(), pageId)) {
                const QJsonObject object = page.toObject();
                if (object.contains(linkOff))
                    base = object.value(linkOff);
                break;
            }
        // If the base has no "linkOff", switching it on drafts true; switching it back gives
        // false, the same flag as the missing field. The patch entry goes and `shown` is empty, so
        // the field is removed from the record instead of being written as false. The record then
        // equals the base again and the draft can end.
        const bool same = asFlag(value) == asFlag(base);
        if (same)
            patch.remove(linkOff);
        // The drafted structure shows the switch at once.
        const std::optional<QJsonValue> shown = same ? base : value;
        QJsonArray pages = draft->raw.value(u"pages"_s).toArray();
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (!pages.at(i).isObject() || !isPageWithId(pages.at(i).toObject(), pageId))
                continue;
            QJsonObject page = pages.at(i).toObject();
            if (shown)
                page.insert(linkOff, *shown);
            else
                page.remove(linkOff);
            pages.replace(i, page);
        }
        draft->raw.insert(u"pages"_s, pages);
    }
    // An empty patch must not stay in the map: a map with an entry counts as unsaved work in
    // `settleStructureDraft`.
    if (patch.isEmpty())
        draft->pagePatches.remove(pageId);
    else
        draft->pagePatches.insert(pageId, patch);
    // A page's own fields never redraw the calendar.
    settleStructureDraft(std::move(*draft), structureId, std::nullopt);
}

// ---- Poll drafts ----

bool SettingsDraftsSection::draftPoll(const Poll& poll, const QJsonObject& changes)
{
    if (m_reach.editsRefused())
        return false;
    const QString key = u"poll:"_s + poll.id;
    // With no editor open the key is none, which is unequal to any text, so the change is refused
    // then too.
    if (editorKey() != key)
        return false;
    const QList<Poll> polls = m_polls.list();
    // The model's own poll is the measure for what counts as changed, not the `poll` passed in,
    // which may already carry drafted values.
    const auto stored
        = std::find_if(polls.cbegin(), polls.cend(), [&](const Poll& each) { return each.id == poll.id; });
    if (stored == polls.cend())
        return false;
    SettingsDraft draft;
    if (m_settingsDraft && m_settingsDraft->key == key) {
        draft = *m_settingsDraft;
    } else {
        // Reached only after the checks above, so a refused change does not cost the user another
        // editor's draft.
        discardSettingsDraft();
        draft.key = key;
        draft.target = SettingsDraft::Target::poll(poll.id);
    }
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        draft.body.insert(it.key(), it.value());
    // A value equal to the poll's own is no change.
    const QJsonObject current = PollsSection::pollValues(*stored, draft.body.keys());
    // The whole body is compared, not just the new changes. `keys()` is a list of its own, so
    // removing from the body does not disturb the loop. A name the poll gives no value for stays
    // in the draft.
    for (const QString& name : draft.body.keys())
        if (current.contains(name) && jsonequal::equal(current.value(name), draft.body.value(name)))
            draft.body.remove(name);
    setSettingsDraft(draft.body.isEmpty() ? std::nullopt : std::optional(std::move(draft)));
    // True also when the change emptied the draft: setting a value back to the poll's own was
    // still taken.
    return true;
}

// ---- Workspace and resource drafts ----
// No gate here: the save has one.

namespace {

/// The open editor's draft of `target` with `body` merged in, or a new one
/// (the other editor's draft let go); none when that editor is not open.
std::optional<SettingsDraft> fieldDraft(
    CalendarModel& model, const QString& key, const SettingsDraft::Target& target, const QJsonObject& body)
{
    // Checked before anything is let go: a change for an editor that is not open leaves the
    // present draft alone.
    if (model.settingsDrafts().editorKey() != key)
        return std::nullopt;
    std::optional<SettingsDraft> draft = model.settingsDrafts().settingsDraft();
    // Discarding, unlike plain clearing, also redraws a drafted structure from its saved record.
    if (!draft || draft->key != key) {
        model.settingsDrafts().discardSettingsDraft();
        draft = SettingsDraft {};
        draft->key = key;
        draft->target = target;
    }
    // The body keeps one value for each field name, the latest. The caller adds the matching
    // change and stores the result.
    for (auto it = body.constBegin(); it != body.constEnd(); ++it)
        draft->body.insert(it.key(), it.value());
    return draft;
}

} // namespace

void SettingsDraftsSection::draftWorkspace(
    const QString& id, const QJsonObject& body, const SettingsDraft::WorkspaceChange& change)
{
    const QString key = u"workspace:"_s + id;
    // Looked up before `fieldDraft`, which may discard another editor's draft; an unknown id must
    // not cause that.
    const std::optional<Workspace> stored = m_workspaces.workspace(id);
    if (!stored)
        return;
    std::optional<SettingsDraft> draft = fieldDraft(core(), key, SettingsDraft::Target::workspace(id), body);
    if (!draft)
        return;
    draft->workspaceChanges.append(change);
    // Replayed from the stored workspace, not from an earlier result, so the comparison below sees
    // the effect of the whole draft.
    Workspace changed = *stored;
    for (const SettingsDraft::WorkspaceChange& each : draft->workspaceChanges)
        each(changed);
    // The resulting values decide, not the number of changes: a name drafted from A to B and back
    // to A leaves two changes and a body entry, yet equals the stored workspace, so the draft is
    // dropped.
    setSettingsDraft(changed == *stored ? std::nullopt : std::move(draft));
}

void SettingsDraftsSection::draftResource(
    const QString& id, const QJsonObject& body, const SettingsDraft::ResourceChange& change)
{
    const QString key = u"resource:"_s + id;
    // The same order as for a workspace: an id the model does not know must end here, before
    // another draft could be discarded.
    const std::optional<Resource> stored = m_workspaces.resource(id);
    if (!stored)
        return;
    std::optional<SettingsDraft> draft = fieldDraft(core(), key, SettingsDraft::Target::resource(id), body);
    if (!draft)
        return;
    draft->resourceChanges.append(change);
    Resource changed = *stored;
    for (const SettingsDraft::ResourceChange& each : draft->resourceChanges)
        each(changed);
    // A resource whose changes cancel out has no draft left, so its editor no longer counts as
    // dirty.
    setSettingsDraft(changed == *stored ? std::nullopt : std::move(draft));
}
