// The inspector keeps its card across selections and refills it for the next
// event: nothing the card held for one event (a typed text, a picked value, a
// save still waiting, a row's closure) reaches the next one, and what was
// begun on the first is saved once, on the first.
#include "GridEditSupport.h"
#include "TestMain.h"
#include "model/WorkspaceTestSupport.h"
#include "model/grid/EditStateSection.h"
#include "model/queue/EditQueueSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "app/panel/DescriptionField.h"
#include "app/panel/EventCard.h"
#include "app/panel/EventPanel.h"
#include "app/panel/LocationField.h"
#include "app/panel/PanelOverlay.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

namespace {

/// What is typed on the first event: found in whatever is sent with it.
const QString kTyped = u"zq typed on A"_s;

Selection keptStateSelected(const CalendarEvent& event, const QRectF& rect)
{
    return Selection { CalendarModel::eventKey(event), Selection::Event { event }, rect };
}

/// The server's detail of "a" or "b": the same room booked for the same
/// person in the same state, the same texts, another id.
FakeServer::Reply keptStateDetail(const FakeServer::Request& request)
{
    const QString id = request.query().value(u"eventId"_s);
    const int hour = id == u"a"_s ? 9 : 11;
    const QJsonObject detail { { u"calendarId"_s, u"work"_s }, { u"eventId"_s, id }, { u"title"_s, u"Room sync"_s },
        { u"description"_s, u"Weekly"_s }, { u"location"_s, u"Room 1, Main St"_s }, { u"free"_s, false },
        { u"visibility"_s, u"default"_s }, { u"allDay"_s, false },
        { u"start"_s, ModelEnvironment::local(2026, 12, 16, hour, 0).toUTC().toString(Qt::ISODate) },
        { u"end"_s, ModelEnvironment::local(2026, 12, 16, hour + 1, 0).toUTC().toString(Qt::ISODate) },
        { u"reminders"_s, QJsonObject { { u"useDefault"_s, true }, { u"overrides"_s, QJsonArray {} } } },
        { u"defaultReminders"_s, QJsonArray {} }, { u"attendees"_s, QJsonArray {} }, { u"canEdit"_s, true } };
    return FakeServer::Reply::json(QJsonDocument(detail).toJson(QJsonDocument::Compact));
}

} // namespace

class TestCardKeptState : public GridEditSuite {
    Q_OBJECT

public:
    /// What is done on the first event before the selection moves on.
    enum class Edit { Title, Location, Description, Guest, Times, BookingState };
    Q_ENUM(Edit)
    /// How the selection moves on.
    enum class Move {
        /// The week's canvas takes the focus on the press, then selects
        /// (a click in the week, the arrow keys).
        FocusLeaves,
        /// The selection changes under a focused field (a click in the month
        /// view, which takes no focus; a link or notification that selects).
        FocusStays,
        /// A live reload brings the shown event anew from the server: the
        /// card stays on it.
        Reload,
    };
    Q_ENUM(Move)
    /// What becomes of the card while another program has the window's
    /// activation (the focus stays in the field, though it has none).
    enum class Away {
        /// The desktop's scheme changes: every section is built again.
        Rebuilt,
        /// The selection is cleared: the panel closes over the card.
        Closed,
        /// Another kind of item is selected (a new event's draft): another
        /// card takes the panel, and this one goes.
        Replaced,
    };
    Q_ENUM(Away)

private:
    void setUpTest() override
    {
        GridEditSuite::setUpTest();
        FrameClock::shared().reset();
        FrameClock::shared().setManual(true);
        Motion::setReducedOverride(true);
        Inspector::shared().detach();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 800);
        // Where the week's canvas would take the focus on a press.
        m_canvas = new QWidget(m_window.get());
        m_canvas->setFocusPolicy(Qt::StrongFocus);
        m_canvas->setGeometry(300, 46, 900, 754);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    QRectF onScreen(const QRectF& inWindow) const
    {
        return inWindow.translated(QPointF(m_window->mapToGlobal(QPoint(0, 0))));
    }

    InspectorCard* shownCard() const
    {
        InspectorPanel* panel = Inspector::shared().panel();
        return panel && panel->isVisible() ? qobject_cast<InspectorCard*>(panel->content()) : nullptr;
    }

