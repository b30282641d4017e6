/*
 * Checks what a phrase comes to once it has been read: its settings key, the minutes of its clock
 * times, the span it gives a drawn draft and the line of its repeat. Text goes through
 * `eventPhraseRead` with a fixed moment and a fixed Berlin calendar, so results do not hang on the
 * clock or zone of the machine. The phrase is then applied to a drawn start and end by `span`, and
 * the result is compared with instants built by `at` and `dayStart`.
 */
#include "PhraseTestTypes.h"
#include "TestMain.h"
#include "phrase/EventPhrase.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using PhraseClock = EventPhrase::Clock;

namespace {

// Two hours ahead of UTC in June.
Calendar eventPhraseBerlin()
{
    return Calendar { QTimeZone("Europe/Berlin"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
}

// Takes Berlin wall time in 2025 and returns the instant in UTC: at(6, 10, 14) is 12:00 UTC.
// QDateTime compares instants, so a result given in another zone still matches.
QDateTime at(int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(2025, m, d), QTime(h, min), QTimeZone("Europe/Berlin")).toUTC();
}

// Asks the calendar for the first moment of the day. It also serves as the exclusive end of the
// day before: dayStart(6, 12) ends an all-day event on 11 June.
QDateTime dayStart(int m, int d)
{
    return eventPhraseBerlin().startOfDay(QDate(2025, m, d));
}

// Read on Tuesday 10 June 2025 at 14:00.
EventPhrase eventPhraseRead(const QString& text)
{
    return EventPhrase::parse(text, at(6, 10, 14), eventPhraseBerlin());
}

} // namespace

// Needed to carry the type in a test data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace and the class.
Q_DECLARE_METATYPE(std::optional<int>)

class TestEventPhrase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        const EventPhrase empty = eventPhraseRead(QString());
        QCOMPARE(empty, (EventPhrase { QString(), QString() }));
        // The key has twelve entries at fixed positions, where a setting that is not given is an
        // empty string and a flag is "false". `settings` below reads single positions, so
        // inserting an entry shifts what those checks look at.
        QCOMPARE(empty.settings(),
            (QStringList {
                u""_s, u""_s, u""_s, u""_s, u""_s, u"false"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"false"_s }));
        // A clock given by its hour alone is on the hour and fixed: 9 * 60 = 540, and 15 * 60 + 30
        // = 930.
        QCOMPARE(PhraseClock { 9 }.minutes(), 540);
        QVERIFY(PhraseClock { 9 }.fixed);
        QCOMPARE((PhraseClock { 15, 30 }).minutes(), 930);
        QCOMPARE(EventPhrase::codes().first(), u"SU"_s);
        QCOMPARE(EventPhrase::codes().last(), u"SA"_s);
    }

    // The settings key ignores title words and tells settings apart.
    void settings()
    {
        // Both texts differ in one title word, so the phrases differ while their keys must be
        // equal.
        const EventPhrase a
            = eventPhraseRead(u"lunch with a@x.io, b@y.io tomorrow remind me 10 min before alert 1 hour"_s);
        const EventPhrase b
            = eventPhraseRead(u"dinner with a@x.io, b@y.io tomorrow remind me 10 min before alert 1 hour"_s);
        QVERIFY(a != b);
        QCOMPARE(a.settings(), b.settings());
        QCOMPARE(a.settings().at(8), u"a@x.io,b@y.io"_s);
        // Reminders are put in minutes before they enter the key, so "1 hour" shows up as 60.
        QCOMPARE(a.settings().at(10), u"10,60"_s);
        QCOMPARE(eventPhraseRead(u"nothing to see here"_s).settings(), eventPhraseRead(QString()).settings());
        QCOMPARE(eventPhraseRead(u"call 9am et"_s).settings().at(6), u"America/New_York"_s);
        // The minute of the day followed by the fixed flag, so an open 9:00 and a settled one give
        // different keys.
        QCOMPARE(eventPhraseRead(u"9am"_s).settings().at(2), u"540true"_s);
        QVERIFY(eventPhraseRead(u"every 2 weeks"_s).settings() != eventPhraseRead(u"every 3 weeks"_s).settings());
    }

    // Settling the half of the day of open clock times (a draft drawn at 14:00).
    void minutes_data()
    {
        QTest::addColumn<std::optional<PhraseClock>>("from");
        QTest::addColumn<std::optional<PhraseClock>>("to");
        QTest::addColumn<int>("start");
        QTest::addColumn<std::optional<int>>("end");

        // Both helpers return the optional itself, because the type streamed into a row must be
        // exactly the type of its column.
        const auto open = [](int h, int m = 0) { return std::optional<PhraseClock>(PhraseClock { h, m, false }); };
        const auto fixed = [](int h, int m = 0) { return std::optional<PhraseClock>(PhraseClock { h, m, true }); };
        const std::optional<PhraseClock> none;
        const std::optional<int> noEnd;
        QTest::newRow("12:30") << open(12, 30) << none << 750 << noEnd;
        // An open 3 lands in the afternoon, 15 * 60 = 900, whereas the open 9 of the next row
        // stays in the morning at 540.
        QTest::newRow("at 3") << open(3) << none << 900 << noEnd;
        QTest::newRow("9-9:15") << open(9) << open(9, 15) << 540 << std::optional<int>(555);
        QTest::newRow("3-4") << open(3) << open(4) << 900 << std::optional<int>(960);
        // The open end takes the first reading after the start: 1:00 is 60, which lies before 660,
        // so twelve hours are added and it becomes 780.
        QTest::newRow("11-1") << open(11) << open(1) << 660 << std::optional<int>(780);
        QTest::newRow("9-5pm") << open(9) << fixed(17) << 540 << std::optional<int>(1020);
        // The open start moves to the evening to sit near its fixed end: 20:00 is 1200, before
        // 1320. In the row above, 21:00 would fall after 17:00, so 9 stays in the morning.
        QTest::newRow("8-10pm") << open(8) << fixed(22) << 1200 << std::optional<int>(1320);
        // Values of 1440 and more mean the next day: 2:00 is 120, and 120 + 1440 = 1560.
        QTest::newRow("10pm-2am") << fixed(22) << fixed(2) << 1320 << std::optional<int>(1560);
        QTest::newRow("until 5") << none << open(5) << 840 << std::optional<int>(1020);
        // With no start given, the drawn 840 is used. Neither 60 nor 780 comes after it, so the
        // end moves to the next day: 60 + 1440 = 1500.
        QTest::newRow("until 1") << none << open(1) << 840 << std::optional<int>(1500);
        // An end equal to the start means a full day later, not an empty span: 900 + 1440 = 2340.
        QTest::newRow("3pm-3pm") << fixed(15) << fixed(15) << 900 << std::optional<int>(2340);
        QTest::newRow("open start after fixed end") << open(11) << fixed(9) << 660 << std::optional<int>(1980);
    }

    void minutes()
    {
        QFETCH(std::optional<PhraseClock>, from);
        QFETCH(std::optional<PhraseClock>, to);
        QFETCH(int, start);
        QFETCH(std::optional<int>, end);
        // 840 is 14:00, the drawn start, which stands in when the phrase has no start of its own.
        const auto [s, e] = EventPhrase::minutes(from, to, 840);
        QCOMPARE(s, start);
        QCOMPARE(e, end);
    }

    // The span a phrase gives a draft drawn on Tuesday 10 June 2025 from 14:00 to 15:00.
    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("drawnStart");
        QTest::addColumn<QDateTime>("drawnEnd");
        QTest::addColumn<bool>("drawnAllDay");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("rule");

        const QDateTime s = at(6, 10, 14);
        const QDateTime e = at(6, 10, 15);
        // The phrase gives no end, so the drawn length of one hour is kept.
        QTest::newRow("lunch tomorrow 12:30") << u"lunch tomorrow 12:30"_s << s << e << false << at(6, 11, 12, 30)
                                              << at(6, 11, 13, 30) << false << QString();
        QTest::newRow("9-9:15") << u"standup 9-9:15"_s << s << e << false << at(6, 10, 9) << at(6, 10, 9, 15) << false
                                << QString();
        QTest::newRow("over midnight") << u"10pm-2am"_s << s << e << false << at(6, 10, 22) << at(6, 11, 2) << false
                                       << QString();
        QTest::newRow("until 1") << u"until 1"_s << s << e << false << at(6, 10, 14) << at(6, 11, 1) << false
                                 << QString();
        QTest::newRow("for 2 hours") << u"for 2 hours"_s << s << e << false << s << at(6, 10, 16) << false << QString();
        // A drawing of five minutes is widened to fifteen when the phrase gives no length; compare
        // the row "five minutes at least", where a typed length may go down to five.
        QTest::newRow("short drawing") << u"tomorrow"_s << s << at(6, 10, 14, 5) << false << at(6, 11, 14)
                                       << at(6, 11, 14, 15) << false << QString();
        QTest::newRow("all day beats time")
            << u"all day tomorrow 3pm"_s << s << e << false << dayStart(6, 11) << dayStart(6, 12) << true << QString();
        // The end is the start of the day after the last one: Monday is 16 June, so the span ends
        // where 17 June begins.
        QTest::newRow("range of days") << u"friday to monday"_s << s << e << false << dayStart(6, 13) << dayStart(6, 17)
                                       << true << QString();
        // The clock time applies to both days: it starts on Friday at 9:00 and ends on Monday at
        // 9:00 plus the drawn hour.
        QTest::newRow("timed range") << u"friday to monday 9am"_s << s << e << false << at(6, 13, 9) << at(6, 16, 10)
                                     << false << QString();
        QTest::newRow("all-day moved") << u"tomorrow"_s << dayStart(6, 10) << dayStart(6, 11) << true << dayStart(6, 11)
                                       << dayStart(6, 12) << true << QString();
        QTest::newRow("two days kept") << u"friday"_s << dayStart(6, 10) << dayStart(6, 12) << true << dayStart(6, 13)
                                       << dayStart(6, 15) << true << QString();
        // An all-day drawing with equal start and end counts as one day.
        QTest::newRow("same-day all-day end") << u"friday"_s << dayStart(6, 10) << dayStart(6, 10) << true
                                              << dayStart(6, 13) << dayStart(6, 14) << true << QString();
        QTest::newRow("all-day to timed") << u"3pm"_s << dayStart(6, 10) << dayStart(6, 11) << true << at(6, 10, 15)
                                          << at(6, 10, 16) << false << QString();
        // An all-day drawing has no clock time to start from, so a phrase with nothing but an end
        // starts at 9:00.
        QTest::newRow("all-day until 5") << u"until 5"_s << dayStart(6, 10) << dayStart(6, 11) << true << at(6, 10, 9)
                                         << at(6, 10, 17) << false << QString();
        QTest::newRow("fixed zone") << u"sync 3pm est"_s << s << e << false << at(6, 10, 22) << at(6, 10, 23) << false
                                    << QString();
        // The date is taken in the typed zone: 23:00 at UTC-5 on 10 June is 04:00 UTC on the 11th,
        // which is 6:00 in Berlin.
        QTest::newRow("zone's own date") << u"sync 11pm est"_s << s << e << false << at(6, 11, 6) << at(6, 11, 7)
                                         << false << QString();
        QTest::newRow("weekly picks its day") << u"every monday"_s << s << e << false << at(6, 16, 14) << at(6, 16, 15)
                                              << false << u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s;
        QTest::newRow("typed day wins") << u"tomorrow every monday"_s << s << e << false << at(6, 11, 14)
                                        << at(6, 11, 15) << false << u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s;
        // Three weeks from 10 June reach 1 July, which is no longer included. The last moment is
        // 30 June 23:59:59 in Berlin, written as 21:59:59 UTC.
        QTest::newRow("lasts") << u"weekly for 3 weeks"_s << s << e << false << s << e << false
                               << u"RRULE:FREQ=WEEKLY;UNTIL=20250630T215959Z"_s;
        // The count wins over the date, as a recurrence rule must not hold both COUNT and UNTIL.
        QTest::newRow("count") << u"daily 5 times until june 20"_s << s << e << false << s << e << false
                               << u"RRULE:FREQ=DAILY;COUNT=5"_s;
        QTest::newRow("interval") << u"every other week"_s << at(6, 16, 14) << at(6, 16, 15) << false << at(6, 16, 14)
                                  << at(6, 16, 15) << false << u"RRULE:FREQ=WEEKLY;INTERVAL=2"_s;
        QTest::newRow("end before start")
            << u"3pm-2pm"_s << s << e << false << at(6, 10, 15) << at(6, 11, 14) << false << QString();
        QTest::newRow("five minutes at least")
            << u"for 2 minutes"_s << s << e << false << s << at(6, 10, 14, 5) << false << QString();
        QTest::newRow("no length beyond a century")
            << u"for 200000000000000 minutes"_s << s << e << false << s << e << false << QString();
    }

    // A length too long to be one is not read, and one set on a phrase is not drawn.
    void lengthBeyondReach_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("200000000000000 minutes") << 200000000000000.0 * 60;
        QTest::newRow("largest double") << std::numeric_limits<double>::max();
        QTest::newRow("below the lowest") << -std::numeric_limits<double>::max();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void lengthBeyondReach()
    {
        QFETCH(double, seconds);
        const QDateTime s = at(6, 10, 14);
        const EventPhrase typed = eventPhraseRead(u"call for 200000000000000 minutes"_s);
        QVERIFY(!typed.duration);
        QCOMPARE(typed.title, u"call for 200000000000000 minutes"_s);
        EventPhrase phrase = eventPhraseRead(u"call"_s);
        // Sets the length past the reader, so `span` has to guard itself. Converting a double this
        // large, infinite or not a number to an integer is undefined in C++; the drawn end is kept
        // instead.
        phrase.duration = seconds;
        const EventPhrase::Span span = phrase.span(s, at(6, 10, 15), false, eventPhraseBerlin());
        QCOMPARE(span.start, s);
        QCOMPARE(span.end, at(6, 10, 15));
    }

    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, drawnStart);
        QFETCH(QDateTime, drawnEnd);
        QFETCH(bool, drawnAllDay);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QString, rule);
        const EventPhrase::Span span
            = eventPhraseRead(text).span(drawnStart, drawnEnd, drawnAllDay, eventPhraseBerlin());
        QCOMPARE(span.start, start);
        QCOMPARE(span.end, end);
        QCOMPARE(span.allDay, allDay);
        // A missing rule and an empty one count as the same here, which lets rows without a repeat
        // give a plain QString.
        QCOMPARE(span.rule.value_or(QString()), rule);
    }

    void repeatLine()
    {
        using Repeat = EventPhrase::Repeat;
        const Calendar cal = eventPhraseBerlin();
        // An interval of 1 and an empty list of days are left out of the line.
        QCOMPARE((Repeat { u"WEEKLY"_s }).line(dayStart(6, 10), cal), u"RRULE:FREQ=WEEKLY"_s);
        QCOMPARE((Repeat { u"WEEKLY"_s, 2, { u"MO"_s, u"WE"_s } }).line(dayStart(6, 10), cal),
            u"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE"_s);
        Repeat ended { u"DAILY"_s };
        ended.until = dayStart(7, 6);
        // The end day is included: 6 July lasts until 23:59:59 in Berlin, two hours ahead of UTC.
        QCOMPARE(ended.line(dayStart(6, 10), cal), u"RRULE:FREQ=DAILY;UNTIL=20250706T215959Z"_s);
        Repeat months { u"MONTHLY"_s };
        months.lasts = DateComponents { {}, 2, {} };
        // Two months from 31 January reach 31 March, so 30 March is the last day. Summer time
        // begins in Berlin on that day, so its end lies two hours ahead of UTC although the start
        // lies one hour ahead.
        QCOMPARE(months.line(dayStart(1, 31), cal), u"RRULE:FREQ=MONTHLY;UNTIL=20250330T215959Z"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestEventPhrase)
#include "tst_EventPhrase.moc"
