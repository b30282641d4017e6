/*
 * Checks how a draft drawn on the calendar grid becomes an event: it is selected, given fields,
 * left by a change of selection, and sent to the fake server as a creation. The tests read the
 * result in the model's own state and in the bodies of the POST requests. As creations arrive
 * later, a test waits for them by count, and shows that nothing was sent by dropping a marker
 * title and seeing it arrive alone. For a draft of an open availability editor a question comes in
 * between, which can be held back while the state changes.
 */
#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "TestMain.h"
#include "WorkspaceTestSupport.h"
#include "base/Perf.h"
#include "model/calendars/CalendarsSection.h"
#include "model/grid/EditCursorSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/overlay/WorkbenchSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

namespace {

// Local times in December 2026, where the 14th is a Monday; the dates expected in the request
// bodies rest on this month.
QDateTime modelDraftsAt(int day, int hour)
{
    return ModelEnvironment::local(2026, 12, day, hour);
}

/// Questions answered only when the test says so, so the model's state can
/// change while one is up.
class HeldQuestions : public QObject, public Questions {
    Q_OBJECT

public:
    QList<ScriptedQuestions::Asked> asked;

    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString>, std::optional<QString> message, bool,
        QList<ModalButton> buttons) override
    {
        QStringList titles;
        for (const ModalButton& button : buttons)
            titles.append(button.title);
        asked.append({ title, message.value_or(QString()), titles });
        // Control goes back to the caller here until the signal fires. The question is recorded
        // before this point, since the test reads it while the wait lasts.
        QCoro::Task<QString> answering = qCoro(this, &HeldQuestions::answered);
        const QString answer = co_await std::move(answering);
        // Turns the title into the button's position. A text that is no button's title, an empty
        // one included, counts as a dismissal, which saveNewEvent expects to act like "Cancel".
        co_return Questions::indexOf(buttons, answer);
    }

Q_SIGNALS:
    // Emitted by the test with the title to press; it resumes the question that is waiting.
    void answered(QString answer);
};

// A timed draft in "c1" with the other fields at their defaults, so a row can set one field and
// see just that one in the request.
DraftPreview draftOf(const QString& title, const QDateTime& start, const QDateTime& end)
{
    DraftPreview draft;
    draft.title = title;
    draft.start = start;
    draft.end = end;
    draft.calendarId = u"c1"_s;
    return draft;
}

// The two names make up the location typed in draftProps, "Room 1, 2nd floor".
QList<Workspace> roomState()
{
    return { workspacetest::workspace({ workspacetest::resource(u"room1"_s, u"Room 1"_s) }, u"2nd floor"_s) };
}

/// "s1" makes events named "Open" in the availability calendar "avail".
Overview availabilityOverview()
{
    Structure structure = structureOf(u"s1"_s);
    structure.eventName = u"Open"_s;
    structure.availabilityCalendarId = u"avail"_s;
    Overview overview;
    overview.sites = { structure };
    return overview;
}

// A body without "props" gives an empty object as well, so where the difference matters the key
// itself has to be checked, as drawOverPickedAvailability does.
QJsonObject propsOf(const QJsonObject& body)
{
    return body.value(u"props"_s).toObject();
}

} // namespace

