#pragma once

// What a change of the canvas marks to be painted again, for suites that
// check a change touches only the boxes it changes.

#include "canvas/CalendarCanvas.h"

#include <QRegion>

namespace canvasmarks {

/// The view area a layer and the layers under it paint.
inline QRegion layerArea(const Layer& layer)
{
    QRegion area(layer.paintedBounds().translated(layer.originInRoot()).toAlignedRect());
    for (const auto& sublayer : layer.sublayers())
        area += layerArea(*sublayer);
    return area;
}

/// The view area a pooled box paints (none for a box not in the pool).
inline QRegion boxArea(const CalendarCanvas& canvas, const QString& key)
{
    const auto box = canvas.pools().pool.value(key);
    return box ? layerArea(*box) : QRegion();
}

/// The view rectangle of a pooled box's own frame, without its shadows.
inline QRect boxFrame(const CalendarCanvas& canvas, const QString& key)
{
    const auto box = canvas.pools().pool.value(key);
    return box ? QRectF(box->originInRoot(), box->frame().size()).toAlignedRect() : QRect();
}

/// The view area the all-day bars paint.
inline QRegion allDayArea(const CalendarCanvas& canvas)
{
    QRegion area;
    for (const auto& box : canvas.pools().allDayPool)
        area += layerArea(*box);
    return area;
}

/// What the changes since the last paint marked; the view is then painted,
/// which the paint check holds to the same state painted from nothing.
inline QRegion markedThenPainted(CalendarCanvas& canvas)
{
    const QRegion marked = canvas.pendingRegion();
    static_cast<void>(canvas.grab());
    return marked;
}

/// Whether `marked` lies within `area`.
inline bool within(const QRegion& marked, const QRegion& area)
{
    return marked.subtracted(area).isEmpty();
}

} // namespace canvasmarks
