// The poll commands against the test server: times on the grid, a poll's
// state, the poll draft and creating a poll from it.

#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/EditStateSection.h"
#include "model/GridDraftsSection.h"
#include "model/GridEditsSection.h"
#include "model/PickedRangesSection.h"

#include "fakeserver/FakeServer.h"
#include "model/PollsSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/UndoSection.h"
#include "net/NetTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Takes a Berlin wall time in December 2026 and returns it in UTC. Berlin is then one hour ahead,
// so day 17 at 9 becomes 2026-12-17T08:00Z. With the month fixed to December, no clock change
// falls between two times of a test, and spans keep the length their hours suggest.
QDateTime modelPollsBerlin(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone("Europe/Berlin"_ba)).toUTC();
}

// Writes whole seconds with a trailing Z, the form the fake server's records and the expected
// request bodies share. Fractions of a second would be dropped, which matters for comparing text.
QString modelPollsIso(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

// Builds one time of a poll as the server sends it, with nobody having voted yet. The same shape
// serves for the options of a stored poll and for the server's fill in createDraft.
QJsonObject timeRecord(const QString& id, const QDateTime& start, const QDateTime& end)
{
    return { { u"optionId"_s, id }, { u"start"_s, modelPollsIso(start) }, { u"end"_s, modelPollsIso(end) },
        { u"yes"_s, QJsonArray() } };
}

// The defaults give an open poll without times whose booking type is s1, the id that siteRecord
// uses, so a loaded model can match the two. It carries no page; openPoll inserts one where it
// needs it.
QJsonObject pollRecord(const QString& id, const QString& title, const QString& status = u"open"_s,
    const QJsonArray& options = {}, const QString& type = u"s1"_s)
{
    return { { u"id"_s, id }, { u"title"_s, title }, { u"status"_s, status },
        { u"bookingType"_s, QJsonObject { { u"id"_s, type } } }, { u"options"_s, options } };
}

// Goes through real JSON text because Poll::decode reads a json::Document root and not a
// QJsonObject. That way the tests' polls pass through the decoder too. Both locals live until
// decode has returned the finished poll.
Poll decoded(const QJsonObject& record)
{
    const QByteArray text = QJsonDocument(record).toJson(QJsonDocument::Compact);
    const json::Document document(text);
    return Poll::decode(document.root());
}

// The server's side of the page that introPage builds for the model. Id, slug, title, lengths and
// default length have to agree in both, since tests mix a loaded site with a page handed over
// directly.
QJsonObject modelPollsPageRecord()
{
    return { { u"id"_s, u"p1"_s }, { u"slug"_s, u"intro"_s }, { u"title"_s, u"Intro call"_s },
        { u"lengths"_s, QJsonArray { 30, 60 } }, { u"defaultLength"_s, 60 },
        { u"url"_s, u"http://127.0.0.1/book/intro"_s } };
}

// One live site with a single page. Its settings add no notice, no gaps and no buffers, so that
// nothing but the slots a test sets and the windows it picks decides which times a draft gets.
QJsonObject siteRecord()
{
    const QJsonObject settings = QJsonDocument::fromJson(
        R"({"calendar":{"avoid":false,"calendarIds":"all","minutesBefore":0,"minutesAfter":0},)"
        R"("pacing":{"gapMinutes":0,"minNoticeHours":0},)"
        R"("limits":{"maxAdvanceDays":60,"requiresConfirmation":false}})")
                                     .object();
    return { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Intro calls"_s },
        { u"eventName"_s, u"Intro"_s }, { u"mode"_s, u"auto"_s }, { u"pages"_s, QJsonArray { modelPollsPageRecord() } },
        { u"settings"_s, settings }, { u"weight"_s, 3 } };
}

// The default length of 60 is what several rows fall back to: populateLength asks for 45 minutes,
// which is not among 30 and 60, and gets 60.
AdminPage introPage(QList<Length> lengths = { Length::ofMinutes(30), Length::ofMinutes(60) })
{
    AdminPage page;
    page.id = u"p1"_s;
    page.slug = u"intro"_s;
    page.title = u"Intro call"_s;
    page.lengths = lengths;
    page.defaultLength = Length::ofMinutes(60);
    return page;
}

// Leaves disabled unset unless it is asked for, so an ordinary time has no value there instead of
// an explicit false. Readers of the field therefore use value_or(false).
Poll::Option option(const QString& id, const QDateTime& start, const QDateTime& end, bool disabled = false)
{
    Poll::Option made;
    made.optionId = id;
    made.start = start;
    made.end = end;
    if (disabled)
        made.disabled = true;
    return made;
}

// Keeps the order of the poll's options, so comparing the list checks the sorting as well as the
// ids.
QStringList idsOf(const Poll& poll)
{
    QStringList ids;
    for (const Poll::Option& option : poll.options)
        ids.append(option.optionId);
    return ids;
}

/// Answers the new-poll question at once with a name and a length, or backs out.
class AnsweringQuestion : public NewPollQuestion {
public:
    // Without a value the question is backed out of: create is then not called at all, which is
    // how the model learns nothing further.
    std::optional<std::pair<QString, int>> answer;
    // Records the suggested title and minutes even when the question is backed out of, so a test
    // can check what would have been shown.
    QList<std::pair<QString, int>> asked;

    // Calls create before returning, so a test can look at the draft straight after askPoll
    // without running the event loop.
    void ask(const QString& title, int minutes, std::function<void(QString, int)> create) override
    {
        asked.append({ title, minutes });
        if (answer)
            create(answer->first, answer->second);
    }
};

} // namespace

// The tests share this one object, as Qt Test runs every slot on the same instance. State they
// change, such as m_slots, has to be reset in setUpTest, while each test builds its own model.
class TestModelPolls : public ServerModelSuite {
    Q_OBJECT

private:
    // What the slots endpoint answers with. Position decides the ids in a draft: the first slot
    // served becomes d0, the second d1, whatever their starts. Tests fill it before they start a
    // page draft and may change it between two loads.
    QList<Span> m_slots;

    void setUpTest() override
    {
        // The base class has to set up first, since the lines after it configure the server for
        // this suite.
        ServerModelSuite::setUpTest();
        m_slots.clear();
        m_server.setSites({ siteRecord() });
        m_server.keepPolls(QJsonArray {});
        // The handler reads m_slots when a request comes in, not when it is registered, so a test
        // changes the next answer just by assigning the list. It ignores the request's length and
        // window and serves the same slots to every page.
        m_server.onAdmin(u"GET"_s, u"structures/{id}/pages/{id}/slots"_s, [this](const FakeServer::Request&) {
            QJsonArray slots;
            for (const Span& slot : std::as_const(m_slots))
                slots.append(slot.toJson());
            return FakeServer::Reply::json(QJsonDocument(QJsonObject { { u"slots"_s, slots } }).toJson());
        });
    }

