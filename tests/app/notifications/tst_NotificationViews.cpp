// The bell, the list and its rows over a model whose feed polls a test server.

#include "ModelServerSupport.h"
#include "TestMain.h"
#include "model/notifications/NotificationsSection.h"

#include "app/notifications/NotificationRow.h"
#include "app/notifications/NotificationsAnchor.h"
#include "app/notifications/NotificationsButton.h"
#include "app/notifications/NotificationsList.h"
#include "app/notifications/NotificationsPopover.h"
#include "fakeserver/NotificationServer.h"
#include "ui/controls/Chip.h"
#include "ui/controls/TolvaPopover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QVBoxLayout>

using Reply = FakeServer::Reply;

namespace {

// The id also feeds the title, so "r1" gives "About r1" and a row can be told apart by its text.
// Each item gets the same createdAt, so nothing here sets an order by time.
QJsonObject viewNotification(const QString& id, const QString& kind)
{
    return QJsonObject { { u"id"_s, id }, { u"kind"_s, kind }, { u"title"_s, QString(u"About "_s + id) },
        { u"createdAt"_s, u"2026-12-16T08:00:00Z"_s } };
}

// Builds on viewNotification and adds the two ids an answer needs. The resource is fixed to room4,
// so only the booking id varies: booking "b0" is answered at resources/room4/bookings/b0, the path
// answeringDisablesOnlyItsRow holds.
QJsonObject viewRequest(const QString& id, const QString& booking)
{
    QJsonObject n = viewNotification(id, u"booking.requested"_s);
    n.insert(u"resourceId"_s, u"room4"_s);
    n.insert(u"bookingId"_s, booking);
    return n;
}

} // namespace

// Runs real views over a CalendarModel that talks to the fake server. Tests set the server's
// answer first, then call poll or change the model directly, then deliverChanges, and only then
// read the widgets. Models are declared before the views that refer to them, so the views are
// destroyed first.
class TestNotificationViews : public ServerModelSuite {
    Q_OBJECT

private:
    // Built on the base suite's m_server, so it is only valid after that server is set up.
    std::unique_ptr<NotificationServer> m_notifications;

    AdminAPI api() const { return connectionTo(m_server).unscopedClient(); }
    /// Polls the test server until the feed lists `count` notifications.
    void poll(CalendarModel& model, int count)
    {
        // Counted before polling, so requests from earlier calls can't satisfy the wait below.
        const qsizetype before = m_server.requestsTo(u"/api/v1/admin/notifications"_s).size();
        model.notifications().poll(api(), ModelTask());
        // A failing QVERIFY in this helper returns from the helper only; the calling test marks
        // the failure but goes on with its next line.
        QVERIFY(
            nettest::pumpUntil([&] { return m_server.requestsTo(u"/api/v1/admin/notifications"_s).size() > before; }));
        // With a count the feed already has, such as 0 on a new model, this holds at once and
        // doesn't show that the answer arrived. The fixed wait below covers that case.
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().items().size() == count; }));
        QTest::qWait(100); // the answer is taken
        model.deliverChanges();
    }

protected:
    void setUpTest() override
    {
        // The base goes first because NotificationServer is constructed on m_server.
        ServerModelSuite::setUpTest();
        m_notifications = std::make_unique<NotificationServer>(m_server);
    }

