/*
 * Tests the typed fields for day, time and zone, their drop-down lists, and the repeat menu with
 * its custom form. A typed field shows its value until it gets the focus; a turn later it opens
 * with an empty editor and a drop-down that follows the typing. Ending the typing shows the value
 * again at once and hands the typed text to a callback in a later turn, while a pick in the
 * drop-down reports directly and cancels that read. Many tests therefore run the event loop before
 * they check that something did not happen. Dates are built in a fixed zone where the result
 * depends on one, and tests that change the default locale, the clock or the first weekday put
 * them back.
 */
#include "TestMain.h"
#include "app/when/CustomRepeat.h"
#include "app/when/DayField.h"
#include "app/when/MonthPicker.h"
#include "app/when/RepeatMenu.h"
#include "app/when/TimeField.h"
#include "app/when/TypedField.h"
#include "app/when/ZoneField.h"
#include "base/Clock.h"
#include "ui/controls/TolvaButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// A window with a typed field between two line edits; the field's reads and
/// the drop-down's close action are recorded.
struct FieldWindow {
    // The layout makes the three heap widgets below children of this window, so they are deleted
    // with it.
    QWidget window;
    QLineEdit* before = new QLineEdit;
    TypedField* field = nullptr;
    QLineEdit* after = new QLineEdit;
    QStringList reads;
    std::function<void()> close;
    // Counts calls of the content builder. It tells a drop-down that was never made from one that
    // was made and closed again.
    int built = 0;

    explicit FieldWindow(const QString& value)
    {
        // Both callbacks capture this, so the struct has to stay where it was built. The QWidget
        // member already rules out a copy.
        field = new TypedField(
            value, DropAnchor::Edge::bottom, [this](const QString& typed) { reads.append(typed); },
            [this](const QString& text, const std::function<void()>& closing, QWidget* current) -> QWidget* {
                ++built;
                // Keeps the close action the field hands out, so a test can call it the way a
                // drop-down does after a pick.
                close = closing;
                // The field passes in the content it has. An existing label is reused with new
                // text, and one is made when there is none, so typing does not rebuild the
                // drop-down for each letter.
                auto* label = qobject_cast<QLabel*>(current);
                if (!label)
                    label = new QLabel;
                label->setText(text);
                return label;
            });
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        window.show();
        // Focus goes to widgets of the active window, and showing a window does not make it active
        // on all platforms.
        QApplication::setActiveWindow(&window);
    }

    void focus()
    {
        field->editor()->setFocus(Qt::MouseFocusReason);
        // The field opens in a later turn than the focus event, so the helper waits here and tests
        // can type as soon as it returns.
        QTRY_VERIFY(field->open());
    }
};

// Names the zone instead of using the machine's, so expected wall times hold wherever the tests
// run.
QDateTime berlin(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

// firstWeekday counts from Sunday: 1 is Sunday and 2 is Monday. The locale is fixed too, so
// weekday labels are English whatever the system uses.
Calendar berlinCalendar(int firstWeekday = 2)
{
    Calendar calendar;
    calendar.zone = QTimeZone(QByteArrayLiteral("Europe/Berlin"));
    calendar.firstWeekday = firstWeekday;
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return calendar;
}

} // namespace

class TestTypedFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endingTyping_data();
    void endingTyping();
    void closeActionReadsNothing();
    void pressInAnotherWindow();
    void focusInAndOutInOneTurn();
    void valueWhileTyping();
    void sizes();
    void dayFieldText_data();
    void dayFieldText();
    void todayByTheAppClock();
    void monthGrid_data();
    void monthGrid();
    void monthPaging();
    void dayFieldPicks();
    void timeMarks_data();
    void timeMarks();
    void quartersOnDstDay();
    void timeFieldPickSkipsRead();
    void timesShowHoursAndMinutes_data();
    void timesShowHoursAndMinutes();
    void zoneOffsets_data();
    void zoneOffsets();
    void zoneField();
    void zoneNameFollowsLocale();
    void customDone_data();
    void customDone();
    void customWeekdays();
    void customReturn_data();
    void customReturn();
    void repeatMenu();
};

void TestTypedFields::endingTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("reads");

    QTest::newRow("return") << u"10:30"_s << int(Qt::Key_Return) << QStringList { u"10:30"_s };
    QTest::newRow("tab") << u"10:30"_s << int(Qt::Key_Tab) << QStringList { u"10:30"_s };
    QTest::newRow("escape") << u"10:30"_s << int(Qt::Key_Escape) << QStringList {};
    QTest::newRow("nothing typed") << u""_s << int(Qt::Key_Return) << QStringList {};
    // Typing the value that is already shown is no change, so the callback is not called.
    QTest::newRow("the value itself") << u"9:00"_s << int(Qt::Key_Return) << QStringList {};
    // Blanks reach the callback untrimmed: the field leaves it to the reader to decide what they
    // mean.
    QTest::newRow("blanks, as typed") << u"  "_s << int(Qt::Key_Return) << QStringList { u"  "_s };
}

