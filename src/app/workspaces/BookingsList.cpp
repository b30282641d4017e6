#include "app/workspaces/BookingsList.h"
#include "base/TimeText.h"

#include "base/Clock.h"
#include "base/SkeletonText.h"
#include "model/CalendarModel.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> bookingsListFetching(
    QPointer<CalendarModel> model, QString resourceId, std::function<void(QList<ResourceBooking>)> answered)
{
    if (!model)
        co_return;
    const QList<ResourceBooking> bookings = co_await model->loadBookings(resourceId);
    answered(bookings);
}

QWidget* bookingsListRow(const ResourceBooking& booking)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* start = new TolvaLabel(
        workspaces::BookingsList::startText(booking.start), TolvaFont::listItem(),
        [](const TolvaPalette& palette) { return palette.listItem(); }, TolvaLabel::Lines::OneWhole);
    start->setObjectName(u"start"_s);
    row->addWidget(start);
    if (booking.who && !booking.who->isEmpty()) {
        auto* who = new TolvaLabel(
            *booking.who, TolvaFont::listItem(),
            [](const TolvaPalette& palette) {
                QColor ink = palette.listSecondary();
                ink.setAlphaF(ink.alphaF() * palette.listSecondaryOpacity());
                return ink;
            },
            TolvaLabel::Lines::OneCut);
        who->setObjectName(u"who"_s);
        // A long name gives way to the start and the state, on its one line.
        who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(who, 1);
    } else {
        row->addStretch(1);
    }
    const bool holds = bookingState::holds(booking.state);
    auto* state = new TolvaLabel(
        bookingState::title(booking.state), TolvaFont::listItem(),
        [holds](const TolvaPalette& palette) { return holds ? palette.listItem() : palette.listSecondary(); },
        TolvaLabel::Lines::OneWhole);
    state->setObjectName(u"state"_s);
    row->addWidget(state);
    TolvaListItemCard* card = tolvaListItem(content, false);
    // Across the card's whole width: the name takes what the start and the
    // state leave, and the state sits at the card's end.
    card->layout()->setAlignment(content, Qt::AlignVCenter);
    return card;
}

} // namespace

namespace workspaces {

BookingsList::BookingsList(CalendarModel& model, const Resource& resource, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_resource(resource)
    , m_column(new QVBoxLayout(this))
    , m_placeholder(new TolvaLabel(
          u"\u2026"_s, TolvaFont::label(), [](const TolvaPalette& palette) { return palette.label(); },
          TolvaLabel::Lines::OneWhole))
{
    setObjectName(u"resourceBookings"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_column->addWidget(new EditorHeader(u"Bookings"_s));
    m_placeholder->setObjectName(u"placeholder"_s);
    m_column->addWidget(m_placeholder);
    rebuild();
}

QList<ResourceBooking> BookingsList::shown(const QList<ResourceBooking>& bookings, const QDateTime& now)
{
    QList<ResourceBooking> out;
    for (const ResourceBooking& booking : bookings)
        if (booking.end > now)
            out.append(booking);
    std::stable_sort(out.begin(), out.end(), [](const ResourceBooking& a, const ResourceBooking& b) {
        return std::tie(a.start, a.end, a.id) < std::tie(b.start, b.end, b.id);
    });
    if (out.size() > shownAtMost)
        out.resize(shownAtMost);
    return out;
}

QString BookingsList::startText(const QDateTime& start)
{
    return dayAndTimeText(start, "EEEdMMM");
}

void BookingsList::setResource(const Resource& resource)
{
    const bool other = resource.id != m_resource.id;
    m_resource = resource;
    // A new resource's list is fetched now when this one was asked for already;
    // otherwise the first showing fetches it.
    if (other && m_loadedOnce)
        load();
}

QList<QWidget*> BookingsList::rowWidgets() const
{
    return m_rows;
}

void BookingsList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from the dock is not a new showing.
    if (event->spontaneous())
        return;
    rebuild();
    load();
}

void BookingsList::load()
{
    m_loadedOnce = true;
    const quint64 fetch = ++m_fetch;
    QPointer<BookingsList> self(this);
    bookingsListFetching(m_model, m_resource.id, [self, fetch](QList<ResourceBooking> bookings) {
        // Gone, or a later fetch (another resource, another showing) is under way.
        if (!self || self->m_fetch != fetch)
            return;
        self->m_bookings = std::move(bookings);
        self->rebuild();
    });
}

void BookingsList::rebuild()
{
    m_shown = shown(m_bookings.value_or(QList<ResourceBooking>()), Clock::shared().now());
    for (QWidget* row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    m_placeholder->setText(m_bookings ? u"None"_s : u"\u2026"_s);
    m_placeholder->setVisible(m_shown.isEmpty());
    for (const ResourceBooking& booking : std::as_const(m_shown)) {
        QWidget* row = bookingsListRow(booking);
        m_column->addWidget(row);
        m_rows.append(row);
    }
}

} // namespace workspaces
