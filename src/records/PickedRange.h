#pragma once

#include "records/Span.h"

#include <QDateTime>
#include <QList>

#include <optional>

/// A time range picked on the calendar: all-day or timed.
struct PickedRange {
    QDateTime start;
    QDateTime end;
    bool allDay = false;

    friend bool operator==(const PickedRange&, const PickedRange&) = default;

    /// One range from the earliest start to the latest end of `ranges`;
    /// none for an empty list.
    static std::optional<Span> bounds(const QList<Span>& ranges);
};
