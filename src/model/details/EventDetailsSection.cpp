// EventDetailsSection: event details read ahead under the pointer, outside
// the full load, and the cache they go to.
#include "model/details/EventDetailsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/EventIdIndex.h"
#include "model/core/Tried.h"
#include "model/reach/ReachSection.h"

#include <QPointer>

namespace {

QCoro::Task<void> fetchDetailAhead(QPointer<CalendarModel> model, ServerScope begun, EventRef ref)
{
    const AdminAPI api = begun.api();
    QCoro::Task<std::optional<EventDetail>> reading = orNone(api.eventDetail(ref));
    const std::optional<EventDetail> detail = co_await std::move(reading);
    if (!model)
        co_return;
    model->eventDetails().detailAhead().remove(ref);
    // Another server's detail never enters the cache of this one.
    if (detail && !begun.ended())
        model->eventDetails().keepDetail(ref, *detail);
}

} // namespace

EventDetailsSection::EventDetailsSection(CalendarModel& core, ReachSection& reach)
    : ModelSection(core)
    , m_reach(reach)
{
}

void EventDetailsSection::readAhead(const EventRef& ref)
{
    if (m_detailCache.contains(ref) || m_detailAhead.contains(ref) || !core().connection() || m_reach.offline())
        return;
    m_detailAhead.insert(ref);
    fetchDetailAhead(&core(), core().scope(), ref);
}

QCoro::Task<std::optional<EventDetail>> EventDetailsSection::readDetail(ServerScope begun, EventRef ref)
{
    const AdminAPI api = begun.api();
    QCoro::Task<EventDetail> call = api.eventDetail(ref);
    QCoro::Task<Tried<EventDetail>> attempt = tried(begun, std::move(call));
    std::optional<EventDetail> detail = (co_await std::move(attempt)).take();
    // Only the scope's own server fills its cache (`tried` lets nothing
    // through once the scope ended).
    if (detail)
        begun->eventDetails().keepDetail(ref, *detail);
    co_return detail;
}

void EventDetailsSection::keepDetail(const EventRef& ref, const EventDetail& detail)
{
    // A long session reads the details of many events, most of them moved
    // on from or deleted since: when the cache is full, those of events no
    // longer loaded go, and should the loaded ones alone fill it, all go.
    if (m_detailCache.size() >= detailsKept && !m_detailCache.contains(ref)) {
        const EventIdIndex& index = core().eventIdIndex();
        const QList<CalendarEvent> events = core().events();
        for (auto it = m_detailCache.begin(); it != m_detailCache.end();)
            it = indexedEvent(index, events, it.key()) ? std::next(it) : m_detailCache.erase(it);
        if (m_detailCache.size() >= detailsKept)
            m_detailCache.clear();
    }
    m_detailCache.insert(ref, detail);
}

void EventDetailsSection::forgetDetails(const QList<EventRef>& refs)
{
    for (const EventRef& ref : refs)
        m_detailCache.remove(ref);
}

void EventDetailsSection::reset()
{
    m_detailCache.clear();
    m_detailAhead.clear();
}
