/*
 * Checks how a new event gets its times, how the title typed into a draft moves it and fills in
 * place and repeat rule, and how the questions about repeating events and places are answered. The
 * tests go through the model's sections, apart from the reading rows, which call DraftReading
 * directly. Two scripted classes stand in for the question host and the place search, and run()
 * waits for the coroutines that use them. The host, the place search and, where the time of day
 * matters, the clock are set before the call under test.
 */
#include "ModelDataSupport.h"
#include "TestMain.h"
#include "model/CalendarsSection.h"
#include "model/StructuresSection.h"

#include "model/DraftReading.h"
#include "model/EditCursorSection.h"
#include "model/EditStateSection.h"
#include "model/GridDraftsSection.h"
#include "model/GridEditsSection.h"
#include "model/PickedRangesSection.h"
#include "platform/PlaceSearch.h"

#include <QCoroSignal>

namespace {

// Takes local wall time in December 2026 and hands it over in UTC. QDateTime compares instants, so
// the results match whichever of the two the model uses. An end at midnight is written as hour 0
// of the next day, since QTime has no hour 24.
QDateTime local(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), QTimeZone::systemTimeZone()).toUTC();
}

/// Answers the scope question by index and keeps the buttons it was shown.
class ButtonQuestions : public Questions {
public:
    QString title;
    QList<ModalButton> buttons;
    // The index of the button pressed, or nothing when the dialog is dismissed.
    std::optional<int> answer;
    int asked = 0;

    // Takes its strings by value, as a coroutine's parameters must outlive the caller's
    // temporaries if it is ever suspended.
    QCoro::Task<std::optional<int>> ask(
        QString heading, std::optional<QString>, std::optional<QString>, bool, QList<ModalButton> shown) override
    {
        ++asked;
        title = heading;
        buttons = shown;
        co_return answer;
    }
};

/// A place search with one scripted answer, or a failure.
class ScriptedPlaces : public PlaceSearch {
public:
    std::optional<Place> place;
    bool fail = false;
    QStringList queries;

    QCoro::Task<std::optional<Place>> search(QString query) override
    {
        // Recorded before a failure is thrown, so a failed search leaves its query behind too.
        queries.append(query);
        // An exception thrown in a coroutine is kept in its task and comes out where the task is
        // awaited.
        if (fail)
            throw APIError::unreachable();
        co_return place;
    }
};

// Runs the event loop until the task is done, then returns its result or throws its exception, so
// a test can stay an ordinary function.
template <typename T> T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class TestModelNewEvent : public ModelSuite {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row.
    void newEvent_data();
    void newEvent();
    void readingLocationAndRule_data();
    void readingLocationAndRule();
    void drawnAndApplied();
    void followDraft();
    void isRepeating();
    void chooseScope_data();
    void chooseScope();
    void chooseScopeWithoutHost();
    void lookUpPlace_data();
    void lookUpPlace();
};

void TestModelNewEvent::newEvent_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("shownFrom"); // first shown day of December
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("allDay");
    // True where the model had to choose the time itself, false where a range, an event or the
    // cursor gave it.
    QTest::addColumn<bool>("unplaced");

    QTest::newRow("on the hour: the next hour")
        << local(16, 14) << 16 << u""_s << local(16, 15) << local(16, 16) << false << true;
    QTest::newRow("within the hour") << local(16, 14, 20) << 16 << u""_s << local(16, 15) << local(16, 16) << false
                                     << true;
    // The next full hour would be midnight and so tomorrow. The start is held at 23:00, even
    // though that has already passed, and the event ends at midnight.
    QTest::newRow("late: capped at 23:00")
        << local(16, 23, 20) << 16 << u""_s << local(16, 23) << local(17, 0) << false << true;
    // Today is not on show, so the current time says nothing about where to begin.
    QTest::newRow("later days shown: 9:00 on the first")
        << local(16, 14) << 18 << u""_s << local(18, 9) << local(18, 10) << false << true;
    // The end is exclusive: midnight of the 17th to midnight of the 19th covers two days.
    QTest::newRow("a picked all-day range")
        << local(16, 14) << 16 << u"range"_s << local(17, 0) << local(19, 0) << true << false;
    // The draft takes over the selected event's own span of an hour and a half, not the usual
    // single hour.
    QTest::newRow("a selected event") << local(16, 14) << 16 << u"event"_s << local(16, 11) << local(16, 12, 30)
                                      << false << false;
    QTest::newRow("the cursor, nothing selected")
        << local(16, 14) << 16 << u"cursor"_s << local(16, 17) << local(16, 18) << false << false;
    // The draft's own 8:00 to 9:00 is not taken over either, so the times come from the clock as
    // in the first row.
    QTest::newRow("a draft selected: the cursor is not read")
        << local(16, 14) << 16 << u"draft+cursor"_s << local(16, 15) << local(16, 16) << false << true;
}