void TestTypedFields::endingTyping()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, reads);

    FieldWindow w(u"9:00"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.focus();
    QCOMPARE(w.field->text(), QString()); // typing starts afresh over the value
    QTest::keyClicks(w.field->editor(), typed);
    QTest::keyClick(w.field->editor(), Qt::Key(key));
    // Typing ends and the old value returns inside the key event. The field does not show "10:30"
    // by itself; the owner has to read the text and set a new value.
    QVERIFY(!w.field->typing());
    QCOMPARE(w.field->text(), u"9:00"_s);
    QVERIFY(w.reads.isEmpty()); // never at once
    // Runs the event loop so that the delayed read can arrive. In the rows that expect none, this
    // is what gives a wrong read the chance to show up.
    QTest::qWait(1);
    QCoreApplication::processEvents();
    QCOMPARE(w.reads, reads);
}

// A pick and a read must not both happen: the typed "11" would otherwise be read after the
// drop-down has already set 11:00.
void TestTypedFields::closeActionReadsNothing()
{
    FieldWindow w(u"9:00"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.focus();
    QTest::keyClicks(w.field->editor(), u"11"_s);
    QCOMPARE(qobject_cast<QLabel*>(w.field->anchor()->content())->text(), u"11"_s); // follows the typing
    w.field->setValue(u"11:00"_s); // a drop-down that picks sets the value, then closes
    w.close();
    QVERIFY(!w.field->typing());
    // The loop runs before the check because a read that was not cancelled would arrive in a later
    // turn.
    QCoreApplication::processEvents();
    QTest::qWait(1);
    QVERIFY(w.reads.isEmpty());
    QCOMPARE(w.field->text(), u"11:00"_s);
    // The drop-down may close some time after the typing has ended, so this waits where the checks
    // above do not.
    QTRY_VERIFY(!w.field->anchor()->isOpen());
}

void TestTypedFields::pressInAnotherWindow()
{
    FieldWindow w(u"9:00"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QWidget other;
    other.resize(100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Showing the second window may have made it the active one. The first has to be active again
    // before its editor can take the focus.
    QApplication::setActiveWindow(&w.window);
    w.focus();
    QTRY_VERIFY(w.field->anchor()->isOpen());
    QTest::keyClicks(w.field->editor(), u"10"_s);

    // A press in the field's own window is not outside.
    QTest::mouseClick(&w.window, Qt::RightButton, {}, QPoint(1, 1));
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(w.field->typing());
    // A press in another window ends the typing like Return does: at once for the field, with the
    // typed "10" read a turn later.
    QTest::mouseClick(&other, Qt::LeftButton);
    QVERIFY(!w.field->typing());
    QTRY_COMPARE(w.reads, QStringList { u"10"_s });
}

void TestTypedFields::focusInAndOutInOneTurn()
{
    FieldWindow w(u"9:00"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // No event is processed between the two focus changes, so the pending opening finds the focus
    // already gone and must give up.
    w.field->editor()->setFocus();
    w.after->setFocus();
    // Gives the delayed opening time to run; without the wait the checks would pass simply because
    // nothing had happened yet.
    QTest::qWait(20);
    QVERIFY(!w.field->open());
    QCOMPARE(w.built, 0);
    QVERIFY(!w.field->anchor()->isOpen());
}

void TestTypedFields::valueWhileTyping()
{
    FieldWindow w(u"9:00"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.focus();
    QTest::keyClicks(w.field->editor(), u"1"_s);
    // A value that arrives during typing is kept but not shown, so it cannot wipe out what the
    // user is writing.
    w.field->setValue(u"9:30"_s);
    QCOMPARE(w.field->text(), u"1"_s); // the typing stays
    QTest::keyClick(w.field->editor(), Qt::Key_Escape);
    // Escape drops the typed "1" and shows the newest value, 9:30, not the 9:00 that stood there
    // when typing began.
    QCOMPARE(w.field->text(), u"9:30"_s);
    w.field->setValue(u"10:00"_s);
    QCOMPARE(w.field->text(), u"10:00"_s); // not typing: follows at once
}

void TestTypedFields::sizes()
{
    // The empty callbacks are enough here because this field is never shown or focused. It gives
    // the smallest size, which leaves something to click even without a value.
    TypedField empty(QString(), DropAnchor::Edge::bottom, {}, {});
    QCOMPARE(empty.sizeHint(), QSize(38, 26));
    FieldWindow w(u"9:00"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // The width at rest is taken from the field itself, not written as a number, since it depends
    // on the font. Only growing and returning to exactly this width are checked.
    const int resting = w.field->sizeHint().width();
    w.focus();
    QTest::keyClicks(w.field->editor(), u"a much longer typed time"_s);
    QVERIFY(w.field->sizeHint().width() > resting);
    QTest::keyClick(w.field->editor(), Qt::Key_Escape);
    QCOMPARE(w.field->sizeHint().width(), resting);
}

// The day field writes the short weekday, the day, the short month and the
// year in the locale's own order and punctuation, the same in every locale
// as the other dates of the screen (the C locale's are English).
void TestTypedFields::dayFieldText_data()
{
    // The same date in four locales: day and month swap places between the US and UK forms, and
    // German adds a dot after the day and the short names.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << u"Thu, Dec 17, 2026"_s;
    QTest::newRow("C") << QLocale::c() << u"Thu, Dec 17, 2026"_s;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << u"Thu, 17 Dec 2026"_s;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << u"Do., 17. Dez. 2026"_s;
}
void TestTypedFields::dayFieldText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);
    // The row's locale goes in through the calendar, so the default locale plays no part in this
    // text.
    Calendar calendar = berlinCalendar();
    calendar.locale = locale;
    // 23:30 in Berlin is already the 18th in zones further east, so the day has to be taken in the
    // calendar's zone to give the 17th.
    QCOMPARE(DayField::text(berlin(2026, 12, 17, 23, 30), calendar), shown);
}

// The month grid marks today by the application's clock, not the system's.
void TestTypedFields::todayByTheAppClock()
{
    ManualClock clock(berlin(2031, 5, 14, 10));
    Clock::install(&clock);
    // The installed clock is a local object. The guard is declared after it and so runs first,
    // taking the pointer out before the clock dies, also when a check returns early.
    const auto uninstall = qScopeGuard([] { Clock::install(nullptr); });
    const Calendar calendar = berlinCalendar();
    // The picker shows and selects the 20th while today is the 14th, so the fill for today cannot
    // be confused with the selection.
    MonthPicker picker(berlin(2031, 5, 20), std::nullopt, { berlin(2031, 5, 20), berlin(2031, 5, 20) }, calendar, {});
    picker.resize(picker.sizeHint());
    const QImage shot = picker.grab().toImage();
    const QList<QDateTime> days = picker.gridDays();
    // In 8-bit channels this is about 219, 92, 84. The comparison below allows up to 7 of
    // difference in each channel.
    const QColor todayFill = QColor::fromRgbF(0.86f, 0.36f, 0.33f);
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QRect cell = picker.cellRect(int(i));
        // Samples near the top edge of the cell, halfway across, to keep away from the day's
        // number. The image is in device pixels: at a ratio of 2, the point (20, 13) is read at
        // (40, 26).
        const QColor seen = shot.pixelColor(shot.devicePixelRatio() * QPoint(cell.center().x(), cell.top() + 3));
        const bool filled = qAbs(seen.red() - todayFill.red()) < 8 && qAbs(seen.green() - todayFill.green()) < 8
            && qAbs(seen.blue() - todayFill.blue()) < 8;
        // Compares two truths for each cell, so it fails both when today is not filled and when
        // another day is.
        QVERIFY2(filled == (calendar.dateOf(days[i]) == QDate(2031, 5, 14)),
            qPrintable(calendar.dateOf(days[i]).toString(Qt::ISODate)));
    }
}

void TestTypedFields::monthGrid_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("firstWeekday");
    QTest::addColumn<QDate>("first"); // row 0, column 0
    QTest::addColumn<QString>("firstLabel");

    // 1 February 2026 is a Sunday.
    QTest::newRow("February from Sunday: no lead") << QDate(2026, 2, 1) << 1 << QDate(2026, 2, 1) << u"Su"_s;
    // With weeks from Monday, a Sunday is the last column, so six days of January come first: 1
    // February minus 6 is 26 January.
    QTest::newRow("February from Monday: six lead days") << QDate(2026, 2, 1) << 2 << QDate(2026, 1, 26) << u"Mo"_s;
    // 1 December 2026 is a Tuesday, so one day leads in from November. The row passes the 17th to
    // show that any day of the month leads to the same grid.
    QTest::newRow("December from Monday") << QDate(2026, 12, 17) << 2 << QDate(2026, 11, 30) << u"Mo"_s;
    // Starting on Sunday, the same Tuesday has two days before it: the grid begins on 29 November.
    QTest::newRow("December from Sunday") << QDate(2026, 12, 17) << 1 << QDate(2026, 11, 29) << u"Su"_s;
}

void TestTypedFields::monthGrid()
{
    QFETCH(QDate, month);
    QFETCH(int, firstWeekday);
    QFETCH(QDate, first);
    QFETCH(QString, firstLabel);

    const Calendar calendar = berlinCalendar(firstWeekday);
    // The grid is built from the start of a month, so the row's day is reduced to the first before
    // it is passed on.
    const QDateTime start = MonthPicker::monthOf(calendar.startOfDay(month), calendar);
    const QList<QDateTime> days = MonthPicker::grid(start, calendar, firstWeekday);
    // Six rows of seven days, whatever the month needs, so the picker keeps its height while
    // paging.
    QCOMPARE(days.size(), 42);
    QCOMPARE(calendar.dateOf(days.first()), first);
    // Compares calendar dates and not seconds, because a day with a clock change is not 24 hours
    // long.
    for (qsizetype i = 1; i < days.size(); ++i)
        QCOMPARE(calendar.dateOf(days[i]), first.addDays(i));
    // February 2026 starting on Sunday fills 28 cells exactly, the shortest case. Index 28 is the
    // first cell of row 4, and index 41 is the last cell of the grid.
    if (month == QDate(2026, 2, 1) && firstWeekday == 1) {
        // Exactly four rows of February; rows 4 and 5 are the first 14 days of March.
        QCOMPARE(calendar.dateOf(days[28]), QDate(2026, 3, 1));
        QCOMPARE(calendar.dateOf(days[41]), QDate(2026, 3, 14));
    }
    // The labels turn with the first weekday, so that the first label stands over column 0 of the
    // grid.
    const QStringList labels = MonthPicker::labels(firstWeekday, calendar.locale);
    QCOMPARE(labels.size(), 7);
    QCOMPARE(labels.first(), firstLabel);
}

void TestTypedFields::monthPaging()
{
    // This setting is shared by the whole process and not held in the calendar, so it is cleared
    // again at the end for the tests that follow.
    Calendar::setUserFirstWeekday(2);
    const Calendar calendar = berlinCalendar();
    MonthPicker picker(
        berlin(2026, 12, 17), std::nullopt, { berlin(2026, 12, 17), berlin(2026, 12, 17) }, calendar, {});
    // Pages one month at a time, 24 times, across two ends of a year: December 2026 becomes
    // December 2028. Adding to the month number without carrying into the year would fail here.
    for (int i = 0; i < 24; ++i)
        picker.page(1);
    QCOMPARE(calendar.dateOf(picker.monthStart()), QDate(2028, 12, 1));
    // A new shown day brings the grid back to its month.
    picker.update(berlin(2027, 3, 4), berlin(2027, 3, 4), { berlin(2026, 12, 17), berlin(2026, 12, 17) }, calendar, {});
    // The picker had been paged to 2028. A changed shown day wins over the paging, so the user
    // sees the day that was just typed.
    QCOMPARE(calendar.dateOf(picker.monthStart()), QDate(2027, 3, 1));
    Calendar::setUserFirstWeekday(std::nullopt);
}

void TestTypedFields::dayFieldPicks()
{
    const Calendar calendar = berlinCalendar();
    QList<QDateTime> picked;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new DayField(berlin(2026, 12, 17), { berlin(2026, 12, 17), berlin(2026, 12, 17) }, calendar,
        [&](const QDateTime& day) { picked.append(day); });
    auto* other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->editor()->setFocus();
    QTRY_VERIFY(field->open());
    // The content is made when the field opens, so it can be fetched only after the wait above.
    auto* picker = qobject_cast<MonthPicker*>(field->anchor()->content());
    QVERIFY(picker);

    // Clicking a greyed day of the previous month picks it and closes.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->cellRect(0).center());
    // The pick is reported within the click, with no turn of the loop in between. Cell 0 is a day
    // of November, since 1 December 2026 is a Tuesday.
    QCOMPARE(picked.size(), 1);
    QVERIFY(!field->typing());
    // Lets the closing finish before the field is focused a second time.
    QCoreApplication::processEvents();

    // A typed day that reads as none picks nothing.
    field->editor()->setFocus();
    QTRY_VERIFY(field->open());
    QTest::keyClicks(field->editor(), u"not a day"_s);
    QTest::keyClick(field->editor(), Qt::Key_Return);
    // The text is read a turn after Return. The count would be 1 without this wait too, and would
    // prove nothing.
    QTest::qWait(1);
    QCOMPARE(picked.size(), 1);
}

void TestTypedFields::timeMarks_data()
{
    QTest::addColumn<int>("minute"); // minutes after 9:00 of the current time
    QTest::addColumn<int>("marked"); // index among 9:00, 9:15, 9:30

    QTest::newRow("exact") << 15 << 1;
    // 9:23 is 8 minutes from 9:15 and 7 from 9:30, so the later one is marked. In the next row
    // 9:22 is 7 from 9:15 and 8 from 9:30, so the earlier one is.
    QTest::newRow("nearer the later") << 23 << 2;
    QTest::newRow("nearer the earlier") << 22 << 1;
    // Times outside the list, here 8:20 and in the next row 12:20, mark the nearest end instead of
    // nothing.
    QTest::newRow("before all") << -40 << 0;
    QTest::newRow("after all") << 200 << 2;
}

void TestTypedFields::timeMarks()
{
    QFETCH(int, minute);
    QFETCH(int, marked);
    const QDateTime nine = berlin(2026, 12, 17, 9);
    const QList<QDateTime> options { nine, nine.addSecs(900), nine.addSecs(1800) };
    // The halfway case after this needs seconds, 450 of them for 9:07:30, which is why it is no
    // row of its own in a table of minutes.
    QCOMPARE(TimeList::marked(options, nine.addSecs(minute * 60)), std::optional<qsizetype>(marked));
    // Exactly halfway: the earlier option wins.
    QCOMPARE(TimeList::marked(options, nine.addSecs(450)), std::optional<qsizetype>(0));
    // With no options there is no row to mark, and the result is empty rather than index 0.
    QCOMPARE(TimeList::marked({}, nine), std::nullopt);
}

void TestTypedFields::quartersOnDstDay()
{
    const Calendar calendar = berlinCalendar();
    // 29 March 2026: clocks go from 2:00 to 3:00 in Berlin.
    const QList<QDateTime> quarters = TimeField::quarters(berlin(2026, 3, 29, 12), calendar);
    // The list has 96 entries on this day too, although it lasts 23 hours and holds 92 quarters.
    // The steps are elapsed time, so the last entry is 0:45 on the 30th.
    QCOMPARE(quarters.size(), 96);
    // The list starts at midnight of the given day, not at the noon that was passed in.
    QCOMPARE(quarters.first(), berlin(2026, 3, 29));
    QCOMPARE(quarters[8], berlin(2026, 3, 29, 3)); // two elapsed hours: 3:00 on the wall
    // From the last entry back to the first is negative: 95 steps of 900 seconds, or 85,500
    // seconds.
    QCOMPARE(quarters.last().secsTo(quarters.first()), -95 * 15 * 60);
    // The choices for an end begin a quarter after the start, so an event cannot end when it
    // begins. The 96th step lands exactly 24 hours later, at 9:00 the next day.
    const QList<QDateTime> ends = TimeField::ends(berlin(2026, 12, 17, 9));
    QCOMPARE(ends.size(), 96);
    QCOMPARE(ends.first(), berlin(2026, 12, 17, 9, 15));
    QCOMPARE(ends.last(), berlin(2026, 12, 18, 9));
}

// The time field and its list write hours and minutes in the locale's own
// form, also where the locale's short time has seconds (the C locale's has).
void TestTypedFields::timesShowHoursAndMinutes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("C") << QLocale::c() << u"15:00"_s;
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << u"3:00 PM"_s;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << u"15:00"_s;
    QTest::newRow("fi_FI") << QLocale(QLocale::Finnish, QLocale::Finland) << u"15.00"_s;
    QTest::newRow("ko_KR") << QLocale(QLocale::Korean, QLocale::SouthKorea) << u"\uC624\uD6C4 3:00"_s;
}
void TestTypedFields::timesShowHoursAndMinutes()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);
    // A default-made QLocale is a copy of the current default, kept here to be restored.
    const QLocale before;
    // The field takes its format from the default locale, so this has to be set before the field
    // is made. The calendar's own locale stays US English and must not show in the text.
    QLocale::setDefault(locale);
    const Calendar calendar = berlinCalendar();
    const QDateTime time = berlin(2026, 12, 17, 15, 0);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new TimeField(
        time, TimeField::quarters(time, calendar), time, calendar,
        [](const QString&) -> std::optional<QDateTime> { return std::nullopt; }, [](const QString&) {},
        [](const QDateTime&) {});
    layout->addWidget(field);
    // Both texts are taken while the row's locale is still the default. The first is what the
    // field shows, the second what the shared format writes for the same time.
    const QString text = field->text();
    const QString written = TimeField::format(calendar.zone).write(time);
    // The default is restored before the first check, because a failing check leaves the function
    // and would carry this locale into later tests.
    QLocale::setDefault(before);
    QCOMPARE(text, shown);
    QCOMPARE(written, text);
    // Hours and minutes only: the time reads back the same through the
    // locale's pattern, and no second is written.
    QVERIFY2(!TimeFormat::pattern(locale).contains(u's'), qPrintable(TimeFormat::pattern(locale)));
    // Reading the text back proves that the pattern and the written text agree, also where the
    // marker for the half of the day comes before the hour.
    QCOMPARE(locale.toTime(text, TimeFormat::pattern(locale)), QTime(15, 0));
    // The read-only card's day and time are cut the same way.
    const QString dayTime = TimeFormat::withoutSeconds(locale.dateTimeFormat(QLocale::ShortFormat));
    QVERIFY2(!dayTime.contains(u's'), qPrintable(dayTime));
    // Minutes have to survive the cutting: a pattern stripped too far would pass the check for
    // seconds alone.
    QVERIFY(dayTime.contains(u'm'));
}

