/*
 * Fetches a resource's bookings, filters and sorts them into at most twelve rows, and lets a user
 * who may book change or delete them. showEvent or setResource starts load, whose answer fills
 * m_bookings; rebuild then derives m_shown and the row widgets from it. After that first answer
 * storeChanged also feeds m_bookings from the model's store. Edits go to the model and do not
 * touch the rows, which change when the store reports a different list. m_fetch numbers the
 * fetches so that a late answer cannot replace a newer one.
 */
#include "app/workspaces/BookingsList.h"
#include "base/TimeText.h"

#include "app/modal/WindowModal.h"
#include "base/Clock.h"
#include "base/SkeletonText.h"
#include "model/bookings/BookingsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/ServerScope.h"
#include "model/core/Tried.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The arguments are taken by value, since they must outlive the suspension and the caller does not
// wait. With the model gone it ends without calling `answered`, and the list keeps what it shows.
QCoro::Task<void> bookingsListFetching(
    QPointer<CalendarModel> model, QString resourceId, std::function<void(QList<ResourceBooking>)> answered)
{
    if (!model)
        co_return;
    QCoro::Task<QList<ResourceBooking>> loading = model->bookings().loadBookings(resourceId);
    const QList<ResourceBooking> bookings = co_await std::move(loading);
    answered(bookings);
}

/// Asks about deleting one booking of the list's resource, then deletes it.
QCoro::Task<void> bookingsListDeleting(
    QPointer<CalendarModel> model, ResourceBooking booking, QString resourceId, QString title, QString subtitle)
{
    // Taken before the question goes up, so the answer is judged against the server the user was
    // asked about.
    const ServerScope begun = ServerScope::of(model);
    Questions* questions = begun.questionsOn(&WindowModal::shared());
    if (!questions)
        co_return;
    QCoro::Task<std::optional<bool>> asking = unlessEnded(questions->askDelete(title, subtitle));
    const std::optional<bool> yes = co_await std::move(asking);
    // Another server now: its question came down, nothing is deleted.
    if (!yes)
        co_return;
    // An answer of no arrives as false, apart from the empty optional above. The scope is tested
    // once more right before the request goes out.
    if (*yes && !begun.ended())
        begun->bookings().cancelBooking(booking, resourceId);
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
    model.observe(this, CalendarModel::Field::Workspaces, [this] { storeChanged(); });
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
    // The end decides, not the start, and strictly: at 10:00 a booking from 9:00 to 10:00 is left
    // out, while one from 9:30 to 10:01 stays although it has begun.
    for (const ResourceBooking& booking : bookings)
        if (booking.end > now)
            out.append(booking);
    // Sorting comes before the cut, so with 15 bookings left the last three by start go, whatever
    // order they came in. Ending with the id gives bookings of the same time a fixed order, so
    // their rows do not swap places between answers.
    std::stable_sort(out.begin(), out.end(), [](const ResourceBooking& a, const ResourceBooking& b) {
        return std::tie(a.start, a.end, a.id) < std::tie(b.start, b.end, b.id);
    });
    // Guarded because resize also grows: five bookings would otherwise be filled up to twelve with
    // default ones.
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
    // Compared before m_resource is overwritten. With an equal id the new record is kept, and the
    // rows, the answer and a fetch under way stay as they are.
    const bool other = resource.id != m_resource.id;
    m_resource = resource;
    if (!other)
        return;
    // Nothing of the last resource stays: its rows would act on its bookings
    // through this one, and its answer still on the way is dropped.
    m_bookings.reset();
    ++m_fetch;
    rebuild();
    // A new resource's list is fetched now when this one was asked for already;
    // otherwise the first showing fetches it.
    if (m_loadedOnce)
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
    // Filters the last answer against the current time first, so bookings that ended while the
    // list was hidden are gone before the new answer comes.
    rebuild();
    load();
}

void BookingsList::storeChanged()
{
    // Before the first answer the placeholder stands; a list never fetched
    // is not the store's to fill.
    if (!m_bookings || !m_model)
        return;
    const auto& stored = m_model->workspaces().bookings();
    const auto found = stored.constFind(m_resource.id);
    // An equal list is left alone, because a rebuild deletes the row widgets and with them the
    // keyboard focus on a row.
    if (found == stored.cend() || *found == *m_bookings)
        return;
    m_bookings = *found;
    rebuild();
}

