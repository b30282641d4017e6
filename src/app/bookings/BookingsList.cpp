/*
 * Lays the bookings out as one column of day headers and rows, and paints, hit-tests and describes
 * it to screen readers without a child widget per row. setBookings works out the top and height of
 * every entry and empties the text caches; rowOf and headerOf fill these as painting asks for
 * texts. Two kinds of index run through the code: entry indexes count headers and rows together
 * and serve hovering and painting, booking indexes count the bookings alone and serve row texts,
 * accessibility and the opened signal.
 */
#include "app/bookings/BookingsList.h"

#include "base/Calendar.h"
#include "base/TimeText.h"
#include "ui/controls/ControlAccessibility.h"

#include "base/SkeletonText.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

BookingsList::BookingsList(QWidget* parent)
    : QWidget(parent)
{
    controlaccessibility::ensureInstalled();
    setAccessibleName(tr("Bookings"));
    // Without tracking, move events come only while a button is held, and rows would not light up
    // under a free pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The gaps between entries are left unpainted, so the background behind has to be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QString BookingsList::dayText(const QDate& day, const QLocale& locale)
{
    return weekdayDayText(day, false, locale);
}

void BookingsList::setBookings(const QList<ManagedBooking>& bookings, const BookingPlaces& places)
{
    m_bookings = bookings;
    m_places = places;
    // Entry and booking indexes start over with a new list, so what was kept under the old ones
    // goes.
    m_entries.clear();
    m_entries.reserve(bookings.size() + 16);
    m_rows = QList<std::optional<BookingRow>>(bookings.size());
    m_headers.clear();
    const double headerHeight = std::ceil(QFontMetricsF(TolvaFont::header1()).height());
    const double rowHeight = BookingRow::height();
    double y = 0;
    // The bookings come earliest first: the local day is worked out once per
    // day, and a booking starting before the next day's start shares it. The
    // days are the user's calendar's, worked out from its zone's rules: the
    // C library's local time would read the zone's file again at every step.
    const Calendar calendar = Calendar::current();
    std::optional<QDate> day;
    qint64 dayStart = 0;
    qint64 nextDay = 0;
    for (qsizetype i = 0; i < bookings.size(); ++i) {
        const QDateTime start = bookings.at(i).start();
        const qint64 at = start.toMSecsSinceEpoch();
        if (!day || at >= nextDay || at < dayStart) {
            const QDate local = calendar.dateOf(start);
            // The header is tied to a change of day, so a list out of order would head the same
            // day twice.
            if (local != day) {
                day = local;
                if (y > 0)
                    y += rowGap;
                // With headers 20 and rows 27 high, the first header is at 16 and its rows at 44
                // and 79. That last row ends at 106, so the next day's header is at 106 + 8 + 16 =
                // 130.
                y += headerSpace;
                m_entries.append({ y, headerHeight, local, -1 });
                y += headerHeight;
            }
            dayStart = calendar.startOfDay(local).toMSecsSinceEpoch();
            nextDay = calendar.startOfDay(local.addDays(1)).toMSecsSinceEpoch();
        }
        y += rowGap;
        m_entries.append({ y, rowHeight, {}, i });
        y += rowHeight;
    }
    // The old index may now name another entry or none.
    m_hovered.reset();
    updateGeometry();
    update();
}

const BookingRow& BookingsList::rowOf(qsizetype booking) const
{
    std::optional<BookingRow>& row = m_rows[booking];
    if (!row)
        row = BookingRow::of(m_bookings.at(booking), m_places);
    return *row;
}

const QString& BookingsList::headerOf(qsizetype entry) const
{
    // The reference points into the hash and holds until the next insertion, so callers use or
    // copy it at once.
    auto found = m_headers.find(entry);
    if (found == m_headers.end())
        found = m_headers.insert(entry, dayText(m_entries.at(entry).day));
    return *found;
}

QStringList BookingsList::headers() const
{
    QStringList texts;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).isHeader())
            texts.append(headerOf(i));
    return texts;
}

std::optional<QRectF> BookingsList::rowRect(qsizetype index) const
{
    // Headers shift the two indexes apart: on the first day booking 0 is entry 1, on the second
    // the offset is 2.
    for (const Entry& entry : m_entries)
        if (entry.booking == index)
            return QRectF(0, entry.top, width(), entry.height);
    return std::nullopt;
}

