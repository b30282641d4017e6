/*
 * These tests run a real CalendarModel through ModelGridInput and SnapshotBuilder and check the
 * GridSnapshot that comes out. Most follow one path: create the model, let it settle, change its
 * state, wrap it in an input, build, then compare. Two tests look instead at the set of fields
 * that an observer of the model must watch for the picture to stay current. The test environment
 * is the only state the tests share.
 */
#include "TestMain.h"
#include "grid/ModelGridInput.h"
#include "grid/SnapshotBuilder.h"
#include "model/CalendarsSection.h"
#include "model/EditQueueSection.h"
#include "model/EditStateSection.h"
#include "model/ModelTestSupport.h"
#include "model/OverlaySection.h"

#include <QTest>

class ModelGridInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test, while init and cleanup run around every test
    // and every data row, so no test sees what an earlier one left in the environment.
    void initTestCase() { m_env.setUpOnce(); }
    void init() { m_env.reset(); }
    void cleanup() { m_env.tearDown(); }

    void buildsFromTheModel();
    void fieldsHoldWhatTheBuildReads();
    void rightsComeFromTheModel();
    void laysOutTheModelsLoadedDays();
    void allDayBarsTakeTheKeptLengths();
    void loadedDaysChangesAreObserved_data();
    void loadedDaysChangesAreObserved();

private:
    ModelEnvironment m_env;
};

void ModelGridInputTest::buildsFromTheModel()
{
    CalendarModel model;
    ModelEnvironment::settle();
    CalendarEvent event;
    event.calendarId = u"cal"_s;
    event.eventId = u"e1"_s;
    event.title = u"Review"_s;
    // This is the third shown day, counted from 0, which is why the built item is expected on day
    // 2.
    const QDateTime day = model.days().value(2);
    event.start = day.addSecs(9 * 3600);
    event.end = day.addSecs(10 * 3600);
    model.setEvents({ event });
    // The selection key joins "e", the calendar id and the event id with colons. It must equal the
    // key the build gives the event, or the item would not come out selected.
    model.editState().setSelection(Selection { u"e:cal:e1"_s, Selection::Event { event }, {} });

    Calendar calendar;
    // The calendar used for the build takes the model's first weekday, so both agree on where a
    // week starts.
    calendar.firstWeekday = model.firstWeekday();
    const ModelGridInput input(model);
    const GridSnapshot shot = SnapshotBuilder::snapshot(input, false, GridBuildSettings { calendar });
    QCOMPARE(shot.first, model.anchor());
    // The cast is there because QCOMPARE wants both sides to have the same type, and a container's
    // size is not an int.
    QCOMPARE(shot.dayCount, int(model.days().size()));
    QCOMPARE(shot.events.size(), 1);
    QCOMPARE(shot.events[0].key, u"e:cal:e1"_s);
    QCOMPARE(shot.events[0].day, 2);
    // 09:00 is 9 * 60 = 540 minutes into the day.
    QCOMPARE(shot.events[0].from, 540.0);
    QVERIFY(shot.events[0].selected);
    QCOMPARE(*shot.selectedKey, u"e:cal:e1"_s);
    // The build wrote nothing into the model.
    QVERIFY(!model.pieceWindow());
}

void ModelGridInputTest::fieldsHoldWhatTheBuildReads()
{
    const CalendarModel::Changes fields = ModelGridInput::fields();
    // A field the build reads but this set lacks would leave a stale picture after a change. The
    // list is a sample of the set, not its full content.
    for (CalendarModel::Field field : { CalendarModel::Field::Events, CalendarModel::Field::Layers,
             CalendarModel::Field::StyleVersion, CalendarModel::Field::EventTextSize, CalendarModel::Field::Selection,
             CalendarModel::Field::EditRanges, CalendarModel::Field::Anchor, CalendarModel::Field::PeekPreview })
        QVERIFY(fields.has(field));
    // The picture does not depend on these two, so changing them should not cause a rebuild.
    QVERIFY(!fields.has(CalendarModel::Field::SidebarShown));
    QVERIFY(!fields.has(CalendarModel::Field::Toast));
}

// The picture's drawing rights and the listings' events are the model's answers.
void ModelGridInputTest::rightsComeFromTheModel()
{
    CalendarModel model;
    ModelEnvironment::settle();
    GoogleStatus google;
    // With an availability calendar set and shift not held, the first build below allows drawing
    // and range clicks.
    google.availabilityCalendar = GoogleStatus::Calendar { u"A"_s, std::nullopt };
    model.calendars().setGoogle(google);
    Calendar calendar;
    calendar.firstWeekday = model.firstWeekday();
    {
        const ModelGridInput input(model);
        const GridSnapshot shot = SnapshotBuilder::snapshot(input, false, GridBuildSettings { calendar });
        QVERIFY(shot.canDraw);
        QVERIFY(shot.clickRanges);
        Listings::Listing listing;
        listing.eventId = u"A/x"_s;
        listing.calendarId = u"auto"_s;
        // The listing's own calendar id is "auto", yet the reference names calendar "A" and event
        // "x", the two parts of "A/x".
        QCOMPARE(input.ref(listing), std::optional(EventRef { u"A"_s, u"x"_s }));
    }
    // Holding shift takes both rights away. A new input and snapshot are built afterwards, since
    // the first snapshot holds the earlier answers.
    model.overlay().setShiftHeld(true);
    const ModelGridInput input(model);
    const GridSnapshot shot = SnapshotBuilder::snapshot(input, false, GridBuildSettings { calendar });
    QVERIFY(!shot.canDraw);
    QVERIFY(!shot.clickRanges);
}

