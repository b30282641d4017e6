#pragma once

#include "model/EventCopy.h"
#include "model/ModelSection.h"

#include <QDateTime>
#include <QList>

#include <optional>

/// The edit cursor of the grid, where a paste lands (the cursor, the last
/// cursor or the pointer's time) and the event clipboard's copies.
///
/// The cursor is a tracked field of `ModelChanges`, marked when it changes;
/// the last cursor, the pointer's time and the copies notify no view.
class EditCursorSection final : private ModelSection {
public:
    explicit EditCursorSection(CalendarModel& core);

    using Field = ModelField;

    // ===== The edit cursor and where a paste lands (EditCursorSection.cpp) =====

    std::optional<QDateTime> editCursor() const { return m_editCursor; }
    void setEditCursor(const std::optional<QDateTime>& cursor);
    std::optional<QDateTime> pasteAt() const { return m_pasteAt; }
    void setPasteAt(const std::optional<QDateTime>& at) { m_pasteAt = at; }
    std::optional<QDateTime> pointerTime() const { return m_pointerTime; }
    void setPointerTime(const std::optional<QDateTime>& at) { m_pointerTime = at; }
    /// Where a paste lands: the cursor, else the last cursor, else the pointer.
    std::optional<QDateTime> pasteTarget() const;
    /// Clears the selection and the picked range and puts the cursor on the
    /// nearest half hour of the date's day (23:30 at the latest).
    void placeCursor(const QDateTime& date);

    // ===== The event clipboard's copies =====

    /// The copied events; kept across connections, so copies may be pasted anywhere.
    QList<EventCopy> clipboard() const { return m_clipboard; }
    void setClipboard(const QList<EventCopy>& copies) { m_clipboard = copies; }

private:
    std::optional<QDateTime> m_editCursor;
    std::optional<QDateTime> m_pasteAt;
    std::optional<QDateTime> m_pointerTime;
    QList<EventCopy> m_clipboard;
};