void TestTypedFields::timeFieldPickSkipsRead()
{
    const Calendar calendar = berlinCalendar();
    const QDateTime time = berlin(2026, 12, 17, 9, 10);
    QList<QDateTime> picks;
    QStringList reads;
    // Counts how often the field asks what a typed text means. It is separate from reads, which
    // records texts handed over when typing ends.
    int readings = 0;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new TimeField(
        time, TimeField::quarters(time, calendar), time, calendar,
        [&](const QString&) -> std::optional<QDateTime> {
            // This reader answers 14:00 to any text. The test is about when it is asked, not about
            // how a time is understood.
            ++readings;
            return berlin(2026, 12, 17, 14);
        },
        [&](const QString& typed) { reads.append(typed); }, [&](const QDateTime& at) { picks.append(at); });
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->editor()->setFocus();
    QTRY_VERIFY(field->open());
    auto* list = qobject_cast<TimeList*>(field->anchor()->content());
    QVERIFY(list);
    QCOMPARE(readings, 0); // the shown text is not read
    // Four rows make an hour from midnight, so 9:15 is row 9 * 4 + 1 = 37.
    QCOMPARE(list->markedRow(), std::optional<qsizetype>(37)); // 9:10 is nearest 9:15
    QCOMPARE(list->width(), 170);

    QTest::keyClicks(field->editor(), u"2pm"_s);
    // The typed text is read as 14:00 while typing goes on, and the mark moves to row 14 * 4 = 56.
    QCOMPARE(list->markedRow(), std::optional<qsizetype>(56));
    // Mouse events for an item view go to its viewport, and five pixels below the row's top lies
    // inside that row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->rowTop(56) + 5));
    QCOMPARE(picks, QList<QDateTime> { berlin(2026, 12, 17, 14) });
    // The pick has closed the field with "2pm" still typed. The wait shows that this text is not
    // handed over as well, which would set the time twice.
    QTest::qWait(1);
    QVERIFY(reads.isEmpty());
}

