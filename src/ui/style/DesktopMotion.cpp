#include "ui/style/DesktopMotion.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace {

const QString service = u"org.freedesktop.portal.Desktop"_s;
const QString path = u"/org/freedesktop/portal/desktop"_s;
const QString interface = u"org.freedesktop.portal.Settings"_s;
const QString group = u"org.gnome.desktop.interface"_s;
const QString key = u"enable-animations"_s;

// Never destroyed at exit: the bus connection it listens on may already be gone.
DesktopMotion*& instance()
{
    static DesktopMotion* motion = nullptr;
    return motion;
}

// The portal's Read answers a variant that may hold another variant.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopMotion& DesktopMotion::shared()
{
    DesktopMotion*& motion = instance();
    if (!motion)
        motion = new DesktopMotion;
    return *motion;
}

void DesktopMotion::resetForTesting()
{
    delete instance();
    instance() = nullptr;
}

DesktopMotion::DesktopMotion()
{
    if (!QCoreApplication::instance())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot's types are looked up by name, so QDBusVariant must be known first.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(
        service, path, interface, u"SettingChanged"_s, this, SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, u"Read"_s);
    read << group << key;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError())
            apply(unwrapped(reply.value().variant()));
        call->deleteLater();
    });
}

void DesktopMotion::settingChanged(const QString& changedGroup, const QString& changedKey, const QDBusVariant& value)
{
    if (changedGroup == group && changedKey == key)
        apply(unwrapped(value.variant()));
}

void DesktopMotion::apply(const QVariant& enableAnimations)
{
    if (enableAnimations.typeId() == QMetaType::Bool)
        m_reduced = !enableAnimations.toBool();
}
