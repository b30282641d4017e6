// CalendarModel: the edits-off gate, its notes and the Google check.
//
// The gate stores nothing of its own: whether the server can be reached and
// whether its Google link is in step live in the shared `ServerReach`, which
// the transport and the Google check write. The model passes their real
// changes on as fields, so the views that read the gate are told of them.
#include "model/CalendarModel.h"

#include "net/ServerReach.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void CalendarModel::watchReach()
{
    ServerReach& reach = ServerReach::shared();
    m_editsGate.offlineMoved(reach.offline());
    m_editsGate.lapseMoved(reach.googleLapse());
    connect(&reach, &ServerReach::offlineChanged, this, [this, &reach] {
        if (m_editsGate.offlineMoved(reach.offline()))
            markChanged(Field::Offline);
    });
    connect(&reach, &ServerReach::googleLapseChanged, this, [this, &reach] {
        if (m_editsGate.lapseMoved(reach.googleLapse()))
            markChanged(Field::GoogleLapse);
    });
}

bool CalendarModel::offline() const
{
    return ServerReach::shared().offline();
}

bool CalendarModel::editsOff() const
{
    // Offline decides alone; only a reachable server's lapse counts.
    if (offline())
        return true;
    return ServerReach::shared().googleLapse().has_value();
}

bool CalendarModel::editsRefused()
{
    if (!editsOff())
        return false;
    editsOffNote();
    return true;
}

void CalendarModel::offlineNote()
{
    showToast(u"Offline — changes are off until you’re back"_s);
}

void CalendarModel::editsOffNote()
{
    // Called only once `editsOff` said yes: not offline means out of step.
    if (offline())
        offlineNote();
    else
        showToast(u"Out of step with Google — changes are off until it’s re-synced"_s);
}

QCoro::Task<void> CalendarModel::checkGoogle()
{
    if (!m_connection)
        co_return;
    const ServerScope begun = scope();
    const AdminAPI api = begun.api();
    if (offline())
        co_return;
    QPointer<CalendarModel> self(this);
    std::optional<GoogleLapse> lapse;
    try {
        lapse = co_await api.googleHealth();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        // Nothing is shown and the state stays: the next load or sync asks again.
        co_return;
    }
    // An answer about a server the model has since left says nothing about
    // the one now in use.
    if (begun.ended())
        co_return;
    ServerReach::shared().google(lapse);
}
