// Which links the links page lists and in which order, and the texts its
// cards show, worked out from records alone.
#include "TestMain.h"
#include "app/sheets/LinkOrder.h"
#include "app/sheets/LinkTexts.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

/// A page given as "slug[:off][:archived]".
AdminPage linkListsPageOf(const QString& text)
{
    // The slug comes first and the flags may follow in either order: "a1:off" gives the slug a1
    // with off set. The id stays unset, so links::pageKey() falls back to the slug for these
    // pages.
    const QStringList parts = text.split(u':');
    AdminPage page;
    page.slug = parts.first();
    page.title = parts.first();
    if (parts.contains(u"off"_s))
        page.off = true;
    if (parts.contains(u"archived"_s))
        page.archived = true;
    return page;
}

/// A structure given as "id mode status: page page ...", where a mode of
/// "-" is absent.
Structure structureOf(const QString& text)
{
    // Splits at a colon followed by a space, so the colons within a page survive: "b auto live:
    // b1:off b2" gives the head "b auto live" and the pages "b1:off b2".
    const QStringList halves = text.split(u": "_s);
    const QStringList head = halves.first().split(u' ');
    Structure structure;
    // The head needs all three words, since at() does not allow an index past the end.
    structure.id = head.at(0);
    if (head.at(1) != u"-"_s)
        structure.mode = head.at(1);
    structure.status = head.at(2);
    // value(1) is empty when no pages are given, and skipping empty parts then leaves the
    // structure without pages instead of one with a blank slug.
    for (const QString& page : halves.value(1).split(u' ', Qt::SkipEmptyParts))
        structure.pages.append(linkListsPageOf(page));
    return structure;
}

// Reduces rows to their slugs in order, so a failed comparison prints a readable list.
QStringList slugsOf(const QList<links::PageRow>& rows)
{
    QStringList slugs;
    for (const links::PageRow& row : rows)
        slugs.append(row.page.slug);
    return slugs;
}

// The id doubles as the title, as these tests tell polls apart by id only.
Poll pollOf(const QString& id, const QString& status)
{
    Poll poll;
    poll.id = id;
    poll.title = id;
    poll.status = status;
    return poll;
}

// A moment in December 2026, fixed in UTC so that results do not depend on the zone of the
// machine.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), QTimeZone::utc());
}

} // namespace

