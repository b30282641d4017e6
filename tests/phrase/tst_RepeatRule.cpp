/*
 * Checks how RepeatRule reads an RRULE line, writes it back, words it as a label and builds rules
 * from a start date. Most cases go through fromLine() and then compare line(), label() or single
 * fields, so a change in the reader can fail tests of the writer too. A slot ending in _data fills
 * a table, and Qt Test runs the slot of the same name once per row. The slots share no state: each
 * builds its own Calendar where it needs one. Expected texts depend on that calendar's zone and
 * locale as much as on the rule.
 */
#include "TestMain.h"
#include "phrase/RepeatRule.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A user one hour ahead of UTC in winter (Berlin), English names.
Calendar berlin()
{
    // The March dates below come before the clock change of 30 March 2025, so the offset is still
    // one hour and the end of a day, 23:59:59, is 22:59:59Z. The United States locale gives "March
    // 11" and "Mar 20, 2025" their order.
    return Calendar { QTimeZone("Europe/Berlin"), 1, QLocale(QLocale::English, QLocale::UnitedStates) };
}

// The day is counted in the calendar's zone. Midnight in Berlin on 10 March is 23:00 UTC on 9
// March, so code that took the date from the UTC form would be a day early.
QDateTime dayIn(const Calendar& cal, int y, int m, int d)
{
    return cal.startOfDay(QDate(y, m, d));
}

} // namespace

class TestRepeatRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Reading then writing: what the model holds is written in its fixed order.
    void roundTrip_data()
    {
        // Column names and types must match the QFETCH calls in roundTrip(), which look them up by
        // name at run time.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("written");

        // An interval of 1 is the default and is left out, so a line with it and a line without it
        // write the same text.
        QTest::newRow("interval 1 dropped")
            << u"RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE"_s << u"RRULE:FREQ=WEEKLY;BYDAY=MO,WE"_s;
        // Only the key is matched in any case. The value is not: FREQ=weekly is refused in
        // unreadable_data().
        QTest::newRow("keys any case") << u"RRULE:freq=WEEKLY"_s << u"RRULE:FREQ=WEEKLY"_s;
        // A number that cannot be read costs only its own part. The interval falls back to 1,
        // which is not written.
        QTest::newRow("bad interval") << u"RRULE:FREQ=DAILY;INTERVAL=abc"_s << u"RRULE:FREQ=DAILY"_s;
        QTest::newRow("bad count") << u"RRULE:FREQ=DAILY;COUNT=x"_s << u"RRULE:FREQ=DAILY"_s;
        QTest::newRow("empty pieces") << u"RRULE:FREQ=DAILY;;BYDAY=MO,,TU"_s << u"RRULE:FREQ=DAILY;BYDAY=MO,TU"_s;
        // An equals sign at the start of a piece is skipped, so =FREQ=DAILY still gives the
        // frequency. The lone = and the COUNT= without a value leave nothing behind.
        QTest::newRow("leading equals dropped") << u"RRULE:=FREQ=DAILY;=;COUNT="_s << u"RRULE:FREQ=DAILY"_s;
        // The key ends at the first equals sign, so the value here is the single code MO=TU, kept
        // as it stands.
        QTest::newRow("first equals splits") << u"RRULE:FREQ=DAILY;BYDAY=MO=TU"_s << u"RRULE:FREQ=DAILY;BYDAY=MO=TU"_s;
        // Day codes are neither checked nor put in upper case, so a code is written exactly as it
        // was read.
        QTest::newRow("codes as written") << u"RRULE:FREQ=MONTHLY;BYDAY=-1fr"_s << u"RRULE:FREQ=MONTHLY;BYDAY=-1fr"_s;
        QTest::newRow("order is ours") << u"RRULE:COUNT=3;BYDAY=TU;INTERVAL=2;FREQ=WEEKLY"_s
                                       << u"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;COUNT=3"_s;
        // Parts the model does not hold are written back unchanged, after the modelled ones.
        QTest::newRow("bymonthday kept") << u"RRULE:FREQ=MONTHLY;BYMONTHDAY=15"_s
                                         << u"RRULE:FREQ=MONTHLY;BYMONTHDAY=15"_s;
        QTest::newRow("several kept") << u"RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;WKST=SU"_s
                                      << u"RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;WKST=SU"_s;
        // COUNT moves ahead of BYMONTH because the modelled parts come first. BYMONTH and
        // BYMONTHDAY keep their own order.
        QTest::newRow("yearly bymonth") << u"RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=10;COUNT=4"_s
                                        << u"RRULE:FREQ=YEARLY;COUNT=4;BYMONTH=3;BYMONTHDAY=10"_s;
        // An UNTIL is written as read: its time of day stays, a date-only one stays date-only, and one
        // we cannot read still ends the series.
        QTest::newRow("until time kept") << u"RRULE:FREQ=DAILY;UNTIL=20250310T090000Z"_s
                                         << u"RRULE:FREQ=DAILY;UNTIL=20250310T090000Z"_s;
        QTest::newRow("date-only until kept")
            << u"RRULE:FREQ=DAILY;UNTIL=20250310"_s << u"RRULE:FREQ=DAILY;UNTIL=20250310"_s;
        // This end cannot be read as a time, yet its text takes the place of UNTIL, after BYDAY,
        // and does not go with the kept parts at the end.
        QTest::newRow("floating until kept") << u"RRULE:FREQ=WEEKLY;UNTIL=20250310T090000;BYDAY=MO"_s
                                             << u"RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20250310T090000"_s;
        // A rule with both ends writes just the UNTIL, whichever came first in the line.
        QTest::newRow("until with count")
            << u"RRULE:FREQ=DAILY;COUNT=5;UNTIL=20250310T225959Z"_s << u"RRULE:FREQ=DAILY;UNTIL=20250310T225959Z"_s;
    }

    void roundTrip()
    {
        QFETCH(QString, line);
        QFETCH(QString, written);
        const std::optional<RepeatRule> rule = RepeatRule::fromLine(line);
        // Stops the row here when nothing was read, since the next line dereferences the optional.
        QVERIFY(rule);
        QCOMPARE(rule->line(berlin()), written);
    }

    // Lines that are not a rule we can hold.
    void unreadable_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("lower-case frequency") << u"RRULE:FREQ=weekly"_s;
        QTest::newRow("lower-case prefix") << u"rrule:FREQ=WEEKLY"_s;
        // The frequency is the one part a rule cannot do without. A bad interval or count, by
        // contrast, leaves the rule readable.
        QTest::newRow("no frequency") << u"RRULE:INTERVAL=2"_s;
        QTest::newRow("hourly") << u"RRULE:FREQ=HOURLY"_s;
        QTest::newRow("other line") << u"EXDATE:20250310T090000Z"_s;
        // The prefix has to start the line, as blanks are not trimmed.
        QTest::newRow("leading blank") << u" RRULE:FREQ=DAILY"_s;
    }

    void unreadable()
    {
        QFETCH(QString, line);
        QVERIFY(!RepeatRule::fromLine(line));
        QVERIFY(!RepeatRule::fromLine(std::nullopt));
    }

    void readsFields()
    {
        // A negative interval is stored as read, not clamped, so users of the field cannot rely on
        // it being at least 1.
        const RepeatRule rule = *RepeatRule::fromLine(u"RRULE:FREQ=WEEKLY;INTERVAL=-2;BYDAY=MO,WE;COUNT=7"_s);
        QCOMPARE(rule.freq, RepeatRule::Freq::weekly);
        QCOMPARE(rule.interval, -2);
        QCOMPARE(rule.byDay, (QStringList { u"MO"_s, u"WE"_s }));
        QCOMPARE(rule.count, 7);
        QVERIFY(!rule.until);

        const RepeatRule dated = *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310"_s);
        // A date-only end is held as midnight UTC of that day, not midnight in the user's zone.
        QCOMPARE(*dated.until, QDateTime(QDate(2025, 3, 10), QTime(0, 0), QTimeZone::utc()));
        // The rule itself is read, and only its until stays empty. The text of the end is still
        // there for line() to write.
        QVERIFY(!RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000"_s)->until);
    }

    // The end as read: the two standard forms, and what is not a time at all.
    void readsUntil_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDateTime>("until");
        const QDateTime none;
        QTest::newRow("date") << u"20250310"_s << QDateTime(QDate(2025, 3, 10), QTime(0, 0), QTimeZone::utc());
        QTest::newRow("time in UTC") << u"20250310T225959Z"_s
                                     << QDateTime(QDate(2025, 3, 10), QTime(22, 59, 59), QTimeZone::utc());
        QTest::newRow("leap day") << u"20240229"_s << QDateTime(QDate(2024, 2, 29), QTime(0, 0), QTimeZone::utc());
        // An impossible date is refused, not rolled over to 2 March.
        QTest::newRow("no such day") << u"20250230"_s << none;
        QTest::newRow("no such month") << u"20251310T090000Z"_s << none;
        QTest::newRow("no such hour") << u"20250310T250000Z"_s << none;
        // The fifth character is the letter O, not a zero.
        QTest::newRow("letters") << u"2025O310"_s << none;
        // The text has the 16 characters of a UTC time, but its month field is "-3". A length
        // check with a plain number conversion would let the sign through, so each place has to
        // hold a digit.
        QTest::newRow("sign") << u"2025-310T090000Z"_s << none;
        // Without the Z the time belongs to no stated zone, so it gives no until.
        QTest::newRow("floating") << u"20250310T090000"_s << none;
    }

    void readsUntil()
    {
        QFETCH(QString, value);
        QFETCH(QDateTime, until);
        const std::optional<RepeatRule> rule = RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL="_s + value);
        QVERIFY(rule);
        // An absent until becomes an invalid QDateTime, which equals the invalid one that the
        // refused rows expect.
        QCOMPARE(rule->until.value_or(QDateTime()), until);
    }

    // A changed end is written the standard way: 23:59:59 of the day in the user's zone, in UTC.
    void changedEndIsRewritten()
    {
        const Calendar cal = berlin();
        RepeatRule rule = *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000Z;BYHOUR=9"_s);
        // The new day ends at 23:59:59 in Berlin, written as 22:59:59Z. The 09:00 of the old end
        // is not carried over, while BYHOUR stays.
        rule.until = dayIn(cal, 2025, 3, 20);
        QCOMPARE(rule.line(cal), u"RRULE:FREQ=DAILY;UNTIL=20250320T225959Z;BYHOUR=9"_s);

        // Choosing a count instead of an end we could not read.
        RepeatRule floating = *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000"_s);
        // Setting the count has to drop the kept text of the end, because an UNTIL would otherwise
        // win over the count.
        floating.count = 4;
        QCOMPARE(floating.line(cal), u"RRULE:FREQ=DAILY;COUNT=4"_s);

        // The user's "no end" wins over an end kept because it could not be read.
        RepeatRule endless = *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000;BYHOUR=9"_s);
        QCOMPARE(endless.line(cal), u"RRULE:FREQ=DAILY;UNTIL=20250310T090000;BYHOUR=9"_s);
        // A rule with an unreadable end already has neither until nor count, so resetting those
        // fields would change nothing. The call to setEnd() is what tells "no end chosen" from
        // "end not understood".
        endless.setEnd(std::nullopt, std::nullopt);
        QCOMPARE(endless.line(cal), u"RRULE:FREQ=DAILY;BYHOUR=9"_s);
        // The two rules agree in until and count and differ only in the kept end, so equality has
        // to look at that too.
        QVERIFY(endless != *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000;BYHOUR=9"_s));
        RepeatRule chosen = *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000"_s);
        chosen.setEnd(dayIn(cal, 2025, 3, 20), std::nullopt);
        QCOMPARE(chosen.line(cal), u"RRULE:FREQ=DAILY;UNTIL=20250320T225959Z"_s);
        RepeatRule readable = *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000Z"_s);
        readable.setEnd(std::nullopt, std::nullopt);
        QCOMPARE(readable.line(cal), u"RRULE:FREQ=DAILY"_s);
        QCOMPARE(readable.label(dayIn(cal, 2025, 3, 10), false, cal), u"Daily"_s);

        // Clearing the end of a rule that had a count.
        RepeatRule counted = *RepeatRule::fromLine(u"RRULE:FREQ=DAILY;COUNT=3"_s);
        // Resetting the field is enough here, since the line had no unreadable end to fall back
        // on.
        counted.count.reset();
        QCOMPARE(counted.line(cal), u"RRULE:FREQ=DAILY"_s);
        QCOMPARE(counted.label(dayIn(cal, 2025, 3, 10), false, cal), u"Daily"_s);
    }

    // Parts beyond the model stay through other changes, and go with a change of frequency.
    void keptPartsFollowTheFrequency()
    {
        const Calendar cal = berlin();
        RepeatRule rule = *RepeatRule::fromLine(u"RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=10"_s);
        rule.interval = 2;
        QCOMPARE(rule.line(cal), u"RRULE:FREQ=YEARLY;INTERVAL=2;BYMONTH=3;BYMONTHDAY=10"_s);
        // Assigning the field is all it takes: parts read for a yearly rule are no longer written
        // once the frequency differs from the one they came with.
        rule.freq = RepeatRule::Freq::monthly;
        QCOMPARE(rule.line(cal), u"RRULE:FREQ=MONTHLY;INTERVAL=2"_s);
        // Equality follows the same rule as writing, so the dropped parts do not make this differ
        // from a freshly built monthly rule.
        QCOMPARE(rule, (RepeatRule { RepeatRule::Freq::monthly, 2 }));
    }

    void writesUntilInUserZone()
    {
        const Calendar cal = berlin();
        // Both ends are set on purpose. The until wins in the text, while the count of 5 stays in
        // the field and shows up once the until is reset below.
        RepeatRule rule { RepeatRule::Freq::weekly, 2, { u"MO"_s, u"WE"_s }, dayIn(cal, 2025, 3, 10), 5, {} };
        QCOMPARE(rule.line(cal), u"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20250310T225959Z"_s);
        // What we wrote reads back to a rule that writes the same text.
        QCOMPARE(RepeatRule::fromLine(rule.line(cal))->line(cal), rule.line(cal));
        rule.until.reset();
        QCOMPARE(rule.line(cal), u"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=5"_s);
    }

    void nth_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("nth");
        // Days count in blocks of seven, (day - 1) / 7 + 1: 7 gives 1, 8 gives 2 and 28 gives 4.
        // From 29 on that would be a fifth, which many months lack, so the answer is -1, the last
        // one.
        QTest::newRow("1st") << 1 << 1;
        QTest::newRow("7th") << 7 << 1;
        QTest::newRow("8th") << 8 << 2;
        QTest::newRow("22nd") << 22 << 4;
        QTest::newRow("28th") << 28 << 4;
        QTest::newRow("29th") << 29 << -1;
        QTest::newRow("31st") << 31 << -1;
    }

    void nth()
    {
        QFETCH(int, day);
        QFETCH(int, nth);
        const Calendar cal = berlin();
        // January has 31 days, so each row is a real date. Day 28 is also the last Tuesday of that
        // month and still counts as the fourth.
        QCOMPARE(RepeatRule::nth(dayIn(cal, 2025, 1, day), cal), nth);
    }

    void factoriesAndPresets()
    {
        const Calendar cal = berlin();
        // 30 January 2025 is a Thursday past the 28th, so nth() gives -1 and the monthly code
        // becomes -1TH.
        const QDateTime lastThursday = dayIn(cal, 2025, 1, 30);
        QCOMPARE(RepeatRule::code(lastThursday, cal), u"TH"_s);
        QCOMPARE(RepeatRule::monthly(lastThursday, cal).byDay, QStringList { u"-1TH"_s });
        QCOMPARE(RepeatRule::weekly(dayIn(cal, 2025, 1, 12), cal).byDay, QStringList { u"SU"_s });

        // 11 March 2025 is a Tuesday, and (11 - 1) / 7 + 1 = 2 makes it the second of its month.
        const auto presets = RepeatRule::presets(dayIn(cal, 2025, 3, 11), cal);
        QStringList titles;
        for (const auto& preset : presets)
            titles.append(preset.first);
        // The order matters as well as the words: the locale check below picks the annual preset
        // by its index, 3.
        QCOMPARE(titles,
            (QStringList { u"Daily"_s, u"Weekly on Tuesday"_s, u"Monthly on the second Tuesday"_s,
                u"Annually on March 11"_s, u"Every weekday (Monday to Friday)"_s }));
        // The list starts on Sunday with no calendar passed in, so it does not follow the user's
        // locale.
        QCOMPARE(RepeatRule::codes().first(), u"SU"_s);
        QCOMPARE(RepeatRule::codes().last(), u"SA"_s);

        // The month and day as the locale words them together.
        for (const auto& [locale, expected] :
            { std::pair { QLocale(QLocale::English, QLocale::UnitedKingdom), u"Annually on 11 March"_s },
                std::pair { QLocale(QLocale::German, QLocale::Germany), u"Annually on 11. März"_s } }) {
            // Only the locale changes. The date takes its wording while "Annually on" stays
            // English.
            const Calendar local { cal.zone, 1, locale };
            QCOMPARE(RepeatRule::presets(dayIn(local, 2025, 3, 11), local).at(3).first, expected);
        }
    }

    void labels_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<QString>("label");

        // A rule equal to one of the presets for the start date takes that preset's title. Other
        // rules are worded part by part.
        QTest::newRow("preset") << u"RRULE:FREQ=WEEKLY;BYDAY=TU"_s << false << u"Weekly on Tuesday"_s;
        QTest::newRow("weekday preset") << u"RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"_s << false
                                        << u"Every weekday (Monday to Friday)"_s;
        // Equality compares the days in order, so this is not the weekday preset, and the days are
        // listed as written.
        QTest::newRow("weekdays in another order")
            << u"RRULE:FREQ=WEEKLY;BYDAY=FR,MO,TU,WE,TH"_s << false << u"Every week on Fri, Mon, Tue, Wed, Thu"_s;
        QTest::newRow("weekly without days") << u"RRULE:FREQ=WEEKLY"_s << false << u"Every week"_s;
        QTest::newRow("yearly") << u"RRULE:FREQ=YEARLY"_s << false << u"Annually on March 11"_s;
        QTest::newRow("count") << u"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=5"_s << false
                               << u"Every 2 weeks on Mon, Wed, 5 times"_s;
        // Wrapping turns the blank after "on" and the blanks between the groups into line breaks.
        // The list of days stays on one line.
        QTest::newRow("wrapped") << u"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=5"_s << true
                                 << u"Every 2 weeks on\nMon, Wed,\n5 times"_s;
        QTest::newRow("one time") << u"RRULE:FREQ=DAILY;COUNT=1"_s << false << u"Every day, 1 time"_s;
        // What the words cannot say is owned up to: "Every month" never stands for a rule with more in it.
        QTest::newRow("monthly other day")
            << u"RRULE:FREQ=MONTHLY;BYDAY=1TU"_s << false << u"Every month on Tue, custom"_s;
        QTest::newRow("day from the month's end")
            << u"RRULE:FREQ=MONTHLY;BYMONTHDAY=-3"_s << false << u"Every month, custom"_s;
        QTest::newRow("another month day")
            << u"RRULE:FREQ=MONTHLY;BYMONTHDAY=15"_s << false << u"Every month, custom"_s;
        // The start is on the 11th, so this part adds nothing to say and "custom" is left off. The
        // monthly preset is by weekday, so its title does not apply.
        QTest::newRow("the start's own month day")
            << u"RRULE:FREQ=MONTHLY;BYMONTHDAY=11"_s << false << u"Every month"_s;
        // It means the same as the annual preset, but the extra parts make the two unequal, hence
        // "Every year" and not "Annually on March 11".
        QTest::newRow("the start's own date")
            << u"RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=11"_s << false << u"Every year"_s;
        QTest::newRow("set position") << u"RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"_s << false
                                      << u"Every month on Mon, Tue, Wed, Thu, Fri, custom"_s;
        QTest::newRow("week number") << u"RRULE:FREQ=YEARLY;BYWEEKNO=20"_s << false << u"Every year, custom"_s;
        QTest::newRow("week start says nothing")
            << u"RRULE:FREQ=WEEKLY;BYDAY=MO;WKST=SU"_s << false << u"Every week on Mon"_s;
        // There is no date to show, so "custom" is the sign that the series has an end the label
        // cannot word.
        QTest::newRow("unreadable end") << u"RRULE:FREQ=DAILY;UNTIL=20250310T090000"_s << false
                                        << u"Every day, custom"_s;
        QTest::newRow("custom, wrapped") << u"RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1;COUNT=3"_s << true
                                         << u"Every 2 months,\n3 times,\ncustom"_s;
        QTest::newRow("unknown code") << u"RRULE:FREQ=WEEKLY;BYDAY=XX"_s << false << u"Every week"_s;
        // The stored 0 is shown as it is, with the plural that unit() gives for it.
        QTest::newRow("zero interval") << u"RRULE:FREQ=DAILY;INTERVAL=0"_s << false << u"Every 0 days"_s;
        // 22:59:59Z is 23:59:59 in Berlin, still 20 March. As in the written line, the until hides
        // the count.
        QTest::newRow("until over count")
            << u"RRULE:FREQ=DAILY;COUNT=5;UNTIL=20250320T225959Z"_s << false << u"Every day, until Mar 20, 2025"_s;
    }

    void labels()
    {
        QFETCH(QString, line);
        QFETCH(bool, wrapped);
        QFETCH(QString, label);
        const Calendar cal = berlin();
        // Each row must be a readable line, as the optional is not checked. The start, Tuesday 11
        // March 2025, decides which rows match a preset.
        QCOMPARE(RepeatRule::fromLine(line)->label(dayIn(cal, 2025, 3, 11), wrapped, cal), label);
    }

    // Equal rules write equal lines: a rule with parts beyond the model is not a preset.
    void equality()
    {
        const Calendar cal = berlin();
        QCOMPARE(*RepeatRule::fromLine(u"RRULE:FREQ=DAILY"_s), RepeatRule::daily());
        QVERIFY(*RepeatRule::fromLine(u"RRULE:FREQ=MONTHLY;BYMONTHDAY=15"_s)
            != *RepeatRule::fromLine(u"RRULE:FREQ=MONTHLY"_s));
        // The kept text of a readable end adds no "custom": 09:00Z is 10:00 in Berlin, so the day
        // is 10 March.
        QCOMPARE(RepeatRule::fromLine(u"RRULE:FREQ=DAILY;UNTIL=20250310T090000Z"_s)
                     ->label(dayIn(cal, 2025, 3, 1), false, cal),
            u"Every day, until Mar 10, 2025"_s);
    }

    void units()
    {
        QCOMPARE(RepeatRule::unit(RepeatRule::Freq::monthly, 1), u"month"_s);
        // Only 1 takes the singular, so 0 is worded as "0 years".
        QCOMPARE(RepeatRule::unit(RepeatRule::Freq::yearly, 0), u"years"_s);
        QCOMPARE(RepeatRule::fromString(u"DAILY"_s), RepeatRule::Freq::daily);
        // The name has to match in case, which is why fromLine() refuses FREQ=weekly.
        QVERIFY(!RepeatRule::fromString(u"daily"_s));
        QCOMPARE(RepeatRule::allFreqs().size(), 4);
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output has to be included after it, or its
// meta-object code would be missing.
TOLVA_TEST_GUILESS_MAIN(TestRepeatRule)
#include "tst_RepeatRule.moc"