double BookingsList::totalHeight() const
{
    return m_entries.isEmpty() ? 0 : m_entries.last().top + m_entries.last().height;
}

QSize BookingsList::sizeHint() const
{
    return { 400, int(std::ceil(totalHeight())) };
}

int BookingsList::heightForWidth(int) const
{
    // Lines are cut to the width, not wrapped, so the width has no say.
    return int(std::ceil(totalHeight()));
}

std::optional<qsizetype> BookingsList::entryAt(const QPointF& point) const
{
    // Entries are in order of their tops: the last one starting at or above the point.
    const auto after = std::upper_bound(
        m_entries.cbegin(), m_entries.cend(), point.y(), [](double y, const Entry& entry) { return y < entry.top; });
    if (after == m_entries.cbegin())
        return std::nullopt;
    const qsizetype index = std::distance(m_entries.cbegin(), after) - 1;
    const Entry& entry = m_entries.at(index);
    // A point in a gap finds the entry above it: a row from 44 to 71 is found for 75, and its
    // bottom edge rules it out.
    if (entry.isHeader() || point.y() >= entry.top + entry.height || point.x() < 0 || point.x() >= width())
        return std::nullopt;
    return index;
}

void BookingsList::setHovered(std::optional<qsizetype> index)
{
    if (index == m_hovered)
        return;
    const auto repaint = [this](std::optional<qsizetype> at) {
        if (at && *at < m_entries.size())
            update(QRectF(0, m_entries.at(*at).top, width(), m_entries.at(*at).height).toAlignedRect());
    };
    // Called before and after the change, so the row that loses the light is redrawn as well as
    // the one that gains it.
    repaint(m_hovered);
    m_hovered = index;
    repaint(m_hovered);
}

void BookingsList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const TolvaPalette palette = TolvaPalette::of(this);
    const QRectF area = event->rect();
    // The first entry that may reach into the area, found by its top.
    auto first = std::lower_bound(m_entries.cbegin(), m_entries.cend(), area.top(),
        [](const Entry& entry, double y) { return entry.top + entry.height < y; });
    const QFont headerFont = TolvaFont::header1();
    // Tops only grow, so the first entry below the area ends the loop.
    for (auto it = first; it != m_entries.cend() && it->top <= area.bottom(); ++it) {
        const QRectF frame(0, it->top, width(), it->height);
        if (it->isHeader()) {
            painter.setPen(palette.header1());
            TypesetCache::draw(painter, m_typeset.cut(headerOf(it - m_entries.cbegin()), headerFont, frame.width()),
                headerFont, frame.left(), frame);
            continue;
        }
        const bool hover = m_hovered && *m_hovered == it - m_entries.cbegin();
        rowOf(it->booking).paint(painter, frame, palette, hover, m_typeset);
    }
}

void BookingsList::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(entryAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void BookingsList::leaveEvent(QEvent* event)
{
    // No move event arrives once the pointer is outside, so the last row would stay lit.
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

QString BookingsList::accessibleItemName(int index) const
{
    if (index < 0 || index >= m_bookings.size())
        return {};
    const ManagedBooking& booking = m_bookings.at(index);
    QStringList parts;
    parts << (booking.who().isEmpty() ? tr("Booking") : booking.who());
    parts << dayText(booking.start().toLocalTime().date());
    parts << tr("%1 to %2").arg(clock(booking.start()), clock(booking.end()));
    if (const std::optional<QString> reference = booking.reference(); reference && !reference->isEmpty())
        parts << *reference;
    return parts.join(u", "_s);
}

QRect BookingsList::accessibleItemRect(int index) const
{
    const std::optional<QRectF> frame = rowRect(index);
    return frame ? frame->toAlignedRect() : QRect();
}

void BookingsList::accessibleItemPress(int index)
{
    if (index >= 0 && index < m_bookings.size())
        Q_EMIT opened(m_bookings.at(index));
}

void BookingsList::mousePressEvent(QMouseEvent* event)
{
    // entryAt gives rows alone, so the booking index is valid here. A press elsewhere, or with
    // another button, goes on to the base class.
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<qsizetype> index = entryAt(event->position())) {
            const qsizetype booking = m_entries.at(*index).booking;
            Q_EMIT opened(m_bookings.at(booking));
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
