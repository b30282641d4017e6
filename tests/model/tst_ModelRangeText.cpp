// A picked range written as one line.
#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/range/RangePanelSection.h"

namespace {

// With hour and minute left out the result is local midnight, which is how the whole-day rows give
// their bounds.
QDateTime modelRangeTextAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return ModelEnvironment::local(year, month, day, hour, minute);
}

} // namespace

class TestModelRangeText : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // This runs after each data row, so the locale a row sets as Qt's default doesn't carry
        // into the next one.
        QLocale::setDefault(QLocale::c());
        m_env.tearDown();
    }

    void ranges_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("timed") << u"en_GB"_s << modelRangeTextAt(2027, 3, 5, 9) << modelRangeTextAt(2027, 3, 5, 10, 30)
                               << false << u"09:00→10:30, Mar 5"_s;
        // The end falls on Mar 6, yet the line names the start's day alone.
        QTest::newRow("ends at midnight") << u"en_GB"_s << modelRangeTextAt(2027, 3, 5, 22)
                                          << modelRangeTextAt(2027, 3, 6) << false << u"22:00→00:00, Mar 5"_s;
        // A whole-day end is exclusive: midnight on Mar 8 means the last day is Mar 7. The month
        // is written once because both days share it.
        QTest::newRow("days in a month") << u"en_GB"_s << modelRangeTextAt(2027, 3, 5) << modelRangeTextAt(2027, 3, 8)
                                         << true << u"Mar 5→7"_s;
        QTest::newRow("days across months")
            << u"en_GB"_s << modelRangeTextAt(2027, 3, 30) << modelRangeTextAt(2027, 4, 3) << true << u"Mar 30→Apr 2"_s;
        // Mar 6 is the exclusive end, so first and last day are both Mar 5 and no arrow is
        // written.
        QTest::newRow("one day") << u"en_GB"_s << modelRangeTextAt(2027, 3, 5) << modelRangeTextAt(2027, 3, 6) << true
                                 << u"Mar 5"_s;
        // First and last day match in month and day but not in year, so they must not collapse
        // into a single "Mar 5".
        QTest::newRow("a year apart") << u"en_GB"_s << modelRangeTextAt(2027, 3, 5) << modelRangeTextAt(2028, 3, 6)
                                      << true << u"Mar 5→Mar 5"_s;
        // On a 12-hour dial the clocks say which half of the day they are in.
        QTest::newRow("12-hour morning") << u"en_US"_s << modelRangeTextAt(2027, 3, 5, 9)
                                         << modelRangeTextAt(2027, 3, 5, 10, 30) << false
                                         << u"09:00 AM→10:30 AM, Mar 5"_s;
        QTest::newRow("12-hour evening") << u"en_US"_s << modelRangeTextAt(2027, 3, 5, 21)
                                         << modelRangeTextAt(2027, 3, 5, 22, 30) << false
                                         << u"09:00 PM→10:30 PM, Mar 5"_s;
    }
    void ranges()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, days);
        QFETCH(QString, expected);
        // rangeText() is given no locale, so the row's locale reaches it through Qt's default and
        // has to be set before the call.
        QLocale::setDefault(QLocale(locale));
        CalendarModel model;
        QCOMPARE(model.rangePanel().rangeText(start, end, days), expected);
    }
};

TOLVA_TEST_MAIN(TestModelRangeText)
#include "tst_ModelRangeText.moc"
