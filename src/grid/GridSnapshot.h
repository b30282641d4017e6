#pragma once

#include "base/Clock.h"
#include "grid/GridItem.h"
#include "grid/GridRange.h"
#include "model/grid/GridReveal.h"
#include "ui/style/Theme.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

/// One bar of the all-day rows, spanning the days `first` to `last`.
struct AllDayItem {
    QString key;
    CalendarEvent event;
    int first = 0;
    int last = 0; ///< included; not clipped to the laid-out days
    int lane = 0;
    RGB fill;
    RGB text;
    RGB bar;
    double alpha = 1;
    /// The least opacity its title is drawn at while it recedes to `alpha`:
    /// so faded, its ink keeps 2:1 on the fill (0: it fades with the box).
    double inkFloor = 0;
    bool selected = false;
    bool editable = false;
    /// The length the event takes when dragged into the timed grid.
    double timedMinutes = 60;
};

/// One availability stripe: a thin bar in a lane at the left of a day column.
struct GridStripe {
    QString key;
    int day = 0;
    int lane = 0;
    double from = 0;
    double to = 0;
    RGB color;
    bool solid = false; ///< an open span rather than a listing
    QString structureId;
    QString title;
    QString time;
};

/// A frame standing for a structure's listing on one day while blocks are hidden.
struct GridContainer {
    QString key;
    int day = 0;
    double from = 0;
    double to = 0;
    double left = 0;
    double right = 1;
    RGB color;
    QString title;
    QString time;
    QString structureId;
};

/// An outline around a span of a structure's time on one day; a marquee
/// while blocks are hidden and for resource bookings.
struct GridOutline {
    /// The part of an outline that reaches around an event.
    struct Overhang {
        RGB color;
        double eventRight = 1;
        double eventRightPts = 0;
    };

    /// The default inset of outlines, in points.
    static constexpr double marqueeInset = 0;

    QString key;
    int day = 0;
    double from = 0;
    double to = 0;
    double left = 0;
    double right = 1;
    double leftPts = marqueeInset;
    double rightPts = -marqueeInset;
    RGB color;
    double alpha = 1;
    std::optional<Overhang> overhang;
    bool marquee = false;
    bool filled = false;
    QString structureId;
};

/// A run of bookable starts on one day, or a span for the canvas to fit into view.
struct GridRun {
    int day = 0;
    double from = 0;
    double to = 0;
    QList<double> starts;
    double length = 0;

    /// "run:<day>:<from>", `from` in its shortest exact form with a point.
    QString key() const;
};

/// One day piece of the time of a private link.
struct GridLinkSpan {
    int day = 0;
    double from = 0;
    double to = 0;
    QString structureId;
    QString token;
};

/// The picture of the grid that the canvas draws: one immutable value per
/// build. Days are indexes from `first`; times are minutes of their day.
struct GridSnapshot {
    struct Cursor {
        int day = 0;
        double minute = 0;
    };
    struct Pick {
        int day = 0;
        double from = 0;
    };

    std::optional<GridReveal> reveal;
    QDateTime first = Clock::shared().now().toLocalTime().date().startOfDay();
    int dayCount = 7;
    int overlayWeekTurns = 0;
    DayRange loaded { 0, 7 };
    double hourHeight = 48;
    bool dark = false;
    QList<GridItem> events;
    QList<GridItem> blocks;
    QList<GridItem> marks;
    QList<GridStripe> stripes;
    QList<GridContainer> containers;
    bool focus = false;
    bool preview = false;
    bool focusWhite = false;
    QHash<QString, Icon> emblems;
    QHash<QString, QString> emblemNames;
    QHash<int, int> lanes;
    QList<GridOutline> outlines;
    bool gridOverEvents = false;
    QList<AllDayItem> allDay;
    QHash<int, int> allDayDayLanes;
    bool raised = false;
    bool blocksShown = false;
    bool stripesKept = false;
    std::optional<QString> litStripes;
    bool regularStripes = false;
    double othersAlpha = 1;
    bool drawAsAvailability = false;
    bool blurOthers = false;
    bool othersSharp = false;
    bool canDraw = false;
    bool canRange = false;
    bool clickRanges = false;
    std::optional<Cursor> cursor;
    bool booking = false;
    QList<GridRun> bookingRuns;
    std::optional<Pick> bookingPick;
    QList<GridRun> fitRuns;
    QList<GridRange> ranges;
    bool rangeLit = false;
    bool rangesHold = false;
    bool rangeTimeHidden = false;
    QList<GridLinkSpan> linkSpans;
    bool canDrawUnheld = false;
    bool othersInertUnheld = false;
    RGB drawColor = Theme::structureDefault();
    bool markFreeLength = false;
    int markMinutes = 60;
    bool marksEditable = false;
    bool quickPoll = false;
    bool marksClickable = false;
    bool selecting = false;
    std::optional<QString> selectedKey;
    int editStamp = 0;
    bool othersInert = false;
    bool blocksInert = false;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    int version = 0;

    /// The latest picked range: the last of `ranges`.
    std::optional<GridRange> range() const;
    /// Replaces `ranges` by `range` alone, or by none.
    void setRange(const std::optional<GridRange>& range);

    /// Every colour of the items, stripes, containers, outlines and all-day
    /// bars becomes its grey of equal luminance; card styles, opacities and
    /// everything else stay.
    void greyed();
};