void TestModelNewEvent::newEvent()
{
    QFETCH(QDateTime, now);
    QFETCH(int, shownFrom);
    QFETCH(QString, setup);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, allDay);
    QFETCH(bool, unplaced);

    m_env.clock->setNow(now);
    CalendarModel model;
    model.setDayCount(1);
    model.setAnchor(local(shownFrom, 0));
    // A calendar and a structure left from an earlier draft. newEvent has to clear both, or the
    // new draft would begin with the old choices.
    model.calendars().setDraftCalendar(u"work"_s);
    model.structures().setDraftStructure(u"s1"_s);
    if (setup == u"range")
        model.pickedRanges().setEditRanges({ PickedRange { local(17, 0), local(19, 0), true } });
    if (setup == u"event") {
        const CalendarEvent event = eventOf(u"Lunch"_s, u"work"_s, local(16, 11), local(16, 12, 30));
        model.editState().setSelection(Selection { u"e:work:Lunch"_s, Selection::Event { event }, {} });
    }
    // The combined setup passes this test and the one below, so both the cursor and a selected
    // draft are in place.
    if (setup.contains(u"cursor"))
        model.editCursor().setEditCursor(local(16, 17));
    if (setup.startsWith(u"draft"))
        model.editState().setSelection(Selection::draft(local(16, 8), local(16, 9), {}));

    // Any recognisable rectangle will do, as it just has to come back in the selection.
    const QRectF rect(10, 20, 30, 40);
    model.gridDrafts().newEvent(rect);

    QVERIFY(model.editState().selection());
    QVERIFY(model.editState().selection()->isDraft());
    // The key is built from start and end, so comparing it checks both times at once.
    QCOMPARE(model.editState().selection()->key, Selection::draftKey(start, end));
    QCOMPARE(model.editState().selection()->rect, rect);
    QCOMPARE(model.gridDrafts().draftStartsAllDay(), allDay);
    QCOMPARE(model.gridDrafts().draftUnplaced(), unplaced);
    QCOMPARE(model.calendars().draftCalendar(), std::nullopt);
    QCOMPARE(model.structures().draftStructure(), std::nullopt);
    QCOMPARE(model.anchor(), local(shownFrom, 0)); // the shown days stay
}

void TestModelNewEvent::readingLocationAndRule_data()
{
    // With several texts the earlier ones give the reading a past, which the last one is judged
    // against.
    QTest::addColumn<QStringList>("typed"); // read in turn
    QTest::addColumn<QString>("locationBefore"); // the location before the last reading
    QTest::addColumn<bool>("ruleBefore"); // a rule chosen by hand before the last reading
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("rule"); // the rule's line after the last reading, "" for none

    // A title without a place or a repeat must not wipe what was entered by hand. 16 December 2026
    // is a Wednesday, hence BYDAY=WE.
    QTest::newRow("nothing recognised leaves both")
        << QStringList { u"lunch"_s } << u"Office"_s << true << u"Office"_s << u"RRULE:FREQ=WEEKLY;BYDAY=WE"_s;
    QTest::newRow("a place sets the location")
        << QStringList { u"lunch at Cafe Luna"_s } << u""_s << false << u"Cafe Luna"_s << u""_s;
    // The place read is looked up among the found ones, and the fuller text takes its place.
    QTest::newRow("a found place gives the found text")
        << QStringList { u"lunch at Cafe Rosa"_s } << u""_s << false << u"Cafe Rosa, 1 Main St"_s << u""_s;
    // "keep" leaves the location as the first reading filled it. It is still the reading's own
    // text, so it goes when the place leaves the title.
    QTest::newRow("the place gone empties the location")
        << QStringList { u"lunch at Cafe Luna"_s, u"lunch"_s } << u"keep"_s << false << u""_s << u""_s;
    // The first reading wrote Cafe Luna, but by the last one the location says Home. It is no
    // longer the reading's own text, so it is left alone.
    QTest::newRow("a location changed by hand stays")
        << QStringList { u"lunch at Cafe Luna"_s, u"lunch"_s } << u"Home"_s << false << u"Home"_s << u""_s;
    QTest::newRow("a typed repeat sets the rule")
        << QStringList { u"standup daily"_s } << u""_s << false << u""_s << u"RRULE:FREQ=DAILY"_s;
    // The first reading sets a daily rule, which the loop then replaces with the weekly one. The
    // rule still goes with the deleted word, because the previous title held a repeat.
    QTest::newRow("the repeat deleted empties the rule")
        << QStringList { u"standup daily"_s, u"standup"_s } << u""_s << true << u""_s << u""_s;
    // No title held a repeat, so there is none to take back and the rule stays.
    QTest::newRow("a rule by hand survives readings without a repeat") << QStringList { u"standup"_s,
        u"standup tomorrow"_s } << u""_s << true << u""_s << u"RRULE:FREQ=WEEKLY;BYDAY=WE"_s;
}

