#include "notifier/NotifierDelegate.h"

#include "base/Clock.h"
#include "base/Defaults.h"
#include "notifier/NotifierLinks.h"
#include "notifier/SleepWatch.h"
#include "shared/AppProfile.h"
#include "shared/LiveStream.h"
#include "shared/NotificationCenter.h"
#include "shared/TolvaNotify.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QUuid>

#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcNotifier, "com.tolva.notifier", QtInfoMsg)

namespace {

using EventsAnswer = json::Field<QList<TolvaNotify::ReminderEvent>, "events">;

const QString kNotificationId = u"ovNotification"_s;

} // namespace

NotifierDelegate::NotifierDelegate(Seams seams, QObject* parent)
    : QObject(parent)
    , m_seams(std::move(seams))
{
    if (!m_seams.openLink)
        m_seams.openLink = &notifierlinks::open;
}

NotifierDelegate::~NotifierDelegate() = default;

NotificationCenter& NotifierDelegate::center() const
{
    return m_seams.center ? *m_seams.center : NotificationCenter::current();
}

Clock& NotifierDelegate::clock() const
{
    return m_seams.clock ? *m_seams.clock : Clock::shared();
}

QString NotifierDelegate::failedTitle()
{
    return u"Couldn\u2019t send your answer"_s;
}

QString NotifierDelegate::failedBody()
{
    return u"Open Tolva to answer it there."_s;
}

void NotifierDelegate::start()
{
    NotificationCenter& centre = center();
    connect(&centre, &NotificationCenter::answered, this,
        [this](const QString& action, const QVariantMap& userInfo) { answered(action, userInfo); });
    TolvaNotify::registerCategories(centre);
    // Whether or not notifying is allowed, the helper goes on the same way.
    TolvaNotify::authorize(centre);

    QPointer<NotifierDelegate> self(this);
    auto source = [self]() -> std::optional<QNetworkRequest> {
        if (!self)
            return std::nullopt;
        const std::optional<NotifierServer> server = self->m_seams.server();
        if (!server)
            return std::nullopt;
        return server->request(u"GET"_s, u"live"_s).request;
    };
    auto onNotice = [self](const LiveNotice& notice) {
        if (self)
            self->heard(notice);
    };
    auto onConnected = [self](bool up) {
        if (self)
            self->connectedChanged(up);
    };
    m_stream = std::make_unique<LiveStream>(source, onNotice, onConnected, clock());
    m_following = identityOf(m_seams.server());
    m_stream->start();

    armFallback();

    SleepWatch* sleep = m_seams.sleep ? m_seams.sleep : SleepWatch::system(this);
    connect(sleep, &SleepWatch::sleeping, this, [this](bool before) {
        if (before)
            m_stream->stop(false);
        else
            m_stream->start();
    });

    // A connection saved while the stream had none starts it again.
    if (!m_seams.watchedFiles.isEmpty()) {
        m_watcher = new QFileSystemWatcher(this);
        for (const QString& file : std::as_const(m_seams.watchedFiles)) {
            m_watcher->addPath(QFileInfo(file).absolutePath());
            if (QFileInfo::exists(file))
                m_watcher->addPath(file);
        }
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            // A file made (or written anew) since is watched from now on.
            const QStringList watched = m_watcher->files();
            for (const QString& file : std::as_const(m_seams.watchedFiles))
                if (QFileInfo::exists(file) && !watched.contains(file))
                    m_watcher->addPath(file);
            connectionMayHaveChanged();
        });
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { connectionMayHaveChanged(); });
    }

    readFeedThenEvents(std::chrono::milliseconds(0));
}

void NotifierDelegate::armFallback()
{
    m_fallback = clock().schedule(kFallbackEvery, [this] {
        armFallback();
        fallbackFired();
    });
}

void NotifierDelegate::fallbackFired()
{
    if (m_connected)
        return;
    connectionMayHaveChanged();
    readFeedThenEvents(std::chrono::milliseconds(0));
}

