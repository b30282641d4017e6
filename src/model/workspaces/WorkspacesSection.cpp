// WorkspacesSection: the store and the workspace store's reloads after workspace commands.
#include "model/workspaces/WorkspacesSection.h"

#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/overlay/OverlaySection.h"
#include "model/structures/StructuresSection.h"

WorkspacesSection::WorkspacesSection(CalendarModel& core, Defaults settings, PreferencesSection& preferences,
    CalendarsSection& calendars, StructuresSection& structures, AccountsSection& accounts, EditStateSection& editState,
    OverlaySection& overlay)
    : WorkspaceStore(std::move(settings))
    , ModelSection(core)
    , m_preferences(preferences)
    , m_calendars(calendars)
    , m_structures(structures)
    , m_accounts(accounts)
    , m_editState(editState)
    , m_overlay(overlay)
{
    onChanged = [this] { mark(ModelField::Workspaces); };
    // The structures find a resource layer's structure among these layers:
    // handed down first, before any follower of the workspaces asks for one.
    followMarks(ModelField::Workspaces, [this](ModelChanges) { m_structures.setResourceLayers(layers()); });
    // The resources picked through the overlay follow its shown structures.
    followMarks(ModelField::ShownStructures, [this](ModelChanges) { syncPickedResources(); });
    // The overlay keeps whether its pick holds a resource (such a pick stays
    // until let go of), on each mark of what `pickedResources` reads.
    followMarks({ ModelField::Workspaces, ModelField::Overview, ModelField::Order, ModelField::ShownStructures },
        [this](ModelChanges) { m_overlay.setResourcesPicked(!pickedResources().isEmpty()); });
    // The calendar list keeps the workspaces' calendars (its temporary picks).
    followMarks(ModelField::Workspaces,
        [this](ModelChanges) { m_calendars.setWorkspaceCalendars(availabilityCalendarIds(), bookingsCalendarIds()); });
}

ResourcePicksKept& WorkspacesSection::keptPicks() const
{
    // The stamps of the inputs as each group was made: a group whose inputs
    // were marked since is made again on this read.
    ResourcePicksKept& kept = m_resourcePicks;
    if (const quint64 stamp = core().markStamp(resourceIdsInputs); stamp != kept.idsStamp) {
        kept.dropIds();
        kept.idsStamp = stamp;
    }
    if (const quint64 stamp = core().markStamp(resourcePicksInputs); stamp != kept.picksStamp) {
        kept.dropPicks();
        kept.picksStamp = stamp;
    }
    if (const quint64 stamp = core().markStamp(resourceBookingsInputs); stamp != kept.bookingsStamp) {
        kept.dropBookings();
        kept.bookingsStamp = stamp;
    }
    return kept;
}

QCoro::Task<bool> WorkspacesSection::runWorkspaces(std::function<QCoro::Task<void>(AdminAPI)> make)
{
    if (!core().connection())
        co_return false;
    // The command is finished on its own server with its own key; a refusal
    // after a switch is told when its account is shown again. The store then
    // holds the next account's workspaces: nothing of the command's is
    // reloaded into it, and the caller's await ends there.
    const CommandScope command = core().command();
    QCoro::Task<Tried<void>> sending = command.send(std::move(make));
    const bool done = (co_await std::move(sending)).ok();
    // Its caller still hears what came of it after a switch (a refused
    // settings draft goes back to its account); nothing is reloaded then.
    if (!command.current())
        co_return done;
    const AdminAPI reader = command.begun().api();
    const std::optional<std::pair<QString, QString>> range = core().range();
    QCoro::Task<void> loading = load(reader, range);
    co_await std::move(loading);
    co_return done;
}

QCoro::Task<void> WorkspacesSection::reloadWorkspaces()
{
    if (!core().connection())
        co_return;
    const AdminAPI api = core().scope().api();
    const std::optional<std::pair<QString, QString>> range = core().range();
    QCoro::Task<void> loading = load(api, range);
    co_await std::move(loading);
}

QCoro::Task<void> WorkspacesSection::reloadResources()
{
    const ServerScope begun = core().scope();
    QCoro::Task<void> refreshing = core().refreshStructures(true);
    co_await std::move(refreshing);
    if (begun.ended())
        co_return;
    QCoro::Task<void> reloading = begun->workspaces().reloadWorkspaces();
    co_await std::move(reloading);
}

QCoro::Task<std::optional<ResourceAvailability>> WorkspacesSection::readAvailability(
    ServerScope begun, QString resourceId, QString from, QString to)
{
    const AdminAPI api = begun.api();
    QCoro::Task<ResourceAvailability> call = api.resourceAvailability(resourceId, from, to);
    QCoro::Task<Tried<ResourceAvailability>> attempt = tried(begun, std::move(call));
    co_return (co_await std::move(attempt)).take();
}
