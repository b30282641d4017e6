/*
 * Shows a line for each clashing booking that could be read. The first show event starts a
 * coroutine that awaits one read after another into a local list, then puts that list in place,
 * rebuilds the line widgets and emits the change signal. Each run takes a token from a shared
 * counter and compares it after every read, so overlapping runs can't mix their results.
 */
#include "app/bookings/ClashList.h"

#include "app/bookings/BookingDetailView.h"
#include "app/window/ViewEnvironment.h"
#include "base/TimeText.h"
#include "model/BookingsSection.h"
#include "model/CalendarModel.h"
#include "model/Tried.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ClashList::ClashList(std::optional<QString> resource, QStringList ids, QWidget* parent)
    : QWidget(parent)
    , m_resource(std::move(resource))
    , m_ids(std::move(ids))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
}

QString ClashList::line(const ResourceBooking& booking)
{
    return booking.who.value_or(u"—"_s) + u" · "_s + clock(booking.start) + u"–"_s + clock(booking.end) + u" · "_s
        + bookingState::title(booking.state);
}

QStringList ClashList::lines() const
{
    QStringList texts;
    for (const ResourceBooking& booking : m_others)
        texts.append(line(booking));
    return texts;
}

void ClashList::setIds(const QStringList& ids)
{
    if (ids == m_ids)
        return;
    m_ids = ids;
    // Before the first show the ids are only stored; showEvent then reads whichever are current.
    if (m_started)
        run();
}

void ClashList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    run();
}

QCoro::Task<void> ClashList::run()
{
    // Counting up before the early return also retires a run that is still waiting for a reply.
    const quint64 token = ++m_run;
    // The clashes are read under the scope the run began in.
    const ServerScope begun = ServerScope::of(ViewEnvironment::model(this));
    if (begun.ended() || !begun.connection() || !m_resource)
        co_return;
    const QPointer<ClashList> self(this);
    // Copies, because setIds can replace the members, or the list can be deleted, while a read is
    // awaited.
    const QString resource = *m_resource;
    const QStringList ids = m_ids;
    QList<ResourceBooking> read;
    for (const QString& id : ids) {
        auto call = begun->bookings().readResourceBooking(begun, id, resource);
        const auto detail = co_await std::move(call);
        // A clashing booking that can't be read is left out.
        if (detail)
            read.append(detail->booking);
        // A newer run, or the list gone: ask nothing more and write nothing.
        if (!self || token != m_run)
            co_return;
    }
    // With no ids the loop is skipped: the old lines go and the signal fires before run returns to
    // its caller.
    m_others = read;
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ResourceBooking& booking : std::as_const(m_others)) {
        auto* text = new BookingValue(line(booking));
        text->setTextInteractionFlags(Qt::NoTextInteraction);
        m_layout->addWidget(text);
    }
    Q_EMIT othersChanged();
}
