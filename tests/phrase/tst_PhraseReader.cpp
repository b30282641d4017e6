/*
 * Checks the reading of typed text from the bottom up: splitting into words, reading amounts, and
 * then what a whole phrase yields. Most tests go through `read`, which parses with a fixed moment
 * and calendar and hands on known places and people. Words that were understood are covered by
 * tokens and as a rule leave the title, so rows often state the title or the tokens beside the
 * value, which catches a right value read from the wrong words. The word and amount tests call
 * Reader directly and skip the rest of the parsing.
 */
#include "PhraseTestTypes.h"
#include "TestMain.h"
#include "phrase/EventPhrase.h"
#include "phrase/Reader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Kind = EventPhrase::Kind;

namespace {

// Has a United States locale on purpose or not, the rows below still read "3/5" with the day
// first, so the order of day and month does not follow this locale.
Calendar phraseReaderBerlin()
{
    return Calendar { QTimeZone("Europe/Berlin"), 2, QLocale(QLocale::English, QLocale::UnitedStates) };
}

// Wednesday 15 January 2025, mid-morning.
QDateTime now()
{
    return QDateTime(QDate(2025, 1, 15), QTime(10, 30), QTimeZone("Europe/Berlin"));
}

// The first moment of a Berlin day, the form in which the phrase gives its days. In January that
// is 23:00 UTC on the day before.
QDateTime day(int y, int m, int d)
{
    return phraseReaderBerlin().startOfDay(QDate(y, m, d));
}

// Places and people are empty unless a test passes them, so names found in the other tests are
// judged by their words alone. People map a name to an address.
EventPhrase read(const QString& text, const QStringList& places = {}, const QHash<QString, QString>& people = {})
{
    return EventPhrase::parse(text, now(), phraseReaderBerlin(), places, people);
}

// Puts one quotation mark in front of a word that is flagged as quoted, so that a single list of
// strings checks both the text and the flag. The mark is not part of the word.
QStringList texts(const QList<Reader::Word>& words)
{
    QStringList result;
    for (const Reader::Word& w : words)
        result.append(w.quoted ? u"\""_s + w.text : w.text);
    return result;
}

// The words of the text the tokens cover, "|" between tokens.
QString tokenTexts(const EventPhrase& p)
{
    // Token ranges are positions in the phrase's own text, so cutting them out also checks their
    // location and length. A phrase without tokens gives an empty string, which rows write as
    // QString().
    QStringList result;
    for (const EventPhrase::Token& t : p.tokens)
        result.append(p.text.mid(t.range.location, t.range.length));
    return result.join(u'|');
}

using PhraseClock = EventPhrase::Clock;
using Repeat = EventPhrase::Repeat;

} // namespace

// Lets the optional types be carried in data columns; like the one in the shared header, it must
// stand at global scope.
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<Repeat>)

class TestPhraseReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tokeniser: words, quotation, outer punctuation, split clock ranges.
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");

        // Brackets, comma and full stop around a word are dropped, and the typographic marks flag
        // just the two words between them.
        QTest::newRow("typographic quotes")
            << u"Dinner \u201CBig Bang\u201D party (at 7pm), tomorrow."_s
            << QStringList { u"Dinner"_s, u"\"Big"_s, u"\"Bang"_s, u"party"_s, u"at"_s, u"7pm"_s, u"tomorrow"_s };
        // A straight mark standing alone between blanks does not close the quotation, so
        // everything after the first one stays quoted. In the next row a typographic closing mark
        // does close it, even when it stands alone.
        QTest::newRow("unclosed straight quote") << u"a \" b \" c"_s << QStringList { u"a"_s, u"\"b"_s, u"\"c"_s };
        QTest::newRow("lone closing mark closes") << u"\u201Cx \u201D y"_s << QStringList { u"\"x"_s, u"y"_s };
        // Because the mark is followed by a comma, the quotation stays open and "y" counts as
        // quoted too.
        QTest::newRow("mark then comma does not close") << u"\"x\", y"_s << QStringList { u"\"x"_s, u"\"y"_s };
        // A stop that may belong to "p.m." is kept, so "3pm." keeps it as well, while "Friday."
        // loses it. A word of nothing but stops shrinks to a single one.
        QTest::newRow("p.m. keeps its stop")
            << u"3 p.m. 3pm. Friday. ..."_s << QStringList { u"3"_s, u"p.m."_s, u"3pm."_s, u"Friday"_s, u"."_s };
        // A range of two clock times is split at its dash into three words, so that later steps
        // see "9", "-" and "5". With a second dash, as in "9-5-3", it is no range and stays whole.
        QTest::newRow("clock range") << u"9-5"_s << QStringList { u"9"_s, u"-"_s, u"5"_s };
        QTest::newRow("en dash range") << u"10:30am\u201311"_s << QStringList { u"10:30am"_s, u"\u2013"_s, u"11"_s };
        // A leading dash becomes a word of its own, so "-3" is not read as a negative number.
        QTest::newRow("dash first") << u"-3"_s << QStringList { u"-"_s, u"3"_s };
        QTest::newRow("not a range") << u"9-5-3"_s << QStringList { u"9-5-3"_s };
        QTest::newRow("blank") << u"  \t "_s << QStringList {};
    }

    void words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(texts(Reader::words(text)), words);
    }

    void wordRanges()
    {
        // The ranges leave out the outer punctuation. "at" starts after the bracket at 1, and
        // "Friday" covers positions 4 to 9 without the stop at 10.
        const QString text = u"(at Friday."_s;
        const QList<Reader::Word> words = Reader::words(text);
        QCOMPARE(words.size(), 2);
        QCOMPARE(words[0].range, (TextRange { 1, 2 }));
        QCOMPARE(words[1].range, (TextRange { 4, 6 }));
        // Parts of a split range keep their places in the original text: "10:30am" starts at 3 and
        // has seven characters, the dash is at 10, and "11" starts at 11.
        const QList<Reader::Word> range = Reader::words(u"at 10:30am\u201311"_s);
        QCOMPARE(range[3].range, (TextRange { 11, 2 }));
        // The lower form treats the typographic apostrophe like the straight one, so a lookup
        // finds a word however it was typed.
        QCOMPARE(Reader::words(u"don\u2019t"_s)[0].lower, Reader::words(u"don't"_s)[0].lower);
    }

    // The title: the text less what was taken, cleaned.
    void title_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tokens");

        // The dash that led to the date goes with it. "Call" shows that a token does not have to
        // leave the title: it is recognised and still kept.
        QTest::newRow("dash before a date") << u"Call Bob - tomorrow"_s << u"Call Bob"_s << u"Call|tomorrow"_s;
        // Nothing is taken here, yet the title is cleaned: the run ", ;" becomes one comma next to
        // its word, and the empty brackets go.
        QTest::newRow("punctuation runs") << u"Lunch , ; with Bob ()"_s << u"Lunch, with Bob"_s << QString();
        QTest::newRow("quoted words stay") << u"Dinner \u201CBig Bang\u201D party (at 7pm), tomorrow."_s
                                           << u"Dinner \u201CBig Bang\u201D party , ."_s << u"at 7pm|tomorrow"_s;
        // The open mark quotes the rest of the text, and quoted words are not read, so "tomorrow
        // 3pm" sets no day and no time.
        QTest::newRow("quote hides the rest") << u"Talk \" tomorrow 3pm"_s << u"Talk \" tomorrow 3pm"_s << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
        // An end needs a repeat to apply to. Without one its words go back to the title instead of
        // being dropped.
        QTest::newRow("end without repeat") << u"conference for 3 days"_s << u"conference for 3 days"_s << QString();
        // The words of both ends leave the title, although just one count takes effect;
        // `pendingEnd` checks which.
        QTest::newRow("two ends") << u"for 3 times yoga 5 times daily"_s << u"yoga"_s << u"for 3 times|5 times|daily"_s;
        // Blank runs of every kind become one space, whichever characters the title holds.
        QTest::newRow("tab and double space") << u"Team\tsync  notes"_s << u"Team sync notes"_s << QString();
        // Blanks outside ASCII count as well, which a comparison with the plain space character
        // would miss.
        QTest::newRow("no-break space") << u"Team\u00A0sync"_s << u"Team sync"_s << QString();
        QTest::newRow("ideographic space") << u"Team\u3000sync"_s << u"Team sync"_s << QString();
        QTest::newRow("accented, double space") << u"Caf\u00E9  Luna"_s << u"Caf\u00E9 Luna"_s << QString();
        QTest::newRow("plain") << u"Caf\u00E9 Luna review"_s << u"Caf\u00E9 Luna review"_s << QString();
    }

    void title()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, tokens);
        const EventPhrase p = read(text);
        QCOMPARE(p.title, title);
        QCOMPARE(tokenTexts(p), tokens);
    }

    void pendingEnd()
    {
        // An end may be typed before its repeat. It is held back until a repeat has been read and
        // then added to it; the last member is the `until` day.
        QCOMPARE(read(u"until jan 30 standup every monday"_s).repeating,
            (Repeat { u"WEEKLY"_s, 1, { u"MO"_s }, std::nullopt, std::nullopt, day(2025, 1, 30) }));
        // Only the last end read on its own is carried out.
        QCOMPARE(read(u"for 3 times yoga 5 times daily"_s).repeating->count, 5);
        // An end of its own is carried out last, over the repeat's own end.
        QCOMPARE(read(u"10 times every day 4 times"_s).repeating->count, 10);
    }

    // Dates, with now on Wednesday 15 January 2025.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QDateTime>>("day");
        QTest::addColumn<QString>("tokens");

        const auto d = [](int y, int m, int dd) { return std::optional<QDateTime>(day(y, m, dd)); };
        const std::optional<QDateTime> none;
        QTest::newRow("tonight") << u"tonight"_s << d(2025, 1, 15) << u"tonight"_s;
        QTest::newRow("2moro") << u"2moro"_s << d(2025, 1, 16) << u"2moro"_s;
        QTest::newRow("the day after tomorrow")
            << u"the day after tomorrow"_s << d(2025, 1, 17) << u"the day after tomorrow"_s;
        QTest::newRow("the today") << u"the today"_s << d(2025, 1, 15) << u"today"_s;
        QTest::newRow("friday") << u"friday"_s << d(2025, 1, 17) << u"friday"_s;
        QTest::newRow("weekday today") << u"wednesday"_s << d(2025, 1, 15) << u"wednesday"_s;
        // On a Wednesday the plain weekday means today, the 15th, and "next" moves it a week on to
        // the 22nd.
        QTest::newRow("next wednesday") << u"next wednesday"_s << d(2025, 1, 22) << u"next wednesday"_s;
        QTest::newRow("next monday") << u"next monday"_s << d(2025, 1, 20) << u"next monday"_s;
        // "Next" means the following week, with Monday as its first day. This Sunday is the 19th,
        // so "next sunday" is the 26th, not the nearest one.
        QTest::newRow("next sunday") << u"next sunday"_s << d(2025, 1, 26) << u"next sunday"_s;
        QTest::newRow("friday next") << u"friday next"_s << d(2025, 1, 24) << u"friday next"_s;
        QTest::newRow("next week") << u"next week"_s << d(2025, 1, 20) << u"next week"_s;
        // The Saturday of the following week, so the 25th and not the 18th.
        QTest::newRow("next weekend") << u"next weekend"_s << d(2025, 1, 25) << u"next weekend"_s;
        QTest::newRow("next month") << u"next month"_s << d(2025, 2, 1) << u"next month"_s;
        QTest::newRow("next year") << u"next year"_s << d(2026, 1, 1) << u"next year"_s;
        QTest::newRow("this week") << u"this week"_s << none << QString();
        QTest::newRow("3 days from now") << u"3 days from now"_s << d(2025, 1, 18) << u"3 days from now"_s;
        QTest::newRow("in 1 week time") << u"in 1 week time"_s << d(2025, 1, 22) << u"in 1 week time"_s;
        // Without "in" the words may just be part of a title, so no date is read and no token is
        // set.
        QTest::newRow("a week needs in") << u"a week"_s << none << QString();
        QTest::newRow("in 2 months") << u"in 2 months"_s << d(2025, 3, 15) << u"in 2 months"_s;
        QTest::newRow("in a fortnight") << u"in a fortnight"_s << d(2025, 1, 29) << u"in a fortnight"_s;
        // A fraction of a week does not give a whole day count to move by here, so the phrase is
        // left unread rather than rounded.
        QTest::newRow("in 1.5 weeks") << u"in 1.5 weeks"_s << none << QString();
        // The offset is added to the weekday and not to today: Friday is the 17th, plus 7 days
        // gives the 24th, and plus 14 in the next row gives the 31st.
        QTest::newRow("friday week") << u"friday week"_s << d(2025, 1, 24) << u"friday week"_s;
        QTest::newRow("friday in 2 weeks") << u"friday in 2 weeks"_s << d(2025, 1, 31) << u"friday in 2 weeks"_s;
        QTest::newRow("the 20th") << u"the 20th"_s << d(2025, 1, 20) << u"the 20th"_s;
        // A day of the month that has passed moves to the next month. Today does not count as
        // passed, so "on the 15th" stays on 15 January.
        QTest::newRow("the 10th rolls") << u"the 10th"_s << d(2025, 2, 10) << u"the 10th"_s;
        QTest::newRow("the 31st rolls over") << u"on the 31st"_s << d(2025, 1, 31) << u"on the 31st"_s;
        QTest::newRow("on the 15th") << u"on the 15th"_s << d(2025, 1, 15) << u"on the 15th"_s;
        // An ordinal needs "the", "on" or a month beside it; alone it could be part of a title.
        QTest::newRow("bare ordinal") << u"15th"_s << none << QString();
        QTest::newRow("5th of march") << u"5th of march"_s << d(2025, 3, 5) << u"5th of march"_s;
        // Without a year, a date that has passed moves to the next year: 10 January lies before
        // the 15th, so it becomes 2026. With the year typed, two rows below, it stays in the past.
        QTest::newRow("jan 10 next year") << u"jan 10"_s << d(2026, 1, 10) << u"jan 10"_s;
        QTest::newRow("jan 15 today") << u"jan 15"_s << d(2025, 1, 15) << u"jan 15"_s;
        QTest::newRow("typed year stays") << u"jan 10 2025"_s << d(2025, 1, 10) << u"jan 10 2025"_s;
        // 1999 is not accepted as a year, so the token ends at "march 5" and the date is read as
        // if no year had been given.
        QTest::newRow("year out of range") << u"march 5 1999"_s << d(2025, 3, 5) << u"march 5"_s;
        // A day past the end of its month runs on into the next one: April has 30 days, so the
        // 31st is 1 May.
        QTest::newRow("31 april") << u"31 april"_s << d(2025, 5, 1) << u"31 april"_s;
        // The day comes first, so this is 3 May. Read the same way, "10/1" in the next row is 10
        // January, which has passed and moves to 2026.
        QTest::newRow("day first") << u"3/5"_s << d(2025, 5, 3) << u"3/5"_s;
        QTest::newRow("day first passed") << u"10/1"_s << d(2026, 1, 10) << u"10/1"_s;
        QTest::newRow("two-digit year") << u"3/5/26"_s << d(2026, 5, 3) << u"3/5/26"_s;
        // There is no month 13, and the numbers are not swapped to make 13 May, so nothing is
        // read.
        QTest::newRow("month 13") << u"5/13"_s << none << QString();
        QTest::newRow("iso past") << u"2025-01-10"_s << d(2025, 1, 10) << u"2025-01-10"_s;
        QTest::newRow("29 feb rolls") << u"29 feb 2025"_s << d(2025, 3, 1) << u"29 feb 2025"_s;
        // The weekday and the date form one token. With the month first, as in the next row, they
        // are two tokens, and the later date replaces the day the weekday had set.
        QTest::newRow("weekday and date") << u"friday 14 march"_s << d(2025, 3, 14) << u"friday 14 march"_s;
        QTest::newRow("weekday then month") << u"friday march 14"_s << d(2025, 3, 14) << u"friday|march 14"_s;
    }

    void dates()
    {
        QFETCH(QString, text);
        // Hides the helper of the same name inside this slot, so expected days have to be made in
        // the data function.
        QFETCH(std::optional<QDateTime>, day);
        QFETCH(QString, tokens);
        const EventPhrase p = read(text);
        QCOMPARE(p.day, day);
        QCOMPARE(tokenTexts(p), tokens);
    }

    void dateRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QString>("tokens");

        QTest::newRow("friday to monday")
            << u"friday to monday"_s << day(2025, 1, 17) << day(2025, 1, 20) << u"friday to monday"_s;
        // Read alone, Wednesday is today, the 15th, which lies before Friday the 17th. A week is
        // added to bring the end after the start.
        QTest::newRow("end moved a week")
            << u"friday to wednesday"_s << day(2025, 1, 17) << day(2025, 1, 22) << u"friday to wednesday"_s;
        QTest::newRow("from and dash") << u"trip from jan 20 - jan 22"_s << day(2025, 1, 20) << day(2025, 1, 22)
                                       << u"from jan 20 - jan 22"_s;
        // The end moves on in whole weeks until it is no longer before the start. From Wednesday
        // 15 January, sixteen weeks lead to Wednesday 7 May, the first one after 3 May.
        QTest::newRow("end weeks before")
            << u"3/5 to today"_s << day(2025, 5, 3) << day(2025, 5, 7) << u"3/5 to today"_s;
    }

    void dateRanges()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QString, tokens);
        const EventPhrase p = read(text);
        QCOMPARE(p.day, first);
        QCOMPARE(p.endDay, last);
        QCOMPARE(tokenTexts(p), tokens);
    }

    void openRange()
    {
        // A "to" with nothing after it opens no range: the day stays as read, there is no last
        // day, and the word goes back to the title.
        const EventPhrase p = read(u"jan 20 to"_s);
        QCOMPARE(p.day, day(2025, 1, 20));
        QVERIFY(!p.endDay);
        QCOMPARE(p.title, u"to"_s);
    }

    // Clock times: the half of the day is fixed only when it is settled.
    void clocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<PhraseClock>>("from");
        QTest::addColumn<std::optional<PhraseClock>>("to");
        QTest::addColumn<QString>("tokens");

        const auto c = [](int h, int m, bool fixed) { return std::optional<PhraseClock>(PhraseClock { h, m, fixed }); };
        const std::optional<PhraseClock> none;
        QTest::newRow("3 pm two words") << u"3 pm"_s << c(15, 0, true) << none << u"3 pm"_s;
        QTest::newRow("3 p.m.") << u"sync 3 p.m."_s << c(15, 0, true) << none << u"3 p.m."_s;
        // The hour is kept as typed and marked open. Choosing between 3:00 and 15:00 is left to
        // `EventPhrase::minutes`.
        QTest::newRow("at 3 open") << u"at 3"_s << c(3, 0, false) << none << u"at 3"_s;
        QTest::newRow("bare number") << u"3"_s << none << none << QString();
        QTest::newRow("3 people") << u"3 people"_s << none << none << QString();
        // An hour of 0 exists only on the 24-hour clock, so the time is settled. The same holds
        // for 17, and a leading zero as in "07" settles it too, while "7:45" stays open.
        QTest::newRow("0:30") << u"0:30"_s << c(0, 30, true) << none << u"0:30"_s;
        // A bare number is not a time, even one that could only be an hour of the 24-hour clock;
        // "at" in the next row makes it one.
        QTest::newRow("bare 17") << u"17"_s << none << none << QString();
        QTest::newRow("at 17") << u"at 17"_s << c(17, 0, true) << none << u"at 17"_s;
        QTest::newRow("at 07") << u"at 07"_s << c(7, 0, true) << none << u"at 07"_s;
        QTest::newRow("at 7:45") << u"at 7:45"_s << c(7, 45, false) << none << u"at 7:45"_s;
        QTest::newRow("12am") << u"12am"_s << c(0, 0, true) << none << u"12am"_s;
        QTest::newRow("noon") << u"noon"_s << c(12, 0, true) << none << u"noon"_s;
        // An hour above 12 contradicts "pm", and the next row has a minute above 59. Both are
        // refused as a whole instead of being trimmed to a valid part.
        QTest::newRow("13pm") << u"13pm"_s << none << none << QString();
        QTest::newRow("5:75") << u"5:75"_s << none << none << QString();
        // The "pm" settles the end alone. The start is handed on open and finds its half of the
        // day later, with the end in view.
        QTest::newRow("3-5pm") << u"3-5pm"_s << c(3, 0, false) << c(17, 0, true) << u"3-5pm"_s;
        QTest::newRow("9 am 5 pm") << u"9 am 5 pm"_s << c(9, 0, true) << c(17, 0, true) << u"9 am 5 pm"_s;
        // A bare number directly before a time is taken as the start of a range. The reverse does
        // not hold: in "2pm 3" the 3 is not read as an end.
        QTest::newRow("3 5pm") << u"3 5pm"_s << c(3, 0, false) << c(17, 0, true) << u"3 5pm"_s;
        QTest::newRow("2pm 3") << u"2pm 3"_s << c(14, 0, true) << none << u"2pm"_s;
        QTest::newRow("10:30am-11") << u"10:30am\u201311"_s << c(10, 30, true) << c(11, 0, false)
                                    << u"10:30am\u201311"_s;
        QTest::newRow("until 5pm") << u"until 5pm"_s << none << c(17, 0, true) << u"until 5pm"_s;
        QTest::newRow("from 9 to 5") << u"from 9 to 5"_s << c(9, 0, false) << c(5, 0, false) << u"from 9 to 5"_s;
        // A bare hour after "to" counts as an end depending on what follows. Before a plain word
        // like "friends" it is a number of things; before a date, as in the next row, it is a
        // time.
        QTest::newRow("to 5 friends") << u"to 5 friends"_s << none << none << QString();
        QTest::newRow("to 5 tomorrow") << u"to 5 tomorrow"_s << none << c(5, 0, false) << u"to 5|tomorrow"_s;
        QTest::newRow("at 5pm not a place") << u"drinks at 5pm"_s << c(17, 0, true) << none << u"at 5pm"_s;
    }

    void clocks()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<PhraseClock>, from);
        QFETCH(std::optional<PhraseClock>, to);
        QFETCH(QString, tokens);
        const EventPhrase p = read(text);
        QCOMPARE(p.from, from);
        QCOMPARE(p.to, to);
        QCOMPARE(tokenTexts(p), tokens);
        // Holds for each row: an "at" that leads to a clock time must not also be read as naming a
        // place.
        QVERIFY(!p.location);
    }

    void durations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds"); // 0: none
        QTest::addColumn<QString>("title");

        QTest::newRow("for 2 hours") << u"for 2 hours"_s << 7200.0 << QString();
        QTest::newRow("2 hours") << u"2 hours"_s << 7200.0 << QString();
        // The half refers to the unit before it: 3600 + 1800 = 5400 seconds.
        QTest::newRow("hour and a half") << u"an hour and a half"_s << 5400.0 << QString();
        QTest::newRow("1h30") << u"1h30"_s << 5400.0 << QString();
        QTest::newRow("90min") << u"90min"_s << 5400.0 << QString();
        QTest::newRow("half an hour") << u"half an hour"_s << 1800.0 << QString();
        QTest::newRow("half hour") << u"half hour"_s << 1800.0 << QString();
        QTest::newRow("hours and minutes") << u"2 hours and 15 minutes"_s << 8100.0 << QString();
        // A bare number after hours is read as minutes: 7200 + 30 * 60 = 9000.
        QTest::newRow("2 hours 30") << u"2 hours 30"_s << 9000.0 << QString();
        // Here another word follows the number, so it stays in the title and the length is one
        // hour. In the next row the text ends after it, and the ten minutes count: 3600 + 600 =
        // 4200.
        QTest::newRow("1 hour 10 with Ann") << u"1 hour 10 with Ann"_s << 3600.0 << u"10 with Ann"_s;
        QTest::newRow("1 hour 10 at the end") << u"1 hour 10"_s << 4200.0 << QString();
        // A week is no length for an event here, so the words stay in the title.
        QTest::newRow("a week") << u"for a week"_s << 0.0 << u"for a week"_s;
        // "a" counts as one for a duration only with more context, so that a title such as this
        // one is not swallowed.
        QTest::newRow("a minute needs for") << u"a minute"_s << 0.0 << u"a minute"_s;
    }

    void durations()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        QFETCH(QString, title);
        const EventPhrase p = read(text);
        QCOMPARE(p.duration.value_or(0), seconds);
        QCOMPARE(p.title, title);
    }

    // Zones follow a clock time.
    void zones_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("zone"); // the identifier; empty: the platform's own fixed-offset zone
        QTest::addColumn<int>("offset"); // seconds from UTC on 15 January 2025
        QTest::addColumn<QString>("title");

        // "EST" is a fixed offset, while "et" in the next row is a named zone whose offset changes
        // with daylight saving. Both are at -5 hours in January, so it is the identifier that
        // tells them apart.
        QTest::newRow("est") << u"call 3pm EST"_s << QByteArray() << -5 * 3600 << u"call"_s;
        QTest::newRow("et follows rules")
            << u"call 3pm et"_s << QByteArray("America/New_York") << -5 * 3600 << u"call"_s;
        QTest::newRow("gmt+2 one word") << u"3pm gmt+2"_s << QByteArray() << 2 * 3600 << QString();
        QTest::newRow("gmt +2 two words") << u"3pm gmt +2"_s << QByteArray() << 2 * 3600 << QString();
        QTest::newRow("wet is zero") << u"3pm wet"_s << QByteArray() << 0 << QString();
        // The typed offset is added to that of the zone: CET is one hour ahead, plus one gives
        // two.
        QTest::newRow("cet+1") << u"3pm cet+1"_s << QByteArray() << 2 * 3600 << QString();
        QTest::newRow("utc+5:30") << u"3pm utc+5:30"_s << QByteArray() << 19800 << QString();
        // Four digits without a colon are hours and minutes: 5 * 3600 + 30 * 60 = 19800.
        QTest::newRow("utc+0530") << u"3pm utc+0530"_s << QByteArray() << 19800 << QString();
        // The sign has to reach the minutes although the hour is zero; taken from the hour's
        // value, it would be lost and give +1800.
        QTest::newRow("utc-0:30") << u"3pm utc-0:30"_s << QByteArray() << -1800 << QString();
        // The zone carries an identifier of its own here, with minutes written only when there are
        // some: "UTC+16", but "UTC-15:30" in the next row.
        QTest::newRow("beyond qt's range") << u"3pm utc+16"_s << QByteArray("UTC+16") << 16 * 3600 << QString();
        QTest::newRow("beyond qt's range, behind")
            << u"3pm utc-15:30"_s << QByteArray("UTC-15:30") << -(15 * 3600 + 1800) << QString();
        // NZDT is 13 hours ahead, and 13 + 4 = 17.
        QTest::newRow("beyond qt's range, two words")
            << u"3pm nzdt +4"_s << QByteArray("UTC+17") << 17 * 3600 << QString();
        QTest::newRow("london time") << u"3pm london time"_s << QByteArray("Europe/London") << 0 << QString();
        QTest::newRow("new york") << u"3pm new york"_s << QByteArray("America/New_York") << -5 * 3600 << QString();
        QTest::newRow("sf") << u"3pm sf"_s << QByteArray("America/Los_Angeles") << -8 * 3600 << QString();
        QTest::newRow("new delhi") << u"3pm new delhi"_s << QByteArray("Asia/Kolkata") << 19800 << QString();
    }

    void zones()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, zone);
        QFETCH(int, offset);
        QFETCH(QString, title);
        const EventPhrase p = read(text);
        QVERIFY(p.timeZone);
        // Where the row names no identifier, the expected one is asked from Qt for the same
        // offset, since its spelling is up to Qt.
        QCOMPARE(p.timeZone->id(), zone.isEmpty() ? QTimeZone(offset).id() : zone);
        // The offset is taken in January, so a zone with daylight saving shows its winter value,
        // -5 hours for New York.
        QCOMPARE(p.timeZone->offsetFromUtc(now()), offset);
        QCOMPARE(p.title, title);
        // The zone must leave the clock time alone: it stays 15:00 as typed and is not converted.
        QCOMPARE(p.from, (PhraseClock { 15, 0, true }));
    }

    void noZone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // 13 + 12 makes 25 hours, which is refused as an offset. The zone name is then given up as
        // well, and both words stay in the title.
        QTest::newRow("refused at +25 h") << u"3pm nzdt +12"_s << u"nzdt +12"_s;
        QTest::newRow("unknown") << u"3pm xyz"_s << u"xyz"_s;
        // With "in" the city is read as a place, so it leaves the title without setting a zone.
        QTest::newRow("in London is a place") << u"3pm in London"_s << QString();
        // A zone has to follow a clock time; here there is none, so "est" stays an ordinary word.
        QTest::newRow("not after a clock") << u"est call tomorrow"_s << u"est call"_s;
    }

    void noZone()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        const EventPhrase p = read(text);
        QVERIFY(!p.timeZone);
        QCOMPARE(p.title, title);
    }

    void offsetOnNamedZone()
    {
        const EventPhrase p = read(u"3pm et +1"_s);
        // The base is New York's offset at the real present, not at the January moment given to
        // the parser. The expected value therefore follows daylight saving on the day of the run:
        // -4 hours in winter and -3 in summer, with the added hour.
        const int newYork = QTimeZone("America/New_York").offsetFromUtc(QDateTime::currentDateTimeUtc());
        QCOMPARE(p.timeZone->offsetFromUtc(now()), newYork + 3600);
    }

    // Repeats, with their exclusions and ends.
    void repeats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Repeat>>("repeat");
        QTest::addColumn<QString>("title");

        // Leaves count, length and end day unset, so a row made with it also checks that no end
        // was read.
        const auto r = [](const QString& freq, int interval, const QStringList& days) {
            return std::optional<Repeat>(Repeat { freq, interval, days });
        };
        const QStringList weekdays { u"MO"_s, u"TU"_s, u"WE"_s, u"TH"_s, u"FR"_s };
        const QStringList weekend { u"SA"_s, u"SU"_s };
        QTest::newRow("every other day") << u"every other day"_s << r(u"DAILY"_s, 2, {}) << QString();
        QTest::newRow("every 2 weeks") << u"every 2 weeks"_s << r(u"WEEKLY"_s, 2, {}) << QString();
        // A fortnight is two weeks and "other" doubles it, which gives an interval of 4.
        QTest::newRow("every other fortnight") << u"every other fortnight"_s << r(u"WEEKLY"_s, 4, {}) << QString();
        // The interval of a rule must be a whole number; the fraction is dropped and 1 is left.
        QTest::newRow("every 1.5 weeks") << u"every 1.5 weeks"_s << r(u"WEEKLY"_s, 1, {}) << QString();
        // There is no hourly repeat. "2 hours" is read as a length and leaves the title, so
        // "every" remains alone.
        QTest::newRow("every 2 hours") << u"every 2 hours"_s << std::optional<Repeat>() << u"every"_s;
        QTest::newRow("weekdays") << u"weekdays"_s << r(u"WEEKLY"_s, 1, weekdays) << QString();
        QTest::newRow("on weekends") << u"on weekends"_s << r(u"WEEKLY"_s, 1, weekend) << QString();
        // The singular is a date and the plural a repeat: "weekend" leaves the title without
        // setting a repeat, unlike "on weekends" above.
        QTest::newRow("weekend is a date") << u"weekend"_s << std::optional<Repeat>() << QString();
        QTest::newRow("mon & wed") << u"every mon & wed"_s << r(u"WEEKLY"_s, 1, { u"MO"_s, u"WE"_s }) << QString();
        QTest::newRow("every other monday") << u"every other monday"_s << r(u"WEEKLY"_s, 2, { u"MO"_s }) << QString();
        QTest::newRow("plural days") << u"mondays, wednesdays and fridays"_s
                                     << r(u"WEEKLY"_s, 1, { u"MO"_s, u"WE"_s, u"FR"_s }) << QString();
        // The singular "monday" is read as a date, so the list of repeat days does not begin with
        // it. "and" then joins nothing and stays in the title.
        QTest::newRow("singular first is a date")
            << u"monday and wednesdays"_s << r(u"WEEKLY"_s, 1, { u"WE"_s }) << u"and"_s;
        // A daily rule cannot leave out weekdays, so it becomes a weekly one that names the days
        // that are left, here Monday to Friday.
        QTest::newRow("daily except days")
            << u"daily except saturday and sunday"_s << r(u"WEEKLY"_s, 1, weekdays) << QString();
        // The lists are compared in order, so the days left over have to run from Monday to Sunday
        // whatever was left out.
        QTest::newRow("but sunday") << u"every day but sunday"_s
                                    << r(u"WEEKLY"_s, 1, weekdays + QStringList { u"SA"_s }) << QString();
        // The exclusion is taken from the days the repeat already has: Monday to Friday without
        // Friday leaves the first four.
        QTest::newRow("weekday except friday")
            << u"every weekday except friday"_s << r(u"WEEKLY"_s, 1, weekdays.first(4)) << QString();
        QTest::newRow("except on mondays")
            << u"every day except on mondays"_s
            << r(u"WEEKLY"_s, 1, { u"TU"_s, u"WE"_s, u"TH"_s, u"FR"_s, u"SA"_s, u"SU"_s }) << QString();
        // What follows "except" is what is left out, also when it is a group of days.
        QTest::newRow("daily except weekends")
            << u"gym daily except weekends"_s << r(u"WEEKLY"_s, 1, weekdays) << u"gym"_s;
        QTest::newRow("every day but weekdays")
            << u"every day but weekdays"_s << r(u"WEEKLY"_s, 1, weekend) << QString();
        QTest::newRow("apart from the weekend")
            << u"daily apart from weekend"_s << r(u"WEEKLY"_s, 1, weekdays) << QString();
        QTest::newRow("weekly except mondays")
            << u"weekly except mondays"_s << r(u"WEEKLY"_s, 1, { u"MO"_s }) << u"except"_s;
        // Wherever the exclusion stands, it leaves days out of the repeat and its words leave the title.
        QTest::newRow("time between") << u"gym daily at 9am except weekends"_s << r(u"WEEKLY"_s, 1, weekdays)
                                      << u"gym"_s;
        QTest::newRow("title words between")
            << u"daily gym session but weekends"_s << r(u"WEEKLY"_s, 1, weekdays) << u"gym session"_s;
        QTest::newRow("exclusion first") << u"except weekends standup every day"_s << r(u"WEEKLY"_s, 1, weekdays)
                                         << u"standup"_s;
        QTest::newRow("days apart") << u"every weekday 8am yoga not on friday"_s << r(u"WEEKLY"_s, 1, weekdays.first(4))
                                    << u"yoga"_s;
        // The end is still read after an exclusion that stands apart from its repeat, and it is
        // kept on the weekly rule the daily one turns into.
        QTest::newRow("apart, with an end")
            << u"daily 10am apart from weekends until june 30"_s
            << std::optional<Repeat>(Repeat { u"WEEKLY"_s, 1, weekdays, {}, {}, day(2025, 6, 30) }) << QString();
        // With no repeat in the text the exclusion has no effect: "friday" is read as a date and
        // "except" stays in the title.
        QTest::newRow("no repeat to leave out from")
            << u"lunch except friday"_s << std::optional<Repeat>() << u"lunch except"_s;
    }

    void repeats()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Repeat>, repeat);
        QFETCH(QString, title);
        const EventPhrase p = read(text);
        QCOMPARE(p.repeating, repeat);
        QCOMPARE(p.title, title);
    }

    void repeatEnds()
    {
        QCOMPARE(read(u"daily for 10 times"_s).repeating->count, 10);
        QCOMPARE(read(u"standup daily twelve occurrences"_s).repeating->count, 12);
        // Weeks are stored as days, 2 * 7 = 14. A month, in the next check, stays a month because
        // its number of days differs.
        QCOMPARE(read(u"every day for 2 weeks"_s).repeating->lasts, (DateComponents { {}, {}, 14 }));
        QCOMPARE(read(u"weekly for a month"_s).repeating->lasts, (DateComponents { {}, 1, {} }));
        QCOMPARE(read(u"every monday until march 30"_s).repeating->until, day(2025, 3, 30));
        // A length in hours cannot be the end of a weekly repeat, so it becomes the length of the
        // event: 2 * 3600 = 7200 seconds.
        const EventPhrase hours = read(u"every monday for 2 hours"_s);
        QVERIFY(!hours.repeating->lasts);
        QCOMPARE(hours.duration, 7200.0);
    }

    void reminders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("reminders");
        QTest::addColumn<QString>("title");

        QTest::newRow("remind me before") << u"remind me 10 minutes before"_s << QList<int> { 10 } << QString();
        // Reminders are whole minutes whatever unit was typed: a day is 24 * 60 = 1440, and a week
        // is 10080.
        QTest::newRow("reminder 1 day") << u"reminder 1 day"_s << QList<int> { 1440 } << QString();
        QTest::newRow("notify me a week") << u"notify me 1 week before"_s << QList<int> { 10080 } << QString();
        QTest::newRow("half an hour") << u"remind me half an hour before"_s << QList<int> { 30 } << QString();
        QTest::newRow("1.5 hours") << u"remind me 1.5 hours"_s << QList<int> { 90 } << QString();
        // "before" is enough to make an amount a reminder; without it, "15 min" would be a
        // candidate for the length of the event.
        QTest::newRow("bare before") << u"15 min before"_s << QList<int> { 15 } << QString();
        QTest::newRow("month refused") << u"remind me 1 month before"_s << QList<int> {} << u"remind me before"_s;
        // The amount is read because of "before", not because of the verb. Without "me" the verb
        // is not part of it and stays in the title.
        QTest::newRow("verb without me") << u"remind 10 minutes before"_s << QList<int> { 10 } << u"remind"_s;
        // The third reminder, 120 minutes, equals the first one, so it is not added again. The
        // others keep the order in which they were typed and are not sorted.
        QTest::newRow("two, once each") << u"alert 2 hours before, 10 min before, alert 120 min"_s
                                        << QList<int> { 120, 10 } << QString();
        // Without an amount there is nothing to set, so the words are left in the title instead of
        // a default being chosen.
        QTest::newRow("no amount") << u"remind me"_s << QList<int> {} << u"remind me"_s;
    }

    void reminders()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, reminders);
        QFETCH(QString, title);
        const EventPhrase p = read(text);
        QCOMPARE(p.reminders, reminders);
        QCOMPARE(p.title, title);
    }

    void videoAndAllDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("meet");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("title");

        // The name of the service is taken together with the word that leads to it, so "on" does
        // not stay behind.
        QTest::newRow("on google meet") << u"sync on google meet"_s << true << false << u"sync"_s;
        QTest::newRow("via gmeet") << u"sync via gmeet"_s << true << false << u"sync"_s;
        // "Call" asks for a meeting but also says what the event is, so it stays in the title. "on
        // facetime" in the next row is kept in the same way.
        QTest::newRow("call stays") << u"Call with Ann"_s << true << false << u"Call with Ann"_s;
        QTest::newRow("on facetime") << u"chat on facetime"_s << true << false << u"chat on facetime"_s;
        QTest::newRow("google alone") << u"google"_s << false << false << u"google"_s;
        QTest::newRow("whole day") << u"offsite whole day"_s << false << true << u"offsite"_s;
        QTest::newRow("all-day") << u"all-day offsite"_s << false << true << u"offsite"_s;
        // "all" needs a day after it; a week neither makes an all-day event nor leaves the title.
        QTest::newRow("all week") << u"all week"_s << false << false << u"all week"_s;
    }

    void videoAndAllDay()
    {
        QFETCH(QString, text);
        QFETCH(bool, meet);
        QFETCH(bool, allDay);
        QFETCH(QString, title);
        const EventPhrase p = read(text);
        QCOMPARE(p.meet, meet);
        QCOMPARE(p.allDay, allDay);
        QCOMPARE(p.title, title);
    }

    // Guests and places.
    void people_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tokens");

        QTest::newRow("addresses with and")
            << u"Meet with a@x.io and B@y.io"_s << QStringList { u"a@x.io"_s, u"b@y.io"_s } << u"Meet"_s
            << u"with a@x.io and B@y.io"_s;
        QTest::newRow("comma between") << u"a@x.io, b@y.io lunch"_s << QStringList { u"a@x.io"_s, u"b@y.io"_s }
                                       << u"lunch"_s << u"a@x.io, b@y.io"_s;
        // The address is typed twice and found a third time through the known name "Ann", and
        // still yields one guest. The name is marked by a token of its own although it adds
        // nobody.
        QTest::newRow("once") << u"with ann@x.io, ann@x.io; with Ann"_s << QStringList { u"ann@x.io"_s }
                              << u"with Ann"_s << u"with ann@x.io, ann@x.io|with Ann"_s;
        QTest::newRow("invite alone") << u"invite"_s << QStringList {} << u"invite"_s << QString();
        // Known names add their addresses and stay in the title, unlike typed addresses, which
        // leave it.
        QTest::newRow("known people kept")
            << u"Lunch with Anna and Ben"_s << QStringList { u"anna@x.io"_s, u"ben@x.io"_s }
            << u"Lunch with Anna and Ben"_s << u"with Anna and Ben"_s;
        // An unknown name ends the token before the "and", so the token shows that just the first
        // name was understood.
        QTest::newRow("unknown second") << u"Lunch with Anna and Carl"_s << QStringList { u"anna@x.io"_s }
                                        << u"Lunch with Anna and Carl"_s << u"with Anna"_s;
        // The lookup finds the person by first name, and the token still covers the surname that
        // follows.
        QTest::newRow("first name") << u"with Anna Smith"_s << QStringList { u"anna@x.io"_s } << u"with Anna Smith"_s
                                    << u"with Anna Smith"_s;
        // A weekday after "with" is read as a date and not as a person, which leaves "with" in the
        // title.
        QTest::newRow("with friday") << u"with Friday"_s << QStringList {} << u"with"_s << u"Friday"_s;
    }

    void people()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, guests);
        QFETCH(QString, title);
        QFETCH(QString, tokens);
        // The names are in lower case while the texts write "Anna", so the lookup has to ignore
        // case. "ann" and "anna" also check that a name is not matched by its beginning.
        const QHash<QString, QString> known { { u"anna"_s, u"anna@x.io"_s }, { u"ben"_s, u"ben@x.io"_s },
            { u"ann"_s, u"ann@x.io"_s } };
        const EventPhrase p = read(text, {}, known);
        QCOMPARE(p.guests, guests);
        QCOMPARE(p.title, title);
        QCOMPARE(tokenTexts(p), tokens);
    }

    void locations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<QString>("title");

        const auto at = [](const QString& place) { return std::optional<QString>(place); };
        const std::optional<QString> none;
        // A place in lower case has no capital to show where it ends, so it runs up to the next
        // words that are understood, here the date.
        QTest::newRow("loose up to a date") << u"Coffee at my place tomorrow"_s << at(u"my place"_s) << u"Coffee"_s;
        QTest::newRow("article kept") << u"Dinner at the office"_s << at(u"the office"_s) << u"Dinner"_s;
        // After a verb such as "look", "at" belongs to the verb and names no place.
        QTest::newRow("at verb") << u"look at the menu"_s << none << u"look at the menu"_s;
        QTest::newRow("at least") << u"at least"_s << none << u"at least"_s;
        QTest::newRow("in the morning") << u"in the morning"_s << none << u"in the morning"_s;
        QTest::newRow("in London") << u"in London"_s << at(u"London"_s) << QString();
        QTest::newRow("in 2 days") << u"in 2 days"_s << none << QString();
        // A number after "at" could be an hour, but "221B" is none, so the words are read as a
        // place.
        QTest::newRow("numeric start") << u"at 221B Baker Street"_s << at(u"221B Baker Street"_s) << QString();
        QTest::newRow("direct") << u"Drinks @Harbour Bar"_s << at(u"Harbour Bar"_s) << u"Drinks"_s;
        // "with" ends the place, as guests may follow it. No people are passed in this test, so
        // "with Anna" simply stays in the title.
        QTest::newRow("stops at with") << u"At Royal Albert Hall with Anna"_s << at(u"Royal Albert Hall"_s)
                                       << u"with Anna"_s;
        // A small word may join two parts of a name when a capital follows, as in "of England". In
        // the next row "and" is followed by "co", so the name ends at "Smith".
        QTest::newRow("connector") << u"at Bank of England"_s << at(u"Bank of England"_s) << QString();
        QTest::newRow("connector needs capital") << u"at Smith and co"_s << at(u"Smith"_s) << u"and co"_s;
        // A known place is found whatever its case and is given in its stored spelling, not as it
        // was typed.
        QTest::newRow("known place any case")
            << u"lunch at caf\u00E9 rouge"_s << at(u"Caf\u00E9 Rouge"_s) << u"lunch"_s;
        // A known name needs no "at" or "in". Both "Café" and "Café Rouge" fit here, and the
        // longer one has to win or "Rouge" would stay in the title.
        QTest::newRow("longer known name wins")
            << u"Caf\u00E9 Rouge brunch"_s << at(u"Caf\u00E9 Rouge"_s) << u"brunch"_s;
        // Both places leave the title, but the later one replaces the earlier in the result.
        QTest::newRow("last wins") << u"in Paris then in Rome"_s << at(u"Rome"_s) << u"then"_s;
    }

    void locations()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, location);
        QFETCH(QString, title);
        // The shorter name comes first, so taking the first match in the list would fail the row
        // on longer names. The name made of blanks must not match anything.
        const EventPhrase p = read(text, { u"Caf\u00E9"_s, u" \n "_s, u"Caf\u00E9 Rouge"_s });
        QCOMPARE(p.location, location);
        QCOMPARE(p.title, title);
    }

    // Numbers and amounts.
    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("articles");
        // The number of words the amount covers, from which a caller can tell where to read on.
        QTest::addColumn<int>("count"); // 0: no amount
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("unit");

        const int minute = int(Reader::Unit::minute);
        const int hour = int(Reader::Unit::hour);
        const int week = int(Reader::Unit::week);
        // Takes three words, and half an hour is given as 30 minutes rather than as 0.5 hours.
        QTest::newRow("half a hour") << u"half a hour"_s << true << 3 << 30.0 << minute;
        QTest::newRow("1h30m") << u"1h30m"_s << true << 1 << 90.0 << minute;
        // A plain decimal keeps its unit, 1.5 hours. Amounts put together from parts, like "1h30m"
        // and "1 hour and a half", are turned into minutes.
        QTest::newRow("1.5h") << u"1.5h"_s << true << 1 << 1.5 << hour;
        // "mo" is a month and "m" a minute, so the longer short form has to be recognised as a
        // whole.
        QTest::newRow("3mo") << u"3mo"_s << true << 1 << 3.0 << int(Reader::Unit::month);
        QTest::newRow("lone m is a minute") << u"5 m"_s << true << 2 << 5.0 << minute;
        QTest::newRow("1 hour and a half") << u"1 hour and a half"_s << true << 5 << 90.0 << minute;
        // A fortnight has no unit of its own and counts as two weeks: 2 * 2 = 4.
        QTest::newRow("two fortnights") << u"two fortnights"_s << true << 2 << 4.0 << week;
        QTest::newRow("forty-five minutes") << u"forty-five minutes"_s << true << 2 << 45.0 << minute;
        QTest::newRow("a week") << u"a week"_s << true << 2 << 1.0 << week;
        // The same text as in the row above, but with articles switched off "a" does not count as
        // one, so there is no amount.
        QTest::newRow("a week, no articles") << u"a week"_s << false << 0 << 0.0 << 0;
        QTest::newRow("5xyz") << u"5xyz"_s << true << 0 << 0.0 << 0;
        QTest::newRow("signed") << u"+2 hours"_s << true << 0 << 0.0 << 0;
    }

    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(bool, articles);
        QFETCH(int, count);
        QFETCH(double, amount);
        QFETCH(int, unit);
        // Built directly, so an amount is read from the first word on without the rules of the
        // phrase deciding whether it is wanted.
        const Reader reader(text, now(), phraseReaderBerlin(), {}, {});
        const std::optional<Reader::Amount> q = reader.quantity(0, articles);
        QCOMPARE(q.has_value(), count > 0);
        // The check before this passes for rows that expect no amount as well, and then there is
        // nothing to read through the optional.
        if (q) {
            QCOMPARE(q->count, count);
            QCOMPARE(q->amount, amount);
            // Compared as numbers because the column holds an int, which spares the enumeration a
            // metatype.
            QCOMPARE(int(q->unit), unit);
        }
    }

    void groupsReader()
    {
        const QRegularExpression pattern(u"^(a)(b)?$"_s);
        // The list holds the capture groups without the whole match. A group that took no part
        // still has its place as an empty string, so positions stay fixed: "a" gives two entries
        // although "b" is absent.
        QCOMPARE(Reader::groups(pattern, u"a"_s), (QStringList { u"a"_s, QString() }));
        // A text that does not match gives no list at all, which differs from a list of empty
        // strings.
        QVERIFY(!Reader::groups(pattern, u"c"_s));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPhraseReader)
#include "tst_PhraseReader.moc"
