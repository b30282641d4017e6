#pragma once

#include "app/month/MonthItems.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

/// What a week row's bitmap was painted for: a row repaints only when this changes.
struct RowKey {
    qint64 week = 0;
    int version = 0; ///< the canvas's repaint generation
    QDateTime month; ///< the month shown at full strength
    QSizeF size;
    double scale = 1;
    /// What the week's day lists show (none: nothing known); compared by value,
    /// so new items that leave a week looking the same keep its bitmap.
    std::shared_ptr<const monthview::WeekLook> content;

    /// The same content: the same list, or lists that look alike.
    bool sameContent(const RowKey& other) const
    {
        return content == other.content || (content && other.content && *content == *other.content);
    }
    friend bool operator==(const RowKey& a, const RowKey& b)
    {
        return a.week == b.week && a.version == b.version && a.month == b.month && a.size == b.size
            && a.scale == b.scale && a.sameContent(b);
    }
};

/// One week of the month view: a bitmap at the device pixel ratio, painted once
/// per key and moved around by the canvas while it scrolls (rows are pooled and
/// reused for other weeks; no widget per row).
class WeekRow {
public:
    enum class Refresh {
        Keep, ///< same key: the bitmap stays
        Stretch, ///< a slide or live resize: the old bitmap is stretched for now
        Repaint,
    };

    /// Whether a row holding `old` (with a bitmap when `painted`) repaints for
    /// `key`. During a panel slide a change of width alone stretches; during a
    /// live resize a change of width under 5 % does.
    static Refresh decide(
        const std::optional<RowKey>& old, const RowKey& key, bool painted, bool sliding, bool liveResize);
    /// Under `decide`'s rule, widths within this fraction stretch during a live resize.
    static constexpr double liveResizeSlack = 0.05;

    qint64 week = 0;
    std::optional<RowKey> key;
    QImage image;
    QRectF frame;
    bool needsDisplay = false;
    bool hidden = false;
};
