#include "ModelDataSupport.h"
#include "TestMain.h"
#include "model/calendars/CalendarsSection.h"
#include "model/queue/EditQueueSection.h"

#include "records/EventColors.h"

#include <QJsonObject>

namespace {

const QDateTime kNine = ModelEnvironment::local(2026, 12, 16, 9);

CalendarEvent serverEvent(
    const QString& eventId, const QString& title, const QDateTime& start = kNine, const QString& calendarId = u"work"_s)
{
    return eventOf(title, calendarId, start, start.addSecs(3600), false, eventId);
}

CalendarEvent occurrence(const QString& series, int day)
{
    CalendarEvent event
        = serverEvent(series + u"_2026121"_s + QString::number(day), u"Standup %1"_s.arg(day), kNine.addDays(day));
    event.recurringEventId = series;
    return event;
}

} // namespace

class TestModelLayering : public ModelSuite {
    Q_OBJECT

private:
    void advance(std::chrono::milliseconds by) { m_env.clock->advance(by); }

private Q_SLOTS:
    // With nothing in flight, settling or made, the server's list is the answer.
    void nothingInFlight()
    {
        CalendarModel model;
        const QList<CalendarEvent> server { serverEvent(u"b"_s, u"B"_s), serverEvent(u"a"_s, u"A"_s) };
        const QList<CalendarEvent> shown = model.editQueue().layered(server);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).id, server.at(0).id);
        QCOMPARE(shown.at(1).id, server.at(1).id);
    }

    // An accepted edit's copy shows until the server agrees on title, start,
    // end and calendar (colours play no part), or until 20 s have passed.
    void settlingCopy_data()
    {
        QTest::addColumn<QString>("differs");
        QTest::addColumn<int>("afterSeconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("old title") << u"title"_s << 5 << u"New"_s;
        QTest::newRow("old start") << u"start"_s << 5 << u"New"_s;
        QTest::newRow("old end") << u"end"_s << 5 << u"New"_s;
        QTest::newRow("old calendar") << u"calendar"_s << 5 << u"New"_s;
        QTest::newRow("only the colour differs") << u"colour"_s << 5 << u"server"_s;
        QTest::newRow("old title, 19.999 s on") << u"title"_s << 19999 << u"New"_s;
        QTest::newRow("old title, 20 s on") << u"title"_s << 20000 << u"server"_s;
    }
    void settlingCopy()
    {
        QFETCH(QString, differs);
        QFETCH(int, afterSeconds);
        QFETCH(QString, shown);
        CalendarModel model;
        CalendarEvent mine = serverEvent(u"a"_s, u"New"_s);
        model.setEvents({ mine });
        model.editQueue().settle(refOf(u"a"_s));

        CalendarEvent server = mine;
        server.id = QUuid::createUuid();
        if (differs == u"title"_s)
            server.title = u"Old"_s;
        else if (differs == u"start"_s)
            server.start = server.start.addSecs(-60);
        else if (differs == u"end"_s)
            server.end = server.end.addSecs(60);
        else if (differs == u"calendar"_s)
            server.calendarId = u"home"_s;
        else
            server.color = u"#ff0000"_s;
        advance(std::chrono::milliseconds(afterSeconds < 100 ? afterSeconds * 1000 : afterSeconds));
        const QList<CalendarEvent> result = model.editQueue().layered({ server });
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().id, shown == u"server"_s ? server.id : mine.id);
        QCOMPARE(model.editQueue().settling().contains(u"a"_s), shown != u"server"_s);
    }

    // A settled deletion hides the event while the server still lists it.
    void settlingDeletion()
    {
        CalendarModel model;
        model.editQueue().settle(refOf(u"a"_s)); // not among the events: a deletion
        QVERIFY(model.editQueue().layered({ serverEvent(u"a"_s, u"A"_s) }).isEmpty());
        QCOMPARE(model.editQueue().layered({}).size(), 0);
        QVERIFY(model.editQueue().settling().isEmpty());
        QCOMPARE(model.editQueue().layered({ serverEvent(u"a"_s, u"A"_s) }).size(), 1);
    }

    // The series an event id belongs to.
    void seriesId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("series");
        QTest::newRow("instance") << u"abc_20261216T090000Z"_s << u"abc"_s;
        QTest::newRow("plain") << u"abc"_s << u"abc"_s;
        QTest::newRow("leading and repeated") << u"__abc__x"_s << u"abc"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only separators") << u"___"_s << u"___"_s;
    }
    void seriesId()
    {
        QFETCH(QString, id);
        QFETCH(QString, series);
        QCOMPARE(EditQueueSection::seriesId(id), series);
    }

    // A queued change of an event the model does not hold is laid over the
    // server's copy; "colorId" falls back to the calendar's colour.
    void queuedChangeOverServerCopy_data()
    {
        QTest::addColumn<QJsonValue>("colorId");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<std::optional<QString>>("color");
        const std::optional<QString> palette = EventColors::hex(u"3"_s);
        QTest::newRow("palette colour") << QJsonValue(u"3"_s) << u"work"_s << palette;
        QTest::newRow("empty id") << QJsonValue(u""_s) << u"work"_s << std::optional(u"#336699"_s);
        QTest::newRow("unknown id") << QJsonValue(u"99"_s) << u"work"_s << std::optional(u"#336699"_s);
        QTest::newRow("not a text") << QJsonValue(3) << u"work"_s << std::optional(u"#336699"_s);
        QTest::newRow("unknown calendar") << QJsonValue(u""_s) << u"other"_s << std::optional<QString>();
    }
    void queuedChangeOverServerCopy()
    {
        QFETCH(QJsonValue, colorId);
        QFETCH(QString, calendar);
        QFETCH(std::optional<QString>, color);
        CalendarModel model;
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s, true, u"#336699"_s) });
        model.editQueue().queueChange(refOf(u"a"_s, calendar), u"New"_s, std::nullopt, std::nullopt, std::nullopt,
            QJsonObject { { u"colorId"_s, colorId }, { u"free"_s, true }, { u"location"_s, u"Here"_s } });
        CalendarEvent server = serverEvent(u"a"_s, u"Old"_s, kNine, calendar);
        server.color = u"#000000"_s;
        const QList<CalendarEvent> result = model.editQueue().layered({ server });
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().title, u"New"_s);
        QCOMPARE(result.first().color, color);
        QCOMPARE(result.first().free, std::optional(true));
    }

    // An edited event the server's answer lacks stays; an unedited one goes.
    void editedEventKeptWhenUnlisted()
    {
        CalendarModel model;
        model.setEvents({ serverEvent(u"a"_s, u"A"_s), serverEvent(u"b"_s, u"B"_s) });
        model.editQueue().queueChange(refOf(u"a"_s), u"A2"_s, std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(titlesOf(model.editQueue().layered({})), QStringList { u"A"_s });
    }

    // A queued deletion with scope `following` hides the deleted occurrence
    // and the later ones, not the earlier ones; when the server does not list
    // the deleted one, the whole series is hidden.
    void followingDeletionHidesFromItsStart_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("deleted one listed") << true << QStringList { u"Standup 1"_s, u"Standup 2"_s };
        QTest::newRow("deleted one not listed") << false << QStringList();
    }
    void followingDeletionHidesFromItsStart()
    {
        QFETCH(bool, listed);
        QFETCH(QStringList, shown);
        CalendarModel model;
        QList<CalendarEvent> server;
        for (int day = 1; day <= 5; ++day)
            if (listed || day != 3)
                server.append(occurrence(u"s"_s, day));
        model.editQueue().queueDelete(refOf(u"s_20261213"_s), RepeatScope::Following);
        QCOMPARE(titlesOf(model.editQueue().layered(server)), shown);
    }

    // A deletion of the whole series hides every occurrence.
    void allDeletionHidesSeries()
    {
        CalendarModel model;
        model.editQueue().queueDelete(refOf(u"s_20261213"_s), RepeatScope::All);
        QVERIFY(model.editQueue().layered({ occurrence(u"s"_s, 1), occurrence(u"s"_s, 5) }).isEmpty());
    }

    // Two held events with one id in two calendars each show the model's copy
    // of their own calendar; without one (a move) the first with that id.
    void heldCopiesByCalendar()
    {
        CalendarModel model;
        model.setEvents({ serverEvent(u"a"_s, u"Work copy"_s), serverEvent(u"a"_s, u"Home copy"_s, kNine, u"home"_s) });
        model.editQueue().queueChange(refOf(u"a"_s), u"Edited"_s, std::nullopt, std::nullopt, std::nullopt);
        const QList<CalendarEvent> server { serverEvent(u"a"_s, u"W"_s), serverEvent(u"a"_s, u"H"_s, kNine, u"home"_s),
            serverEvent(u"a"_s, u"M"_s, kNine, u"moved"_s) };
        QCOMPARE(titlesOf(model.editQueue().layered(server)),
            (QStringList { u"Work copy"_s, u"Home copy"_s, u"Work copy"_s }));
    }

    // A change of the whole series holds every server occurrence: those the
    // model holds show its copies, the others the server's.
    void seriesChangeHoldsOccurrences()
    {
        CalendarModel model;
        CalendarEvent mine = occurrence(u"s"_s, 1);
        mine.title = u"Mine"_s;
        model.setEvents({ mine });
        model.editQueue().queueChange(
            refOf(u"s_20261211"_s), u"Mine"_s, std::nullopt, std::nullopt, std::nullopt, {}, RepeatScope::All);
        const QList<CalendarEvent> server { serverEvent(u"x"_s, u"Other"_s), occurrence(u"s"_s, 1),
            occurrence(u"s"_s, 2) };
        QCOMPARE(titlesOf(model.editQueue().layered(server)), (QStringList { u"Other"_s, u"Mine"_s, u"Standup 2"_s }));
    }

    // A placeholder of a new event is carried over for 30 s at most.
    void placeholderLife_data()
    {
        QTest::addColumn<int>("afterSeconds");
        QTest::addColumn<bool>("kept");
        QTest::newRow("10 s") << 10 << true;
        QTest::newRow("31 s") << 31 << false;
    }
    void placeholderLife()
    {
        QFETCH(int, afterSeconds);
        QFETCH(bool, kept);
        CalendarModel model;
        model.setEvents({ serverEvent(u"a"_s, u"A"_s) });
        model.editQueue().showMade(u"work"_s, u"New"_s, kNine, kNine.addSecs(1800), std::nullopt);
        advance(std::chrono::seconds(afterSeconds));
        const QStringList expected = kept ? QStringList { u"A"_s, u"New"_s } : QStringList { u"A"_s };
        QCOMPARE(titlesOf(model.editQueue().layered({ serverEvent(u"a"_s, u"A"_s) })), expected);
    }

    // A placeholder takes the server's ids and settles once it is made.
    void madeAsSettles()
    {
        CalendarModel model;
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s, true, u"#336699"_s, u"Work"_s) });
        const QUuid id = model.editQueue().showMade(u"work"_s, u"New"_s, kNine, kNine.addSecs(1800), u"99"_s);
        QCOMPARE(model.events().first().calendar, u"Work"_s);
        QCOMPARE(model.events().first().color, std::optional(u"#336699"_s));
        QVERIFY(!model.events().first().availability);
        model.editQueue().madeAs(id, refOf(u"n1"_s));
        QVERIFY(model.editQueue().madeShown().isEmpty());
        QCOMPARE(model.events().first().eventId, std::optional(u"n1"_s));
        QVERIFY(model.editQueue().settling().contains(u"n1"_s));
        // The server's stale copy does not replace the made one while it settles.
        QCOMPARE(titlesOf(model.editQueue().layered({ serverEvent(u"n1"_s, u"Old"_s) })), QStringList { u"New"_s });
    }

    // Listings of edited events are kept from the model's own layers.
    void keepingQueuedListings()
    {
        CalendarModel model;
        const Structure structure = structureOf(u"s1"_s);
        model.setLayers({ StructureLayer { structure,
            { listingOf(kNine.addSecs(7200), kNine.addSecs(9000), u"a"_s), listingOf(kNine, kNine.addSecs(60)) },
            {} } });
        model.editQueue().queueChange(
            refOf(u"a"_s), std::nullopt, kNine.addSecs(7200), kNine.addSecs(9000), std::nullopt);
        const QList<StructureLayer> fresh {
            StructureLayer { structure,
                { listingOf(kNine, kNine.addSecs(1800), u"a"_s), listingOf(kNine, kNine.addSecs(600), u"b"_s) },
                { Span { kNine, kNine.addSecs(3600) } } },
            StructureLayer { structureOf(u"s2"_s), { listingOf(kNine, kNine.addSecs(1800), u"a"_s) }, {} }
        };
        const QList<StructureLayer> kept = model.editQueue().keepingQueued(fresh);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).listings.size(), 2);
        QCOMPARE(kept.at(0).listings.at(0).eventId, std::optional(u"b"_s));
        QCOMPARE(kept.at(0).listings.at(1).start, kNine.addSecs(7200));
        QCOMPARE(kept.at(0).open.size(), 1);
        QVERIFY(kept.at(1).listings.isEmpty()); // a new layer leaves touched listings out
    }

    // One event's detail with its in-flight changes; a deletion changes nothing.
    void detailLayering()
    {
        CalendarModel model;
        EventDetail detail;
        detail.title = u"Old"_s;
        detail.colorId = u"4"_s;
        model.editQueue().queueChange(refOf(u"a"_s), u"New"_s, std::nullopt, std::nullopt,
            QStringList { u"RRULE:FREQ=DAILY"_s },
            QJsonObject { { u"colorId"_s, QJsonValue() }, { u"location"_s, u"Room"_s } });
        model.editQueue().queueDelete(refOf(u"a"_s));
        const EventDetail shown = model.editQueue().layered(detail, refOf(u"a"_s, u"home"_s));
        QCOMPARE(shown.title, u"New"_s);
        QCOMPARE(shown.location, u"Room"_s);
        QVERIFY(!shown.colorId);
        QCOMPARE(shown.recurrence, std::optional(QStringList { u"RRULE:FREQ=DAILY"_s }));
    }

    // Local application: every matching copy, listings by event id alone, and
    // one change notice per call.
    void applyLocally()
    {
        CalendarModel model;
        model.setEvents({ serverEvent(u"a"_s, u"A"_s), serverEvent(u"a"_s, u"A again"_s),
            serverEvent(u"a"_s, u"Other calendar"_s, kNine, u"home"_s) });
        model.setLayers({ StructureLayer { structureOf(u"s1"_s),
            { listingOf(kNine, kNine.addSecs(60), u"a"_s), listingOf(kNine, kNine.addSecs(60)) }, {} } });
        ModelEnvironment::settle();
        QSignalSpy changed(&model, &CalendarModel::changed);
        model.editQueue().applyLocally(
            refOf(u"a"_s), false, [](CalendarEvent& event) { event.title += u"!"_s; },
            [](Listings::Listing& listing) { listing.title = u"moved"_s; });
        QCOMPARE(titlesOf(model.events()), (QStringList { u"A!"_s, u"A again!"_s, u"Other calendar"_s }));
        QCOMPARE(model.layers().first().listings.at(0).title, u"moved"_s);
        QCOMPARE(model.layers().first().listings.at(1).title, QString());
        ModelEnvironment::settle();
        QCOMPARE(changed.size(), 1);

        model.editQueue().applyLocally(refOf(u"a"_s), true);
        QCOMPARE(titlesOf(model.events()), QStringList { u"Other calendar"_s });
        QCOMPARE(model.layers().first().listings.size(), 1);
    }

    // The events are found through the id index: after an edit that gives an
    // event another id, or removes one, the next edit finds the events by
    // their ids as they are now.
    void applyLocallyAfterIdChanges_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("new id") << false << QStringList { u"B!"_s, u"C!"_s };
        QTest::newRow("removed") << true << QStringList { u"C!"_s };
    }
    void applyLocallyAfterIdChanges()
    {
        QFETCH(bool, remove);
        QFETCH(QStringList, titles);
        CalendarModel model;
        model.setEvents({ serverEvent(u"a"_s, u"A"_s), serverEvent(u"c"_s, u"C"_s) });
        const auto exclaim = [](CalendarEvent& event) { event.title += u"!"_s; };
        // An edit that keeps the ids keeps the index it was found through.
        model.editQueue().applyLocally(refOf(u"c"_s), false, [](CalendarEvent&) {});
        if (remove) {
            model.editQueue().applyLocally(refOf(u"a"_s), true);
        } else {
            model.editQueue().applyLocally(refOf(u"a"_s), false, [](CalendarEvent& event) {
                event.eventId = u"b"_s;
                event.title = u"B"_s;
            });
            model.editQueue().applyLocally(refOf(u"b"_s), false, exclaim);
        }
        model.editQueue().applyLocally(refOf(u"a"_s), false, exclaim);
        model.editQueue().applyLocally(refOf(u"c"_s), false, exclaim);
        QCOMPARE(titlesOf(model.events()), titles);
    }

    // A series change moves the other loaded occurrences its scope covers.
    void applyToSeries_data()
    {
        QTest::addColumn<std::optional<RepeatScope>>("scope");
        QTest::addColumn<QStringList>("moved");
        QTest::newRow("none") << std::optional<RepeatScope>() << QStringList();
        QTest::newRow("this") << std::optional(RepeatScope::This) << QStringList();
        QTest::newRow("following") << std::optional(RepeatScope::Following) << QStringList { u"Standup 4"_s };
        QTest::newRow("all") << std::optional(RepeatScope::All) << QStringList { u"Standup 1"_s, u"Standup 4"_s };
    }
    void applyToSeries()
    {
        QFETCH(std::optional<RepeatScope>, scope);
        QFETCH(QStringList, moved);
        CalendarModel model;
        CalendarEvent elsewhere = occurrence(u"s"_s, 2);
        elsewhere.calendarId = u"home"_s;
        model.setEvents({ occurrence(u"s"_s, 1), occurrence(u"s"_s, 3), occurrence(u"s"_s, 4), elsewhere });
        const QList<CalendarEvent> before = model.events();
        model.editQueue().applyToSeries(
            refOf(u"s_20261213"_s), scope, [](CalendarEvent& event) { event.start = event.start.addSecs(7200); });
        QStringList shifted;
        for (qsizetype i = 0; i < before.size(); ++i)
            if (model.events().at(i).start != before.at(i).start)
                shifted.append(model.events().at(i).title);
        QCOMPARE(shifted, moved);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelLayering)
#include "tst_ModelLayering.moc"
