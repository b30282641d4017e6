#pragma once

#include "records/CalendarInfo.h"
#include "ui/controls/TolvaOptionsDropdown.h"

#include <QList>

class CalendarModel;
class EditorSection;
class QVBoxLayout;
class QWidget;
class SavedEditorScroll;
class TolvaSwatches;

/// The parts the workspace and resource settings pages are built of alike.
namespace workspaces {

/// A column of rows `spacing` apart in `widget`, without margins of its own.
QVBoxLayout* paneColumn(QWidget* widget, int spacing);
/// The page's scroll of `card` over `below`, whose "Save" sends the model's
/// settings draft (while the model lives).
SavedEditorScroll* draftScroll(CalendarModel& model, QWidget* card, QWidget* below);
/// The card's "Colour" section around `swatches`.
EditorSection* colourSection(TolvaSwatches* swatches);
/// The calendars a workspace's availability and bookings rows offer: the
/// writable ones that are not informational, in their order, labelled by
/// their titles.
QList<TolvaOptionsDropdown::Option> calendarChoices(const QList<CalendarInfo>& calendars);
/// The place under the card where the members list goes, 40 px below what
/// comes before it.
QWidget* membersSlot();

} // namespace workspaces