void TestTypedFields::zoneOffsets_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("city");

    QTest::newRow("zero") << QByteArray("UTC") << u"GMT"_s << u"UTC"_s;
    QTest::newRow("whole hours") << QByteArray("Europe/Berlin") << u"GMT+1"_s << u"Berlin"_s;
    // The sign is U+2212, the real minus, so a plain hyphen in the text would not match. The city
    // is the last part of the zone's id, with the underscore turned into a space.
    QTest::newRow("negative") << QByteArray("America/New_York") << u"GMT\u22125"_s << u"New York"_s;
    QTest::newRow("half hour") << QByteArray("Asia/Kolkata") << u"GMT+5:30"_s << u"Kolkata"_s;
    QTest::newRow("three quarters") << QByteArray("Asia/Kathmandu") << u"GMT+5:45"_s << u"Kathmandu"_s;
    QTest::newRow("negative half hour") << QByteArray("America/St_Johns") << u"GMT\u22123:30"_s << u"St Johns"_s;
}

void TestTypedFields::zoneOffsets()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, offset);
    QFETCH(QString, city);
    const QTimeZone timeZone(zone);
    QVERIFY(timeZone.isValid());
    // An offset belongs to a moment, not to a zone. On this winter day Berlin is GMT+1; in July it
    // would be GMT+2.
    QCOMPARE(ZoneRow::offset(timeZone, berlin(2026, 12, 17, 12)), offset);
    QCOMPARE(ZoneRow::city(timeZone), city);
}

