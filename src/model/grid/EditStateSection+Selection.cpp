// EditStateSection: the selection and its change effect, and how the selection, the edit cursor and the
// picked ranges exclude one another.
#include "model/grid/EditStateSection.h"

#include "model/core/CalendarModel.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/PickedRangesSection.h"

#include <cmath>

void EditStateSection::setSelection(const std::optional<Selection>& selection)
{
    const std::optional<Selection> old = std::exchange(m_selection, selection);
    keepSelectedKeys();
    selectionChanged();
    // The sections above (the overlay's latch, the draft) follow every
    // assignment, after the effects here.
    if (old == m_selection)
        tellFollowers(Field::Selection);
    else
        mark(Field::Selection);
}

// Runs on every assignment of `selection`, also of the same value: the
// selection, the cursor and the picked ranges exclude one another.
void EditStateSection::selectionChanged()
{
    if (!m_selection && !m_pickedRanges.picked().isEmpty())
        m_pickedRanges.setPicked({});
    if (m_selection && m_editCursor.editCursor())
        m_editCursor.setEditCursor(std::nullopt);
    if (m_selection)
        m_editCursor.setPasteAt(std::nullopt);
    if (m_selection && m_pickedRanges.editRange())
        m_pickedRanges.setEditRange(std::nullopt);
}

// Picked ranges, the cursor and the selection exclude one another.
void EditStateSection::rangesPicked()
{
    if (m_pickedRanges.editRanges().isEmpty())
        return;
    if (m_editCursor.editCursor())
        m_editCursor.setEditCursor(std::nullopt);
    if (m_selection)
        setSelection(std::nullopt);
}

void EditStateSection::placeCursor(const QDateTime& date)
{
    const Calendar cal = core().calendar();
    const QDate day = cal.dateOf(date);
    const QDateTime dayStart = cal.startOfDay(day);
    const QTime time = cal.timeOf(date);
    const double minutes = time.hour() * 60 + time.minute() + time.second() / 60.0;
    const int rounded = std::min(int(std::round(minutes / 30) * 30), 1410);
    if (m_selection)
        setSelection(std::nullopt);
    if (m_pickedRanges.editRange())
        m_pickedRanges.setEditRange(std::nullopt);
    // A time the day skips (a spring-forward gap) becomes the first time after it.
    m_editCursor.setEditCursor(cal.atOrNext(day, QTime(rounded / 60, rounded % 60)).value_or(dayStart));
}
