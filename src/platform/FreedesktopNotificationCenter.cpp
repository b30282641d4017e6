/*
 * Shows notifications over D-Bus and holds back those whose trigger is still ahead. add either
 * delivers at once or puts the request in a pending list, which is written to a JSON file and
 * watched by a single timer; when the timer fires, the due requests leave the list and go through
 * the same deliver as immediate ones. What deliver has shown is remembered by the service's id and
 * by the request's identifier, so that answers, closings and replacements find their request. The
 * coroutines can outlive the object, so they check that it still exists after waiting on the bus.
 */
#include "platform/FreedesktopNotificationCenter.h"

#include "base/FileRead.h"
#include "base/PrivateFiles.h"
#include "base/Version.h"
#include "shared/AppProfile.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcDesktop, "com.tolva.notify.desktop", QtInfoMsg)

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;
const QString kAppName = u"Tolva"_s;
// The key the service sends when the notification itself is activated rather than one of its
// buttons; onActionInvoked turns it into NotificationCenter::defaultAction.
const QString kServerDefaultAction = u"default"_s;
/// Far more than the reminders of every event anyone has.
constexpr qint64 kMaxPendingBytes = qint64(16) << 20;
constexpr auto kLongestSleep = 60s;
constexpr int kCallTimeoutMs = 10000;

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

QJsonObject toJson(const NotificationRequest& request)
{
    QJsonObject object {
        { u"identifier"_s, request.identifier },
        { u"title"_s, request.title },
        { u"defaultSound"_s, request.defaultSound },
        { u"userInfo"_s, QJsonObject::fromVariantMap(request.userInfo) },
    };
    if (request.body)
        object.insert(u"body"_s, *request.body);
    if (request.categoryIdentifier)
        object.insert(u"category"_s, *request.categoryIdentifier);
    if (request.threadIdentifier)
        object.insert(u"thread"_s, *request.threadIdentifier);
    // Written as wall-clock time without a zone, and read back by fromJson as local time: a
    // reminder written as 09:00 is due at 09:00 in the zone of the run that loads it. The format
    // must stay the same in both functions.
    if (request.trigger)
        object.insert(u"trigger"_s, request.trigger->toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    return object;
}

// Keeps an absent text apart from an empty one: a missing or non-string value gives none, while ""
// comes back as an empty string.
std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<NotificationRequest> fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QDateTime trigger = QDateTime::fromString(object.value(u"trigger"_s).toString(), u"yyyy-MM-ddTHH:mm:ss"_s);
    // Without an identifier a request couldn't be replaced or removed, and without a trigger it
    // would have no place in the pending list: arm and fireDue dereference the trigger of every
    // pending request unchecked.
    if (!object.value(u"identifier"_s).isString() || !trigger.isValid())
        return std::nullopt;
    NotificationRequest request;
    request.identifier = object.value(u"identifier"_s).toString();
    request.title = object.value(u"title"_s).toString();
    request.body = optionalText(object, u"body"_s);
    request.defaultSound = object.value(u"defaultSound"_s).toBool(true);
    request.categoryIdentifier = optionalText(object, u"category"_s);
    request.threadIdentifier = optionalText(object, u"thread"_s);
    request.trigger = trigger;
    // Numbers come back from JSON as whole numbers where they can; payload
    // numbers are always floating-point.
    const QVariantMap info = object.value(u"userInfo"_s).toObject().toVariantMap();
    for (auto it = info.cbegin(); it != info.cend(); ++it) {
        const int type = it.value().typeId();
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
        // A payload number 5 would otherwise return as an integer after a restart but be a double
        // before it. Only the top level of the map is converted; nested lists and maps stay as
        // JSON gave them.
        request.userInfo.insert(it.key(), number ? QVariant(it.value().toDouble()) : it.value());
    }
    return request;
}

} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(
    const QDBusConnection& bus, const QString& pendingFile, Clock& clock, QObject* parent)
    : NotificationCenter(parent)
    , m_bus(bus)
    , m_pendingFile(pendingFile)
    , m_clock(clock)
{
    // The slots are found by their text at run time, and their parameter types must match the
    // signal's D-Bus arguments: (uint, QString) here, (uint, uint) below. A renamed slot or
    // changed type still compiles but no longer receives the signal.
    m_bus.connect(kService, kPath, kInterface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, u"NotificationClosed"_s, this, SLOT(onNotificationClosed(uint, uint)));
    // Loading comes first, because arm sets the timer from the list load fills. Requests that fell
    // due while the program was not running get a delay of zero and are shown as soon as the event
    // loop runs.
    load();
    arm();
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() = default;

QString FreedesktopNotificationCenter::defaultPendingFile()
{
    return AppProfile::supportFolder() + u"/pending-notifications-"_s + AppProfile::bundleId() + u".json"_s;
}

void FreedesktopNotificationCenter::setCategories(const QList<NotificationCategory>& categories)
{
    m_categories = categories;
}

std::optional<bool> FreedesktopNotificationCenter::showsActions() const
{
    if (!m_capabilities)
        return std::nullopt;
    return m_capabilities->contains(u"actions"_s);
}

QCoro::Task<bool> FreedesktopNotificationCenter::fetchCapabilities()
{
    // The object may be destroyed while the reply is awaited. The pointer then turns null, and no
    // member may be touched after the wait until it has been checked.
    QPointer<FreedesktopNotificationCenter> self(this);
    const QDBusPendingCall asking = m_bus.asyncCall(methodCall(u"GetCapabilities"_s), kCallTimeoutMs);
    const QDBusMessage reply = co_await asking;
    if (!self)
        co_return false;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcDesktop) << "Notification service unavailable:" << reply.errorName();
        co_return false;
    }
    // A successful reply without a list counts as an empty list, so the service is known and not
    // asked again. After an error the value stays unset, and the next deliver asks once more.
    m_capabilities = reply.arguments().value(0).toStringList();
    co_return true;
}