private Q_SLOTS:
    void badgeAndTooltip_data()
    {
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("tip");
        // The casts matter: QTest checks each streamed value against its column's type, and a
        // plain int would not match qint64.
        QTest::newRow("none") << qint64(0) << QString() << u"Notifications"_s;
        QTest::newRow("one") << qint64(1) << u"1"_s << u"Notifications (1 unread)"_s;
        QTest::newRow("99") << qint64(99) << u"99"_s << u"Notifications (99 unread)"_s;
        // The first value past the badge's limit: 99 is still written out, 100 becomes "99+",
        // while the tooltip keeps the exact number.
        QTest::newRow("100") << qint64(100) << u"99+"_s << u"Notifications (100 unread)"_s;
        QTest::newRow("1000") << qint64(1000) << u"99+"_s << u"Notifications (1000 unread)"_s;
    }
    void badgeAndTooltip()
    {
        QFETCH(qint64, unread);
        QFETCH(QString, badge);
        QFETCH(QString, tip);
        QCOMPARE(NotificationsButton::badgeText(unread), badge);
        CalendarModel model;
        NotificationsButton button(model, 14, 28);
        m_notifications->setUnreadCount(unread);
        poll(model, 0);
        // poll waits for the item count only, which is 0 throughout, so the unread number needs
        // its own wait and a second delivery before the tooltip is read.
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().unread() == unread; }));
        model.deliverChanges();
        QCOMPARE(button.toolTip(), tip);
    }

    void emptyTexts()
    {
        CalendarModel model;
        NotificationsList list(model);
        list.show();
        poll(model, 0);
        QCOMPARE(list.emptyText(), u"No notifications"_s);
        QVERIFY(!list.markAllButton()->isEnabled());
        QCOMPARE(list.width(), NotificationsList::listWidth);
        // Only the next GET fails, so this must come right before load. The 404 replaces the usual
        // empty text, with the list still empty.
        m_server.failNextTo(u"GET"_s, u"/api/v1/admin/notifications"_s, Reply::error(404, u"Not here."_s));
        nettest::runVoid(model.notifications().load());
        model.deliverChanges();
        QCOMPARE(list.emptyText(), u"This server doesn’t send notifications yet."_s);
        // An error shows under the empty text until clicked.
        const int before = list.height();
        model.notifications().setError(u"The server can’t be reached."_s);
        model.deliverChanges();
        QCOMPARE(list.errorText(), u"The server can’t be reached."_s);
        QVERIFY(list.height() > before);
        // The height is read again here, after the list has grown, so the click lands 6 pixels
        // above the new bottom edge, where the error is.
        QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(20, list.height() - 6));
        model.deliverChanges();
        QVERIFY(list.errorText().isEmpty());
        QCOMPARE(list.height(), before);
    }

    // While one row's answer is in flight only that row's buttons are off;
    // rows are kept across reloads, and the rows area stops growing at 420.
    void answeringDisablesOnlyItsRow()
    {
        QList<QJsonObject> many;
        for (int i = 0; i < 12; ++i)
            many.append(viewRequest(u"r%1"_s.arg(i), u"b%1"_s.arg(i)));
        // Must be set before poll, which waits for all 12 items, r0 to r11, with bookings b0 to
        // b11.
        m_notifications->setNotifications(many);
        m_server.onAdmin(u"PATCH"_s, u"resources/{id}/bookings/{id}"_s, Reply::json("{}"));
        CalendarModel model;
        NotificationsList list(model);
        poll(model, 12);
        NotificationRow* first = list.row(u"r0"_s);
        NotificationRow* second = list.row(u"r1"_s);
        QVERIFY(first && second);
        QCOMPARE(first->answerButtons().size(), 2);
        QVERIFY(list.height() <= 36 + 1 + NotificationsList::maxRowsHeight);
        const QString path = u"/api/v1/admin/resources/room4/bookings/b0"_s;
        // Held before the click, so the PATCH can't be answered before the disabled buttons are
        // checked.
        m_server.holdNext(path);
        QTest::mouseClick(first->answerButtons().first(), Qt::LeftButton);
        QVERIFY(nettest::pumpUntil([&] { return m_server.held(path) == 1; }));
        model.deliverChanges();
        for (QAbstractButton* button : first->answerButtons())
            QVERIFY(!button->isEnabled());
        for (QAbstractButton* button : second->answerButtons())
            QVERIFY(button->isEnabled());
        m_server.release(path);
        QVERIFY(nettest::pumpUntil([&] { return model.notifications().answering().isEmpty(); }));
        model.deliverChanges();
        // Compares pointers: the same row objects must survive the update, not equal new ones.
        QCOMPARE(list.row(u"r0"_s), first);
        QCOMPARE(list.row(u"r1"_s), second);
        // The first answer button is the approving one; once answered, the row shows the outcome
        // and has no buttons left.
        QCOMPARE(first->content().notification.outcomeText(), u"Approved"_s);
        QVERIFY(first->answerButtons().isEmpty());
    }

    // A row shows its booking's state chip and the clash chip only with clashes.
    void bookingLine()
    {
        m_notifications->setNotifications({ viewRequest(u"r1"_s, u"b1"_s) });
        CalendarModel model;
        NotificationsList list(model);
        poll(model, 1);
        NotificationRow* row = list.row(u"r1"_s);
        // The feed gives only the booking's id, so until setBooking supplies the booking itself
        // there is no chip of either kind.
        QVERIFY(!row->findChild<Chip*>());
        ResourceBooking booking;
        // Matches the bookingId of r1, which ties the booking to that row.
        booking.id = u"b1"_s;
        booking.state = BookingState::Disputable;
        booking.clashes = QStringList { u"b2"_s };
        model.notifications().setBooking(booking);
        model.deliverChanges();
        QCOMPARE(row->findChild<QWidget*>(u"notificationStateChip"_s) != nullptr, true);
        QCOMPARE(row->findChild<QWidget*>(u"notificationClashChip"_s) != nullptr, true);
        booking.clashes = QStringList();
        model.notifications().setBooking(booking);
        model.deliverChanges();
        // findChild also finds hidden widgets, so the chip has to be gone from the row's children,
        // not just invisible.
        QVERIFY(!row->findChild<QWidget*>(u"notificationClashChip"_s));
    }

    // The bell toggles the list at itself and loads the feed on each opening;
    // without a bell on screen, the menu's flag opens it at the anchor.
    void popoverHosts()
    {
        // The mode is static and outlives this test, so the last line sets it back to none.
        TolvaPopover::setForcedMode(TolvaPopover::Mode::overlay);
        CalendarModel model;
        poll(model, 0);
        QWidget window;
        window.resize(800, 600);
        auto* column = new QVBoxLayout(&window);
        auto* anchor = new NotificationsAnchor(model, &window);
        auto* button = new NotificationsButton(model, 14, 28, &window);
        column->addWidget(anchor);
        column->addStretch(1);
        column->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto loads = [&] { return m_server.requestsTo(u"/api/v1/admin/notifications"_s).size(); };
        // Taken after the first poll, so the openings below count from here: before + 1 for the
        // bell, before + 2 for the anchor.
        const qsizetype before = loads();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        model.deliverChanges();
        QVERIFY(model.notifications().shown());
        QVERIFY(button->host()->popover() && button->host()->popover()->isVisible());
        // Both hosts watch the same shown flag; only the visible bell may open a popover for it.
        QVERIFY(!anchor->host()->popover());
        QVERIFY(nettest::pumpUntil([&] { return loads() == before + 1; }));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        model.deliverChanges();
        QVERIFY(!model.notifications().shown());
        QVERIFY(!button->host()->popover());
        // With the bell hidden, the same flag now has to open the list at the anchor.
        button->hide();
        model.notifications().setShown(true);
        model.deliverChanges();
        QVERIFY(anchor->host()->popover() && anchor->host()->popover()->isVisible());
        QVERIFY(nettest::pumpUntil([&] { return loads() == before + 2; }));
        // Escape closes it from outside; the flag follows.
        anchor->host()->popover()->dismiss();
        // Checked without deliverChanges, so dismiss has to clear the flag before it returns.
        QVERIFY(!model.notifications().shown());
        TolvaPopover::setForcedMode(std::nullopt);
    }
};

TOLVA_TEST_MAIN(TestNotificationViews)
#include "tst_NotificationViews.moc"
