// ReachSection: the edits-off gate, its notes and the Google check.
//
// The gate stores nothing of its own: whether the server can be reached and
// whether its Google link is in step live in the shared `ServerReach`, which
// the transport and the Google check write. The section passes their real
// changes on as fields, so the views that read the gate are told of them.
#include "model/reach/ReachSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"

#include "net/ServerReach.h"

#include <QPointer>

using namespace Qt::StringLiterals;

ReachSection::ReachSection(CalendarModel& core)
    : ModelSection(core)
{
}

ReachSection::~ReachSection()
{
    // The model goes after its members; a change of reach meanwhile must not
    // reach a section that is gone.
    QObject::disconnect(m_offlineWatch);
    QObject::disconnect(m_lapseWatch);
}

void ReachSection::watchReach()
{
    ServerReach& reach = ServerReach::shared();
    m_editsGate.offlineMoved(reach.offline());
    m_editsGate.lapseMoved(reach.googleLapse());
    // The model is the context: a signal heard while the model's members go
    // finds the connection gone with the section.
    m_offlineWatch = QObject::connect(&reach, &ServerReach::offlineChanged, &core(), [this, &reach] {
        if (m_editsGate.offlineMoved(reach.offline()))
            mark(ModelField::Offline);
    });
    m_lapseWatch = QObject::connect(&reach, &ServerReach::googleLapseChanged, &core(), [this, &reach] {
        if (m_editsGate.lapseMoved(reach.googleLapse()))
            mark(ModelField::GoogleLapse);
    });
}

bool ReachSection::offline() const
{
    return ServerReach::shared().offline();
}

bool ReachSection::editsOff() const
{
    // Offline decides alone; only a reachable server's lapse counts.
    if (offline())
        return true;
    return ServerReach::shared().googleLapse().has_value();
}

bool ReachSection::editsRefused()
{
    if (!editsOff())
        return false;
    editsOffNote();
    return true;
}

void ReachSection::offlineNote()
{
    core().showToast(u"Offline — changes are off until you’re back"_s);
}

void ReachSection::editsOffNote()
{
    // Called only once `editsOff` said yes: not offline means out of step.
    if (offline())
        offlineNote();
    else
        core().showToast(u"Out of step with Google — changes are off until it’s re-synced"_s);
}

QCoro::Task<void> ReachSection::checkGoogle()
{
    if (!core().connection())
        co_return;
    const ServerScope begun = core().scope();
    const AdminAPI api = begun.api();
    if (offline())
        co_return;
    QPointer<CalendarModel> self(&core());
    // An answer about a server the model has since left says nothing about
    // the one now in use.
    QCoro::Task<Tried<std::optional<GoogleLapse>>> asking = tried(begun, api.googleHealth());
    const Tried<std::optional<GoogleLapse>> lapse = co_await std::move(asking);
    // On failure nothing is shown and the state stays: the next load or sync asks again.
    if (!lapse)
        co_return;
    ServerReach::shared().google(*lapse);
}
