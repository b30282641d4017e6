// SettingsDraftsSection: saving the settings draft. A save shows its values
// at once; what the server refuses comes back as a draft, so the screen never
// shows as saved what the server does not have.
#include "model/core/FailureText.h"
#include "model/settings/SettingsDraftsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerSteps.h"
#include "model/core/Tried.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructureSendsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"

using namespace Qt::StringLiterals;

namespace {

using ServerCall = serverSteps::ServerCall;

/// The step that puts a page's booking link back: "Booking Link Off" for a
/// link that was switched off (`off`), "Booking Link On" for one switched on.
UndoStep linkStep(const QString& structureId, const QString& pageId, bool off)
{
    const ServerCall undo = [structureId, pageId, off](AdminAPI api) -> QCoro::Task<void> {
        const QJsonObject patch { { u"linkOff"_s, !off } };
        QCoro::Task<void> patching = api.patchPage(structureId, pageId, patch);
        co_await std::move(patching);
    };
    const ServerCall redo = [structureId, pageId, off](AdminAPI api) -> QCoro::Task<void> {
        const QJsonObject patch { { u"linkOff"_s, off } };
        QCoro::Task<void> patching = api.patchPage(structureId, pageId, patch);
        co_await std::move(patching);
    };
    return serverSteps::step(off ? u"Booking Link Off"_s : u"Booking Link On"_s, undo, redo);
}

/// One step for what a save changed: none, the one step, or all together.
void recordSaved(CalendarModel& model, const QList<UndoStep>& steps)
{
    if (steps.isEmpty())
        return;
    model.undoHistory().record(
        steps.size() == 1 ? steps.first() : model.undoHistory().together(steps, u"Availability Change"_s));
}

/// Gives the draft back (`failed`) when `update` failed, also after a switch.
QCoro::Task<void> saveElsewhere(QCoro::Task<bool> update, std::function<void()> failed)
{
    const bool saved = co_await std::move(update);
    if (!saved)
        failed();
}

/// A draft's changes to one workspace or resource as one change, applied in the order they were made.
template <typename T> std::function<void(T&)> inTurn(const QList<std::function<void(T&)>>& changes)
{
    return [changes](T& value) {
        for (const std::function<void(T&)>& each : changes)
            each(value);
    };
}

} // namespace

void SettingsDraftsSection::saveSettingsDraft()
{
    if (!m_settingsDraft)
        return;
    if (m_reach.editsRefused())
        return;
    // Signed out there is nowhere to save to: the draft waits, unsent.
    if (!core().connection())
        return;
    const SettingsDraft draft = *m_settingsDraft;
    using Kind = SettingsDraft::Target::Kind;
    switch (draft.target.kind) {
    case Kind::Structure:
        saveStructureDraft(draft);
        return;
    case Kind::Poll:
        savePollDraft(draft);
        return;
    case Kind::Workspace:
    case Kind::Resource: {
        setSettingsDraft(std::nullopt);
        // Given back on the server it began on while its scope lasts, else
        // when its account is shown again.
        const CommandScope command = core().command();
        const auto restore = [command, draft] { giveBack(command, draft); };
        QCoro::Task<bool> update = draft.target.kind == Kind::Workspace
            ? m_workspaces.updateWorkspace(draft.target.id, draft.body, inTurn(draft.workspaceChanges))
            : m_workspaces.updateResource(draft.target.id, draft.body, inTurn(draft.resourceChanges));
        saveElsewhere(std::move(update), restore);
        return;
    }
    }
}

void SettingsDraftsSection::restoreDraft(const SettingsDraft& draft)
{
    if (m_settingsDraft)
        return;
    setSettingsDraft(draft);
}

void SettingsDraftsSection::giveBack(const CommandScope& command, const SettingsDraft& draft)
{
    if (command.current()) {
        command.begun()->settingsDrafts().restoreDraft(draft);
        return;
    }
    // As a refusal without a switch gives it back: its editor, should the
    // user open it, shows it, and leaving asks about it.
    command.land([draft](const ServerScope& shown) { shown->settingsDrafts().restoreDraft(draft); });
}

