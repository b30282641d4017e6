// CalendarModel: the small loaders outside the full load: event details read
// ahead under the pointer, the private links and the own booking's slots.
#include "model/CalendarModel.h"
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

QCoro::Task<void> CalendarModel::loadPrivateLinks()
{
    if (!m_connection)
        co_return;
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    QList<PrivateLink> links;
    try {
        links = co_await begun.api().privateLinks();
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        co_return;
    }
    if (!begun.ended())
        self->setPrivateLinks(links);
}

QCoro::Task<void> CalendarModel::loadBookingSlots()
{
    const std::optional<OwnBooking> booking = m_ownBooking;
    if (!booking || booking->from || !m_connection)
        co_return;
    const std::optional<std::pair<QString, QString>> view = viewRange();
    if (!view)
        co_return;
    QPointer<CalendarModel> self(this);
    const ServerScope begun = scope();
    QList<Span> slots;
    std::exception_ptr failure;
    try {
        slots = co_await begun.api().pageSlots(
            booking->structureId, booking->page.stableId(), view->first, view->second, booking->length);
    } catch (const ScopeEnded&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (begun.ended())
        co_return;
    if (failure) {
        self->setError(failureText(failure));
        co_return;
    }
    // An answer for a booking that has ended or changed page or length is
    // dropped, as is one for a booking since taken over by an event, whose
    // span is the event's and needs no slot.
    std::optional<OwnBooking> now = self->m_ownBooking;
    if (!now || now->from || now->page.slug != booking->page.slug || !(now->length == booking->length))
        co_return;
    now->slots = slots;
    if (now->chosen && !slots.contains(*now->chosen))
        now->chosen.reset();
    self->setOwnBooking(now);
}
