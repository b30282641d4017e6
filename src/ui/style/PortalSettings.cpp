/*
 * Reads a group's keys from the desktop portal over D-Bus, then follows its change signal, handing
 * both to one callback. Replies and signals arrive later through the event loop and are unwrapped
 * on the way. Without an application object or a session bus, nothing is requested and the
 * callback stays silent.
 */
#include "ui/style/PortalSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace {

const QString portalSettingsService = u"org.freedesktop.portal.Desktop"_s;
const QString portalSettingsPath = u"/org/freedesktop/portal/desktop"_s;
const QString portalSettingsInterface = u"org.freedesktop.portal.Settings"_s;

} // namespace

PortalSettings::PortalSettings(QString group, QStringList keys, Heard heard, QObject* parent)
    : QObject(parent)
    , m_group(std::move(group))
    , m_keys(std::move(keys))
    , m_heard(std::move(heard))
{
    if (!QCoreApplication::instance())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot's types are looked up by name, so QDBusVariant must be known first.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the reads go out, so a change made between the two is not missed.
    bus.connect(portalSettingsService, portalSettingsPath, portalSettingsInterface, u"SettingChanged"_s, this,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
    for (const QString& key : std::as_const(m_keys)) {
        QDBusMessage read = QDBusMessage::createMethodCall(
            portalSettingsService, portalSettingsPath, portalSettingsInterface, u"Read"_s);
        read << m_group << key;
        // Being a child of this object, the watcher dies with it, so a late reply cannot reach a
        // destroyed callback.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<QDBusVariant> reply = *call;
            // An error, including the 2000 ms timeout, is dropped without calling back.
            if (!reply.isError() && m_heard)
                m_heard(key, unwrapped(reply.value().variant()));
            call->deleteLater();
        });
    }
}

QVariant PortalSettings::unwrapped(QVariant value)
{
    // For a reply nested as variant(variant(1)), the caller removes the outer layer and one pass
    // here the inner, giving 1.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

void PortalSettings::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The subscription has no argument filter, so other groups' changes arrive here too.
    if (group == m_group && m_keys.contains(key) && m_heard)
        m_heard(key, unwrapped(value.variant()));
}
