/*
 * Feeds a CalendarModel reported calendar and window widths and checks what follows from them: the
 * width class, the day count, the sidebar and the room for a docked editor. The flag beside a
 * width says whether the user changed it by hand, and only such widths change the class. Some
 * effects come later: settle() lets those of the next turn happen, and advancing the test clock
 * passes the 0.3 s wait for the dock room. Each test makes its own model, so no state carries
 * over, and within a test the order of reports matters.
 */
#include "ModelTestSupport.h"
#include "TestMain.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/workspaces/WorkspacesSection.h"

using W = CalendarModel::WidthClass;
// Lets the class travel in a QVariant, as the from and to columns of the hysteresis table need.
Q_DECLARE_METATYPE(CalendarModel::WidthClass)

class TestModelWidth : public ModelSuite {
    Q_OBJECT

private:
    // Brings a model into the given class by a width reported by hand and checks that it got
    // there. It returns void because QVERIFY leaves by a bare return.
    static void placeIn(CalendarModel& model, W widthClass)
    {
        // Each width lies clear of the bands, so the result does not depend on the class before:
        // 500, for example, is above 388 and below 567. A class missing here would give 0, a width
        // that changes nothing.
        static const QHash<W, double> widths { { W::Compact, 300 }, { W::Small, 500 }, { W::Medium, 700 },
            { W::Regular, 1000 } };
        model.calendarWidthChanged(widths.value(widthClass), true);
        QVERIFY(model.widthClass() == widthClass);
    }

private Q_SLOTS:

    // Each boundary has a 16-point band in which the current class stays.
    void hysteresis_data()
    {
        QTest::addColumn<W>("from");
        QTest::addColumn<double>("width");
        QTest::addColumn<W>("to");
        // Regular is entered at 768 but kept below that: 755 lies inside the band, 751 under it.
        QTest::newRow("regular keeps at 755") << W::Regular << 755.0 << W::Regular;
        QTest::newRow("regular to medium at 751") << W::Regular << 751.0 << W::Medium;
        // 567 is still in the band between small and medium, so coming from above it counts as
        // medium; one point less skips medium and gives small.
        QTest::newRow("regular to medium at 567") << W::Regular << 567.0 << W::Medium;
        QTest::newRow("regular to small at 566") << W::Regular << 566.0 << W::Small;
        QTest::newRow("regular to compact at 371") << W::Regular << 371.0 << W::Compact;
        QTest::newRow("compact keeps at 387") << W::Compact << 387.0 << W::Compact;
        QTest::newRow("compact to small at 388") << W::Compact << 388.0 << W::Small;
        // A single report may cross several boundaries, here from compact past small and medium.
        QTest::newRow("compact to regular at 768") << W::Compact << 768.0 << W::Regular;
        QTest::newRow("small keeps at 582") << W::Small << 582.0 << W::Small;
        QTest::newRow("small to medium at 583") << W::Small << 583.0 << W::Medium;
        QTest::newRow("small to compact at 371") << W::Small << 371.0 << W::Compact;
        QTest::newRow("small keeps at 372") << W::Small << 372.0 << W::Small;
        QTest::newRow("medium keeps at 767") << W::Medium << 767.0 << W::Medium;
        QTest::newRow("medium to regular at 768") << W::Medium << 768.0 << W::Regular;
    }
    void hysteresis()
    {
        QFETCH(W, from);
        QFETCH(double, width);
        QFETCH(W, to);
        CalendarModel model;
        placeIn(model, from);
        // Judged against the class that placeIn() left, which is what makes the same width give
        // different classes: 371 to 388 or 566 to 583 depend on it.
        model.calendarWidthChanged(width, true);
        QVERIFY(model.widthClass() == to);
    }

    // Reports that are not by hand never change the class; nor do widths of zero.
    void onlyManualWidthsChangeClass()
    {
        CalendarModel model;
        // By hand, 200 would give compact. Here it is only remembered, and the zero and negative
        // widths after it do not replace it.
        model.calendarWidthChanged(200, false);
        model.calendarWidthChanged(0, true);
        model.calendarWidthChanged(-5, true);
        QVERIFY(model.widthClass() == W::Regular);
        QCOMPARE(model.lastCalendarWidth(), 200.0);
    }