// A zone's name is kept once made, per locale: another locale gets its own.
void TestTypedFields::zoneNameFollowsLocale()
{
    // Saves the default locale, since the loop changes it for the whole process.
    const QLocale before;
    const QTimeZone berlinZone(QByteArrayLiteral("Europe/Berlin"));
    // English comes twice, with German in between. The third pass fails if the German name has
    // replaced the one kept for English.
    for (const char* name : { "en_US", "de_DE", "en_US" }) {
        const QLocale locale { QString::fromLatin1(name) };
        QLocale::setDefault(locale);
        const QString platform = berlinZone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);
        // The platform may have no long name for the zone; the id then stands in, so the field is
        // never blank.
        QCOMPARE(ZoneField::name(berlinZone), platform.isEmpty() ? u"Europe/Berlin"_s : platform);
    }
    QLocale::setDefault(before);
}

void TestTypedFields::zoneField()
{
    QList<QByteArray> picked;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const QTimeZone berlinZone(QByteArrayLiteral("Europe/Berlin"));
    // Picks are recorded as ids, which are easy to compare and to read in a failure message.
    auto* field = new ZoneField(berlinZone, [&](const QTimeZone& zone) { picked.append(zone.id()); });
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->editor()->setFocus();
    QTRY_VERIFY(field->open());
    auto* list = qobject_cast<ZoneList*>(field->anchor()->content());
    QVERIFY(list);
    QVERIFY(!list->rows().isEmpty());
    // Checks all rows, so the mark has to be on Berlin and on no other zone.
    for (const ZoneRow& row : list->rows())
        QCOMPARE(row.current, row.zone.id() == berlinZone.id());

    QTest::keyClicks(field->editor(), u"zzzzqqq"_s);
    QCOMPARE(list->rows().size(), 0);
    // A list without matches still has a height, so the drop-down does not collapse to nothing.
    QCOMPARE(list->height(), 34);
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::qWait(1);
    QVERIFY(picked.isEmpty()); // no zone read: nothing picked

    field->editor()->setFocus();
    QTRY_VERIFY(field->open());
    // A zone can be typed by its id. The earlier failed attempt left nothing behind: the list of
    // picks holds Tokyo alone.
    QTest::keyClicks(field->editor(), u"Asia/Tokyo"_s);
    QTest::keyClick(field->editor(), Qt::Key_Return);
    // The zone is read after Return in a later turn, so the comparison waits for it.
    QTRY_COMPARE(picked, QList<QByteArray> { QByteArrayLiteral("Asia/Tokyo") });
}

