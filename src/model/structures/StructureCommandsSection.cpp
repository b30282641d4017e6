// StructureCommandsSection: the commands that save, order, switch, rename,
// archive, delete and restore structures on the server, with their undo steps.
#include "model/structures/StructureCommandsSection.h"

#include "base/BlankText.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerSteps.h"
#include "model/core/Tried.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/reach/ReachSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructureSendsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include "model/core/ServerScope.h"

#include <QCoroFuture>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using ServerCall = serverSteps::ServerCall;

/// Archiving a structure and putting it back: the two calls of its steps.
ServerCall archiving(const QString& id)
{
    return [id](AdminAPI api) { return api.deleteStructure(id, false); };
}

ServerCall restoring(const QString& id)
{
    return [id](AdminAPI api) { return api.restoreStructure(id); };
}

QCoro::Task<void> switchSteps(QPointer<CalendarModel> model, QString id, bool manual, QStringList order,
    StructureCommandsSection::RawEdit setMode)
{
    if (!model)
        co_return;
    const CommandScope command = model->command();
    // The record as the mode leaves it, taken now: should the model move to
    // another account while the order is saved, its records are that one's,
    // and the mode is still saved on this one's server.
    std::optional<QJsonObject> switched;
    if (const auto found = model->structures().rawStructures().constFind(id);
        found != model->structures().rawStructures().cend()) {
        switched = *found;
        setMode(*switched);
    }
    // Both requests are awaited inside the gathering, so a step recorded on
    // success joins it; a refused one records nothing.
    const std::function<QCoro::Task<void>()> body
        = [model, command, id, order, setMode, switched]() -> QCoro::Task<void> {
        if (model && command.current() && order != model->structures().order()) {
            QCoro::Task<bool> ordering = model->structureCommands().settingOrder(order);
            co_await std::move(ordering);
        }
        if (command.current()) {
            if (model) {
                QCoro::Task<bool> saving = model->structureCommands().savingStructure(id, setMode);
                co_await std::move(saving);
            }
            co_return;
        }
        if (!switched)
            co_return;
        QJsonObject request;
        try {
            request = AdminAPI::structureBody(*switched);
        } catch (const std::exception&) {
            command.tell(std::current_exception());
            co_return;
        }
        const auto save = [id, request](const AdminAPI& api) { return api.patchStructure(id, request); };
        QCoro::Task<Tried<void>> saving = command.send(save);
        co_await std::move(saving);
    };
    const QString name = manual ? u"Make Whole"_s : u"Make Divided"_s;
    QCoro::Task<void> gathering = model->undoHistory().asOneStep(name, body);
    co_await std::move(gathering);
}

} // namespace

StructureCommandsSection::StructureCommandsSection(CalendarModel& core, ReachSection& reach, UndoSection& undoHistory,
    CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState,
    StructureSendsSection& structureSends, SettingsDraftsSection& settingsDrafts)
    : ModelSection(core)
    , m_reach(reach)
    , m_undoHistory(undoHistory)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_editState(editState)
    , m_structureSends(structureSends)
    , m_settingsDrafts(settingsDrafts)
{
}

// ---- Saving a structure ----

void StructureCommandsSection::saveStructure(const QString& id, const RawEdit& change)
{
    savingStructure(id, change);
}

QCoro::Task<bool> StructureCommandsSection::savingStructure(QString id, RawEdit change)
{
    if (m_reach.editsRefused() || !core().connection() || !change)
        co_return false;
    const QHash<QString, QJsonObject> records = m_structures.rawStructures();
    const auto found = records.constFind(id);
    if (found == records.cend())
        co_return false;
    const QJsonObject before = *found;
    QJsonObject after = before;
    change(after);
    // Deep equality, numbers by their value.
    if (after == before)
        co_return false;
    const ServerScope begun = core().scope();
    QCoro::Task<bool> sending = m_structureSends.sendStructure(core().command(), id, after, false);
    // Once the body is taken here (a record the server's body can't be made
    // from is not), the editor's unsaved values carry the change too.
    if (m_structures.rawStructures().value(id) == after)
        carryIntoSettingsDraft(id, change);
    const bool saved = co_await std::move(sending);
    if (!saved || begun.ended())
        co_return false;
    // The merge of saves less than 1.5 s apart is measured here, as each is
    // taken: the first step stays and puts back the body from before it.
    begun->undoHistory().record(begun->structureSends().structureStep(id, before), u"structure:"_s + id);
    co_return true;
}

