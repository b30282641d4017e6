// The in-app notifications: the bell, the list, answering, the menu command.
#include "UserActionsScene.h"
#include "model/notifications/NotificationsSection.h"

#include "app/notifications/NotificationRow.h"
#include "app/notifications/NotificationsAnchor.h"
#include "app/notifications/NotificationsButton.h"
#include "app/notifications/NotificationsList.h"
#include "fakeserver/NotificationServer.h"

namespace useractions {

namespace notificationrows {

    const QString kListRequests = u"/api/v1/admin/notifications"_s;

    NotificationsButton* bell(Scene& s)
    {
        for (NotificationsButton* button : s.window().findChildren<NotificationsButton*>())
            if (button->isVisible())
                return button;
        return nullptr;
    }

    NotificationsList* shownList(Scene& s)
    {
        for (NotificationsList* list : s.window().findChildren<NotificationsList*>())
            if (list->isVisible())
                return list;
        return nullptr;
    }

    /// A click on `widget` in the window it shows in: the list's popover
    /// may be a window of its own.
    void clickOnScreen(QWidget* widget)
    {
        QVERIFY(widget && widget->isVisible());
        QWidget* top = widget->window();
        QTest::mouseMove(top->windowHandle(), widget->mapTo(top, widget->rect().center()));
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
    }

    /// Whether the server has the notification as read.
    bool readOnServer(Scene& s, const QString& id)
    {
        const QJsonValue readAt = s.demo->notificationServer().notification(id).value(u"readAt"_s);
        return readAt.isString() && !readAt.toString().isEmpty();
    }

    QAction* command(Scene& s)
    {
        return s.app->commands().action(u"Notifications"_s);
    }

    /// Closes the list with the bell when it is on screen, else with the menu command.
    void closeList(Scene& s)
    {
        if (!s.model().notifications().shown())
            return;
        if (bell(s))
            s.clickThrough(bell(s));
        else
            command(s)->trigger();
        QTRY_VERIFY(!shownList(s));
        QVERIFY(!s.model().notifications().shown());
    }

