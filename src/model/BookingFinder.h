#pragma once

#include "model/ServerScope.h"
#include "records/ManagedBooking.h"

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>

#include <QCoroTask>

#include <optional>

/// The state behind the bookings manager: the filter the owner set, the
/// bookings found for it (page and resource bookings in one list, earliest
/// first), whether a search runs, the booking open in the detail and the last
/// failure. It keeps no connection: each call is handed the scope the user
/// acted in, and asks nothing of a scope without a connection; an answer
/// that comes once that scope ended is dropped, and what was found and
/// opened goes when the scope it was found in ends.
///
/// Main thread only; `changed` follows every change of a property. Loads may
/// overlap (a debounced one and a reload after a change): each takes a token,
/// and only the latest one started writes `found` and `error` and ends
/// `loading`, so a slower, older answer never replaces a newer one.
class BookingFinder : public QObject {
    Q_OBJECT

public:
    explicit BookingFinder(QObject* parent = nullptr);

    const BookingFilter& filter() const { return m_filter; }
    /// Starts no load: the view loads when the filter changes.
    void setFilter(const BookingFilter& filter);
    const QList<ManagedBooking>& found() const { return m_found; }
    bool loading() const { return m_loading; }
    const std::optional<ManagedBooking>& opened() const { return m_opened; }
    void setOpened(const std::optional<ManagedBooking>& booking);
    const std::optional<QString>& error() const { return m_error; }

    /// Searches with a copy of the current filter and replaces `found`, or
    /// sets `error`. Page bookings are asked first, then resource bookings,
    /// each only when the filter's kind and state can match that kind. A load
    /// whose scope ends keeps what was found before and stops loading.
    QCoro::Task<void> load(ServerScope begun);
    /// Opens the booking with the typed reference; false when the scope has
    /// no connection, no such booking, or the lookup failed (then `error`
    /// says why). Throws `ScopeEnded` when the scope ended meanwhile.
    QCoro::Task<bool> open(QString reference, ServerScope begun);

    /// Which kinds a filter's search asks for.
    static bool fetchesPages(const BookingFilter& filter);
    static bool fetchesResources(const BookingFilter& filter);

Q_SIGNALS:
    void changed();

private:
    void setLoading(bool loading);
    /// What is found and opened is `begun`'s from now on, and goes when it ends.
    void keepFor(const ServerScope& begun);

    BookingFilter m_filter;
    QList<ManagedBooking> m_found;
    bool m_loading = false;
    std::optional<ManagedBooking> m_opened;
    std::optional<QString> m_error;
    quint64 m_loadToken = 0;
    std::optional<ServerScope> m_listScope;
};

/// Whether a typed text has the form of a booking reference: a letter, up to
/// five more letters or digits, any run of spaces, hyphens or dashes, and four
/// letters or digits (ASCII only), once the tab and space separators at
/// either end are trimmed (line breaks are not).
bool looksLikeReference(const QString& text);
