/*
 * Checks three conversions to JSON: a whole event into an EventSnapshot, the earlier values behind
 * a set of changed properties, and the settings of a poll picked by key. The first two are
 * table-driven: a _data function fills the rows and the function of the same name runs once per
 * row. Whole JSON objects are compared, so an unexpected key fails a row just as a missing one
 * does. Events and the calendar passed to the snapshot share the Berlin zone, which keeps the
 * expected dates independent of the machine's own zone. The conversions are called directly on
 * values built here, without a server.
 */
#include "TestMain.h"
#include "model/CalendarModel.h"
#include "model/PollsSection.h"
#include "model/UndoSection.h"

#include <QJsonArray>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// The day an all-day event falls on depends on the zone it is read in: midnight of 5 March 2024 in
// Berlin is 23:00 on 4 March in UTC. Fixing the zone keeps the dates in the tables stable.
Calendar berlinCalendar()
{
    Calendar calendar = Calendar::current();
    calendar.zone = QTimeZone("Europe/Berlin"_ba);
    return calendar;
}

// For an all-day event the end is exclusive: a single day on 5 March is passed as midnight of the
// 5th to midnight of the 6th.
CalendarEvent eventSnapshotEventAt(const QDateTime& start, const QDateTime& end, bool allDay = false)
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.eventId = u"e1"_s;
    event.title = u"Review"_s;
    event.start = start;
    event.end = end;
    event.allDay = allDay;
    return event;
}

// Leaving out the hour gives midnight, the form the all-day rows use for both ends.
QDateTime eventSnapshotBerlin(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone("Europe/Berlin"_ba));
}

// The neutral starting point: default visibility and default reminders add no key, as the "plain
// detail" row shows with its empty props. Whatever a row expects beyond that comes from the fields
// it sets itself.
EventDetail plainDetail()
{
    EventDetail detail;
    detail.visibility = u"default"_s;
    detail.reminders.useDefault = true;
    return detail;
}

} // namespace

