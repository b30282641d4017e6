/*
 * Searches the server for page and resource bookings that match a filter, merges them into one
 * list by start time, and holds the one booking opened. `load` copies the filter and takes a
 * token, so only the latest load may write the list and error. `load` and `open` both tie what
 * they show to the server scope through `keepFor`, which empties it when that scope ends. Changes
 * to the shown state are announced through `changed()`.
 */
#include "model/bookings/BookingFinder.h"

#include "base/BlankText.h"

#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "records/ResourceBooking.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

BookingFinder::BookingFinder(QObject* parent)
    : QObject(parent)
{
}

// Setting the filter starts no search; a load already running keeps the copy it took, so `load`
// has to be called for the new one.
void BookingFinder::setFilter(const BookingFilter& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT changed();
}

void BookingFinder::setOpened(const std::optional<ManagedBooking>& booking)
{
    if (booking == m_opened)
        return;
    m_opened = booking;
    Q_EMIT changed();
}

void BookingFinder::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT changed();
}

// The state rules out a kind that cannot have it. With `Kind::pages` and "pending" only page
// bookings are fetched; with `Kind::pages` and "pencilled" both tests are false, and the load ends
// with an empty list and no request.
bool BookingFinder::fetchesPages(const BookingFilter& filter)
{
    return filter.kind != BookingFilter::Kind::resources && filter.state != u"pencilled"_s
        && filter.state != u"disputable"_s;
}

bool BookingFinder::fetchesResources(const BookingFilter& filter)
{
    return filter.kind != BookingFilter::Kind::pages && filter.state != u"pending"_s && filter.state != u"cancelled"_s;
}

QCoro::Task<void> BookingFinder::load(ServerScope begun)
{
    if (begun.ended() || !begun.connection())
        co_return;
    const QPointer<BookingFinder> self(this);
    const BookingFilter filter = m_filter;
    // If a second load starts while the first waits, the member goes from 1 to 2; the first then
    // finds its 1 outdated and leaves the result alone.
    const quint64 token = ++m_loadToken;
    setLoading(true);

    const AdminAPI api = begun.api();
    QList<ManagedBooking> merged;
    std::optional<QString> failure;
    // Capturing by reference holds because the locals live in this coroutine's frame, which awaits
    // the fetch before it uses them.
    const auto fetch = [&]() -> QCoro::Task<void> {
        if (fetchesPages(filter)) {
            QCoro::Task<QList<Booking>> call = api.findBookings(filter);
            QCoro::Task<Tried<QList<Booking>>> attempt = tried(begun, std::move(call));
            const Tried<QList<Booking>> pages = co_await std::move(attempt);
            if (!pages)
                failure = pages.failure();
            else
                for (const Booking& booking : *pages)
                    merged.append(ManagedBooking(booking));
        }
        // The second search starts only after the first is done, and is spared when its answer
        // could not be used.
        if (!failure && self && token == m_loadToken && fetchesResources(filter)) {
            QCoro::Task<QList<ResourceBooking>> call = api.findResourceBookings(filter);
            QCoro::Task<Tried<QList<ResourceBooking>>> attempt = tried(begun, std::move(call));
            const Tried<QList<ResourceBooking>> resources = co_await std::move(attempt);
            if (!resources)
                failure = resources.failure();
            else
                for (const ResourceBooking& booking : *resources)
                    merged.append(ManagedBooking(booking));
        }
    };
    // Another server's answers are not this list: the latest load only stops loading.
    QCoro::Task<void> fetching = tidiedOnEnd(fetch(), [&] {
        // Without the token test an older load would clear the mark while a newer one is still
        // running.
        if (self && token == m_loadToken)
            setLoading(false);
    });
    co_await std::move(fetching);
    // A newer load owns the list, the error and the loading mark.
    if (!self || token != m_loadToken)
        co_return;
    if (failure) {
        // The earlier list stays beside the error: half a result is never shown.
        m_error = failure;
    } else {
        // Page bookings come first in the merged list, so at one start they stay first.
        std::stable_sort(merged.begin(), merged.end(),
            [](const ManagedBooking& a, const ManagedBooking& b) { return a.start() < b.start(); });
        m_found = merged;
        m_error.reset();
        keepFor(begun);
    }
    // Set directly, so that one signal covers list, error and mark; `setLoading` would stay silent
    // if the mark was already off.
    m_loading = false;
    Q_EMIT changed();
}

void BookingFinder::keepFor(const ServerScope& begun)
{
    // One callback per scope is enough, however many loads and openings share it.
    if (m_listScope && *m_listScope == begun)
        return;
    m_listScope = begun;
    const QPointer<BookingFinder> self(this);
    begun.whenEnded([self, begun] {
        // What was found is the ended server's: nothing of it stays on show.
        if (!self || !self->m_listScope || !(*self->m_listScope == begun))
            return;
        self->m_listScope.reset();
        self->m_found.clear();
        self->m_opened.reset();
        self->m_error.reset();
        Q_EMIT self->changed();
    });
}

// True only when a booking was found and opened. A failed request leaves its error in `m_error`; a
// reference without a booking gives false and no error.
QCoro::Task<bool> BookingFinder::open(QString reference, ServerScope begun)
{
    if (begun.ended() || !begun.connection())
        co_return false;
    const QPointer<BookingFinder> self(this);
    const AdminAPI api = begun.api();
    QCoro::Task<std::optional<ManagedBooking>> call = api.booking(reference);
    QCoro::Task<Tried<std::optional<ManagedBooking>>> attempt = tried(begun, std::move(call));
    const Tried<std::optional<ManagedBooking>> found = co_await std::move(attempt);
    if (!self)
        co_return false;
    if (!found) {
        m_error = found.failure();
        Q_EMIT changed();
        co_return false;
    }
    if (!*found)
        co_return false;
    // A booking can be opened before any load, so the scope is registered here too; otherwise the
    // booking would outlast its server.
    keepFor(begun);
    setOpened(*found);
    co_return true;
}

// Tests the form only: "AB-1234" splits into "AB", "-" and "1234", but "Smith" passes as well, as
// "S" and "mith". Whether such a booking exists is for `open` to find out.
bool looksLikeReference(const QString& text)
{
    static const QRegularExpression form(
        u"^[A-Za-z][A-Za-z0-9]{0,5}[\\s\\-–—]*[A-Za-z0-9]{4}$"_s, QRegularExpression::UseUnicodePropertiesOption);
    // The tab and the Unicode space separators, not line breaks.
    return form.match(trimmedBlanks(QStringView(text), Blanks::Unicode)).hasMatch();
}
