#pragma once

#include "records/EventDetail.h"

#include <optional>

class CalendarModel;
class QWidget;
struct Selection;

// The contents the inspector panel shows, made in this one place. Each is a
// widget the panel takes over; the panel pads it by the card's shadow margin.
namespace inspectorcontent {

/// The selected item's card, with the detail prefetched for it when there is one.
QWidget* eventCard(CalendarModel& model, const Selection& selection, const std::optional<EventDetail>& detail);
/// Gives an installed card the current selection (same key: the card keeps its state).
void updateEventCard(QWidget* card, const Selection& selection);
/// Hands an installed event card another event with the detail prefetched for it: the card starts over for it,
/// keeping the rows that show the same. False when `card` is none or either selection needs a card of its own
/// (a draft, a held time, a slot of a listing): build one with `eventCard`.
bool refillEventCard(QWidget* card, const Selection& selection, const std::optional<EventDetail>& detail);
/// The owner's booking form, its fields empty.
QWidget* bookingForm(CalendarModel& model);
/// The floating editor of a structure, page or poll.
QWidget* editPanel(CalendarModel& model);
/// The picked range's panel, on the left of the range when `leftOfRange`.
QWidget* rangePanel(CalendarModel& model, bool leftOfRange);
/// The panel host closed an installed range panel (it stays installed while
/// it fades, until other content replaces it); nothing for other content.
void closeRangePanel(QWidget* content);

} // namespace inspectorcontent
