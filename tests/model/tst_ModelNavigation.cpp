/*
 * Drives CalendarModel through day counts, the month view, paging, zoom and day keys, and checks
 * the anchor, the stored settings and the load generation that result. The tests that need a model
 * build a fresh one, with Wednesday 16 December 2026 as today and a week from Monday the 14th on
 * show. Setup order matters: setDayCount may move the anchor and leaves the month view, and
 * setMonth(true) moves the anchor to the 1st, so a test sets the count first, then the anchor,
 * then the month view. Expected values come from data rows, and settings are read back through the
 * environment the model writes to.
 */
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"

#include <QScopeGuard>

namespace {

// Without a time this is local midnight, the form in which the model reports its anchors, so
// expected anchors are written as plain dates.
QDateTime day(int year, int month, int dayOfMonth, int hour = 0, int minute = 0)
{
    return ModelEnvironment::local(year, month, dayOfMonth, hour, minute);
}

// The ids are fixed, so the event's key is e:work:e1, which the selection in oneDayGoesToFocus
// spells out by hand.
CalendarEvent eventAt(const QDateTime& start)
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.eventId = u"e1"_s;
    event.start = start;
    event.end = start.addSecs(3600);
    return event;
}

} // namespace

class TestModelNavigation : public ServerModelSuite {
    Q_OBJECT

private Q_SLOTS:

    // The day count stays within 1...21; what is stored follows the stored value.
    void dayCountClampAndPersist_data()
    {
        QTest::addColumn<int>("assigned");
        QTest::addColumn<bool>("overlayWeek");
        // The count the model holds after clamping, which is also the value that is saved when
        // saving is allowed.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QVariant>("dayCountKey"); // invalid: not written
        QTest::addColumn<QVariant>("weekDaysKey");
        // Zero is raised to 1. A count of one is saved as dayCount but not as weekDays, so the
        // last count of several days stays available to showWeek.
        QTest::newRow("zero") << 0 << false << 1 << QVariant(1) << QVariant();
        QTest::newRow("thirty") << 30 << false << 21 << QVariant(21) << QVariant(21);
        QTest::newRow("two") << 2 << false << 2 << QVariant(2) << QVariant(2);
        QTest::newRow("one") << 1 << false << 1 << QVariant(1) << QVariant();
        // With an overlay week on show the count changes in the model but neither key is written,
        // so a temporary view does not replace the stored one.
        QTest::newRow("overlay week on") << 3 << true << 3 << QVariant() << QVariant();
        QTest::newRow("overlay week on, thirty") << 30 << true << 21 << QVariant() << QVariant();
    }
    void dayCountClampAndPersist()
    {
        QFETCH(int, assigned);
        QFETCH(bool, overlayWeek);
        QFETCH(int, stored);
        QFETCH(QVariant, dayCountKey);
        QFETCH(QVariant, weekDaysKey);
        CalendarModel model;
        connectUnloaded(model);
        // The remembered return view is what marks the overlay week as on show, so it has to be in
        // place before the count is assigned.
        if (overlayWeek)
            model.overlay().setBeforeOverlayWeek(OverlayWeekReturn { 7, false, model.anchor(), std::nullopt });
        // Read after connecting, so that the difference below counts just the load caused by
        // setDayCount.
        const int loads = model.generation();
        model.setDayCount(assigned);
        QCOMPARE(model.dayCount(), stored);
        QCOMPARE(model.generation(), loads + 1);
        // A missing key gives an invalid variant. A key that is present but holds no integer gives
        // -1, which matches no row and so fails the comparison.
        const auto readKey = [&](const QString& key) {
            return m_env.settings().contains(key) ? QVariant(m_env.settings().integer(key).value_or(-1)) : QVariant();
        };
        // The stored integer and the expected one have different types inside the variant, so both
        // are compared as int. An invalid variant also converts to 0, which is why validity is
        // compared separately.
        QCOMPARE(readKey(u"dayCount"_s).toInt(), dayCountKey.toInt());
        QCOMPARE(readKey(u"dayCount"_s).isValid(), dayCountKey.isValid());
        QCOMPARE(readKey(u"weekDays"_s).toInt(), weekDaysKey.toInt());
        QCOMPARE(readKey(u"weekDays"_s).isValid(), weekDaysKey.isValid());
    }