    // Brings a model to the state in which commands can be sent: connected, with a first load
    // finished and no request left over. Clearing the log at the end matters because writes() and
    // bodiesTo() should see only what the test itself causes.
    void connectLoaded(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        m_env.clock->advance(1s);
        // Both conditions are needed. A model that has not begun to load is not loading either, so
        // the version above zero shows that a load has really been through.
        QVERIFY(nettest::pumpUntil([&] { return model.loadVersion() > 0 && !model.loading(); }));
        quiet();
        m_server.clearRequests();
    }
    /// Lets every request on its way arrive.
    void quiet() { settleRequests(50); }
    /// The requests that changed something, as "METHOD path" after the admin root.
    QStringList writes() const
    {
        // Filters out the reads and cuts the admin root off the path, so a created poll shows as
        // "POST polls" and its settings as "PATCH polls/made1". The order is the order of the
        // server's log, which createDraft relies on to check the sequence of calls.
        QStringList list;
        const QString root = FakeServer::adminPath(QString());
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method != u"GET"_s)
                list.append(request.method + u' ' + request.path.mid(root.size()));
        return list;
    }
    // Selects by path and not by method, in the order of the log. Tests take constLast() for the
    // newest body, which is only valid once a request has gone to that path.
    QList<QJsonObject> bodiesTo(const QString& path) const
    {
        QList<QJsonObject> bodies;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(path)))
            bodies.append(bodyOf(request));
        return bodies;
    }
    // The name of the step that undo would take back next, or an empty string with no steps. The
    // check comes first because constLast() must not be called on an empty list.
    static QString lastStep(const CalendarModel& model)
    {
        const QList<UndoStep>& stack = model.undoHistory().undoStack();
        return stack.isEmpty() ? QString() : stack.constLast().name;
    }
    /// Puts a created poll on the server and into the model, and edits it.
    void editCreated(CalendarModel& model, const QJsonObject& record)
    {
        // The poll has to be in three places. The server needs it to answer for its options, the
        // model needs it in its list, and the edit state names its id, which sends addPollTime and
        // movePollTime to the created poll instead of a draft. No reload takes place here.
        m_server.keepPolls(QJsonArray { record });
        model.polls().setPolls({ decoded(record) });
        model.editState().assignEdit(EditState { u"s1"_s, EditView::Poll, std::nullopt, record[u"id"_s].toString() });
    }
    /// A page draft of the intro page whose slots are loaded.
    void startPageDraft(CalendarModel& model)
    {
        // Starts with a page and its site but no times, so the draft fills itself from the slots
        // endpoint. The caller has to set m_slots beforehand: the wait below requires at least one
        // slot and would run out with an empty list.
        model.polls().startPoll(std::nullopt, {}, {}, introPage(), u"s1"_s, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(nettest::pumpUntil([&] {
            return model.polls().pollDraft() && model.polls().pollDraft()->options.size() >= m_slots.size()
                && !m_slots.isEmpty();
        }));
    }

private Q_SLOTS:
    // ---- Names, starting and asking ----

    void nextPollName_data()
    {
        // Titles and statuses are parallel lists: the status at an index belongs to the title at
        // the same index, and nextPollName reads both with one counter.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("expected");
        // The lowest free number wins, not the highest plus one: with 1, 2 and 4 taken the answer
        // is 3.
        QTest::newRow("gap") << QStringList { u"Poll 1"_s, u"Poll 2"_s, u"Poll 4"_s }
                             << QStringList { u"open"_s, u"open"_s, u"open"_s } << u"Poll 3"_s;
        // Only the status keeps this row from expecting "Poll 2". A closed poll gives its number
        // back.
        QTest::newRow("closed blocks nothing")
            << QStringList { u"Poll 1"_s } << QStringList { u"closed"_s } << u"Poll 1"_s;
        // The number is read as a value and not as text, so "Poll 03" takes 3 and the next free
        // one is 4.
        QTest::newRow("leading zero") << QStringList { u"Poll 1"_s, u"Poll 2"_s, u"Poll 03"_s }
                                      << QStringList { u"open"_s, u"open"_s, u"open"_s } << u"Poll 4"_s;
        // None of these takes number 1: one has a letter after the digit, one starts with a small
        // p and one has two spaces. The match is exact up to the number.
        QTest::newRow("not numbers") << QStringList { u"Poll 1a"_s, u"poll 1"_s, u"Poll  1"_s }
                                     << QStringList { u"open"_s, u"open"_s, u"open"_s } << u"Poll 1"_s;
        // A plus sign is accepted as part of the number, so "Poll +1" takes 1 and the next name is
        // "Poll 2".
        QTest::newRow("signed") << QStringList { u"Poll +1"_s } << QStringList { u"open"_s } << u"Poll 2"_s;
    }
    void nextPollName()
    {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, statuses);
        QFETCH(QString, expected);
        // No connection is needed, as the name comes from the model's own list of polls. Each poll
        // gets an id of its own from the index.
        CalendarModel model;
        QList<Poll> polls;
        for (qsizetype i = 0; i < titles.size(); ++i)
            polls.append(decoded(pollRecord(u"p%1"_s.arg(i), titles.at(i), statuses.at(i))));
        model.polls().setPolls(polls);
        QCOMPARE(model.polls().nextPollName(), expected);
    }

    // A quick draft is sorted by start and takes its length from the earliest time.
    void startQuickDraft()
    {
        // The times go in out of order and with different lengths. Sorted, 08:00 to 09:00 becomes
        // q0 and 09:00 to 10:30 becomes q1. The earliest one sets the length to 60 minutes, and q1
        // is cut to that, ending at 10:00.
        CalendarModel model;
        model.polls().startPoll(u"Chat"_s,
            { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10, 30) },
                Span { modelPollsBerlin(17, 8), modelPollsBerlin(17, 9) } },
            {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        const Poll draft = *model.polls().pollDraft();
        QCOMPARE(idsOf(draft), (QStringList { u"q0"_s, u"q1"_s }));
        QCOMPARE(draft.options.at(0).start, modelPollsBerlin(17, 8));
        QCOMPARE(draft.options.at(1).end, modelPollsBerlin(17, 10));
        QCOMPARE(draft.length, Length::ofMinutes(60));
        QCOMPARE(draft.customMinutes, 60);
        QCOMPARE(draft.bookingType.id, Poll::quickType());
        QVERIFY(model.polls().pollDraftQuick());
        // The changes hold what is to be sent on creating. A title given to startPoll counts as
        // one and so does the hold mode of all, though nobody changed either in the editor.
        QCOMPARE(model.polls().pollDraftChanges().value(u"title"_s).toString(), u"Chat"_s);
        QCOMPARE(model.polls().pollDraftChanges().value(u"holdMode"_s).toString(), u"all"_s);
        // A draft has no server id yet, so the edit state points at it with the fixed id from
        // draftPoll().
        QCOMPARE(model.editState().edit()->pollId, EditState::draftPoll());

        // Without times the picked ranges are the window.
        model.pickedRanges().setEditRanges({ PickedRange { modelPollsBerlin(17, 9), modelPollsBerlin(17, 12) },
            PickedRange { modelPollsBerlin(18, 9), modelPollsBerlin(18, 12) } });
        // Starting again replaces the first draft. With neither times nor a page given, the two
        // picked ranges are used: the outer window runs from the 17th at 09:00 to the 18th at
        // 12:00, and the windows still keep the two ranges apart.
        model.polls().startPoll(
            std::nullopt, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(model.polls().pollDraft()->options.isEmpty());
        QCOMPARE(
            model.polls().pollDraftWithin(), std::optional(Span { modelPollsBerlin(17, 9), modelPollsBerlin(18, 12) }));
        QCOMPARE(model.polls().pollDraftWindows().size(), 2);
        QVERIFY(model.polls().pollDraftFromSlots());
        // The title of the replaced draft must not leak into the new one's changes, or an unnamed
        // poll would be created as "Chat".
        QVERIFY(!model.polls().pollDraftChanges().contains(u"title"_s));
    }

    // The question's answer starts the draft; backing out starts nothing.
    void askPoll()
    {
        CalendarModel model;
        AnsweringQuestion question;
        model.polls().setNewPollQuestion(&question);
        bool confirmed = false;
        // The minutes suggested come from the time passed in, here 09:00 to 09:45, so 45. With no
        // answer set the question is backed out of, and neither the confirming callback nor a
        // draft may follow.
        model.polls().askPoll(u"Lunch"_s, { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 9, 45) } }, {},
            std::nullopt, [&confirmed] { confirmed = true; });
        QCOMPARE(question.asked.constLast(), (std::pair { u"Lunch"_s, 45 }));
        QVERIFY(!confirmed);
        QVERIFY(!model.polls().pollDraft());

        // An empty name and 30 minutes are accepted. The answer overrules the drawn length: the
        // time from 09:00 to 10:00 ends at 09:30 in the draft.
        question.answer = std::pair { QString(), 30 };
        model.polls().askPoll(std::nullopt, { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } }, {},
            std::nullopt, [&confirmed] { confirmed = true; });
        QVERIFY(confirmed);
        QCOMPARE(model.polls().pollDraft()->title, QString());
        // An empty answer is no title of its own, so it is left out of the changes. createDraft
        // shows the other end of this, where an unnamed quick draft is created as "Poll 1".
        QVERIFY(!model.polls().pollDraftChanges().contains(u"title"_s));
        QCOMPARE(model.polls().pollDraft()->options.constFirst().end, modelPollsBerlin(17, 9, 30));
        QCOMPARE(model.polls().pollDraftAskedMinutes(), 30);
    }

    // ---- Times on the grid ----

    void addDraftTime_data()
    {
        // The columns set up a draft, quick or of a page, with or without a time in it, then say
        // how long the drag was. The last two give the length the new time must have and how its
        // id must begin.
        QTest::addColumn<bool>("quick");
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<int>("dragged"); // minutes, 0 for a start alone
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("prefix");
        // In an empty quick draft the custom minutes give the length when only a start is known.
        // The time gets the plain id q0, as one given to startPoll would.
        QTest::newRow("first quick, custom")
            << true << QJsonObject { { u"customMinutes"_s, 45 } } << false << 0 << 45 << u"q0"_s;
        // With no custom minutes the drag itself decides, so 95 minutes are taken as drawn.
        QTest::newRow("first quick, dragged") << true << QJsonObject {} << false << 95 << 95 << u"q0"_s;
        // Once the draft has a time its length rules: the existing hour gives 60 minutes and the
        // 95 of the drag are ignored. Later ids are a q and a UUID, so they can't collide with the
        // numbered ones.
        QTest::newRow("further quick") << true << QJsonObject {} << true << 95 << 60 << u"q"_s;
        QTest::newRow("page fixed") << false
                                    << QJsonObject { { u"lengthMode"_s, u"fixed"_s }, { u"customMinutes"_s, 45 } }
                                    << false << 0 << 45 << u"m"_s;
        // A length chosen for the page draft wins over the page's default of 60.
        QTest::newRow("page length") << false << QJsonObject { { u"length"_s, 30 } } << false << 0 << 30 << u"m"_s;
        // "whole" names no number of minutes, and the added time comes out at 60, the default
        // length of introPage.
        QTest::newRow("page whole") << false << QJsonObject { { u"length"_s, u"whole"_s } } << false << 0 << 60
                                    << u"m"_s;
    }
    void addDraftTime()
    {
        QFETCH(bool, quick);
        QFETCH(QJsonObject, settings);
        QFETCH(bool, withTime);
        QFETCH(int, dragged);
        QFETCH(int, minutes);
        QFETCH(QString, prefix);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        const QList<Span> times
            = withTime ? QList<Span> { Span { modelPollsBerlin(17, 8), modelPollsBerlin(17, 9) } } : QList<Span> {};
        if (quick) {
            model.polls().startPoll(
                std::nullopt, times, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
            Poll draft = *model.polls().pollDraft();
            // Overwrites what startPoll derived. With a time given it sets the custom minutes from
            // it, so without this reset the row with an existing time would not test the draft's
            // length on its own.
            draft.customMinutes = settings.contains(u"customMinutes"_s)
                ? std::optional<qint64>(settings[u"customMinutes"_s].toInt())
                : std::nullopt;
            model.polls().setPollDraft(draft);
        } else {
            model.polls().populatePollDraft(introPage(), u"s1"_s);
            // The mode and the custom minutes are applied to a copy of the draft, which is then
            // put back. The length goes through changePollDraft below, the way an edit reaches the
            // draft.
            model.polls().setPollDraft(PollsSection::applyingPollSettings(settings, *model.polls().pollDraft()));
            if (settings.contains(u"length"_s))
                model.polls().changePollDraft(QJsonObject { { u"length"_s, settings[u"length"_s] } });
        }
        // The start lies an hour before the 08:00 time that some rows already have, so it is a
        // start the draft does not know yet.
        const QDateTime start = modelPollsBerlin(17, 7);
        const std::optional<QDateTime> end = dragged ? std::optional(start.addSecs(dragged * 60)) : std::nullopt;
        model.polls().addPollTime(start, end);
        const Poll draft = *model.polls().pollDraft();
        // In a quick draft with a time the new one is read from the end although it starts
        // earlier, at 07:00 against 08:00: adding appends there and does not sort. In the other
        // rows it is the only time.
        const Poll::Option& added = quick && withTime ? draft.options.constLast() : draft.options.constFirst();
        QCOMPARE(added.start, start);
        QCOMPARE(added.end, start.addSecs(minutes * 60));
        QVERIFY(added.optionId.startsWith(prefix));
        if (prefix.size() == 1)
            QCOMPARE(added.optionId.size(), 37); // the prefix and an upper-case UUID
        // For q0 this compares "0" with itself; for the longer ids it checks that the UUID is in
        // upper case.
        QCOMPARE(added.optionId.mid(1), added.optionId.mid(1).toUpper());
        // The first time of an empty quick draft also fixes the draft's length and custom minutes,
        // which later times then follow.
        if (quick && !withTime) {
            QCOMPARE(draft.length, Length::ofMinutes(minutes));
            QCOMPARE(draft.customMinutes, minutes);
        }
        QCOMPARE(lastStep(model), u"Add Time"_s);

        // A time at a start the draft has changes nothing and records nothing.
        const int steps = model.undoHistory().undoStack().size();
        // Uses the same start without an end, so the start alone has to be enough to recognise a
        // duplicate. The whole draft is compared, which would also reveal a changed length or a
        // replaced id.
        model.polls().addPollTime(start, std::nullopt);
        QCOMPARE(*model.polls().pollDraft(), draft);
        QCOMPARE(model.undoHistory().undoStack().size(), steps);
    }

    void moveDraftTime_data()
    {
        // Both rows drop a one-hour time at 11:00 with an end at 11:30. With a fixed length the
        // drawn end is ignored and the time runs to 12:00, a move. With a free length it runs to
        // 11:30, and the step is named a resize.
        QTest::addColumn<QString>("lengthMode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minutes");
        QTest::newRow("fixed keeps the length") << u"fixed"_s << u"Move Time"_s << 60;
        QTest::newRow("free resizes") << u"free"_s << u"Resize Time"_s << 30;
    }
    void moveDraftTime()
    {
        QFETCH(QString, lengthMode);
        QFETCH(QString, name);
        QFETCH(int, minutes);
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.polls().startPoll(std::nullopt, { Span { modelPollsBerlin(17, 8), modelPollsBerlin(17, 9) } }, {},
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        Poll draft = *model.polls().pollDraft();
        draft.lengthMode = lengthMode;
        model.polls().setPollDraft(draft);
        model.polls().movePollTime(u"q0"_s, modelPollsBerlin(17, 11), modelPollsBerlin(17, 11, 30));
        QCOMPARE(lastStep(model), name);
        // A quick time keeps its id when it moves, unlike a slot time of a page draft.
        QCOMPARE(model.polls().pollDraft()->options.constFirst().optionId, u"q0"_s);
        QCOMPARE(model.polls().pollDraft()->options.constFirst().end, modelPollsBerlin(17, 11).addSecs(minutes * 60));
    }

    // A slot time remembers its first start in its id, once.
    void movedSlotTimeKeepsFirstStart()
    {
        // The id must keep the first start because the draft's own start no longer tells which
        // slot the time came from. Here d3 stood at 09:00 in Berlin, so it becomes d3@1797494400,
        // the seconds since the epoch.
        CalendarModel model;
        model.setConnection(connectionTo(m_server));
        model.polls().populatePollDraft(introPage(), u"s1"_s);
        Poll draft = *model.polls().pollDraft();
        draft.options = { option(u"d3"_s, modelPollsBerlin(17, 9), modelPollsBerlin(17, 10)),
            option(u"mA"_s, modelPollsBerlin(17, 12), modelPollsBerlin(17, 13)) };
        model.polls().setPollDraft(draft);
        model.polls().movePollTime(u"d3"_s, modelPollsBerlin(17, 14), modelPollsBerlin(17, 15));
        const QString moved = u"d3@"_s + QString::number(modelPollsBerlin(17, 9).toSecsSinceEpoch());
        QVERIFY(idsOf(*model.polls().pollDraft()).contains(moved));
        // The second move goes by the new id and must leave it alone. Adding another suffix, or
        // replacing the first, would lose the slot's original start.
        model.polls().movePollTime(moved, modelPollsBerlin(17, 16), modelPollsBerlin(17, 17));
        // A time added by hand came from no slot, so there is no start to remember and mA stays
        // mA.
        model.polls().movePollTime(u"mA"_s, modelPollsBerlin(17, 18), modelPollsBerlin(17, 19));
        QCOMPARE(idsOf(*model.polls().pollDraft()), (QStringList { moved, u"mA"_s }));
        // An id that the draft does not contain must be put up with. The newest step is then still
        // named as the valid moves before it left it.
        model.polls().movePollTime(u"nope"_s, modelPollsBerlin(17, 18), modelPollsBerlin(17, 19));
        QCOMPARE(lastStep(model), u"Move Time"_s);
    }

    // A created poll's time is added by the server; its step removes exactly that time.
    void addCreatedTime()
    {
        CalendarModel model;
        connectLoaded(model);
        editCreated(model, pollRecord(u"p9"_s, u"Lunch"_s));
        // Unlike a move, an added time is not shown ahead of the answer. The list is checked right
        // after the call, before the event loop has run, and has to be still empty.
        model.polls().addPollTime(modelPollsBerlin(17, 9), modelPollsBerlin(17, 10));
        QVERIFY(model.polls().list().constFirst().options.isEmpty());
        QVERIFY(nettest::pumpUntil([&] { return !model.polls().list().constFirst().options.isEmpty(); }));
        // The body has to be exactly one added time with its start and end in UTC, so 09:00 to
        // 10:00 in Berlin goes out as 08:00:00Z to 09:00:00Z.
        QCOMPARE(bodiesTo(u"polls/p9/options"_s).constLast(),
            QJsonDocument::fromJson(
                QString(u"{\"add\":[{\"start\":\"%1\",\"end\":\"%2\"}]}"_s.arg(
                            modelPollsIso(modelPollsBerlin(17, 9)), modelPollsIso(modelPollsBerlin(17, 10))))
                    .toUtf8())
                .object());
        QCOMPARE(lastStep(model), u"Add Time"_s);

        // Remembers the count after the successful add, because that step stays on the stack and
        // an emptiness check would not do for the refused one.
        const int steps = model.undoHistory().undoStack().size();
        m_server.failNextTo(
            u"POST"_s, FakeServer::adminPath(u"polls/p9/options"_s), FakeServer::Reply::error(500, u"No"_s));
        // With no end given the refusal must still leave everything as it was: an error is set, no
        // step is added and the one time from before remains.
        model.polls().addPollTime(modelPollsBerlin(17, 12), std::nullopt);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QCOMPARE(model.undoHistory().undoStack().size(), steps);
        QCOMPARE(model.polls().list().constFirst().options.size(), 1);
    }

    // A move shows at once; its step is recorded once the server has taken it.
    void moveCreatedTime_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void moveCreatedTime()
    {
        QFETCH(bool, fails);
        CalendarModel model;
        connectLoaded(model);
        editCreated(model,
            pollRecord(u"p9"_s, u"Lunch"_s, u"open"_s,
                QJsonArray { timeRecord(u"o1"_s, modelPollsBerlin(17, 9), modelPollsBerlin(17, 10)) }));
        // The refused row fails the next request, while the taken row holds its answer back.
        // Holding opens a gap between sending and answering in which the test can look at the
        // model.
        if (fails)
            m_server.failNextTo(
                u"POST"_s, FakeServer::adminPath(u"polls/p9/options"_s), FakeServer::Reply::error(500, u"No"_s));
        else
            m_server.holdNext(FakeServer::adminPath(u"polls/p9/options"_s));
        model.polls().movePollTime(u"o1"_s, modelPollsBerlin(17, 11), modelPollsBerlin(17, 11, 30));
        // The new place is kept under the option's id apart from the poll itself, and is there at
        // once, before the request can have been answered.
        QCOMPARE(model.gridDrafts().dropped().value(u"o1"_s).start, modelPollsBerlin(17, 11));
        QVERIFY(model.undoHistory().undoStack().isEmpty());
        if (!fails) {
            // The request has reached the server but has no answer yet, so a step recorded now
            // would be one for a move that might still fail.
            QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
            QVERIFY(model.undoHistory().undoStack().isEmpty());
            m_server.release();
        }
        // In both rows the dropped place goes away in the end. After success the poll's own time
        // has taken over; after a refusal the time falls back to where it was.
        QVERIFY(nettest::pumpUntil([&] { return model.gridDrafts().dropped().isEmpty(); }));
        QCOMPARE(model.undoHistory().undoStack().isEmpty(), fails);
        QCOMPARE(model.error().has_value(), fails);
        if (!fails) {
            // The time shrank from 60 minutes to 30, so the step is named a resize although the
            // start changed as well.
            QCOMPARE(lastStep(model), u"Resize Time"_s);
            QCOMPARE(model.polls().list().constFirst().options.constFirst().start, modelPollsBerlin(17, 11));
            // The move is sent as a list, and its entry names the server's own option id.
            QCOMPARE(bodiesTo(u"polls/p9/options"_s).constLast()[u"move"_s][0][u"id"_s].toString(), u"o1"_s);
        }
    }

    // Moving a hold event moves its poll's time; a refused move leaves no step.
    void moveHeldTime_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void moveHeldTime()
    {
        QFETCH(bool, fails);
        CalendarModel model;
        connectLoaded(model);
        const QJsonObject record = pollRecord(u"p9"_s, u"Lunch"_s, u"open"_s,
            QJsonArray { timeRecord(u"o1"_s, modelPollsBerlin(17, 9), modelPollsBerlin(17, 10)) });
        m_server.keepPolls(QJsonArray { record });
        // The poll is known to the model but is not being edited, which sets this apart from
        // moveCreatedTime: moving its hold event must work without an open editor.
        model.polls().setPolls({ decoded(record) });
        if (fails)
            m_server.failNextTo(
                u"POST"_s, FakeServer::adminPath(u"polls/p9/options"_s), FakeServer::Reply::error(500, u"No"_s));
        // A hold event's calendar is "hold:" followed by the poll's id, and its event id is the
        // option's id. From hold:p9 and o1 the model finds the poll and the time to move.
        model.polls().moveHeldTime(
            EventRef { u"hold:p9"_s, u"o1"_s }, modelPollsBerlin(17, 12), modelPollsBerlin(17, 13));
        // Waits for the request and not for a step, since the refused row gets no step. The
        // quiet() that follows then gives the answer time to arrive.
        QVERIFY(nettest::pumpUntil(
            [&] { return !m_server.requestsTo(FakeServer::adminPath(u"polls/p9/options"_s)).isEmpty(); }));
        quiet();
        QCOMPARE(model.undoHistory().undoStack().isEmpty(), fails);
        if (!fails)
            QCOMPARE(lastStep(model), u"Move Time"_s);
        // The model has no poll named gone, so the call must end before a request is sent.
        model.polls().moveHeldTime(
            EventRef { u"hold:gone"_s, u"o1"_s }, modelPollsBerlin(17, 12), modelPollsBerlin(17, 13));
        quiet();
        QCOMPARE(m_server.requestsTo(FakeServer::adminPath(u"polls/gone/options"_s)).size(), 0);
    }

    // ---- A poll's state ----

    void setPollOpen_data()
    {
        // Each row names the state the call leads to and the state undo leads back to. The second
        // is also the state the poll starts in.
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("undoneStatus");
        QTest::newRow("close") << false << u"Close Poll"_s << u"closed"_s << u"open"_s;
        QTest::newRow("reopen") << true << u"Reopen Poll"_s << u"open"_s << u"closed"_s;
    }
    void setPollOpen()
    {
        QFETCH(bool, open);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(QString, undoneStatus);
        // This model is used for both halves: first unconnected, where the call must do nothing,
        // then connected. Steps left by the first half would spoil the later checks for an empty
        // stack.
        CalendarModel model;
        // Without a connection nothing is sent and nothing recorded.
        model.polls().setPollOpen(u"p9"_s, open);
        quiet();
        QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"polls/p9/close"_s)).isEmpty());
        QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"polls/p9/reopen"_s)).isEmpty());
        QVERIFY(model.undoHistory().undoStack().isEmpty());

        connectLoaded(model);
        // The poll is given to the server alone and not set in the model here. It starts in the
        // state that the call is to change.
        m_server.keepPolls(QJsonArray { pollRecord(u"p9"_s, u"Lunch"_s, undoneStatus) });
        // The failure applies to the next matching request only. The first call is refused and
        // records nothing, and the same call made again below goes through.
        m_server.failNextTo(u"POST"_s, FakeServer::adminPath(u"polls/p9/"_s + (open ? u"reopen"_s : u"close"_s)),
            FakeServer::Reply::error(500, u"No"_s));
        model.polls().setPollOpen(u"p9"_s, open);
        QVERIFY(nettest::pumpUntil([&] { return model.error().has_value(); }));
        QVERIFY(model.undoHistory().undoStack().isEmpty());

        model.polls().setPollOpen(u"p9"_s, open);
        QVERIFY(nettest::pumpUntil([&] { return !model.undoHistory().undoStack().isEmpty(); }));
        QCOMPARE(lastStep(model), name);
        QCOMPARE(m_server.polls().at(0)[u"status"_s].toString(), status);
        // Undo is a request as well, so the test has to wait for the server's status to return
        // instead of checking it at once.
        model.undoHistory().undo();
        QVERIFY(nettest::pumpUntil([&] { return m_server.polls().at(0)[u"status"_s].toString() == undoneStatus; }));
    }

    // Opening a created poll finds its page and throws a draft away.
    void openPoll()
    {
        CalendarModel model;
        connectLoaded(model);
        // There has to be a draft first, as otherwise its absence after openPoll would prove
        // nothing.
        model.polls().startPoll(
            std::nullopt, {}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        QJsonObject record = pollRecord(u"p9"_s, u"Lunch"_s);
        // The record names the page by its slug. Opening has to turn intro into the page id p1 by
        // way of the loaded site, which is why this test needs a finished load.
        record.insert(u"page"_s, u"intro"_s);
        model.polls().openPoll(decoded(record));
        QVERIFY(!model.polls().pollDraft());
        QCOMPARE(model.editState().edit(), std::optional(EditState { u"s1"_s, EditView::Poll, u"p1"_s, u"p9"_s }));
        // A slug that no loaded page has still opens the poll, only without a page id.
        record.insert(u"page"_s, u"gone"_s);
        model.polls().openPoll(decoded(record));
        QCOMPARE(model.editState().edit()->pageId, std::nullopt);
    }

    // A settled poll closes its editor; another poll's leaves it open.
    void pickWinner()
    {
        CalendarModel model;
        connectLoaded(model);
        editCreated(model,
            pollRecord(u"p9"_s, u"Lunch"_s, u"open"_s,
                QJsonArray { timeRecord(u"o1"_s, modelPollsBerlin(17, 9), modelPollsBerlin(17, 10)) }));
        // Replaces the server's list with two polls while the model still knows just p9. The list
        // growing to two thus shows that the model has fetched the polls again after the winner
        // was picked.
        m_server.keepPolls(QJsonArray { pollRecord(u"p9"_s, u"Lunch"_s), pollRecord(u"p8"_s, u"Other"_s) });
        model.gridEdits().pickWinner(decoded(pollRecord(u"p8"_s, u"Other"_s)), u"o1"_s);
        QVERIFY(nettest::pumpUntil([&] { return model.polls().list().size() == 2; }));
        QCOMPARE(model.editState().edit()->pollId, u"p9"_s);
        // Now the poll that is open in the editor is settled. The wait is for the edit state to
        // become empty, which the first pick must not have caused.
        model.gridEdits().pickWinner(model.polls().list().constFirst(), u"o1"_s);
        QVERIFY(nettest::pumpUntil([&] { return !model.editState().edit(); }));
        QCOMPARE(bodiesTo(u"polls/p9/finalize"_s).constLast()[u"optionId"_s].toString(), u"o1"_s);
    }

    // ---- Page drafts and their slots ----

    void populateLength_data()
    {
        // The asked minutes are kept only if the page offers them: 30 is one of its lengths and
        // stays, 45 is not and gives way to the default of 60.
        QTest::addColumn<int>("asked");
        QTest::addColumn<Length>("expected");
        QTest::newRow("offered") << 30 << Length::ofMinutes(30);
        QTest::newRow("not offered") << 45 << Length::ofMinutes(60);
    }
    void populateLength()
    {
        QFETCH(int, asked);
        QFETCH(Length, expected);
        CalendarModel model;
        // Begins as a quick draft with a time of its own, so the checks below can show that
        // choosing a page really turns it into a page draft. The asked minutes are passed as the
        // seventh argument.
        model.polls().startPoll(std::nullopt, { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } }, {},
            std::nullopt, std::nullopt, std::nullopt, asked, std::nullopt);
        QVERIFY(model.polls().pollDraftHasOwnTimes());
        model.polls().populatePollDraft(introPage(), u"s1"_s);
        QCOMPARE(model.polls().pollDraft()->length, std::optional(expected));
        // The quick draft's time is dropped and not carried over, since the times are now to come
        // from the page's slots.
        QVERIFY(model.polls().pollDraft()->options.isEmpty());
        QVERIFY(!model.polls().pollDraftQuick());
        QVERIFY(!model.polls().pollDraftHasOwnTimes());
        QCOMPARE(model.editState().edit(),
            std::optional(EditState { u"s1"_s, EditView::Poll, u"p1"_s, EditState::draftPoll() }));
    }

    // Slots outside the window are off and listed outside; hand-added times stay.
    void loadSlots_data()
    {
        // The slots are served latest first, so d0 is 11:00, d1 is 10:00 and d2 is 09:00. The
        // window from 09:00 to 11:00 leaves out d0. The two windows share the outer bounds of
        // 09:00 and 12:00, yet d1 falls in the gap between them.
        QTest::addColumn<QList<Span>>("ranges");
        QTest::addColumn<QStringList>("outside");
        QTest::newRow("no window") << QList<Span> {} << QStringList {};
        QTest::newRow("one window") << QList<Span> { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 11) } }
                                    << QStringList { u"d0"_s };
        QTest::newRow("two windows") << QList<Span> { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) },
            Span { modelPollsBerlin(17, 11), modelPollsBerlin(17, 12) } }
                                     << QStringList { u"d1"_s };
    }
    void loadSlots()
    {
        QFETCH(QList<Span>, ranges);
        QFETCH(QStringList, outside);
        CalendarModel model;
        connectLoaded(model);
        m_slots = { Span { modelPollsBerlin(17, 11), modelPollsBerlin(17, 12) },
            Span { modelPollsBerlin(17, 10), modelPollsBerlin(17, 11) },
            Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } };
        startPageDraft(model);
        // This time at 08:00 lies outside the windows of both later rows. Picking windows must
        // neither remove it nor turn it off, as it was added by hand.
        model.polls().addPollTime(modelPollsBerlin(17, 8), std::nullopt);
        model.polls().setPollDraftWithinRanges(ranges);
        const QSet<QString> expected(outside.cbegin(), outside.cend());
        QVERIFY(nettest::pumpUntil([&] { return model.polls().pollDraftOutside() == expected; }));
        // With no window the expected set is empty and the wait above can end at once, so what is
        // still on its way has to arrive before the draft is looked at.
        quiet();
        const Poll draft = *model.polls().pollDraft();
        // Three slots and the hand-added time: slots outside the windows are kept and switched
        // off, not removed. Sorted by start, the added 08:00 comes first and d2 second, although
        // d2 was served last.
        QCOMPARE(draft.options.size(), 4);
        QVERIFY(draft.options.at(0).optionId.startsWith(u'm'));
        QCOMPARE(draft.options.at(1).optionId, u"d2"_s); // sorted by start
        QStringList off;
        for (const Poll::Option& time : draft.options)
            if (time.disabled.value_or(false))
                off.append(time.optionId);
        // The two ways of telling an outside slot have to agree, the disabled flag on the time and
        // the separate set of ids.
        QCOMPARE(off, outside);
        QCOMPARE(model.polls().pollDraftOutside(), QSet<QString>(outside.cbegin(), outside.cend()));
    }

    // Only the newest load decides; an answer for a page the draft left is dropped.
    void staleSlotLoads()
    {
        CalendarModel model;
        connectLoaded(model);
        m_slots = { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } };
        startPageDraft(model);
        const QString slots = FakeServer::adminPath(u"structures/s1/pages/p1/slots"_s);
        // Holds back the answer to the load that the length change starts, so a later load can
        // overtake it.
        m_server.holdNext(slots);
        model.polls().changePollDraft(QJsonObject { { u"length"_s, 30 } });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(slots) == 1; }));
        m_slots = { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) },
            Span { modelPollsBerlin(17, 13), modelPollsBerlin(17, 14) } };
        // This load is not held, and its two slots arrive first. They tell its answer apart from
        // the older one, which has just one.
        model.polls().changePollDraft(QJsonObject { { u"length"_s, 60 } });
        QVERIFY(nettest::pumpUntil([&] { return model.polls().pollDraft()->options.size() == 2; }));
        // The older answer (one slot) arrives last and changes nothing.
        m_server.release(slots);
        quiet();
        QCOMPARE(model.polls().pollDraft()->options.size(), 2);

        m_server.holdNext(slots);
        // Clearing the window starts another load, again held. The page changes while it is under
        // way, so its answer belongs to a page the draft no longer has.
        model.polls().setPollDraftWithin(std::nullopt);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(slots) == 1; }));
        model.polls().changePollDraft(QJsonObject { { u"page"_s, u"other"_s } });
        m_server.release(slots);
        quiet();
        QCOMPARE(model.polls().pollDraft()->options.size(), 2);
    }

    void changeDraft_data()
    {
        // The key is what the undo record carries: "draft:" and the names of the changed settings,
        // sorted and joined by commas. The last column is text that the test puts together from
        // the draft after the change.
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("length whole") << R"({"length":"whole"})"_ba << u"draft:length"_s << u"Whole"_s;
        QTest::newRow("length minutes") << R"({"length":30})"_ba << u"draft:length"_s << u"30m"_s;
        // A deadline that can't be read leaves the draft without one. The next two rows mark the
        // limit: a half second is refused, whole seconds in the same format are taken.
        QTest::newRow("deadline unread") << R"({"deadline":"tomorrow"})"_ba << u"draft:deadline"_s << u"none"_s;
        QTest::newRow("deadline fraction")
            << R"({"deadline":"2026-12-20T10:00:00.5Z"})"_ba << u"draft:deadline"_s << u"none"_s;
        QTest::newRow("deadline") << R"({"deadline":"2026-12-20T10:00:00Z"})"_ba << u"draft:deadline"_s
                                  << u"2026-12-20T10:00:00Z"_s;
        // A null does not clear the title, so the name the draft was started with remains.
        QTest::newRow("null title") << R"({"title":null})"_ba << u"draft:title"_s << u"Chat"_s;
        // Both settings go into one step, with avoid before title in the key. Only the minutes
        // before are given; those after stay 0, hence "Tea 5/0".
        QTest::newRow("two keys") << R"({"title":"Tea","avoid":{"minutesBefore":5}})"_ba << u"draft:avoid,title"_s
                                  << u"Tea 5/0"_s;
        // In a quick draft the custom minutes reach two places: the draft's length becomes 45
        // minutes, and the time from 09:00 to 10:00 is cut to end at 09:45.
        QTest::newRow("quick custom minutes")
            << R"({"customMinutes":45})"_ba << u"draft:customMinutes"_s << u"45m 45"_s;
    }
    void changeDraft()
    {
        QFETCH(QByteArray, change);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        CalendarModel model;
        model.polls().startPoll(u"Chat"_s, { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } }, {},
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        m_env.clock->advance(2s);
        const QJsonObject object = QJsonDocument::fromJson(change).object();
        model.polls().changePollDraft(object);
        const Poll draft = *model.polls().pollDraft();
        QString text;
        // Picks what to show by the setting in the change. The branch for avoid also shows the
        // title, which is how one row can check two settings at once.
        if (object.contains(u"length"_s))
            text = draft.length->label();
        else if (object.contains(u"deadline"_s))
            text = draft.deadline ? modelPollsIso(*draft.deadline) : u"none"_s;
        else if (object.contains(u"avoid"_s))
            text = draft.title + u' ' + QString::number(draft.avoid->minutesBefore) + u'/'
                + QString::number(draft.avoid->minutesAfter);
        else if (object.contains(u"customMinutes"_s))
            text = draft.length->label() + u' '
                + QString::number(draft.options.constFirst().start.secsTo(draft.options.constFirst().end) / 60);
        else
            text = draft.title;
        QCOMPARE(text, shown);
        QCOMPARE(model.undoHistory().lastRecord()->key, key);
        QCOMPARE(lastStep(model), u"Poll Change"_s);
        // The changes keep the values as they were given, even one that had no effect: "tomorrow"
        // is there although the draft has no deadline.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            QCOMPARE(QJsonValue::fromVariant(model.polls().pollDraftChanges().value(it.key())), it.value());
    }

    // ---- Creating the draft ----

    // Which call creates the poll, and the calls that follow, in order.
    void createDraft_data()
    {
        // The calls are listed in order because later ones depend on earlier ones: a poll must
        // exist before its settings or times can be changed, and made1 is the id the server gives
        // it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("times"); // the created poll's starts, "HH:mm"
        const QString options = u"POST polls/made1/options"_s;
        // the past time is never sent; the turned-off one is turned off
        QTest::newRow("quick") << u"quick"_s << QStringList { u"POST polls"_s, u"PATCH polls/made1"_s, options }
                               << QStringList { u"09:00"_s, u"10:00"_s };
        // populate, settings, add 08:00, move 13:00 to 14:00
        QTest::newRow("page, no window") << u"page"_s
                                         << QStringList { u"POST polls"_s, options, u"PATCH polls/made1"_s, options,
                                                options }
                                         << QStringList { u"08:00"_s, u"09:00"_s, u"10:00"_s, u"14:00"_s };
        // populate within the bounds, remove 09:00 (between the windows), settings, add 08:00, turn 10:00 off
        QTest::newRow("windows, slot inside")
            << u"windows"_s
            << QStringList { u"POST polls"_s, options, options, u"PATCH polls/made1"_s, options, options }
            << QStringList { u"08:00"_s, u"10:00"_s };
        // The window from 07:00 to 08:30 holds none of the three slots, so the server is not asked
        // to fill the poll and no options call follows. The hand-added 08:00 goes along with the
        // creation, although it ends at 09:00, after the window.
        QTest::newRow("window, own times only")
            << u"own"_s << QStringList { u"POST polls"_s, u"PATCH polls/made1"_s } << QStringList { u"08:00"_s };
        // The same window without a time added by hand leaves nothing to vote on, so no call at
        // all may go out.
        QTest::newRow("window, nothing inside") << u"nothing"_s << QStringList {} << QStringList {};
    }
    void createDraft()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, times);
        CalendarModel model;
        connectLoaded(model);
        // The server's fill: 09:00, 10:00 and 13:00 (which the draft moved to 14:00).
        m_server.setPollFill(QJsonArray { timeRecord({}, modelPollsBerlin(17, 9), modelPollsBerlin(17, 10)),
            timeRecord({}, modelPollsBerlin(17, 10), modelPollsBerlin(17, 11)),
            timeRecord({}, modelPollsBerlin(17, 13), modelPollsBerlin(17, 14)) });
        // Matches the server's fill slot for slot, so the draft's d0, d1 and d2 are the times the
        // server puts into the poll on its own. What the draft did to them has to be passed on by
        // separate calls.
        m_slots = { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) },
            Span { modelPollsBerlin(17, 10), modelPollsBerlin(17, 11) },
            Span { modelPollsBerlin(17, 13), modelPollsBerlin(17, 14) } };
        if (kind == u"quick"_s) {
            model.polls().startPoll(std::nullopt,
                { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) },
                    Span { modelPollsBerlin(17, 10), modelPollsBerlin(17, 11) },
                    Span { modelPollsBerlin(16, 8), modelPollsBerlin(16, 9) } },
                {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
            // Ids follow the sorted starts: the past time on the 16th is q0, 09:00 is q1 and 10:00
            // is q2. So it is 10:00 that gets turned off, and it remains in the poll.
            model.editState().setSelectedOptions({ u"q2"_s });
            model.polls().changeSelected(u"disable"_s);
        } else {
            startPageDraft(model);
            // Gives the page draft a setting and a title of its own, which reach the server by
            // different routes, as the checks at the end show.
            model.polls().changePollDraft(QJsonObject { { u"allowNo"_s, true }, { u"title"_s, u"Intro"_s } });
            if (kind == u"windows"_s || kind == u"own"_s || kind == u"nothing"_s) {
                const QList<Span> windows = kind == u"windows"_s
                    ? QList<Span> { Span { modelPollsBerlin(17, 8), modelPollsBerlin(17, 9) },
                          Span { modelPollsBerlin(17, 10), modelPollsBerlin(17, 11) } }
                    : QList<Span> { Span { modelPollsBerlin(17, 7), modelPollsBerlin(17, 8, 30) } };
                model.polls().setPollDraftWithinRanges(windows);
                // Each of these three kinds leaves at least one slot outside its windows, so a set
                // that is no longer empty shows that the windows have been applied.
                QVERIFY(nettest::pumpUntil([&] { return !model.polls().pollDraftOutside().isEmpty(); }));
                quiet();
            }
            if (kind != u"nothing"_s)
                model.polls().addPollTime(modelPollsBerlin(17, 8), std::nullopt);
            // The server will fill in 13:00, not 14:00, so creating has to move that time
            // afterwards. This is the last options call in the row's list.
            if (kind == u"page"_s)
                model.polls().movePollTime(u"d2"_s, modelPollsBerlin(17, 14), modelPollsBerlin(17, 15));
            if (kind == u"windows"_s) {
                // 10:00 to 11:00 fills the second window exactly: it stays, turned off.
                model.editState().setSelectedOptions({ u"d1"_s });
                model.polls().changeSelected(u"disable"_s);
            }
        }
        // Preparing the draft has caused requests of its own; from here on the log holds only what
        // creating sends.
        m_server.clearRequests();
        nettest::runVoid(model.polls().createPollDraft());
        quiet();
        QStringList made = writes();
        made.removeAll(u"GET polls"_s);
        QCOMPARE(made, calls);
        // When nothing is created the draft stays open and no error is set. The test has to end
        // here, because the checks below read the newest poll on the server and there is none.
        if (calls.isEmpty()) {
            QVERIFY(model.polls().pollDraft());
            QVERIFY(!model.error());
            return;
        }
        QVERIFY(!model.error());
        QVERIFY(!model.polls().pollDraft());
        QCOMPARE(model.editState().edit()->pollId, u"made1"_s);
        QStringList starts;
        const QJsonArray options = m_server.polls().last()[u"options"_s].toArray();
        // The server stores UTC, so the starts are turned back into Berlin time to compare with
        // the row: 08:00Z reads as 09:00. Sorting makes the check independent of the order in
        // which the calls added them.
        for (const QJsonValue& time : options)
            starts.append(QDateTime::fromString(time[u"start"_s].toString(), Qt::ISODate)
                              .toTimeZone(QTimeZone("Europe/Berlin"_ba))
                              .toString(u"HH:mm"_s));
        starts.sort();
        QCOMPARE(starts, times);
        if (kind == u"page"_s) {
            // The settings are sent in full with the hold defaults, not just the allowNo that was
            // changed. The title is not among them and yet arrives at the server, as the next
            // check shows.
            QCOMPARE(bodiesTo(u"polls/made1"_s).constLast(),
                QJsonDocument::fromJson(R"({"holdMode":"all","holdBusy":true,"allowNo":true})").object());
            QCOMPARE(m_server.polls().last()[u"title"_s].toString(), u"Intro"_s);
        }
        if (kind == u"quick"_s) {
            // The draft had no name and the model no open polls, so the poll gets the first free
            // one. Only one id is in the disable list: the past time was never sent and needs no
            // turning off.
            QCOMPARE(m_server.polls().last()[u"title"_s].toString(), u"Poll 1"_s);
            QCOMPARE(bodiesTo(u"polls/made1/options"_s).constLast()[u"disable"_s].toArray().size(), 1);
        }
    }

    // A draft that makes no poll says why in the window's modal, sends
    // nothing and stays; without questions installed the toast says it.
    void createMakingNothingSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        // The three drafts fail for different reasons, and each reason has its own text. The
        // column holds the title of the modal, which is also the whole text of the toast.
        QTest::newRow("quick, every time past") << u"past"_s << u"The poll’s times have all passed"_s;
        QTest::newRow("page draft without a page") << u"no page"_s << u"The poll has no booking page"_s;
        QTest::newRow("window, nothing inside") << u"nothing"_s << u"No slots of the page in the picked ranges"_s;
    }
    void createMakingNothingSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        // Runs the row twice with a fresh model each time, first with questions installed and then
        // without, since the same reason is told in two different ways.
        for (const bool asking : { true, false }) {
            CalendarModel model;
            ScriptedQuestions questions;
            // Answers the modal at once; otherwise creating would wait for a button that nobody
            // presses.
            questions.fallback = u"OK"_s;
            if (asking)
                model.setQuestions(&questions);
            connectLoaded(model);
            m_slots = { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } };
            if (kind == u"past"_s) {
                model.polls().startPoll(std::nullopt, { Span { modelPollsBerlin(16, 8), modelPollsBerlin(16, 9) } }, {},
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
            } else {
                startPageDraft(model);
                if (kind == u"no page"_s) {
                    // Takes the page away from a draft whose slots are already loaded. The times
                    // alone are thus not enough: a page draft without its page makes no poll.
                    Poll draft = *model.polls().pollDraft();
                    draft.page.reset();
                    model.polls().setPollDraft(draft);
                } else {
                    model.polls().setPollDraftWithinRanges(
                        { Span { modelPollsBerlin(17, 7), modelPollsBerlin(17, 8, 30) } });
                    // Until the windows have been applied the slot still counts as inside, and
                    // creating would make a poll.
                    QVERIFY(nettest::pumpUntil([&] { return !model.polls().pollDraftOutside().isEmpty(); }));
                }
            }
            quiet();
            m_server.clearRequests();
            nettest::runVoid(model.polls().createPollDraft());
            quiet();
            // Prints the requests that went out if there were some, as the bare check would only
            // say that the list was not empty.
            QVERIFY2(writes().isEmpty(), qPrintable(writes().join(u", "_s)));
            QVERIFY(model.polls().pollDraft());
            QVERIFY(!model.error());
            // Only one of the two may tell the user. With questions installed the modal has a
            // title, a message and a single button, and no toast appears beside it.
            if (asking) {
                QCOMPARE(questions.asked.size(), 1);
                QCOMPARE(questions.asked.first().title, told);
                QVERIFY(!questions.asked.first().message.isEmpty());
                QCOMPARE(questions.asked.first().buttons, QStringList { u"OK"_s });
                QVERIFY(!model.toast());
            } else {
                QCOMPARE(model.toast(), std::optional(told));
            }
        }
    }

    // The finish moves the draft's colour, opens the poll and deletes the source events.
    void createFinishes()
    {
        CalendarModel model;
        connectLoaded(model);
        model.polls().startPoll(u"Tea"_s, { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } }, {},
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        // The colour is filed under the fixed id of the draft, because the poll has no id of its
        // own before it is created.
        model.polls().setQuickPollColors({ { EditState::draftPoll(), RGB::white() } });
        nettest::runVoid(model.polls().createPollDraft());
        QVERIFY(!model.polls().pollDraft());
        QCOMPARE(model.polls().quickPollColors().value(u"made1"_s), RGB::white());
        // The old entry has to go as well as the new one appear, or the next draft, which uses the
        // same fixed id, would take over this poll's colour.
        QVERIFY(!model.polls().quickPollColors().contains(EditState::draftPoll()));
        QCOMPARE(model.polls().list().constLast().id, u"made1"_s);
        QCOMPARE(model.editState().edit()->pollId, u"made1"_s);
    }

    // A failure after the poll exists files it; creating again finishes that
    // poll rather than making a second one.
    void createResumes()
    {
        CalendarModel model;
        connectLoaded(model);
        model.polls().startPoll(u"Tea"_s, { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } }, {},
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        model.polls().changePollDraft(QJsonObject { { u"allowNo"_s, true } });
        // Creating the poll succeeds and the call after it fails, so the server is left with a
        // poll that lacks its settings.
        m_server.failNextTo(
            u"PATCH"_s, FakeServer::adminPath(u"polls/made1"_s), FakeServer::Reply::error(500, u"Busy"_s));
        nettest::runVoid(model.polls().createPollDraft());
        // The draft stays so that creating can be tried again. The error names both the server's
        // own reason and the part that was not done, and the half-finished poll is already in the
        // model's list.
        QVERIFY(model.polls().pollDraft());
        QVERIFY(model.error()->contains(u"Busy"_s));
        QVERIFY(model.error()->contains(u"settings were not saved"_s));
        QCOMPARE(model.polls().list().constLast().id, u"made1"_s);

        m_server.clearRequests();
        // The second run has to remember that made1 exists. It sends only the settings that
        // failed, with no second POST, and then finishes as a first run would: the draft is gone
        // and the poll is open.
        nettest::runVoid(model.polls().createPollDraft());
        quiet();
        QStringList made = writes();
        made.removeAll(u"GET polls"_s);
        QCOMPARE(made, (QStringList { u"PATCH polls/made1"_s }));
        QCOMPARE(m_server.polls().size(), 1);
        QVERIFY(!model.polls().pollDraft());
        QCOMPARE(model.editState().edit()->pollId, u"made1"_s);
    }

    // A second run while one is in flight does nothing; a draft started
    // meanwhile is left alone by the finish.
    void createOnce()
    {
        CalendarModel model;
        connectLoaded(model);
        model.polls().startPoll(u"Tea"_s, { Span { modelPollsBerlin(17, 9), modelPollsBerlin(17, 10) } }, {},
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        const QString polls = FakeServer::adminPath(u"polls"_s);
        // Holding the creating request keeps the first run in flight for as long as the test
        // needs.
        m_server.holdNext(polls);
        auto first = nettest::startVoid(model.polls().createPollDraft());
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(polls) == 1; }));
        auto second = nettest::startVoid(model.polls().createPollDraft());
        // The second run ends while the first one's request is still held, so it cannot have
        // waited for it. That the server has one poll at the end shows that it created nothing.
        QVERIFY(nettest::pumpUntil([&] { return second->outcome->done; }));
        // Replaces the draft that is just being created. The first run must now go by the draft it
        // started with, not by whichever one is current when its answer comes.
        model.polls().startPoll(u"Next"_s, { Span { modelPollsBerlin(18, 9), modelPollsBerlin(18, 10) } }, {},
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        m_server.release(polls);
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done; }));
        quiet();
        QCOMPARE(m_server.polls().size(), 1);
        // The finished poll still goes into the list, but the new draft and the edit state
        // pointing at it are untouched: the editor must not jump to made1 under a user who is
        // already working on "Next".
        QCOMPARE(model.polls().list().constLast().id, u"made1"_s);
        QCOMPARE(model.polls().pollDraft()->title, u"Next"_s);
        QCOMPARE(model.editState().edit()->pollId, EditState::draftPoll());
    }
};

// The moc include below is needed because the class with Q_OBJECT is declared in this source file
// and not in a header, so its generated code has to be compiled along with it.
TOLVA_TEST_GUILESS_MAIN(TestModelPolls)
#include "tst_ModelPolls.moc"
