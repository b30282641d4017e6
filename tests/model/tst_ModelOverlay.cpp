#include "ModelDataSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "model/bookings/BookingsSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/reach/ReachSection.h"
#include "model/workspaces/WorkspacesSection.h"

namespace {

QSet<QString> setOf(const QStringList& ids)
{
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace

class TestModelOverlay : public ModelSuite {
    Q_OBJECT

private:
    /// An account with an availability calendar and two structures under it.
    void fillAvailability(CalendarModel& model)
    {
        model.calendars().setGoogle(googleWith(u"avail"_s));
        model.calendars().setCalendarInfos(
            { calendarOf(u"work"_s, u"owner"_s, true), calendarOf(u"avail"_s, u"owner"_s) });
        Overview overview;
        overview.sites = { structureOf(u"A"_s, u"Alpha"_s), structureOf(u"B"_s, u"Beta"_s) };
        model.setOverview(overview);
    }

private Q_SLOTS:

    // What each way into the overlay gives the views.
    void situations_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("context");
        QTest::newRow("nothing on") << u"none"_s << false << false << 1.0 << int(StyleContext::Calendar);
        QTest::newRow("eye") << u"eye"_s << true << true << 0.15 << int(StyleContext::Pinned);
        QTest::newRow("latched") << u"latched"_s << true << true << 0.3 << int(StyleContext::Overlay);
        QTest::newRow("picked") << u"picked"_s << true << true << 0.3 << int(StyleContext::Overlay);
        QTest::newRow("structure edited") << u"structure"_s << true << false << 0.28 << int(StyleContext::Pinned);
        QTest::newRow("page edited, eye on") << u"page"_s << true << false << 0.35 << int(StyleContext::Pinned);
        QTest::newRow("poll edited") << u"poll"_s << false << false << 0.35 << int(StyleContext::Calendar);
    }
    void situations()
    {
        QFETCH(QString, situation);
        QFETCH(bool, on);
        QFETCH(bool, focus);
        QFETCH(double, opacity);
        QFETCH(int, context);
        CalendarModel model;
        model.preferences().setStyle(EventStyle::Classic, StyleContext::Pinned);
        model.preferences().setStyle(EventStyle::White, StyleContext::Overlay);
        if (situation == u"eye"_s)
            model.overlay().setOverlayHeld(true);
        else if (situation == u"latched"_s)
            model.overlay().setOverlayLatched(true);
        else if (situation == u"picked"_s)
            model.overlay().showStructures({ u"A"_s }, false);
        else if (situation == u"structure"_s)
            model.editState().assignEdit(EditState { u"A"_s });
        else if (situation == u"page"_s) {
            model.overlay().setOverlayHeld(true);
            model.editState().assignEdit(EditState { u"A"_s, EditView::Page, u"p1"_s, std::nullopt });
        } else if (situation == u"poll"_s)
            model.editState().assignEdit(EditState { u"A"_s, EditView::Poll, std::nullopt, u"q1"_s });
        QCOMPARE(model.overlay().overlayOn(), on);
        QCOMPARE(model.overlay().structureEventsShown(), on);
        QCOMPARE(model.overlay().focusOverlay(), focus);
        QCOMPARE(model.overlay().othersOpacity(), opacity);
        QVERIFY(model.overlay().currentStyle() == model.preferences().style(StyleContext(context)));
    }

    // The eye in the month view shows a week and gives the month back, settings untouched.
    void overlayWeekFromMonth()
    {
        CalendarModel model;
        model.setMonth(true);
        const QDateTime monthAnchor = model.anchor();
        model.overlay().setOverlayHeld(true);
        QVERIFY(!model.month());
        QCOMPARE(model.dayCount(), 7);
        QVERIFY(model.overlay().beforeOverlayWeek());
        QVERIFY(model.overlay().beforeOverlayWeek()->month);
        QCOMPARE(model.overlay().overlayWeekTurns(), 1);
        QCOMPARE(m_env.settings().boolean(u"monthView"_s), std::optional<bool>(true));
        model.overlay().setOverlayHeld(false);
        QVERIFY(model.month());
        QCOMPARE(model.anchor(), monthAnchor);
        QVERIFY(!model.overlay().beforeOverlayWeek());
        QCOMPARE(model.overlay().overlayWeekTurns(), 2);
        QCOMPARE(m_env.settings().boolean(u"monthView"_s), std::optional<bool>(true));
    }

    // A 3-day view becomes a week; what the user changes meanwhile is replaced on the way back.
    void overlayWeekFromThreeDays()
    {
        CalendarModel model;
        model.setDayCount(3);
        model.overlay().setOverlayHeld(true);
        QCOMPARE(model.dayCount(), 7);
        model.setDayCount(5);
        model.overlay().setOverlayHeld(false);
        QCOMPARE(model.dayCount(), 3);
        QCOMPARE(m_env.settings().integer(u"dayCount"_s), std::optional<qint64>(3));
    }

    // Views of seven days or more are left alone.
    void overlayWeekLeavesWideViews_data()
    {
        QTest::addColumn<int>("days");
        QTest::newRow("week") << 7;
        QTest::newRow("two weeks") << 14;
    }
    void overlayWeekLeavesWideViews()
    {
        QFETCH(int, days);
        CalendarModel model;
        model.setDayCount(days);
        const QDateTime anchor = model.anchor();
        ModelEnvironment::settle();
        QObject view;
        int viewChanges = 0;
        model.observe(&view,
            { CalendarModel::Field::DayCount, CalendarModel::Field::Month, CalendarModel::Field::Anchor },
            [&] { ++viewChanges; });
        model.overlay().setOverlayHeld(true);
        QCOMPARE(model.dayCount(), days);
        QVERIFY(!model.overlay().beforeOverlayWeek());
        QCOMPARE(model.overlay().overlayWeekTurns(), 0);
        ModelEnvironment::settle();
        model.overlay().setOverlayHeld(false);
        QCOMPARE(model.dayCount(), days);
        QCOMPARE(model.anchor(), anchor);
        ModelEnvironment::settle();
        QCOMPARE(viewChanges, 0);
    }

    // The week stays while picks ask for it after the eye is off, and ends with the pick.
    void overlayWeekFollowsPicks()
    {
        CalendarModel model;
        model.setDayCount(3);
        model.overlay().setOverlayHeld(true);
        model.overlay().showStructures({ u"A"_s }, false);
        model.overlay().setOverlayHeld(false);
        QCOMPARE(model.dayCount(), 7);
        m_env.clock->advance(10s);
        QVERIFY(!model.overlay().shownStructures());
        QCOMPARE(model.dayCount(), 3);
    }

    // A pick lasts 10 s from its last renewal; renewals within 0.5 s count once.
    void pickHolds()
    {
        CalendarModel model;
        model.overlay().showStructures({ u"A"_s }, false);
        m_env.clock->advance(4s);
        model.overlay().keepPicks();
        m_env.clock->advance(400ms);
        model.overlay().keepPicks(); // within 0.5 s of the last renewal: ignored
        m_env.clock->advance(9500ms); // 13.9 s
        QVERIFY(model.overlay().shownStructures());
        m_env.clock->advance(200ms); // 14.1 s
        QVERIFY(!model.overlay().shownStructures());
    }

    // A pick holding a resource's availability is not dropped by time.
    void resourcePickStays()
    {
        CalendarModel model;
        model.workspaces().setWorkspaces({ workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Van"_s) }) });
        model.overlay().showStructures({ u"resource:r1"_s }, false);
        m_env.clock->advance(30s);
        QCOMPARE(model.overlay().shownStructures(), std::optional(setOf({ u"resource:r1"_s })));
    }

    // Adding toggles within the pick; an empty pick is none.
    void showStructures_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QStringList>("after"); // empty: none
        QTest::newRow("remove one") << QStringList { u"A"_s, u"B"_s } << QStringList { u"A"_s } << true
                                    << QStringList { u"B"_s };
        QTest::newRow("remove the last") << QStringList { u"B"_s } << QStringList { u"B"_s } << true << QStringList {};
        QTest::newRow("add, keep shown") << QStringList { u"A"_s } << QStringList { u"A"_s, u"C"_s } << true
                                         << QStringList { u"A"_s, u"C"_s };
        QTest::newRow("replace") << QStringList { u"A"_s } << QStringList { u"C"_s } << false << QStringList { u"C"_s };
        QTest::newRow("nothing") << QStringList { u"A"_s } << QStringList {} << false << QStringList {};
    }
    void showStructures()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, ids);
        QFETCH(bool, adding);
        QFETCH(QStringList, after);
        CalendarModel model;
        model.overlay().showStructures(before, false);
        model.overlay().showStructures(ids, adding);
        const std::optional<QSet<QString>> expected = after.isEmpty() ? std::nullopt : std::optional(setOf(after));
        QCOMPARE(model.overlay().shownStructures(), expected);
    }

