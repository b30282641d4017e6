#include "ModelTestSupport.h"
#include "TestMain.h"

namespace {

using Window = std::pair<QString, QString>;

QDateTime modelLoadWindowDay(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0), QTimeZone::systemTimeZone());
}

} // namespace

class TestModelLoadWindow : public ModelSuite {
    Q_OBJECT

private:
    /// A day-and-week view of `count` days anchored on `anchor`.
    static void show(CalendarModel& model, int count, const QDateTime& anchor, bool month = false)
    {
        model.setDayCount(count);
        model.setMonth(month);
        model.setAnchor(anchor);
    }

private Q_SLOTS:
    // The laid-out days: the shown days with at least a week before and, for
    // more than one day, two weeks after. Weeks start on Monday; 10 June 2024
    // is a Monday, 12 June the third day of that week.
    void loadedDays_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDateTime>("anchor");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::newRow("month, on week start") << true << 7 << modelLoadWindowDay(2024, 6, 10) << 0 << 42;
        QTest::newRow("month, two days in") << true << 7 << modelLoadWindowDay(2024, 6, 12) << -2 << 40;
        QTest::newRow("1 day, on week start") << false << 1 << modelLoadWindowDay(2024, 6, 10) << -7 << 14;
        QTest::newRow("1 day, third day") << false << 1 << modelLoadWindowDay(2024, 6, 12) << -9 << 12;
        QTest::newRow("7 days") << false << 7 << modelLoadWindowDay(2024, 6, 10) << -7 << 21;
        QTest::newRow("10 days") << false << 10 << modelLoadWindowDay(2024, 6, 10) << -7 << 24;
        QTest::newRow("11 days") << false << 11 << modelLoadWindowDay(2024, 6, 10) << -14 << 32;
        QTest::newRow("14 days") << false << 14 << modelLoadWindowDay(2024, 6, 10) << -14 << 35;
        QTest::newRow("14 days, third day") << false << 14 << modelLoadWindowDay(2024, 6, 12) << -16 << 33;
        QTest::newRow("21 days") << false << 21 << modelLoadWindowDay(2024, 6, 10) << -21 << 49;
    }
    void loadedDays()
    {
        QFETCH(bool, month);
        QFETCH(int, count);
        QFETCH(QDateTime, anchor);
        QFETCH(int, lower);
        QFETCH(int, upper);
        CalendarModel model;
        model.setFirstWeekday(2);
        show(model, count, anchor, month);
        QCOMPARE(model.loadedDays(), (CalendarModel::DayOffsets { lower, upper }));
        // The view's texts end with the day after the last laid-out day.
        const auto view = model.viewRange();
        QVERIFY(view);
        QCOMPARE(view->first, CalendarModel::dayKey(anchor.addDays(lower)));
        QCOMPARE(view->second, CalendarModel::dayKey(anchor.addDays(upper)));
    }

    // The load window is centred on the anchor's day on the first read and
    // stays while the view keeps 21 days (1,814,400 s) from its edges.
    // 22 July 2024 with 13 days lays out up to 25 August (kept); with 14 days
    // up to 26 August, which moves the centre to 22 July.
    void range_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QDateTime>("anchor");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("inside") << 1 << modelLoadWindowDay(2024, 7, 1) << u"2024-03-11"_s << u"2024-09-15"_s;
        QTest::newRow("after on the edge")
            << 13 << modelLoadWindowDay(2024, 7, 22) << u"2024-03-11"_s << u"2024-09-15"_s;
        QTest::newRow("after past the edge")
            << 14 << modelLoadWindowDay(2024, 7, 22) << u"2024-04-22"_s << u"2024-10-22"_s;
        QTest::newRow("far away") << 1 << modelLoadWindowDay(2025, 1, 8) << u"2024-10-07"_s << u"2025-04-08"_s;
    }
    void range()
    {
        QFETCH(int, count);
        QFETCH(QDateTime, anchor);
        QFETCH(QString, from);
        QFETCH(QString, to);
        CalendarModel model;
        model.setFirstWeekday(2);
        show(model, 1, modelLoadWindowDay(2024, 6, 15));
        QCOMPARE(model.range(), (std::optional<Window>({ u"2024-03-11"_s, u"2024-09-15"_s })));
        QCOMPARE(model.windowCenter(), modelLoadWindowDay(2024, 6, 15));

        show(model, count, anchor);
        QCOMPARE(model.range(), (std::optional<Window>({ from, to })));
        // A second read with the same view changes nothing.
        QCOMPARE(model.range(), (std::optional<Window>({ from, to })));
    }

    // A new first weekday moves the week-start snap of the window's start,
    // not the centre.
    void firstWeekdayChange()
    {
        CalendarModel model;
        model.setFirstWeekday(2);
        show(model, 1, modelLoadWindowDay(2024, 6, 15));
        QCOMPARE(model.loadedDays(), (CalendarModel::DayOffsets { -12, 9 }));
        QCOMPARE(model.range(), (std::optional<Window>({ u"2024-03-11"_s, u"2024-09-15"_s })));
        model.setFirstWeekday(1);
        QCOMPARE(model.loadedDays(), (CalendarModel::DayOffsets { -13, 8 }));
        QCOMPARE(model.range(), (std::optional<Window>({ u"2024-03-10"_s, u"2024-09-15"_s })));
        QCOMPARE(model.windowCenter(), modelLoadWindowDay(2024, 6, 15));
    }
};

TOLVA_TEST_MAIN(TestModelLoadWindow)
#include "tst_ModelLoadWindow.moc"