void TestModelNewEvent::readingLocationAndRule()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, locationBefore);
    QFETCH(bool, ruleBefore);
    QFETCH(QString, location);
    QFETCH(QString, rule);

    DraftReading reading({ local(16, 15), local(16, 16), false });
    reading.found.insert(u"Cafe Rosa"_s, u"Cafe Rosa, 1 Main St"_s);
    QString where;
    std::optional<RepeatRule> repeat;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // Changes made by hand are put in just before the last reading, where a user would make
        // them between two edits of the title. With a single text they come before the first
        // reading.
        if (i == typed.size() - 1) {
            if (locationBefore != u"keep")
                where = locationBefore;
            if (ruleBefore)
                repeat = RepeatRule::weekly(local(16, 15));
        }
        // The location and the rule are changed in place, so what one reading leaves is what the
        // next one meets.
        reading.read(typed[i], {}, {}, where, repeat, local(16, 14));
    }
    QCOMPARE(where, location);
    // A missing rule is compared as an empty string, to match the rows that expect none.
    QCOMPARE(repeat ? repeat->line() : QString(), rule);
}

// After a reading moved the draft, a drag becomes the new drawn span; the
// reading's own times do not.
void TestModelNewEvent::drawnAndApplied()
{
    m_env.clock->setNow(local(16, 14));
    CalendarModel model;
    model.setDayCount(7);
    model.setAnchor(local(14, 0));
    model.gridDrafts().setDraftUnplaced(true);
    const DraftReading::Times drawn { local(16, 15), local(16, 16), false };
    DraftReading reading(drawn);
    QString location;
    std::optional<RepeatRule> rule;

    // The first title recognises nothing: no times.
    QCOMPARE(model.gridDrafts().readDraftTitle(u"lunch"_s, reading, location, rule), std::nullopt);
    // With nothing recognised, the whole text remains as the event's title.
    QCOMPARE(reading.title(u"lunch"_s), u"lunch"_s);
    QVERIFY(model.gridDrafts().draftUnplaced());

    const std::optional<DraftReading::Times> moved
        = model.gridDrafts().readDraftTitle(u"lunch 12:30"_s, reading, location, rule);
    QVERIFY(moved);
    // The typed time wins over the drawn 15:00, and a draft given a time no longer counts as
    // unplaced.
    QCOMPARE(moved->start, local(16, 12, 30));
    QVERIFY(!model.gridDrafts().draftUnplaced());
    // The reading notes the times it handed out. That is how draftTimesChanged can later tell them
    // from a drag.
    QCOMPARE(reading.applied, moved);

    // The inspector reports the applied times back: drawn stays.
    model.gridDrafts().draftTimesChanged(*moved, reading);
    QCOMPARE(reading.drawn, drawn);

    // Deleting the time word reads from the drawn span again.
    const std::optional<DraftReading::Times> back
        = model.gridDrafts().readDraftTitle(u"lunch"_s, reading, location, rule);
    // The same title gave no times at the start. It does now, since the reading has moved the
    // draft and has to move it back.
    QVERIFY(back);
    QCOMPARE(*back, drawn);

    // A drag of the draft: different from applied, so it is the new drawn span;
    // the draft being moved is already there, so no scrolling.
    const DraftReading::Times dragged { local(17, 10), local(17, 11), false };
    // Set again, as the typed time had cleared it, so that the check below shows the drag clearing
    // it.
    model.gridDrafts().setDraftUnplaced(true);
    // The move under way carries the same times as the drag, which marks the draft as already in
    // place on the grid.
    model.gridDrafts().setDraftMove(DraftMove { dragged.start, dragged.end, 1 });
    const std::optional<GridReveal> revealBefore = model.gridDrafts().reveal();
    model.gridDrafts().draftTimesChanged(dragged, reading);
    QCOMPARE(reading.drawn, dragged);
    QVERIFY(!model.gridDrafts().draftUnplaced());
    QCOMPARE(model.gridDrafts().reveal(), revealBefore);
}

