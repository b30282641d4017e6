#pragma once

// The widgets of a new draft's own rows: the guests read from its typed
// title with the poll button, the asked-for video call, the reminders read
// from the title, and free/busy with visibility over the card's draft state.

#include "app/panel/CardView.h"

class QWidget;

namespace DraftRows {

/// The guests, one line each, and the poll button when `poll`.
QWidget* people(InspectorView& view, const QStringList& guests, bool poll);
/// "Google Meet".
QWidget* video();
/// One line per reminder read from the title.
QWidget* reminders(const QList<int>& minutes);
/// Busy or free and the visibility menu, over the card's draft state.
QWidget* freeBusy(InspectorView& view);

} // namespace DraftRows
