/*
 * Drives an InspectorView against a real CalendarModel and a fake server, and checks what the card
 * shows at once, what it sends and which undo steps it leaves. Most tests set the server's answer
 * for the event detail, open the model, build the card through cardFor(), call save() and then let
 * sendAll() push the queue out to the server. The request bodies, the edit queue, the undo history
 * and the captured log lines are the evidence. The order matters: the detail answer has to be in
 * place before the card appears, and changes to the server, connection or question answers come
 * only after the detail has loaded.
 */
#include "GridEditSupport.h"
#include "TestMain.h"
#include "model/EditQueueSection.h"
#include "model/EditStateSection.h"
#include "model/UndoSection.h"
#include "model/WorkspaceTestSupport.h"
#include "model/WorkspacesSection.h"

#include "app/panel/CardView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace {

// Two calls for the same event give the same key, so tests build the selection afresh and still
// compare it by key, as the retarget test does.
Selection cardSaveSelected(const CalendarEvent& event)
{
    return Selection { CalendarModel::eventKey(event), Selection::Event { event }, QRectF(10, 20, 30, 40) };
}

// The server's answer to a detail request. Its defaults decide what shown() gives for an untouched
// event: busy, confidential, colour 3, "About". Passing std::nullopt for the colour leaves the key
// out altogether instead of writing a null.
QByteArray cardSaveDetailJson(
    const QString& id, const QString& location, const std::optional<QString>& colorId = u"3"_s)
{
    QJsonObject detail { { u"calendarId"_s, u"work"_s }, { u"eventId"_s, id }, { u"title"_s, id.toUpper() },
        { u"description"_s, u"About"_s }, { u"location"_s, location }, { u"free"_s, false },
        { u"visibility"_s, u"confidential"_s }, { u"allDay"_s, false }, { u"start"_s, u"2026-12-16T08:00:00Z"_s },
        { u"end"_s, u"2026-12-16T09:00:00Z"_s },
        { u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray {} } } },
        { u"defaultReminders"_s, QJsonArray {} },
        { u"attendees"_s, QJsonArray { QJsonObject { { u"email"_s, u"ann@x.org"_s } } } }, { u"canEdit"_s, true } };
    // An absent key, not an empty string, stands for an event with no colour of its own.
    if (colorId)
        detail.insert(u"colorId"_s, *colorId);
    return QJsonDocument(detail).toJson(QJsonDocument::Compact);
}

/// "Room 1", whose location text is "Room 1, Main St".
Workspace roomOne()
{
    return workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room 1"_s) }, u"Main St"_s);
}

/// The shown fields of a detail, as one comparable text.
QString shown(const EventDetail& detail)
{
    return QStringList { detail.free ? u"free"_s : u"busy"_s, detail.visibility, detail.colorId.value_or(u"-"_s),
        detail.location, detail.description }
        .join(u'|');
}

/// The perf lines written while it lives, with their level.
struct PerfLines {
    // Static because Qt takes the filter and the message handler as plain function pointers, and a
    // lambda can become one only if it captures nothing. It follows that two of these must not
    // live at once: the second would clear the lines of the first and overwrite its saved
    // handlers.
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;
    static inline QLoggingCategory::CategoryFilter previousFilter = nullptr;

    PerfLines()
    {
        // Lines outlive the object that gathered them, so each new one starts by dropping those of
        // the test row before.
        lines.clear();
        // The suites' environment turns debug output off; this log's is wanted here.
        previousFilter = QLoggingCategory::installFilter([](QLoggingCategory* category) {
            // Qt runs a new filter over the categories already registered before installFilter()
            // returns, so on first use this is still null here.
            if (previousFilter)
                previousFilter(category);
            // Comes after the previous filter, which could otherwise switch the category off
            // again.
            if (QByteArray(category->categoryName()) == "com.tolva.perf")
                category->setEnabled(QtDebugMsg, true);
        });
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // Messages of other categories are dropped, not handed on to the previous handler,
            // while this object lives. The level is put in front of the text so that a comparison
            // of the line also checks the level.
            if (QByteArray(context.category) == "com.tolva.perf")
                lines.append((type == QtDebugMsg ? u"debug: "_s : u"other: "_s) + text);
        });
    }
    // Both hooks are global to the process, so they go back here even when a failed check leaves
    // the test early.
    ~PerfLines()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::installFilter(previousFilter);
    }
};

} // namespace

