/*
 * Checks how CalendarModel reports changes, starts loads, reads its settings and launch string,
 * and marks events as past. Setters mark fields, and one changed signal at the end of the event
 * loop turn names them all; tests call ModelEnvironment::settle to let that turn end. Time passes
 * only when a test advances m_env.clock, so delays are checked to the millisecond. Since the model
 * reads stored values as it is built, settings, launch string and saved connection have to be
 * written before the model is created.
 */
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/live/LiveSection.h"
#include "model/notifications/NotificationsSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/people/PeopleSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "net/NetworkError.h"

#include <QSignalSpy>

namespace {

// An event of half an hour (1800 s) that ends at the given time. The title is also the event id,
// so two events in one test need different titles.
CalendarEvent eventEnding(const QDateTime& end, const QString& title = u"Standup"_s)
{
    CalendarEvent event;
    event.calendarId = u"work"_s;
    event.eventId = title;
    event.title = title;
    event.start = end.addSecs(-1800);
    event.end = end;
    return event;
}

} // namespace

// The base class supplies m_env and m_server. The tests count on settings starting empty each
// time: startUpSettings expects the default first weekday although firstDaySnap stored others
// before it.
class TestCalendarModel : public ServerModelSuite {
    Q_OBJECT

private:
    // Unwraps the set of changed fields, the first argument of the latest signal. The spy must
    // hold at least one signal, so check its count first.
    CalendarModel::Changes lastChanges(const QSignalSpy& spy)
    {
        return spy.last().first().value<CalendarModel::Changes>();
    }

private Q_SLOTS:

    // A fresh model: empty stores and caches, nothing loading, past marked from its creation.
    void freshModel()
    {
        CalendarModel model;
        QVERIFY(model.eventDetails().detailCache().isEmpty());
        QVERIFY(model.eventDetails().detailAhead().isEmpty());
        QVERIFY(!model.loading());
        QVERIFY(!model.refreshing());
        // The generation goes up by one with each load that starts, which is how later tests count
        // loads without looking at the server.
        QCOMPARE(model.generation(), 0);
        QCOMPARE(model.loadVersion(), 0);
        QVERIFY(!model.loadedRange());
        // The mark starts at the test clock's time, so events that ended before the model was
        // created count as past from the beginning.
        QCOMPARE(model.pastBefore(), ModelEnvironment::start());
        QVERIFY(!model.connection());
        QVERIFY(!model.workspaces().editing());
        QVERIFY(!model.people().overlay(std::nullopt));
        QCOMPARE(CalendarModel::peopleLayerPrefix(), u"people:"_s);
    }