QString NotifierDelegate::identityOf(const std::optional<NotifierServer>& server)
{
    if (!server)
        return {};
    const QByteArray print
        = QCryptographicHash::hash(server->key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return server->origin.toString() + u'|' + QString::fromLatin1(print);
}

void NotifierDelegate::connectionMayHaveChanged()
{
    if (!m_stream)
        return;
    const std::optional<NotifierServer> server = m_seams.server();
    const QString identity = identityOf(server);
    const bool another = identity != m_following;
    if (!another && !(server && m_stream->ended()))
        return;
    m_following = identity;
    m_stream->stop(false);
    if (another) {
        // The reads waiting or running were the last connection's, and so
        // were the reminders scheduled from them and the feed's items shown.
        ++m_remindersGeneration;
        ++m_accountGeneration;
        m_remindersWait.reset();
        m_connected = false;
        TolvaNotify::clearReminders(center());
        if (!m_feedShown.isEmpty())
            center().removeDelivered(std::exchange(m_feedShown, {}));
    }
    if (!server) {
        qCDebug(lcNotifier) << "the connection was forgotten: the live stream stops";
        return;
    }
    qCDebug(lcNotifier) << "a connection is saved now: the live stream starts on it";
    m_stream->start();
    if (another)
        readFeedThenEvents(std::chrono::milliseconds(0));
}

QCoro::Task<void> NotifierDelegate::readFeedThenEvents(std::chrono::milliseconds after)
{
    QPointer<NotifierDelegate> self(this);
    QCoro::Task<void> reading = readFeed();
    co_await std::move(reading);
    if (self)
        self->readEvents(after);
}

QCoro::Task<void> NotifierDelegate::heard(LiveNotice notice)
{
    QPointer<NotifierDelegate> self(this);
    if (notice.has(u"notifications"_s)) {
        QCoro::Task<void> reading = readFeed();
        co_await std::move(reading);
    }
    if (self && (notice.has(u"events"_s) || notice.has(u"bookings"_s)))
        self->readEvents(kAfterNotice);
}

QCoro::Task<void> NotifierDelegate::connectedChanged(bool up)
{
    const bool was = m_connected;
    m_connected = up;
    if (was || !up)
        co_return;
    QCoro::Task<void> reading = readFeedThenEvents(kAfterConnecting);
    co_await std::move(reading);
}

Account NotifierDelegate::accountOf(const NotifierServer& server) const
{
    // What the server said of the key is remembered in the application's
    // settings, which the application may have written since the last look.
    if (m_seams.appDefaults) {
        m_seams.appDefaults->sync();
        return Account::of(server.origin, server.key, *m_seams.appDefaults);
    }
    return Account { server.origin, Account::keyIdentity(server.key) };
}

void NotifierDelegate::takeLaterMark(const Account& account)
{
    // When the helper takes over from the application, what the application
    // already showed is not shown again: the later of the two marks counts.
    if (!m_seams.defaults || !m_seams.appDefaults)
        return;
    const QString key = TolvaNotify::shownKey(account, *m_seams.defaults);
    m_seams.appDefaults->sync();
    // The application's mark of before accounts is read where it lies: the
    // application moves it itself.
    const QString theirKey = m_seams.appDefaults->contains(key)
        ? key
        : SavedState::formerKey(SavedState::Setting::NotifiedUpTo, account.origin);
    const std::optional<QDateTime> theirs = m_seams.appDefaults->date(theirKey);
    const std::optional<QDateTime> ours = m_seams.defaults->date(key);
    if (theirs && (!ours || *theirs > *ours))
        m_seams.defaults->set(key, *theirs);
}

QCoro::Task<void> NotifierDelegate::readFeed()
{
    QPointer<NotifierDelegate> self(this);
    const std::optional<NotifierServer> server = m_seams.server();
    if (!server)
        co_return;
    // Another connection saved that the watch has not told of yet is
    // followed first, so that nothing of it is shown, and then withdrawn as
    // the last one's.
    if (m_stream && identityOf(server) != m_following) {
        connectionMayHaveChanged();
        co_return;
    }
    const quint64 generation = m_accountGeneration;
    std::optional<TolvaNotify::ItemList> list;
    try {
        const QMap<QString, QString> query { { u"limit"_s, u"20"_s } };
        QCoro::Task<std::optional<TolvaNotify::ItemList>> reading
            = server->get<TolvaNotify::ItemList>(u"notifications"_s, query);
        list = co_await std::move(reading);
    } catch (const std::exception& error) {
        qCDebug(lcNotifier) << "the feed was not read:" << error.what();
        co_return;
    }
    // A list read for the connection saved before is not shown.
    if (!self || !list || !self->m_seams.defaults || generation != self->m_accountGeneration)
        co_return;
    const Account account = self->accountOf(*server);
    self->takeLaterMark(account);
    QStringList identifiers;
    for (const TolvaNotify::Item& item : std::as_const(list->notifications))
        identifiers << TolvaNotify::request(item, account).identifier;
    self->keepShown(identifiers);
    QCoro::Task<int> showing
        = TolvaNotify::show(list->notifications, account, *self->m_seams.defaults, self->center(), self->clock());
    co_await std::move(showing);
    // Another connection saved while they were being posted: they go again.
    if (self && generation != self->m_accountGeneration) {
        QCoro::Task<> withdrawing = self->center().removeDelivered(identifiers);
        co_await std::move(withdrawing);
    }
}

void NotifierDelegate::keepShown(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers)
        if (!m_feedShown.contains(identifier))
            m_feedShown.append(identifier);
    // The oldest go first: a list brings the newest items.
    if (m_feedShown.size() > kFeedShownKept)
        m_feedShown.remove(0, m_feedShown.size() - kFeedShownKept);
}

