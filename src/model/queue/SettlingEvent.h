#pragma once

#include "records/CalendarEvent.h"

#include <QDateTime>

#include <optional>

/// The model's copy of an event whose edit the server accepted, shown in
/// place of the server's copy until the two agree or `until` has passed.
struct SettlingEvent {
    /// None for a deletion: the event stays hidden while the server still lists it.
    std::optional<CalendarEvent> event;
    QDateTime until;
};