void StructureCommandsSection::carryIntoSettingsDraft(const QString& id, const RawEdit& change)
{
    // The editor's unsaved values of this structure carry the saved change too.
    if (!m_settingsDrafts.settingsDraft()
        || m_settingsDrafts.settingsDraft()->target != SettingsDraft::Target::structure(id))
        return;
    SettingsDraft draft = *m_settingsDrafts.settingsDraft();
    change(draft.base);
    change(draft.raw);
    m_settingsDrafts.setSettingsDraft(draft);
}

void StructureCommandsSection::putStructure(const QString& id, const QJsonObject& body, bool renameEvents)
{
    m_structureSends.sendStructure(core().command(), id, body, renameEvents);
}

// ---- Order and mode ----

void StructureCommandsSection::setOrderCommand(const QStringList& order)
{
    settingOrder(order);
}

QCoro::Task<bool> StructureCommandsSection::settingOrder(QStringList order)
{
    // No edits-off gate; without a connection nothing changes.
    if (!core().connection())
        co_return false;
    const QStringList before = m_structures.order();
    if (order == before)
        co_return false;
    m_structures.setOrder(order);
    const ServerCall save = [order](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.saveStructuresOrder(order);
        co_await std::move(sending);
    };
    const ServerCall back = [before](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.saveStructuresOrder(before);
        co_await std::move(sending);
    };
    QCoro::Task<bool> sending
        = serverSteps::refreshedAfter(core().command(), save, serverSteps::recording(u"Reorder"_s, save, back));
    co_return co_await std::move(sending);
}

void StructureCommandsSection::switchMode(const QString& id, bool manual, const QStringList& order)
{
    if (m_reach.editsRefused() || !core().connection())
        return;
    const QString mode = manual ? u"manual"_s : u"auto"_s;
    if (core().overview()) {
        Overview overview = *core().overview();
        bool found = false;
        for (Structure& structure : overview.sites)
            if (structure.id == id) {
                structure.mode = mode;
                found = true;
            }
        if (found)
            core().setOverview(overview);
    }
    const RawEdit setMode = [mode](QJsonObject& raw) { raw.insert(u"mode"_s, mode); };
    switchSteps(&core(), id, manual, order, setMode);
}

// ---- Made, renamed, archived, deleted, restored ----

void StructureCommandsSection::recordMade(const QString& id)
{
    m_undoHistory.record(serverSteps::step(u"New Availability"_s, archiving(id), restoring(id)));
}

void StructureCommandsSection::renameStructure(const QString& id, const QString& name)
{
    if (m_reach.editsRefused() || !core().connection())
        return;
    const QString trimmed = trimmedBlanks(name);
    if (trimmed.isEmpty())
        return;
    saveStructure(id, [trimmed](QJsonObject& raw) { raw.insert(u"name"_s, trimmed); });
}

void StructureCommandsSection::removeStructure(const QString& id, bool permanently)
{
    if (m_reach.editsRefused() || !core().connection())
        return;
    // Closed at once, without asking about a draft: the structure is going.
    if (m_editState.edit() && m_editState.edit()->structureId == id)
        m_editState.assignEdit(std::nullopt);
    if (permanently) {
        serverSteps::refreshedAfter(core().command(), [id](AdminAPI api) -> QCoro::Task<void> {
            QCoro::Task<void> sending = api.deleteStructure(id, true);
            co_await std::move(sending);
        });
        return;
    }
    const ServerCall archive = archiving(id);
    serverSteps::refreshedAfter(
        core().command(), archive, serverSteps::recording(u"Archive"_s, archive, restoring(id)));
}

void StructureCommandsSection::restoreStructure(const QString& id)
{
    if (m_reach.editsRefused() || !core().connection())
        return;
    const ServerCall restore = [id](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.restoreStructure(id);
        co_await std::move(sending);
    };
    const ServerCall archive = [id](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.deleteStructure(id, false);
        co_await std::move(sending);
    };
    serverSteps::refreshedAfter(core().command(), restore, serverSteps::recording(u"Restore"_s, restore, archive));
}

void StructureCommandsSection::deleteArchived(const ServerScope& begun, const QString& id)
{
    // A question answered after its scope ended sends nothing.
    if (begun.ended())
        return;
    serverSteps::refreshedAfter(CommandScope(begun), [id](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.deleteStructure(id, true);
        co_await std::move(sending);
    });
}

void StructureCommandsSection::deletePage(const ServerScope& begun, const QString& structureId, const QString& pageId)
{
    if (begun.ended())
        return;
    serverSteps::refreshedAfter(CommandScope(begun), [structureId, pageId](AdminAPI api) -> QCoro::Task<void> {
        QCoro::Task<void> sending = api.deletePage(structureId, pageId);
        co_await std::move(sending);
    });
}
