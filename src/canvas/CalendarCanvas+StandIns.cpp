// Placeholder answers of the pointer handling, kept apart so they can be
// replaced whole by the pointer handling's own files.

#include "canvas/CalendarCanvas.h"

// The pointer handling's answers to a change of the modifier keys.

void CalendarCanvas::copyDrag(bool /*option*/) { }

void CalendarCanvas::heldToRange(bool /*option*/) { }

void CalendarCanvas::optionPreview(bool /*option*/, bool /*command*/) { }

std::optional<std::pair<int, double>> CalendarCanvas::rangeStart(QPointF /*viewPoint*/) const
{
    return std::nullopt;
}

std::optional<std::pair<int, double>> CalendarCanvas::commandRangeStart(QPointF /*viewPoint*/) const
{
    return std::nullopt;
}

void CalendarCanvas::hover(std::optional<QPointF> /*viewPoint*/) { }

void CalendarCanvas::updateCursor(QPointF /*viewPoint*/) { }
