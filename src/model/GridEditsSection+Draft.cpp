// GridEditsSection: the new-event draft, grid requests and the time cursor.
#include "model/GridEditsSection.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/PickedRangesSection.h"

#include <cmath>

void GridEditsSection::setDraftPreview(const std::optional<DraftPreview>& preview)
{
    store(m_draftPreview, preview, Field::DraftPreview);
}

void GridEditsSection::setDraftStartsAllDay(bool allDay)
{
    store(m_draftStartsAllDay, allDay, Field::DraftStartsAllDay);
}

void GridEditsSection::setDraftUnplaced(bool unplaced)
{
    store(m_draftUnplaced, unplaced, Field::DraftUnplaced);
}

void GridEditsSection::setDraftMove(const std::optional<DraftMove>& move)
{
    store(m_draftMove, move, Field::DraftMove);
}

std::optional<QString> GridEditsSection::takeDraftTyped()
{
    const std::optional<QString> typed = std::exchange(m_draftTyped, std::nullopt);
    if (!typed || typed->isEmpty())
        return std::nullopt;
    return typed;
}

void GridEditsSection::setReveal(const std::optional<GridReveal>& reveal)
{
    store(m_reveal, reveal, Field::Reveal);
}

void GridEditsSection::setDropped(const QHash<QString, Span>& dropped)
{
    store(m_dropped, dropped, Field::Dropped);
}

void GridEditsSection::setEditCursor(const std::optional<QDateTime>& cursor)
{
    store(m_editCursor, cursor, Field::EditCursor);
    if (m_editCursor)
        m_pasteAt = m_editCursor;
}

std::optional<QDateTime> GridEditsSection::pasteTarget() const
{
    if (m_editCursor)
        return m_editCursor;
    if (m_pasteAt)
        return m_pasteAt;
    return m_pointerTime;
}

bool GridEditsSection::drafting() const
{
    const std::optional<Selection> selected = core().editState().selection();
    return selected && selected->isDraft();
}

void GridEditsSection::placeCursor(const QDateTime& date)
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