// The functions under test get records, and where needed the current time, zone or locale, as
// arguments, so neither a server nor a clock is involved. Where a slot has a partner ending in
// _data, Qt Test runs it once for each row of that table.
class TestLinkLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageRows_data()
    {
        QTest::addColumn<QStringList>("structures");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("expected");

        // Two structures with a page each: "a" without a mode belongs to "auto" and gives a1,
        // while b1 of the manual one is left out. The next row asks for the other group with the
        // same data.
        QTest::newRow("mode absent counts as divided") << QStringList { u"a - live: a1"_s, u"b manual live: b1"_s }
                                                       << QStringList() << u"auto"_s << QStringList { u"a1"_s };
        QTest::newRow("whole pages apart") << QStringList { u"a - live: a1"_s, u"b manual live: b1"_s } << QStringList()
                                           << u"manual"_s << QStringList { u"b1"_s };
        QTest::newRow("an unknown mode is in neither group")
            << QStringList { u"a other live: a1"_s } << QStringList() << u"auto"_s << QStringList();
        // b2 is the only page that is on in a live structure, so it leads. Then a1, whose
        // structure is paused, and b1, which is off itself, follow in the order of their
        // structures.
        QTest::newRow("off pages and pages of paused structures last") << QStringList { u"a auto paused: a1"_s,
            u"b auto live: b1:off b2"_s } << QStringList() << u"auto"_s << QStringList { u"b2"_s, u"a1"_s, u"b1"_s };
        // The order names b2 and a2, so they come first in that order, across structures. The
        // unlisted a1 and b1 keep the structures' order behind them.
        QTest::newRow("the links order, unlisted after listed in structure order")
            << QStringList { u"a auto live: a1 a2"_s, u"b auto live: b1 b2"_s }
            << QStringList { u"page:b2"_s, u"page:a2"_s } << u"auto"_s
            << QStringList { u"b2"_s, u"a2"_s, u"a1"_s, u"b1"_s };
        // The first place of a3 counts. If the later one did, a1 would come before it.
        QTest::newRow("a key listed twice keeps its first place")
            << QStringList { u"a auto live: a1 a2 a3"_s }
            << QStringList { u"page:a3"_s, u"page:a1"_s, u"page:a3"_s, u"page:a2"_s } << u"auto"_s
            << QStringList { u"a3"_s, u"a1"_s, u"a2"_s };
        // Being on outweighs being listed: the unlisted a3 comes before the listed a2. The order
        // then decides between the two off pages, putting a2 before a1.
        QTest::newRow("off pages follow the links order among themselves")
            << QStringList { u"a auto live: a1:off a2:off a3"_s } << QStringList { u"page:a2"_s } << u"auto"_s
            << QStringList { u"a3"_s, u"a2"_s, u"a1"_s };
        QTest::newRow("archived pages are not listed") << QStringList { u"a auto live: a1:archived a2"_s }
                                                       << QStringList() << u"auto"_s << QStringList { u"a2"_s };
    }
    void pageRows()
    {
        QFETCH(QStringList, structures);
        QFETCH(QStringList, order);
        QFETCH(QString, mode);
        QFETCH(QStringList, expected);
        QList<Structure> list;
        for (const QString& text : structures)
            list.append(structureOf(text));
        // orderNumbers() turns the list of keys into positions, and the same numbering serves the
        // polls below.
        QCOMPARE(slugsOf(links::pageRows(list, mode, links::orderNumbers(order))), expected);
    }

    void pageKeyIsTheStableId()
    {
        AdminPage page = linkListsPageOf(u"slug"_s);
        QCOMPARE(links::pageKey(page), u"page:slug"_s);
        // Once a page has an id, its key no longer depends on the slug, so its place in the links
        // order survives a new slug.
        page.id = u"p7"_s;
        QCOMPARE(links::pageKey(page), u"page:p7"_s);
    }

    void polls()
    {
        // Covers one booked poll, which is not listed at all, and one status the page does not
        // know, which must be listed behind the open ones.
        const QList<Poll> polls { pollOf(u"closed1"_s, u"closed"_s), pollOf(u"booked"_s, u"booked"_s),
            pollOf(u"open1"_s, u"open"_s), pollOf(u"odd"_s, u"paused"_s), pollOf(u"open2"_s, u"open"_s) };
        // Only open2 and odd have a place. That moves open2 before open1 and odd before closed1,
        // but does not lift odd above the open polls.
        const QStringList order { u"poll:open2"_s, u"poll:odd"_s };
        QStringList ids;
        for (const Poll& poll : links::shownPolls(polls, links::orderNumbers(order)))
            ids.append(poll.id);
        // Open before the rest; the listed first within each; the unlisted in the model's order.
        QCOMPARE(ids, (QStringList { u"open2"_s, u"open1"_s, u"odd"_s, u"closed1"_s }));
    }

    void privateLinks()
    {
        const auto link = [](const QString& token, int fromDay, int toDay) {
            PrivateLink made;
            made.token = token;
            made.from = at(fromDay, 9);
            made.to = at(toDay, 9);
            return made;
        };
        // Both "ended" and "endsNow" end on day 16 at nine, the very moment passed as now, so a
        // link whose end has just been reached is gone. The rest are sorted by start. "late" and
        // "tie" start together and come out in the order given, which is also that of their ends.
        const QList<PrivateLink> all { link(u"late"_s, 20, 21), link(u"ended"_s, 10, 16), link(u"early"_s, 17, 18),
            link(u"tie"_s, 20, 22), link(u"endsNow"_s, 12, 16) };
        QStringList tokens;
        for (const PrivateLink& each : links::shownPrivateLinks(all, at(16, 9)))
            tokens.append(each.token);
        QCOMPARE(tokens, (QStringList { u"early"_s, u"late"_s, u"tie"_s }));
    }

    void lengthsLabel_data()
    {
        QTest::addColumn<QList<Length>>("lengths");
        QTest::addColumn<QString>("expected");
        const auto m = [](qint64 minutes) { return Length::ofMinutes(minutes); };
        // Several lengths are shown as a range from the shortest to the longest. The row with 60,
        // 30 and 60 shows that neither order nor repeats matter.
        QTest::newRow("30+60") << QList<Length> { m(30), m(60) } << u"30m - 1h"_s;
        QTest::newRow("90") << QList<Length> { m(90) } << u"1h30"_s;
        QTest::newRow("60+30+60") << QList<Length> { m(60), m(30), m(60) } << u"30m - 1h"_s;
        QTest::newRow("whole") << QList<Length> { Length::whole() } << u"Whole"_s;
        // A whole slot has no length in minutes, so it drops out as soon as there is one that has.
        QTest::newRow("whole+45") << QList<Length> { Length::whole(), m(45) } << u"45m"_s;
        QTest::newRow("empty") << QList<Length>() << QString();
    }
    void lengthsLabel()
    {
        QFETCH(QList<Length>, lengths);
        QFETCH(QString, expected);
        // The leading colons are needed: inside the class the plain name would find this slot and
        // not the function under test.
        QCOMPARE(::lengthsLabel(lengths), expected);
    }

    void manualLengths_data()
    {
        QTest::addColumn<std::optional<SlotCount>>("times");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("slots");
        // The last column is not used in this row, since the test compares the slots' text only
        // when there is a count.
        QTest::newRow("no count") << std::optional<SlotCount>() << QString() << QString();
        QTest::newRow("no slots") << std::optional(SlotCount { 0, std::nullopt }) << QString() << u"0 slots"_s;
        // Shortest and longest are both 150 minutes, so a single length is shown instead of a
        // range: 2h30.
        QTest::newRow("one slot") << std::optional(SlotCount { 1, SlotCount::Lengths { 150, 150 } }) << u"2h30"_s
                                  << u"1 slot"_s;
        QTest::newRow("shortest and longest")
            << std::optional(SlotCount { 7, SlotCount::Lengths { 45, 120 } }) << u"45m - 2h"_s << u"7 slots"_s;
    }
    void manualLengths()
    {
        QFETCH(std::optional<SlotCount>, times);
        QFETCH(QString, expected);
        QFETCH(QString, slots);
        Structure whole = structureOf(u"w manual live: w1"_s);
        AdminPage page = whole.pages.first();
        // The page's own lengths do not count for a whole-slot availability.
        page.lengths = { Length::ofMinutes(30) };
        QCOMPARE(links::pageLengthsLabel(whole, page, times), expected);
        if (times)
            QCOMPARE(links::slotsText(times->count), slots);
        // The same page under a divided structure uses its own length of 30 minutes and ignores
        // the count, so the result is the same for all rows.
        whole.mode = u"auto"_s;
        QCOMPARE(links::pageLengthsLabel(whole, page, times), u"30m"_s);
    }

    void pageOff_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<bool>("off");
        QTest::newRow("on") << u"a auto live: a1"_s << false;
        QTest::newRow("page off") << u"a auto live: a1:off"_s << true;
        // The page itself is on here. A paused structure is enough to make its page count as off.
        QTest::newRow("structure paused, page on") << u"a auto paused: a1"_s << true;
    }
    void pageOff()
    {
        QFETCH(QString, structure);
        QFETCH(bool, off);
        const Structure made = structureOf(structure);
        QCOMPARE(links::pageOff(made, made.pages.first()), off);
    }

    void pollCounts_data()
    {
        QTest::addColumn<QList<Poll::Option>>("options");
        QTest::addColumn<int>("possible");
        // Has no flag set by the test, while flagsOff below sets all three to values that allow a
        // choice. Both must count as possible.
        Poll::Option plain;
        Poll::Option disabled;
        disabled.disabled = true;
        Poll::Option unavailable;
        unavailable.available = false;
        Poll::Option past;
        past.past = true;
        Poll::Option flagsOff;
        flagsOff.disabled = false;
        flagsOff.available = true;
        flagsOff.past = false;
        QTest::newRow("no flags count") << QList<Poll::Option> { plain, plain } << 2;
        // Each of the three flags rules an option out by itself, so only the plain one of the four
        // is counted.
        QTest::newRow("disabled, unavailable and past do not")
            << QList<Poll::Option> { plain, disabled, unavailable, past } << 1;
        QTest::newRow("flags that allow") << QList<Poll::Option> { flagsOff } << 1;
    }
    void pollCounts()
    {
        QFETCH(QList<Poll::Option>, options);
        QFETCH(int, possible);
        Poll poll;
        poll.options = options;
        QCOMPARE(links::possibleCount(poll), possible);
    }

    void voters_data()
    {
        QTest::addColumn<std::optional<int>>("participants");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << std::optional<int>() << u"0 voters"_s;
        QTest::newRow("none") << std::optional<int>(0) << u"0 voters"_s;
        QTest::newRow("one") << std::optional<int>(1) << u"1 voter"_s;
        QTest::newRow("two") << std::optional<int>(2) << u"2 voters"_s;
    }
    void voters()
    {
        QFETCH(std::optional<int>, participants);
        QFETCH(QString, expected);
        // An absent list of participants is left unset, which must read the same as an empty one.
        // Otherwise only the length of the list matters, so its entries stay at their defaults.
        Poll poll;
        if (participants)
            poll.participants = QList<Poll::Participant>(*participants);
        QCOMPARE(links::votersText(links::voterCount(poll)), expected);
    }

    void daysLeft_data()
    {
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QString>("expected");
        // Has to be the same moment as the one passed as now in daysLeft(), because the deadlines
        // are built from it.
        const QDateTime now = at(16, 10);
        // Only full days count, so 23 hours give 0, and a minute short of two days gives 1. A
        // deadline three days back also gives 0, not a negative number.
        QTest::newRow("under a day") << now.addSecs(23 * 3600) << u"0 days left"_s;
        QTest::newRow("past") << now.addDays(-3) << u"0 days left"_s;
        QTest::newRow("exactly one day") << now.addDays(1) << u"1 day left"_s;
        QTest::newRow("a minute short of two days") << now.addDays(2).addSecs(-60) << u"1 day left"_s;
        QTest::newRow("ten days") << now.addDays(10).addSecs(60) << u"10 days left"_s;
    }
    void daysLeft()
    {
        QFETCH(QDateTime, deadline);
        QFETCH(QString, expected);
        // In Berlin 23 hours from now already falls on the next date, yet 0 days are expected. The
        // count thus goes by time elapsed and not by dates. No change of clocks falls between
        // these dates.
        const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
        QCOMPARE(links::daysLeftText(links::daysLeft(deadline, at(16, 10), berlin)), expected);
    }

    void linkName_data()
    {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << std::optional<QString>() << QString();
        QTest::newRow("last segment") << std::optional(u"https://example.org/poll/coffee"_s) << u"coffee"_s;
        // The slash at the end must not give an empty last segment.
        QTest::newRow("trailing slash") << std::optional(u"https://example.org/poll/coffee/"_s) << u"coffee"_s;
        QTest::newRow("no path") << std::optional(u"https://example.org"_s) << QString();
        // The blank in the host makes the address invalid, and the name is then empty instead of a
        // piece of the raw text.
        QTest::newRow("does not read") << std::optional(u"http://exa mple.org/x y"_s) << QString();
    }
    void linkName()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(QString, expected);
        QCOMPARE(links::linkName(address), expected);
    }

    void createdShowsDayAndMonthOnly()
    {
        // The locale is passed in, so the month's name and the order of day and month do not
        // follow the machine's settings.
        const QLocale english(QLocale::English, QLocale::UnitedKingdom);
        // Noon UTC is 4 March in zones up to twelve hours behind and nearly twelve ahead, so a
        // conversion to local time would not move the day there. The year must not appear in the
        // text, although it is long past in the 2026 of the other tests.
        const QString text = links::createdText(QDateTime(QDate(2023, 3, 4), QTime(12, 0), QTimeZone::utc()), english);
        QCOMPARE(text, u"Created 4 Mar"_s);
    }
};

// No GUI application is set up for this suite, so its tests have to do without widgets.
TOLVA_TEST_GUILESS_MAIN(TestLinkLists)
#include "tst_LinkLists.moc"
