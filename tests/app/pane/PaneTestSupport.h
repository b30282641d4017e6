/*
 * Builds calendar records, grid items and polls with the few fields the tests look at, and leaves
 * the others at their defaults. An event from calendarEvent can be wrapped by eventItem, and
 * options from option go into poll. Nothing is registered anywhere: each maker returns a value
 * that the caller owns.
 */
#pragma once

// Small makers shared by the calendar pane's suites.

#include "grid/GridItem.h"
#include "model/core/CalendarModel.h"
#include "model/undo/UndoSection.h"
#include "records/CalendarInfo.h"
#include "records/Poll.h"

using namespace Qt::StringLiterals;

namespace panetest {

inline CalendarEvent calendarEvent(const QString& calendarId, const QString& eventId, const QString& title,
    const QDateTime& start, const QDateTime& end)
{
    CalendarEvent made;
    made.calendarId = calendarId;
    // The id doubles as the calendar's name.
    made.calendar = calendarId;
    made.eventId = eventId;
    made.title = title;
    made.start = start;
    made.end = end;
    return made;
}

inline CalendarInfo calendar(const QString& id, const QString& role)
{
    CalendarInfo info;
    info.id = id;
    info.summary = id;
    info.accessRole = role;
    return info;
}

inline GridItem eventItem(const CalendarEvent& event, const QString& key)
{
    GridItem item;
    item.key = key;
    item.role = GridItem::Role::Event;
    item.source.value = GridItem::Source::Event { event };
    // Reference and title are taken from the event, so they agree with the copy in `source`; the
    // key is up to the caller.
    item.ref = event.ref();
    item.title = event.title;
    return item;
}

inline GridItem markItem(const QString& id)
{
    GridItem item;
    item.key = id;
    item.role = GridItem::Role::Mark;
    item.source.value = GridItem::Source::Mark { id };
    item.title = u"mark"_s;
    return item;
}

inline Poll::Option option(const QString& id, const QDateTime& start, std::optional<bool> disabled = std::nullopt)
{
    Poll::Option made;
    made.optionId = id;
    made.start = start;
    // Each option lasts one hour, 3600 seconds.
    made.end = start.addSecs(3600);
    // Left out, `disabled` stays unset, which is distinct from false.
    made.disabled = disabled;
    return made;
}

inline Poll poll(const QString& id, const QList<Poll::Option>& options, bool quick = false)
{
    Poll made;
    made.id = id;
    made.title = u"Lunch"_s;
    made.status = u"open"_s;
    made.bookingType.id = quick ? Poll::quickType() : u"s1"_s;
    made.options = options;
    return made;
}

inline QStringList undoNames(const CalendarModel& model)
{
    // The names keep the order of the undo stack.
    QStringList names;
    for (const UndoStep& step : model.undoHistory().undoStack())
        names.append(step.name);
    return names;
}

} // namespace panetest
