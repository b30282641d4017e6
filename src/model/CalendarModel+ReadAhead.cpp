// CalendarModel: event details read ahead under the pointer, outside the full load.
#include "model/CalendarModel.h"
#include "model/GridEditsSection.h"
#include "model/ReachSection.h"
#include "model/Tried.h"

#include <QPointer>

namespace {

QCoro::Task<void> fetchDetail(QPointer<CalendarModel> model, ServerScope begun, EventRef ref)
{
    std::optional<EventDetail> detail;
    try {
        detail = co_await begun.api().eventDetail(ref);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
    }
    if (!model)
        co_return;
    model->detailAhead().remove(ref);
    // Another server's detail never enters the cache of this one.
    if (detail && !begun.ended())
        model->detailCache().insert(ref, *detail);
}

} // namespace

void CalendarModel::readAhead(const EventRef& ref)
{
    if (m_detailCache.contains(ref) || m_detailAhead.contains(ref) || !m_connection || reach().offline())
        return;
    m_detailAhead.insert(ref);
    fetchDetail(this, scope(), ref);
}

QCoro::Task<std::optional<EventDetail>> CalendarModel::readDetail(ServerScope begun, EventRef ref)
{
    const AdminAPI api = begun.api();
    QCoro::Task<EventDetail> call = api.eventDetail(ref);
    std::optional<EventDetail> detail = (co_await tried(begun, std::move(call))).take();
    // Only the scope's own server fills its cache (`tried` lets nothing
    // through once the scope ended).
    if (detail)
        begun->detailCache().insert(ref, *detail);
    co_return detail;
}
