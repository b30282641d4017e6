#pragma once

#include "base/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>

/// A stretch of time from `start` up to (not including) `end`. A span whose
/// end is not later than its start is empty.
struct Span {
    QDateTime start;
    QDateTime end;

    static Span decode(const json::Value& value);
    /// {"start": ISO instant, "end": ISO instant}.
    QJsonObject toJson() const;

    /// The non-empty spans of `spans`, sorted by start, with overlapping and
    /// touching spans joined: the result is disjoint with a gap between any two.
    static QList<Span> merged(QList<Span> spans);
    /// The times covered by both lists, sorted and disjoint; each list is
    /// merged first, and intersections of zero length are left out.
    static QList<Span> intersect(const QList<Span>& a, const QList<Span>& b);

    friend bool operator==(const Span&, const Span&) = default;
};

size_t qHash(const Span& span, size_t seed = 0) noexcept;
