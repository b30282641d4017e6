// The sidebar's mini month: the grid, labels and runs, browsing and the title.
#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/calendars/MonthViewSection.h"

#include "base/MonthYearText.h"
#include "model/calendars/MiniMonthGrid.h"

class TestModelMiniMonth : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:
    // The grid starts on the last first weekday on or before the 1st and runs 42 days.
    void gridStart_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // 1 February 2027 is a Monday: a Monday grid starts on the 1st and shows 14 days of March.
        QTest::newRow("month starts on the first weekday")
            << QDate(2027, 2, 1) << 2 << QDate(2027, 2, 1) << QDate(2027, 3, 14);
        QTest::newRow("Sunday start") << QDate(2027, 2, 1) << 1 << QDate(2027, 1, 31) << QDate(2027, 3, 13);
        // 1 December 2026 is a Tuesday.
        QTest::newRow("Monday start, Tuesday first")
            << QDate(2026, 12, 1) << 2 << QDate(2026, 11, 30) << QDate(2027, 1, 10);
    }
    void gridStart()
    {
        QFETCH(QDate, month);
        QFETCH(int, firstWeekday);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const QList<QDate> days = MiniMonthGrid::days(month, firstWeekday);
        QCOMPARE(days.size(), 42);
        QCOMPARE(days.first(), start);
        QCOMPARE(days.last(), end);
    }

    // Labels: short standalone names cut to two, rotated to the first weekday.
    void labels()
    {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(MiniMonthGrid::labels(english, 2),
            (QStringList { u"Mo"_s, u"Tu"_s, u"We"_s, u"Th"_s, u"Fr"_s, u"Sa"_s, u"Su"_s }));
        QCOMPARE(MiniMonthGrid::labels(english, 1),
            (QStringList { u"Su"_s, u"Mo"_s, u"Tu"_s, u"We"_s, u"Th"_s, u"Fr"_s, u"Sa"_s }));
    }

    // Runs of viewed days: rounded where they start and end, joined across inner gaps, square at wraps.
    void runs_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected"); // per viewed cell: S/E/L/R flags
        QTest::newRow("one day") << QDate(2026, 12, 16) << 1 << u"16:SE"_s;
        QTest::newRow("week across a month end")
            << QDate(2026, 12, 28) << 7 << u"28:SR 29:LR 30:LR 31:LR 1:LR 2:LR 3:EL"_s;
        // Friday 18 December for ten days, Monday weeks: Fri–Sun, then a whole week.
        QTest::newRow("ten days from a Friday")
            << QDate(2026, 12, 18) << 10 << u"18:SR 19:LR 20:L 21:R 22:LR 23:LR 24:LR 25:LR 26:LR 27:EL"_s;
    }
    void runs()
    {
        QFETCH(QDate, first);
        QFETCH(int, count);
        QFETCH(QString, expected);
        const QDate month(2026, 12, 1);
        const QList<MiniMonthGrid::Cell> cells = MiniMonthGrid::cells(
            MiniMonthGrid::days(month, 2), month, MiniMonthGrid::viewed(false, first, count), QDate(2026, 12, 16));
        QStringList got;
        for (const MiniMonthGrid::Cell& cell : cells) {
            if (!cell.inView)
                continue;
            QString flags;
            if (cell.startsRun)
                flags += u'S';
            if (cell.endsRun)
                flags += u'E';
            if (cell.joinsLeft)
                flags += u'L';
            if (cell.joinsRight)
                flags += u'R';
            got.append(QString::number(cell.day.day()) + u':' + flags);
        }
        QCOMPARE(got.join(u' '), expected);
    }

    // The month view has no band; today is marked in any month of the grid.
    void monthViewAndToday()
    {
        QVERIFY(MiniMonthGrid::viewed(true, QDate(2026, 12, 16), 7).isEmpty());
        const QDate month(2026, 12, 1);
        const QList<MiniMonthGrid::Cell> cells
            = MiniMonthGrid::cells(MiniMonthGrid::days(month, 2), month, {}, QDate(2027, 1, 2));
        const auto today = std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.today; });
        QVERIFY(today != cells.end());
        QVERIFY(!today->inMonth);
    }

    // Browsing: +1 then −1 lands on the calendar's month and follows it again.
    void shiftThereAndBack()
    {
        CalendarModel model;
        model.setAnchor(ModelEnvironment::local(2026, 12, 14));
        QVERIFY(!model.monthView().miniMonth());
        model.monthView().shiftMiniMonth(1);
        QCOMPARE(model.monthView().miniMonth(), std::optional(model.monthStart(ModelEnvironment::local(2027, 1, 1))));
        QCOMPARE(model.monthView().miniMonthShown(), *model.monthView().miniMonth());
        model.monthView().shiftMiniMonth(-1);
        QCOMPARE(model.monthView().miniMonth(), std::nullopt);
        QCOMPARE(model.monthView().miniMonthShown(), model.monthStart(model.anchor()));
        model.monthView().shiftMiniMonth(-13);
        QCOMPARE(model.monthView().miniMonth(), std::optional(model.monthStart(ModelEnvironment::local(2025, 11, 1))));
    }

    // The title names the browsed month only while the sidebar is out.
    void title()
    {
        CalendarModel model;
        model.setAnchor(ModelEnvironment::local(2026, 12, 14));
        model.setSidebarShown(true);
        QCOMPARE(model.monthView().miniMonthTitle(), std::nullopt);
        model.monthView().shiftMiniMonth(2);
        const QString expected = monthYearText(QDate(2027, 2, 1), model.calendar().locale);
        QCOMPARE(model.monthView().miniMonthTitle(), std::optional(expected));
        model.setSidebarShown(false);
        QCOMPARE(model.monthView().miniMonthTitle(), std::nullopt);
    }

    // The locale's own pattern orders and names the month.
    void monthYearWords()
    {
        QCOMPARE(
            monthYearText(QDate(2027, 2, 1), QLocale(QLocale::English, QLocale::UnitedStates)), u"February 2027"_s);
        QCOMPARE(monthYearText(QDate(2027, 2, 1), QLocale(QLocale::German, QLocale::Germany)), u"Februar 2027"_s);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelMiniMonth)
#include "tst_ModelMiniMonth.moc"