void TestModelNewEvent::followDraft()
{
    CalendarModel model;
    model.setDayCount(1);
    model.setAnchor(local(16, 0));
    model.gridDrafts().followDraft(local(16, 9, 30), local(16, 10, 15), false);
    // Minutes from midnight: 9:30 is 9 × 60 + 30 = 570 and 10:15 is 615. The last number counts
    // the requests.
    QCOMPARE(model.gridDrafts().reveal(), (GridReveal { 570, 615, 1 }));
    model.gridDrafts().followDraft(local(16, 9, 30), local(16, 10, 15), false);
    QCOMPARE(model.gridDrafts().reveal()->count, 2); // the same minutes make a new request

    // An all-day draft on a day not shown only goes to that day.
    model.gridDrafts().followDraft(local(20, 0), local(21, 0), true);
    QVERIFY(model.days().contains(local(20, 0)));
    // An all-day draft has no minutes to scroll to, so the count stays at 2.
    QCOMPARE(model.gridDrafts().reveal()->count, 2);
}

void TestModelNewEvent::isRepeating()
{
    CalendarModel model;
    CalendarEvent occurrence = eventOf(u"Standup"_s, u"work"_s, local(16, 9), local(16, 10), false, u"s_1"_s);
    occurrence.recurringEventId = u"s"_s;
    CalendarEvent single = eventOf(u"Lunch"_s, u"work"_s, local(16, 12), local(16, 13), false, u"l"_s);
    // A repeating event in another calendar. A lookup by event id alone would find it and fail the
    // checks below.
    CalendarEvent elsewhere = occurrence;
    elsewhere.calendarId = u"home"_s;
    elsewhere.eventId = u"h_1"_s;
    model.setEvents({ occurrence, single, elsewhere });

    QVERIFY(model.gridEdits().isRepeating(EventRef { u"work"_s, u"s_1"_s }));
    QVERIFY(!model.gridEdits().isRepeating(EventRef { u"work"_s, u"l"_s })); // no series
    QVERIFY(!model.gridEdits().isRepeating(EventRef { u"home"_s, u"s_1"_s })); // the right id in another calendar
    QVERIFY(!model.gridEdits().isRepeating(EventRef { u"work"_s, u"h_1"_s }));
    // An event that is not loaded counts as not repeating.
    QVERIFY(!model.gridEdits().isRepeating(EventRef { u"work"_s, u"unloaded"_s }));
}

void TestModelNewEvent::chooseScope_data()
{
    using Kind = ModalButtonKind;
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<bool>("repeatChange");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("proposedKind"); // the last button's look; it alone is the default
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<std::optional<RepeatScope>>("scope");

    // The answers in the rows are positions in this list: 0 is Cancel, 1 all, 2 following and 3
    // this event.
    const QStringList all { u"Cancel"_s, u"All events"_s, u"This and following events"_s, u"This event"_s };
    // A changed repeat rule belongs to the series, so "This event" is not offered, and the first
    // three positions keep their meaning.
    const QStringList series { u"Cancel"_s, u"All events"_s, u"This and following events"_s };
    // Title, buttons and the look of the last button follow from the two flags, so a row names
    // just what sets it apart.
    const auto add = [&](const char* name, bool deleting, bool repeatChange, std::optional<int> answer,
                         std::optional<RepeatScope> scope) {
        QTest::newRow(name) << deleting << repeatChange
                            << (deleting ? u"Delete recurring event"_s : u"Edit recurring event"_s)
                            << (repeatChange ? series : all) << int(deleting ? Kind::destructive : Kind::primary)
                            << answer << scope;
    };
    add("edit: this event", false, false, 3, RepeatScope::This);
    add("edit: all", false, false, 1, RepeatScope::All);
    // Pressing Cancel and dismissing the dialog lead to the same result, no scope.
    add("edit: cancel", false, false, 0, std::nullopt);
    add("edit: dismissed", false, false, std::nullopt, std::nullopt);
    add("delete: this event", true, false, 3, RepeatScope::This);
    add("delete: following", true, false, 2, RepeatScope::Following);
    add("repeat change: following", false, true, 2, RepeatScope::Following);
    // Position 3 lies past the end of the three buttons and must give no scope instead of reading
    // beyond the list.
    add("repeat change: no such button", false, true, 3, std::nullopt);
    // The flags act separately: deleting sets the title and the destructive look, the repeat
    // change shortens the list.
    add("both flags: all", true, true, 1, RepeatScope::All);
}

