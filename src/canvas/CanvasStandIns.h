#pragma once

// Minimal placeholders for pieces that are built in their own files elsewhere:
// the drag and hold records of the pointer handling, the grid edit value and
// the window-width animator. Each keeps only what the canvas's layout reads and
// writes, under the name the real piece has, so this file can be deleted once
// those land.

#include "canvas/CanvasHit.h"
#include "canvas/Layer.h"
#include "grid/GridSnapshot.h"
#include "records/EventRef.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

/// One change of an event's time made on the grid.
struct GridEdit {
    EventRef ref;
    QDateTime start;
    QDateTime end;
};

/// The drag in progress.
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
    struct DayMinute {
        int day = 0;
        double minute = 0;
    };

    Kind kind = Kind::Move;
    CanvasHit target;
    bool moved = false;
    bool copying = false;
    bool ranging = false;
    std::optional<GridRange> range;
    std::optional<DayMinute> commandRange;
    std::optional<Place> live;
    int day = 0;
    double from = 0;
    double to = 0;
    std::optional<Span> span;
    std::optional<Place> timed;
    std::optional<int> toAllDay;
    QList<GridItem> members;
    QHash<QString, Place> groupLive;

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
};

/// What the canvas keeps drawing after a drag or drop until the model shows it.
struct Held {
    QHash<QString, Drag::Place> spans;
    QHash<QString, Drag::Span> days;
    QSet<QString> leaving;
    std::optional<Drag::Place> ghost;
    bool allDayGhost = false;
    std::optional<QList<GridRange>> ranges;
    double until = 0; ///< frame-clock time until which the hold lasts

    bool isEmpty() const
    {
        return spans.isEmpty() && days.isEmpty() && leaving.isEmpty() && !ghost && !allDayGhost && !ranges;
    }
};

/// The application's window-width animator: whether the application itself
/// is changing the main window's width right now.
class WindowWidth {
public:
    static WindowWidth& shared()
    {
        static WindowWidth value;
        return value;
    }
    bool moving = false;
};
