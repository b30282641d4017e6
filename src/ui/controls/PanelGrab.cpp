/*
 * Keeps one process-wide list of exempt widgets and works out their frames anew at each query, so
 * widgets that move, hide or die need no unregistering.
 */
#include "ui/controls/PanelGrab.h"

#include <QPointer>
#include <QWidget>

namespace {

QList<QPointer<QWidget>>& registry()
{
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

} // namespace

void PanelGrab::exempt(QWidget* widget)
{
    auto& widgets = registry();
    // Entries of deleted widgets have become null; they are dropped here and skipped in
    // exemptions().
    widgets.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
    if (!widgets.contains(widget))
        widgets.append(widget);
}

QList<QRectF> PanelGrab::exemptions(const QWidget* space)
{
    QList<QRectF> frames;
    for (const QPointer<QWidget>& widget : std::as_const(registry())) {
        if (!widget || !widget->isVisible() || widget->window() != space->window())
            continue;
        // Both origins are taken in the shared window: a widget at (200, 10) and a space at (150,
        // 0) give (50, 10).
        const QPoint origin
            = widget->mapTo(space->window(), QPoint(0, 0)) - space->mapTo(space->window(), QPoint(0, 0));
        frames.append(QRectF(origin, widget->size()));
    }
    return frames;
}

bool PanelGrab::isExempt(const QWidget* space, const QPointF& point)
{
    const QList<QRectF> frames = exemptions(space);
    return std::any_of(frames.cbegin(), frames.cend(), [&](const QRectF& frame) { return frame.contains(point); });
}