    /// The bell opens the list; the list loaded and shows `id`'s row.
    void openWithBell(Scene& s, const QString& id)
    {
        QTRY_VERIFY_WITH_TIMEOUT(bell(s), 5'000);
        s.clickThrough(bell(s));
        QTRY_VERIFY_WITH_TIMEOUT(shownList(s), 5'000);
        if (!id.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(shownList(s)->row(id), 5'000);
    }

    /// The bell's tooltip; empty while no bell is on screen.
    QString bellText(Scene& s)
    {
        NotificationsButton* button = bell(s);
        return button ? button->toolTip() : QString();
    }

    /// Opens the list with the bell and waits until the load its opening
    /// starts has come back: a load still on its way would undo a mark made
    /// before it lands.
    void openLoaded(Scene& s, const QString& id)
    {
        const qsizetype reads = s.server->requestsTo(kListRequests).size();
        openWithBell(s, id);
        QTRY_VERIFY_WITH_TIMEOUT(s.server->requestsTo(kListRequests).size() > reads, 5'000);
        s.settle();
    }

    /// The notifier's link for a click on notification `id` posted for
    /// `account` on the server the window shows.
    QUrl notifierLink(Scene& s, const QString& id, const QDateTime& start, const QString& account)
    {
        const QString server = s.model().connection()->origin.toString();
        return QUrl(u"tolva://notification/%1?start=%2&server=%3&account=%4"_s.arg(id)
                        .arg(start.toSecsSinceEpoch())
                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(server)),
                            QString::fromLatin1(QUrl::toPercentEncoding(account))));
    }

    /// The demo's notifications afresh, with an unread "n-moved" first: an
    /// event of another's moved to `start`; the model reads the list again.
    void addMovedNotification(Scene& s, const QDateTime& start)
    {
        s.demo->resetNotifications();
        QList<QJsonObject> list = s.demo->notificationServer().notifications();
        list.prepend(QJsonObject { { u"id"_s, u"n-moved"_s }, { u"kind"_s, u"event.changed"_s },
            { u"title"_s, u"Ana Lima moved the roadmap review"_s }, { u"body"_s, u"Two weeks on, 10:00"_s },
            { u"start"_s, start.toUTC().toString(Qt::ISODate) },
            { u"createdAt"_s, Clock::shared().now().addSecs(-90).toString(Qt::ISODate) } });
        s.demo->notificationServer().setNotifications(list);
        s.model().notifications().load(false);
    }

} // namespace notificationrows

void addNotificationRows(const Row& row)
{
    using namespace notificationrows;

    // The bell counts the unread notifications, and a click on it opens the
    // list freshly loaded: chips of the notified bookings, answers, outcomes
    // and unread dots.
    row(
        "the bell shows its badge and opens the list",
        [](Scene& s) {
            // Earlier rows may have answered what the demo notifies of: it starts afresh.
            s.demo->resetNotifications();
            QTRY_VERIFY_WITH_TIMEOUT(bell(s), 5'000);
            s.model().notifications().load(false);
            QTRY_COMPARE_WITH_TIMEOUT(bell(s)->toolTip(), u"Notifications (3 unread)"_s, 10'000);
            s.pictureBothSchemes(u"end-to-end-actions-notifications-bell"_s);
            s.seen = { QString::number(s.server->requestsTo(kListRequests).size()) };
            openWithBell(s, u"n-kai"_s);
        },
        [](Scene& s) {
            QVERIFY(s.model().notifications().shown());
            QTRY_VERIFY(s.server->requestsTo(kListRequests).size() > s.seen.first().toInt());
            NotificationsList* list = shownList(s);
            NotificationRow* kai = list->row(u"n-kai"_s);
            QCOMPARE(kai->answerButtons().size(), 2);
            QCOMPARE(kai->answerButtons().first()->text(), u"Approve"_s);
            // The request's booking is fetched for its row.
            QTRY_VERIFY_WITH_TIMEOUT(kai->findChild<QWidget*>(u"notificationStateChip"_s), 5'000);
            QCOMPARE(list->row(u"n-rafa"_s)->content().notification.outcomeText(), u"Rescheduled"_s);
            QVERIFY(list->markAllButton()->isEnabled());
            s.pictureBothSchemes(u"end-to-end-actions-notifications-list"_s);
        });

    // "Approve" on a booking request confirms the booking on the server and
    // the row then reads "Approved".
    row(
        "approve a booking request from the list",
        [](Scene& s) {
            // The row before leaves the list open on the request unanswered;
            // when it did not get that far (a failure before its action), the
            // request may still stand answered from the bookings rows: the
            // demo's notifications start afresh here, loaded into the list.
            const auto answerable = [&s] {
                NotificationsList* list = shownList(s);
                NotificationRow* kai = list ? list->row(u"n-kai"_s) : nullptr;
                return kai && !kai->answerButtons().isEmpty();
            };
            if (!answerable()) {
                closeList(s);
                s.demo->resetNotifications();
                s.model().notifications().load(false);
                QTRY_COMPARE_WITH_TIMEOUT(bellText(s), u"Notifications (3 unread)"_s, 10'000);
                openLoaded(s, u"n-kai"_s);
            }
            QTRY_VERIFY_WITH_TIMEOUT(answerable(), 5'000);
            Scene::click(shownList(s)->row(u"n-kai"_s)->answerButtons().first());
        },
        [](Scene& s) {
            const QString path = u"/api/v1/admin/resources/room4/bookings/rb-kai"_s;
            QTRY_COMPARE_WITH_TIMEOUT(s.server->requestsTo(path).size(), 1, 5'000);
            const FakeServer::Request sent = s.server->requestsTo(path).first();
            QCOMPARE(sent.method, u"PATCH"_s);
            QCOMPARE(QJsonDocument::fromJson(sent.body).object().value(u"state"_s).toString(), u"confirmed"_s);
            QTRY_COMPARE_WITH_TIMEOUT(
                shownList(s)->row(u"n-kai"_s)->content().notification.outcomeText(), u"Approved"_s, 5'000);
            QVERIFY(shownList(s)->row(u"n-kai"_s)->answerButtons().isEmpty());
            QTRY_COMPARE(s.model().notifications().unread(), 2);
            QTRY_COMPARE(bell(s)->toolTip(), u"Notifications (2 unread)"_s);
            s.pictureBothSchemes(u"end-to-end-actions-notifications-answered"_s);
        });

    // Without the sidebar's bell on screen, the menu command opens the list at
    // the top bar, loading it once more, and closes it again.
    row(
        "the Notifications menu command opens the list at the top bar",
        [](Scene& s) {
            closeList(s);
            s.app->commands().action(u"Sidebar"_s)->trigger(); // Hide Sidebar
            QTRY_VERIFY_WITH_TIMEOUT(!bell(s), 5'000);
            QVERIFY(command(s) && command(s)->isEnabled());
            s.seen = { QString::number(s.server->requestsTo(kListRequests).size()) };
            command(s)->trigger();
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(shownList(s), 5'000);
            auto* popover = qobject_cast<TolvaPopover*>(shownList(s)->parentWidget());
            QVERIFY(popover && qobject_cast<NotificationsAnchor*>(popover->anchor()));
            QTRY_COMPARE(s.server->requestsTo(kListRequests).size(), s.seen.first().toInt() + 1);
            command(s)->trigger();
            QTRY_VERIFY(!shownList(s));
            s.app->commands().action(u"Sidebar"_s)->trigger(); // Show Sidebar
            QTRY_VERIFY_WITH_TIMEOUT(bell(s), 5'000);
        });

    // With nothing to list, the list says so.
    row(
        "an empty notification list",
        [](Scene& s) {
            closeList(s);
            s.seen.clear();
            for (const QJsonObject& n : s.demo->notificationServer().notifications())
                s.seen.append(QString::fromUtf8(QJsonDocument(n).toJson(QJsonDocument::Compact)));
            s.demo->notificationServer().setNotifications({});
            command(s)->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(shownList(s), 5'000);
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(shownList(s)->emptyText(), u"No notifications"_s, 5'000);
            QVERIFY(!shownList(s)->markAllButton()->isEnabled());
            s.pictureBothSchemes(u"end-to-end-actions-notifications-empty"_s);
            QList<QJsonObject> kept;
            for (const QString& text : std::as_const(s.seen))
                kept.append(QJsonDocument::fromJson(text.toUtf8()).object());
            s.demo->notificationServer().setNotifications(kept);
            closeList(s);
        });

    // A click on a notification's row opens it: the list closes, the
    // calendar goes to the week it names, and the server has it as read.
    row(
        "open a notification from the list",
        [](Scene& s) {
            closeList(s);
            const QDateTime start(s.tuesday.addDays(14), QTime(10, 0));
            addMovedNotification(s, start);
            QTRY_COMPARE_WITH_TIMEOUT(bellText(s), u"Notifications (4 unread)"_s, 10'000);
            openLoaded(s, u"n-moved"_s);
            NotificationRow* moved = shownList(s)->row(u"n-moved"_s);
            QVERIFY(moved->content().notification.unread());
            QVERIFY(moved->answerButtons().isEmpty());
            clickOnScreen(moved);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!shownList(s), 5'000);
            QVERIFY(!s.model().notifications().shown());
            QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), s.monday().addDays(14), 5'000);
            const QString path = kListRequests + u"/n-moved/read"_s;
            QTRY_COMPARE_WITH_TIMEOUT(s.server->requestsTo(path).size(), 1, 5'000);
            QCOMPARE(s.server->requestsTo(path).first().method, u"POST"_s);
            QVERIFY(readOnServer(s, u"n-moved"_s));
            QVERIFY(!readOnServer(s, u"n-kai"_s));
            QCOMPARE(bellText(s), u"Notifications (3 unread)"_s);
            // Opened again, the list shows it read, as the server now has it.
            openLoaded(s, u"n-moved"_s);
            QVERIFY(!shownList(s)->row(u"n-moved"_s)->content().notification.unread());
            closeList(s);
            s.demo->resetNotifications();
            s.model().notifications().load(false);
            QTRY_COMPARE_WITH_TIMEOUT(bellText(s), u"Notifications (3 unread)"_s, 10'000);
        });

    // The notifier's link of a clicked notification, naming another account
    // of the server the window shows, only brings the window up: the
    // calendar stays and nothing is marked read. The same link naming the
    // account signed in opens the notification.
    row(
        "a notifier's link opens its notification only for its account",
        [](Scene& s) {
            closeList(s);
            s.model().go(QDateTime(s.tuesday, QTime(12, 0)));
            QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), s.monday(), 5'000);
            const QDateTime start(s.tuesday.addDays(14), QTime(10, 0));
            addMovedNotification(s, start);
            QTRY_COMPARE_WITH_TIMEOUT(bellText(s), u"Notifications (4 unread)"_s, 10'000);
            s.seen = { QString::number(s.server->requestsTo(kListRequests).size()) };
            s.app->open({ notifierLink(s, u"n-moved"_s, start, u"u:999999"_s) });
        },
        [](Scene& s) {
            const QDateTime start(s.tuesday.addDays(14), QTime(10, 0));
            const QString path = kListRequests + u"/n-moved/read"_s;
            QTest::qWait(300);
            QCOMPARE(s.shownFirst(), s.monday());
            QVERIFY(s.server->requestsTo(path).isEmpty());
            QVERIFY(!readOnServer(s, u"n-moved"_s));
            QCOMPARE(s.server->requestsTo(kListRequests).size(), s.seen.first().toInt());
            QCOMPARE(bellText(s), u"Notifications (4 unread)"_s);

            const std::optional<Account> account = s.model().scope().account();
            QVERIFY(account);
            s.app->open({ notifierLink(s, u"n-moved"_s, start, account->id) });
            QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), s.monday().addDays(14), 5'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.server->requestsTo(path).size(), 1, 5'000);
            QVERIFY(readOnServer(s, u"n-moved"_s));
            s.model().go(QDateTime(s.tuesday, QTime(12, 0)));
            QTRY_COMPARE_WITH_TIMEOUT(s.shownFirst(), s.monday(), 5'000);
            s.demo->resetNotifications();
            s.model().notifications().load(false);
            QTRY_COMPARE_WITH_TIMEOUT(bellText(s), u"Notifications (3 unread)"_s, 10'000);
        });

    // "Mark all read" in the list's header marks every notification read at
    // once, in the list, on the bell and on the server.
    row(
        "mark all notifications read",
        [](Scene& s) {
            closeList(s);
            s.demo->resetNotifications();
            s.model().notifications().load(false);
            QTRY_COMPARE_WITH_TIMEOUT(bellText(s), u"Notifications (3 unread)"_s, 10'000);
            openLoaded(s, u"n-kai"_s);
            QTRY_VERIFY(shownList(s)->markAllButton()->isEnabled());
            clickOnScreen(shownList(s)->markAllButton());
        },
        [](Scene& s) {
            const QString path = kListRequests + u"/read"_s;
            QTRY_COMPARE_WITH_TIMEOUT(s.server->requestsTo(path).size(), 1, 5'000);
            const FakeServer::Request sent = s.server->requestsTo(path).first();
            QCOMPARE(sent.method, u"POST"_s);
            // All of them, not a list of ids.
            QVERIFY(!QJsonDocument::fromJson(sent.body).object().contains(u"ids"_s));
            for (const QJsonObject& n : s.demo->notificationServer().notifications())
                QVERIFY2(readOnServer(s, n.value(u"id"_s).toString()), qPrintable(n.value(u"id"_s).toString()));
            NotificationsList* list = shownList(s);
            QVERIFY(list);
            QTRY_COMPARE(bellText(s), u"Notifications"_s);
            // The press was the list's, also where the list hangs over the
            // hours column: the sidebar stays.
            QTest::qWait(400);
            QVERIFY(s.model().sidebarShown());
            QVERIFY(bell(s));
            QCOMPARE(s.model().notifications().unread(), 0);
            QVERIFY(!list->markAllButton()->isEnabled());
            for (const QString& id : { u"n-kai"_s, u"n-olu"_s, u"n-review"_s })
                QVERIFY2(!list->row(id)->content().notification.unread(), qPrintable(id));
            // The list as the server reads it back: nothing unread.
            const qsizetype reads = s.server->requestsTo(kListRequests).size();
            s.model().notifications().load(false);
            QTRY_VERIFY_WITH_TIMEOUT(s.server->requestsTo(kListRequests).size() > reads, 5'000);
            s.settle();
            QCOMPARE(s.model().notifications().unread(), 0);
            QCOMPARE(bellText(s), u"Notifications"_s);
            closeList(s);
            s.demo->resetNotifications();
            s.model().notifications().load(false);
            QTRY_COMPARE_WITH_TIMEOUT(bellText(s), u"Notifications (3 unread)"_s, 10'000);
        });
}

} // namespace useractions
