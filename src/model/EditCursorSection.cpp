// EditCursorSection: the edit cursor, where a paste lands and the placing of the cursor.
#include "model/EditCursorSection.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/PickedRangesSection.h"

#include <cmath>

EditCursorSection::EditCursorSection(CalendarModel& core)
    : ModelSection(core)
{
}

void EditCursorSection::setEditCursor(const std::optional<QDateTime>& cursor)
{
    store(m_editCursor, cursor, Field::EditCursor);
    if (m_editCursor)
        m_pasteAt = m_editCursor;
}

std::optional<QDateTime> EditCursorSection::pasteTarget() const
{
    if (m_editCursor)
        return m_editCursor;
    if (m_pasteAt)
        return m_pasteAt;
    return m_pointerTime;
}

void EditCursorSection::placeCursor(const QDateTime& date)
{
    const Calendar cal = core().calendar();
    const QDate day = cal.dateOf(date);
    const QDateTime dayStart = cal.startOfDay(day);
    const QTime time = cal.timeOf(date);
    const double minutes = time.hour() * 60 + time.minute() + time.second() / 60.0;
    const int rounded = std::min(int(std::round(minutes / 30) * 30), 1410);
    if (core().editState().selection())
        core().editState().setSelection(std::nullopt);
    if (core().pickedRanges().editRange())
        core().pickedRanges().setEditRange(std::nullopt);
    // A time the day skips (a spring-forward gap) becomes the first time after it.
    setEditCursor(cal.atOrNext(day, QTime(rounded / 60, rounded % 60)).value_or(dayStart));
}