// Tests of the model's state alone run without a connection. Those that look at requests call
// connectLoaded first and then a waiting helper, because a creation is sent while the test goes
// on.
class TestModelDrafts : public ServerModelSuite {
    Q_OBJECT

private:
    void connectLoaded(CalendarModel& model)
    {
        // The load is awaited before the calendars are set, so that its result can't replace them.
        // "c1" is the owned calendar that plain drafts and drops go to.
        model.setConnection(connectionTo(m_server));
        QVERIFY(nettest::pumpUntil([&] { return !model.loading(); }));
        model.calendars().setCalendarInfos({ calendarOf(u"c1"_s, u"owner"_s, true), calendarOf(u"c2"_s, u"reader"_s) });
    }
    /// The bodies of the creations the server received.
    QList<QJsonObject> made() const
    {
        QList<QJsonObject> bodies;
        // Requests of other methods to the same path are skipped, so that loading doesn't count as
        // a creation.
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s)))
            if (request.method == u"POST"_s)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }
    QStringList madeTitles() const
    {
        QStringList titles;
        for (const QJsonObject& body : made())
            titles.append(body.value(u"title"_s).toString());
        return titles;
    }
    /// The titles received, sorted: requests on separate connections may overtake one another.
    QStringList sortedTitles() const
    {
        QStringList titles = madeTitles();
        titles.sort();
        return titles;
    }
    // Gives an empty object when no body has the title, so a check on one of its fields fails
    // instead of reading the wrong body.
    QJsonObject bodyTitled(const QString& title) const
    {
        for (const QJsonObject& body : made())
            if (body.value(u"title"_s).toString() == title)
                return body;
        return {};
    }
    // Waits for at least `count`, not exactly that many, so that an extra request can't keep the
    // wait from ending; callers then compare what arrived.
    bool waitMade(qsizetype count) const
    {
        return nettest::pumpUntil([&] { return made().size() >= count; });
    }
    /// Drops a marker title and waits for it: what was sent before it has arrived too.
    void dropMarker(CalendarModel& model, qsizetype before)
    {
        // `before` is how many creations must come ahead of the marker: with 1 the wait ends at 2,
        // with 0 at the marker itself. An unwanted creation then shows among the titles.
        model.gridEdits().drop(u"Marker"_s, modelDraftsAt(20, 9), modelDraftsAt(20, 10));
        QVERIFY(waitMade(before + 1));
    }
    /// Selects a new draft over `start`...`end` with `preview` as its fields.
    static void selectDraft(CalendarModel& model, const DraftPreview& preview)
    {
        // The selection takes its times from the preview, so the two agree. The fields follow, for
        // the draft that is now selected.
        model.editState().setSelection(Selection::draft(preview.start, preview.end, QRectF(10, 20, 30, 40)));
        model.gridDrafts().setDraftPreview(preview);
    }