QCoro::Task<bool> FreedesktopNotificationCenter::requestAuthorization()
{
    QCoro::Task<bool> fetching = fetchCapabilities();
    co_return co_await std::move(fetching);
}

QStringList FreedesktopNotificationCenter::actionsFor(const NotificationRequest& request) const
{
    if (!showsActions().value_or(false))
        return {};
    // The bus takes a flat list of key and label in turn, so a category with two actions gives six
    // strings: the default pair with its empty label, then two pairs. Each key comes back in
    // onActionInvoked.
    QStringList actions { kServerDefaultAction, QString() };
    for (const NotificationCategory& category : m_categories) {
        // A request without a category equals no identifier, so it is left with the default action
        // alone.
        if (request.categoryIdentifier != category.identifier)
            continue;
        for (const NotificationAction& action : category.actions)
            actions << action.identifier << action.title;
    }
    return actions;
}

QCoro::Task<bool> FreedesktopNotificationCenter::deliver(NotificationRequest request)
{
    QPointer<FreedesktopNotificationCenter> self(this);
    // The capabilities decide both the escaping of the body and the actions, so they must be known
    // before the call is built. If they can't be fetched, nothing is shown and the result is
    // false.
    if (!m_capabilities) {
        QCoro::Task<bool> fetching = fetchCapabilities();
        const bool known = co_await std::move(fetching);
        if (!self || !known)
            co_return false;
    }

    // Servers that read markup would otherwise take tags in a server's text
    // as their own (links, images).
    QString body = request.body.value_or(QString());
    if (m_capabilities->contains(u"body-markup"_s))
        body = body.toHtmlEscaped();
    // The desktop entry ties the helper's notifications and the
    // application's to Tolva (its name, icon and settings on the desktop).
    QVariantMap hints {
        { u"urgency"_s, QVariant::fromValue<uchar>(1) },
        { u"desktop-entry"_s, QString::fromLatin1(tolva::kDesktopEntry) },
    };
    if (!request.defaultSound)
        hints.insert(u"suppress-sound"_s, true);

    QDBusMessage call = methodCall(u"Notify"_s);
    // The second argument is the id to replace. An identifier still on show passes its id, so the
    // new text takes the old one's place; 0 asks for a new notification. The closing -1 leaves the
    // time on screen to the service.
    call << kAppName << m_shownIds.value(request.identifier, 0u) << QString::fromLatin1(tolva::kIconName)
         << request.title << body << actionsFor(request) << hints << -1;
    const QDBusPendingCall notifying = m_bus.asyncCall(call, kCallTimeoutMs);
    const QDBusMessage reply = co_await notifying;
    if (!self)
        co_return false;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCWarning(lcDesktop) << "Notification refused:" << reply.errorName() << reply.errorMessage();
        co_return false;
    }
    const uint id = reply.arguments().constFirst().toUInt();
    // The service may answer with a new id instead of the one to be replaced. If the identifier
    // had id 7 and now gets 9, the entry for 7 is dropped, so a late signal for 7 can't answer or
    // forget the new notification.
    if (const auto previous = m_shownIds.constFind(request.identifier);
        previous != m_shownIds.cend() && *previous != id)
        m_shown.remove(*previous);
    m_shownIds.insert(request.identifier, id);
    m_shown.insert(id, request);
    co_return true;
}

