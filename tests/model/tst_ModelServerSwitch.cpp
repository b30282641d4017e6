#include "GridEditSupport.h"
#include "TestMain.h"

#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/queue/OutboxWriter.h"
#include "model/undo/UndoSection.h"
#include "phrase/RepeatRule.h"

#include <QCoroTimer>
#include <QFile>

namespace {

/// Questions that stay open until the test answers them, so the connection
/// can change while one is up.
class ModelServerSwitchHeldQuestions : public Questions {
public:
    int asked = 0;
    std::optional<QString> answer;

    QCoro::Task<std::optional<int>> ask(
        QString, std::optional<QString>, std::optional<QString>, bool, QList<ModalButton> buttons) override
    {
        ++asked;
        while (!answer) {
            const std::chrono::milliseconds pause(5);
            QCoro::Task<void> sleeping = QCoro::sleepFor(pause);
            co_await std::move(sleeping);
        }
        co_return Questions::indexOf(buttons, *std::exchange(answer, std::nullopt));
    }
};

QByteArray modelServerSwitchReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

/// A command begun under one connection writes nothing to the next one: not
/// to its lists, queue, undo history or error, and nothing reaches its server.
/// What it had queued stays in its own server's outbox.
class TestModelServerSwitch : public GridEditSuite {
    Q_OBJECT

private:
    static QString eventsPath() { return FakeServer::adminPath(u"calendar-events"_s); }

    /// The event writes (anything but a GET) `server` received.
    static QList<FakeServer::Request> writesTo(const FakeServer& server)
    {
        QList<FakeServer::Request> writes;
        for (const FakeServer::Request& request : server.requestsTo(eventsPath()))
            if (request.method != u"GET"_s)
                writes.append(request);
        return writes;
    }

    /// Lets the edit wait and the repeat hold run out, and the event loop catch up.
    void runOut()
    {
        for (int i = 0; i < 3; ++i) {
            m_env.clock->advance(2s);
            ModelEnvironment::settle();
            QTest::qWait(20);
        }
    }

    static bool titled(const CalendarModel& model, const QString& title)
    {
        const QList<CalendarEvent> events = model.events();
        return std::any_of(
            events.cbegin(), events.cend(), [&](const CalendarEvent& event) { return event.title == title; });
    }

    /// Nothing of the old server's command reached the model on `m_other`.
    static void nothingWritten(const CalendarModel& model)
    {
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(model.editQueue().sendingEdits().isEmpty());
        QVERIFY(!model.editQueue().pendingRepeat());
        QVERIFY(model.undoHistory().undoStack().isEmpty());
        QVERIFY(!model.error());
    }

private Q_SLOTS:
    // A titled draft selected when the connection changes is made on the
    // server it was drawn on, never on the next one, and nothing of it shows there.
    void draftLeftBySwitch_data()
    {
        QTest::addColumn<bool>("toOther"); // else signed out
        QTest::addRow("another server") << true;
        QTest::addRow("no server") << false;
    }
    void draftLeftBySwitch()
    {
        QFETCH(bool, toOther);
        CalendarModel model;
        open(model, {});
        DraftPreview draft;
        draft.title = u"Lunch"_s;
        draft.start = at(18, 12);
        draft.end = at(18, 13);
        draft.calendarId = u"work"_s;
        model.editState().setSelection(Selection::draft(draft.start, draft.end, QRectF()));
        model.gridDrafts().setDraftPreview(draft);

        if (toOther)
            switchToOther(model);
        else
            model.setConnection(std::nullopt);

        QVERIFY(nettest::pumpUntil([&] { return !writesTo(m_server).isEmpty(); }));
        const QJsonObject body = QJsonDocument::fromJson(writesTo(m_server).first().body).object();
        QCOMPARE(body.value(u"title"_s).toString(), u"Lunch"_s);
        runOut();
        QVERIFY(writesTo(m_other).isEmpty());
        QVERIFY(!titled(model, u"Lunch"_s));
        QVERIFY(!model.editState().selection());
        QVERIFY(!model.gridDrafts().draftPreview());
        nothingWritten(model);
    }

