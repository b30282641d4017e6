// DeviceNotifications: the feed's fresh items on the desktop, and the
// answers given from them.
//
// An answer goes to the server that sent the notification (the payload's
// "server"), with that server's saved key, whatever server the window shows
// now, and only while that key is still the account's the notification was
// posted for (the payload's "account"): sent elsewhere, or for another
// account signed in there since, it would act on another account's booking
// or event.
#include "model/notifications/DeviceNotifications.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/core/Tried.h"
#include "model/notifications/NotificationsSection.h"
#include "platform/NotifierControl.h"
#include "shared/NotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QTimeZone>
#include <QUuid>

#include <utility>

#include <cmath>

using namespace Qt::StringLiterals;

DeviceNotifications& DeviceNotifications::shared()
{
    static DeviceNotifications* notifications = new DeviceNotifications;
    return *notifications;
}

void DeviceNotifications::start(CalendarModel* model)
{
    m_model = model;
    NotificationCenter& center = NotificationCenter::current();
    // Set up once per centre: the application installs one for its run.
    if (m_center == &center)
        return;
    if (m_center)
        disconnect(m_center, nullptr, this, nullptr);
    m_center = &center;
    TolvaNotify::registerCategories(center);
    connect(&center, &NotificationCenter::answered, this,
        [this](const QString& action, const QVariantMap& userInfo) { answered(action, userInfo); });
    TolvaNotify::authorize(center);
}

bool DeviceNotifications::showsHere() const
{
    return !NotifierControl::on();
}

TolvaNotify::Item DeviceNotifications::item(const AppNotification& notification)
{
    TolvaNotify::Item item;
    item.id = notification.id;
    item.kind = notification.kind;
    item.title = notification.title;
    item.body = notification.body;
    item.resourceId = notification.resourceId;
    item.bookingId = notification.bookingId;
    item.pollId = notification.pollId;
    item.calendarId = notification.calendarId;
    item.eventId = notification.eventId;
    item.recurringEventId = notification.recurringEventId;
    item.start = notification.start;
    item.createdAt = notification.createdAt;
    item.readAt = notification.readAt;
    item.actedAt = notification.actedAt;
    return item;
}

QString DeviceNotifications::failedIdentifier(const std::optional<QString>& id)
{
    return u"ov.failed."_s + id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

QCoro::Task<void> DeviceNotifications::feedRead(QList<AppNotification> items, Account account)
{
    if (!showsHere())
        co_return;
    QList<TolvaNotify::Item> posted;
    posted.reserve(items.size());
    QStringList identifiers;
    for (const AppNotification& notification : std::as_const(items)) {
        posted.append(item(notification));
        identifiers.append(TolvaNotify::request(posted.last(), account).identifier);
    }
    const quint64 generation = m_accountGeneration;
    keepShown(identifiers);
    QCoro::Task<int> showing = TolvaNotify::show(posted, account);
    co_await std::move(showing);
    // The account was left while they were being posted: they go again.
    if (generation != m_accountGeneration) {
        QCoro::Task<void> withdrawing = NotificationCenter::current().removeDelivered(identifiers);
        co_await std::move(withdrawing);
    }
}

void DeviceNotifications::keepShown(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers)
        if (!m_feedShown.contains(identifier))
            m_feedShown.append(identifier);
    // The oldest go first: a list brings the newest items.
    if (m_feedShown.size() > kFeedShownKept)
        m_feedShown.remove(0, m_feedShown.size() - kFeedShownKept);
}

QCoro::Task<void> DeviceNotifications::notShownHere()
{
    QCoro::Task<void> clearing = TolvaNotify::clearReminders(NotificationCenter::current());
    co_await std::move(clearing);
}

void DeviceNotifications::accountLeft()
{
    ++m_accountGeneration;
    // Posted here, they are withdrawn here, whether the helper is on now or not.
    if (!m_feedShown.isEmpty())
        NotificationCenter::current().removeDelivered(std::exchange(m_feedShown, {}));
}

QCoro::Task<void> DeviceNotifications::answered(QString action, QVariantMap userInfo)
{
    const QVariant idValue = userInfo.value(u"ovNotification"_s);
    const std::optional<QString> id
        = idValue.typeId() == QMetaType::QString ? std::optional(idValue.toString()) : std::nullopt;
    std::optional<QDateTime> start;
    const QVariant startValue = userInfo.value(u"start"_s);
    bool number = false;
    const double seconds = startValue.toDouble(&number);
    if (startValue.isValid() && startValue.typeId() != QMetaType::QString && number && std::isfinite(seconds))
        start = QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), QTimeZone::utc());
    if (action == NotificationCenter::defaultAction) {
        QCoro::Task<void> opening = opened(id, start, userInfo);
        co_await std::move(opening);
        co_return;
    }
    const std::optional<TolvaNotify::ServerCall> call = TolvaNotify::answerCall(action, userInfo);
    if (!call)
        co_return;
    // One that names no account could be any account's of its server: its
    // buttons answer nothing and only bring the window up, as its link does.
    if (!TolvaNotify::namesAccount(userInfo)) {
        if (m_raise)
            m_raise();
        co_return;
    }
    const QString serverText = userInfo.value(u"server"_s).toString();
    // Named: GCC 12 destroys a temporary inside the await twice.
    const std::optional<QUrl> server = serverText.isEmpty() ? std::nullopt : Connection::originFrom(serverText);
    QCoro::Task<void> answering = answer(*call, id, server, userInfo);
    co_await std::move(answering);
}