QCoro::Task<bool> FreedesktopNotificationCenter::add(NotificationRequest request)
{
    // Compared in UTC, whatever zone the trigger is in. A trigger equal to now, or past, counts as
    // due and is shown at once without going through the file.
    const bool later = request.trigger && request.trigger->toUTC() > m_clock.now();
    if (!later) {
        request.trigger.reset();
        QCoro::Task<bool> delivering = deliver(std::move(request));
        co_return co_await std::move(delivering);
    }
    // At most one pending request per identifier: adding one again replaces the earlier request
    // and its trigger, and the new one goes to the end of the list.
    m_pending.removeIf([&](const NotificationRequest& kept) { return kept.identifier == request.identifier; });
    m_pending.append(request);
    save();
    arm();
    co_return true;
}

QCoro::Task<QList<NotificationRequest>> FreedesktopNotificationCenter::pendingRequests()
{
    // A copy: QCoro 0.8 moves from a named member given to co_return.
    co_return QList<NotificationRequest>(m_pending);
}

QCoro::Task<> FreedesktopNotificationCenter::removePending(QStringList identifiers)
{
    // arm is needed as well as save, since the request the timer was set for may be among those
    // removed. When nothing matched, neither the file nor the timer is touched.
    const qsizetype removed = m_pending.removeIf(
        [&](const NotificationRequest& request) { return identifiers.contains(request.identifier); });
    if (removed > 0) {
        save();
        arm();
    }
    co_return;
}

QCoro::Task<> FreedesktopNotificationCenter::removeDelivered(QStringList identifiers)
{
    QPointer<FreedesktopNotificationCenter> self(this);
    for (const QString& identifier : std::as_const(identifiers)) {
        const auto found = m_shownIds.constFind(identifier);
        if (found == m_shownIds.cend())
            continue;
        // The id is copied because forgetShown removes the entry the iterator points to.
        // Forgetting before the call also means that the service's closing signal finds nothing
        // left to do.
        const uint id = *found;
        forgetShown(id);
        QDBusMessage call = methodCall(u"CloseNotification"_s);
        call << id;
        const QDBusPendingCall closing = m_bus.asyncCall(call, kCallTimeoutMs);
        co_await closing;
        if (!self)
            co_return;
    }
}

void FreedesktopNotificationCenter::onActionInvoked(uint id, const QString& actionKey)
{
    const auto found = m_shown.constFind(id);
    // Ids this run did not show, or has already forgotten, are ignored.
    if (found == m_shown.cend())
        return;
    Q_EMIT answered(actionKey == kServerDefaultAction ? NotificationCenter::defaultAction : actionKey, found->userInfo);
}

void FreedesktopNotificationCenter::onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    forgetShown(id);
}

void FreedesktopNotificationCenter::forgetShown(uint id)
{
    const auto found = m_shown.constFind(id);
    if (found == m_shown.cend())
        return;
    // The identifier is read from the entry in m_shown, so that entry has to be erased last.
    m_shownIds.remove(found->identifier);
    m_shown.erase(found);
}