void SettingsDraftsSection::saveStructureDraft(const SettingsDraft& draft)
{
    const QString id = draft.target.id;
    QJsonObject body;
    try {
        body = AdminAPI::structureBody(draft.raw);
    } catch (const std::exception&) {
        // A record the server would not take stays a draft, with the reason shown.
        core().setError(failureText(std::current_exception()));
        return;
    }
    setSettingsDraft(std::nullopt);
    const QHash<QString, QJsonObject> raws = m_structures.rawStructures();
    const auto saved = raws.constFind(id);
    const QJsonObject before = saved != raws.cend() ? *saved : draft.base;
    m_structures.storeRaw(id, draft.raw);
    redrawStructure(id, draft.raw);

    QMap<QString, QJsonObject> patches;
    for (auto it = draft.pagePatches.cbegin(); it != draft.pagePatches.cend(); ++it)
        if (!it.value().isEmpty())
            patches.insert(it.key(), it.value());

    sendStructureDraft(core().command(), draft, before, body, patches);
}

QCoro::Task<void> SettingsDraftsSection::sendStructureDraft(
    CommandScope command, SettingsDraft draft, QJsonObject before, QJsonObject body, QMap<QString, QJsonObject> patches)
{
    // The body goes first; the page patches follow one by one, in page id
    // order, all of them on the draft's own server whatever follows. The
    // first refusal ends the save: what was not sent comes back as the
    // draft, and only what the server took is undoable. Once the scope has
    // ended, what the save changes here is the next account's: nothing is
    // recorded, a refusal is told in the draft's account and the draft comes
    // back there.
    const QString id = draft.target.id;
    const auto refused = [&command](const QString& text) -> QCoro::Task<void> {
        if (command.current()) {
            QCoro::Task<void> showing = serverSteps::failed(*command.begun().model(), text);
            co_await std::move(showing);
        }
    };
    const auto patchBody = [id, body](const AdminAPI& api) { return api.patchStructure(id, body); };
    QCoro::Task<Tried<void>> sending = command.send(patchBody, { OnFailure::Hand, OnSwitch::GoOn });
    if (const Tried<void> sent = co_await std::move(sending); !sent) {
        if (command.current()) {
            // Nothing was sent: the record is as it was.
            CalendarModel& model = *command.begun().model();
            if (jsonequal::equal(model.structures().rawStructures().value(id), draft.raw)) {
                model.structures().storeRaw(id, before);
                model.settingsDrafts().redrawStructure(id, before);
            }
        }
        giveBack(command, draft);
        QCoro::Task<void> telling = refused(sent.failure());
        co_await std::move(telling);
        co_return;
    }
    QList<UndoStep> steps;
    if (command.current() && !jsonequal::equal(before, draft.raw))
        steps.append(command.begun()->structureSends().structureStep(id, before));
    for (auto it = patches.cbegin(); it != patches.cend(); ++it) {
        const QString pageId = it.key();
        const QJsonObject patch = it.value();
        const auto patchPage = [id, pageId, patch](const AdminAPI& api) { return api.patchPage(id, pageId, patch); };
        QCoro::Task<Tried<void>> patching = command.send(patchPage, { OnFailure::Hand, OnSwitch::GoOn });
        if (const Tried<void> patched = co_await std::move(patching); !patched) {
            SettingsDraft unsent = draft;
            unsent.base = draft.raw;
            unsent.pagePatches.clear();
            for (auto rest = it; rest != patches.cend(); ++rest)
                unsent.pagePatches.insert(rest.key(), rest.value());
            giveBack(command, unsent);
            if (command.current())
                recordSaved(*command.begun().model(), steps);
            QCoro::Task<void> telling = refused(patched.failure());
            co_await std::move(telling);
            co_return;
        }
        const QJsonValue linkOff = patch.value(u"linkOff"_s);
        if (command.current() && linkOff.isBool())
            steps.append(linkStep(id, pageId, linkOff.toBool()));
    }
    if (!command.current())
        co_return;
    recordSaved(*command.begun().model(), steps);
    command.begun()->refreshStructures();
}

void SettingsDraftsSection::savePollDraft(const SettingsDraft& draft)
{
    setSettingsDraft(std::nullopt);
    m_polls.savePollDraft(
        draft.target.id, draft.body, [draft](const CommandScope& command) { giveBack(command, draft); });
}
