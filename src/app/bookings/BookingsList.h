#pragma once

#include "app/bookings/BookingRow.h"
#include "records/ManagedBooking.h"

#include "ui/controls/AccessibleItems.h"
#include "ui/style/TypesetCache.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QWidget>

#include <optional>

/// The found bookings grouped by the local day of their start, each day
/// under a header ("Tuesday, December 15": weekday, day and month in the
/// user's locale), painted by this one widget. Rows and headers are laid out
/// once per change of the list; a paint draws only the entries its area
/// touches, so the cost follows what is on screen, not the number of rows.
/// A click on a row reports its booking.
class BookingsList : public QWidget, public AccessibleItems {
    Q_OBJECT

public:
    // A screen reader's list: a row per booking, named by who booked, its day
    // and times and its reference; a press opens it.
    int accessibleItemCount() const override { return int(m_bookings.size()); }
    QString accessibleItemName(int index) const override;
    QRect accessibleItemRect(int index) const override;
    void accessibleItemPress(int index) override;

    static constexpr double rowGap = 8;
    static constexpr double headerSpace = 16;

    /// One line of the list: a day header or a row. Their texts are made
    /// when first painted, so only what comes on screen costs its text.
    struct Entry {
        double top = 0;
        double height = 0;
        QDate day; ///< for a header: the day it heads
        qsizetype booking = -1; ///< for a row: its index in `bookings`
        bool isHeader() const { return booking < 0; }
    };

    explicit BookingsList(QWidget* parent = nullptr);

    /// New bookings (earliest first) and the names of their places.
    void setBookings(const QList<ManagedBooking>& bookings, const BookingPlaces& places);
    const QList<ManagedBooking>& bookings() const { return m_bookings; }
    const QList<Entry>& entries() const { return m_entries; }
    /// The day headers' texts, in order.
    QStringList headers() const;
    /// The frame of the row of the booking at `index`, in widget coordinates.
    std::optional<QRectF> rowRect(qsizetype index) const;
    std::optional<qsizetype> hovered() const { return m_hovered; }
    /// "EEEEdMMMM" of the day in the user's locale.
    static QString dayText(const QDate& day, const QLocale& locale = QLocale());

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void opened(const ManagedBooking& booking);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<qsizetype> entryAt(const QPointF& point) const;
    const BookingRow& rowOf(qsizetype booking) const;
    const QString& headerOf(qsizetype entry) const;
    void setHovered(std::optional<qsizetype> index);
    double totalHeight() const;

    QList<ManagedBooking> m_bookings;
    BookingPlaces m_places;
    QList<Entry> m_entries;
    // The rows' and headers' texts, laid out once: a frame of rows seen before shapes nothing.
    TypesetCache m_typeset;
    mutable QList<std::optional<BookingRow>> m_rows; ///< by booking index
    mutable QHash<qsizetype, QString> m_headers; ///< by entry index
    std::optional<qsizetype> m_hovered; ///< an entry index
};