    // A deletion whose detail read is under way when the connection changes
    // stays queued in the old server's outbox and is sent there, and only
    // there, when that server is used again.
    void deletionDuringDetailRead()
    {
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        const QString outbox = *model.editQueue().outboxFile();
        const QString detail = FakeServer::adminPath(u"calendar-events/detail"_s);
        m_server.holdNext(detail);
        model.gridEdits().deleteEvent(EventRef { u"work"_s, u"a"_s });
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(detail) == 1; }));

        switchToOther(model);
        model.setEvents({ timed(u"a"_s, 16, 9) }); // the other server lists an event of that id
        m_server.release(detail);
        runOut();

        QVERIFY(writesTo(m_other).isEmpty());
        QVERIFY(writesTo(m_server).isEmpty());
        QVERIFY(find(model, u"a"_s));
        nothingWritten(model);
        OutboxWriter::shared().waitForDone();
        const QJsonObject saved = QJsonDocument::fromJson(modelServerSwitchReadFile(outbox)).object();
        const QJsonArray waiting = saved.value(u"waiting"_s).toArray();
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first()[u"eventId"_s].toString(), u"a"_s);
        QCOMPARE(waiting.first()[u"delete"_s].toBool(), true);

        model.setConnection(connectionTo(m_server));
        model.editQueue().restoreOutbox();
        QVERIFY(nettest::pumpUntil([&] { return !writesTo(m_server).isEmpty(); }));
        QCOMPARE(writesTo(m_server).first().method, u"DELETE"_s);
        QVERIFY(writesTo(m_other).isEmpty());
    }

    // A creation answered after the connection changed records no "New
    // Event" step there; a refused one shows no message, gives no draft back
    // and loads nothing there.
    void creationAnsweredAfterSwitch_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addRow("made") << false;
        QTest::addRow("refused") << true;
    }
    void creationAnsweredAfterSwitch()
    {
        QFETCH(bool, refused);
        CalendarModel model;
        open(model, {});
        if (refused)
            m_server.onAdmin(u"POST"_s, u"calendar-events"_s, FakeServer::Reply::error(400, u"No room"_s));
        m_server.holdNext(eventsPath());
        auto task = model.gridEdits().commit(GridEdit::create(at(18, 10), at(18, 11), u"Lunch"_s, u"work"_s));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(eventsPath()) == 1; }));

        switchToOther(model);
        const int loads = model.generation();
        m_server.release(eventsPath());
        await(std::move(task));
        runOut();

        QVERIFY(!titled(model, u"Lunch"_s));
        QVERIFY(!model.editState().selection());
        QVERIFY(!model.gridDrafts().draftPreview());
        QCOMPARE(model.generation(), loads);
        QVERIFY(writesTo(m_other).isEmpty());
        nothingWritten(model);
    }

    // A creation whose queued edits are still being sent when the model
    // moves on is made on the server it was drawn on, with that server's
    // key, and nothing of it shows on the next one. Refused there, what the
    // user filled in comes back when the model is on its account again.
    void creationCutBySwitch_data()
    {
        QTest::addColumn<bool>("sameServer");
        QTest::addColumn<bool>("refused");
        QTest::addRow("another server, made") << false << false;
        QTest::addRow("another server, refused") << false << true;
        QTest::addRow("another account, made") << true << false;
        QTest::addRow("another account, refused") << true << true;
    }
    void creationCutBySwitch()
    {
        QFETCH(bool, sameServer);
        QFETCH(bool, refused);
        CalendarModel model;
        open(model, { timed(u"a"_s, 16, 9) });
        model.editQueue().queueChange(
            EventRef { u"work"_s, u"a"_s }, std::nullopt, at(16, 10), at(16, 11), std::nullopt);
        if (refused)
            m_server.onAdmin(u"POST"_s, u"calendar-events"_s, FakeServer::Reply::error(400, u"No room"_s));
        m_server.holdNext(eventsPath());
        auto task = model.gridEdits().commit(GridEdit::create(at(18, 10), at(18, 11), u"Lunch"_s, u"work"_s));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(eventsPath()) == 1; }));
        QCOMPARE(writesTo(m_server).size(), 1);
        QCOMPARE(writesTo(m_server).first().method, u"PATCH"_s);

        switchTo(model, sameServer ? otherAccountOf(m_server) : connectionTo(m_other));
        const int loads = model.generation();
        m_server.release(eventsPath());
        await(std::move(task));
        runOut();

        QList<FakeServer::Request> made;
        for (const FakeServer::Request& request : writesTo(m_server))
            if (request.method == u"POST"_s)
                made.append(request);
        QCOMPARE(made.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(made.first().body).object().value(u"title"_s).toString(), u"Lunch"_s);
        QCOMPARE(made.first().header("authorization"), QByteArray("Bearer k1"));
        QVERIFY(writesTo(m_other).isEmpty());
        QVERIFY(!titled(model, u"Lunch"_s));
        QVERIFY(!model.editState().selection());
        QVERIFY(!model.gridDrafts().draftPreview());
        QCOMPARE(model.generation(), loads);
        nothingWritten(model);

        switchTo(model, connectionTo(m_server));
        if (!refused) {
            QVERIFY(!model.gridDrafts().draftPreview());
            return;
        }
        QVERIFY(model.gridDrafts().draftPreview());
        QCOMPARE(model.gridDrafts().draftPreview()->title, u"Lunch"_s);
        QCOMPARE(model.gridDrafts().draftPreview()->start, at(18, 10));
        QVERIFY(model.editState().selection() && model.editState().selection()->isDraft());
    }

    // A command whose question is answered after the connection changed
    // stops: the event of the same id on the other server keeps its title and
    // times, and nothing is queued, held, recorded or sent there.
    void questionAnsweredAfterSwitch_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addRow("move") << u"move"_s << u"This event"_s;
        QTest::addRow("rename") << u"rename"_s << u"This event"_s;
        QTest::addRow("repeat") << u"repeat"_s << u"This and following events"_s;
        QTest::addRow("change") << u"change"_s << u"This event"_s;
        QTest::addRow("delete") << u"delete"_s << u"This event"_s;
    }
    void questionAnsweredAfterSwitch()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        CalendarModel model;
        const CalendarEvent occurrence = timed(u"s_1"_s, 16, 9, u"work"_s, u"s"_s);
        open(model, { occurrence });
        ModelServerSwitchHeldQuestions questions;
        model.setQuestions(&questions);
        const EventRef ref { u"work"_s, u"s_1"_s };
        if (command == u"move"_s)
            model.gridEdits().commit(GridEdit::move(ref, at(17, 9), at(17, 10)));
        else if (command == u"rename"_s)
            model.gridEdits().rename(ref, u"Renamed"_s);
        else if (command == u"repeat"_s)
            model.gridEdits().setRepeat(ref, RepeatRule::daily(), {});
        else if (command == u"change"_s)
            model.gridEdits().changeEvent(ref, u"Renamed"_s);
        else
            model.gridEdits().deleteEvent(ref);
        QVERIFY(nettest::pumpUntil([&] { return questions.asked == 1; }));

        switchToOther(model);
        model.setEvents({ occurrence }); // the other server lists an event of that id
        questions.answer = answer;
        QVERIFY(nettest::pumpUntil([&] { return !questions.answer; }));
        runOut();

        QCOMPARE(model.events().size(), 1);
        const CalendarEvent shown = model.events().first();
        QCOMPARE(shown.title, occurrence.title);
        QCOMPARE(shown.start, occurrence.start);
        QCOMPARE(shown.end, occurrence.end);
        QCOMPARE(shown.calendarId, occurrence.calendarId);
        QVERIFY(writesTo(m_other).isEmpty());
        QVERIFY(writesTo(m_server).isEmpty());
        nothingWritten(model);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelServerSwitch)
#include "tst_ModelServerSwitch.moc"