    // One change of the day count is one notification, also when it clamps.
    void dayCountNotifiesOnce()
    {
        CalendarModel model;
        // Delivers whatever is still queued from construction before the spy is attached, so the
        // spy sees the later change alone.
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);
        // 30 is clamped to 21. Assigning first and correcting afterwards as a second change would
        // show up here as a second notification.
        model.setDayCount(30);
        ModelEnvironment::settle();
        QCOMPARE(spy.count(), 1);
        // The first argument of the first emission carries the set of changed fields.
        QVERIFY(spy.first().first().value<CalendarModel::Changes>().has(CalendarModel::Field::DayCount));
    }

    // Seven days snap to the week start of the first weekday.
    void weekSnap_data()
    {
        // Weekdays are numbered from 1 for Sunday to 7 for Saturday.
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDateTime>("anchor");
        QTest::newRow("Monday") << 2 << day(2026, 12, 14);
        QTest::newRow("Sunday") << 1 << day(2026, 12, 13);
        QTest::newRow("Saturday") << 7 << day(2026, 12, 12);
        // The 16th is a Wednesday, so the last Thursday on or before it is the 10th, six days back
        // and the longest way a snap can go.
        QTest::newRow("Thursday") << 5 << day(2026, 12, 10);
        // The day is itself the first weekday, so the anchor stays where it is.
        QTest::newRow("Wednesday") << 4 << day(2026, 12, 16);
    }
    void weekSnap()
    {
        QFETCH(int, firstWeekday);
        // Stored before the model exists, so the snap under test comes from the day count and not
        // from a change of the first weekday.
        m_env.settings().set(u"firstWeekday"_s, firstWeekday);
        CalendarModel model;
        // Starting from three days lets the anchor rest in the middle of a week, so the switch to
        // seven is what moves it.
        model.setDayCount(3);
        model.setAnchor(day(2026, 12, 16));
        model.setDayCount(7);
        // QTEST compares with the column of that name in the current row, so the expected value
        // needs no QFETCH.
        QTEST(model.anchor(), "anchor");
    }

    // Going to one day puts the anchor on the focus day: selection, cursor, range, else today.
    void oneDayGoesToFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QDateTime>("anchor");
        // The selected event starts at 15:00, and the anchor is midnight of that day. The cursor
        // at 9:30 and the range from 8:00 are cut to their day in the same way.
        QTest::newRow("selection") << u"selection"_s << day(2026, 12, 18);
        QTest::newRow("cursor") << u"cursor"_s << day(2026, 12, 19);
        QTest::newRow("range") << u"range"_s << day(2026, 12, 20);
        // The result is today, the 16th, and not the 14th, where the week on show began.
        QTest::newRow("nothing") << u""_s << day(2026, 12, 16);
    }
    // A row sets at most one kind of focus, so each source is seen on its own and the last row
    // shows the fallback.
    void oneDayGoesToFocus()
    {
        QFETCH(QString, focus);
        CalendarModel model;
        if (focus == u"selection"_s)
            model.editState().setSelection(
                Selection { u"e:work:e1"_s, Selection::Event { eventAt(day(2026, 12, 18, 15)) }, {} });
        else if (focus == u"cursor"_s)
            model.editCursor().setEditCursor(day(2026, 12, 19, 9, 30));
        else if (focus == u"range"_s)
            model.pickedRanges().setEditRanges({ PickedRange { day(2026, 12, 20, 8), day(2026, 12, 20, 9), false } });
        model.setDayCount(1);
        QTEST(model.anchor(), "anchor");
    }

    // Any day-count change turns the month view off, then snaps.
    void dayCountLeavesMonthView()
    {
        CalendarModel model;
        model.setMonth(true);
        QCOMPARE(model.anchor(), day(2026, 12, 1));
        model.setDayCount(7);
        QVERIFY(!model.month());
        // Snapping from the month's own anchor, Tuesday 1 December, would give 30 November. The
        // 14th shows that the view goes back to the week it came from, which also holds today.
        QCOMPARE(model.anchor(), day(2026, 12, 14));
        QCOMPARE(m_env.settings().boolean(u"monthView"_s), std::optional(false));
    }

    // Month view on and off again returns exactly to the previous view.
    void monthRoundTrip()
    {
        CalendarModel model;
        model.setDayCount(3);
        model.setAnchor(day(2026, 12, 23));
        model.setMonth(true);
        QCOMPARE(model.anchor(), day(2026, 12, 1));
        // The start of the view left behind is kept apart from the anchor, which now holds the
        // 1st. Without it there would be no way back to the 23rd.
        QCOMPARE(model.weekAnchor(), std::optional(day(2026, 12, 23)));
        model.setMonth(false);
        QCOMPARE(model.anchor(), day(2026, 12, 23));
    }

    // Leaving the month view after moving to another month.
    void monthOffElsewhere_data()
    {
        QTest::addColumn<int>("dayCount");
        // The view's start before the month view is turned on, and so the one that is remembered.
        QTest::addColumn<QDateTime>("viewStart");
        QTest::addColumn<int>("monthSteps");
        QTest::addColumn<QDateTime>("anchor");
        // April 2027 does not hold today: the week holding its first day, or the first day itself.
        QTest::newRow("week, month without today") << 7 << day(2026, 12, 14) << 4 << day(2027, 3, 29);
        // 1 April 2027 is a Thursday. Three days start on it directly, while the week in the row
        // above goes back to Monday 29 March.
        QTest::newRow("three days, month without today") << 3 << day(2026, 12, 16) << 4 << day(2027, 4, 1);
        // Back in December from November: the remembered view does not touch it, today does.
        QTest::newRow("week, month with today") << 7 << day(2026, 11, 2) << 1 << day(2026, 12, 14);
        // The view of 2 to 4 November lies outside December, so today decides. Three days begin on
        // the 16th itself, where a week begins on Monday the 14th.
        QTest::newRow("three days, month with today") << 3 << day(2026, 11, 2) << 1 << day(2026, 12, 16);
        // A five-day view whose last day lies in the shown month fits it.
        QTest::newRow("five days ending in the month") << 5 << day(2026, 11, 28) << 1 << day(2026, 11, 28);
    }
    void monthOffElsewhere()
    {
        QFETCH(int, dayCount);
        QFETCH(QDateTime, viewStart);
        QFETCH(int, monthSteps);
        CalendarModel model;
        model.setDayCount(dayCount);
        model.setAnchor(viewStart);
        // Remembers viewStart and moves the anchor to the 1st of its month, so the steps that
        // follow count whole months from there.
        model.setMonth(true);
        model.navigation().step(monthSteps);
        model.setMonth(false);
        QTEST(model.anchor(), "anchor");
    }

    // While the overlay week is on show, the month view is not saved.
    void monthNotSavedInOverlayWeek()
    {
        CalendarModel model;
        // Puts the model into the overlay week by hand, without opening an overlay.
        model.overlay().setBeforeOverlayWeek(OverlayWeekReturn { 7, false, model.anchor(), std::nullopt });
        model.setMonth(true);
        QVERIFY(!m_env.settings().contains(u"monthView"_s));
        // Ends the overlay week before the month view is turned off, so this second change is
        // saved again.
        model.overlay().setBeforeOverlayWeek(std::nullopt);
        model.setMonth(false);
        QCOMPARE(m_env.settings().boolean(u"monthView"_s), std::optional(false));
    }

    // Changing the first weekday re-snaps only the week view.
    void firstWeekdayChange_data()
    {
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<bool>("month");
        QTest::addColumn<QDateTime>("anchor");
        // With weeks starting on Sunday, the week holding Monday the 14th begins on the 13th.
        QTest::newRow("week view") << 7 << false << day(2026, 12, 13);
        // A view of three days may start on any weekday, so its anchor stays.
        QTest::newRow("three days") << 3 << false << day(2026, 12, 14);
        // The anchor of the month view is the 1st whatever the first weekday is.
        QTest::newRow("month view") << 7 << true << day(2026, 12, 1);
    }
    void firstWeekdayChange()
    {
        QFETCH(int, dayCount);
        QFETCH(bool, month);
        CalendarModel model;
        connectUnloaded(model);
        model.setDayCount(dayCount);
        model.setAnchor(day(2026, 12, 14));
        // Comes after the count and the anchor, because setDayCount would turn the month view off
        // again.
        model.setMonth(month);
        const int loads = model.generation();
        model.setFirstWeekday(1);
        QTEST(model.anchor(), "anchor");
        // One load is expected in every row, also where the anchor has not moved.
        QCOMPARE(model.generation(), loads + 1);
        QCOMPARE(m_env.settings().integer(u"firstWeekday"_s), std::optional<qint64>(1));
        // Asked of the class and not of this model, so it has to agree with the value just stored.
        QCOMPARE(CalendarModel::tolvaFirstWeekday(), 1);
        // Setting the value already in force must not start another load.
        model.setFirstWeekday(1); // unchanged: nothing
        QCOMPARE(model.generation(), loads + 1);
    }

    // Zoom stays within the hour heights; without a factor it fits the day in the frame.
    void zoom_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("frameHeight");
        QTest::addColumn<double>("factor"); // 0: none
        QTest::addColumn<double>("result");
        // 150 × 1.2 is 180, above the largest hour height, so the result is 160.
        QTest::newRow("in at 150") << 150.0 << 0.0 << 1.2 << 160.0;
        QTest::newRow("in at 50") << 50.0 << 0.0 << 1.2 << 60.0;
        // 25 / 1.2 is about 20.8, below the smallest hour height, so the result is 24.
        QTest::newRow("out at 25") << 25.0 << 0.0 << 1 / 1.2 << 24.0;
        // 70 / 1.2 is about 58.3, but 24 hours at that height would leave part of the 1440 high
        // frame empty. The lower limit rises to 1440 / 24, which is 60.
        QTest::newRow("out within a tall frame") << 70.0 << 1440.0 << 1 / 1.2 << 60.0;
        QTest::newRow("default, tall frame") << 100.0 << 1440.0 << 0.0 << 60.0;
        // With no frame height there is nothing to fit the day into, so a fixed default applies.
        QTest::newRow("default, no frame") << 100.0 << 0.0 << 0.0 << 48.0;
        // 9000 / 24 is 375, so fitting the frame is still held to the largest hour height.
        QTest::newRow("default, huge frame") << 100.0 << 9000.0 << 0.0 << 160.0;
    }
    void zoom()
    {
        QFETCH(double, height);
        QFETCH(double, frameHeight);
        QFETCH(double, factor);
        QFETCH(double, result);
        CalendarModel model;
        model.setHourHeight(height);
        // The frame has to be known before zooming, as its height sets both the fitted value and
        // the lower limit.
        model.setCalendarFrame(QRectF(0, 0, 800, frameHeight));
        model.navigation().zoom(factor > 0 ? std::optional(factor) : std::nullopt);
        QCOMPARE(model.hourHeight(), result);
        QCOMPARE(m_env.settings().value(u"hourHeight"_s).toDouble(), result);
    }

    // The setter writes its value even when it equals the current one. A setter that returned
    // early on an equal value would leave the setting missing here.
    void sameHourHeightStillWritten()
    {
        CalendarModel model;
        // Removed after the model is built, so if the key is there at the end, it comes from the
        // call below.
        m_env.settings().remove(u"hourHeight"_s);
        model.setHourHeight(model.hourHeight());
        QVERIFY(m_env.settings().contains(u"hourHeight"_s));
    }

    // The title of the shown range, in the locale's own order.
    void title_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("anchor");
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("title");
        const QString en = u"en_US"_s;
        QTest::newRow("month view") << en << day(2026, 12, 16) << 7 << true << u"December 2026"_s;
        QTest::newRow("week within December") << en << day(2026, 12, 14) << 7 << false << u"December 2026"_s;
        // The view ends at the midnight that begins 1 January. The title must go by the last day
        // shown and not by that end, or it would name January as well.
        QTest::newRow("one day") << en << day(2026, 12, 31) << 1 << false << u"December 2026"_s;
        // The week runs from 30 November to 6 December. Both months lie in one year, which is
        // named once, after the second month.
        QTest::newRow("week over two months") << en << day(2026, 11, 30) << 7 << false << u"Nov – Dec 2026"_s;
        // The week ends on 3 January, so each month carries its own year.
        QTest::newRow("week over two years") << en << day(2026, 12, 28) << 7 << false << u"Dec 2026 – Jan 2027"_s;
        // 21 days from 20 December end on 9 January, so a longer view is titled by its two ends in
        // the same way.
        QTest::newRow("21 days over two years") << en << day(2026, 12, 20) << 21 << false << u"Dec 2026 – Jan 2027"_s;
        QTest::newRow("ja_JP month view") << u"ja_JP"_s << day(2026, 12, 16) << 7 << true << u"2026年12月"_s;
        // Japanese puts the year before the month, so the year named once stands in the middle of
        // the title.
        QTest::newRow("ja_JP week over two months")
            << u"ja_JP"_s << day(2026, 11, 30) << 7 << false << u"11月 – 2026年12月"_s;
        QTest::newRow("de_DE month view") << u"de_DE"_s << day(2026, 12, 16) << 7 << true << u"Dezember 2026"_s;
        QTest::newRow("de_DE week over two years")
            << u"de_DE"_s << day(2026, 12, 28) << 7 << false << u"Dez 2026 – Jan 2027"_s;
        // The month is in its standalone form, not the form used inside a full date, and the year
        // carries the locale's own suffix.
        QTest::newRow("ru_RU one day") << u"ru_RU"_s << day(2026, 12, 31) << 1 << false << u"декабрь 2026 г."_s;
    }
    void title()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, anchor);
        QFETCH(int, dayCount);
        QFETCH(bool, month);
        // A QLocale made without arguments copies the current default, so it has to be taken
        // before the default is replaced.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // A failing check returns from the function at once. The guard restores the locale on that
        // path too, so later tests do not run in this row's language.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        CalendarModel model;
        model.setDayCount(dayCount);
        model.setAnchor(anchor);
        model.setMonth(month);
        QTEST(model.title(), "title");
    }

    // Checks that days are counted by the calendar and not in blocks of 24 hours, and that the
    // month grid covers six whole weeks.
    void daysAndMonthDays()
    {
        CalendarModel model;
        model.setDayCount(3);
        model.setAnchor(day(2027, 3, 27)); // over the change to summer time
        // The 28th has 23 hours where clocks go forward, so adding 24 hours to its midnight would
        // give 1:00 on the 29th.
        QCOMPARE(model.days(), (QList<QDateTime> { day(2027, 3, 27), day(2027, 3, 28), day(2027, 3, 29) }));
        model.setAnchor(day(2026, 12, 1));
        // The grid is built around the anchor's month, and the month view need not be on. December
        // 2026 begins on a Tuesday, so the Monday grid starts on 30 November.
        const auto grid = model.monthDays();
        QCOMPARE(grid.size(), 42);
        QCOMPARE(grid.first(), day(2026, 11, 30));
        QCOMPARE(grid.last(), day(2027, 1, 10));
    }

    // Paging moves by the shown days, or by months in the month view.
    void step_data()
    {
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<bool>("month");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QDateTime>("anchor");
        // One page is the number of shown days: 16 + 3 is 19.
        QTest::newRow("3 days forward") << 3 << false << 1 << day(2026, 12, 19);
        QTest::newRow("3 days back") << 3 << false << -1 << day(2026, 12, 13);
        // Turning the month view on has already moved the anchor to 1 December, so one page
        // forward crosses into the new year.
        QTest::newRow("month forward") << 7 << true << 1 << day(2027, 1, 1);
        QTest::newRow("month back") << 7 << true << -1 << day(2026, 11, 1);
    }
    void step()
    {
        QFETCH(int, dayCount);
        QFETCH(bool, month);
        QFETCH(int, pages);
        CalendarModel model;
        connectUnloaded(model);
        model.setDayCount(dayCount);
        model.setAnchor(day(2026, 12, 16));
        model.setMonth(month);
        const int loads = model.generation();
        model.navigation().step(pages);
        QTEST(model.anchor(), "anchor");
        QCOMPARE(model.generation(), loads + 1);
    }

    // A shift moves by single days even in the week view: from Monday the 14th, two days on is
    // Wednesday the 16th, and the anchor stays there.
    void shiftDoesNotSnap()
    {
        CalendarModel model;
        model.navigation().shift(2);
        QCOMPARE(model.anchor(), day(2026, 12, 16));
    }

    // Going to a date: month start, week start, or the day unless already shown.
    void go_data()
    {
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<bool>("month");
        QTest::addColumn<QDateTime>("target");
        QTest::addColumn<QDateTime>("anchor");
        // The 16th to the 20th are shown, so the 18th is already visible and the anchor does not
        // move.
        QTest::newRow("five days, shown") << 5 << false << day(2026, 12, 18, 14) << day(2026, 12, 16);
        // The 22nd lies past the last shown day, so the view starts on it, at midnight and not at
        // 14:00.
        QTest::newRow("five days, not shown") << 5 << false << day(2026, 12, 22, 14) << day(2026, 12, 22);
        // 7 January 2027 is a Thursday, and its week begins on Monday the 4th.
        QTest::newRow("week") << 7 << false << day(2027, 1, 7, 9) << day(2027, 1, 4);
        QTest::newRow("month") << 7 << true << day(2027, 2, 17) << day(2027, 2, 1);
    }
    void go()
    {
        QFETCH(int, dayCount);
        QFETCH(bool, month);
        QFETCH(QDateTime, target);
        CalendarModel model;
        connectUnloaded(model);
        model.setDayCount(dayCount);
        model.setAnchor(day(2026, 12, 16));
        model.setMonth(month);
        const int loads = model.generation();
        model.go(target);
        QTEST(model.anchor(), "anchor");
        // A load is expected even in the row where the target was already shown and the anchor
        // stays.
        QCOMPARE(model.generation(), loads + 1);
    }

    // The scroll key is a counter. It goes up on each call to goToToday, also when today's week is
    // already on show, so the same request can be made twice.
    void goToTodayScrolls()
    {
        CalendarModel model;
        const int key = model.scrollKey();
        model.navigation().goToToday();
        QCOMPARE(model.scrollKey(), key + 1);
        QCOMPARE(model.anchor(), day(2026, 12, 14));
        // Moves three weeks on, to 4 January, so the second call has a way to go back.
        model.navigation().step(3);
        model.navigation().goToToday();
        QCOMPARE(model.anchor(), day(2026, 12, 14));
        QCOMPARE(model.scrollKey(), key + 2);
    }

    // weekDays holds the count of days that the week command returns to, with seven as the
    // fallback.
    void showWeek_data()
    {
        QTest::addColumn<int>("weekDays"); // 0: not stored
        QTest::addColumn<int>("dayCount");
        QTest::newRow("stored four") << 4 << 4;
        QTest::newRow("nothing stored") << 0 << 7;
    }
    void showWeek()
    {
        QFETCH(int, weekDays);
        CalendarModel model;
        model.setDayCount(1);
        // Clears the key after the count is set, so the row with nothing stored really starts
        // without one.
        m_env.settings().remove(u"weekDays"_s);
        if (weekDays)
            m_env.settings().set(u"weekDays"_s, weekDays);
        // The month view is on, so showWeek has to leave it as well as choose a count.
        model.setMonth(true);
        model.navigation().showWeek();
        QVERIFY(!model.month());
        QTEST(model.dayCount(), "dayCount");
    }

    // In a compact window more days first widen the window.
    void showDaysWidensFirst()
    {
        // Declared before the model and so destroyed after it, which keeps the pointer given to
        // setWindow valid for the model's whole life.
        FakeWindow window;
        CalendarModel model;
        model.setWindow(&window);
        // A compact width of 300 forces the view down to one day.
        model.calendarWidthChanged(300, true);
        QCOMPARE(model.dayCount(), 1);
        model.showDays(7);
        QCOMPARE(window.widenTargets, QList<double> { 1400 });
        // So far the window has just been asked to grow. The count waits until the window answers.
        QCOMPARE(model.dayCount(), 1);
        // Plays the window's answer with the width it reached, and the seven days asked for take
        // effect.
        window.pendingWiden(1400);
        QCOMPARE(model.dayCount(), 7);
        // The count remembered from before the small width is dropped. If it stayed, reaching the
        // regular width below could bring it back over the seven just chosen.
        QVERIFY(!model.daysBeforeSmall());
        model.calendarWidthChanged(900, false);
        ModelEnvironment::settle();
        QVERIFY(model.widthClass() == CalendarModel::WidthClass::Regular);
        QCOMPARE(model.dayCount(), 7);
    }

    // Three days fit within the four that this width allows, so they are shown at once and the
    // window is not asked to grow.
    void showDaysWithinForcedCount()
    {
        FakeWindow window;
        CalendarModel model;
        model.setWindow(&window);
        model.calendarWidthChanged(500, true); // small: four days
        model.showDays(3);
        QCOMPARE(model.dayCount(), 3);
        QVERIFY(window.widenTargets.isEmpty());
    }

    // A widening that cannot act still shows the days asked for: without a
    // window at once, and in a window that cannot grow (full screen) with the
    // width it has.
    void showDaysWhenTheWindowCannotWiden_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("no window") << false;
        QTest::newRow("full screen") << true;
    }
    void showDaysWhenTheWindowCannotWiden()
    {
        QFETCH(bool, window);
        FakeWindow fake;
        // The fake window turns the request down and keeps its width of 1920.
        fake.canWiden = false;
        fake.width = 1920;
        CalendarModel model;
        if (window)
            model.setWindow(&fake);
        model.calendarWidthChanged(500, true); // small: four days
        QCOMPARE(model.dayCount(), 4);
        model.showDays(9);
        QCOMPARE(model.dayCount(), 9);
        // A window is still asked once, since it is its answer that shows it cannot grow.
        QCOMPARE(fake.widenTargets.size(), window ? 1 : 0);
        if (window) {
            QVERIFY(!model.daysBeforeSmall());
            // The width the window already has is kept as the wide one, although no widening took
            // place.
            QCOMPARE(model.wideWindowWidth(), 1920.0);
        }
    }

    // One-day toggle returns to the view it came from.
    void toggleDay_data()
    {
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<bool>("month");
        QTest::newRow("week") << 7 << false;
        QTest::newRow("five days") << 5 << false;
        QTest::newRow("month") << 7 << true;
    }
    void toggleDay()
    {
        QFETCH(int, dayCount);
        QFETCH(bool, month);
        CalendarModel model;
        model.setDayCount(dayCount);
        model.setMonth(month);
        // The first call remembers both the count and whether the month view was on, and the
        // second restores them.
        model.navigation().toggleDay();
        QCOMPARE(model.dayCount(), 1);
        QVERIFY(!model.month());
        model.navigation().toggleDay();
        QCOMPARE(model.dayCount(), dayCount);
        QCOMPARE(model.month(), month);
        // The remembered view is used up by the return, so another toggle starts afresh.
        QVERIFY(!model.navigation().viewBeforeDay());
    }

    // Digit keys: the first press chooses its count, repeats step away from the old count.
    void pressDayKey_data()
    {
        QTest::addColumn<QList<int>>("keys"); // -1: choose 7 days elsewhere; -2: the week command
        QTest::addColumn<QList<int>>("counts");
        // Three is fewer than the seven on show, so repeats go on downwards and stop at one.
        QTest::newRow("3 down to 1") << QList<int> { 3, 3, 3, 3 } << QList<int> { 3, 2, 1, 1 };
        QTest::newRow("9 up") << QList<int> { 9, 9, 9 } << QList<int> { 9, 10, 11 };
        // The 13th press reaches 21, as 9 + 12 is 21, and the 14th stays there.
        QTest::newRow("9 up to the limit")
            << QList<int>(14, 9) << QList<int> { 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 21 };
        // The key equals the count on show, so there is no direction to follow, and repeats go up.
        QTest::newRow("7 in a 7-day view") << QList<int> { 7, 7 } << QList<int> { 7, 8 };
        // The zero key reaches pressDayKey as 10.
        QTest::newRow("0 is ten days") << QList<int> { 10 } << QList<int> { 10 };
        // Choosing seven days by other means ends the series, so the second 3 is a first press
        // again and gives 3, not 2.
        QTest::newRow("other choice ends the repeat") << QList<int> { 3, -1, 3 } << QList<int> { 3, 7, 3 };
        // The first press stored three as the count for the week, so the week command keeps it.
        QTest::newRow("week command keeps three") << QList<int> { 3, -2 } << QList<int> { 3, 3 };
        // A different digit starts its own series, measured from the three days then on show. Five
        // is more than three, so its repeat goes up to 6.
        QTest::newRow("another key") << QList<int> { 3, 5, 5 } << QList<int> { 3, 5, 6 };
    }
    void pressDayKey()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, counts);
        CalendarModel model;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (keys[i] == -1)
                model.showDays(7);
            else if (keys[i] == -2)
                model.navigation().showWeek();
            else
                model.navigation().pressDayKey(keys[i]);
            // Checked after every press, so counts needs one entry for each key.
            QCOMPARE(model.dayCount(), counts[i]);
        }
    }

    // The key is the local date written as year-month-day.
    void dayKey_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("key");
        QTest::newRow("late evening") << day(2026, 12, 15, 23, 30) << u"2026-12-15"_s;
        // 0:30 on the 16th is still the 15th in UTC where local time is ahead, so a key taken from
        // the UTC date would name the wrong day.
        QTest::newRow("after midnight here, before in UTC") << day(2026, 12, 16, 0, 30) << u"2026-12-16"_s;
        QTest::newRow("far year") << day(2126, 1, 2, 12) << u"2126-01-02"_s;
    }
    void dayKey()
    {
        QFETCH(QDateTime, instant);
        QTEST(CalendarModel::dayKey(instant), "key");
    }

    // The key joins the calendar and the event id. An event that has no event id yet takes its own
    // local id instead.
    void eventKey()
    {
        CalendarEvent event = eventAt(day(2026, 12, 16));
        event.eventId = u"abc123"_s;
        QCOMPARE(CalendarModel::eventKey(event), u"e:work:abc123"_s);
        CalendarEvent placeholder = eventAt(day(2026, 12, 16));
        placeholder.eventId.reset();
        // The copy shares the placeholder's local id, so it needs a new one before the two count
        // as different events.
        CalendarEvent other = placeholder;
        other.id = QUuid::createUuid();
        const QString key = CalendarModel::eventKey(placeholder);
        QCOMPARE(key, u"e:work:"_s + placeholder.id.toString(QUuid::WithoutBraces).toUpper());
        // Two events without an event id in one calendar must not share a key, or one could be
        // taken for the other.
        QVERIFY(key != CalendarModel::eventKey(other));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelNavigation)
#include "tst_ModelNavigation.moc"
