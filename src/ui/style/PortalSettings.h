#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

/// One group of the desktop's settings as the XDG desktop portal tells them
/// (org.freedesktop.portal.Settings on the session bus): each of `keys` is
/// read once without blocking, then followed through the portal's change
/// signal. `heard` gets every answer and change of those keys with its value
/// unwrapped (the portal's Read answers a variant that may hold another
/// variant); nothing comes without a bus or a portal, or for a key that the
/// portal doesn't know. Main thread only.
class PortalSettings : public QObject {
    Q_OBJECT

public:
    using Heard = std::function<void(const QString& key, const QVariant& value)>;

    PortalSettings(QString group, QStringList keys, Heard heard, QObject* parent);

    /// A portal value without the variants around it.
    static QVariant unwrapped(QVariant value);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QString m_group;
    QStringList m_keys;
    Heard m_heard;
};
