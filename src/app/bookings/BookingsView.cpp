/*
 * Shows a filter card above the list of found bookings, and swaps in a detail view while one
 * booking is open. The finder holds the state: the controls change a copy of its filter and hand
 * it to setFilter, which writes it back and schedules a load, and syncFromFinder brings the
 * finder's list, error and opened booking back into the widgets. Opening and dismissing a booking
 * go through the finder too, and showDetail follows. The model is found on show rather than in the
 * constructor, and supplies the dropdown choices, the place names and the server scope for loads.
 */
#include "app/bookings/BookingsView.h"

#include "app/bookings/BookingDetailView.h"
#include "app/bookings/BookingsList.h"
#include "app/when/DayField.h"
#include "app/window/ViewEnvironment.h"
#include "base/Clock.h"
#include "model/CalendarModel.h"
#include "model/StructuresSection.h"
#include "model/WorkspacesSection.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using Option = TolvaOptionsDropdown::Option;

// The ids are read back by bookingFilterKindFromString, so the two have to agree; one it does not
// know counts as all.
QList<Option> kindOptions()
{
    return { { u"all"_s, u"All"_s }, { u"pages"_s, u"Pages"_s }, { u"resources"_s, u"Resources"_s } };
}

QList<Option> stateOptions()
{
    return { { u""_s, u"Any state"_s }, { u"pending"_s, u"Pending"_s }, { u"confirmed"_s, u"Confirmed"_s },
        { u"pencilled"_s, u"Pencilled"_s }, { u"disputable"_s, u"Disputable"_s }, { u"cancelled"_s, u"Cancelled"_s } };
}

TolvaLabel* bookingsLine(const QString& text, TolvaLabel::Ink ink)
{
    auto* line = new TolvaLabel(text, TolvaFont::label(), std::move(ink), TolvaLabel::Lines::Wrapped);
    line->hide();
    return line;
}

// A picked 14:30 on 15 December becomes the start of 15 December in local time. Where a clock
// change skips midnight, that is the first moment that exists.
QDateTime dayStartOf(const QDateTime& day)
{
    return day.toLocalTime().date().startOfDay();
}

} // namespace

BookingsView::BookingsView(QWidget* parent)
    : QStackedWidget(parent)
    , m_scroll(new QScrollArea)
    , m_search(new TolvaTextField(u"Search, or a reference"_s))
    , m_kind(new TolvaOptionsDropdown(kindOptions(), u"all"_s))
    , m_page(new TolvaOptionsDropdown({ { u""_s, u"Any page"_s } }, u""_s))
    , m_resource(new TolvaOptionsDropdown({ { u""_s, u"Any resource"_s } }, u""_s))
    , m_state(new TolvaOptionsDropdown(stateOptions(), u""_s))
    , m_error(bookingsLine({}, [](const TolvaPalette& palette) { return dangerText(palette.dark()); }))
    , m_notFoundLine(bookingsLine(u"No booking has that reference"_s, [](const TolvaPalette& p) { return p.label(); }))
    , m_list(new BookingsList)
    , m_none(bookingsLine(u"None"_s, [](const TolvaPalette& p) { return p.label(); }))
{
    // The list: the filter card, the lines, the days; at most 628 wide and centred.
    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setMaximumWidth(maxWidth);
    centring->addWidget(column, 1, Qt::AlignTop);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(16, 0, 16, 24);
    stack->setSpacing(8);

    auto* card = new EditorCard(true);
    auto* filters = new QVBoxLayout;
    filters->setContentsMargins(0, 0, 0, 0);
    filters->setSpacing(15);
    filters->addWidget(m_search);
    auto* dropdowns = new QHBoxLayout;
    dropdowns->setSpacing(8);
    for (TolvaOptionsDropdown* dropdown : { m_kind, m_page, m_resource, m_state })
        dropdowns->addWidget(dropdown, 0, Qt::AlignVCenter);
    dropdowns->addStretch(1);
    filters->addLayout(dropdowns);
    auto* days = new QHBoxLayout;
    days->setSpacing(10);
    m_from = new DayField(m_finder.filter().from, { m_finder.filter().from, m_finder.filter().from }, Calendar(),
        [this](const QDateTime& day) { pickFrom(day); });
    m_to = new DayField(m_finder.filter().to, { m_finder.filter().to, m_finder.filter().to }, Calendar(),
        [this](const QDateTime& day) { pickTo(day); });
    days->addWidget(new EditorRow(u"From"_s, m_from), 0, Qt::AlignTop);
    days->addWidget(new EditorRow(u"To"_s, m_to), 0, Qt::AlignTop);
    days->addStretch(1);
    filters->addLayout(days);
    auto* filterBlock = new QWidget;
    filterBlock->setLayout(filters);
    card->addWidget(filterBlock);
    stack->addWidget(card);
    stack->addWidget(m_error);
    stack->addWidget(m_notFoundLine);
    stack->addWidget(m_list);
    stack->addSpacing(0);
    auto* noneBlock = new QWidget;
    auto* noneLayout = new QVBoxLayout(noneBlock);
    noneLayout->setContentsMargins(0, 16, 0, 0);
    noneLayout->addWidget(m_none);
    stack->addWidget(noneBlock);
    stack->addStretch(1);

    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    // setWidget turns this on for the widget it takes, so it is turned off after that call.
    content->setAutoFillBackground(false);
    addWidget(m_scroll);

    connect(m_search, &TolvaTextField::textEdited, this, [this](const QString& text) {
        BookingFilter filter = m_finder.filter();
        filter.text = text;
        m_notFound = false;
        setFilter(filter);
    });
    connect(m_search->editor(), &QLineEdit::returnPressed, this, &BookingsView::openReference);
    connect(m_kind, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) {
        BookingFilter filter = m_finder.filter();
        filter.kind = bookingFilterKindFromString(id).value_or(BookingFilter::Kind::all);
        setFilter(filter);
    });
    connect(m_page, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) {
        BookingFilter filter = m_finder.filter();
        filter.page = id;
        setFilter(filter);
    });
    connect(m_resource, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) {
        BookingFilter filter = m_finder.filter();
        filter.resource = id;
        setFilter(filter);
    });
    connect(m_state, &TolvaOptionsDropdown::chosen, this, [this](const QString& id) {
        BookingFilter filter = m_finder.filter();
        filter.state = id;
        setFilter(filter);
    });
    connect(
        m_list, &BookingsList::opened, this, [this](const ManagedBooking& booking) { m_finder.setOpened(booking); });
    connect(&m_finder, &BookingFinder::changed, this, &BookingsView::syncFromFinder);
    syncFilterControls();
    syncFromFinder();
}

