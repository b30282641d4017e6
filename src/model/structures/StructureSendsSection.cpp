// StructureSendsSection: a structure's record on its way to the server, one
// save at a time per structure, and the undo steps that put a record back.
#include "model/structures/StructureSendsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/FailureText.h"
#include "model/core/ServerScope.h"
#include "model/core/ServerSteps.h"
#include "model/core/Tried.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include <QCoroFuture>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<std::optional<UndoStep>> sendBack(
    CommandScope command, QString name, QString id, QJsonObject raw, bool renameEvents)
{
    CalendarModel* model = command.owner();
    if (!model)
        co_return std::nullopt;
    // While the scope lasts, the settings the step replaces are what its
    // reverse puts back; a structure gone meanwhile is not sent again.
    std::optional<QJsonObject> replaced;
    if (command.current()) {
        const QHash<QString, QJsonObject> structures = model->structures().rawStructures();
        const auto found = structures.constFind(id);
        if (found == structures.cend())
            co_return std::nullopt;
        replaced = *found;
    }
    QCoro::Task<bool> sending = model->structureSends().sendStructure(command, id, raw, renameEvents);
    const bool saved = co_await std::move(sending);
    // A body the server refused leaves nothing to reverse, and after a
    // switch the history the reverse would join went with the scope.
    if (!saved || !replaced || !command.current())
        co_return std::nullopt;
    co_return StructureSendsSection::sendingStep(name, id, *replaced, renameEvents);
}

} // namespace

StructureSendsSection::StructureSendsSection(
    CalendarModel& core, ReachSection& reach, StructuresSection& structures, WorkbenchSection& workbench)
    : ModelSection(core)
    , m_reach(reach)
    , m_structures(structures)
    , m_workbench(workbench)
{
}

UndoStep StructureSendsSection::structureStep(const QString& id, const QJsonObject& raw)
{
    return sendingStep(u"Availability Change"_s, id, raw, false);
}

UndoStep StructureSendsSection::sendingStep(
    const QString& name, const QString& id, const QJsonObject& raw, bool renameEvents)
{
    return UndoStep { name, [name, id, raw, renameEvents](const CommandScope& command, const UndoStep::Aliases&) {
                         return sendBack(command, name, id, raw, renameEvents);
                     } };
}

QCoro::Task<bool> StructureSendsSection::sendStructure(
    CommandScope command, QString id, QJsonObject body, bool renameEvents)
{
    const bool shown = command.current();
    if (!command.connection() || (shown && m_reach.editsRefused()))
        co_return false;
    const std::optional<Account> whose = command.account();
    if (!whose)
        co_return false;
    // A record the server's body can't be made from changes nothing here.
    QJsonObject request;
    try {
        request = AdminAPI::structureBody(body);
    } catch (const std::exception&) {
        command.tell(std::current_exception());
        co_return false;
    }
    if (shown) {
        m_structures.storeRaw(id, body);
        if (const std::optional<std::pair<QString, QString>> view = core().viewRange())
            m_workbench.drawLocally(id, request, view->first, view->second);
    }

    // A save waiting behind another is the account's as much as the one on
    // its way: both are sent to their own server, whatever is shown meanwhile,
    // and one asked for once the account is shown again waits behind them.
    const ServerScope begun = command.begun();
    const StructureSaves::Turn turn = m_structures.join(*whose, id);
    struct TurnEnd {
        QPointer<CalendarModel> model;
        Account whose;
        QString id;
        std::shared_ptr<QPromise<void>> done;
        ~TurnEnd()
        {
            if (model)
                model->structures().leave(whose, id, done);
            else
                done->finish();
        }
    } turnEnd { &core(), *whose, id, turn.done };
    if (turn.ahead)
        co_await *turn.ahead;

    const auto patch = [id, request, renameEvents](const AdminAPI& api) {
        return renameEvents ? api.patchStructureRenamingEvents(id, request) : api.patchStructure(id, request);
    };
    // Told here while the scope lasts, with the structures read again; after
    // a switch told in the account, whose next session reads them itself.
    QCoro::Task<Tried<void>> sending = command.send(patch, { OnFailure::Hand, OnSwitch::GoOn });
    const Tried<void> outcome = co_await std::move(sending);
    if (!command.current())
        co_return false;
    if (!outcome) {
        serverSteps::failed(*begun.model(), outcome.failure());
        co_return false;
    }
    if (renameEvents) {
        // The renamed events are read with the whole range.
        QCoro::Task<void> rereading = begun->reload();
        co_await std::move(rereading);
        if (begun.ended())
            co_return true;
    }
    begun->refreshStructures();
    co_return true;
}
