#pragma once

#include "records/ManagedBooking.h"

#include <QHash>
#include <QRectF>
#include <QString>

class CalendarModel;
class QPainter;
class TolvaPalette;

/// The names a row shows for where a booking was made, read from id indexes
/// built once per change of the workspaces or structures, so a row costs a
/// hash probe whatever the number of resources and structures.
struct BookingPlaces {
    QHash<QString, QString> resourceNames; ///< resource id → name
    QHash<QString, QString> structureNames; ///< structure id → name

    static BookingPlaces of(CalendarModel& model);
    /// A resource booking's resource name; a page booking's page title, else
    /// its structure's name; empty when none is known.
    QString place(const ManagedBooking& booking) const;
};

/// One line of the bookings list: who booked, the times and place, the
/// reference, a clash mark and the state, on a list-row card lit under the
/// pointer. The list paints rows itself; this is the row's text and drawing.
class TypesetCache;

struct BookingRow {
    static constexpr double spacing = 6;
    static constexpr double detailSpacing = 3;
    static constexpr double sidePadding = 10;
    static constexpr double topPadding = 5;
    static constexpr double minHeight = 24;
    static constexpr double radius = 8;

    QString who; ///< "—" when nobody is named
    QString times; ///< "09:00–10:00 · Room 4"
    QString reference; ///< empty when none
    bool clash = false;
    QString state; ///< each word capitalised
    bool confirmed = false; ///< the state text is exactly "confirmed"

    static BookingRow of(const ManagedBooking& booking, const BookingPlaces& places);
    /// "pending" → "Pending", "on hold" → "On Hold".
    static QString capitalised(const QString& text);
    static double height();
    /// Paints the row into `frame`, its texts laid out through `texts`.
    void paint(
        QPainter& painter, const QRectF& frame, const TolvaPalette& palette, bool hover, TypesetCache& texts) const;
};
