// The resource's bookings list: which bookings it shows, in what order and
// look, and what it shows before, without and after an answer.
#include "ModelServerSupport.h"
#include "TestMain.h"

#include "app/workspaces/BookingsList.h"
#include "fakeserver/WorkspaceServer.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaPalette.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>

#include <memory>

using Reply = FakeServer::Reply;

namespace {

/// A booking `from` to `to` minutes after now.
ResourceBooking bookingsListBooking(const QString& id, int from, int to)
{
    // Offsets are minutes and addSecs() takes seconds, hence the factor 60. A negative offset lies
    // in the past: -30 to 30 gives a booking that is running now.
    ResourceBooking booking;
    booking.id = id;
    booking.start = ModelEnvironment::start().addSecs(from * 60);
    booking.end = ModelEnvironment::start().addSecs(to * 60);
    return booking;
}

// Keeps the order of the list, so a single comparison with the expected ids checks both the choice
// of bookings and their order.
QStringList bookingsListIds(const QList<ResourceBooking>& bookings)
{
    QStringList ids;
    for (const ResourceBooking& booking : bookings)
        ids.append(booking.id);
    return ids;
}

// The workspace as the server holds it, with two resources whose id doubles as name and event
// name. No role is given here, and rowMenuSetsState() finds its bookings changeable;
// visitorChangesNothing() adds a role itself.
QJsonObject bookingsListWorkspace()
{
    QJsonArray resources;
    for (const QString& id : { u"r1"_s, u"r2"_s })
        resources.append(QJsonObject { { u"id"_s, id }, { u"name"_s, id }, { u"eventName"_s, id } });
    return { { u"id"_s, u"w1"_s }, { u"name"_s, u"HQ"_s }, { u"bookingsCalendarId"_s, u"wb"_s },
        { u"resources"_s, resources } };
}

// The same offsets as bookingsListBooking(), but as the JSON the server stores, with times in UTC.
// `who` has three cases: std::nullopt leaves the key out, an empty string sends the key with an
// empty value, and other text is sent as it is.
QJsonObject bookingsListRecord(int from, int to, const QString& state, const std::optional<QString>& who)
{
    const QDateTime now = ModelEnvironment::start().toUTC();
    QJsonObject booking { { u"start"_s, now.addSecs(from * 60).toString(Qt::ISODate) },
        { u"end"_s, now.addSecs(to * 60).toString(Qt::ISODate) }, { u"state"_s, state } };
    if (who)
        booking.insert(u"who"_s, *who);
    return booking;
}

// Gives null when the row has no label of that object name. listsUpcoming() relies on this to show
// that a booking without a name gets no "who" label.
TolvaLabel* bookingsListPart(QWidget* row, const QString& name)
{
    return row->findChild<TolvaLabel*>(name);
}

} // namespace

// The server tests share one order: fill a WorkspaceServer on m_server, connect the model, set up
// what the server shall hold or fail, and then create the list. A hold or failure set up after the
// list could miss the list's first request.
class TestBookingsList : public ServerModelSuite {
    Q_OBJECT

private:
    // Brings the model to a loaded, quiet state. A failing QVERIFY returns from this function and
    // not from the test that called it, so callers look at QTest::currentTestFailed() before they
    // use the model. The name hides QObject::connect inside this class.
    void connect(CalendarModel& model)
    {
        model.setConnection(connectionTo(m_server));
        m_env.clock->advance(1s);
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().resource(u"r1"_s).has_value(); }));
        QVERIFY(nettest::pumpUntil([&] { return model.range().has_value(); }));
        // Requests still under way from connecting must arrive before the log is cleared.
        // Otherwise they would turn up among the requests a test looks at later.
        settleRequests(50);
        m_server.clearRequests();
    }

    // Holds, failures and request lookups go through the same function, so they name a path in the
    // same form.
    static QString path(const QString& tail) { return FakeServer::adminPath(tail); }