void FreedesktopNotificationCenter::load()
{
    // Read as the program's own files are: a regular file of a bounded size,
    // never through a link, never waiting on a pipe.
    const FileRead file = FileRead::of(m_pendingFile, kMaxPendingBytes, FileRead::Links::Refuse);
    // A missing file is the normal first start: the list stays empty and nothing is logged.
    if (file.outcome == FileRead::Outcome::Missing)
        return;
    // One an earlier version kept with the desktop's default mode.
    privatefiles::tightenFile(m_pendingFile);
    if (file.outcome == FileRead::Outcome::Failed) {
        qCWarning(lcDesktop) << "Cannot read the pending reminders:" << file.error;
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    // Covers a file that was not read in full as well as bytes that are not a JSON array; an empty
    // file is a parse error too. Single entries that fromJson rejects are merely skipped further
    // down and don't make the file damaged.
    if (!file.read() || error.error != QJsonParseError::NoError || !document.isArray()) {
        // Kept aside as it is (a link stays a link) rather than overwritten by the next save.
        m_damagedInPlace = !setDamagedAside();
        return;
    }
    for (const QJsonValue value : document.array()) {
        if (const std::optional<NotificationRequest> request = fromJson(value))
            m_pending.append(*request);
    }
}

bool FreedesktopNotificationCenter::setDamagedAside()
{
    const privatefiles::SetAside set = privatefiles::setAside(m_pendingFile, u"damaged"_s, m_clock.now());
    if (!set.aside) {
        qCWarning(lcDesktop).noquote() << "Pending reminders file" << m_pendingFile
                                       << u"is damaged and can't be moved aside ("_s + set.failure
                + u"); it is left as it is, and reminders are not kept until it is moved"_s;
        return false;
    }
    qCWarning(lcDesktop).noquote() << "Pending reminders file" << m_pendingFile << "is damaged; kept as" << *set.aside
                                   << "and starting without it";
    return true;
}

void FreedesktopNotificationCenter::save()
{
    // The damaged file's bytes are kept: never written over.
    if (m_damagedInPlace) {
        // Each save tries the move again, so keeping reminders resumes by itself once the file can
        // be moved. Until then the pending list lives in memory only, and its timer still works.
        m_damagedInPlace = !setDamagedAside();
        if (m_damagedInPlace)
            return;
    }
    QJsonArray array;
    for (const NotificationRequest& request : m_pending)
        array.append(toJson(request));
    // The reminders name the user's events: the owner's alone.
    privatefiles::makeFolder(QFileInfo(m_pendingFile).absolutePath());
    if (const std::optional<QString> failure = privatefiles::replace(m_pendingFile, QJsonDocument(array).toJson()))
        qCWarning(lcDesktop).noquote() << "Cannot keep the pending reminders:" << *failure;
}

void FreedesktopNotificationCenter::arm()
{
    // Drops the previous timer, so there is at most one, set for the earliest trigger. A fireDue
    // it has already queued may still run, which does no harm because that takes only what is due.
    m_timer.reset();
    if (m_pending.isEmpty())
        return;
    QDateTime earliest = m_pending.constFirst().trigger->toUTC();
    for (const NotificationRequest& request : std::as_const(m_pending))
        earliest = std::min(earliest, request.trigger->toUTC());
    // A trigger 150 seconds ahead is reached in sleeps of 60, 60 and 30 seconds, each measured
    // afresh against the clock; one already past gives 0. A wake with nothing due only arms again.
    const auto delay = std::clamp(std::chrono::milliseconds(m_clock.now().msecsTo(earliest)),
        std::chrono::milliseconds(0), std::chrono::milliseconds(kLongestSleep));
    QPointer<FreedesktopNotificationCenter> self(this);
    m_timer = m_clock.schedule(delay, [self] {
        // Queued, so that the timer is never destroyed while it fires.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->fireDue();
            },
            Qt::QueuedConnection);
    });
}

void FreedesktopNotificationCenter::fireDue()
{
    const QDateTime now = m_clock.now();
    QList<NotificationRequest> due;
    m_pending.removeIf([&](const NotificationRequest& request) {
        if (request.trigger->toUTC() > now)
            return false;
        due.append(request);
        return true;
    });
    // Reminders are shown in the order of their triggers, not in the order they were added; those
    // with equal triggers keep their order in the list.
    std::stable_sort(due.begin(), due.end(), [](const NotificationRequest& a, const NotificationRequest& b) {
        return a.trigger->toUTC() < b.trigger->toUTC();
    });
    // The due requests leave the file before they are delivered, so a restart in between doesn't
    // show them a second time. An ordinary wake writes nothing.
    if (!due.isEmpty())
        save();
    arm();
    for (NotificationRequest& request : due) {
        // From here the request is like one that add shows at once: the copy kept in m_shown has
        // no trigger.
        request.trigger.reset();
        // Runs on by itself; a refusal is logged by deliver.
        [[maybe_unused]] QCoro::Task<bool> running = deliver(std::move(request));
    }
}
