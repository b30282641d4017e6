// WorkspacesSection: the store and the workspace store's reloads after workspace commands.
#include "model/WorkspacesSection.h"

#include "model/CalendarModel.h"
#include "model/ServerScope.h"
#include "model/Tried.h"

WorkspacesSection::WorkspacesSection(CalendarModel& core, Defaults settings)
    : WorkspaceStore(std::move(settings))
    , ModelSection(core)
{
    onChanged = [this] { mark(ModelField::Workspaces); };
    // The resources picked through the overlay follow its shown structures.
    followMarks(ModelField::ShownStructures, [this](ModelChanges) { syncPickedResources(); });
}

// The three checks are independent, so one set of changes can drop several kept values, while
// those whose inputs did not change stay.
void WorkspacesSection::dropKept(ModelChanges changes) const
{
    if (changes.intersects(resourceIdsInputs))
        m_resourcePicks.dropIds();
    if (changes.intersects(resourcePicksInputs))
        m_resourcePicks.dropPicks();
    if (changes.intersects(resourceBookingsInputs))
        m_resourcePicks.dropBookings();
}

// Starts the command and lets go of its task: it runs on, but the caller learns neither its end
// nor its result.
void WorkspacesSection::performWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> operation)
{
    runWorkspaces(std::move(operation));
}

// Taken by value, the operation lives in this coroutine's frame, so a lambda's captures last until
// its task ends. The result is handed over only after the load.
QCoro::Task<bool> WorkspacesSection::runWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> operation)
{
    if (!core().connection())
        co_return false;
    const ServerScope begun = core().scope();
    const AdminAPI api = core().scope().api();
    // A command that outlived its connection reports and reloads nothing:
    // the store now holds another server's workspaces.
    const bool done = co_await reported(begun, operation(api));
    // Read after the command, so days the user moved to meanwhile are the ones loaded.
    const std::optional<std::pair<QString, QString>> range = core().range();
    co_await load(api, range);
    co_return done;
}

QCoro::Task<void> WorkspacesSection::reloadWorkspaces()
{
    if (!core().connection())
        co_return;
    const AdminAPI api = core().scope().api();
    const std::optional<std::pair<QString, QString>> range = core().range();
    co_await load(api, range);
}

QCoro::Task<void> WorkspacesSection::reloadResources()
{
    const ServerScope begun = core().scope();
    co_await core().refreshStructures(true);
    // The scope may have ended during the refresh, so it is checked before the model is reached
    // through it again.
    if (begun.ended())
        co_return;
    co_await begun->workspaces().reloadWorkspaces();
}

// The parameters are values because the coroutine outlives the caller's call expression;
// references could dangle once it suspends. A failed read gives none.
QCoro::Task<std::optional<ResourceAvailability>> WorkspacesSection::readAvailability(
    ServerScope begun, QString resourceId, QString from, QString to)
{
    const AdminAPI api = begun.api();
    QCoro::Task<ResourceAvailability> call = api.resourceAvailability(resourceId, from, to);
    co_return (co_await tried(begun, std::move(call))).take();
}
