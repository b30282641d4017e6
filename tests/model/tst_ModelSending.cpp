/*
 * Drives the model's edit queue against a fake server and checks what goes out, in which order,
 * and where an edit ends up after the answer. A test queues edits, then starts a send by moving
 * the hand-driven clock or by calling sendQueued(), and compares the server's recorded requests
 * with the queued, sending, settling and stuck lists. Replies have to be set up before the send
 * they answer, and the first load has to be over before requests are counted. Waits on the network
 * run the event loop through pumpUntil, while the queue's own delays pass by moving the clock.
 */
#include "ModelServerSupport.h"
#include "TestMain.h"

#include "model/queue/EditQueueSection.h"
#include "model/queue/OutboxWriter.h"
#include "phrase/RepeatRule.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace {

// A body that is not a JSON object, or has no such key, gives an empty string, so a bad request
// shows up in the comparison as "PATCH " with nothing behind it.
QString eventIdOf(const FakeServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object().value(u"eventId"_s).toString();
}

// An edit without a title is listed by its event id, so the result has one entry for every edit
// and its length and order can be compared.
QStringList modelSendingTitlesOf(const QList<QueuedEdit>& edits)
{
    QStringList titles;
    for (const QueuedEdit& edit : edits)
        titles.append(edit.title.value_or(edit.ref.eventId));
    return titles;
}

/// The messages written while it lives.
class LogCapture {
public:
    // The list is shared by all captures and outlives them, so it is emptied first; otherwise the
    // second row of a data-driven test would find the lines of the first.
    LogCapture()
    {
        s_lines.clear();
        // Messages are kept and not passed on to the earlier handler, so they do not appear in the
        // test output meanwhile.
        m_old = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            s_lines.append({ type, text });
        });
    }
    // Puts back the handler found at construction. Captures that overlap must therefore end in
    // reverse order, or an outdated handler stays installed.
    ~LogCapture() { qInstallMessageHandler(m_old); }
    // Hands out a copy, so a message written while the caller walks through the lines does not
    // disturb the walk.
    static QList<std::pair<QtMsgType, QString>> lines() { return s_lines; }

private:
    // Static because Qt takes the message handler as a plain function pointer: the lambda can
    // capture nothing and has no other way to reach the list.
    static inline QList<std::pair<QtMsgType, QString>> s_lines;
    QtMessageHandler m_old = nullptr;
};

} // namespace

// m_server plays the account's own server and m_other a second one that a stopped send must not
// reach; m_env.clock is the time the queue's delays run on.
class TestModelSending : public ServerModelSuite {
    Q_OBJECT

private:
    // Without a method every request to the events path counts. Requests are counted when the
    // server has heard them, whatever it answers: a dropped or refused one is in the list too.
    QList<FakeServer::Request> sent(const QString& method = {}) const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s)))
            if (method.isEmpty() || request.method == method)
                found.append(request);
        return found;
    }
    // Method and event id are joined, as in "PATCH a", so one list comparison checks the kind of
    // request, its target and the order.
    QStringList sentIds() const
    {
        QStringList ids;
        for (const FakeServer::Request& request : sent())
            ids.append(request.method + u' ' + eventIdOf(request));
        return ids;
    }
    /// Answers changes of `failing` with `reply`, all others with success.
    void failFor(const QString& failing, const FakeServer::Reply& reply)
    {
        // The id and the reply are captured by value because the handler is called long after
        // failFor() has returned. It stays in force for later sends, so tests that want a retry to
        // succeed call serveCatalogue() first.
        m_server.onAdmin(u"PATCH"_s, u"calendar-events"_s, [failing, reply](const FakeServer::Request& request) {
            return eventIdOf(request) == failing ? reply : FakeServer::Reply::json("{}");
        });
    }
    /// Connects to the test server and waits out the first load, whose event
    /// list would otherwise race with the sends under test.
    void connectLoaded(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        QVERIFY(nettest::pumpUntil([&] { return !model.loading(); }));
    }
    // Moves the clock and then lets the model settle, so that a check on the next line sees what
    // the timers that came due have started.
    void advance(std::chrono::milliseconds by)
    {
        m_env.clock->advance(by);
        ModelEnvironment::settle();
    }

