#pragma once

#include <QList>
#include <QRectF>

class QWidget;

/// The zones where the floating inspector's grab strip must not start a drag:
/// small buttons register themselves, and the strip asks for their frames in
/// its own coordinates when a press lands on it.
class PanelGrab {
public:
    PanelGrab() = delete;

    /// Exempts `widget`'s frame for as long as it lives.
    static void exempt(QWidget* widget);
    /// The frames of the visible exempt widgets in `space`'s window, in `space`'s coordinates.
    static QList<QRectF> exemptions(const QWidget* space);
    /// Whether `point` (in `space`'s coordinates) lies in an exempt frame.
    static bool isExempt(const QWidget* space, const QPointF& point);
};