QMenu* BookingsList::rowMenu(const ResourceBooking& booking)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CalendarModel> model = m_model;
    const QString resourceId = m_resource.id;
    auto* states = new QActionGroup(menu);
    states->setExclusive(true);
    for (const BookingState state : bookingState::allCases()) {
        QAction* action = menu->addAction(bookingState::title(state), menu, [model, booking, resourceId, state] {
            // The state it has already is no change.
            if (!model || state == booking.state)
                return;
            QJsonObject change;
            change.insert(u"state"_s, toString(state));
            model->bookings().changeBooking(booking, resourceId, change);
        });
        action->setCheckable(true);
        action->setChecked(state == booking.state);
        states->addAction(action);
    }
    menu->addSeparator();
    QPointer<BookingsList> self(this);
    menu->addAction(u"Delete Booking…"_s, menu, [self, booking] {
        if (self)
            self->askToDelete(booking);
    });
    return menu;
}

void BookingsList::askToDelete(const ResourceBooking& booking)
{
    const QString title = booking.who && !booking.who->isEmpty() ? u"Delete the booking of “"_s + *booking.who + u"”?"_s
                                                                 : u"Delete the booking?"_s;
    // The coroutine works on copies, so the list may be rebuilt or destroyed while the question is
    // open.
    bookingsListDeleting(m_model, booking, m_resource.id, title, startText(booking.start));
}

bool BookingsList::eventFilter(QObject* watched, QEvent* event)
{
    // Rows and bookings share their index, as rebuild fills m_rows in the order of m_shown.
    // Anything that is not a row gives -1.
    const int index = m_rows.indexOf(qobject_cast<QWidget*>(watched));
    // The upper bound matters inside rebuild: m_shown is replaced before the old rows are deleted,
    // so an event from an old row can carry an index past a shorter new list. Testing changeable()
    // per event makes rights taken away by setResource count at once, even for rows built earlier.
    if (index < 0 || index >= m_shown.size() || !changeable())
        return QWidget::eventFilter(watched, event);
    // Copied, because a rebuild replaces m_shown.
    const ResourceBooking booking = m_shown.at(index);
    if (event->type() == QEvent::ContextMenu) {
        auto* context = static_cast<QContextMenuEvent*>(event);
        rowMenu(booking)->popup(context->globalPos());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            askToDelete(booking);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BookingsList::load()
{
    // Set before the answer comes, so setResource fetches again even while the first fetch is
    // still running.
    m_loadedOnce = true;
    // If the counter stood at 3, this fetch is 4 and its answer counts while the counter is still
    // 4. Showing the list again makes it 5, and the answer to 4 is dropped even if it arrives
    // last.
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
    // No answer and an empty answer both give an empty list here; the placeholder's text below
    // tells them apart. An answer whose bookings have all ended reads "None" too.
    m_shown = shown(m_bookings.value_or(QList<ResourceBooking>()), Clock::shared().now());
    // Deleting a widget also takes it out of m_column, so no layout cleanup follows.
    for (QWidget* row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    m_placeholder->setText(m_bookings ? u"None"_s : u"\u2026"_s);
    m_placeholder->setVisible(m_shown.isEmpty());
    for (const ResourceBooking& booking : std::as_const(m_shown)) {
        QWidget* row = bookingsListRow(booking);
        if (changeable()) {
            // Focus for the Delete key; the menu comes by the event filter.
            row->setFocusPolicy(Qt::StrongFocus);
            row->installEventFilter(this);
            // A reader hears the row as one item: its start, booker and state.
            controlaccessibility::setRole(row, QAccessible::ListItem);
            QStringList said { startText(booking.start) };
            if (booking.who && !booking.who->isEmpty())
                said.append(*booking.who);
            said.append(bookingState::title(booking.state));
            row->setAccessibleName(said.join(u", "_s));
        }
        m_column->addWidget(row);
        m_rows.append(row);
    }
}

} // namespace workspaces