void TestTypedFields::customDone_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("freq"); // the frequency chosen in the form
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("ends");
    QTest::addColumn<QDate>("endDate");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("finished");

    using Ends = CustomRepeat::Ends;
    // The enum values are stored as ints because the test table needs column types that Qt knows,
    // and are cast back in the test.
    const int weekly = int(RepeatRule::Freq::weekly);
    const int monthly = int(RepeatRule::Freq::monthly);
    // An interval of 0 is raised to 1, and 1 is the default that is left out of the line. The 10
    // times are ignored as well, since the end is "never".
    QTest::newRow("interval 0 becomes 1") << u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s << weekly << 0 << int(Ends::never)
                                          << QDate() << 10 << u"RRULE:FREQ=WEEKLY;BYDAY=MO"_s;
    // MO and WE without a number belong to the weekly form. Left in a monthly rule they would mean
    // all Mondays and Wednesdays of the month.
    QTest::newRow("weekly to monthly drops plain codes")
        << u"RRULE:FREQ=WEEKLY;BYDAY=MO,WE"_s << monthly << 1 << int(Ends::never) << QDate() << 10
        << u"RRULE:FREQ=MONTHLY"_s;
    // 2TU means the second Tuesday, which makes sense in a monthly rule, so this code is not
    // dropped with the plain ones.
    QTest::newRow("a numbered code stays") << u"RRULE:FREQ=MONTHLY;BYDAY=2TU"_s << monthly << 1 << int(Ends::never)
                                           << QDate() << 10 << u"RRULE:FREQ=MONTHLY;BYDAY=2TU"_s;
    // A count of 0 is no valid repeat, so the smallest one, a single time, is used.
    QTest::newRow("after 0 is once") << u"RRULE:FREQ=DAILY"_s << int(RepeatRule::Freq::daily) << 1 << int(Ends::after)
                                     << QDate() << 0 << u"RRULE:FREQ=DAILY;COUNT=1"_s;
    // The form has no field for BYMONTHDAY. Saving a new interval and count must not lose it, or
    // the event would move to another day.
    QTest::newRow("a day of the month the form does not show is kept")
        << u"RRULE:FREQ=MONTHLY;BYMONTHDAY=15"_s << monthly << 2 << int(Ends::after) << QDate() << 3
        << u"RRULE:FREQ=MONTHLY;INTERVAL=2;COUNT=3;BYMONTHDAY=15"_s;
    // The end day equals the one in the line, so the UNTIL stays a plain date. Writing it anew
    // could turn it into a date with a time and change a rule the user did not touch.
    QTest::newRow("an UNTIL as written is kept when the end is untouched")
        << u"RRULE:FREQ=WEEKLY;BYDAY=TH;UNTIL=20270101"_s << weekly << 1 << int(Ends::on) << QDate(2027, 1, 1) << 10
        << u"RRULE:FREQ=WEEKLY;BYDAY=TH;UNTIL=20270101"_s;
    // Choosing "never" removes the old COUNT, even though the times field still holds 4.
    QTest::newRow("never after an end: neither") << u"RRULE:FREQ=WEEKLY;BYDAY=TH;COUNT=4"_s << weekly << 1
                                                 << int(Ends::never) << QDate() << 4 << u"RRULE:FREQ=WEEKLY;BYDAY=TH"_s;
}

