#pragma once

#include "canvas/CanvasHit.h"
#include "grid/GridRange.h"
#include "grid/GridSnapshot.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

#include <cmath>
#include <optional>

/// The pointer gesture in progress: what the press hit, what kind of change
/// it makes and where the dragged things are now. Day numbers are columns
/// counted from the picture's first day (any whole number); minutes are
/// minutes of the day.
struct Drag {
    enum class Kind {
        Move,
        ResizeTop,
        ResizeBottom,
        Draw,
        Strip,
        Clear,
        Header,
        AllDayMove,
        AllDayStart,
        AllDayEnd,
        AllDayDraw,
        Slot
    };
    /// A timed place: a day column and its minutes. `to` may pass 1440 for
    /// an event that ends after its day.
    struct Place {
        int day = 0;
        double from = 0;
        double to = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };
    struct Span {
        int first = 0;
        int last = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    /// Where a range pick starts.
    struct DayMinute {
        int day = 0;
        double minute = 0;
        bool allDay = false;
        friend bool operator==(const DayMinute&, const DayMinute&) = default;
    };

    Kind kind = Kind::Move;
    CanvasHit target;
    QPointF start; ///< the press, in view points
    bool moved = false;
    bool fine = false;
    bool copying = false;
    bool ranging = false;
    std::optional<GridRange> range;
    std::optional<DayMinute> commandRange;
    bool clearsOnClick = false;
    std::optional<Place> live;
    int day = 0;
    double at = 0;
    double from = 0;
    double to = 0;
    QSet<QString> base;
    bool deselect = false;
    QString stripFrom;
    bool holdToMove = false;
    std::optional<Kind> holdToResize;
    std::optional<Span> span;
    std::optional<Place> timed;
    std::optional<int> toAllDay;
    QList<GridItem> members;
    QHash<QString, Place> groupLive;

    /// The drag of a range pick beginning at `at`.
    static Drag rangeDrag(const DayMinute& at, QPointF point)
    {
        Drag d;
        d.kind = at.allDay ? Kind::AllDayDraw : Kind::Draw;
        d.target = at.allDay ? CanvasHit::none() : CanvasHit::emptyAt(at.day, at.minute);
        d.start = point;
        d.ranging = true;
        d.day = at.day;
        d.at = at.minute;
        d.from = std::floor(at.minute / 30) * 30;
        d.to = d.from + 30;
        return d;
    }

    /// Adds `days` to every day index the drag carries.
    void shiftDays(int days)
    {
        day += days;
        if (auto* empty = std::get_if<CanvasHit::Empty>(&target.value))
            empty->day += days;
        if (range) {
            range->fromDay += days;
            range->toDay += days;
        }
        if (commandRange)
            commandRange->day += days;
        if (live)
            live->day += days;
        if (timed)
            timed->day += days;
        if (toAllDay)
            *toAllDay += days;
        if (span) {
            span->first += days;
            span->last += days;
        }
        for (Place& place : groupLive)
            place.day += days;
    }

    static bool same(const std::optional<Place>& a, const std::optional<Place>& b)
    {
        if (!a || !b)
            return !a && !b;
        return a->day == b->day && a->from == b->from && a->to == b->to;
    }

    /// Whether the two records show differently.
    bool differs(const Drag& other) const
    {
        if (!same(live, other.live) || !same(timed, other.timed) || from != other.from || to != other.to
            || moved != other.moved)
            return true;
        const auto first = [](const std::optional<Span>& s) { return s ? std::optional<int>(s->first) : std::nullopt; };
        const auto last = [](const std::optional<Span>& s) { return s ? std::optional<int>(s->last) : std::nullopt; };
        if (first(span) != first(other.span) || last(span) != last(other.span) || toAllDay != other.toAllDay
            || range != other.range || groupLive.size() != other.groupLive.size())
            return true;
        for (auto it = other.groupLive.constBegin(); it != other.groupLive.constEnd(); ++it) {
            const auto mine = groupLive.constFind(it.key());
            if (mine == groupLive.constEnd() || !same(*mine, *it))
                return true;
        }
        return false;
    }
};