    /// Events "a" (9:00) and "b" (11:00) of "Room sync" on the server, loaded:
    /// the same room booked for the same person in the same state, as a
    /// weekly room booking's two occurrences are, so their booking rows show
    /// the same.
    std::pair<CalendarEvent, CalendarEvent> stage(CalendarModel& model)
    {
        CalendarEvent a = timed(u"a"_s, 16, 9);
        CalendarEvent b = timed(u"b"_s, 16, 11);
        a.title = b.title = u"Room sync"_s;
        for (CalendarEvent* each : { &a, &b }) {
            workspacetest::book(*each, u"r1"_s, BookingState::Pencilled, u"Ann"_s);
            each->resourceLink = u"r1/bk-"_s + each->eventId.value_or(QString());
        }
        open(model, { a, b });
        model.workspaces().setWorkspaces(
            { workspacetest::workspace({ workspacetest::resource(u"r1"_s, u"Room 1"_s) }, u"Main St"_s) });
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s, keptStateDetail);
        return { a, b };
    }

    void select(CalendarModel& model, const CalendarEvent& event)
    {
        const int row = event.eventId == u"a"_s ? 200 : 320;
        model.editState().setSelection(keptStateSelected(event, onScreen(QRectF(400, row, 120, 60))));
    }

    /// Waits until the card shows `id` with its detail and its rows built.
    InspectorCard* waitForCard(const QString& id)
    {
        const bool shown = nettest::pumpUntil([&] {
            InspectorCard* card = shownCard();
            return card && card->view().ref() && card->view().ref()->eventId == id && card->view().detail()
                && card->view().detail()->eventId == id && card->findChild<TolvaSegmented*>(u"bookingState"_s);
        });
        ModelEnvironment::settle();
        return shown ? shownCard() : nullptr;
    }

    /// Lets the card's waits and the queue run on until `done` holds (or, for
    /// nothing to wait for, a while), then until nothing is on its way.
    void sendQueued(CalendarModel& model, const std::function<bool()>& done = {})
    {
        for (int i = 0; i < 20 && !(done && done()); ++i) {
            ModelEnvironment::settle();
            m_env.clock->advance(1s);
            nettest::pumpUntil([&] { return done && done(); }, done ? 100 : 20);
        }
        nettest::pumpUntil(
            [&] { return model.editQueue().queuedEdits().isEmpty() && model.editQueue().inFlight().isEmpty(); });
        ModelEnvironment::settle();
    }

    /// The event changes the server received: each one's event id and body.
    QList<std::pair<QString, QJsonObject>> changes() const
    {
        QList<std::pair<QString, QJsonObject>> found;
        for (const FakeServer::Request& request : sent(u"PATCH"_s)) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            found.append({ body.value(u"eventId"_s).toString(), body });
        }
        return found;
    }

    /// The ids of the events whose change carried the typed text.
    QStringList carriedTyped() const
    {
        QStringList ids;
        for (const auto& [id, body] : changes())
            if (QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).contains(kTyped))
                ids.append(id);
        return ids;
    }

    /// The ids of the events whose change moved their start.
    QStringList carriedStart() const
    {
        QStringList ids;
        for (const auto& [id, body] : changes())
            if (body.value(u"props"_s).toObject().contains(u"start"_s) || body.contains(u"start"_s))
                ids.append(id);
        return ids;
    }

    static QWidget* titleField(InspectorCard& card) { return card.findChild<QPlainTextEdit*>(u"title"_s); }
    static QWidget* guestField(InspectorCard& card) { return card.findChild<QLineEdit*>(u"addGuests"_s); }
    static QWidget* locationField(InspectorCard& card)
    {
        auto* field = card.findChild<LocationField*>();
        return field ? field->editor() : nullptr;
    }
    static QWidget* descriptionField(InspectorCard& card) { return card.findChild<DescriptionField*>(); }

    /// The field an edit types into; none for the edits that pick.
    static QWidget* fieldOf(InspectorCard& card, Edit edit)
    {
        switch (edit) {
        case Edit::Title:
            return titleField(card);
        case Edit::Location:
            return locationField(card);
        case Edit::Description:
            return descriptionField(card);
        case Edit::Guest:
            return guestField(card);
        case Edit::Times:
        case Edit::BookingState:
            return nullptr;
        }
        return nullptr;
    }

    static QString textOf(QWidget* field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            return plain->toPlainText();
        return {};
    }

    std::unique_ptr<QWidget> m_window;
    QPointer<QWidget> m_canvas;

