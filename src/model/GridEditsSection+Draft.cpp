// GridEditsSection: the new-event draft and grid requests.
#include "model/GridEditsSection.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/PickedRangesSection.h"

void GridEditsSection::setDraftPreview(const std::optional<DraftPreview>& preview)
{
    // Each setter in this group names its own Field; a copied line with the wrong tag would
    // compile and report the wrong field.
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
    // Reading and clearing are one step, so typed text is handed out once. "Lunch" comes back on
    // the first call and none on the next; an empty string gives none both times.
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

bool GridEditsSection::drafting() const
{
    // Drafting is derived from the selection, not from the draft preview, so a preview alone does
    // not make this true.
    const std::optional<Selection> selected = core().editState().selection();
    return selected && selected->isDraft();
}
