#include "TestMain.h"
#include "app/editor/DateTimeField.h"
#include "app/when/MonthPicker.h"
#include "base/MonthYearText.h"
#include "base/SkeletonText.h"
#include "base/TimeText.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaPopover.h"

#include "app/when/TimeField.h"
#include <QSignalSpy>
#include <QTest>

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Calendar berlin(const QLocale& locale)
{
    Calendar calendar;
    calendar.zone = QTimeZone(QByteArrayLiteral("Europe/Berlin"));
    calendar.locale = locale;
    return calendar;
}

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale uk(QLocale::English, QLocale::UnitedKingdom);

} // namespace

class TestDateTimeField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The shared skeleton helper: one pattern per locale and skeleton, any zone.
    void skeletons()
    {
        QCOMPARE(skeletonPattern("yMMMM", us), u"MMMM y"_s);
        QCOMPARE(skeletonPattern("yMMMM", us), skeletonPattern("yMMMM", us));
        QCOMPARE(monthYearText(QDate(2027, 2, 1), QLocale(QLocale::German, QLocale::Germany)), u"Februar 2027"_s);
        const QDateTime late(QDate(2026, 12, 15), QTime(23, 30), QTimeZone::utc());
        // Half past midnight in Berlin is the next day.
        QVERIFY(skeletonText(late, "d", uk, QTimeZone(QByteArrayLiteral("Europe/Berlin"))) == u"16"_s);
        QVERIFY(skeletonText(late, "d", uk, QTimeZone::utc()) == u"15"_s);
    }

    // The face follows the locale: 12 hours with AM/PM, or 24 hours without.
    void face()
    {
        const QDateTime date(QDate(2026, 12, 15), QTime(14, 5), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
        const QString american = DateTimeField::faceText(date, us, date.timeZone());
        const QString british = DateTimeField::faceText(date, uk, date.timeZone());
        QVERIFY2(american.contains(u"2:05"_s) && american.contains(u"PM"_s), qPrintable(american));
        QVERIFY2(american.contains(u"Tue"_s) && american.contains(u"Dec"_s), qPrintable(american));
        QVERIFY2(british.contains(u"14:05"_s) && !british.contains(u"PM"_s), qPrintable(british));
    }

    // Every pick goes out at once with the whole date; the popover stays open; an owner that
    // ignores the pick leaves the field on the old date.
    void picks()
    {
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        const Calendar calendar = berlin(uk);
        const QDateTime date(QDate(2026, 12, 15), QTime(9, 30), calendar.zone);
        auto* field = new DateTimeField(date, calendar);
        layout->addWidget(field);
        window.resize(400, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(field, &DateTimeField::picked);
        QTest::mouseClick(field->face(), Qt::LeftButton);
        QVERIFY(field->isOpen());
        // The 17th in the grid.
        const QList<QDateTime> days = field->monthPicker()->gridDays();
        const qsizetype index = days.indexOf(calendar.startOfDay(QDate(2026, 12, 17)));
        QVERIFY(index >= 0);
        QTest::mouseClick(
            field->monthPicker(), Qt::LeftButton, {}, field->monthPicker()->cellRect(int(index)).center());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toDateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 30), calendar.zone));
        QVERIFY(field->isOpen());
        // The time is typed in the app's own time field, as in the when rows.
        TimeField* time = field->timeField();
        QCOMPARE(time->value(), timeText(QTime(9, 30), QLocale()));
        time->editor()->setFocus();
        QTRY_VERIFY(time->typing());
        QTest::keyClicks(time->editor(), u"11:45"_s);
        QTest::keyClick(time->editor(), Qt::Key_Return);
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(spy[1][0].toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(11, 45), calendar.zone));
        QVERIFY(field->isOpen());
        QCOMPARE(field->date(), date);
        QCOMPARE(field->faceText(), DateTimeField::faceText(date, uk, calendar.zone));
        // Passed back: the face and the pickers follow.
        field->setDate(spy[1][0].toDateTime());
        QCOMPARE(field->timeField()->value(), timeText(QTime(11, 45), QLocale()));
        QCOMPARE(spy.size(), 2);
        field->popover()->dismiss();
        TolvaPopover::setForcedMode(std::nullopt);
    }
};

TOLVA_TEST_MAIN(TestDateTimeField)
#include "tst_DateTimeField.moc"