void TestTypedFields::customDone()
{
    QFETCH(QString, line);
    QFETCH(int, freq);
    QFETCH(int, interval);
    QFETCH(int, ends);
    QFETCH(QDate, endDate);
    QFETCH(int, times);
    QFETCH(QString, finished);

    const Calendar calendar = Calendar::current();
    std::optional<RepeatRule> rule = RepeatRule::fromLine(line);
    QVERIFY(rule);
    // Sets the frequency as the form's picker would, leaving the old weekday codes in place.
    // Cleaning them up is the job of finished().
    rule->freq = RepeatRule::Freq(freq);
    // Rows without an end day pass an invalid date, which becomes a null QDateTime instead of
    // going through the calendar.
    const QDateTime end = endDate.isValid() ? calendar.startOfDay(endDate) : QDateTime();
    const RepeatRule done = CustomRepeat::finished(*rule, interval, CustomRepeat::Ends(ends), end, times, calendar);
    QCOMPARE(done.line(calendar), finished);
}

void TestTypedFields::customWeekdays()
{
    const Calendar calendar = Calendar::current();
    // 16 December 2026 is a Wednesday.
    const QDateTime day = calendar.startOfDay(QDate(2026, 12, 16));
    RepeatRule rule = RepeatRule::weekly(day, calendar);
    QCOMPARE(rule.byDay, QStringList { u"WE"_s });
    // Days count from Monday here: 1 is MO, 3 is WE, 5 is FR. This differs from firstWeekday,
    // where 1 is Sunday. A weekly rule keeps at least one day, so removing the last one brings
    // back the weekday of the event.
    CustomRepeat::toggle(rule, 3, day, calendar); // the only one off: WE again
    QCOMPARE(rule.byDay, QStringList { u"WE"_s });
    CustomRepeat::toggle(rule, 5, day, calendar);
    CustomRepeat::toggle(rule, 1, day, calendar);
    // New codes are appended in the order of the clicks, so MO stands last. The rule means the
    // same in any order.
    QCOMPARE(rule.byDay, (QStringList { u"WE"_s, u"FR"_s, u"MO"_s }));

    // The form: a new weekly rule, "Never", and the end day three months on.
    RepeatRule done;
    CustomRepeat form(day, RepeatRule::weekly(day, calendar), [&](const RepeatRule& r) { done = r; });
    QCOMPARE(form.ends(), CustomRepeat::Ends::never);
    QCOMPARE(form.intervalField()->text(), u"1"_s);
    QCOMPARE(form.freqPicker()->itemText(1), u"week"_s);
    form.intervalField()->setText(u"2"_s);
    // The unit follows the number as it is typed: "week" at 1, "weeks" at 2.
    QCOMPARE(form.freqPicker()->itemText(1), u"weeks"_s);
    QCOMPARE(Calendar::current().dateOf(form.endDateField()->day()), QDate(2027, 3, 16));
    QVERIFY(form.weekdayButton(3)->isChecked());
    // Calls the button's action directly. The interval is taken from the field's text, which was
    // set without pressing Return.
    form.done();
    QCOMPARE(done.interval, 2);
}