    // Narrowing holds the day count and widening gives it back, unless the user chose another.
    void dayCountHoldAndRestore()
    {
        CalendarModel model;
        QCOMPARE(model.dayCount(), 7);
        model.calendarWidthChanged(500, true);
        QCOMPARE(model.dayCount(), 4);
        QCOMPARE(model.daysBeforeSmall(), std::optional(7));
        // Going on from small to compact must keep the 7 remembered first; storing the forced 4
        // instead would restore the wrong count later.
        model.calendarWidthChanged(300, true);
        QCOMPARE(model.dayCount(), 1);
        QCOMPARE(model.daysBeforeSmall(), std::optional(7));
        model.calendarWidthChanged(500, true);
        QCOMPARE(model.dayCount(), 4);
        model.calendarWidthChanged(1000, true);
        QCOMPARE(model.dayCount(), 7);
        // Once given back, the count is forgotten, so the next narrowing remembers afresh.
        QVERIFY(!model.daysBeforeSmall());

        model.calendarWidthChanged(500, true);
        // A count chosen while narrow drops the remembered 7, so widening leaves the 2 alone.
        model.setDayCount(2);
        model.calendarWidthChanged(1000, true);
        QCOMPARE(model.dayCount(), 2);
        QVERIFY(!model.daysBeforeSmall());

        model.calendarWidthChanged(700, true); // medium forces nothing
        QCOMPARE(model.dayCount(), 2);
    }

    // Narrowing to compact shows the day in focus, else today.
    void compactGoesToFocus_data()
    {
        QTest::addColumn<bool>("cursor");
        QTest::addColumn<QDateTime>("anchor");
        // The cursor is set to 13:00, but the expected anchor is the start of that day.
        QTest::newRow("cursor") << true << ModelEnvironment::local(2026, 12, 24);
        QTest::newRow("nothing") << false << ModelEnvironment::local(2026, 12, 16);
    }
    void compactGoesToFocus()
    {
        QFETCH(bool, cursor);
        CalendarModel model;
        // Moves the calendar away first, so that the row without a cursor cannot pass merely
        // because the view never left its starting place.
        model.navigation().step(2);
        if (cursor)
            model.editCursor().setEditCursor(ModelEnvironment::local(2026, 12, 24, 13));
        model.calendarWidthChanged(300, true);
        QCOMPARE(model.dayCount(), 1);
        QTEST(model.anchor(), "anchor");
    }

    // A narrow window hides the sidebar when no editor is open, and a wide one brings it back.
    void sidebarAutoHide()
    {
        CalendarModel model;
        QList<bool> slides;
        model.sidebarWillSlide = [&](bool shown) { slides.append(shown); };
        model.windowWidthChanged(500, false); // not by hand: nothing
        QVERIFY(model.sidebarShown());
        model.windowWidthChanged(500, true);
        QVERIFY(!model.sidebarShown());
        QVERIFY(model.sidebarAutoHidden());
        // The instant flag lasts only until the next turn, as the check after settle() shows.
        QVERIFY(model.sidebarInstant());
        ModelEnvironment::settle();
        QVERIFY(!model.sidebarInstant());
        // Widening works in two steps: the auto-hidden mark goes at once, but the sidebar itself
        // returns only in the next turn.
        model.windowWidthChanged(800, true);
        QVERIFY(!model.sidebarAutoHidden());
        // Back once the width class is judged for the wider window.
        QVERIFY(!model.sidebarShown());
        ModelEnvironment::settle();
        QVERIFY(model.sidebarShown());
        // Exactly one slide out and one back; the first report, not by hand, must not call the
        // hook.
        QCOMPARE(slides, (QList<bool> { false, true }));
    }

    // An open editor keeps the sidebar in a window of 500. Once the edit is closed, the next
    // report by hand, still narrow at 550, hides it.
    void sidebarStaysWithEditor()
    {
        CalendarModel model;
        model.editState().assignEdit(EditState { u"s1"_s });
        model.windowWidthChanged(500, true);
        QVERIFY(model.sidebarShown());
        model.editState().assignEdit(std::nullopt);
        model.windowWidthChanged(550, true);
        QVERIFY(!model.sidebarShown());
    }

    // A sidebar hidden by hand in a wide window is not brought back by widening.
    void handHiddenSidebarStaysHidden()
    {
        CalendarModel model;
        model.setSidebarShown(false);
        model.windowWidthChanged(1200, true);
        QVERIFY(!model.sidebarShown());
        QCOMPARE(model.wideWindowWidth(), 1200.0);
    }