private Q_SLOTS:
    // The queue goes one second after the last of a burst of edits, once.
    void oneSendAfterQuickEdits()
    {
        CalendarModel model;
        connectLoaded(model);
        // The edits fall at 0, 400 and 800 ms, each within a second of the one before, so the wait
        // starts anew twice.
        model.editQueue().queueChange(refOf(u"a"_s), u"A"_s, std::nullopt, std::nullopt, std::nullopt);
        advance(400ms);
        model.editQueue().queueChange(refOf(u"b"_s), u"B"_s, std::nullopt, std::nullopt, std::nullopt);
        advance(400ms);
        model.editQueue().queueChange(refOf(u"c"_s), u"C"_s, std::nullopt, std::nullopt, std::nullopt);
        // This brings the time to 1799 ms, 999 ms after the last edit. A delay counted from the
        // first edit would have sent at 1000 ms and fail the next check.
        advance(999ms);
        QVERIFY(sent().isEmpty());
        advance(1ms);
        // Three requests heard are not enough: the sending list empties only when the answers are
        // in, and the checks below need the send to be over.
        QVERIFY(nettest::pumpUntil([&] { return model.editQueue().sendingEdits().isEmpty() && sent().size() == 3; }));
        QCOMPARE(sentIds(), (QStringList { u"PATCH a"_s, u"PATCH b"_s, u"PATCH c"_s }));
        // (Whether "b" still settles depends on the reloads that follow: the test
        // server lists no such event, so its copy settles as soon as one answers.)
        QVERIFY(!model.editQueue().editsWaiting(refOf(u"b"_s)));
        // Five idle seconds show that no second timer was left behind by the earlier edits.
        advance(5s);
        QCOMPARE(sent().size(), 3);
    }

    // A passing failure puts the failed edit and those behind it first in the
    // queue, ahead of edits queued during the send, and tries again in 10 s.
    void passingFailureRetries()
    {
        // A dropped connection gives no verdict on the edit, so it counts as a passing failure,
        // unlike the 422 in refusalSetsAside().
        failFor(u"b"_s, FakeServer::Reply::drop());
        CalendarModel model;
        connectLoaded(model);
        for (const QString& id : { u"a"_s, u"b"_s, u"c"_s })
            model.editQueue().queueChange(refOf(id), id.toUpper(), std::nullopt, std::nullopt, std::nullopt);
        // Started without waiting for its end, so that "d" is queued while the batch of "a", "b"
        // and "c" is under way.
        auto call = nettest::start(model.editQueue().sendQueued());
        model.editQueue().queueChange(refOf(u"d"_s), u"D"_s, std::nullopt, std::nullopt, std::nullopt);
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));

        // The result is true although the batch broke off, because "a" was saved; a send that
        // saves nothing gives false, as in stuckEditsRetryOrDiscard().
        QCOMPARE(call->outcome->value, std::optional(true));
        // "c" was not tried: a passing failure stops the batch, which keeps later edits from
        // overtaking the failed one.
        QCOMPARE(sentIds(), (QStringList { u"PATCH a"_s, u"PATCH b"_s }));
        QCOMPARE(modelSendingTitlesOf(model.editQueue().queuedEdits()), (QStringList { u"B"_s, u"C"_s, u"D"_s }));
        QVERIFY(model.editQueue().sendingEdits().isEmpty());
        QVERIFY(model.editQueue().settling().contains(u"a"_s));
        QVERIFY(!model.error());

        // Replaces the failing handler, so that the retry of "b" is accepted.
        m_server.serveCatalogue();
        // One millisecond short of the 10 s; still the two requests of the first attempt.
        advance(9999ms);
        QCOMPARE(sent().size(), 2);
        advance(1ms);
        // Five requests are the two of the first attempt plus "b", "c" and "d" in the retry; "a"
        // was accepted and does not go again.
        QVERIFY(nettest::pumpUntil([&] { return model.editQueue().queuedEdits().isEmpty() && sent().size() == 5; }));
        QCOMPARE(sentIds().mid(2), (QStringList { u"PATCH b"_s, u"PATCH c"_s, u"PATCH d"_s }));
    }

    // A refused edit is set aside with the server's reason; the rest still go.
    void refusalSetsAside()
    {
        failFor(u"b"_s, FakeServer::Reply::error(422, u"Event not found"_s));
        CalendarModel model;
        connectLoaded(model);
        for (const QString& id : { u"a"_s, u"b"_s, u"c"_s })
            model.editQueue().queueChange(refOf(id), id.toUpper(), std::nullopt, std::nullopt, std::nullopt);
        // Set up after the edits are queued, since the test is about the changes the send reports.
        QSignalSpy changed(&model, &CalendarModel::changed);
        const auto outcome = nettest::run(model.editQueue().sendQueued());

        QCOMPARE(outcome.value, std::optional(true));
        QCOMPARE(sentIds(), (QStringList { u"PATCH a"_s, u"PATCH b"_s, u"PATCH c"_s }));
        QCOMPARE(modelSendingTitlesOf(model.editQueue().stuckEdits()), QStringList { u"B"_s });
        QCOMPARE(model.error(), std::optional(u"A change couldn’t be saved (Event not found). It’s kept, not lost."_s));
        // Accepted edits move on to settling, while the refused one must be in the stuck list
        // alone: neither settling, nor sending, nor waiting.
        QVERIFY(model.editQueue().settling().contains(u"a"_s));
        QVERIFY(model.editQueue().settling().contains(u"c"_s));
        QVERIFY(!model.editQueue().settling().contains(u"b"_s));
        QVERIFY(model.editQueue().sendingEdits().isEmpty());
        QVERIFY(!model.editQueue().editsWaiting(refOf(u"b"_s)));
        ModelEnvironment::settle();
        // The changes may be spread over several signals, so one that names the stuck edits is
        // enough.
        const bool heard = std::any_of(changed.cbegin(), changed.cend(), [](const QList<QVariant>& args) {
            return args.at(0).value<CalendarModel::Changes>().has(CalendarModel::Field::StuckEdits);
        });
        QVERIFY(heard);
    }

    // Refused edits can be sent again (first in the queue) or dropped.
    void stuckEditsRetryOrDiscard()
    {
        failFor(u"a"_s, FakeServer::Reply::error(422, u"Busy"_s));
        CalendarModel model;
        connectLoaded(model);
        model.editQueue().queueChange(refOf(u"a"_s), u"A"_s, std::nullopt, std::nullopt, std::nullopt);
        // The only edit was refused, so nothing was saved and the result is false.
        QCOMPARE(nettest::run(model.editQueue().sendQueued()).value, std::optional(false));
        QCOMPARE(model.editQueue().stuckEdits().size(), 1);

        m_server.serveCatalogue();
        // No sendQueued() and no clock step follow: the retry starts the send by itself.
        model.editQueue().retryStuckEdits();
        QVERIFY(nettest::pumpUntil([&] { return sent().size() == 2 && model.editQueue().sendingEdits().isEmpty(); }));
        QVERIFY(model.editQueue().stuckEdits().isEmpty());
        QVERIFY(model.editQueue().settling().contains(u"a"_s));

        // Placed straight into the stuck list, so the discard can be checked without another
        // refusal. Afterwards the queue must be empty too, which shows the edit was dropped and
        // not queued again.
        model.editQueue().setStuckEdits({ QueuedEdit::deletion(refOf(u"x"_s), std::nullopt) });
        model.editQueue().discardStuckEdits();
        QVERIFY(model.editQueue().stuckEdits().isEmpty());
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
    }

    // Which failures are passing (tried again) and which are refusals.
    void worthRetrying_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<bool>("retry");
        // Failures of the network itself say nothing about the edit, so these codes are tried
        // again, a cancelled request included.
        for (const NetworkError::Code code : { NetworkError::Code::TimedOut, NetworkError::Code::Cancelled,
                 NetworkError::Code::BadServerResponse, NetworkError::Code::Unknown })
            QTest::addRow("network %s", qPrintable(toString(code)))
                << std::make_exception_ptr(NetworkError(code)) << true;
        QTest::newRow("unreachable") << std::make_exception_ptr(APIError::unreachable()) << true;
        QTest::newRow("unauthorized") << std::make_exception_ptr(APIError::unauthorized()) << true;
        QTest::newRow("google lapsed") << std::make_exception_ptr(APIError::googleLapsed()) << true;
        // Here the server has answered with a reason, and the same edit would meet the same
        // answer; it is set aside instead.
        QTest::newRow("server message") << std::make_exception_ptr(APIError::server(u"No"_s)) << false;
        QTest::newRow("not orvanta") << std::make_exception_ptr(APIError::notOrvanta()) << false;
        // An exception of an unfamiliar type counts as a refusal, so it cannot keep the queue
        // retrying for ever.
        QTest::newRow("other") << std::make_exception_ptr(std::runtime_error("x")) << false;
    }
    void worthRetrying()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(bool, retry);
        QCOMPARE(EditQueueSection::worthRetrying(failure), retry);
    }

    // A change and a later deletion of one event, in two overlapping sends,
    // reach the server in queue order: the second send waits for the first.
    void overlappingSendsKeepOrder()
    {
        // Declared before the model, so they outlive it; the handlers below write to them by
        // reference.
        QElapsedTimer sinceChange;
        qint64 deletionAfter = -1;
        m_server.onAdmin(u"PATCH"_s, u"calendar-events"_s, [&](const FakeServer::Request&) {
            // The time runs from the moment the server hears the change, and its answer is held
            // back for 300 ms to leave a gap the deletion could slip into.
            sinceChange.start();
            return FakeServer::Reply::json("{}").after(300ms);
        });
        m_server.onAdmin(u"DELETE"_s, u"calendar-events"_s, [&](const FakeServer::Request&) {
            // A deletion heard before any change gives -1, which fails the check on the gap as
            // well.
            deletionAfter = sinceChange.isValid() ? sinceChange.elapsed() : -1;
            return FakeServer::Reply::json("{}");
        });
        CalendarModel model;
        connectLoaded(model);
        model.editQueue().queueChange(refOf(u"a"_s), u"A"_s, std::nullopt, std::nullopt, std::nullopt);
        auto first = nettest::start(model.editQueue().sendQueued());
        // Queued after the first send took the change, so the two edits travel in separate
        // batches.
        model.editQueue().queueDelete(refOf(u"a"_s));
        auto second = nettest::start(model.editQueue().sendQueued());
        QVERIFY(nettest::pumpUntil([&] { return first->outcome->done && second->outcome->done; }));
        QCOMPARE(sentIds(), (QStringList { u"PATCH a"_s, u"DELETE a"_s }));
        // A second send that did not wait would arrive after a few milliseconds. The limit is 250
        // and not 300 to leave room for timer inaccuracy.
        QVERIFY2(deletionAfter >= 250, qPrintable(QString::number(deletionAfter)));
        QCOMPARE(second->outcome->value, std::optional(true));
    }

    // A send that finds another connection after an await stops: nothing of
    // it reaches the new lists, settling or error, and the old server's
    // outbox still holds the batch.
    void connectionChangeStopsSend()
    {
        // The late answer leaves 200 ms in which the connection can be changed while the request
        // is still open.
        m_server.onAdmin(u"PATCH"_s, u"calendar-events"_s, FakeServer::Reply::error(422, u"Refused"_s).after(200ms));
        CalendarModel model;
        connectLoaded(model);
        model.editQueue().restoreOutbox();
        // The path is taken while the first server is connected, because the file to check at the
        // end is that server's.
        const QString outbox = *model.editQueue().outboxFile();
        model.editQueue().queueChange(refOf(u"a"_s), u"A"_s, std::nullopt, std::nullopt, std::nullopt);
        auto call = nettest::start(model.editQueue().sendQueued());
        // The switch must come after the server heard the request and before its answer; switching
        // earlier would test a send that never began.
        QVERIFY(nettest::pumpUntil([&] { return !sent().isEmpty(); }));
        model.setConnection(connectionTo(m_other));
        QVERIFY(nettest::pumpUntil([&] { return call->outcome->done; }));

        // Even though the server did answer, the stopped send reports nothing saved.
        QCOMPARE(call->outcome->value, std::optional(false));
        QVERIFY(model.editQueue().stuckEdits().isEmpty());
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(model.editQueue().settling().isEmpty());
        QVERIFY(!model.error());
        QVERIFY(m_other.requestsTo(FakeServer::adminPath(u"calendar-events"_s)).isEmpty());
        // The outbox is written in the background, so reading the file before the writer is done
        // could find an older state.
        OutboxWriter::shared().waitForDone();
        QFile file(outbox);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"A\""));
    }

    // While the server is out of step with Google nothing is sent and no retry is armed.
    void googleLapseHoldsQueue()
    {
        CalendarModel model;
        connectLoaded(model);
        // The lapse is reported to the shared reach object, not to this model; the send has to
        // respect it all the same.
        ServerReach::shared().google(GoogleLapse { u"Out of step"_s, std::nullopt });
        model.editQueue().queueChange(refOf(u"a"_s), u"A"_s, std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(nettest::run(model.editQueue().sendQueued()).value, std::optional(false));
        QCOMPARE(model.editQueue().queuedEdits().size(), 1);
        // Queueing an edit normally arms the one-second send; during a lapse no timer may be left,
        // or it would fire to no purpose.
        QVERIFY(!model.editQueue().editFlush());
        QVERIFY(sent().isEmpty());
    }

    // The place of an event goes to the debug log only.
    void locationLoggedAtDebugOnly_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::newRow("default") << false;
        QTest::newRow("debug on") << true;
    }
    void locationLoggedAtDebugOnly()
    {
        QFETCH(bool, debug);
        // The suites run with debug output off; this turns it on for the timing log alone.
        static QLoggingCategory::CategoryFilter plain = nullptr;
        if (debug) {
            plain = QLoggingCategory::installFilter(nullptr); // the filter that reads the rules
            // The lambda calls the earlier filter first and then turns on one category. "plain"
            // must be set by now, because Qt runs a new filter at once over the categories already
            // registered.
            QLoggingCategory::installFilter([](QLoggingCategory* category) {
                plain(category);
                if (qstrcmp(category->categoryName(), "com.tolva.perf") == 0)
                    category->setEnabled(QtDebugMsg, true);
            });
        }
        CalendarModel model;
        connectLoaded(model);
        // The id has 11 characters, so the expected log line can show that it is cut to the first
        // 8, "abcdefgh".
        model.editQueue().queueChange(refOf(u"abcdefghijk"_s), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            QJsonObject { { u"location"_s, u"Room 1"_s } });
        {
            // Begins after the load, so its messages are not captured; the block ends the capture
            // before the test returns.
            LogCapture capture;
            nettest::run(model.editQueue().sendQueued());
            // Put back before the checks, since a failing check returns at once and would leave
            // debug output on for the tests that follow.
            if (debug)
                QLoggingCategory::installFilter(plain);
            QList<std::pair<QtMsgType, QString>> located;
            for (const auto& line : LogCapture::lines())
                if (line.second.startsWith(u"location sent: "_s))
                    located.append(line);
            QCOMPARE(located.size(), debug ? 1 : 0);
            if (debug) {
                QCOMPARE(located.first().first, QtDebugMsg);
                QCOMPARE(located.first().second, u"location sent: abcdefgh “Room 1”"_s);
            }
        }
    }

    // Quitting sends a held repeat change and the queue at once.
    void quitFlushSendsEverything()
    {
        CalendarModel model;
        connectLoaded(model);
        QVERIFY(!model.editQueue().hasUnsentEdits());
        // A repeat change that is held back is not part of the queue, yet it must count as unsent,
        // or quitting would lose it.
        PendingRepeat held;
        held.ref = refOf(u"r"_s);
        held.rule = RepeatRule::daily();
        held.original.title = u"Standup"_s;
        held.base.title = u"Standup"_s;
        model.editQueue().setPendingRepeat(held);
        QVERIFY(model.editQueue().hasUnsentEdits());
        model.editQueue().queueChange(refOf(u"a"_s), u"A"_s, std::nullopt, std::nullopt, std::nullopt);

        // The clock is not moved: the flush may not wait for the one-second delay.
        nettest::runVoid(model.editQueue().flushForQuit());

        // The held change goes behind the edits already queued, although it was set before "a" was
        // queued.
        QCOMPARE(sentIds(), (QStringList { u"PATCH a"_s, u"PATCH r"_s }));
        QVERIFY(!model.editQueue().hasUnsentEdits());
        QVERIFY(model.editQueue().sendingEdits().isEmpty());
    }
};

TOLVA_TEST_GUILESS_MAIN(TestModelSending)
#include "tst_ModelSending.moc"