// The picture covers the model's loaded days, not only the shown ones: a swipe
// carries the next week in, and the outgoing week is still drawn as it slides.
void ModelGridInputTest::laysOutTheModelsLoadedDays()
{
    CalendarModel model;
    ModelEnvironment::settle();
    const Calendar calendar = model.calendar();
    const auto eventOn = [&](const QString& id, int day) {
        CalendarEvent event;
        event.calendarId = u"cal"_s;
        event.eventId = id;
        event.title = id;
        // The day number is an offset from the anchor and may be negative: -3 is three days before
        // the first shown day.
        event.start = calendar.addDays(model.anchor(), day)->addSecs(9 * 3600);
        event.end = event.start.addSecs(3600);
        return event;
    };
    model.setEvents({ eventOn(u"last"_s, -3), eventOn(u"this"_s, 2), eventOn(u"next"_s, 9) });

    const ModelGridInput input(model);
    const GridSnapshot shot = SnapshotBuilder::snapshot(input, false, GridBuildSettings { calendar });
    const CalendarModel::DayOffsets loaded = model.loadedDays();
    // This guards the test itself: the loaded days must reach past the shown week on both sides,
    // or the events on days -3 and 9 would have no reason to appear.
    QVERIFY(loaded.lower < 0 && loaded.upper > 7);
    QCOMPARE(shot.loaded, (DayRange { loaded.lower, loaded.upper }));
    QStringList days;
    for (const GridItem& item : shot.events)
        days.append(item.title + u' ' + QString::number(item.day));
    // Sorting makes the comparison independent of the order in which the build lists the events.
    days.sort();
    QCOMPARE(days, (QStringList { u"last -3"_s, u"next 9"_s, u"this 2"_s }));
}

// An all-day event dragged into the hours takes the length it had before it
// was made all-day; one without a kept length takes an hour.
void ModelGridInputTest::allDayBarsTakeTheKeptLengths()
{
    CalendarModel model;
    ModelEnvironment::settle();
    const Calendar calendar = model.calendar();
    const QDateTime day = *calendar.addDays(model.anchor(), 2);
    CalendarEvent kept;
    kept.calendarId = u"cal"_s;
    kept.eventId = u"kept"_s;
    kept.title = u"kept"_s;
    kept.start = day.addSecs(9 * 3600);
    kept.end = day.addSecs(10 * 3600 + 30 * 60);
    // The times must be kept while the event still has its hours, because the lines below
    // overwrite start and end.
    model.editQueue().keepTimes(kept); // 90 minutes, remembered as it becomes all-day
    kept.allDay = true;
    kept.start = day;
    // An all-day event ends at the midnight after its last day, so a single day ends one calendar
    // day later.
    kept.end = *calendar.addDays(day, 1);
    CalendarEvent fresh = kept;
    // The copy is all-day too, but its new id has no kept length, so it falls back to 60 minutes.
    fresh.eventId = u"fresh"_s;
    fresh.title = u"fresh"_s;
    model.setEvents({ kept, fresh });

    const ModelGridInput input(model);
    const GridSnapshot shot = SnapshotBuilder::snapshot(input, false, GridBuildSettings { calendar });
    // The count is checked first because the loop below would pass without comparing anything if
    // the list were empty.
    QCOMPARE(shot.allDay.size(), 2);
    for (const AllDayItem& item : shot.allDay)
        QCOMPARE(item.timedMinutes, item.event.title == u"kept"_s ? 90.0 : 60.0);
}

// Whatever moves the loaded days reaches the pane as a change of a field it
// observes, so the picture is built again.
void ModelGridInputTest::loadedDaysChangesAreObserved_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("anchor") << u"anchor"_s;
    QTest::newRow("day count") << u"days"_s;
    QTest::newRow("month view") << u"month"_s;
    QTest::newRow("first weekday") << u"weekday"_s;
}

void ModelGridInputTest::loadedDaysChangesAreObserved()
{
    QFETCH(QString, change);
    CalendarModel model;
    // A fixed date keeps the result independent of the day the test runs. It is set before
    // observing starts, so it is not meant to count as a build.
    model.setAnchor(ModelEnvironment::local(2026, 12, 16)); // a Wednesday
    ModelEnvironment::settle();
    QObject receiver;
    int builds = 0;
    model.observe(&receiver, ModelGridInput::fields(), [&] { ++builds; });
    // The old offsets have to be read before the change, as the model gives only its current ones.
    const CalendarModel::DayOffsets before = model.loadedDays();
    if (change == u"anchor"_s)
        model.setAnchor(ModelEnvironment::local(2026, 12, 28));
    else if (change == u"days"_s)
        model.setDayCount(14);
    else if (change == u"month"_s)
        model.setMonth(true);
    else
        model.setFirstWeekday(model.firstWeekday() == 1 ? 2 : 1);
    ModelEnvironment::settle();
    QVERIFY(model.loadedDays() != before);
    // One change may be reported more than once, so the test asks for at least one call, not an
    // exact number.
    QVERIFY(builds > 0);
}

TOLVA_TEST_GUILESS_MAIN(ModelGridInputTest)
#include "tst_ModelGridInput.moc"