private Q_SLOTS:

    // ---- The selection observer ----

    // Assigning the selected draft again clears the cursor, paste point and
    // picked ranges and previews it again, but neither makes nor forgets it.
    void sameDraftAgain()
    {
        CalendarModel model;
        model.setOverview(availabilityOverview());
        // With the editor of "s1" open, the draft selected next is tied to it, which draftInEditor
        // shows.
        model.editState().assignEdit(EditState { u"s1"_s });
        selectDraft(model, draftOf(u"Review"_s, modelDraftsAt(17, 9), modelDraftsAt(17, 10)));
        QCOMPARE(model.gridDrafts().draftInEditor(), std::optional(u"s1"_s));
        model.editCursor().setEditCursor(modelDraftsAt(18, 9));
        // Wipes the live preview, so one found afterwards must come from selecting the draft
        // again.
        model.workbench().notePreview(std::nullopt);

        model.editState().setSelection(
            Selection::draft(modelDraftsAt(17, 9), modelDraftsAt(17, 10), QRectF(10, 20, 30, 40)));
        QVERIFY(!model.editCursor().editCursor());
        QVERIFY(!model.editCursor().pasteAt());
        const auto preview = model.workbench().lastPreview();
        QVERIFY(preview && preview->kind == WorkbenchHolder::LiveDrag::Kind::Draw);
        QCOMPARE(preview->start, modelDraftsAt(17, 9));
        QCOMPARE(preview->end, modelDraftsAt(17, 10));
        // The fields are still there, so selecting the same draft again didn't count as leaving
        // it.
        QVERIFY(model.gridDrafts().draftPreview());
        QCOMPARE(model.gridDrafts().draftInEditor(), std::optional(u"s1"_s));
    }

    // Nothing assigned over nothing still empties the picks and the latch.
    void nothingOverNothing()
    {
        CalendarModel model;
        model.pickedRanges().setPicked({ Selection::draft(modelDraftsAt(17, 9), modelDraftsAt(17, 10), QRectF()) });
        model.overlay().setOverlayLatched(true);
        // The value stays the same, none over none, so an early return on equal values would leave
        // the picks and the latch in place.
        model.editState().setSelection(std::nullopt);
        QVERIFY(model.pickedRanges().picked().isEmpty());
        QVERIFY(!model.overlay().overlayLatched());
    }

    // Moving from a draft to anything else ends its live preview.
    void leavingDraftEndsPreview()
    {
        CalendarModel model;
        model.editState().setSelection(Selection::draft(modelDraftsAt(17, 9), modelDraftsAt(17, 10), QRectF()));
        // Shows first that selecting a draft starts a preview, without which the last check would
        // prove nothing.
        QVERIFY(model.workbench().lastPreview());
        model.editState().setSelection(std::nullopt);
        QVERIFY(!model.workbench().lastPreview());
    }

    // ---- Making the draft ----

    // The draft's fields go to the server keyed as its creation takes them.
    void draftProps_data()
    {
        // `props` is compared as a whole, so a stray default in the request fails the row too.
        // `asked` is the number of questions put, with `answer` ready for the first.
        QTest::addColumn<DraftPreview>("draft");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QJsonObject>("props");
        QTest::addColumn<int>("asked");
        const DraftPreview plain = draftOf(u"Review"_s, modelDraftsAt(17, 9), modelDraftsAt(17, 10));
        QTest::newRow("plain, default visibility") << plain << QString() << QJsonObject() << 0;

        // The end is exclusive and goes out as it stands: midnight of the 14th to midnight of the
        // 16th is two days, sent as 2026-12-14 and 2026-12-16. The zone set here must not appear,
        // as whole days carry none.
        DraftPreview allDay = draftOf(u"Trip"_s, modelDraftsAt(14, 0), modelDraftsAt(16, 0));
        allDay.allDay = true;
        allDay.timeZone = u"Europe/Berlin"_s;
        QTest::newRow("all-day: days, no zone")
            << allDay << QString()
            << QJsonObject { { u"allDay"_s,
                   QJsonObject { { u"startDate"_s, u"2026-12-14"_s }, { u"endDate"_s, u"2026-12-16"_s } } } }
            << 0;

        DraftPreview zoned = plain;
        zoned.timeZone = u"America/New_York"_s;
        QTest::newRow("timed: zone") << zoned << QString() << QJsonObject { { u"timeZone"_s, u"America/New_York"_s } }
                                     << 0;

        DraftPreview secret = plain;
        secret.visibility = u"private"_s;
        QTest::newRow("private") << secret << QString() << QJsonObject { { u"visibility"_s, u"private"_s } } << 0;

        // The notes are sent under the name "description"; the other four fields keep their own
        // names.
        DraftPreview details = plain;
        details.location = u"Café Nord"_s;
        details.notes = u"Bring slides"_s;
        details.colorId = u"5"_s;
        details.free = true;
        details.meet = true;
        QTest::newRow("details") << details << QString()
                                 << QJsonObject { { u"location"_s, u"Café Nord"_s },
                                        { u"description"_s, u"Bring slides"_s }, { u"colorId"_s, u"5"_s },
                                        { u"free"_s, true }, { u"meet"_s, true } }
                                 << 0;

        // "b" before "a" shows that guests aren't sorted. A reminder is a bare number of minutes
        // in the draft and gains the method "popup" on the way.
        DraftPreview people = plain;
        people.guests = { u"b@example.org"_s, u"a@example.org"_s };
        people.reminders = { 10, 60 };
        QTest::newRow("guests and reminders in order")
            << people << QString()
            << QJsonObject { { u"attendees"_s,
                                 QJsonArray { QJsonObject { { u"email"_s, u"b@example.org"_s } },
                                     QJsonObject { { u"email"_s, u"a@example.org"_s } } } },
                   { u"reminders"_s,
                       QJsonArray { QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 10 } },
                           QJsonObject { { u"method"_s, u"popup"_s }, { u"minutes"_s, 60 } } } } }
            << 0;

        // A location naming a bookable resource asks to book it.
        DraftPreview room = plain;
        // The blanks around the text are ignored when it is matched with a resource, but it is
        // sent as typed, blanks included.
        room.location = u" Room 1, 2nd floor "_s;
        QTest::newRow("resource booked") << room << u"Book"_s
                                         << QJsonObject { { u"location"_s, u" Room 1, 2nd floor "_s },
                                                { u"resource"_s, u"room1"_s } }
                                         << 1;
        // Declining takes the location away together with the resource, so the props are empty.
        QTest::newRow("resource declined: created without it") << room << u"Cancel"_s << QJsonObject() << 1;
        DraftPreview series = room;
        series.rule = u"RRULE:FREQ=WEEKLY"_s;
        // "Cancel" stands ready but must stay unused: with a rule no question is put and the
        // resource goes along, where the row before lost it.
        QTest::newRow("repeating: not asked, resource kept")
            << series << u"Cancel"_s
            << QJsonObject { { u"location"_s, u" Room 1, 2nd floor "_s }, { u"resource"_s, u"room1"_s } } << 0;
    }
    void draftProps()
    {
        QFETCH(DraftPreview, draft);
        QFETCH(QString, answer);
        QFETCH(QJsonObject, props);
        QFETCH(int, asked);
        CalendarModel model;
        connectLoaded(model);
        ScriptedQuestions questions;
        questions.answers = { answer };
        model.setQuestions(&questions);
        model.workspaces().setWorkspaces(roomState());
        // The room is free all day, so booking it goes through at once.
        m_server.onAdmin(u"GET"_s, u"resources/room1/availability"_s,
            FakeServer::Reply::json(R"({"resourceId":"room1","windows":[],"free":[)"
                                    R"({"start":"2026-01-01T00:00:00Z","end":"2028-01-01T00:00:00Z"}]})"));

        selectDraft(model, draft);
        // Clearing the selection is what makes the draft; there is no separate call to save it.
        // The fields leave the model at once, while the request is still on its way.
        model.editState().setSelection(std::nullopt);
        QVERIFY(!model.gridDrafts().draftPreview());
        QVERIFY(waitMade(1));
        const QJsonObject body = made().first();
        QCOMPARE(body.value(u"title"_s).toString(), draft.title);
        QCOMPARE(body.value(u"calendarId"_s).toString(), u"c1"_s);
        QCOMPARE(propsOf(body), props);
        QCOMPARE(questions.asked.size(), asked);
        const QJsonArray recurrence = body.value(u"recurrence"_s).toArray();
        // The rule travels beside "props", not in it, as a list of one. Without a rule the missing
        // key reads as an empty list.
        QCOMPARE(recurrence, draft.rule ? QJsonArray { *draft.rule } : QJsonArray());
    }

    // The typed place is the user's own: making the draft logs it at debug
    // level only, which the timing log leaves out even when it is asked for.
    void placeStaysOutOfTheLog()
    {
        CalendarModel model;
        connectLoaded(model);
        // The message handler is a plain function pointer, so its lambda can't capture and needs a
        // static list to write to. The list outlives the test, hence the clearing.
        static QStringList lines;
        lines.clear();
        Perf::enable();
        // Logging rules hold for the whole process, so they are reset however the test ends.
        const auto logOff = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        const QtMessageHandler old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines.append(text); });
        DraftPreview draft = draftOf(u"Review"_s, modelDraftsAt(17, 9), modelDraftsAt(17, 10));
        draft.location = u"12 Secret Lane"_s;
        selectDraft(model, draft);
        model.editState().setSelection(std::nullopt);
        // Kept in a variable, since a failing QVERIFY returns at once and would leave the handler
        // installed for later tests.
        const bool made = waitMade(1);
        qInstallMessageHandler(old);
        QVERIFY(made);
        // The local `made` hides the method of that name, hence `this->`. The place did reach the
        // server, so its absence from the log isn't due to its being lost.
        QCOMPARE(propsOf(this->made().first()).value(u"location"_s).toString(), u"12 Secret Lane"_s);
        for (const QString& line : std::as_const(lines))
            QVERIFY2(!line.contains(u"Secret"_s), qPrintable(line));
    }

    // The title: trimmed, else the availability's event name, else the
    // fallback title; a draft that stays untitled is dropped unsent.
    void draftTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("madeTitle");
        QTest::addColumn<QString>("calendar");
        QTest::newRow("trimmed") << u"  Review\n"_s << QString() << QString() << u"Review"_s << u"c1"_s;
        // Blank text counts as no title, and with neither a structure nor a fallback to turn to,
        // nothing is sent.
        QTest::newRow("blank: dropped") << u" \n "_s << QString() << QString() << QString() << QString();
        QTest::newRow("blank: fallback") << u" "_s << QString() << u"Call with Ann"_s << u"Call with Ann"_s << u"c1"_s;
        // The event name "Open" comes before the fallback, and the availability's calendar
        // replaces the "c1" named in the draft's fields.
        QTest::newRow("availability: its name and calendar")
            << QString() << u"s1"_s << u"Ignored"_s << u"Open"_s << u"avail"_s;
        // A typed title wins over the event name, but the calendar is still the availability's.
        QTest::newRow("availability: own title kept")
            << u"Office hours"_s << u"s1"_s << QString() << u"Office hours"_s << u"avail"_s;
    }
    void draftTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, structure);
        QFETCH(QString, fallback);
        QFETCH(QString, madeTitle);
        QFETCH(QString, calendar);
        CalendarModel model;
        connectLoaded(model);
        model.setOverview(availabilityOverview());

        selectDraft(model, draftOf(title, modelDraftsAt(17, 9), modelDraftsAt(17, 10)));
        // Set once the draft is selected, as both belong to the current draft; the checks after
        // leaving it show that they are cleared with it.
        if (!structure.isEmpty())
            model.structures().setDraftStructure(structure);
        if (!fallback.isEmpty())
            model.gridDrafts().setDraftFallbackTitle(fallback);
        model.editState().setSelection(std::nullopt);
        QVERIFY(!model.structures().draftStructure());
        QVERIFY(!model.gridDrafts().draftFallbackTitle());
        dropMarker(model, madeTitle.isEmpty() ? 0 : 1);
        if (madeTitle.isEmpty()) {
            QCOMPARE(madeTitles(), QStringList { u"Marker"_s });
            return;
        }
        // Exactly the draft and the marker. The body is then looked up by title, as the two may
        // arrive in either order.
        QCOMPARE(madeTitles().size(), 2);
        QCOMPARE(bodyTitled(madeTitle).value(u"calendarId"_s).toString(), calendar);
    }

    // Leaving a titled draft makes it, whatever comes next; closing drops it.
    void leavingDraft_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("madeIt");
        QTest::newRow("close") << u"close"_s << false;
        QTest::newRow("click an event") << u"event"_s << true;
        QTest::newRow("pick a range") << u"range"_s << true;
        QTest::newRow("draw another") << u"draw"_s << true;
    }
    void leavingDraft()
    {
        QFETCH(QString, how);
        QFETCH(bool, madeIt);
        CalendarModel model;
        connectLoaded(model);
        selectDraft(model, draftOf(u"Review"_s, modelDraftsAt(17, 9), modelDraftsAt(17, 10)));
        if (how == u"close"_s) {
            // closeSelection drops the draft, where setting the selection to nothing, as in
            // draftProps, makes it.
            model.gridDrafts().closeSelection();
        } else if (how == u"event"_s) {
            const CalendarEvent event = eventOf(u"Lunch"_s, u"c1"_s, modelDraftsAt(17, 12), modelDraftsAt(17, 13));
            model.editState().setSelection(
                Selection { CalendarModel::eventKey(event), Selection::Event { event }, QRectF() });
        } else if (how == u"range"_s) {
            // Picked ranges are kept apart from the selection, so the selection ends up empty and
            // the draft counts as left.
            model.pickedRanges().pickRange(Span { modelDraftsAt(18, 9), modelDraftsAt(18, 10) });
            QVERIFY(!model.editState().selection());
        } else {
            // The new draft takes the selection at once, and its key is built from its own times,
            // 9 to 10 on the 18th.
            model.gridEdits().draw(modelDraftsAt(18, 9), modelDraftsAt(18, 10), QRectF());
            QCOMPARE(
                model.editState().selection()->key, Selection::draftKey(modelDraftsAt(18, 9), modelDraftsAt(18, 10)));
        }
        // Holds after drawing too: the new draft has no fields until some are set.
        QVERIFY(!model.gridDrafts().draftPreview());
        // In the drawing row the marker comes while the second draft is up; having no title, that
        // one isn't among the titles received.
        dropMarker(model, madeIt ? 1 : 0);
        QCOMPARE(sortedTitles(), madeIt ? (QStringList { u"Marker"_s, u"Review"_s }) : QStringList { u"Marker"_s });
    }

    // ---- "Save new event?" for a draft of an availability's editor ----

    void saveNewEvent_data()
    {
        // `closeEditor` and `drawOther` happen while the question is up. `reselected` tells
        // whether the draft comes back afterwards.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closeEditor");
        QTest::addColumn<bool>("drawOther");
        QTest::addColumn<bool>("madeIt");
        QTest::addColumn<bool>("reselected");
        QTest::newRow("discard") << u"Discard"_s << false << false << false << false;
        QTest::newRow("save") << u"Save"_s << false << false << true << false;
        QTest::newRow("cancel: back to the draft") << u"Cancel"_s << false << false << false << true;
        QTest::newRow("dismissed: as cancel") << QString() << false << false << false << true;
        QTest::newRow("unknown answer: as cancel") << u"Maybe"_s << false << false << false << true;
        // With its editor gone the draft has nothing to go back to, and cancelling must not lose
        // it, so it is made.
        QTest::newRow("cancel after the editor closed") << u"Cancel"_s << true << false << true << false;
        // Going back would replace the draft begun meanwhile, so the older one is made here as
        // well.
        QTest::newRow("cancel while another draft is up") << u"Cancel"_s << false << true << true << false;
        QTest::newRow("save while another draft is up") << u"Save"_s << false << true << true << false;
    }
    void saveNewEvent()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closeEditor);
        QFETCH(bool, drawOther);
        QFETCH(bool, madeIt);
        QFETCH(bool, reselected);
        CalendarModel model;
        connectLoaded(model);
        // Held rather than scripted, as the editor has to close or another draft has to open
        // between the question and its answer.
        HeldQuestions questions;
        model.setQuestions(&questions);
        model.setOverview(availabilityOverview());
        model.editState().assignEdit(EditState { u"s1"_s });

        const QRectF frame(10, 20, 30, 40);
        model.gridEdits().draw(modelDraftsAt(17, 9), modelDraftsAt(17, 10), frame);
        // Has no title, so a saved draft must take "Open" from the availability, ahead of the
        // fallback set below.
        DraftPreview draft = draftOf(QString(), modelDraftsAt(17, 9), modelDraftsAt(17, 10));
        draft.allDay = false;
        model.gridDrafts().setDraftPreview(draft);
        model.gridDrafts().setDraftFallbackTitle(u"Fallback"_s);
        model.gridDrafts().closeSelection();
        // The question is up by the time closeSelection returns; the event loop doesn't have to
        // run for it.
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(questions.asked.first().title, u"Save new event?"_s);
        QCOMPARE(questions.asked.first().buttons, (QStringList { u"Cancel"_s, u"Discard"_s, u"Save"_s }));
        // Cleared while the question is up.
        QVERIFY(!model.gridDrafts().draftPreview());
        QVERIFY(!model.gridDrafts().draftFallbackTitle());

        if (closeEditor)
            model.editState().assignEdit(std::nullopt);
        const DraftPreview other = draftOf(u"Other"_s, modelDraftsAt(18, 9), modelDraftsAt(18, 10));
        if (drawOther) {
            // The editor stays open in these rows, so it is the new selection alone that keeps the
            // first draft from coming back.
            model.gridEdits().draw(other.start, other.end, QRectF());
            model.gridDrafts().setDraftPreview(other);
            model.gridDrafts().setDraftFallbackTitle(u"Other fallback"_s);
        }
        Q_EMIT questions.answered(answer);
        // The answer resumes the waiting question; settling lets the work that follows finish
        // before the state is read.
        ModelEnvironment::settle();

        if (reselected) {
            // What was cleared when the question came up returns together: the selection with its
            // frame, the fields, the fallback title and the tie to the editor.
            QCOMPARE(model.editState().selection(),
                std::optional(Selection::draft(modelDraftsAt(17, 9), modelDraftsAt(17, 10), frame)));
            QCOMPARE(model.gridDrafts().draftPreview(), std::optional(draft));
            QCOMPARE(model.gridDrafts().draftFallbackTitle(), std::optional(u"Fallback"_s));
            QCOMPARE(model.gridDrafts().draftInEditor(), std::optional(u"s1"_s));
        } else if (drawOther) {
            // The draft started meanwhile is untouched.
            QCOMPARE(model.editState().selection()->key, Selection::draftKey(other.start, other.end));
            QCOMPARE(model.gridDrafts().draftPreview(), std::optional(other));
            QCOMPARE(model.gridDrafts().draftFallbackTitle(), std::optional(u"Other fallback"_s));
        } else {
            QVERIFY(!model.editState().selection());
            QVERIFY(!model.gridDrafts().draftPreview());
        }
        // Where the draft came back, or "Other" is up, a draft is still selected when the marker
        // drops; it must not be among the titles received.
        dropMarker(model, madeIt ? 1 : 0);
        if (!madeIt) {
            QCOMPARE(madeTitles(), QStringList { u"Marker"_s });
            return;
        }
        // Made with the availability's event name in its calendar.
        QCOMPARE(sortedTitles(), (QStringList { u"Marker"_s, u"Open"_s }));
        QCOMPARE(bodyTitled(u"Open"_s).value(u"calendarId"_s).toString(), u"avail"_s);
    }

    // An answer that comes at once, within the observer that asked, still
    // leaves the draft selected and tied to its editor.
    void cancelAnsweredAtOnce()
    {
        CalendarModel model;
        ScriptedQuestions questions;
        // Unlike HeldQuestions this answers without a wait, so the whole question runs within
        // closeSelection and nothing has to settle afterwards.
        questions.answers = { u"Cancel"_s };
        model.setQuestions(&questions);
        model.setOverview(availabilityOverview());
        model.editState().assignEdit(EditState { u"s1"_s });
        model.gridEdits().draw(modelDraftsAt(17, 9), modelDraftsAt(17, 10), QRectF());
        model.gridDrafts().setDraftPreview(draftOf(u"Review"_s, modelDraftsAt(17, 9), modelDraftsAt(17, 10)));
        model.gridDrafts().closeSelection();
        QCOMPARE(questions.asked.size(), 1);
        // The observer that asked must not clear the selection once the answer has restored it.
        QCOMPARE(model.editState().selection()->key, Selection::draftKey(modelDraftsAt(17, 9), modelDraftsAt(17, 10)));
        QCOMPARE(model.gridDrafts().draftInEditor(), std::optional(u"s1"_s));
        QCOMPARE(model.gridDrafts().draftPreview()->title, u"Review"_s);
    }

    // ---- Drawing ----

    // Over a picked availability with a calendar the block is made at once
    // under the availability's event name; no draft opens.
    void drawOverPickedAvailability()
    {
        CalendarModel model;
        connectLoaded(model);
        model.setOverview(availabilityOverview());
        model.editState().setActiveStructure(u"s1"_s);
        model.gridEdits().draw(modelDraftsAt(17, 9), modelDraftsAt(17, 11), QRectF());
        // Checked before waiting for the server: no draft opens even for a moment after the draw.
        QVERIFY(!model.editState().selection());
        QVERIFY(!model.gridDrafts().draftPreview());
        QVERIFY(waitMade(1));
        const QJsonObject body = made().first();
        QCOMPARE(body.value(u"title"_s).toString(), u"Open"_s);
        QCOMPARE(body.value(u"calendarId"_s).toString(), u"avail"_s);
        // The key is missing altogether, not just empty, which propsOf couldn't tell.
        QVERIFY(!body.contains(u"props"_s));
    }

    // Otherwise a draft opens over exactly the drawn times, and belongs to a
    // picked availability that has no calendar.
    void drawOpensDraft()
    {
        CalendarModel model;
        // Has no availabilityCalendarId, so there is no calendar to make the block in and drawing
        // falls back to a draft.
        Structure bare = structureOf(u"s2"_s);
        Overview overview;
        overview.sites = { bare };
        model.setOverview(overview);
        // This and the next two settings play the leftovers of an earlier draft. Drawing must
        // reset them, or they would carry over to a draft they weren't set for.
        model.calendars().setDraftCalendar(u"c2"_s);
        model.gridDrafts().setDraftStartsAllDay(true);
        model.gridDrafts().setDraftUnplaced(true);
        model.editState().setActiveStructure(u"s2"_s);
        model.gridEdits().draw(modelDraftsAt(17, 9), modelDraftsAt(17, 10), QRectF(1, 2, 3, 4));
        QCOMPARE(model.editState().selection(),
            std::optional(Selection::draft(modelDraftsAt(17, 9), modelDraftsAt(17, 10), QRectF(1, 2, 3, 4))));
        QVERIFY(!model.calendars().draftCalendar());
        QVERIFY(!model.gridDrafts().draftStartsAllDay());
        QVERIFY(!model.gridDrafts().draftUnplaced());
        QCOMPARE(model.structures().draftStructure(), std::optional(u"s2"_s));
        QCOMPARE(model.workbench().lastPreview()->start, modelDraftsAt(17, 9));
    }

    // The all-day row works in whole days, ending at the start of the day
    // after the last one.
    void drawAllDay_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<std::optional<QDateTime>>("through");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // `through` is the last day itself. From Monday the 14th at 15:00 through Wednesday the
        // 16th at 9:00 the hours fall away, and the draft runs from midnight of the 14th to
        // midnight of the 17th: three days.
        QTest::newRow("Monday to Wednesday") << modelDraftsAt(14, 15) << std::optional(modelDraftsAt(16, 9))
                                             << modelDraftsAt(14, 0) << modelDraftsAt(17, 0);
        // Without a last day the first one is also the last, so the draft ends at midnight of the
        // 15th.
        QTest::newRow("one day") << modelDraftsAt(14, 15) << std::optional<QDateTime>() << modelDraftsAt(14, 0)
                                 << modelDraftsAt(15, 0);
    }
    void drawAllDay()
    {
        QFETCH(QDateTime, first);
        QFETCH(std::optional<QDateTime>, through);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        CalendarModel model;
        model.calendars().setDraftCalendar(u"c2"_s);
        model.gridDrafts().drawAllDay(first, through, QRectF());
        QCOMPARE(model.editState().selection(), std::optional(Selection::draft(start, end, QRectF())));
        QVERIFY(model.gridDrafts().draftStartsAllDay());
        QVERIFY(!model.calendars().draftCalendar());
    }

    // Moving before any field exists makes a fresh draft; every move counts,
    // also to the same times; the selection keeps its key.
    void moveDraft()
    {
        CalendarModel model;
        // Opens a draft without setting fields, so the move has no preview to start from.
        model.gridDrafts().drawAllDay(modelDraftsAt(14, 0), std::nullopt, QRectF());
        const QString key = model.editState().selection()->key;
        model.gridDrafts().moveDraft(modelDraftsAt(15, 0), modelDraftsAt(16, 0));
        // Holds the new times and the all-day flag, which comes from how the draft was drawn;
        // title, calendar and the rest stay at their defaults.
        DraftPreview expected;
        expected.start = modelDraftsAt(15, 0);
        expected.end = modelDraftsAt(16, 0);
        expected.allDay = true;
        QCOMPARE(model.gridDrafts().draftPreview(), std::optional(expected));
        QCOMPARE(
            model.gridDrafts().draftMove(), std::optional(DraftMove { modelDraftsAt(15, 0), modelDraftsAt(16, 0), 1 }));
        // The times are the same as before, so the count, now 2, is all that tells this move from
        // the last.
        model.gridDrafts().moveDraft(modelDraftsAt(15, 0), modelDraftsAt(16, 0));
        QCOMPARE(model.gridDrafts().draftMove()->count, 2);
        // The key was made when the draft lay on the 14th and stays so, though the draft is now on
        // the 15th. The current times have to be read from the preview.
        QCOMPARE(model.editState().selection()->key, key);
        QCOMPARE(model.workbench().lastPreview()->start, modelDraftsAt(15, 0));

        // A draft with fields keeps them.
        DraftPreview titled = draftOf(u"Trip"_s, modelDraftsAt(15, 0), modelDraftsAt(16, 0));
        model.gridDrafts().setDraftPreview(titled);
        model.gridDrafts().moveDraft(modelDraftsAt(16, 0), modelDraftsAt(17, 0));
        QCOMPARE(model.gridDrafts().draftPreview()->title, u"Trip"_s);
        QCOMPARE(model.gridDrafts().draftPreview()->start, modelDraftsAt(16, 0));
    }

    // ---- Drops ----

    // A dropped title is made at once in the default calendar; an all-day
    // drop sends only its days.
    void drops_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QJsonObject>("props");
        QTest::newRow("timed") << false << QJsonObject();
        // Midnight of the 17th to midnight of the 18th is one day, sent as 2026-12-17 with the
        // exclusive end 2026-12-18.
        QTest::newRow("all-day") << true
                                 << QJsonObject { { u"allDay"_s,
                                        QJsonObject { { u"startDate"_s, u"2026-12-17"_s },
                                            { u"endDate"_s, u"2026-12-18"_s } } } };
    }
    void drops()
    {
        QFETCH(bool, allDay);
        QFETCH(QJsonObject, props);
        CalendarModel model;
        connectLoaded(model);
        // A titled draft is up when the drop comes. The drop has to leave it, which makes it, so
        // two creations arrive.
        selectDraft(model, draftOf(u"Review"_s, modelDraftsAt(16, 9), modelDraftsAt(16, 10)));
        model.gridEdits().drop(u"Dropped"_s, allDay ? modelDraftsAt(17, 0) : modelDraftsAt(17, 9),
            allDay ? modelDraftsAt(18, 0) : modelDraftsAt(17, 10), allDay);
        // The draft selected before is made first.
        QVERIFY(!model.editState().selection());
        QVERIFY(waitMade(2));
        QCOMPARE(sortedTitles(), (QStringList { u"Dropped"_s, u"Review"_s }));
        const QJsonObject body = bodyTitled(u"Dropped"_s);
        QCOMPARE(body.value(u"calendarId"_s).toString(), u"c1"_s);
        QCOMPARE(propsOf(body), props);
    }

    // Without a calendar to take it a drop does nothing, and leaves the selection.
    void dropWithoutCalendar()
    {
        CalendarModel model;
        connectLoaded(model);
        // Emptied after loading, so the connection is there and the missing calendar alone holds
        // the drop back.
        model.calendars().setCalendarInfos({});
        selectDraft(model, draftOf(u"Review"_s, modelDraftsAt(16, 9), modelDraftsAt(16, 10)));
        model.gridEdits().drop(u"Dropped"_s, modelDraftsAt(17, 9), modelDraftsAt(17, 10));
        // In drops the selection is gone at this point. Here the drop gives up before touching it,
        // so the draft is neither made nor lost for a drop that has nowhere to go.
        QVERIFY(model.editState().selection());
        QVERIFY(model.gridDrafts().draftPreview());
    }
};

// HeldQuestions has Q_OBJECT too and sits in an unnamed namespace, so moc's output can be compiled
// only within this source file, which is why it is included below.
TOLVA_TEST_GUILESS_MAIN(TestModelDrafts)
#include "tst_ModelDrafts.moc"
