#pragma once

#include "grid/GridItem.h"

#include <QHash>
#include <QList>
#include <QString>

#include <limits>

struct GridSnapshot;

/// The grid's layout constants (compact metrics, in points) and the
/// placement of boxes across a day column: the overlap cascade of events,
/// the lanes of stripes and the tiles of structure slots.
class GridLayout {
public:
    GridLayout() = delete;

    /// Width kept free at the right end of a day column.
    static constexpr double chipGap = 11;
    static constexpr double eventRadius = 6;
    static constexpr double cardRadius = 5;
    static constexpr double stripeWidth = 6;
    static constexpr double stripeInset = 0;
    /// Lane distance; neighbouring stripes overlap by a point.
    static constexpr double stripePitch = stripeWidth - 1;
    static constexpr double regularStripeInset = 1;
    static constexpr double regularStripePitch = 10;
    static constexpr double itemGap = 0;
    static constexpr double cardGap = 4;
    static constexpr double endGap = 0;

    /// The left inset beside `lanes` stripe lanes: 0, 6, 11, … 5n + 1.
    static double lead(int lanes);
    /// With `regular`, 1 + 10n; otherwise lead(n).
    static double lead(int lanes, bool regular);
    /// The left inset beside the stripes of `day` in `snapshot`.
    static double besideStripes(const GridSnapshot& snapshot, int day, bool regular);

    /// Places the timed items of one day: items starting within 30 minutes
    /// of a group's first share its width in columns; a later item over a
    /// placed one lies over it indented by 8 points; holds stack. Sets
    /// left/right (fractions and points), z, border and timeOnly.
    static QList<GridItem> cascade(QList<GridItem> items, const RGB& surface, double lead);
    /// Whether `a` comes before `b` in a cascade: the earlier start, then the longer item.
    static bool cascadeOrder(const GridItem& a, const GridItem& b)
    {
        if (a.from != b.from)
            return a.from < b.from;
        return a.to > b.to;
    }
    /// The cascade of one day's items already in cascade order (a stable sort
    /// by `cascadeOrder`), placed where they are: the picture's build sorts
    /// and places all days' items in one list, without a list per day.
    static void cascadeSorted(GridItem* const* items, qsizetype count, const RGB& surface, double lead);

    struct Span {
        double from = 0;
        double to = 0;
    };
    /// First-fit lanes: a lane index per span, in input order; touching spans share a lane.
    static QList<int> packLanes(const QList<Span>& spans);

    /// A keyed time span with a rank; a smaller rank stands further left.
    struct Slot {
        QString key;
        double from = 0;
        double to = 0;
        int rank = 0;
    };
    struct Share {
        double lead = 0;
        double width = 1;
    };
    /// The shares of the slots to narrow, by key. The day of a slot is its
    /// `from` ÷ 1440 rounded down.
    static QHash<QString, Share> tiles(const QList<Slot>& slots);
    /// `n` column widths that add up to 1, the first the widest.
    static QList<double> leadingShares(int n);

    static constexpr int noRank = std::numeric_limits<int>::max();
};
