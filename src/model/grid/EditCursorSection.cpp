// EditCursorSection: the edit cursor and where a paste lands.
#include "model/grid/EditCursorSection.h"

EditCursorSection::EditCursorSection(CalendarModel& core)
    : ModelSection(core)
{
}

void EditCursorSection::setEditCursor(const std::optional<QDateTime>& cursor)
{
    // Clearing the cursor leaves `m_pasteAt` alone, so a paste still lands where the cursor last
    // stood.
    store(m_editCursor, cursor, Field::EditCursor);
    if (m_editCursor)
        m_pasteAt = m_editCursor;
}

// May be none when cursor, kept place and pointer time are all unset.
std::optional<QDateTime> EditCursorSection::pasteTarget() const
{
    if (m_editCursor)
        return m_editCursor;
    if (m_pasteAt)
        return m_pasteAt;
    return m_pointerTime;
}