BookingsView::~BookingsView() = default;

void BookingsView::attach()
{
    // Each show calls this. Without a model m_attached stays false, so the next show tries again;
    // with one, the observers are registered once.
    if (m_attached)
        return;
    m_model = ViewEnvironment::model(this);
    if (!m_model)
        return;
    m_attached = true;
    using F = CalendarModel::Field;
    m_model->observe(this, { F::Workspaces, F::Overview, F::RawStructures }, [this] {
        syncChoices();
        // Names of places follow the loaded workspaces and structures.
        m_list->setBookings(m_listed, m_places);
    });
    // Another server or account is searched afresh: the finder dropped the last one's list.
    m_model->observe(this, F::Connection, [this] {
        // A hidden view can skip this, since hideEvent empties the timer and showEvent then
        // schedules a load.
        if (isVisible())
            scheduleLoad();
    });
    m_model->observe(this, F::BookingToShow, [this] {
        if (isVisible())
            takeUpBookingToShow();
    });
    syncChoices();
}

void BookingsView::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    attach();
    takeUpBookingToShow();
    // The first load comes a debounce after the screen shows.
    if (!m_loadTimer)
        scheduleLoad();
}

void BookingsView::hideEvent(QHideEvent* event)
{
    // The keyed load goes with the screen.
    m_loadTimer.reset();
    QStackedWidget::hideEvent(event);
}

void BookingsView::setFilter(const BookingFilter& filter)
{
    // An equal filter, such as the same day picked again, costs no load, but the lines may still
    // need a refresh.
    if (filter == m_finder.filter()) {
        syncFromFinder();
        return;
    }
    // The finder comes first, as the controls are set from its filter and the load uses it.
    m_finder.setFilter(filter);
    syncFilterControls();
    scheduleLoad();
}

void BookingsView::scheduleLoad()
{
    // A burst of changes closer together than the delay gives one load, for the last filter.
    m_loadTimer = Clock::shared().schedule(loadDelay, [this] {
        // An empty timer stands for no load waiting, which showEvent relies on.
        m_loadTimer.reset();
        loadNow();
    });
}

void BookingsView::loadNow()
{
    m_finder.load(ServerScope::of(m_model));
}

void BookingsView::submitSearch()
{
    openReference();
}

void BookingsView::openReference()
{
    const QString text = m_finder.filter().text;
    // Other text is left to the ordinary search and raises no not-found line.
    if (!looksLikeReference(text))
        return;
    QPointer<BookingsView> self(this);
    QCoro::Task<bool> lookup = m_finder.open(text, ServerScope::of(m_model));
    // The lambda object is gone at the end of this statement while the coroutine may still wait,
    // so it captures nothing: its parameters are moved into the coroutine's frame and live as long
    // as it does.
    [](QCoro::Task<bool> lookup, QPointer<BookingsView> self) -> QCoro::Task<void> {
        const bool found = co_await std::move(lookup);
        if (!self)
            co_return;
        // m_notFound belongs to the view, so no signal of the finder announces it; the sync is
        // called by hand.
        self->m_notFound = !found;
        self->syncFromFinder();
    }(std::move(lookup), self);
}