QCoro::Task<void> DeviceNotifications::opened(
    std::optional<QString> id, std::optional<QDateTime> start, QVariantMap userInfo)
{
    if (m_raise)
        m_raise();
    const QPointer<CalendarModel> model = m_model;
    if (!model)
        co_return;
    // A notification of one account shows nothing of another's: with another
    // server or account signed in since, the click only brings the window up.
    // Feed items and reminders name their server and account; one that names
    // no server (a reminder scheduled before reminders named theirs) can't be
    // told apart from another account's, and only brings the window up too.
    const std::optional<Connection> connection = model->connection();
    const std::optional<Account> account = model->scope().account();
    if (!connection || !account || !TolvaNotify::postedFor(userInfo, *account, connection->key))
        co_return;
    if (id) {
        QCoro::Task<void> opening = model->notifications().openNotification(*id, start);
        co_await std::move(opening);
    } else if (start) {
        model->go(*start);
    }
}

QCoro::Task<void> DeviceNotifications::answer(
    TolvaNotify::ServerCall call, std::optional<QString> id, std::optional<QUrl> server, QVariantMap userInfo)
{
    // Only the server that sent it, with its own saved key: the model's scope
    // while that server is current, else a scope of its own for the answer.
    std::optional<Connection> connection;
    ServerScope scope;
    if (server) {
        if (m_model && m_model->connection() && m_model->connection()->origin == *server) {
            connection = m_model->connection();
            scope = m_model->scope();
        } else if (Connection::known().contains(*server)) {
            const QUrl sender = *server;
            QCoro::Task<std::optional<Connection>> loading = Connection::loadLater(sender);
            connection = co_await std::move(loading);
            if (connection && m_model)
                scope = ServerScope::open(m_model, connection);
        }
    }
    // A notification of an account that has ended there (another account
    // signed in on its server since) can't be answered with the key saved now.
    const std::optional<Account> account = scope.account();
    if (!connection || scope.ended() || !account || !TolvaNotify::postedFor(userInfo, *account, connection->key)) {
        QCoro::Task<void> posting = postFailure(id);
        co_await std::move(posting);
        co_return;
    }
    // A command of the notification's account: answered and marked read on
    // its server whatever the window shows meanwhile; a refusal is told by
    // the notice, as the answer was given on the desktop.
    const CommandScope command(scope);
    QCoro::Task<Tried<void>> answering = command.send(
        [call](const AdminAPI& api) { return api.send(call.method, call.path, call.body, AdminAPI::Query()); },
        { OnFailure::Handled, OnSwitch::GoOn });
    if (const bool answered = (co_await std::move(answering)).ok(); !answered) {
        QCoro::Task<void> posting = postFailure(id);
        co_await std::move(posting);
        co_return;
    }
    if (id) {
        // A mark that fails is let go: the answer itself went through.
        const QStringList ids { *id };
        QCoro::Task<Tried<void>> marking
            = command.send([ids](const AdminAPI& api) { return api.markNotificationsRead(ids); },
                { OnFailure::Handled, OnSwitch::GoOn });
        co_await std::move(marking);
    }
    const QPointer<CalendarModel> model = m_model;
    // The window shows the answer when it shows that server and account.
    if (!model || model->connection() != connection)
        co_return;
    // Through the scope shown now: another account signed in while the list
    // loads reloads nothing of it.
    const ServerScope shown = model->scope();
    QCoro::Task<void> loadingNotifications = shown.run(model->notifications().load(false));
    co_await std::move(loadingNotifications);
    if (!model)
        co_return;
    QCoro::Task<void> reloading = shown.run(model->reload());
    co_await std::move(reloading);
}

QCoro::Task<void> DeviceNotifications::postFailure(std::optional<QString> id)
{
    NotificationRequest notice;
    notice.identifier = failedIdentifier(id);
    notice.title = u"Couldn’t send your answer"_s;
    notice.body = u"Open Tolva to answer it there."_s;
    notice.defaultSound = false;
    QCoro::Task<bool> adding = NotificationCenter::current().add(notice);
    co_await std::move(adding);
}