    // Changes of one turn arrive as one signal naming every changed field.
    void changesAreCoalescedPerTurn()
    {
        CalendarModel model;
        // Lets changes marked while the model was built go out before the spy exists; otherwise
        // they would be counted with those of the test.
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);
        model.setConnectShown(true);
        model.setToast(u"Saved"_s);
        model.setToast(u"Saved again"_s);
        model.setScrollKey(3);
        QCOMPARE(spy.count(), 0); // nothing before the turn ends
        ModelEnvironment::settle();
        QCOMPARE(spy.count(), 1);
        const auto changes = lastChanges(spy);
        QVERIFY(changes.has(CalendarModel::Field::ConnectShown));
        QVERIFY(changes.has(CalendarModel::Field::Toast));
        QVERIFY(changes.has(CalendarModel::Field::ScrollKey));
        // Four setter calls but three fields: the second toast marks a field that is already
        // marked.
        QCOMPARE(changes.size(), 3);
    }

    // Assigning the value a property already holds notifies nobody.
    void unchangedValueIsNotReported()
    {
        CalendarModel model;
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);
        // False and no toast are what a fresh model holds, so both setters find nothing to change.
        model.setConnectShown(false);
        model.setToast(std::nullopt);
        ModelEnvironment::settle();
        QCOMPARE(spy.count(), 0);
    }

    // An in-place change of a plain collection is reported once through its counter.
    void inPlaceChangeReportedOnce()
    {
        CalendarModel model;
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);
        // The collection behind the counter is not compared with its old contents, so each
        // assignment counts. Two assignments raise the counter by 2 but still give one signal, as
        // they fall in one turn.
        const int before = model.undoVersion();
        model.undoHistory().setRedoStack({}); // emptying an empty stack still counts
        QCOMPARE(model.undoVersion(), before + 1);
        model.undoHistory().setUndoStack(model.undoHistory().undoStack()); // its own value too
        QCOMPARE(model.undoVersion(), before + 2);
        ModelEnvironment::settle();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastChanges(spy), CalendarModel::Changes(CalendarModel::Field::UndoVersion));
    }

    // Plain properties (caches, bookkeeping) notify no view.
    void plainPropertiesAreSilent()
    {
        CalendarModel model;
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);
        // Each call from here on alters something the model or one of its stores holds, so a count
        // of 0 means that none of it is tied to a reported field.
        model.setOverviewStale(true);
        model.eventDetails().detailCache().insert(EventRef { u"work"_s, u"e1"_s }, EventDetail {});
        model.setPieceWindow(std::pair(ModelEnvironment::start(), ModelEnvironment::start().addDays(7)));
        model.editCursor().setClipboard({ EventCopy {} });
        model.liveUpdates().setFeedCursor(4);
        ModelEnvironment::settle();
        QCOMPARE(spy.count(), 0);
    }

    // A view sees only the fields it asked for.
    void observeFiltersByMask()
    {
        CalendarModel model;
        ModelEnvironment::settle();
        QObject view;
        int calls = 0;
        model.observe(&view, { CalendarModel::Field::Toast, CalendarModel::Field::Tip }, [&] { ++calls; });
        // A field outside the mask: the signal goes out, but the callback must not run.
        model.setScrollKey(1);
        ModelEnvironment::settle();
        QCOMPARE(calls, 0);
        model.setToast(u"Hi"_s);
        // Toast and tip are both in the mask and change in the same turn, so the callback runs
        // once, not once per field.
        model.setTip(Tip { u"tip"_s, QRectF(0, 0, 1, 1) });
        ModelEnvironment::settle();
        QCOMPARE(calls, 1);
    }

    // Each store the model owns marks its own field when it changes, so a
    // view of what the store holds is told like a view of any other field.
    void storesMarkTheirField_data()
    {
        using Field = CalendarModel::Field;
        // Names the branch to run in the test; the field travels as an int and is cast back there
        // for the comparison.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("field");
        QTest::newRow("workspace state") << u"workspaceState"_s << int(Field::Workspaces);
        QTest::newRow("workspace editing") << u"workspaceEditing"_s << int(Field::Workspaces);
        QTest::newRow("people overlay") << u"peopleOverlay"_s << int(Field::People);
        QTest::newRow("people reset") << u"peopleReset"_s << int(Field::People);
        QTest::newRow("workbench preview") << u"workbench"_s << int(Field::Workbench);
        QTest::newRow("notifications live") << u"notifications"_s << int(Field::Notifications);
    }
    void storesMarkTheirField()
    {
        QFETCH(QString, change);
        QFETCH(int, field);
        CalendarModel model;
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);
        // A name that fits no branch changes nothing, and the row then fails on the empty spy.
        // Some branches assign what a fresh store may already hold, such as no workspaces or a
        // reset; these must be reported all the same.
        if (change == u"workspaceState"_s)
            model.workspaces().setWorkspaces({});
        else if (change == u"workspaceEditing"_s)
            model.workspaces().setEditing(WorkspaceStore::Editing::workspace(u"w1"_s));
        else if (change == u"peopleOverlay"_s)
            model.people().setPicked({ 1 });
        else if (change == u"peopleReset"_s)
            model.people().reset();
        else if (change == u"workbench"_s)
            model.workbench().notePreview(WorkbenchHolder::LiveDrag {});
        else if (change == u"notifications"_s)
            model.notifications().setShown(true);
        ModelEnvironment::settle();
        QVERIFY(!spy.isEmpty());
        // Asks only whether the field is among those reported, so a store may mark others along
        // with it.
        QVERIFY(spy.first().first().value<CalendarModel::Changes>().has(CalendarModel::Field(field)));
    }

    // A change effect sees the old value: assigning one day while one day is
    // shown leaves the anchor, coming from seven days moves it to the focus day.
    void changeEffectSeesOldValue()
    {
        CalendarModel model;
        // A fresh model shows seven days, so this is a real change and moves the anchor from the
        // week's first day to the 16th.
        model.setDayCount(1);
        QCOMPARE(model.anchor(), ModelEnvironment::local(2026, 12, 16));
        model.setAnchor(ModelEnvironment::local(2026, 12, 20));
        // One day to one day: the anchor stays on the 20th. An effect that looked only at the new
        // value would pull it back to the 16th.
        model.setDayCount(1);
        QCOMPARE(model.anchor(), ModelEnvironment::local(2026, 12, 20));
    }

    // Three debounced reloads 0.2 s apart start one load, 0.6 s after the third.
    void debouncedReloadsCoalesce()
    {
        CalendarModel model;
        connectUnloaded(model);
        // Taken after connecting, so only loads started by the calls below are counted.
        const int before = model.generation();
        model.reloadDebounced();
        m_env.clock->advance(200ms);
        model.reloadDebounced();
        m_env.clock->advance(200ms);
        model.reloadDebounced();
        // The calls came at 0, 200 and 400 ms, and each restarts the wait. This reaches 999 ms, so
        // a delay counted from the first or second call would already have fired.
        m_env.clock->advance(599ms);
        QCOMPARE(model.generation(), before);
        m_env.clock->advance(1ms);
        QCOMPARE(model.generation(), before + 1);
        // Long enough for leftover timers of the first two calls to show themselves, had they not
        // been replaced.
        m_env.clock->advance(5s);
        QCOMPARE(model.generation(), before + 1);
    }

    // Every reloadSoon starts its own load, at once.
    void reloadSoonStartsEachTime()
    {
        CalendarModel model;
        connectUnloaded(model);
        const int before = model.generation();
        // The clock is not advanced between the calls and the check, so both loads must start
        // within the calls themselves and not be merged.
        model.reloadSoon();
        model.reloadSoon();
        QCOMPARE(model.generation(), before + 2);
    }

    // Texts that only say a request was cancelled never reach the error line.
    void cancelledErrorsAreDropped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain word") << u"cancelled"_s << false;
        // Takes the text from NetworkError itself, so the row still fits if its wording changes.
        QTest::newRow("transport's cancelled request")
            << NetworkError(NetworkError::Code::Cancelled).errorDescription() << false;
        QTest::newRow("other failure") << u"The server could not be reached."_s << true;
        // The comparison respects case: only the lower-case word is dropped, and this one is shown
        // as an error.
        QTest::newRow("capitalised word") << u"Cancelled"_s << true;
    }
    void cancelledErrorsAreDropped()
    {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        CalendarModel model;
        model.setError(text);
        QCOMPARE(model.error().has_value(), kept);
    }

    // The launch-state string, item by item.
    void launchState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<bool>("month");
        QTest::addColumn<bool>("overlayHeld");
        QTest::addColumn<QString>("sheet"); // empty: none
        QTest::addColumn<QString>("editKey"); // empty: none

        // The base line for the other rows: seven days, no month view, no held overlay, no sheet
        // and no editor.
        QTest::newRow("empty") << u""_s << 7 << false << false << u""_s << u""_s;
        QTest::newRow("eye between empty items") << u",,eye,"_s << 7 << false << true << u""_s << u""_s;
        QTest::newRow("eye in capitals is nothing") << u"EYE"_s << 7 << false << false << u""_s << u""_s;
        QTest::newRow("pinned") << u"pinned"_s << 7 << false << true << u""_s << u""_s;
        QTest::newRow("days 4") << u"days:4"_s << 4 << false << false << u""_s << u""_s;
        // A value that is no number leaves the day count alone instead of setting it to 0.
        QTest::newRow("days abc") << u"days:abc"_s << 7 << false << false << u""_s << u""_s;
        // "day" sets 1 first, so the 1 shows that a bare "days" is ignored; falling back to the
        // default would give 7. The next row does the same for too many parts.
        QTest::newRow("days alone") << u"day,days"_s << 1 << false << false << u""_s << u""_s;
        QTest::newRow("days with three parts") << u"day,days:4:5"_s << 1 << false << false << u""_s << u""_s;
        // Out of range is not ignored but brought to the limit: 40 becomes 21.
        QTest::newRow("days 40 clamps") << u"days:40"_s << 21 << false << false << u""_s << u""_s;
        // Items are applied from left to right, so the last one that sets the day count wins.
        QTest::newRow("week then day") << u"week,day"_s << 1 << false << false << u""_s << u""_s;
        QTest::newRow("month") << u"month"_s << 7 << true << false << u""_s << u""_s;
        QTest::newRow("links") << u"links"_s << 7 << false << false << u"links"_s << u""_s;
        QTest::newRow("bookings") << u"bookings"_s << 7 << false << false << u"bookings"_s << u""_s;
        QTest::newRow("settings") << u"settings"_s << 7 << false << false << u"settings"_s << u""_s;
        QTest::newRow("configure is no item") << u"configure"_s << 7 << false << false << u""_s << u""_s;
        QTest::newRow("edit alone") << u"edit"_s << 7 << false << false << u""_s << u""_s;
        QTest::newRow("edit structure") << u"edit:S"_s << 7 << false << false << u""_s << u"structure:S"_s;
        // Without a page id the item still opens something: the structure itself.
        QTest::newRow("edit page without id") << u"edit:S:page"_s << 7 << false << false << u""_s << u"structure:S"_s;
        QTest::newRow("edit page") << u"edit:S:page:P"_s << 7 << false << false << u""_s << u"page:S:P"_s;
        // The key of a poll leaves out the structure, unlike that of a page: edit:S:poll:Q gives
        // poll:Q, but edit:S:page:P gives page:S:P.
        QTest::newRow("edit poll") << u"edit:S:poll:Q"_s << 7 << false << false << u""_s << u"poll:Q"_s;
        QTest::newRow("unknown items") << u"nothing:1,x"_s << 7 << false << false << u""_s << u""_s;
    }
    void launchState()
    {
        QFETCH(QString, state);
        QFETCH(int, dayCount);
        QFETCH(bool, month);
        QFETCH(bool, overlayHeld);
        QFETCH(QString, sheet);
        QFETCH(QString, editKey);

        // Must come before the model is built, which reads the string once as it starts.
        AppProfile::standardDefaults().set(u"OVState"_s, state);
        CalendarModel model;
        QCOMPARE(model.dayCount(), dayCount);
        QCOMPARE(model.month(), month);
        QCOMPARE(model.overlay().overlayHeld(), overlayHeld);
        // A missing sheet is turned into an empty string, and a missing editor key below likewise,
        // to match the "none" of the data columns.
        QCOMPARE(model.sheet() ? toString(*model.sheet()) : QString(), sheet);
        QCOMPARE(model.settingsDrafts().editorKey().value_or(QString()), editKey);
    }

    // "-OVState <items>" on the command line wins over the stored string.
    void launchStateFromArguments()
    {
        // The stored fallback: wherever "day" comes back below, the command line gave no usable
        // value.
        AppProfile::standardDefaults().set(u"OVState"_s, u"day"_s);
        QCOMPARE(CalendarModel::launchState({ u"tolva"_s, u"-OVState"_s, u"month,eye"_s }), u"month,eye"_s);
        QCOMPARE(CalendarModel::launchState({ u"tolva"_s }), u"day"_s);
        // The option is the last argument and has no value, so the stored string is used.
        QCOMPARE(CalendarModel::launchState({ u"tolva"_s, u"-OVState"_s }), u"day"_s);
        // Read as the rest of the launch reads the command line: after "--"
        // it is a file's name, and as another option's value no option.
        QCOMPARE(CalendarModel::launchState({ u"tolva"_s, u"--"_s, u"-OVState"_s, u"month"_s }), u"day"_s);
        QCOMPARE(CalendarModel::launchState({ u"tolva"_s, u"-profile"_s, u"-OVState"_s, u"month"_s }), u"day"_s);
    }

    // The delayed items act once, 2, 3 and 4 s after creation.
    void delayedLaunchItems()
    {
        // Saved before the model exists, so that it starts out connected and the sign-in item has
        // a server to open.
        Connection { QUrl(u"https://a.example"_s), u"key-a"_s, false }.save();
        AppProfile::standardDefaults().set(u"OVState"_s, u"signin,structures,select:Review"_s);
        FakeWindow window;
        window.frame = QRectF(100, 50, 1000, 800);
        CalendarModel model;
        model.setWindow(&window);
        model.setEvents({ eventEnding(ModelEnvironment::start().addSecs(3600), u"Other"_s),
            eventEnding(ModelEnvironment::start().addSecs(7200), u"Review"_s) });

        // One millisecond short of the first delay; the next step reaches exactly 2 s, and the two
        // steps of 1 s after that reach 3 s and 4 s.
        m_env.clock->advance(1999ms);
        QVERIFY(window.signIns.isEmpty());
        m_env.clock->advance(1ms);
        QCOMPARE(window.signIns, QList<QUrl> { QUrl(u"https://a.example"_s) });
        QVERIFY(!model.structureListShown());
        m_env.clock->advance(1s);
        QVERIFY(model.structureListShown());
        QVERIFY(!model.editState().selection());
        m_env.clock->advance(1s);
        QVERIFY(model.editState().selection());
        QCOMPARE(model.editState().selection()->key, u"debug"_s);
        // The item picks the event by its title: "Review" is the second event, so the selection
        // must start where that one does.
        QCOMPARE(model.editState().selection()->start(), model.events().at(1).start);
        QCOMPARE(model.editState().selection()->rect, QRectF(400, 450, 100, 60));
        m_env.clock->advance(10s);
        // Ten more seconds bring no second sign-in, so the delayed items do not repeat.
        QCOMPARE(window.signIns.size(), 1);
    }

    // "select" with no matching event, and "signin" without a connection, do nothing.
    void delayedItemsWithoutTarget()
    {
        // No connection is saved here, although the test before this one saved one; the suite must
        // start each test without it.
        AppProfile::standardDefaults().set(u"OVState"_s, u"signin,select:Missing"_s);
        FakeWindow window;
        CalendarModel model;
        model.setWindow(&window);
        model.setEvents({ eventEnding(ModelEnvironment::start().addSecs(3600)) });
        // Goes past both the 2 s of the sign-in and the 4 s of the selection. The only event is
        // titled "Standup", so "Missing" finds none.
        m_env.clock->advance(5s);
        QVERIFY(window.signIns.isEmpty());
        QVERIFY(!model.editState().selection());
    }

    // The first shown day: month start in the month view, week start for
    // seven days (from the first weekday), today otherwise.
    void firstDaySnap_data()
    {
        // Today is Wednesday, 16 December 2026. Weekdays are numbered from Sunday as 1 to Saturday
        // as 7.
        QTest::addColumn<bool>("monthView");
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<int>("firstWeekday"); // 0: not stored
        QTest::addColumn<QDateTime>("anchor");
        // The month view goes before the day count: with 7 days stored as well, the anchor is the
        // 1st and not the start of the week.
        QTest::newRow("month view") << true << 7 << 0 << ModelEnvironment::local(2026, 12, 1);
        // With nothing stored the week begins on Monday, two days back from the 16th; Sunday is
        // three days back and Saturday four.
        QTest::newRow("week, Monday first") << false << 7 << 0 << ModelEnvironment::local(2026, 12, 14);
        QTest::newRow("week, Sunday first") << false << 7 << 1 << ModelEnvironment::local(2026, 12, 13);
        QTest::newRow("week, Saturday first") << false << 7 << 7 << ModelEnvironment::local(2026, 12, 12);
        QTest::newRow("three days") << false << 3 << 0 << ModelEnvironment::local(2026, 12, 16);
    }
    void firstDaySnap()
    {
        QFETCH(bool, monthView);
        QFETCH(int, dayCount);
        QFETCH(int, firstWeekday);
        QFETCH(QDateTime, anchor);
        m_env.settings().set(u"monthView"_s, monthView);
        m_env.settings().set(u"dayCount"_s, dayCount);
        // Zero is never stored, so these rows test the model's own default and not a stored 0.
        if (firstWeekday)
            m_env.settings().set(u"firstWeekday"_s, firstWeekday);
        CalendarModel model;
        QCOMPARE(model.anchor(), anchor);
        QCOMPARE(model.dayCount(), dayCount);
        QCOMPARE(model.month(), monthView);
    }

    // Settings read at start-up; retired keys are removed.
    void startUpSettings()
    {
        m_env.settings().set(u"hourHeight"_s, 60.5);
        m_env.settings().set(u"blackDark"_s, true);
        // This key and the two beside it, blackDark and compact, are no longer used; building the
        // model must delete them from the store.
        m_env.settings().set(u"theme"_s, u"x"_s);
        m_env.settings().set(u"compact"_s, true);
        m_env.settings().set(u"lastStructure"_s, u"s1"_s);
        CalendarModel model;
        QCOMPARE(model.hourHeight(), 60.5);
        QCOMPARE(model.editState().lastStructureId(), std::optional(u"s1"_s));
        QVERIFY(!m_env.settings().contains(u"blackDark"_s));
        QVERIFY(!m_env.settings().contains(u"theme"_s));
        QVERIFY(!m_env.settings().contains(u"compact"_s));
        // The default, Monday, as no weekday was stored.
        QCOMPARE(model.firstWeekday(), 2);
    }

    // With a saved connection the first load starts 0.6 s after creation; without, none.
    void savedConnectionLoadsAfterDebounce()
    {
        {
            // Without a saved connection even a full second, longer than the 0.6 s delay, starts
            // no load. The block ends this model before the connection is saved, so it cannot
            // react to it.
            CalendarModel model;
            m_env.clock->advance(1s);
            QCOMPARE(model.generation(), 0);
        }
        connectionTo(m_server).save();
        CalendarModel model;
        QCOMPARE(model.connection()->origin, m_server.origin());
        m_env.clock->advance(599ms);
        QCOMPARE(model.generation(), 0);
        m_env.clock->advance(1ms);
        QCOMPARE(model.generation(), 1);
        // The generation only shows that a load has begun; its request reaches the server while
        // the event loop runs, hence the wait for the overview path.
        QVERIFY(
            nettest::pumpUntil([&] { return !m_server.requestsTo(FakeServer::adminPath(u"overview"_s)).isEmpty(); }));
    }

    // The minute timer moves `pastBefore` only when an event has ended since.
    void passTime_data()
    {
        // The first tick comes at 60 s. The mark moves if an event ended after the old mark and no
        // later than the tick, so an end at 60 counts and an end at 0 does not.
        QTest::addColumn<int>("endsAfterSeconds");
        QTest::addColumn<bool>("moves");
        QTest::newRow("ends 30 s later") << 30 << true;
        QTest::newRow("ends exactly at the tick") << 60 << true;
        QTest::newRow("ends after the tick") << 61 << false;
        QTest::newRow("ended before creation") << -10 << false;
        QTest::newRow("ends at creation") << 0 << false;
    }
    void passTime()
    {
        QFETCH(int, endsAfterSeconds);
        QFETCH(bool, moves);
        CalendarModel model;
        model.setEvents({ eventEnding(ModelEnvironment::start().addSecs(endsAfterSeconds)) });
        // Sends out the change made by setEvents before the spy starts, so that only the tick can
        // be counted.
        ModelEnvironment::settle();
        QSignalSpy spy(&model, &CalendarModel::changed);
        m_env.clock->advance(59s);
        QCOMPARE(model.pastBefore(), ModelEnvironment::start());
        m_env.clock->advance(1s);
        ModelEnvironment::settle();
        // The mark jumps to the time of the tick, not to the end of the event: an event ending
        // after 30 s gives 60 s. If it stays, no signal is sent either.
        QCOMPARE(model.pastBefore(), moves ? ModelEnvironment::start().addSecs(60) : ModelEnvironment::start());
        QCOMPARE(spy.count(), moves ? 1 : 0);
    }

    // The timer keeps ticking every minute.
    void passTimeRepeats()
    {
        CalendarModel model;
        model.setEvents({ eventEnding(ModelEnvironment::start().addSecs(150)) });
        // The event ends at 150 s, so the ticks at 60 and 120 s find nothing new and leave the
        // mark alone.
        m_env.clock->advance(120s);
        QCOMPARE(model.pastBefore(), ModelEnvironment::start());
        // The third tick, at 180 s, is the first after the end. It comes although the two before
        // it changed nothing.
        m_env.clock->advance(60s);
        QCOMPARE(model.pastBefore(), ModelEnvironment::start().addSecs(180));
    }
};

// As in the booking finder tests, moc's output follows because the class with Q_OBJECT is declared
// in this source file.
TOLVA_TEST_GUILESS_MAIN(TestCalendarModel)
#include "tst_CalendarModel.moc"
