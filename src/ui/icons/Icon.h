#pragma once

#include <QByteArrayView>
#include <QHashFunctions>
#include <QPainterPath>
#include <QRectF>
#include <QStringView>
#include <QTransform>

#include <array>

/// A vector icon: an outline in the units of a square view box (x right, y
/// down, origin top-left). Immutable once made.
struct Icon {
    QPainterPath path;
    double box = 256;

    Icon() = default;
    /// Parses SVG path data drawn in a `box`-unit square.
    explicit Icon(QStringView pathData, double box = 256);
    explicit Icon(QByteArrayView pathData, double box = 256);
    /// The same, with the outline moved by (dx, dy) inside its square.
    Icon(QStringView pathData, double box, double dx, double dy);
    Icon(QByteArrayView pathData, double box, double dx, double dy);

    friend bool operator==(const Icon& a, const Icon& b) { return a.box == b.box && a.path == b.path; }

    // The built-in catalogue; each is parsed once, on first use.
    static const Icon& sidebar();
    static const Icon& links();
    static const Icon& bookings();
    static const Icon& settings();
    static const Icon& caretLeftBold();
    static const Icon& caretRightBold();
    static const Icon& caretDownBold();
    static const Icon& dotsSixVerticalBold();
    static const Icon& plusBold();
    static const Icon& cloudBold();
    static const Icon& xBold();
    static const Icon& checkBold();
    static const Icon& pencilSimple();
    static const Icon& trash();
    static const Icon& plus();
    static const Icon& arrowLeft();
    static const Icon& copy();
    static const Icon& x();
    static const Icon& chartBar();
    static const Icon& selection();
    static const Icon& clock();
    static const Icon& mapPin();
    static const Icon& textAlignLeft();
    static const Icon& repeat();
    static const Icon& calendarBlank();
    static const Icon& users();
    static const Icon& linkSimple();
    static const Icon& bell();
    static const Icon& warningFill();
    static const Icon& edit();
    static const Icon& structures();
    static const Icon& layers();
    static const Icon& gearFill();
    static const Icon& checksFill();
    static const Icon& plusLine();
    static const Icon& gearLine();
    static const Icon& searchLine();

    /// Every built-in icon by its name, in catalogue order (the gallery and tests).
    struct Entry {
        const char* name;
        const Icon& (*icon)();
        const char* pathData;
    };
    static const std::array<Entry, 37>& catalogue();
};

/// Feeds the box, then the width of the outline's bounds (control points included).
size_t qHash(const Icon& icon, size_t seed = 0) noexcept;

/// An icon fitted into a rectangle: the view box becomes the largest square
/// that fits, centred, aspect kept.
struct IconShape {
    Icon icon;

    QPainterPath path(const QRectF& rect) const;
    QTransform transform(const QRectF& rect) const;
};