    // A manual window width re-reports the calendar width in the next turn.
    void windowWidthReReportsCalendar()
    {
        CalendarModel model;
        model.calendarWidthChanged(500, false);
        // Even a window width of 0 starts the re-report. The calendar's remembered 500 then counts
        // as by hand and gives small, but only after the turn has passed.
        model.windowWidthChanged(0, true);
        QVERIFY(model.widthClass() == W::Regular);
        ModelEnvironment::settle();
        QVERIFY(model.widthClass() == W::Small);
    }

    // The sidebar's change effect: the slide hook only on a real change without a reveal.
    void sidebarChangeEffect()
    {
        CalendarModel model;
        int slides = 0;
        model.sidebarWillSlide = [&](bool) { ++slides; };
        model.setSidebarFollowsEdit(true);
        // The sidebar is already shown, so nothing slides, yet the call still ends following the
        // edit.
        model.setSidebarShown(true);
        QVERIFY(!model.sidebarFollowsEdit());
        QCOMPARE(slides, 0);
        // While a reveal is set, a real change of the sidebar does not call the slide hook; the
        // same kind of change counts again once the reveal is cleared.
        model.setSidebarReveal(40);
        model.setSidebarShown(false);
        QCOMPARE(slides, 0);
        model.setSidebarReveal(std::nullopt);
        model.setSidebarShown(true);
        QCOMPARE(slides, 1);
    }

    // Room for a docked editor.
    void dockRoom_data()
    {
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("room");
        QTest::newRow("sidebar shown, 330") << true << false << 330.0 << true;
        QTest::newRow("sidebar shown, 329") << true << false << 329.0 << false;
        // Without the sidebar to replace, the editor's own 272 points must fit too.
        QTest::newRow("sidebar hidden, 602") << false << false << 602.0 << true;
        // The limit is 330 + 272 = 602, so 601 is one point short.
        QTest::newRow("sidebar hidden, 601") << false << false << 601.0 << false;
        // An editor that is already docked needs only the 330, even with the sidebar hidden.
        QTest::newRow("docked, sidebar hidden, 330") << false << true << 330.0 << true;
    }
    void dockRoom()
    {
        QFETCH(bool, sidebar);
        QFETCH(bool, editing);
        QFETCH(double, width);
        CalendarModel model;
        // The sidebar and the edit are set before the width, because a report by hand judges the
        // room at once, from the state it finds.
        model.setSidebarShown(sidebar);
        if (editing)
            model.editState().assignEdit(EditState { u"s1"_s });
        model.calendarWidthChanged(width, true);
        QTEST(model.editorDockRoom(), "room");
        QCOMPARE(model.editorDocked(), editing && model.editorDockRoom());
        QCOMPARE(model.sidebarReplaced(), model.editorDocked());
    }

    // Reports not by hand judge the room once, 0.3 s after the last of them.
    void dockRoomWaitsForLastReport()
    {
        CalendarModel model;
        model.calendarWidthChanged(200, false);
        m_env.clock->advance(200ms);
        QVERIFY(model.editorDockRoom());
        // Starts the wait again at 200 ms. After 299 ms more, 499 ms from the first report,
        // nothing is judged yet; one more millisecond completes the 300, and 250 is under the 330
        // needed.
        model.calendarWidthChanged(250, false);
        m_env.clock->advance(299ms);
        QVERIFY(model.editorDockRoom());
        m_env.clock->advance(1ms);
        QVERIFY(!model.editorDockRoom());
        // 400 would make room if it were judged, so the room staying false shows that the zero
        // width cancelled it.
        model.calendarWidthChanged(400, false);
        model.calendarWidthChanged(0, false); // cancels the pending judgement
        m_env.clock->advance(1s);
        QVERIFY(!model.editorDockRoom());
    }

    // The links sheet leaves the sidebar out, while settings and an open resource editor do not.
    void sidebarOutFollowsPages()
    {
        CalendarModel model;
        QVERIFY(model.sidebarOut());
        model.setSheet(Sheet::Links);
        QVERIFY(model.sidebarOut());
        model.setSheet(Sheet::Settings);
        QVERIFY(!model.sidebarOut());
        // Closes the sheet first, so that the last check can fail or pass only by the resource
        // editor.
        model.setSheet(std::nullopt);
        model.workspaces().setEditing(WorkspaceStore::Editing::resource(u"r"_s));
        QVERIFY(!model.sidebarOut());
        QVERIFY(model.sidebarInstant()); // the store's hook snaps the sidebar
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelWidth)
#include "tst_ModelWidth.moc"