// With 10 to 12 December set, picking 15 as the start moves the end along and gives 15 to 15.
void BookingsView::pickFrom(const QDateTime& day)
{
    BookingFilter filter = m_finder.filter();
    filter.from = dayStartOf(day);
    // A range never ends before it begins.
    if (filter.to < filter.from)
        filter.to = filter.from;
    setFilter(filter);
}

void BookingsView::pickTo(const QDateTime& day)
{
    BookingFilter filter = m_finder.filter();
    const QDateTime picked = dayStartOf(day);
    // An end before the start is refused, not moved: with 10 to 12 December set, a pick of 8
    // changes nothing, and the sync puts the field back to 12.
    if (picked < filter.from) {
        syncFilterControls();
        return;
    }
    filter.to = picked;
    setFilter(filter);
}

void BookingsView::takeUpBookingToShow()
{
    if (!m_model)
        return;
    // Handed over once: clearing it in the model keeps the next show from opening the same booking
    // again.
    if (const std::optional<ManagedBooking> booking = m_model->bookingToShow()) {
        m_finder.setOpened(booking);
        m_model->setBookingToShow(std::nullopt);
    }
}

void BookingsView::syncFilterControls()
{
    const BookingFilter& filter = m_finder.filter();
    m_search->setText(filter.text);
    m_kind->setSelected(toString(filter.kind));
    m_page->setSelected(filter.page);
    m_resource->setSelected(filter.resource);
    m_state->setSelected(filter.state);
    // Kind all shows both dropdowns. A hidden one keeps its choice in the filter, as the kind
    // handler changes the kind alone.
    m_page->setVisible(filter.kind != BookingFilter::Kind::resources);
    m_resource->setVisible(filter.kind != BookingFilter::Kind::pages);
    m_from->setDay(filter.from, { filter.from, filter.from }, Calendar());
    m_to->setDay(filter.to, { filter.to, filter.to }, Calendar());
}

void BookingsView::syncChoices()
{
    if (!m_model)
        return;
    QList<Option> pages { { u""_s, u"Any page"_s } };
    for (const Structure& structure : m_model->structures().list()) {
        if (structure.status == u"archived"_s)
            continue;
        for (const AdminPage& page : structure.livePages())
            pages.append({ page.slug, page.title });
    }
    m_page->setOptions(pages);
    QList<Option> resources { { u""_s, u"Any resource"_s } };
    for (const Resource& resource : m_model->workspaces().resources())
        if (resource.showsBookings())
            resources.append({ resource.id, resource.name });
    m_resource->setOptions(resources);
    // Built from the whole lists, so bookings of archived structures, or of resources not offered
    // above, still get their names.
    m_places = BookingPlaces::of(*m_model);
}

void BookingsView::syncFromFinder()
{
    // Setting the list drops its row texts and the hovered row, so a change of error or opened
    // booking alone leaves it be. Changed names reach it through the observer in attach.
    if (m_finder.found() != m_listed) {
        m_listed = m_finder.found();
        m_list->setBookings(m_listed, m_places);
    }
    const std::optional<QString>& error = m_finder.error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_notFoundLine->setVisible(m_notFound);
    m_none->parentWidget()->setVisible(m_listed.isEmpty() && !m_finder.loading());
    m_list->setVisible(!m_listed.isEmpty());
    showDetail(m_finder.opened());
}

void BookingsView::showDetail(const std::optional<ManagedBooking>& booking)
{
    // The detail is kept only for the booking it was made for: a resource
    // booking is addressed by its resource too, which its id leaves out.
    std::optional<QString> id;
    // Booking b1 of resource r2 gets "b1@r2", while a page booking keeps its bare id.
    if (booking) {
        id = booking->id();
        if (const ResourceBooking* resource = booking->resource())
            *id += u'@' + resource->resourceId.value_or(QString());
    }
    // The same booking keeps its detail view and whatever state that holds, even if the booking's
    // data has changed. With nothing open before or now there is nothing to swap.
    if (id == m_detailId && (m_detail || !id))
        return;
    m_detailId = id;
    if (m_detail) {
        // removeWidget does not delete the page. That waits for the event loop, since this can run
        // from within the detail's own dismissed signal.
        removeWidget(m_detail);
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    if (!booking) {
        setCurrentWidget(m_scroll);
        return;
    }
    // The callback belongs to the detail and may fire when the view is gone, hence the guarded
    // pointer.
    QPointer<BookingsView> self(this);
    // After a change in the detail the list follows at once, without the debounce.
    auto* detail = new BookingDetailView(*booking, [self] {
        if (self)
            self->loadNow();
    });
    connect(detail, &BookingDetailView::dismissed, this, [this] { m_finder.setOpened(std::nullopt); });
    m_detail = detail;
    addWidget(detail);
    setCurrentWidget(detail);
}