// Return presses "Done" once, wherever the focus stands in the form: a
// number field, an end choice or the button itself. The end day is the
// form's day field, whose month grid takes today from the application's clock.
void TestTypedFields::customReturn_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("interval") << u"interval"_s;
    QTest::newRow("times") << u"times"_s;
    QTest::newRow("end choice") << u"end"_s;
    QTest::newRow("done") << u"done"_s;
}

void TestTypedFields::customReturn()
{
    QFETCH(QString, focus);
    const Calendar calendar = Calendar::current();
    const QDateTime day = calendar.startOfDay(QDate(2026, 12, 16));
    QList<RepeatRule> done;
    CustomRepeat form(day, RepeatRule::weekly(day, calendar), [&](const RepeatRule& r) { done.append(r); });
    // No plain Qt date editor may be left in the form, because its calendar would mark today by
    // the system's clock.
    QVERIFY(!form.findChild<QDateEdit*>());
    QVERIFY(qobject_cast<DayField*>(form.endDateField()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Key focus needs an active window, and showing the form alone may not be enough.
    form.activateWindow();
    // The end is chosen before the focus is set. Only the "times" row picks "after"; the other
    // rows pick "on", so their rule must come back with an end day.
    form.endButton(focus == u"times"_s ? CustomRepeat::Ends::after : CustomRepeat::Ends::on)->click();
    // The branches have different widget types, and the casts give the conditional one common
    // type.
    QWidget* target = focus == u"interval"_s ? static_cast<QWidget*>(form.intervalField())
        : focus == u"times"_s                ? form.timesField()
        : focus == u"end"_s                  ? static_cast<QWidget*>(form.endButton(CustomRepeat::Ends::on))
                                             : static_cast<QWidget*>(form.doneButton());
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Return);
    // Exactly one: a field that handles Return itself and then lets the key reach the button would
    // report the rule twice.
    QCOMPARE(done.size(), 1);
    // Neither end field was touched, so the rule carries the form's starting values: 10 times, or
    // an end day.
    if (focus == u"times"_s)
        QCOMPARE(done.first().count, std::optional<int>(10));
    else
        QCOMPARE(done.first().until.has_value(), true);
}

void TestTypedFields::repeatMenu()
{
    const QDateTime day = Calendar::current().startOfDay(QDate(2026, 12, 16));
    QList<std::optional<RepeatRule>> changes;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* menu = new RepeatMenu(
        day, RepeatRule::daily(), [&](const std::optional<RepeatRule>& rule) { changes.append(rule); });
    layout->addWidget(menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The menu is built but not opened, since a popup on screen would take over the input of the
    // test.
    QMenu* items = menu->buildMenu();
    QStringList titles;
    // Separators have no text, so they are written as "-" to make their place in the order
    // visible. They count as actions, which is why "Daily" has index 2.
    for (QAction* action : items->actions())
        titles.append(action->isSeparator() ? u"-"_s : action->text());
    QCOMPARE(titles.first(), u"Does not repeat"_s);
    QCOMPARE(titles[1], u"-"_s);
    QCOMPARE(titles[2], u"Daily"_s);
    QCOMPARE(titles.last(), u"Custom…"_s);

    // Actions are triggered directly, which runs the same handlers as a click.
    items->actions()[2]->trigger(); // "Daily" again while daily: still reported
    items->actions()[0]->trigger();
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0], std::optional(RepeatRule::daily()));
    // "Does not repeat" is reported as an empty optional, so the receiver can tell "no rule" from
    // any rule.
    QCOMPARE(changes[1], std::nullopt);

    // "Custom…": closing it otherwise reports nothing; "Done" closes, then reports.
    menu->openCustom();
    QVERIFY(menu->customShown());
    menu->customPopover()->dismiss();
    QVERIFY(!menu->customShown());
    QCOMPARE(changes.size(), 2);
    menu->openCustom();
    // The form is fetched after the second opening, since the first popover has been dismissed.
    CustomRepeat* form = menu->customForm();
    QVERIFY(form);
    form->done();
    QVERIFY(!menu->customShown());
    QCOMPARE(changes.size(), 3);
    // The form was not touched and gives back the daily rule the menu was made with.
    QCOMPARE(changes.last(), std::optional(RepeatRule::daily()));

    menu->setDisabled(true);
    menu->openMenu();
    // A disabled menu may not have been made at all, so a null pointer passes as well as a hidden
    // one.
    QVERIFY(!menu->menu() || !menu->menu()->isVisible());
}

TOLVA_TEST_MAIN(TestTypedFields)
#include "tst_TypedFields.moc"
