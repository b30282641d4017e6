// CalendarModel: event details read ahead under the pointer, outside the full load.
#include "model/CalendarModel.h"
#include "model/GridEditsSection.h"
#include "model/ReachSection.h"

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