private Q_SLOTS:
    // Not ended (a running booking stays, one ending now goes), by start, at most twelve.
    void shownBookings_data()
    {
        // `shown` holds ids in the expected order, not just the set of them.
        QTest::addColumn<QList<ResourceBooking>>("bookings");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << QList<ResourceBooking>() << QStringList();
        // "edge" ends at minute 0, exactly now, and is dropped, so a booking needs an end strictly
        // after now. "running" started 30 minutes ago and stays, so the start plays no part in the
        // choice.
        QTest::newRow("ended ones go, a running one stays")
            << QList<ResourceBooking> { bookingsListBooking(u"past"_s, -120, -60),
                   bookingsListBooking(u"running"_s, -30, 30), bookingsListBooking(u"edge"_s, -60, 0) }
            << QStringList { u"running"_s };
        // "b" starts before "c" but ends after it, at 600 against 360. Sorting by end would give
        // a, c, b, so this row tells the two orders apart.
        QTest::newRow("earliest start first") << QList<ResourceBooking> { bookingsListBooking(u"c"_s, 300, 360),
            bookingsListBooking(u"a"_s, 60, 120), bookingsListBooking(u"b"_s, 120, 600) }
                                              << QStringList { u"a"_s, u"b"_s, u"c"_s };
        // Booking i starts at minute 60 * i + 10, so b00 starts at 10 and b19 at 1150, none of
        // them ended. Cutting before sorting would keep b19 down to b08 instead of b00 to b11.
        QList<ResourceBooking> twenty;
        QStringList first;
        // Given latest first, so the list has to sort before it cuts.
        for (int i = 19; i >= 0; --i)
            twenty.append(bookingsListBooking(u"b%1"_s.arg(i, 2, 10, QChar(u'0')), 60 * i + 10, 60 * i + 40));
        // The number is padded to two digits as in the loop above, so the ids match: 3 becomes
        // "b03".
        for (int i = 0; i < 12; ++i)
            first.append(u"b%1"_s.arg(i, 2, 10, QChar(u'0')));
        QTest::newRow("twenty: the twelve that start first") << twenty << first;
    }
    void shownBookings()
    {
        QFETCH(QList<ResourceBooking>, bookings);
        QFETCH(QStringList, shown);
        // shown() is static and gets the current time as an argument, so this test needs neither a
        // model nor a server.
        QCOMPARE(bookingsListIds(workspaces::BookingsList::shown(bookings, ModelEnvironment::start())), shown);
    }

    // "…" until the answer; then the upcoming bookings with their names and
    // states, a held state in the list ink and the others in the secondary one.
    void listsUpcoming()
    {
        // The bookings are added out of order on purpose: an ended one, tomorrow's, the running
        // one, and one in two days. The rows expected below are running, tomorrow, in two days.
        WorkspaceServer server(m_server);
        server.addWorkspace(bookingsListWorkspace());
        server.addBooking(u"r1"_s, bookingsListRecord(-120, -60, u"confirmed"_s, u"Gone"_s));
        server.addBooking(u"r1"_s, bookingsListRecord(24 * 60, 25 * 60, u"confirmed"_s, std::nullopt));
        server.addBooking(u"r1"_s, bookingsListRecord(-30, 30, u"pencilled"_s, u"Ada Lovelace, for a long meeting"_s));
        // QString() is a present but empty name, unlike the std::nullopt two lines up. Both must
        // end in a row without a name label.
        server.addBooking(u"r1"_s, bookingsListRecord(48 * 60, 49 * 60, u"disputable"_s, QString()));
        CalendarModel model;
        connect(model);
        // Without this the test would go on with a half-loaded model and dereference an empty
        // resource below.
        if (QTest::currentTestFailed())
            return;
        // Set before the list exists, so that its fetch is caught and the state before the answer
        // can be looked at.
        m_server.holdNext(path(u"resources/r1/bookings"_s));
        const Resource room = *model.workspaces().resource(u"r1"_s);
        workspaces::BookingsList list(model, room);
        // A fixed size gives the long name a limited width to share with the start and the state.
        list.resize(320, 400);
        list.show();
        // A held request proves that the fetch has been sent. What is checked next is therefore
        // the wait for an answer, not a list that has yet to ask.
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        // bookings() has no value until an answer is in, which keeps "not known yet" apart from
        // "known to be empty".
        QVERIFY(!list.bookings());
        QVERIFY(!list.placeholder()->isHidden());
        QCOMPARE(list.placeholder()->text(), u"\u2026"_s);

        m_server.release();
        QVERIFY(nettest::pumpUntil([&] { return list.bookings().has_value(); }));
        QVERIFY(list.placeholder()->isHidden());
        const QList<QWidget*> rows = list.rowWidgets();
        // Four bookings were added and one of them ended an hour ago, which leaves three.
        QCOMPARE(rows.size(), 3);
        const TolvaPalette palette = TolvaPalette::of(&list);
        // The running booking first: its name on one line, its state in the secondary ink.
        QCOMPARE(bookingsListPart(rows[0], u"who"_s)->text(), u"Ada Lovelace, for a long meeting"_s);
        // The name has room between the start and the state, which ends the row.
        QVERIFY(bookingsListPart(rows[0], u"who"_s)->width() > 0);
        // The label's left edge is mapped into the row's coordinates, as the label need not be a
        // direct child of the row. Left edge plus width must stop 10 pixels before the row's end:
        // in a row 320 wide, at 310.
        QCOMPARE(bookingsListPart(rows[0], u"state"_s)->mapTo(rows[0], QPoint()).x()
                + bookingsListPart(rows[0], u"state"_s)->width(),
            rows[0]->width() - 10);
        QCOMPARE(bookingsListPart(rows[0], u"state"_s)->text(), u"Pencilled"_s);
        QCOMPARE(bookingsListPart(rows[0], u"state"_s)->ink(), palette.listSecondary());
        // The expected text comes from startText() itself, so this checks which time the row shows
        // and leaves the wording of the time open.
        QCOMPARE(bookingsListPart(rows[0], u"start"_s)->text(),
            workspaces::BookingsList::startText(ModelEnvironment::start().addSecs(-30 * 60)));
        // No name, or an empty one: no name label.
        QVERIFY(!bookingsListPart(rows[1], u"who"_s));
        QCOMPARE(bookingsListPart(rows[1], u"state"_s)->text(), u"Confirmed"_s);
        // Of the three states, "confirmed" is the one drawn in the list ink. The other two rows
        // check the secondary ink, so a single ink for all states would fail here.
        QCOMPARE(bookingsListPart(rows[1], u"state"_s)->ink(), palette.listItem());
        QVERIFY(!bookingsListPart(rows[2], u"who"_s));
        QCOMPARE(bookingsListPart(rows[2], u"state"_s)->text(), u"Disputable"_s);
        QCOMPARE(bookingsListPart(rows[2], u"state"_s)->ink(), palette.listSecondary());
        // An ordinary load must not leave an error in the model.
        QVERIFY(!model.error());
    }

    // A failed fetch shows what the store already holds, else "None"; no message either way.
    void failureFallsBack_data()
    {
        // `held` says whether the store has a booking for the resource before the fetch fails, and
        // `rows` how many rows must then show.
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("rows");
        QTest::newRow("nothing held: None") << false << 0;
        QTest::newRow("held bookings shown") << true << 1;
    }
    void failureFallsBack()
    {
        QFETCH(bool, held);
        QFETCH(int, rows);
        WorkspaceServer server(m_server);
        server.addWorkspace(bookingsListWorkspace());
        CalendarModel model;
        connect(model);
        if (QTest::currentTestFailed())
            return;
        // Done after connect(), so that loading the workspace is over before the store gets these
        // bookings. With nothing held the store is given an empty list for "r1".
        model.workspaces().setBookings(
            held ? QList<ResourceBooking> { bookingsListBooking(u"kept"_s, 60, 120) } : QList<ResourceBooking>(),
            u"r1"_s);
        // Fails a GET of this path, so the failure has to be in place before the list asks for its
        // bookings.
        m_server.failNextTo(u"GET"_s, path(u"resources/r1/bookings"_s), Reply::error(500, u"Down"_s));
        workspaces::BookingsList list(model, *model.workspaces().resource(u"r1"_s));
        list.show();
        // bookings() gets a value after a failure too. The end of the fetch can therefore be
        // awaited here in the same way as after a success.
        QVERIFY(nettest::pumpUntil([&] { return list.bookings().has_value(); }));
        QCOMPARE(list.rowWidgets().size(), rows);
        // The placeholder and the rows exclude each other: 0 rows means it shows, 1 row means it
        // is hidden. Its text is "None" in both cases, so the "…" of the wait is gone even where
        // nobody sees the label.
        QCOMPARE(list.placeholder()->isHidden(), rows > 0);
        QCOMPARE(list.placeholder()->text(), u"None"_s);
        QVERIFY(!model.error());
    }

    // Given another resource while the first one's answer is on its way, the
    // list shows the second one's bookings, whatever order the answers come in.
    void laterResourceWins()
    {
        WorkspaceServer server(m_server);
        server.addWorkspace(bookingsListWorkspace());
        // Both bookings have the same times and state, so the name is what tells which resource a
        // row came from.
        server.addBooking(u"r1"_s, bookingsListRecord(60, 120, u"confirmed"_s, u"For Room 1"_s));
        server.addBooking(u"r2"_s, bookingsListRecord(60, 120, u"confirmed"_s, u"For Room 2"_s));
        CalendarModel model;
        connect(model);
        if (QTest::currentTestFailed())
            return;
        // Holds the path of "r1" and not that of "r2", so the second request can be answered
        // before the first one.
        m_server.holdNext(path(u"resources/r1/bookings"_s));
        workspaces::BookingsList list(model, *model.workspaces().resource(u"r1"_s));
        list.show();
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        list.setResource(*model.workspaces().resource(u"r2"_s));
        // The answer for "r1" is still held, so a value here can come from "r2" alone.
        QVERIFY(nettest::pumpUntil([&] { return list.bookings().has_value(); }));
        m_server.release();
        // The late answer still goes into the store under "r1". Waiting for it there makes sure
        // the checks below run after it has arrived, when it had its chance to overwrite the list.
        QVERIFY(nettest::pumpUntil([&] { return model.workspaces().bookings().contains(u"r1"_s); }));
        // Lets the list react to the change in the store before its rows are read.
        ModelEnvironment::settle();
        QCOMPARE(list.rowWidgets().size(), 1);
        QCOMPARE(bookingsListPart(list.rowWidgets().first(), u"who"_s)->text(), u"For Room 2"_s);
    }

    // Given another resource, nothing of the first one's list stays, also
    // before the second one's answer: what a row's menu does goes to a
    // booking the list shows, of the resource it shows.
    void anotherResourcesRows()
    {
        WorkspaceServer server(m_server);
        server.addWorkspace(bookingsListWorkspace());
        // The server's record carries the id of the booking, which is read here to build request
        // paths later. The state is "pencilled", so that choosing "Confirmed" is a real change and
        // would send a request.
        const QString first = server.addBooking(u"r1"_s, bookingsListRecord(60, 120, u"pencilled"_s, u"Kai"_s))
                                  .value(u"id"_s)
                                  .toString();
        const QString second = server.addBooking(u"r2"_s, bookingsListRecord(60, 120, u"pencilled"_s, u"Ada"_s))
                                   .value(u"id"_s)
                                   .toString();
        CalendarModel model;
        connect(model);
        if (QTest::currentTestFailed())
            return;
        workspaces::BookingsList list(model, *model.workspaces().resource(u"r1"_s));
        list.show();
        QVERIFY(nettest::pumpUntil([&] { return list.rowWidgets().size() == 1; }));
        // From here the list is between two resources: it has been given "r2" but has no bookings
        // for it. Rows left over from "r1" would show in this phase.
        m_server.holdNext(path(u"resources/r2/bookings"_s));
        list.setResource(*model.workspaces().resource(u"r2"_s));
        QVERIFY(nettest::pumpUntil([&] { return m_server.held() == 1; }));
        // "Confirmed" on every row shown, as the rows' menus give it.
        const auto confirmShown = [&list] {
            // Runs over what the list holds at the time of the call, so with no rows it does
            // nothing. The menu belongs to the caller and is deleted by the unique_ptr; its
            // actions are triggered without showing it.
            for (const ResourceBooking& booking : list.rows()) {
                std::unique_ptr<QMenu> menu(list.rowMenu(booking));
                // Index 2 is "Confirmed", after "Pencilled" and "Disputable"; rowMenuSetsState()
                // checks this order.
                menu->actions().at(2)->trigger();
            }
        };
        // Called while the answer for "r2" is held. If Kai's row were still in rows(), this would
        // send a change for the wrong booking, which the checks at the end would find.
        confirmShown();
        m_server.release();
        // The number of rows alone would not do, since a leftover row of "r1" would also make one.
        // The name shows that the row belongs to "r2".
        QVERIFY(nettest::pumpUntil([&] {
            return list.rowWidgets().size() == 1
                && bookingsListPart(list.rowWidgets().first(), u"who"_s)->text() == u"Ada"_s;
        }));
        confirmShown();
        const QString patched = path(u"resources/r2/bookings/"_s + second);
        QVERIFY(nettest::pumpUntil([&] { return !m_server.requestsTo(patched).isEmpty(); }));
        // The next checks are about requests that must not exist, so stray ones get time to arrive
        // first.
        settleRequests(50);
        // Two mix-ups are ruled out: the old booking's id under the new resource, and the old
        // booking under its own resource. The server's record is checked as well, and must still
        // be "pencilled".
        QVERIFY(m_server.requestsTo(path(u"resources/r2/bookings/"_s + first)).isEmpty());
        QVERIFY(m_server.requestsTo(path(u"resources/r1/bookings/"_s + first)).isEmpty());
        QCOMPARE(server.booking(u"r1"_s, first).value(u"state"_s).toString(), u"pencilled"_s);
        QVERIFY(!model.error());
    }

    // A row's menu: the three states, the current one checked, then
    // deletion. Another state goes to the server as {"state"} alone, the
    // current one sends nothing, and the row shows what the server then holds.
    void rowMenuSetsState_data()
    {
        // `chosen` is an index into the menu's actions, `sent` the state expected in the request,
        // and `shown` the label on the row afterwards. An empty `sent` means that no request may
        // go out.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("another state") << 2 << u"confirmed"_s << u"Confirmed"_s;
        QTest::newRow("the current state") << 0 << QString() << u"Pencilled"_s;
    }
    void rowMenuSetsState()
    {
        QFETCH(int, chosen);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        WorkspaceServer server(m_server);
        server.addWorkspace(bookingsListWorkspace());
        const QString id = server.addBooking(u"r1"_s, bookingsListRecord(60, 120, u"pencilled"_s, u"Kai"_s))
                               .value(u"id"_s)
                               .toString();
        CalendarModel model;
        connect(model);
        if (QTest::currentTestFailed())
            return;
        workspaces::BookingsList list(model, *model.workspaces().resource(u"r1"_s));
        list.show();
        QVERIFY(nettest::pumpUntil([&] { return list.rowWidgets().size() == 1; }));
        QVERIFY(list.changeable());
        // Qt::StrongFocus takes focus by tab and by click, so a row can receive key presses.
        QCOMPARE(list.rowWidgets().first()->focusPolicy(), Qt::StrongFocus);
        std::unique_ptr<QMenu> menu(list.rowMenu(list.rows().first()));
        QStringList titles;
        // Folds the check mark into the text, so one comparison covers titles, order and which
        // state is current. The empty entry at index 3 stands between the states and the deletion.
        for (const QAction* action : menu->actions())
            titles.append(action->text() + (action->isChecked() ? u" *"_s : QString()));
        QCOMPARE(titles,
            (QStringList { u"Pencilled *"_s, u"Disputable"_s, u"Confirmed"_s, QString(), u"Delete Booking…"_s }));
        menu->actions().at(chosen)->trigger();
        const QString patched = path(u"resources/r1/bookings/"_s + id);
        if (sent.isEmpty()) {
            settleRequests(50);
            QVERIFY(m_server.requestsTo(patched).isEmpty());
        } else {
            QVERIFY(nettest::pumpUntil([&] { return !m_server.requestsTo(patched).isEmpty(); }));
            // Compares the whole object, so an additional key in the body, such as the name or the
            // times, would fail the test.
            QCOMPARE(QJsonDocument::fromJson(m_server.requestsTo(patched).first().body).object(),
                (QJsonObject { { u"state"_s, sent } }));
        }
        // The row is looked up anew on each try, because a change may replace the row widgets. A
        // pointer kept from before the change could be stale.
        QVERIFY(nettest::pumpUntil([&] {
            return list.rowWidgets().size() == 1
                && bookingsListPart(list.rowWidgets().first(), u"state"_s)->text() == shown;
        }));
        QVERIFY(!model.error());
    }

    // A visitor of the resource reads the bookings and changes none: no
    // menu, no focus for the Delete key.
    void visitorChangesNothing()
    {
        WorkspaceServer server(m_server);
        // Qt's JSON values are copies when taken out of their container. The changed resource is
        // therefore put back into the array, and the array into the workspace; leaving out either
        // step would serve the resource without its role.
        QJsonObject workspace = bookingsListWorkspace();
        QJsonArray resources = workspace.value(u"resources"_s).toArray();
        QJsonObject first = resources.at(0).toObject();
        first.insert(u"role"_s, u"visitor"_s);
        // Set together with the role, because the test needs the visitor to get the booking.
        // Otherwise an empty list would have no row to try.
        first.insert(u"seeBookings"_s, true);
        resources.replace(0, first);
        workspace.insert(u"resources"_s, resources);
        server.addWorkspace(workspace);
        server.addBooking(u"r1"_s, bookingsListRecord(60, 120, u"pencilled"_s, u"Kai"_s));
        CalendarModel model;
        connect(model);
        if (QTest::currentTestFailed())
            return;
        workspaces::BookingsList list(model, *model.workspaces().resource(u"r1"_s));
        list.show();
        QVERIFY(nettest::pumpUntil([&] { return list.rowWidgets().size() == 1; }));
        QVERIFY(!list.changeable());
        QWidget* row = list.rowWidgets().first();
        QCOMPARE(row->focusPolicy(), Qt::NoFocus);
        // Sent straight to the row, as a right click would do it. sendEvent() delivers before it
        // returns, so a popup opened by the row would be the active one on the next line.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), row->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(row, &event);
        QVERIFY(!QApplication::activePopupWidget());
    }
};

TOLVA_TEST_MAIN(TestBookingsList)
#include "tst_BookingsList.moc"