    // The first press lets go of picks, the second turns the eye on.
    void pressEyeReleasesFirst()
    {
        CalendarModel model;
        model.overlay().showStructures({ u"A"_s }, false);
        model.navigation().pressEye();
        QVERIFY(!model.overlay().shownStructures());
        QVERIFY(!model.overlay().overlayHeld());
        model.navigation().pressEye();
        QVERIFY(model.overlay().overlayHeld());
    }

    // Letting go of the picks ends the modes first: a closed editor counts as
    // something let go of, so the eye turns on only at the next press.
    void letGoOfPicksEndsTheModes()
    {
        CalendarModel model;
        QVERIFY(!model.navigation().letGoOfPicks());
        model.editState().assignEdit(EditState { u"A"_s, EditView::Structure, std::nullopt, std::nullopt });
        model.navigation().pressEye();
        QVERIFY(!model.editState().edit());
        QVERIFY(!model.overlay().overlayHeld());
        model.navigation().pressEye();
        QVERIFY(model.overlay().overlayHeld());
    }

    // The eye picks the remembered structure under an availability calendar, else the first, and gives it back.
    void overlayPick_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("picked");
        QTest::newRow("remembered") << u"B"_s << u"B"_s;
        QTest::newRow("first") << u"gone"_s << u"A"_s;
    }
    void overlayPick()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, picked);
        CalendarModel model;
        fillAvailability(model);
        model.overlay().setLastPickedStructure(remembered);
        model.overlay().setOverlayHeld(true);
        QCOMPARE(model.editState().activeStructure(), std::optional(picked));
        m_env.clock->advance(20s); // the overlay's own pick has no timed hold
        QCOMPARE(model.editState().activeStructure(), std::optional(picked));
        model.overlay().setOverlayHeld(false);
        QCOMPARE(model.editState().activeStructure(), std::nullopt);
    }

    // Editing gives the overlay pick back; ending the edit takes it again.
    void editGivesPickBack()
    {
        CalendarModel model;
        fillAvailability(model);
        model.overlay().setOverlayHeld(true);
        QCOMPARE(model.editState().activeStructure(), std::optional(u"A"_s));
        model.editState().assignEdit(EditState { u"B"_s });
        QCOMPARE(model.editState().activeStructure(), std::nullopt);
        QCOMPARE(model.overlay().othersOpacity(), 0.28);
        model.editState().assignEdit(std::nullopt);
        QCOMPARE(model.editState().activeStructure(), std::optional(u"A"_s));
    }

    // A temporary calendar returns to the normal one picked before it.
    void calendarHold()
    {
        CalendarModel model;
        model.calendars().setGoogle(googleWith(u"avail"_s, u"manual"_s));
        model.calendars().setCalendarInfos({ calendarOf(u"N"_s, u"owner"_s) });
        model.calendars().setActiveCalendar(u"N"_s);
        model.calendars().setActiveCalendar(u"avail"_s);
        QCOMPARE(model.overlay().calendarBefore(), std::optional(u"N"_s));
        model.calendars().setActiveCalendar(u"manual"_s);
        QCOMPARE(model.overlay().calendarBefore(), std::optional(u"N"_s));
        QCOMPARE(m_env.settings().string(u"activeCalendar"_s), std::optional(u"N"_s));
        m_env.clock->advance(10s);
        QCOMPARE(model.calendars().activeCalendar(), std::optional(u"N"_s));
    }

    // A change of connection drops the old server's structure picks; the
    // week they held goes with them.
    void connectionChangeDropsStructurePicks()
    {
        CalendarModel model;
        // Servers on this computer that refuse at once: the loads the view
        // changes start end quickly.
        model.setConnection(Connection { QUrl(u"http://127.0.0.1:1"_s), u"key"_s, false });
        model.setDayCount(3);
        model.overlay().showStructures({ u"A"_s }, false);
        model.overlay().setHoverStructures(setOf({ u"B"_s }));
        QCOMPARE(model.dayCount(), 7);
        QTRY_VERIFY(!model.loading());
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);

        model.setConnection(Connection { QUrl(u"http://127.0.0.1:2"_s), u"key"_s, false });

        QVERIFY(!model.overlay().shownStructures());
        QVERIFY(!model.overlay().hoverStructures());
        QCOMPARE(model.dayCount(), 3);
        ModelEnvironment::settle();
        // The new server's loads end when its refusal arrives, in this turn or
        // a later one; the delivery of just their loading flag and the server
        // found offline is not counted.
        const CalendarModel::Changes refusal
            = CalendarModel::Changes(CalendarModel::Field::Loading) | ReachSection::editsOffInputs;
        QList<CalendarModel::Changes> deliveries;
        for (const QList<QVariant>& call : spy) {
            const auto delivered = call.first().value<CalendarModel::Changes>();
            if (!((delivered | refusal) == refusal))
                deliveries.append(delivered);
        }
        QCOMPARE(deliveries.size(), 1);
        const CalendarModel::Changes changes = deliveries.first();
        QVERIFY(changes.has(CalendarModel::Field::ShownStructures));
        QVERIFY(changes.has(CalendarModel::Field::HoverStructures));
    }

    // Hover reports clear the preview 0.15 s after the last one.
    void hoverClears()
    {
        CalendarModel model;
        model.overlay().setHoverStructures(setOf({ u"A"_s }));
        model.overlay().hoverSidebar(QStringList { u"A"_s });
        m_env.clock->advance(100ms);
        model.overlay().hoverSidebar(std::nullopt);
        m_env.clock->advance(100ms);
        QVERIFY(model.overlay().hoverStructures());
        m_env.clock->advance(60ms);
        QVERIFY(!model.overlay().hoverStructures());
    }

    void switchOverlayNeedsBookingOrPoll()
    {
        CalendarModel model;
        fillAvailability(model);
        QVERIFY(!model.bookings().switchOverlay(u"A"_s));
        QVERIFY(!model.editState().ownBooking());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelOverlay)
#include "tst_ModelOverlay.moc"