void TestModelNewEvent::chooseScope()
{
    QFETCH(bool, deleting);
    QFETCH(bool, repeatChange);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    QFETCH(int, proposedKind);
    QFETCH(std::optional<int>, answer);
    QFETCH(std::optional<RepeatScope>, scope);

    CalendarModel model;
    ButtonQuestions questions;
    questions.answer = answer;
    model.setQuestions(&questions);
    // The scope is compared first, but the host has recorded the dialog by then, so its title and
    // buttons can be checked afterwards.
    QCOMPARE(run(model.gridEdits().chooseScope(deleting, repeatChange)), scope);
    QCOMPARE(questions.title, title);
    QStringList shown;
    for (const ModalButton& button : std::as_const(questions.buttons))
        shown.append(button.title);
    QCOMPARE(shown, buttons);
    for (qsizetype i = 0; i < questions.buttons.size(); ++i) {
        const bool last = i == questions.buttons.size() - 1;
        // Exactly the last button may be the default, and it alone has the proposed look; the
        // others are secondary.
        QCOMPARE(questions.buttons[i].isDefault, last);
        QCOMPARE(int(questions.buttons[i].kind), last ? proposedKind : int(ModalButtonKind::secondary));
    }
}

// Through a host that answers by title, and with no host at all.
void TestModelNewEvent::chooseScopeWithoutHost()
{
    CalendarModel model;
    // With no one to ask, the result is the same as a dismissed dialog, and the task still
    // finishes.
    QCOMPARE(run(model.gridEdits().chooseScope()), std::nullopt);
    ScriptedQuestions questions;
    model.setQuestions(&questions);
    // The answers are used up in order, one for each question. The null string stands for a
    // dismissal.
    questions.answers = { u"This and following events"_s, QString() };
    QCOMPARE(run(model.gridEdits().chooseScope(true)), std::optional(RepeatScope::Following));
    QCOMPARE(questions.asked.last().buttons,
        (QStringList { u"Cancel"_s, u"All events"_s, u"This and following events"_s, u"This event"_s }));
    QCOMPARE(run(model.gridEdits().chooseScope()), std::nullopt); // dismissed
}

void TestModelNewEvent::lookUpPlace_data()
{
    QTest::addColumn<std::optional<PlaceSearch::Place>>("place");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<std::optional<QString>>("answer");

    using Place = PlaceSearch::Place;
    QTest::newRow("name and address") << std::optional(Place { u"Cafe Luna"_s, u"1 Main St, Springfield"_s }) << false
                                      << std::optional(u"Cafe Luna, 1 Main St, Springfield"_s);
    // The address already begins with the name, so the name is not put in front of it a second
    // time.
    QTest::newRow("address beginning with the name")
        << std::optional(Place { u"Cafe Luna"_s, u"Cafe Luna, 1 Main St"_s }) << false
        << std::optional(u"Cafe Luna, 1 Main St"_s);
    // What the user typed takes the place of the missing name.
    QTest::newRow("no name: the query") << std::optional(Place { std::nullopt, u"1 Main St"_s }) << false
                                        << std::optional(u"luna, 1 Main St"_s);
    QTest::newRow("no address") << std::optional(Place { u"Cafe Luna"_s, std::nullopt }) << false
                                << std::optional(u"Cafe Luna"_s);
    QTest::newRow("nothing found") << std::optional<Place>() << false << std::optional<QString>();
    // A place is set as well, so the empty answer can come just from the failure. The exception
    // must end inside lookUpPlace and not reach the caller.
    QTest::newRow("a failed search") << std::optional(Place { u"x"_s, {} }) << true << std::optional<QString>();
}

void TestModelNewEvent::lookUpPlace()
{
    QFETCH(std::optional<PlaceSearch::Place>, place);
    QFETCH(bool, fail);
    QFETCH(std::optional<QString>, answer);

    ScriptedPlaces places;
    places.place = place;
    places.fail = fail;
    // Installed before the lookup, so that the search goes to the scripted answer.
    PlaceSearch::install(&places);
    CalendarModel model;
    QCOMPARE(run(model.gridDrafts().lookUpPlace(u"luna"_s)), answer);
    PlaceSearch::install(nullptr);
    // The typed text is passed on unchanged and once, also when the search finds nothing or fails.
    QCOMPARE(places.queries, QStringList { u"luna"_s });
}

TOLVA_TEST_MAIN(TestModelNewEvent)
#include "tst_ModelNewEvent.moc"