void NotifierDelegate::readEvents(std::chrono::milliseconds after)
{
    // A newer ask replaces the read that waits, and drops the one that runs.
    const quint64 generation = ++m_remindersGeneration;
    m_remindersWait = clock().schedule(after, [this, generation] {
        m_remindersWait.reset();
        readReminders(generation);
    });
}

QCoro::Task<void> NotifierDelegate::readReminders(quint64 generation)
{
    QPointer<NotifierDelegate> self(this);
    const std::optional<NotifierServer> server = m_seams.server();
    if (!server)
        co_return;
    const QDateTime now = clock().now();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QString format = u"yyyy-MM-dd"_s;
    const QMap<QString, QString> query {
        { u"from"_s, now.toTimeZone(zone).date().toString(format) },
        { u"to"_s, now.addSecs(kRemindersAhead.count()).toTimeZone(zone).date().toString(format) },
        { u"all"_s, u"1"_s },
    };
    std::optional<EventsAnswer> answer;
    try {
        QCoro::Task<std::optional<EventsAnswer>> reading = server->get<EventsAnswer>(u"week-events"_s, query);
        answer = co_await std::move(reading);
    } catch (const std::exception& error) {
        qCDebug(lcNotifier) << "the coming events were not read:" << error.what();
        co_return;
    }
    if (!self || generation != self->m_remindersGeneration || !answer)
        co_return;
    // Each reminder names the account whose event it is.
    const Account account = self->accountOf(*server);
    QCoro::Task<int> scheduling
        = TolvaNotify::scheduleReminders(answer->value, self->clock().now(), self->center(), account);
    co_await std::move(scheduling);
}

QCoro::Task<void> NotifierDelegate::answered(QString action, QVariantMap userInfo)
{
    if (action == NotificationCenter::defaultAction) {
        // A reminder opens its day only for the account whose event it is:
        // one of another account or server, or one from before reminders
        // named theirs, opens nothing of it.
        if (!userInfo.contains(kNotificationId)) {
            const std::optional<NotifierServer> server = m_seams.server();
            if (!server || !TolvaNotify::postedFor(userInfo, accountOf(*server), server->key))
                co_return;
        }
        if (const std::optional<QUrl> link = notifierlinks::openLink(userInfo))
            m_seams.openLink(*link);
        co_return;
    }
    const std::optional<TolvaNotify::ServerCall> call = TolvaNotify::answerCall(action, userInfo);
    if (!call)
        co_return;
    // One that names no account could be any account's of its server: its
    // buttons answer nothing and only open the application, whose link
    // (naming no account) brings the window up and shows nothing.
    if (!TolvaNotify::namesAccount(userInfo)) {
        if (const std::optional<QUrl> link = notifierlinks::openLink(userInfo))
            m_seams.openLink(*link);
        co_return;
    }
    const std::optional<NotifierServer> server = m_seams.server();
    if (!server)
        co_return;
    QPointer<NotifierDelegate> self(this);
    // An answer goes only to the server and for the account that the
    // notification was posted for: with another server saved now, or another
    // account signed in there since, the user answers in the application.
    if (!TolvaNotify::postedFor(userInfo, accountOf(*server), server->key)) {
        QCoro::Task<void> telling = tellNotSent();
        co_await std::move(telling);
        co_return;
    }
    bool sent = false;
    try {
        QCoro::Task<void> sending = server->send(call->method, call->path, call->body);
        co_await std::move(sending);
        sent = true;
    } catch (const std::exception& error) {
        qCDebug(lcNotifier) << "an answer was not sent:" << error.what();
    }
    if (!self)
        co_return;
    if (!sent) {
        QCoro::Task<void> telling = self->tellNotSent();
        co_await std::move(telling);
        co_return;
    }
    const QVariant id = userInfo.value(kNotificationId);
    if (id.typeId() != QMetaType::QString)
        co_return;
    try {
        const QJsonObject body { { u"ids"_s, QJsonArray { id.toString() } } };
        QCoro::Task<void> marking = server->send(u"POST"_s, u"notifications/read"_s, body);
        co_await std::move(marking);
    } catch (const std::exception& error) {
        qCDebug(lcNotifier) << "an answered item was not marked read:" << error.what();
    }
}

QCoro::Task<void> NotifierDelegate::tellNotSent()
{
    NotificationRequest notice;
    notice.identifier = u"ov.failed."_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    notice.title = failedTitle();
    notice.body = failedBody();
    notice.defaultSound = false;
    QCoro::Task<bool> adding = center().add(notice);
    co_await std::move(adding);
}
