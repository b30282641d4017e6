#include "grid/ModelGridInput.h"
#include "grid/SnapshotBuilder.h"
#include "model/ModelTestSupport.h"

#include <QTest>

class ModelGridInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_env.setUpOnce(); }
    void init() { m_env.reset(); }
    void cleanup() { m_env.tearDown(); }

    void buildsFromTheModel();
    void fieldsHoldWhatTheBuildReads();
    void rightsComeFromTheModel();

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
    const QDateTime day = model.days().value(2);
    event.start = day.addSecs(9 * 3600);
    event.end = day.addSecs(10 * 3600);
    model.setEvents({ event });
    model.setSelection(Selection { u"e:cal:e1"_s, Selection::Event { event }, {} });

    Calendar calendar;
    calendar.firstWeekday = model.firstWeekday();
    const ModelGridInput input(model);
    const GridSnapshot shot = SnapshotBuilder::snapshot(input, false, GridBuildSettings { calendar });
    QCOMPARE(shot.first, model.anchor());
    QCOMPARE(shot.dayCount, int(model.days().size()));
    QCOMPARE(shot.events.size(), 1);
    QCOMPARE(shot.events[0].key, u"e:cal:e1"_s);
    QCOMPARE(shot.events[0].day, 2);
    QCOMPARE(shot.events[0].from, 540.0);
    QVERIFY(shot.events[0].selected);
    QCOMPARE(*shot.selectedKey, u"e:cal:e1"_s);
    // The build wrote nothing into the model.
    QVERIFY(!model.pieceWindow());
}

void ModelGridInputTest::fieldsHoldWhatTheBuildReads()
{
    const CalendarModel::Changes fields = ModelGridInput::fields();
    for (CalendarModel::Field field : { CalendarModel::Field::Events, CalendarModel::Field::Layers,
             CalendarModel::Field::StyleVersion, CalendarModel::Field::EventTextSize, CalendarModel::Field::Selection,
             CalendarModel::Field::EditRanges, CalendarModel::Field::Anchor, CalendarModel::Field::PeekPreview })
        QVERIFY(fields.has(field));
    QVERIFY(!fields.has(CalendarModel::Field::SidebarShown));
    QVERIFY(!fields.has(CalendarModel::Field::Toast));
}

// The picture's drawing rights and the listings' events are the model's answers.
void ModelGridInputTest::rightsComeFromTheModel()
{
    CalendarModel model;
    ModelEnvironment::settle();
    GoogleStatus google;
    google.availabilityCalendar = GoogleStatus::Calendar { u"A"_s, std::nullopt };
    model.setGoogle(google);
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
        QCOMPARE(input.ref(listing), std::optional(EventRef { u"A"_s, u"x"_s }));
    }
    model.setShiftHeld(true);
    const ModelGridInput input(model);
    const GridSnapshot shot = SnapshotBuilder::snapshot(input, false, GridBuildSettings { calendar });
    QVERIFY(!shot.canDraw);
    QVERIFY(!shot.clickRanges);
}

QTEST_GUILESS_MAIN(ModelGridInputTest)
#include "tst_ModelGridInput.moc"
