// GridDraftsSection: the new-event draft and grid requests.
#include "model/GridDraftsSection.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/PickedRangesSection.h"

GridDraftsSection::GridDraftsSection(CalendarModel& core)
    : ModelSection(core)
{
}

void GridDraftsSection::setDraftPreview(const std::optional<DraftPreview>& preview)
{
    // The setters here hand store() the member together with its Field tag; a plain assignment
    // would leave the tag out.
    store(m_draftPreview, preview, Field::DraftPreview);
}

void GridDraftsSection::setDraftStartsAllDay(bool allDay)
{
    store(m_draftStartsAllDay, allDay, Field::DraftStartsAllDay);
}

void GridDraftsSection::setDraftUnplaced(bool unplaced)
{
    store(m_draftUnplaced, unplaced, Field::DraftUnplaced);
}

void GridDraftsSection::setDraftMove(const std::optional<DraftMove>& move)
{
    store(m_draftMove, move, Field::DraftMove);
}

std::optional<QString> GridDraftsSection::takeDraftTyped()
{
    // The exchange empties the member before the text is looked at, so an empty text is cleared
    // too, and a second call gives none until new text is set.
    const std::optional<QString> typed = std::exchange(m_draftTyped, std::nullopt);
    if (!typed || typed->isEmpty())
        return std::nullopt;
    return typed;
}

void GridDraftsSection::setReveal(const std::optional<GridReveal>& reveal)
{
    store(m_reveal, reveal, Field::Reveal);
}

void GridDraftsSection::setDropped(const QHash<QString, Span>& dropped)
{
    store(m_dropped, dropped, Field::Dropped);
}

bool GridDraftsSection::drafting() const
{
    // Having no selection counts as not drafting, so the draft test is never made on an empty
    // optional.
    const std::optional<Selection> selected = core().editState().selection();
    return selected && selected->isDraft();
}
