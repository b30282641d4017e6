#pragma once

// Stand-ins for the editor's flows that later work builds: each keeps its
// name and the least form of its contract, so the real one replaces it
// without touching its callers.

#include <QString>

class CalendarModel;

namespace editorlater {

/// Starts the new-bookable-slots flow for a structure (does nothing yet).
void askNewSlots(CalendarModel& model, const QString& structureId);

} // namespace editorlater
