#pragma once

#include "records/Span.h"

#include <QList>

#include <optional>

/// Time ranges picked on the calendar.
struct PickedRange {
    /// One range from the earliest start to the latest end of `ranges`;
    /// none for an empty list.
    static std::optional<Span> bounds(const QList<Span>& ranges);
};