class TestEventSnapshot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a snapshot carries, by what the event and its detail hold.
    void snapshotProps_data()
    {
        // Column names and types must match the QFETCH lines of snapshotProps() exactly, as they
        // are looked up by name at run time.
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<std::optional<EventDetail>>("detail");
        QTest::addColumn<QJsonObject>("props");
        QTest::addColumn<bool>("repeats");
        const CalendarEvent timed
            = eventSnapshotEventAt(eventSnapshotBerlin(2024, 3, 5, 9), eventSnapshotBerlin(2024, 3, 5, 10));
        QTest::newRow("all-day, one day")
            << eventSnapshotEventAt(eventSnapshotBerlin(2024, 3, 5), eventSnapshotBerlin(2024, 3, 6), true)
            << std::optional<EventDetail>()
            << QJsonObject { { u"allDay"_s,
                   QJsonObject { { u"startDate"_s, u"2024-03-05"_s }, { u"endDate"_s, u"2024-03-06"_s } } } }
            << false;
        // With no detail at hand, the event's own flag is the only source for "free".
        CalendarEvent free = timed;
        free.free = true;
        QTest::newRow("free, no detail") << free << std::optional<EventDetail>() << QJsonObject { { u"free"_s, true } }
                                         << false;
        QTest::newRow("plain detail") << timed << std::optional(plainDetail()) << QJsonObject {} << false;
        EventDetail full = plainDetail();
        full.colorId = u"5"_s;
        full.free = true;
        full.visibility = u"private"_s;
        full.location = u"Room 4"_s;
        full.description = u"Notes"_s;
        // With the default switched off, the overrides are what the snapshot carries: here a list
        // with one entry, email at 30 minutes.
        full.reminders.useDefault = false;
        full.reminders.overrides = { EventDetail::Reminder { u"email"_s, 30 } };
        full.timeZone = u"Asia/Tokyo"_s;
        // The snapshot turns the link into the flag true; the address itself is not carried over.
        full.zoom = u"https://zoom.example/1"_s;
        EventDetail::Attendee guest;
        guest.email = u"ann@example.com"_s;
        full.attendees = { guest };
        // Recurrence lines end up in the snapshot's own recurrence field, not in props, so the
        // expected object has no key for them and only "repeats" turns true.
        full.recurrence = QStringList { u"RRULE:FREQ=DAILY"_s };
        QTest::newRow("full detail")
            << timed << std::optional(full)
            << QJsonObject { { u"colorId"_s, u"5"_s }, { u"free"_s, true }, { u"visibility"_s, u"private"_s },
                   { u"location"_s, u"Room 4"_s }, { u"description"_s, u"Notes"_s },
                   { u"reminders"_s, QJsonArray { QJsonObject { { u"method"_s, u"email"_s }, { u"minutes"_s, 30 } } } },
                   { u"timeZone"_s, u"Asia/Tokyo"_s }, { u"zoom"_s, true },
                   { u"attendees"_s, QJsonArray { QJsonObject { { u"email"_s, u"ann@example.com"_s } } } } }
            << true;
        // An all-day event keeps its days, not a zone.
        EventDetail zoned = plainDetail();
        zoned.timeZone = u"Asia/Tokyo"_s;
        QTest::newRow("all-day with a zone")
            << eventSnapshotEventAt(eventSnapshotBerlin(2024, 3, 5), eventSnapshotBerlin(2024, 3, 7), true)
            << std::optional(zoned)
            << QJsonObject { { u"allDay"_s,
                   QJsonObject { { u"startDate"_s, u"2024-03-05"_s }, { u"endDate"_s, u"2024-03-07"_s } } } }
            << false;
    }
    void snapshotProps()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(std::optional<EventDetail>, detail);
        QFETCH(QJsonObject, props);
        QFETCH(bool, repeats);
        const EventSnapshot snapshot(event, detail, berlinCalendar());
        QCOMPARE(snapshot.props, props);
        // Compares only whether there are recurrence lines, not what they say.
        QCOMPARE(snapshot.recurrence.has_value(), repeats);
        QCOMPARE(snapshot.calendarId, u"work"_s);
        QCOMPARE(snapshot.start, event.start);
    }

    // The earlier values of a change's properties, or none.
    void undoProps_data()
    {
        QTest::addColumn<QJsonObject>("props");
        QTest::addColumn<std::optional<EventDetail>>("detail");
        // An empty optional means no earlier values can be given at all, which is different from
        // an object without keys.
        QTest::addColumn<std::optional<QJsonObject>>("earlier");
        // An explicit null stands for "was not set". It has to be Null and not Undefined, because
        // a QJsonObject drops a key that is given an undefined value.
        const QJsonValue null(QJsonValue::Null);
        // The result has the keys of the change but the values of the detail: colour "3" gives
        // null since the plain detail has no colour, and free true gives false.
        QTest::newRow("colour and free") << QJsonObject { { u"colorId"_s, u"3"_s }, { u"free"_s, true } }
                                         << std::optional(plainDetail())
                                         << std::optional(QJsonObject { { u"colorId"_s, null }, { u"free"_s, false } });
        EventDetail confidential = plainDetail();
        confidential.visibility = u"confidential"_s;
        QTest::newRow("confidential reads private")
            << QJsonObject { { u"visibility"_s, u"public"_s } } << std::optional(confidential)
            << std::optional(QJsonObject { { u"visibility"_s, u"private"_s } });
        // One unreadable key voids the whole result: "free" alone could be answered, yet no
        // partial object comes back.
        QTest::newRow("a key it cannot read") << QJsonObject { { u"calendarTo"_s, u"x"_s }, { u"free"_s, true } }
                                              << std::optional(plainDetail()) << std::optional<QJsonObject>();
        QTest::newRow("no detail") << QJsonObject { { u"free"_s, true } } << std::optional<EventDetail>()
                                   << std::optional<QJsonObject>();
        // The plain detail has no guests, so the response falls back to "needsAction" instead of
        // making the result empty.
        QTest::newRow("not a guest") << QJsonObject { { u"response"_s, u"accepted"_s } } << std::optional(plainDetail())
                                     << std::optional(QJsonObject { { u"response"_s, u"needsAction"_s } });
        // Values come from this detail, whatever the change asks for: meet is set and gives true,
        // zoom is not and gives false, and the missing resource gives null. A guest's "optional"
        // key is expected here because the flag is set; the guest in the "full detail" row above
        // has none.
        EventDetail rich = plainDetail();
        rich.meet = u"m"_s;
        rich.reminders.useDefault = false;
        rich.reminders.overrides = { EventDetail::Reminder { u"popup"_s, 5 } };
        EventDetail::Attendee guest;
        guest.email = u"b@example.com"_s;
        guest.optional = true;
        rich.attendees = { guest };
        QTest::newRow("links, reminders, guests, resource")
            << QJsonObject { { u"meet"_s, false }, { u"zoom"_s, true }, { u"reminders"_s, null },
                   { u"attendees"_s, QJsonArray {} }, { u"resource"_s, u"r1"_s } }
            << std::optional(rich)
            << std::optional(QJsonObject { { u"meet"_s, true }, { u"zoom"_s, false },
                   { u"reminders"_s, QJsonArray { QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 5 } } } },
                   { u"attendees"_s,
                       QJsonArray { QJsonObject { { u"email"_s, u"b@example.com"_s }, { u"optional"_s, true } } } },
                   { u"resource"_s, null } });
    }
    void undoProps()
    {
        QFETCH(QJsonObject, props);
        QFETCH(std::optional<EventDetail>, detail);
        QFETCH(std::optional<QJsonObject>, earlier);
        QCOMPARE(UndoSection::undoProps(props, detail), earlier);
    }

    // The undo image of poll settings: defaults where the poll has none;
    // keys outside the table are left out.
    void pollValues()
    {
        Poll poll;
        poll.title = u"Lunch"_s;
        const QJsonValue null(QJsonValue::Null);
        // A known key without a value comes back as null, while the unknown "colour" disappears
        // from the result.
        QCOMPARE(PollsSection::pollValues(poll, { u"title"_s, u"avoid"_s, u"colour"_s }),
            (QJsonObject { { u"title"_s, u"Lunch"_s }, { u"avoid"_s, null } }));
        // The poll still has only a title, so these are the fallbacks, and they differ by key: 60
        // for customMinutes, true for holdBusy, an empty string for the description, but null for
        // page and deadline.
        QCOMPARE(PollsSection::pollValues(poll,
                     { u"customMinutes"_s, u"holdBusy"_s, u"holdMode"_s, u"lengthMode"_s, u"page"_s, u"deadline"_s,
                         u"description"_s, u"allowNo"_s }),
            (QJsonObject { { u"customMinutes"_s, 60 }, { u"holdBusy"_s, true }, { u"holdMode"_s, u"none"_s },
                { u"lengthMode"_s, u"page"_s }, { u"page"_s, null }, { u"deadline"_s, null },
                { u"description"_s, u""_s }, { u"allowNo"_s, false } }));
        // The first number is the minutes before and the second the minutes after, so 15 and 5
        // must not swap places in the result.
        poll.avoid = Poll::Avoid { 15, 5 };
        // The deadline is written as ISO text in UTC with a trailing Z and no milliseconds.
        poll.deadline = QDateTime(QDate(2026, 12, 20), QTime(12, 0), QTimeZone::utc());
        QCOMPARE(PollsSection::pollValues(poll, { u"avoid"_s, u"deadline"_s }),
            (QJsonObject { { u"avoid"_s, QJsonObject { { u"minutesBefore"_s, 15 }, { u"minutesAfter"_s, 5 } } },
                { u"deadline"_s, u"2026-12-20T12:00:00Z"_s } }));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TOLVA_TEST_GUILESS_MAIN(TestEventSnapshot)
#include "tst_EventSnapshot.moc"
