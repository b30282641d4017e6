#include "app/window/TitleBarSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString portalInterface = u"org.freedesktop.portal.Settings"_s;
const QString wmGroup = u"org.gnome.desktop.wm.preferences"_s;
const QString layoutKey = u"button-layout"_s;
const QString doubleClickKey = u"action-double-click-titlebar"_s;

// Never destroyed at exit: the bus connection it listens on may already be gone.
TitleBarSettings*& titleBarInstance()
{
    static TitleBarSettings* settings = nullptr;
    return settings;
}

// The portal's Read answers a variant that may hold another variant.
QVariant unwrappedSetting(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

TitleBarSettings& TitleBarSettings::shared()
{
    TitleBarSettings*& settings = titleBarInstance();
    if (!settings)
        settings = new TitleBarSettings;
    return *settings;
}

void TitleBarSettings::resetForTesting()
{
    delete titleBarInstance();
    titleBarInstance() = nullptr;
}

void TitleBarSettings::setOverride(std::optional<QString> buttonLayout, std::optional<QString> doubleClick)
{
    TitleBarSettings& settings = shared();
    settings.m_fixed = buttonLayout || doubleClick;
    settings.m_layout = buttonLayout ? WindowButtonLayout::parse(*buttonLayout) : WindowButtonLayout::fallback();
    settings.m_doubleClick = doubleClick ? doubleClickFrom(*doubleClick) : DoubleClick::ToggleMaximised;
    Q_EMIT settings.changed();
}

TitleBarSettings::DoubleClick TitleBarSettings::doubleClickFrom(const QString& action)
{
    if (action == u"minimize"_s)
        return DoubleClick::Minimise;
    if (action == u"lower"_s)
        return DoubleClick::Lower;
    if (action == u"menu"_s)
        return DoubleClick::Menu;
    if (action == u"none"_s)
        return DoubleClick::None;
    return DoubleClick::ToggleMaximised;
}

TitleBarSettings::TitleBarSettings()
{
    if (!QCoreApplication::instance())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot's types are looked up by name, so QDBusVariant must be known first.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(portalService, portalPath, portalInterface, u"SettingChanged"_s, this,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
    for (const QString& key : { layoutKey, doubleClickKey }) {
        QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, u"Read"_s);
        read << wmGroup << key;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<QDBusVariant> reply = *call;
            if (!reply.isError())
                apply(key, unwrappedSetting(reply.value().variant()));
            call->deleteLater();
        });
    }
}

void TitleBarSettings::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == wmGroup)
        apply(key, unwrappedSetting(value.variant()));
}

void TitleBarSettings::apply(const QString& key, const QVariant& value)
{
    // Only text counts; any other answer keeps what was there.
    if (m_fixed || value.typeId() != QMetaType::QString)
        return;
    if (key == layoutKey) {
        const WindowButtonLayout layout = WindowButtonLayout::parse(value.toString());
        if (layout == m_layout)
            return;
        m_layout = layout;
    } else if (key == doubleClickKey) {
        const DoubleClick action = doubleClickFrom(value.toString());
        if (action == m_doubleClick)
            return;
        m_doubleClick = action;
    } else {
        return;
    }
    Q_EMIT changed();
}