private Q_SLOTS:
    void cleanup()
    {
        Inspector::shared().detach();
        m_window.reset();
        Motion::setReducedOverride(std::nullopt);
        m_env.tearDown();
    }

    void nothingOfTheFirstReachesTheNext_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Move>("move");
        const QMetaEnum edits = QMetaEnum::fromType<Edit>();
        const QMetaEnum moves = QMetaEnum::fromType<Move>();
        for (int e = 0; e < edits.keyCount(); ++e)
            for (int m = 0; m < moves.keyCount(); ++m)
                QTest::addRow("%s, %s", edits.key(e), moves.key(m)) << Edit(edits.value(e)) << Move(moves.value(m));
    }
    void nothingOfTheFirstReachesTheNext()
    {
        QFETCH(Edit, edit);
        QFETCH(Move, move);
        CalendarModel model;
        const auto [a, b] = stage(model);
        m_server.onAdmin(u"GET"_s, u"resources/r1/availability"_s,
            FakeServer::Reply::json(R"({"resourceId":"r1","windows":[],"free":[)"
                                    R"({"start":"2026-01-01T00:00:00Z","end":"2028-01-01T00:00:00Z"}]})"));
        // Every booking question is answered with its own button that goes ahead.
        m_questions.whenAsked = [this](const ScriptedQuestions::Asked& asked) {
            m_questions.answers.prepend(asked.buttons.value(asked.buttons.size() - 1));
        };
        Inspector::shared().attach(m_window.get(), &model);

        select(model, a);
        InspectorCard* card = waitForCard(u"a"_s);
        QVERIFY(card);

        // 1. The edit on the first event.
        QWidget* typedInto = fieldOf(*card, edit);
        if (edit == Edit::Times) {
            card->view().typedStart(u"10:00"_s);
            QVERIFY(card->view().timesSaveWaiting());
        } else if (typedInto) {
            typedInto->setFocus(Qt::MouseFocusReason);
            QVERIFY(typedInto->hasFocus());
            if (auto* plain = qobject_cast<QPlainTextEdit*>(typedInto))
                plain->moveCursor(QTextCursor::End);
            else
                QTest::keyClick(typedInto, Qt::Key_End);
            QTest::keyClicks(typedInto, u" "_s + kTyped);
            QVERIFY(textOf(typedInto).contains(kTyped));
        }
        ModelEnvironment::settle();

        // 2. The selection moves on.
        const CalendarEvent* next = &b;
        CalendarEvent reloaded = a;
        if (move == Move::FocusLeaves) {
            m_canvas->setFocus(Qt::MouseFocusReason);
            select(model, b);
        } else if (move == Move::FocusStays) {
            select(model, b);
        } else {
            // The server's copy comes back with another title; the selection stays.
            reloaded.title = u"Room sync (renamed)"_s;
            model.setEvents({ reloaded, b });
            select(model, reloaded);
            next = &reloaded;
        }
        card = waitForCard(next->eventId.value_or(QString()));
        QVERIFY(card);
        const bool stayed = move == Move::Reload;

        // 3. What the card shows now is the next event's own, unless it stayed.
        if (QWidget* field = fieldOf(*card, edit)) {
            QCOMPARE(textOf(field).contains(kTyped), stayed);
            // The next event's field takes no focus of the first one's.
            if (!stayed)
                QVERIFY(!field->hasFocus());
        }
        if (edit == Edit::Times && !stayed)
            QCOMPARE(card->view().start(), b.start);

        // 4. Acting on the card acts on the event it shows.
        if (QWidget* field = fieldOf(*card, edit)) {
            field->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(field, Qt::Key_Return);
            m_canvas->setFocus(Qt::MouseFocusReason);
        } else if (edit == Edit::BookingState) {
            auto* state = card->findChild<TolvaSegmented*>(u"bookingState"_s);
            QVERIFY(state);
            Q_EMIT state->chosen(int(BookingState::Confirmed));
            const QString expected = FakeServer::adminPath(u"resources/r1/bookings/"_s + next->eventId.value());
            QVERIFY(nettest::pumpUntil([&] { return !m_server.requestsTo(expected).isEmpty(); }));
            const QString other = next->eventId == u"a"_s ? u"b"_s : u"a"_s;
            QVERIFY(m_server.requestsTo(FakeServer::adminPath(u"resources/r1/bookings/"_s + other)).isEmpty());
        }
        switch (edit) {
        case Edit::Title:
        case Edit::Location:
        case Edit::Description:
            sendQueued(model, [this] { return !carriedTyped().isEmpty(); });
            break;
        case Edit::Times:
            sendQueued(model, [this] { return !carriedStart().isEmpty(); });
            break;
        case Edit::Guest:
        case Edit::BookingState:
            sendQueued(model);
            break;
        }

        // 5. The first event's edit was saved once, on the first event; nothing of it on the next.
        switch (edit) {
        case Edit::Title:
        case Edit::Location:
        case Edit::Description:
            QCOMPARE(carriedTyped(), QStringList { u"a"_s });
            break;
        case Edit::Guest:
            // A typed address is sent only once it is added.
            QCOMPARE(carriedTyped(), QStringList {});
            break;
        case Edit::Times:
            QCOMPARE(carriedStart(), QStringList { u"a"_s });
            break;
        case Edit::BookingState:
            QCOMPARE(carriedTyped(), QStringList {});
            break;
        }
    }

    // What the card waits to send belongs to the server it was begun on: a
    // change of server while it waits (the times' quiet moment, a typed text
    // whose field has not let go) sends it nowhere, whether the card stays or
    // closes after the change.
    void waitingEditEndsWithItsServer_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("closes");
        for (const Edit edit : { Edit::Title, Edit::Location, Edit::Description, Edit::Times })
            for (const bool closes : { false, true })
                QTest::addRow(
                    "%s, card %s", QMetaEnum::fromType<Edit>().valueToKey(int(edit)), closes ? "closes" : "stays")
                    << edit << closes;
    }
    void waitingEditEndsWithItsServer()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, closes);
        CalendarModel model;
        const auto [a, b] = stage(model);
        Inspector::shared().attach(m_window.get(), &model);
        select(model, a);
        QPointer<InspectorCard> card = waitForCard(u"a"_s);
        QVERIFY(card);
        if (edit == Edit::Times) {
            card->view().typedStart(u"10:00"_s);
            QVERIFY(card->view().timesSaveWaiting());
        } else {
            QWidget* field = fieldOf(*card, edit);
            QVERIFY(field);
            field->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(field, u" "_s + kTyped);
        }

        switchToOther(model);
        m_server.clearRequests();
        m_other.clearRequests();
        // The field lets go, the card closes or stays, the quiet moment passes.
        m_canvas->setFocus(Qt::MouseFocusReason);
        if (closes)
            model.editState().setSelection(std::nullopt);
        for (int i = 0; i < 4; ++i) {
            m_env.clock->advance(2s);
            ModelEnvironment::settle();
            settleRequests(30);
        }
        for (const FakeServer* server : { &m_server, &m_other })
            for (const FakeServer::Request& request : server->requests())
                QVERIFY2(request.method == u"GET"_s, qPrintable(request.method + u' ' + request.path));
    }

    // A text typed on the card, then another program clicked: the edit stays
    // open, so the card's field going or being built again meanwhile ends it
    // and saves what was typed, once, on its event.
    void typedIsSavedWhenTheCardGoesWhileAway_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Away>("away");
        const QMetaEnum aways = QMetaEnum::fromType<Away>();
        for (const Edit edit : { Edit::Title, Edit::Description })
            for (int a = 0; a < aways.keyCount(); ++a) {
                // The detail rows are built once for an event, in either scheme.
                if (edit == Edit::Description && Away(aways.value(a)) == Away::Rebuilt)
                    continue;
                QTest::addRow("%s, %s", QMetaEnum::fromType<Edit>().valueToKey(int(edit)), aways.key(a))
                    << edit << Away(aways.value(a));
            }
    }
    void typedIsSavedWhenTheCardGoesWhileAway()
    {
        QFETCH(Edit, edit);
        QFETCH(Away, away);
        CalendarModel model;
        const auto [a, b] = stage(model);
        Inspector::shared().attach(m_window.get(), &model);
        select(model, a);
        QPointer<InspectorCard> card = waitForCard(u"a"_s);
        QVERIFY(card);
        QPointer<QWidget> field = fieldOf(*card, edit);
        QVERIFY(field);
        field->setFocus(Qt::MouseFocusReason);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field.data()))
            plain->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, u" "_s + kTyped);
        ModelEnvironment::settle();

        QWidget otherProgram;
        otherProgram.resize(200, 100);
        otherProgram.show();
        otherProgram.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherProgram));
        QVERIFY(!field->hasFocus());
        QCOMPARE(m_window->focusWidget(), field.data());
        m_server.clearRequests();
        switch (away) {
        case Away::Rebuilt:
            ColorScheme::setDark(m_window.get(), !ColorScheme::isDark(m_window.get()));
            QTRY_VERIFY(!field);
            QVERIFY(fieldOf(*card, edit));
            break;
        case Away::Closed:
            model.editState().setSelection(std::nullopt);
            QTRY_VERIFY(!Inspector::shared().panel()->isVisible());
            break;
        case Away::Replaced:
            model.editState().setSelection(Selection::draft(at(17, 9), at(17, 10), {}));
            QTRY_VERIFY(!card);
            break;
        }
        sendQueued(model, [this] { return !carriedTyped().isEmpty(); });
        QCOMPARE(carriedTyped(), QStringList { u"a"_s });
    }

    // Two accounts of one server list their events under the same keys: the
    // card handed the same event after a change of account starts over for
    // it under the new scope, its fields made afresh and editable, and what
    // is typed there goes with the new account's key.
    void sameEventOfAnotherAccountIsAnotherItem()
    {
        CalendarModel model;
        CalendarEvent a = timed(u"a"_s, 16, 9);
        workspacetest::book(a, u"r1"_s, BookingState::Pencilled, u"Ann"_s);
        a.resourceLink = u"r1/bk-a"_s;
        const QList<Workspace> workspaces { workspacetest::workspace(
            { workspacetest::resource(u"r1"_s, u"Room 1"_s) }, u"Main St"_s) };
        open(model, { a });
        model.workspaces().setWorkspaces(workspaces);
        m_server.onAdmin(u"GET"_s, u"calendar-events/detail"_s, keptStateDetail);
        Inspector::shared().attach(m_window.get(), &model);
        select(model, a);
        QPointer<InspectorCard> card = waitForCard(u"a"_s);
        QVERIFY(card);
        const quint64 first = card->view().shownEvent();
        const QPointer<QWidget> firstTitle = titleField(*card);
        QVERIFY(firstTitle);

        const Connection other = otherAccountOf(m_server);
        switchTo(model, other);
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s, true, u"#111111"_s, u"Work"_s) });
        model.setEvents({ a });
        model.workspaces().setWorkspaces(workspaces);
        m_server.clearRequests();
        select(model, a);
        card = waitForCard(u"a"_s);
        QVERIFY(card);
        QVERIFY(card->view().shownEvent() > first);
        QVERIFY(card->view().scope() == model.scope());
        QVERIFY(titleField(*card) && titleField(*card) != firstTitle.data());
        QVERIFY(locationField(*card));

        titleField(*card)->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(titleField(*card), u" "_s + kTyped);
        m_canvas->setFocus(Qt::MouseFocusReason);
        sendQueued(model, [&] { return !carriedTyped().isEmpty(); });
        QCOMPARE(carriedTyped(), QStringList { u"a"_s });
        for (const FakeServer::Request& request : m_server.requests())
            if (request.method != u"GET"_s)
                QCOMPARE(request.header("authorization"), "Bearer " + other.key.toUtf8());
    }
};

TOLVA_TEST_MAIN(TestCardKeptState)
#include "tst_CardKeptState.moc"
