#pragma once

#include "records/Span.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>

#include <optional>

/// A time range picked on the calendar: from `start` up to (not including)
/// `end`, all-day or timed. A whole-day range runs from the start of its
/// first day to the start of the day after its last day.
struct PickedRange {
    QDateTime start;
    QDateTime end;
    bool allDay = false;

    friend bool operator==(const PickedRange&, const PickedRange&) = default;

    /// `list` with `range` added: `range` absorbs, in one pass, every listed
    /// range of its kind (all-day or timed) that overlaps or touches it as it
    /// has grown so far; the kept ranges stay in order and the grown range
    /// comes last.
    static QList<PickedRange> adding(const PickedRange& range, const QList<PickedRange>& list);

    /// One range from the earliest start to the latest end of `ranges`;
    /// none for an empty list.
    static std::optional<Span> bounds(const QList<Span>& ranges);
};

size_t qHash(const PickedRange& range, size_t seed = 0) noexcept;
