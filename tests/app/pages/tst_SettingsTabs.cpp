// The settings tabs and the tab column: raw values, titles and groups, the
// column's geometry, and picking by press and drag.

#include "TestMain.h"
#include "app/pages/PageTab.h"
#include "app/pages/SettingsTab.h"
#include "app/pages/SettingsTabs.h"
#include "ui/style/Animator.h"
#include "ui/style/Motion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The static geometry (row tops, zones, column height) is checked first on numbers alone, then a
// strip is driven with events and its highlight is followed in real time.
class TestSettingsTabs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The highlight test leaves reduced motion on, so the override is cleared before each
        // test. Animations have to be on for its half-way checks.
        Motion::setReducedOverride(std::nullopt);
        Animator::setAnimationsEnabled(true);
    }

    void tabs_data()
    {
        // A row's top is 34 × its index + 13 × its group, since each new group adds one gap.
        // Archive, for example, is index 5 in group 2: 170 + 26 = 196.
        QTest::addColumn<SettingsTab>("tab");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("top");
        QTest::newRow("application") << SettingsTab::application << u"application"_s << u"Application"_s << 0 << 0;
        QTest::newRow("notifications") << SettingsTab::notifications << u"notifications"_s << u"Notifications"_s << 0
                                       << 34;
        QTest::newRow("calendars") << SettingsTab::calendars << u"calendars"_s << u"Calendars"_s << 1 << 81;
        // The raw value and the title differ in wording here, so neither can be derived from the
        // other.
        QTest::newRow("avoidOverlap") << SettingsTab::avoidOverlap << u"avoidOverlap"_s << u"Avoid Clashes"_s << 1
                                      << 115;
        QTest::newRow("calendarSharing") << SettingsTab::calendarSharing << u"calendarSharing"_s
                                         << u"Calendar Sharing"_s << 1 << 149;
        QTest::newRow("archive") << SettingsTab::archive << u"archive"_s << u"Archive"_s << 2 << 196;
        QTest::newRow("account") << SettingsTab::account << u"account"_s << u"My Account"_s << 3 << 243;
        QTest::newRow("updates") << SettingsTab::updates << u"updates"_s << u"Updates"_s << 4 << 290;
        QTest::newRow("experimental") << SettingsTab::experimental << u"experimental"_s << u"Experimental features"_s
                                      << 4 << 324;
    }

    // Each tab's raw value reads back to it; its title, group and row top.
    void tabs()
    {
        QFETCH(SettingsTab, tab);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(int, group);
        QFETCH(int, top);
        QCOMPARE(rawValue(tab), raw);
        QCOMPARE(settingsTabFromRawValue(raw), std::optional(tab));
        QCOMPARE(::title(tab), title);
        QCOMPARE(::group(tab), group);
        // The enum value serves as the index into the set, so the enum and the set must keep the
        // same order; the title check below would show a shift.
        QCOMPARE(SettingsTabs::top(settingsTabs(), int(tab)), top);
        // value() gives an empty tab for an index out of range, so a missing tab fails the
        // comparison and does not stop the run.
        QCOMPARE(settingsTabs().tabs.value(int(tab)).title, title);
    }

    void rawValuesAreExact_data()
    {
        // Each text is near a raw value or empty. Case and spaces count, and there is no fallback
        // to a default tab.
        QTest::addColumn<QString>("text");
        QTest::newRow("title of a tab") << u"Archive"_s;
        QTest::newRow("upper case") << u"AVOIDOVERLAP"_s;
        QTest::newRow("lower case") << u"avoidoverlap"_s;
        QTest::newRow("space") << u" archive"_s;
        QTest::newRow("empty") << QString();
    }

    void rawValuesAreExact()
    {
        QFETCH(QString, text);
        QVERIFY(!settingsTabFromRawValue(text));
    }

    void column()
    {
        const PageTabSet set = settingsTabs();
        // Nine rows and four gaps: 9 × 34 + 4 × 13 = 358.
        QCOMPARE(SettingsTabs::columnHeight(set), 358);
        QList<int> starts;
        for (int i = 0; i < set.tabs.size(); ++i)
            if (SettingsTabs::startsGroup(set, i))
                starts.append(i);
        // These are the first tabs of groups 1 to 4. Tab 0 is not among them, as no gap comes
        // before it.
        QCOMPARE(starts, (QList<int> { 2, 5, 6, 7 }));
        // A tab's zone starts in the middle of the gap above it: row 2 begins at 81, the gap is
        // 13, so 81 − 6.5 = 74.5. Tab 8 has no gap above, so its zone starts at its row, 324.
        QCOMPARE(SettingsTabs::zoneTop(set, 2), 74.5);
        QCOMPARE(SettingsTabs::zoneTop(set, 8), 324.0);
        // Tabs without groups: no separators, a row every 34.
        const PageTabSet dashboard = dashboardTabs();
        QVERIFY(!SettingsTabs::startsGroup(dashboard, 1));
        QCOMPARE(SettingsTabs::top(dashboard, 1), 34);
        QCOMPARE(SettingsTabs::columnHeight(dashboard), 68);
    }

    void pointer_data()
    {
        // The gaps are split between their neighbours, so no height is without a tab, and heights
        // beyond either end give the first or the last one. The last gap runs from 277 to 290 with
        // its middle at 283.5, so 284 is already updates.
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("tab");
        QTest::newRow("just above the gap's middle") << 74.0 << int(SettingsTab::notifications);
        QTest::newRow("just below it") << 75.0 << int(SettingsTab::calendars);
        QTest::newRow("above the column") << -20.0 << int(SettingsTab::application);
        QTest::newRow("below the column") << 500.0 << int(SettingsTab::experimental);
        QTest::newRow("inside the last gap") << 284.0 << int(SettingsTab::updates);
    }

    void pointer()
    {
        QFETCH(double, y);
        QFETCH(int, tab);
        QCOMPARE(SettingsTabs::tabAt(settingsTabs(), y), tab);
    }

    // A press picks the tab under it; a drag down moves the pick one tab at
    // a time; the selected tab pressed again is no change.
    void pressAndDrag()
    {
        SettingsTabs strip(settingsTabs(), 0);
        // At its full column height the strip has every row at the position that the static
        // functions give.
        strip.resize(strip.sizeHint().width(), SettingsTabs::columnHeight(settingsTabs()));
        strip.show();
        QSignalSpy chosen(&strip, &SettingsTabs::chosen);
        QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(strip.pressed());
        // y 10 is on tab 0, which is current already, so the press alone reports nothing.
        QCOMPARE(chosen.size(), 0);
        // Steps of 3 are far smaller than a row, so no tab is jumped over. The last move is at y
        // 298, in the row of updates.
        for (int y = 10; y <= 300; y += 3) {
            // A move carries no button of its own; the held left button in the button state is
            // what makes it a drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(20, y), strip.mapToGlobal(QPointF(20, y)), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&strip, &move);
        }
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(20, 300));
        QVERIFY(!strip.pressed());
        // One signal for each of tabs 1 to 7. The release at y 300 is still on updates and adds
        // none.
        QCOMPARE(chosen.size(), 7);
        QCOMPARE(chosen.last().first().toInt(), int(SettingsTab::updates));
        QCOMPARE(strip.current(), int(SettingsTab::updates));
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(20, 295));
        QCOMPARE(chosen.size(), 7);
        // Moving without a press picks nothing.
        QMouseEvent hover(QEvent::MouseMove, QPointF(20, 10), strip.mapToGlobal(QPointF(20, 10)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &hover);
        QCOMPARE(chosen.size(), 7);
    }

    // The highlight: placed at once on the first tab; moving down, its
    // bottom edge leads; with reduced motion it jumps and nothing scales.
    void highlight()
    {
        SettingsTabs strip(settingsTabs(), int(SettingsTab::notifications));
        // The first placement is not animated, even with animations on: row 1 runs from 34 to 68.
        QCOMPARE(strip.fillTop(), 34.0);
        QCOMPARE(strip.fillBottom(), 68.0);
        QCOMPARE(strip.fillWidth(), strip.measuredWidth(int(SettingsTab::notifications)));
        strip.setCurrent(int(SettingsTab::account));
        // Waits until both edges have left their start, as the comparison below needs a moment
        // when the highlight is on its way.
        QTRY_VERIFY(strip.fillBottom() > 68.0 && strip.fillTop() > 34.0);
        // Part way, the leading bottom edge has gone further than the top.
        QVERIFY(strip.fillBottom() - 68.0 > strip.fillTop() - 34.0);
        QVERIFY(strip.fillBottom() >= strip.fillTop());
        QTRY_COMPARE(strip.fillTop(), 243.0);
        QTRY_COMPARE(strip.fillBottom(), 277.0);

        Motion::setReducedOverride(true);
        strip.setCurrent(int(SettingsTab::application));
        // Compared without waiting: under reduced motion the new place must be there when
        // setCurrent returns.
        QCOMPARE(strip.fillTop(), 0.0);
        QCOMPARE(strip.fillBottom(), 34.0);
        strip.resize(200, 400);
        strip.show();
        QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(20, 10));
        // Read while the press is held, the time at which a scale would show.
        QCOMPARE(strip.drawnScale(), 1.0);
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(20, 10));
    }
};

TOLVA_TEST_MAIN(TestSettingsTabs)
#include "tst_SettingsTabs.moc"
