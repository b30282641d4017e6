/*
 * Checks how typed text for days, clock times, ends and time zones is read, against a fixed now
 * and a Berlin calendar passed in as arguments, so the machine's own date and zone don't decide
 * the results. Qt Test runs a slot such as day() once for each row of its day_data(), and QFETCH
 * picks the columns by name and type. An invalid QDateTime or an hour of -1 in a row means the
 * reader must return no value.
 */
#include "TestMain.h"
#include "base/Clock.h"
#include "phrase/WhenTyping.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Calendar whenTypingBerlin()
{
    return Calendar { QTimeZone("Europe/Berlin"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
}

// Takes Berlin wall time and gives the instant in UTC: 14:00 on 10 June 2025 is 12:00 UTC, 10:30
// on 15 January is 09:30 UTC. QDateTime compares instants, so a result in another zone still
// matches.
QDateTime whenTypingAt(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin")).toUTC();
}

QDateTime whenTypingDayStart(int y, int m, int d)
{
    return whenTypingBerlin().startOfDay(QDate(y, m, d));
}

// Wednesday 15 January 2025, mid-morning.
const QDateTime whenTypingNow = whenTypingAt(2025, 1, 15, 10, 30);

} // namespace

class TestWhenTyping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The day field: the phrase reader first, then the day-first forms.
    void day_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("day"); // invalid: none

        QTest::newRow("tomorrow") << u" tomorrow\t"_s << whenTypingDayStart(2025, 1, 16);
        // A bare weekday is the coming one: Friday is two days after the fixed Wednesday.
        QTest::newRow("weekday needs on") << u"fri"_s << whenTypingDayStart(2025, 1, 17);
        QTest::newRow("dotted, later this year") << u"12.3"_s << whenTypingDayStart(2025, 3, 12);
        // Without a year, a date already passed moves on: 12 January is three days before now, so
        // it is read in 2026.
        QTest::newRow("dotted, passed") << u"12.1"_s << whenTypingDayStart(2026, 1, 12);
        // The comparison is by day, not by instant: today's start lies before 10:30, yet today
        // stays in 2025.
        QTest::newRow("today is not next year") << u"15.1"_s << whenTypingDayStart(2025, 1, 15);
        QTest::newRow("dotted with year") << u"12.3.2026"_s << whenTypingDayStart(2026, 3, 12);
        QTest::newRow("iso without zeros") << u"2026-3-12"_s << whenTypingDayStart(2026, 3, 12);
        QTest::newRow("weekday and month name") << u"Thu 12 Mar 2026"_s << whenTypingDayStart(2026, 3, 12);
        QTest::newRow("full month name") << u"12 March 2026"_s << whenTypingDayStart(2026, 3, 12);
        // 12 March 2025 is a Wednesday; the wrong weekday neither rejects the date nor moves it.
        QTest::newRow("weekday not checked") << u"Mon 12 Mar"_s << whenTypingDayStart(2025, 3, 12);
        // 2025 has no 29 February, so the yearless form gives 1 March, while 31 April with its
        // year typed is refused below.
        QTest::newRow("29 February rolls") << u"29.2"_s << whenTypingDayStart(2025, 3, 1);
        QTest::newRow("no such day") << u"31.4.2025"_s << QDateTime();
        QTest::newRow("nothing") << u"soon"_s << QDateTime();
        QTest::newRow("empty") << u"  "_s << QDateTime();
    }

    void day()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, day);
        const std::optional<QDateTime> read = WhenTyping::day(text, whenTypingNow, whenTypingBerlin());
        // Presence is compared first, so the value is only dereferenced in rows that expect one.
        QCOMPARE(read.has_value(), day.isValid());
        if (read)
            QCOMPARE(*read, day);
    }

    // The time field: phrase clock times, then bare digits.
    void clock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hour"); // -1: none
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("fixed");

        QTest::newRow("3pm") << u"3PM"_s << 15 << 0 << true;
        // An hour that could be morning or afternoon stays as typed with fixed false; start()
        // later turns this same 3 into 15:00.
        QTest::newRow("open 3") << u"3"_s << 3 << 0 << false;
        QTest::newRow("930") << u"930"_s << 9 << 30 << false;
        // The last two digits are the minutes. Hour 14 has only one meaning, so it is fixed,
        // unlike the 9 of 930.
        QTest::newRow("1430") << u"1430"_s << 14 << 30 << true;
        QTest::newRow("930pm") << u"930pm"_s << 21 << 30 << true;
        QTest::newRow("0930 pm") << u"0930 pm"_s << 21 << 30 << true;
        QTest::newRow("minute 60") << u"2460"_s << -1 << 0 << false;
        QTest::newRow("hour 24") << u"2430"_s << -1 << 0 << false;
        QTest::newRow("words") << u"lunch"_s << -1 << 0 << false;
    }

    void clock()
    {
        QFETCH(QString, text);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, fixed);
        const std::optional<WhenTyping::TypedClock> read = WhenTyping::clock(text, whenTypingBerlin(), whenTypingNow);
        QCOMPARE(read.has_value(), hour >= 0);
        // Minute and fixed count only where a time was read. The extra parentheses keep the commas
        // in the braces from splitting the macro's arguments.
        if (read)
            QCOMPARE(read->clock, (EventPhrase::Clock { hour, minute, fixed }));
    }

    void startWithZone()
    {
        const auto typed
            = WhenTyping::start(u"9am london"_s, whenTypingDayStart(2025, 6, 10), whenTypingBerlin(), whenTypingNow);
        QCOMPARE(typed->zone->id(), QByteArray("Europe/London"));
        // 9:00 in London in June is 08:00 UTC, which is 10:00 in Berlin.
        QCOMPARE(typed->start, whenTypingAt(2025, 6, 10, 10));

        const auto open = WhenTyping::start(u"3"_s, whenTypingDayStart(2025, 6, 10), whenTypingBerlin(), whenTypingNow);
        QCOMPARE(open->start, whenTypingAt(2025, 6, 10, 15));
        QVERIFY(!open->zone);
        QVERIFY(!WhenTyping::start(u"soon"_s, whenTypingDayStart(2025, 6, 10), whenTypingBerlin(), whenTypingNow));
    }

    // Read without a "now" of the caller's, a phrase counts its days from the
    // application's clock, which a test may have set, not the system's.
    void readsAtTheAppClock()
    {
        ManualClock clock(whenTypingNow);
        Clock::install(&clock);
        const EventPhrase defaulted = EventPhrase::parse(u"lunch tomorrow"_s);
        // Taken out before the checks: a failing QVERIFY returns at once and would leave a pointer
        // to the local clock installed.
        Clock::install(nullptr);
        QVERIFY(defaulted.day);
        QCOMPARE(Calendar::current().dateOf(*defaulted.day), QDate(2025, 1, 16));
    }

    // The end field: lengths add, clock times roll to the next day when not after the start.
    void end_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("end"); // invalid: none

        const QDateTime two = whenTypingAt(2025, 6, 10, 14);
        QTest::newRow("2h") << two << u"2h"_s << whenTypingAt(2025, 6, 10, 16);
        QTest::newRow("90 min") << two << u"90 min"_s << whenTypingAt(2025, 6, 10, 15, 30);
        QTest::newRow("length needs for") << two << u"an hour"_s << whenTypingAt(2025, 6, 10, 15);
        // A bare number is a time of day, not a length: 15:00, not three hours on at 17:00.
        QTest::newRow("3 is a clock") << two << u"3"_s << whenTypingAt(2025, 6, 10, 15);
        QTest::newRow("16:30") << two << u"16:30"_s << whenTypingAt(2025, 6, 10, 16, 30);
        QTest::newRow("1pm next day") << two << u"1pm"_s << whenTypingAt(2025, 6, 11, 13);
        // An end equal to the start also rolls over, so the event doesn't get a length of zero.
        QTest::newRow("equal is a day later") << two << u"14:00"_s << whenTypingAt(2025, 6, 11, 14);
        // An open 11 may mean 11:00 or 23:00. Neither is after a 23:00 start on that day, so the
        // end is 11:00 on the next.
        QTest::newRow("late start") << whenTypingAt(2025, 6, 10, 23) << u"11"_s << whenTypingAt(2025, 6, 11, 11);
        QTest::newRow("nothing") << two << u"soon"_s << QDateTime();
    }

    void end()
    {
        QFETCH(QDateTime, start);
        QFETCH(QString, text);
        QFETCH(QDateTime, end);
        const std::optional<QDateTime> read = WhenTyping::end(text, start, whenTypingBerlin(), whenTypingNow);
        QCOMPARE(read.has_value(), end.isValid());
        if (read)
            QCOMPARE(*read, end);
    }

    void zone()
    {
        QCOMPARE(
            WhenTyping::zone(u"Europe/London"_s, whenTypingBerlin(), whenTypingNow)->id(), QByteArray("Europe/London"));
        // The offset is compared rather than the id; now is in January, when standard time holds.
        QCOMPARE(
            WhenTyping::zone(u"PST"_s, whenTypingBerlin(), whenTypingNow)->offsetFromUtc(whenTypingNow), -8 * 3600);
        QCOMPARE(WhenTyping::zone(u"york"_s, whenTypingBerlin(), whenTypingNow)->id(), QByteArray("America/New_York"));
        QVERIFY(!WhenTyping::zone(u"  "_s, whenTypingBerlin(), whenTypingNow));
        QVERIFY(!WhenTyping::zone(u"qqqqq"_s, whenTypingBerlin(), whenTypingNow));
    }

    void zoneSearch()
    {
        QCOMPARE(WhenTyping::zones(u"new york"_s, 30, whenTypingBerlin(), whenTypingNow).first().id(),
            QByteArray("America/New_York"));

        // An empty search gives a list of common zones, with the calendar's own first.
        const QList<QTimeZone> common = WhenTyping::zones(QString(), 30, whenTypingBerlin(), whenTypingNow);
        QCOMPARE(common.first().id(), QByteArray("Europe/Berlin"));
        QStringList ids;
        for (const QTimeZone& z : common)
            ids.append(QString::fromUtf8(z.id()));
        // removeDuplicates() returns how many it removed, so 0 shows that the ids were distinct.
        QCOMPARE(ids.removeDuplicates(), 0);
        QCOMPARE(ids.size(), 15);

        QVERIFY(WhenTyping::zones(u"a"_s, 30, whenTypingBerlin(), whenTypingNow).size() <= 30);
        // The limit cuts the list: more than three zones may match, but exactly three come back.
        QCOMPARE(WhenTyping::zones(u"a"_s, 3, whenTypingBerlin(), whenTypingNow).size(), 3);
    }

    void length_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << u"0min"_s;
        // Seconds round to the nearest minute, with the half going up: 29 s gives 0min, 30 s gives
        // 1min.
        QTest::newRow("29 s") << 29.0 << u"0min"_s;
        QTest::newRow("30 s") << 30.0 << u"1min"_s;
        QTest::newRow("59 min") << 3540.0 << u"59min"_s;
        QTest::newRow("1 h") << 3600.0 << u"1h"_s;
        QTest::newRow("61 min") << 3660.0 << u"1h 1min"_s;
        // 9000 s is 2 × 3600 + 30 × 60; a part of zero minutes is left out, as in 1h above.
        QTest::newRow("150 min") << 9000.0 << u"2h 30min"_s;
    }

    void length()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(WhenTyping::length(seconds), text);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestWhenTyping)
#include "tst_WhenTyping.moc"
