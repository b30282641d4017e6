#pragma once

#include "model/ModelSection.h"
#include "model/Selection.h"
#include "records/PickedRange.h"
#include "records/Span.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

/// The picked items and ranges of the grid: the items picked beside the
/// primary selection, and the picked time ranges with the rectangle and the
/// draft key the range panel follows.
///
/// The picked items and ranges are tracked fields of `ModelChanges`, marked
/// when they change; the picked ranges run a change effect after every
/// assignment (picked ranges, the cursor and the selection exclude one
/// another).
class PickedRangesSection final : private ModelSection {
public:
    explicit PickedRangesSection(CalendarModel& core);

    using Field = ModelField;

    // ===== Picked items and ranges (PickedRangesSection.cpp) =====

    QList<Selection> picked() const { return m_picked; }
    void setPicked(const QList<Selection>& picked);
    QList<PickedRange> editRanges() const { return m_editRanges; }
    /// Picking ranges clears the cursor and the selection.
    void setEditRanges(const QList<PickedRange>& ranges);
    /// The current picked range: the last of `editRanges`.
    std::optional<PickedRange> editRange() const;
    /// Replaces every picked range by one timed range, or none.
    void setEditRange(const std::optional<PickedRange>& range);
    bool editRangeAllDay() const;
    void setEditRangeAllDay(bool allDay);
    std::optional<QRectF> editRangeRect() const { return m_editRangeRect; }
    void setEditRangeRect(const std::optional<QRectF>& rect) { m_editRangeRect = rect; }
    std::optional<QString> rangeDraftKey() const { return m_rangeDraftKey; }
    void setRangeDraftKey(const std::optional<QString>& key) { m_rangeDraftKey = key; }
    /// Picks the whole days from the day of `first` up to the day of `after`.
    void pickDays(const QDateTime& first, const QDateTime& after, bool adding = false);
    /// Picks a span; with `adding` it joins the ranges already picked.
    void pickRange(const Span& range, bool allDay = false, bool adding = false);

private:
    // Change effect
    void editRangesChanged();

    QList<Selection> m_picked;
    QList<PickedRange> m_editRanges;
    std::optional<QRectF> m_editRangeRect;
    std::optional<QString> m_rangeDraftKey;
};