class TestInspectorSave : public GridEditSuite {
    Q_OBJECT

private:
    /// A card for `event`, selected and on screen, its detail loaded.
    std::unique_ptr<InspectorView> cardFor(CalendarModel& model, const CalendarEvent& event)
    {
        // The model's selection and the card's are set to the same event, as they are when a user
        // opens a card.
        model.editState().setSelection(cardSaveSelected(event));
        auto card = std::make_unique<InspectorView>(model, cardSaveSelected(event));
        card->appear();
        // The detail comes over the network, so the event loop has to run until it is there. The
        // settle after it lets work started by its arrival finish before the test acts.
        nettest::pumpUntil([&] { return card->detail().has_value(); });
        ModelEnvironment::settle();
        return card;
    }

    // Stays in force for later readings too, until another answer is set for the same path. The
    // default location is the text that roomOne() gives its resource.
    void answerDetail(const QString& id, const QString& location = u"Room 1, Main St"_s)
    {
        m_server.onAdmin(
            u"GET"_s, u"calendar-events/detail"_s, FakeServer::Reply::json(cardSaveDetailJson(id, location)));
    }

    /// The bodies of the event changes the server received.
    QList<QJsonObject> patches() const
    {
        QList<QJsonObject> bodies;
        for (const FakeServer::Request& request : sent(u"PATCH"_s))
            bodies.append(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    /// Sends what the model queued and waits for the server to have it.
    void sendAll(CalendarModel& model)
    {
        // The edit may still be queued or may already have gone out, so either one ends the wait.
        // The clock is then moved on by hand, which lets a delayed send go without five real
        // seconds passing.
        QVERIFY(nettest::pumpUntil([&] { return !model.editQueue().queuedEdits().isEmpty() || !patches().isEmpty(); }));
        m_env.clock->advance(5s);
        QVERIFY(nettest::pumpUntil([&] { return !patches().isEmpty(); }));
    }

private Q_SLOTS:
    // Each row's patch: what the card shows at once, what goes to the
    // server (nulls kept) and the undo step it records.
    void save_data()
    {
        // Column names must match the QFETCH variables in the test, and the types too, as QtTest
        // looks them up by name at run time.
        QTest::addColumn<QJsonObject>("props");
        QTest::addColumn<QString>("shownNow");
        const QString before = u"busy|confidential|3|Room 1, Main St|About"_s;
        QTest::addRow("free") << QJsonObject { { u"free"_s, true } } << u"free|confidential|3|Room 1, Main St|About"_s;
        QTest::addRow("visibility") << QJsonObject { { u"visibility"_s, u"public"_s } }
                                    << u"busy|public|3|Room 1, Main St|About"_s;
        QTest::addRow("colour") << QJsonObject { { u"colorId"_s, u"7"_s } }
                                << u"busy|confidential|7|Room 1, Main St|About"_s;
        QTest::addRow("colour cleared") << QJsonObject { { u"colorId"_s, QJsonValue::Null } }
                                        << u"busy|confidential|-|Room 1, Main St|About"_s;
        QTest::addRow("location") << QJsonObject { { u"location"_s, u"Cafe"_s }, { u"resource"_s, QJsonValue::Null } }
                                  << u"busy|confidential|3|Cafe|About"_s;
        QTest::addRow("description") << QJsonObject { { u"description"_s, u"Agenda"_s } }
                                     << u"busy|confidential|3|Room 1, Main St|Agenda"_s;
        // Both reminder rows expect the untouched text, since shown() has no place for reminders;
        // what they check is the body sent and the undo step.
        QTest::addRow("reminders wait for the reading") << QJsonObject {
            { u"reminders"_s, QJsonArray { QJsonObject { { u"minutes"_s, 10 }, { u"method"_s, u"popup"_s } } } }
        } << before;
        QTest::addRow("reminders default") << QJsonObject { { u"reminders"_s, QJsonValue::Null } } << before;
    }
    void save()
    {
        QFETCH(QJsonObject, props);
        QFETCH(QString, shownNow);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s);
        auto card = cardFor(model, event);
        card->save(props);
        // Compared before the event loop runs again, so the new text can only come from the card
        // itself and not from a server reading.
        QCOMPARE(shown(*card->detail()), shownNow);
        sendAll(model);
        const QJsonObject body = patches().first();
        // QJsonObject equality tells a null value from a missing key, so a row such as colorId
        // null fails if the null is lost on the way.
        QCOMPARE(body.value(u"props"_s).toObject(), props);
        QVERIFY(!body.value(u"notify"_s).toBool());
        QCOMPARE(stepNames(model), QStringList { u"Change"_s });
    }

    // The undo of a location names the resource the old location named, or null.
    void undoResource_data()
    {
        QTest::addColumn<QString>("oldLocation");
        QTest::addColumn<QJsonValue>("undoResource");
        // The spaces around the text check two things: the resource is still found as r1, and the
        // undo brings back the location exactly as it was, spaces included.
        QTest::addRow("named a resource") << u" Room 1, Main St "_s << QJsonValue(u"r1"_s);
        QTest::addRow("named none") << u"Home"_s << QJsonValue(QJsonValue::Null);
    }
    void undoResource()
    {
        QFETCH(QString, oldLocation);
        QFETCH(QJsonValue, undoResource);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        // The resources must be known before the save, because the undo step has to match the old
        // location text against them.
        model.workspaces().setWorkspaces({ roomOne() });
        answerDetail(u"a"_s, oldLocation);
        auto card = cardFor(model, event);
        card->save(QJsonObject { { u"location"_s, u"Cafe"_s }, { u"resource"_s, QJsonValue::Null } });
        sendAll(model);
        QCOMPARE(stepNames(model), QStringList { u"Change"_s });
        // The first change has already been sent, so the last queued edit after the replay is the
        // undo itself.
        replay(model, model.undoHistory().undoStack().last());
        const QJsonObject back = model.editQueue().queuedEdits().last().props;
        QCOMPARE(back.value(u"location"_s).toString(), oldLocation);
        // A missing key reads as undefined, which is not equal to null, so the "named none" row
        // demands an explicit null.
        QCOMPARE(back.value(u"resource"_s), undoResource);
    }

    // A change that tells the guests records no undo; "response" always notifies.
    void guestUndo_data()
    {
        QTest::addColumn<QJsonObject>("props");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("recorded");
        const QJsonArray guests { QJsonObject { { u"email"_s, u"bo@x.org"_s } } };
        QTest::addRow("guests told") << QJsonObject { { u"attendees"_s, guests } } << true << false;
        QTest::addRow("guests not told") << QJsonObject { { u"attendees"_s, guests } } << false << true;
        // Notifies just like the "guests told" row yet keeps its undo step, so it is the changed
        // field together with the notify flag that decides, not the flag alone.
        QTest::addRow("response") << QJsonObject { { u"response"_s, u"accepted"_s } } << true << true;
    }
    void guestUndo()
    {
        QFETCH(QJsonObject, props);
        QFETCH(bool, notify);
        QFETCH(bool, recorded);
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        answerDetail(u"a"_s);
        auto card = cardFor(model, event);
        card->save(props, notify);
        sendAll(model);
        QCOMPARE(patches().first().value(u"notify"_s).toBool(), notify);
        QCOMPARE(stepNames(model).size(), recorded ? 1 : 0);
    }

    // Before its detail the card still sends, with no undo; a draft sends nothing.
    void withoutDetailOrRef()
    {
        CalendarModel model;
        const CalendarEvent event = timed(u"a"_s, 16, 9);
        open(model, { event });
        // Holding the reply keeps the card without a detail for the whole first half, so there are
        // no old values from which an undo could be built.
        m_server.holdNext(FakeServer::adminPath(u"calendar-events/detail"_s));
        model.editState().setSelection(cardSaveSelected(event));
        InspectorView early(model, cardSaveSelected(event));
        early.appear();
        early.save(QJsonObject { { u"free"_s, true } });
        QVERIFY(!early.detail());
        sendAll(model);
        QVERIFY(stepNames(model).isEmpty());

        // Removes the first half's PATCH, which would otherwise count against the draft below.
        m_server.clearRequests();
        PerfLines log;
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorView drafted(model, draft);
        drafted.appear();
        // A location is used because that is the change that writes a timing line, so the empty
        // log shows that the save stopped before that point.
        drafted.save(QJsonObject { { u"location"_s, u"Cafe"_s } });
        m_env.clock->advance(5s);
        ModelEnvironment::settle();
        // Nothing arriving cannot be waited for, so the clock moves past the send delay and a
        // little real time is given for a stray request to reach the server.
        QTest::qWait(30);
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        QVERIFY(patches().isEmpty());
        QVERIFY(PerfLines::lines.isEmpty());
    }

    // The location line goes to the timing log at debug level only.
    void locationLog_data()
    {
        QTest::addColumn<QJsonObject>("props");
        QTest::addColumn<QString>("line");
        // The three rows tell apart a resource key that is absent ("-"), null ("null") and set
        // (its id). Only the first eight characters of the event id appear: 3f9a0c12abcdef becomes
        // 3f9a0c12.
        QTest::addRow("no resource key") << QJsonObject { { u"location"_s, u"Room 4"_s } }
                                         << u"debug: location save: 3f9a0c12 “Room 4” resource -"_s;
        QTest::addRow("null resource") << QJsonObject { { u"location"_s, u"Cafe"_s },
            { u"resource"_s, QJsonValue::Null } }
                                       << u"debug: location save: 3f9a0c12 “Cafe” resource null"_s;
        QTest::addRow("resource") << QJsonObject { { u"location"_s, u"Room 1, Main St"_s }, { u"resource"_s, u"r1"_s } }
                                  << u"debug: location save: 3f9a0c12 “Room 1, Main St” resource r1"_s;
    }
    void locationLog()
    {
        QFETCH(QJsonObject, props);
        QFETCH(QString, line);
        CalendarModel model;
        const CalendarEvent event = timed(u"3f9a0c12abcdef"_s, 16, 9);
        open(model, { event });
        answerDetail(u"3f9a0c12abcdef"_s);
        auto card = cardFor(model, event);
        // Made after the card has loaded, so only lines from the save are caught and the list must
        // hold exactly one.
        PerfLines log;
        card->save(props);
        QCOMPARE(PerfLines::lines, QStringList { line });
    }

    // A refused change puts the shown fields back at once, even when the
    // reading that follows fails.
    void refusalPutsBack_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addRow("scope question cancelled") << u"scope"_s;
        QTest::addRow("no connection") << u"offline"_s;
    }
    void refusalPutsBack()
    {
        QFETCH(QString, why);
        CalendarModel model;
        const CalendarEvent event = timed(u"s_1"_s, 16, 9, u"work"_s, u"s"_s);
        open(model, { event });
        answerDetail(u"s_1"_s);
        auto card = cardFor(model, event);
        const QString before = shown(*card->detail());
        // Set only now that the card has its detail. From here on every reading fails, so the old
        // values can come back only from what the card or model kept.
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s, FakeServer::Reply::error(500, u"down"_s));
        if (why == u"scope"_s)
            m_questions.fallback = u"Cancel"_s;
        else
            model.setConnection(std::nullopt);
        card->setLocation(u"Cafe"_s);
        // Changes four shown fields together. Without the put-back the text would read
        // "free|confidential|-|Cafe|New" in place of the "busy|confidential|3|Room 1, Main
        // St|About" it started from.
        card->save(QJsonObject { { u"location"_s, u"Cafe"_s }, { u"resource"_s, QJsonValue::Null }, { u"free"_s, true },
            { u"colorId"_s, QJsonValue::Null }, { u"description"_s, u"New"_s } });
        QVERIFY(nettest::pumpUntil([&] { return shown(*card->detail()) == before; }));
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        // What was typed stays in the field.
        QCOMPARE(card->location(), u"Cafe"_s);
    }

    // A card handed another event while a question about the first is open
    // sends nothing for either once it is answered, as a closed card would.
    void retargetDuringQuestion()
    {
        CalendarModel model;
        const CalendarEvent first = timed(u"a"_s, 16, 9);
        const CalendarEvent second = timed(u"b"_s, 16, 11);
        open(model, { first, second });
        answerDetail(u"a"_s);
        auto card = cardFor(model, first);
        // The answer is to go ahead, so if nothing is sent it is because the card moved on and not
        // because the question was refused.
        m_questions.fallback = u"Send"_s;
        // Runs while the question is open, which puts the switch to the second event between
        // asking and answering.
        m_questions.whenAsked = [&](const ScriptedQuestions::Asked&) {
            model.editState().setSelection(cardSaveSelected(second));
            card->retarget(cardSaveSelected(second), std::nullopt);
        };
        card->setGuest(u"zoe@x.org"_s);
        card->addGuests();
        QVERIFY(nettest::pumpUntil([&] { return !m_questions.asked.isEmpty(); }));
        // The hook holds references to this function's locals while m_questions belongs to the
        // fixture, so it must not stay set after they are gone.
        m_questions.whenAsked = nullptr;
        ModelEnvironment::settle();
        QCOMPARE(card->selection().key, cardSaveSelected(second).key);
        QVERIFY(model.editQueue().queuedEdits().isEmpty());
        // Catches an edit that is merely delayed: the queue is checked first, then the time is
        // moved on and the server checked.
        m_env.clock->advance(5s);
        ModelEnvironment::settle();
        QVERIFY(patches().isEmpty());
    }

    // A draft becomes an event only with a title left after the reading.
    void create_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("made");
        QTest::addRow("blank") << u"   "_s << false;
        // The time is read out of the typed text and nothing is left for a title, so this counts
        // as blank.
        QTest::addRow("only a time") << u"3pm"_s << false;
        QTest::addRow("titled") << u"  Lunch "_s << true;
    }
    void create()
    {
        QFETCH(QString, typed);
        QFETCH(bool, made);
        CalendarModel model;
        open(model, {});
        const Selection draft = Selection::draft(at(18, 9), at(18, 10), {});
        model.editState().setSelection(draft);
        InspectorView card(model, draft);
        card.appear();
        card.setTitle(typed);
        // Lets the typed text be read into the draft before create() looks at it.
        ModelEnvironment::settle();
        card.create();
        // A created draft gives up its selection, while a refused one stays selected so the user
        // can go on typing.
        QCOMPARE(!model.editState().selection().has_value(), made);
        if (!made)
            return;
        // The model makes the event from the preview, with its title trimmed.
        QVERIFY(nettest::pumpUntil([&] { return !sent(u"POST"_s).isEmpty(); }));
        const QJsonObject body = QJsonDocument::fromJson(sent(u"POST"_s).first().body).object();
        QCOMPARE(body.value(u"title"_s).toString(), u"Lunch"_s);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the
// Q_OBJECT code to be built.
TOLVA_TEST_MAIN(TestInspectorSave)
#include "tst_CardSave.moc"
