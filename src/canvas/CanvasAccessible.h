#pragma once

#include <QString>

class CalendarCanvas;
class QAccessibleInterface;
class QDateTime;
struct AllDayItem;
struct GridItem;

/// What a screen reader finds in the calendar canvas: a table named for the
/// days it shows ("Calendar, Monday 14 December to Sunday 20 December"), with
/// a column for each day and a row for each hour, so a reader moves through a
/// day hour by hour ("09:00, Monday 14 December"). The table's children are
/// the days' column headers ("Monday 14 December"), then the hour cells row
/// by row. Each day's header holds that day's events, the all-day bars (under
/// their first shown day) then the timed ones, each named as a person would
/// say it ("Team standup, Monday 14 December, 09:00 to 09:30, Work"),
/// selectable, the selected one focused, pressed as a click selects them. A
/// change of the selected event is announced as a focus change, so moving
/// through the week by keys is read out.
namespace canvasaccessible {

/// Installs the canvas's interface factory once (the canvas calls it when made).
void ensureInstalled();
/// The spoken name of an event item.
QString eventName(const GridItem& item);
/// The spoken name of an all-day bar of a canvas whose first day is `first`
/// ("Holiday, Monday 14 December to Tuesday 15 December, all day, Home").
QString allDayName(const AllDayItem& item, const QDateTime& first);
/// The spoken name of the day in `column` ("Monday 14 December").
QString dayName(const CalendarCanvas& canvas, int column);
/// The spoken name of the days a canvas shows.
QString daysName(const CalendarCanvas& canvas);
/// The key of the event or all-day bar selected now (an all-day bar's with
/// "allday:" before it); empty when none is.
QString selectedKey(const CalendarCanvas& canvas);
/// The item of the event selected now, when it is another than the one of
/// `selectedBefore` (an item key); none otherwise.
QAccessibleInterface* newFocus(CalendarCanvas& canvas, const QString& selectedBefore);
/// Tells a screen reader of `newFocus`, while one listens.
void selectionApplied(CalendarCanvas& canvas, const QString& selectedBefore);

} // namespace canvasaccessible
